#pragma once
// System services: one running copy per station, process start without a shell, power-off,
// and the caller-ID endpoint.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav::sys {

// Holds the station's single-copy lock (a lock file in the station folder) while alive.
class SingleInstance {
public:
    explicit SingleInstance(const std::filesystem::path& stationFolder);
    ~SingleInstance();
    // True when another copy already holds the lock.
    bool anotherIsRunning() const { return other_; }

private:
    int fd_ = -1;
    bool other_ = false;
};

// Starts a program (searched on PATH) with an argument list (no shell; args are argv[1...]),
// detached: its own session, stdin from /dev/null, collected when it ends so no zombie stays.
// false with *error when it cannot be started, or when it ends with a failure within
// failureWaitMs (a viewer that finds no file or no browser gives up at once; one that shows
// what it opened keeps running).
constexpr int kStartFailureWaitMs = 1000;
bool startProcess(const std::string& program, const std::vector<std::string>& args,
                  std::string* error = nullptr, int failureWaitMs = kStartFailureWaitMs);

// Asks the system to power off (systemctl poweroff, no shell) unless TAVOLENA_NO_POWEROFF is set
// or the station says so; returns false when the request could not be made.
bool requestPowerOff(std::string* error = nullptr);

// Caller-ID: a Unix-domain socket (owner-only) in the station folder; each line received that is
// exactly 7 digits is handed to the callback; anything else is dropped.
bool isCallerIdNumber(const std::string& line);
std::filesystem::path callerIdSocketPath(const std::filesystem::path& stationFolder);

class CallerIdEndpoint {
public:
    explicit CallerIdEndpoint(const std::filesystem::path& socketPath);
    ~CallerIdEndpoint();
    bool listening() const { return fd_ >= 0; }
    int fd() const { return fd_; }  // for the event loop to watch
    // Reads what is waiting without blocking; returns the valid numbers received.
    std::vector<std::string> poll();

private:
    std::filesystem::path path_;
    int fd_ = -1;
    unsigned long long dev_ = 0, ino_ = 0;  // the socket file this endpoint made
};

// Sends a number to the endpoint (the tavolena-callerid tool). false with *error on failure.
bool sendCallerId(const std::filesystem::path& socketPath, const std::string& number,
                  std::string* error = nullptr);

}  // namespace tav::sys
