#include "platform/files/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/disk.h"

namespace tav::files {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0, i = 0, n = text.size();
    while (i < n) {
        if (text[i] == '\r') {
            lines.emplace_back(text, start, i - start);
            i += (i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) lines.emplace_back(text, start, n - start);
    return lines;
}

std::optional<std::string> readAll(const std::filesystem::path& p) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    if (S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (r == 0) break;
        out.append(buf, size_t(r));
    }
    ::close(fd);
    return out;
}

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& p) {
    auto all = readAll(p);
    if (!all) return std::nullopt;
    return splitLines(*all);
}

bool writeAllAtomic(const std::filesystem::path& target, const std::string& bytes) {
    return writeAtomicInPieces(target, [&](const PieceWriter& write) { return write(bytes); });
}

bool writeAtomicInPieces(const std::filesystem::path& target, const std::function<bool(const PieceWriter&)>& fill) {
    // A link is followed, so the file it names is replaced and the link stays.
    std::filesystem::path p = target;
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        auto real = std::filesystem::weakly_canonical(p, ec);
        if (!ec) p = real;
    }
    bool exists = ::stat(p.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return false;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or pipe (a printer port) takes the bytes in place; it cannot be renamed over.
        int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return false;
        bool ok = fill([fd](std::string_view piece) { return writeFully(fd, piece.data(), piece.size()); });
        if (::close(fd) != 0) ok = false;
        return ok;
    }

    std::filesystem::path dir = p.parent_path();
    if (dir.empty()) dir = ".";
    std::filesystem::path tmp;
    int fd = -1;
    // A new file gets the usual permissions (0666 less the umask); a replaced one keeps its own.
    mode_t mode = exists ? (st.st_mode & 07777) : 0666;
    for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
        tmp = dir / ("." + p.filename().string() + tempSuffix());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = true;
    if (exists) ::fchmod(fd, mode);  // exact, whatever the umask
    ok = fill([fd, &dir](std::string_view piece) { return writeAllInFolder(fd, dir, piece.data(), piece.size()); }) &&
         ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), p.c_str()) != 0) ok = false;
    if (!ok) {
        const int why = errno;
        ::unlink(tmp.c_str());
        errno = why;
        return false;
    }
    // The rename itself reaches the disk with the folder.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool appendLine(const std::filesystem::path& p, const std::string& line) {
    int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return false;
    // One write, so lines appended by several stations at once never interleave.
    std::string data = line + "\r\n";
    struct stat st;
    const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    bool ok = writeAllInFolder(fd, p.parent_path(), data.data(), data.size());
    // A line cut short by a full disk is taken back, so no torn entry stays in the file.
    if (!ok && before >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > before &&
        st.st_size < before + off_t(data.size()))
        (void)::ftruncate(fd, before);
    if (ok && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fdatasync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace tav::files
