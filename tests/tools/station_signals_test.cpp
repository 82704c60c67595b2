// A logout (SIGHUP), a service stop (SIGTERM) or Ctrl+C (SIGINT) sent to a real
// tavolena-scenario process ends the station as Exit does: the scenario waits at the order-type
// panel after adding a customer, the signal comes, and the rest of the script checks that the new
// customer was added to cuscount.dat.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/other_station.h"

namespace fs = std::filesystem;

namespace {

const char* kScript =
    "shop demo\n"
    "now 2026-05-14 14:35\n"
    "start\n"
    "click Form4.dbpush6\n"
    "type Form4.phonenum \"5569999\"\n"
    "key Form4.phonenum Enter\n"
    "type Form4.nametxt \"jane doe\"\n"
    "type Form4.address \"12 harbour rd\"\n"
    "key Form4.secaddress Enter\n"
    "expect Form1.Enabled True\n"
    "idle 120\n"
    "expect-file c/tavolena/data/cuscount.dat text \"1\\r\\n\"\n";

struct Finished {
    std::string out;
    int status = -1;
};

// Runs the scenario, sends the signal once the program waits, and collects what it printed.
Finished runAndSignal(const fs::path& script, int sig) {
    Finished r;
    int out = -1;
    const pid_t pid = tav::test::startScenario(script, out);
    if (pid < 0) return r;
    bool sent = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    char buf[4096];
    for (;;) {
        pollfd pf{out, POLLIN, 0};
        if (::poll(&pf, 1, 200) > 0) {
            const ssize_t n = ::read(out, buf, sizeof buf);
            if (n <= 0) break;
            r.out.append(buf, size_t(n));
        }
        if (!sent && r.out.find("idle for") != std::string::npos) {
            ::kill(pid, sig);
            sent = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(out);
    ::waitpid(pid, &r.status, 0);
    return r;
}

TEST(StationSignals, EndTheScenarioStationAsExitDoes) {
    const fs::path dir = fs::temp_directory_path() / ("tavolena-signals-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "signal.scn";
    std::ofstream(script) << kScript;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        const Finished r = runAndSignal(script, sig);
        ASSERT_TRUE(WIFEXITED(r.status)) << r.out;
        EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.out;
        EXPECT_NE(r.out.find("line 11: the program ended"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(", 0 failed"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("message"), std::string::npos) << r.out;  // no question asked
    }
    fs::remove_all(dir);
}

}  // namespace
