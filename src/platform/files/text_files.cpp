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

std::optional<std::string> readAll(const std::filesystem::path& p, int* error, size_t maxBytes) {
    auto failed = [error](int e) -> std::optional<std::string> {
        if (error) *error = e;
        errno = e;
        return std::nullopt;
    };
    // Opened without waiting: a pipe with no writer would hold the open for good.
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return failed(errno == ENXIO ? kNotRegularFile : errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return failed(e);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile);
    }
    if (uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return failed(kFileTooLarge);
    }
    std::string out;
    if (st.st_size > 0) out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return failed(e);
        }
        if (r == 0) break;
        if (out.size() + size_t(r) > maxBytes) {  // grew while read
            ::close(fd);
            return failed(kFileTooLarge);
        }
        out.append(buf, size_t(r));
    }
    ::close(fd);
    return out;
}

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& p, int* error, size_t maxBytes) {
    auto all = readAll(p, error, maxBytes);
    if (!all) return std::nullopt;
    return splitLines(*all);
}

std::string readProblem(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "is missing";
    case EISDIR: return "is a folder, not a file";
    case kNotRegularFile: return "is not a regular file";
    case kFileTooLarge: return "is larger than 1 MiB";
    default: return "cannot be read (" + errorText(error) + ")";
    }
}

bool writeAllAtomic(const std::filesystem::path& p, const std::string& bytes) {
    return writeAtomicInPieces(p, [&](const PieceWriter& write) { return write(bytes); });
}

bool writeAtomicInPieces(const std::filesystem::path& p, const std::function<bool(const PieceWriter&)>& fill) {
    // A link in the file's place is replaced by the new file like any file, never followed: what
    // it names may lie outside the shop.
    struct stat st;
    bool exists = ::lstat(p.c_str(), &st) == 0;
    const bool link = exists && S_ISLNK(st.st_mode);
    if (link) exists = false;
    if (exists && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        return false;
    }

    if (seams::writeRefused(p) || writeLeavesShop(p)) {
        errno = seams::writeRefused(p) ? EROFS : kOutsideShop;
        return false;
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
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), p.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        errno = err;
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
    // A link is not followed (what it names may lie outside the shop), and the open never waits
    // on a pipe.
    int fd = seams::writeRefused(p) ? (errno = EROFS, -1)
             : writeLeavesShop(p)   ? (errno = kOutsideShop, -1)
                                    : ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY |
                                                            O_NOFOLLOW | O_NONBLOCK,
                                             0666);
    if (fd < 0) {
        errno = errno == ELOOP ? kLinkNotFollowed : errno == ENXIO ? kNotRegularFile : errno;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = kNotRegularFile;
        return false;
    }
    // One write, so lines appended by several stations at once never interleave.
    std::string data = line + "\r\n";
    const off_t before = st.st_size;
    bool ok = writeAllInFolder(fd, p.parent_path(), data.data(), data.size());
    int err = ok ? 0 : errno;
    // A line cut short by a full disk is taken back, so no torn entry stays in the file.
    if (!ok && ::fstat(fd, &st) == 0 && st.st_size > before && st.st_size < before + off_t(data.size()))
        (void)::ftruncate(fd, before);
    if (ok && ::fdatasync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    errno = err;
    return ok;
}

}  // namespace tav::files
