#include "platform/print/printer.h"

#include "platform/files/disk.h"
#include "platform/files/text_files.h"
#include "platform/system/termination.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

namespace tav::print {

std::string PrintJob::plainText() const {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) s += '\n';
        s += lines[i].text;
    }
    return s;
}

bool CaptureSink::printJob(const PrintJob& job, std::string* error) {
    if (failNext) {
        failNext = false;
        if (error) *error = "The printer is not ready.";
        return false;
    }
    jobs.push_back(job);
    return true;
}

int Printer::lineHeight() const {
    // A line takes the font's size and a fifth more: 10 points give 240 twips.
    double size = FontSize > 0 ? FontSize : 10;
    return static_cast<int>(std::lround(size * 20 * 1.2));
}

void Printer::PrintLine(const std::string& text) {
    auto emit = [this](std::string piece) {
        PrintedLine line;
        line.text = std::move(piece);
        line.fontName = FontName;
        line.fontSize = FontSize;
        line.color = ForeColor;
        line.bold = FontBold;
        line.y = CurrentY;
        job_.lines.push_back(std::move(line));
        CurrentY += lineHeight();
    };
    std::string piece;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            emit(std::move(piece));
            piece.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            piece += c;
        }
    }
    emit(std::move(piece));
}

bool Printer::EndDoc(std::string* error) {
    if (job_.lines.empty()) {
        CurrentY = 0;
        return true;  // nothing printed: no page leaves
    }
    PrintJob job = std::move(job_);
    job_ = PrintJob{};
    CurrentY = 0;
    if (!sink_) {
        if (error) *error = "No printer is set up.";
        return false;
    }
    std::string why;
    if (!sink_->printJob(job, &why)) {
        if (error) *error = why.empty() ? "The printer did not take the job." : why;
        return false;
    }
    return true;
}

void Printer::KillDoc() {
    job_ = PrintJob{};
    CurrentY = 0;
}

namespace {
int gPortTimeLimitMs = 10000;
}  // namespace

int portTimeLimitMs() { return gPortTimeLimitMs; }
void setPortTimeLimitMs(int ms) { gPortTimeLimitMs = ms > 0 ? ms : 10000; }

namespace {

// Writes the bytes to a device or pipe without ever blocking: the open and each write wait in
// poll(), also watching the termination signals' pipe, until the time limit. false with errno
// set: kWriteTimedOut when the limit passed, EINTR when a signal asked the station to end.
bool writeDevice(const std::string& path, const std::string& bytes, int timeLimitMs, bool& opened) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
    const int endFd = sys::TerminationSignals::watchFd();
    // Waits until fd (when >= 0) is writable, a signal came, or the time is up; false with errno.
    auto wait = [&](int fd, int sliceMs) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                errno = files::kWriteTimedOut;
                return false;
            }
            pollfd fds[2] = {{fd, POLLOUT, 0}, {endFd, POLLIN, 0}};
            const int n = ::poll(fds, 2, int(std::min<long long>(left, sliceMs)));
            if (n < 0 && errno != EINTR) return false;
            if (endFd >= 0 && (fds[1].revents & POLLIN)) {
                errno = EINTR;
                return false;
            }
            if (fd < 0 ? n == 0 : (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) return true;
        }
    };
    int fd = -1;
    for (;;) {
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) break;
        // A pipe that nobody reads yet: look again shortly, within the limit.
        if (errno != ENXIO && errno != EAGAIN && errno != EINTR) return false;
        if (!wait(-1, 20)) return false;
    }
    opened = true;
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            ok = false;
            break;
        }
        if (!wait(fd, 1000)) {
            ok = false;
            break;
        }
    }
    const int e = errno;
    if (::close(fd) != 0 && ok && errno != EINTR) return false;
    errno = e;
    return ok;
}

}  // namespace

bool writeToPort(const std::string& hostPath, const std::string& bytes, std::string* error,
                 const std::string& shownName, int timeLimitMs) {
    const std::string& shown = shownName.empty() ? hostPath : shownName;
    auto failed = [&](const std::string& what) {
        std::string why;
        if (errno == files::kWriteTimedOut)
            why = timeLimitMs >= 1000 ? "it did not take the job within " + std::to_string(timeLimitMs / 1000) + " s"
                                      : "it did not take the job within " + std::to_string(timeLimitMs) + " ms";
        else if (errno == EINTR)
            why = "the station is ending";
        else
            why = files::errorText(errno);
        if (error) *error = what + " " + shown + ": " + why + ".";
        return false;
    };
    if (hostPath.empty()) {
        if (error) *error = "No printer port is set up.";
        return false;
    }
    struct stat st {};
    bool regular = true;
    if (::stat(hostPath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            if (error) *error = "The printer port " + shown + " is a folder, not a device or file.";
            return false;
        }
        regular = S_ISREG(st.st_mode);
    }
    // A plain file (or a new one) is replaced by the text whole, through a temporary file, so a
    // kill in the middle never leaves half a bill in it.
    if (regular) {
        // A port is the shop's own setting: a link there names the file the port writes to, and
        // that file is replaced (the whole-file writer replaces links, never follows them).
        std::filesystem::path target = hostPath;
        struct stat link {};
        if (::lstat(hostPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            std::error_code ec;
            const auto followed = std::filesystem::canonical(target, ec);
            if (!ec) target = followed;
        }
        errno = 0;
        if (files::writeAllAtomic(target, bytes)) return true;
        if (errno == 0) errno = EIO;
        const int e = errno;
        struct stat dir {};
        const std::filesystem::path folder = std::filesystem::path(hostPath).parent_path();
        const bool folderThere = ::stat(folder.empty() ? "." : folder.c_str(), &dir) == 0;
        errno = e;
        return failed(folderThere ? "Cannot write to the printer port" : "Cannot open the printer port");
    }
    // A device or pipe takes the bytes as they come, within the time limit.
    bool opened = false;
    if (writeDevice(hostPath, bytes, timeLimitMs, opened)) return true;
    return failed(opened ? "Cannot write to the printer port" : "Cannot open the printer port");
}

}  // namespace tav::print
