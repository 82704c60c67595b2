// The window program ends its station on SIGTERM and SIGHUP as Exit does: started on the
// demo shop under the offscreen platform, it is sent the signal once it runs, and it ends at
// once, with cuscount.dat written anew (whole) and the caller-ID socket removed.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "demo_shop/demo_shop.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ino_t inodeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Waits until the condition holds, up to the time given.
template <class F>
bool waitFor(F&& done, std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

TEST(StationSignals, EndTheWindowProgramAsExitDoes) {
    const fs::path root = fs::temp_directory_path() / ("tavolena-qt-signals-" + std::to_string(::getpid()));
    const fs::path data = root / "c/tavolena/data", station = root / "c/tavolena/quintaro";
    const std::string program = std::string(TAVOLENA_BINARY_DIR) + "/tavolena";
    // The scenario runner's test takes SIGINT as well; the window program's own part is its event
    // loop watching the signals, the same for each.
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove_all(root);
        tav::demo::Options o;
        std::string err;
        ASSERT_TRUE(tav::demo::layOutDemoShop(root, o, &err)) << err;
        std::ofstream(data / "cuscount.dat", std::ios::binary | std::ios::trunc) << "4\r\n";
        const ino_t before = inodeOf(data / "cuscount.dat");
        // The start-up makes rtd.dat again once its loaders have run and the loading screen's
        // wait is over: the count has been read by then.
        fs::remove(data / "rtd.dat");

        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("TAVOLENA_ROOT", root.c_str(), 1);
            ::setenv("TAVOLENA_NO_POWEROFF", "1", 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::unsetenv("TAVOLENA_PDF_DIR");
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const bool running = waitFor([&] { return fs::exists(station / "callerid.sock") && fs::exists(data / "rtd.dat"); }, 60s);
        ::kill(pid, sig);
        int status = 0;
        const bool ended = waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30s);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(running);
        ASSERT_TRUE(ended);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_FALSE(fs::exists(station / "callerid.sock"));
        EXPECT_EQ(fileText(data / "cuscount.dat"), "4\r\n");
        EXPECT_NE(inodeOf(data / "cuscount.dat"), before);  // replaced whole at the end
    }
    fs::remove_all(root);
}

}  // namespace
