#include "platform/print/printer.h"

#include "platform/files/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool writeToPort(const std::string& hostPath, const std::string& bytes, std::string* error,
                 const std::string& shownName) {
    const std::string& shown = shownName.empty() ? hostPath : shownName;
    auto failed = [&](const std::string& what) {
        if (error) *error = what + " " + shown + ": " + std::strerror(errno) + ".";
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
        errno = 0;
        if (files::writeAllAtomic(hostPath, bytes)) return true;
        if (errno == 0) errno = EIO;
        struct stat dir {};
        const std::filesystem::path folder = std::filesystem::path(hostPath).parent_path();
        return failed(::stat(folder.empty() ? "." : folder.c_str(), &dir) == 0 ? "Cannot write to the printer port"
                                                                               : "Cannot open the printer port");
    }
    // A device takes the bytes as they come.
    int fd = ::open(hostPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failed("Cannot open the printer port");
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            errno = e;
            return failed("Cannot write to the printer port");
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) return failed("Cannot write to the printer port");
    return true;
}

}  // namespace tav::print
