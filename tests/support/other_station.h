#pragma once
// Other stations on the shop of a test, each a process of its own on the same data directory:
// a tavolena-scenario process running script lines after "shop ROOT", and a process that holds
// the exclusive lock of a record file (as a station's save does) until the test lets it go.
// For a test program that defines TAVOLENA_BINARY_DIR (every test folder's program does).

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/record_file.h"

namespace tav::test {

// Starts tavolena-scenario on the script; what it prints (output and errors) comes on *outFd,
// which the caller closes. -1 when it could not be started.
inline pid_t startScenario(const std::filesystem::path& script, int& outFd) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const std::string tool = std::string(TAVOLENA_BINARY_DIR) + "/tavolena-scenario";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return -1;
    }
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(tool.c_str(), tool.c_str(), script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    outFd = out[0];
    return pid;
}

struct StationRun {
    int status = -1;
    std::string out;  // what the runner printed
    bool passed() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs the lines as another station on the shop under root and waits for it to end.
inline StationRun runOtherStation(const std::filesystem::path& root, const std::string& lines) {
    StationRun r;
    const std::filesystem::path script = root / ("other-station-" + std::to_string(::getpid()) + ".scn");
    std::ofstream(script) << "shop " << root.string() << "\n" << lines;
    int out = -1;
    const pid_t pid = startScenario(script, out);
    if (pid < 0) return r;
    char buf[4096];
    for (ssize_t n; (n = ::read(out, buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        r.out.append(buf, size_t(n));
    }
    ::close(out);
    ::waitpid(pid, &r.status, 0);
    std::filesystem::remove(script);
    return r;
}

// A process that takes the exclusive lock of the file and holds it until release(). The
// constructor returns once the lock is held (holding() false when it could not be taken).
class LockHolder {
public:
    LockHolder(const std::filesystem::path& file, size_t recordLength) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(release_) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            auto f = files::RecordFile::open(file, recordLength);
            if (!f || f->lockExclusive() != files::RecordFile::Lock::Acquired) ::_exit(2);
            char c = 'r';
            if (::write(ready[1], &c, 1) != 1 || ::read(release_[0], &c, 1) != 1) ::_exit(3);
            ::_exit(0);
        }
        ::close(ready[1]);
        char c;
        holding_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder() { release(); }

    bool holding() const { return holding_; }
    // Lets go of the lock and waits for the process; true when it held the lock and ended well.
    bool release() {
        if (pid_ <= 0) return false;
        char c = 'g';
        const bool told = ::write(release_[1], &c, 1) == 1;
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        ::close(release_[0]);
        ::close(release_[1]);
        pid_ = -1;
        return holding_ && told && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool holding_ = false;
};

}  // namespace tav::test
