#include "platform/system/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tav::sys {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

int g_pipe[2] = {-1, -1};
bool g_taken = false;
struct sigaction g_previous[3];

// Only async-signal-safe work here: one byte into the pipe. A full pipe already says enough.
void onSignal(int sig) {
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    const ssize_t w = ::write(g_pipe[1], &b, 1);
    (void)w;
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    if (g_taken) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    g_taken = true;
    installed_ = true;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals) sigaddset(&sa.sa_mask, s);
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < 3; ++i) ::sigaction(kSignals[i], &sa, &g_previous[i]);
}

TerminationSignals::~TerminationSignals() {
    if (!installed_) return;
    for (size_t i = 0; i < 3; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_taken = false;
}

int TerminationSignals::watchFd() { return g_taken ? g_pipe[0] : -1; }

int TerminationSignals::fd() const { return installed_ ? g_pipe[0] : -1; }

int TerminationSignals::pending() {
    if (!installed_) return 0;
    unsigned char buf[64];
    for (;;) {
        const ssize_t n = ::read(g_pipe[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (received_ == 0) received_ = buf[0];
    }
    return received_;
}

}  // namespace tav::sys
