#include "platform/system/system.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

extern char** environ;

namespace tav::sys {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int e) { return std::strerror(e); }

// The whole-file write lock of this open of the file (shared by no other open, even within
// this process); flock where open-file-description locks are missing.
bool tryLockFile(int fd) {
#ifdef F_OFD_SETLK
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EINVAL) return false;
#endif
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// A socket address for path. A path too long for the address goes through the folder's
// descriptor (/proc/self/fd/N/name), which dirFd then holds open.
bool socketAddress(const fs::path& path, sockaddr_un& addr, int& dirFd, std::string* error) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::string s = path.string();
    dirFd = -1;
    if (s.size() < sizeof addr.sun_path) {
        std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
        return true;
    }
    fs::path dir = path.parent_path();
    dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        if (error) *error = "Cannot reach the folder of " + s + ": " + errnoText(errno);
        return false;
    }
    std::string alt = "/proc/self/fd/" + std::to_string(dirFd) + "/" + path.filename().string();
    if (alt.size() >= sizeof addr.sun_path) {
        ::close(dirFd);
        dirFd = -1;
        if (error) *error = "The socket path is too long: " + s;
        return false;
    }
    std::memcpy(addr.sun_path, alt.c_str(), alt.size() + 1);
    return true;
}

}  // namespace

// --- Single running copy -----------------------------------------------------------------

SingleInstance::SingleInstance(const fs::path& stationFolder) {
    fs::path p = stationFolder / "tavolena.lock";
    fd_ = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) return;  // no folder to lock in: nothing shows another copy
    if (!tryLockFile(fd_)) {
        other_ = (errno == EAGAIN || errno == EACCES || errno == EWOULDBLOCK);
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // The holder's process number, for whoever looks.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        ssize_t w = ::pwrite(fd_, pid.data(), pid.size(), 0);
        (void)w;
    }
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

// --- Process start -----------------------------------------------------------------------

bool startProcess(const std::string& program, const std::vector<std::string>& args,
                  std::string* error, int failureWaitMs) {
    if (program.empty()) {
        if (error) *error = "No program to start";
        return false;
    }
    std::vector<std::string> argvStore;
    argvStore.reserve(args.size() + 1);
    argvStore.push_back(program);
    for (const auto& a : args) argvStore.push_back(a);
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    // The child reads nothing of ours, starts with default signals and runs in a session of
    // its own, so it outlives the program and no terminal signal reaches it through us.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attr, flags);

    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, program.c_str(), &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        if (error) *error = "Cannot start " + program + ": " + errnoText(rc);
        return false;
    }
    // A small waiter collects the child when it ends, so it never lingers as a zombie, and
    // tells its end to the wait below.
    struct End {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        int status = 0;
    };
    auto end = std::make_shared<End>();
    std::thread([pid, end] {
        int status = 0;
        pid_t r;
        while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        {
            std::lock_guard<std::mutex> lock(end->m);
            end->done = true;
            end->status = r < 0 ? 0 : status;
        }
        end->cv.notify_all();
    }).detach();
    if (failureWaitMs <= 0) return true;
    std::unique_lock<std::mutex> lock(end->m);
    if (!end->cv.wait_for(lock, std::chrono::milliseconds(failureWaitMs), [&] { return end->done; }))
        return true;  // still running: it shows what it opened
    const int status = end->status;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (error) {
        *error = WIFSIGNALED(status) ? program + " ended by signal " + std::to_string(WTERMSIG(status))
                                     : program + " ended with exit status " + std::to_string(WEXITSTATUS(status));
    }
    return false;
}

bool requestPowerOff(std::string* error) {
    if (std::getenv("TAVOLENA_NO_POWEROFF")) return true;
    return startProcess("systemctl", {"poweroff"}, error);
}

// --- Caller ID ---------------------------------------------------------------------------

bool isCallerIdNumber(const std::string& line) {
    if (line.size() != 7) return false;
    for (char c : line)
        if (c < '0' || c > '9') return false;
    return true;
}

fs::path callerIdSocketPath(const fs::path& stationFolder) { return stationFolder / "callerid.sock"; }

CallerIdEndpoint::CallerIdEndpoint(const fs::path& socketPath) : path_(socketPath) {
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Bound under a fresh name, made owner-only, then moved over the final name: nobody else
    // can ever send to it, and a stale socket file left by an earlier run is replaced.
    fs::path tmp = path_;
    tmp.replace_filename("." + path_.filename().string() + "." + std::to_string(::getpid()));
    ::unlink(tmp.c_str());
    sockaddr_un addr;
    int dirFd = -1;
    bool ok = socketAddress(tmp, addr, dirFd, nullptr) &&
              ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (dirFd >= 0) ::close(dirFd);
    if (!ok) {
        ::close(fd);
        return;
    }
    if (::chmod(tmp.c_str(), 0600) != 0) {
        ::unlink(tmp.c_str());
        ::close(fd);
        return;
    }
    // Whatever reached the socket before it was made owner-only is dropped.
    char junk[256];
    while (::recv(fd, junk, sizeof junk, MSG_DONTWAIT) >= 0) {
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        ::unlink(tmp.c_str());
        ::close(fd);
        return;
    }
    struct stat st;
    if (::stat(path_.c_str(), &st) == 0) dev_ = st.st_dev, ino_ = st.st_ino;
    fd_ = fd;
}

CallerIdEndpoint::~CallerIdEndpoint() {
    if (fd_ < 0) return;
    // Remove the socket file only while it is still ours.
    struct stat st;
    if (::stat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_)
        ::unlink(path_.c_str());
    ::close(fd_);
}

std::vector<std::string> CallerIdEndpoint::poll() {
    std::vector<std::string> numbers;
    if (fd_ < 0) return numbers;
    char buf[256];
    // A bounded number of messages per call keeps the screens responsive under a flood.
    for (int i = 0; i < 256; ++i) {
        ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;  // nothing more waiting
        }
        if (size_t(n) > sizeof buf) continue;  // over-long message: dropped whole
        std::string line;
        auto flush = [&] {
            if (isCallerIdNumber(line)) numbers.push_back(line);
            line.clear();
        };
        for (ssize_t k = 0; k < n; ++k) {
            if (buf[k] == '\r' || buf[k] == '\n') {
                flush();
            } else {
                line.push_back(buf[k]);
            }
        }
        flush();
    }
    return numbers;
}

bool sendCallerId(const fs::path& socketPath, const std::string& number, std::string* error) {
    if (!isCallerIdNumber(number)) {
        if (error) *error = "\"" + number + "\" is not a 7-digit telephone number";
        return false;
    }
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = "Cannot create a socket: " + errnoText(errno);
        return false;
    }
    sockaddr_un addr;
    int dirFd = -1;
    if (!socketAddress(socketPath, addr, dirFd, error)) {
        ::close(fd);
        return false;
    }
    std::string msg = number + "\n";
    ssize_t n = ::sendto(fd, msg.data(), msg.size(), MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr),
                         sizeof addr);
    int e = errno;
    if (dirFd >= 0) ::close(dirFd);
    ::close(fd);
    if (n != ssize_t(msg.size())) {
        if (error)
            *error = "Cannot reach the caller-ID socket " + socketPath.string() + ": " + errnoText(e);
        return false;
    }
    return true;
}

}  // namespace tav::sys
