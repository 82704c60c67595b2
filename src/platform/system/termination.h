#pragma once
// The signals that ask a station to end (SIGTERM from a service stop, SIGHUP from a logout,
// SIGINT from a terminal), caught into a self-pipe. The handler only writes the signal's number
// into the pipe; the program's event pump looks at it and ends the station in its own time,
// never in the middle of a write.

namespace tav::sys {

class TerminationSignals {
public:
    // Installs the handlers; one object per process (a second one installs nothing).
    TerminationSignals();
    // Puts the earlier handlers back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool installed() const { return installed_; }
    // The pipe's read end, for an event loop to watch (-1 when not installed).
    int fd() const;
    // The number of the first signal received, or 0 while none has come. Reads the pipe without
    // waiting; once a signal has come it stays reported.
    int pending();
    // The read end of the installed handlers' pipe, for a wait that must end when a signal
    // comes (a print job waiting on a port); -1 when none is installed. Watching it takes
    // nothing from it.
    static int watchFd();

private:
    bool installed_ = false;
    int received_ = 0;
};

}  // namespace tav::sys
