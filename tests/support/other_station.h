#pragma once
// Another station on the shop of a test: a tavolena-scenario process of its own, on the same
// shop root (the same data directory), running the script lines it is given after "shop ROOT".
// For a test program that defines TAVOLENA_BINARY_DIR (every test folder's program does).

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tav::test {

struct StationRun {
    int status = -1;
    std::string out;  // what the runner printed
    bool passed() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

inline StationRun runOtherStation(const std::filesystem::path& root, const std::string& lines) {
    StationRun r;
    const std::filesystem::path script = root / ("other-station-" + std::to_string(::getpid()) + ".scn");
    std::ofstream(script) << "shop " << root.string() << "\n" << lines;
    int out[2];
    if (::pipe(out) != 0) return r;
    const std::string tool = std::string(TAVOLENA_BINARY_DIR) + "/tavolena-scenario";
    const pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(tool.c_str(), tool.c_str(), script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        r.out.append(buf, size_t(n));
    }
    ::close(out[0]);
    ::waitpid(pid, &r.status, 0);
    std::filesystem::remove(script);
    return r;
}

}  // namespace tav::test
