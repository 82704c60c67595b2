/*
 * Copies whole files by way of a temporary in the target's folder, names and clears such
 * temporaries, and can act out a full disk, a read-only folder or a file that won't go. A copy
 * reads the source in pieces, writes them through the folder's limit check, flushes, then renames
 * the temporary over the target, so a failed copy leaves the old target as it was. Temporary names
 * carry the process number and a machine tag, which the cleanup reads back to decide what is
 * stale. The acted-out conditions are process-wide, keyed by device and inode, and last until
 * undone or cleared.
 */
#include "platform/files/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tav::files {

namespace {

using FileId = std::pair<dev_t, ino_t>;

// The acts of the seams: folder -> the size its files may reach; files that cannot be removed.
std::map<FileId, int64_t>& diskLimits() {
    // Built on first use, so a caller running during static initialisation still finds a
    // constructed map.
    static std::map<FileId, int64_t> m;
    return m;
}
std::set<FileId>& undeletable() {
    static std::set<FileId> s;
    return s;
}
std::set<FileId>& readOnlyFolders() {
    static std::set<FileId> s;
    return s;
}

// With follow false a symbolic link is identified as itself instead of what it points to. On
// failure id is left unset, so callers must test the result first.
bool idOf(const std::filesystem::path& p, FileId& id, bool follow = true) {
    struct stat st;
    if ((follow ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st)) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// What the regular files directly in the folder hold.
int64_t bytesIn(const std::filesystem::path& folder) {
    // Sums file lengths, not disk blocks. Subfolders and links add nothing, and a folder that
    // can't be opened counts as 0.
    int64_t total = 0;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return 0;
    while (dirent* e = ::readdir(d)) {
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            total += int64_t(st.st_size);
    }
    ::closedir(d);
    return total;
}

}  // namespace

// A write may take only part of the data, so the loop goes on from where it stopped: 100 bytes of
// which 60 are taken leaves a second write of 40. A signal before any byte was taken is retried;
// on false, errno is that of the failed write and part of the data may already be in the file.
bool writeFully(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= size_t(w);
    }
    return true;
}

namespace {

// Eight hex digits that tell this machine's temporary files from another station's in a shared
// folder.
const std::string& machineTag() {
    static const std::string tag = [] {
        char name[256] = {};
        // The zeroed buffer is passed one byte short, so a cut-off name still ends in a null.
        // Without a host name the hash stays at its starting value and the tag is 811c9dc5.
        if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
        uint32_t h = 2166136261u;  // FNV-1a
        for (const char* c = name; *c; ++c) h = (h ^ uint8_t(*c)) * 16777619u;
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08x", h);
        return std::string(buf);
    }();
    return tag;
}

}  // namespace

// Gives ".tmp", the process number, "-", the tag, "_", a number mixed from seed and clock, "_" and
// a counter. The atomic counter keeps two calls in the same clock tick apart. readTemporaryName
// parses this layout, so the two must change together.
std::string tempSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    auto t = std::chrono::steady_clock::now().time_since_epoch().count();
    return ".tmp" + std::to_string(::getpid()) + "-" + machineTag() + "_" + std::to_string(seed ^ unsigned(t)) +
           "_" + std::to_string(counter++);
}

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // The leading dot is what readTemporaryName looks for first. Staying in the target's folder
    // lets a later rename replace the target without crossing file systems.
    return folder / ("." + target.filename().string() + tempSuffix());
}

// Undoes the naming: ".report.txt.tmp1234-0a1b2c3d_99_0" gives target "report.txt", pid 1234 and
// machine "0a1b2c3d". A name with "_" straight after the process number is accepted too and leaves
// machine empty.
std::optional<TemporaryName> readTemporaryName(std::string_view entry) {
    if (entry.size() < 2 || entry.front() != '.') return std::nullopt;
    // The last ".tmp" followed by a process number: the name before it is the target's.
    for (size_t at = entry.rfind(".tmp"); at != std::string_view::npos && at > 0;
         at = at == 0 ? std::string_view::npos : entry.rfind(".tmp", at - 1)) {
        size_t i = at + 4, digits = i;
        while (i < entry.size() && entry[i] >= '0' && entry[i] <= '9') ++i;
        // Needs one to ten digits followed by a separator; otherwise the search moves to an
        // earlier ".tmp", since a target's own name may contain that text.
        if (i == digits || i - digits > 10 || i >= entry.size() || (entry[i] != '-' && entry[i] != '_')) continue;
        TemporaryName t;
        t.target = std::string(entry.substr(1, at - 1));
        t.pid = std::stol(std::string(entry.substr(digits, i - digits)));
        if (entry[i] == '-' && i + 9 <= entry.size()) t.machine = std::string(entry.substr(i + 1, 8));
        if (t.target.empty()) return std::nullopt;
        return t;
    }
    return std::nullopt;
}

// Deletes leftover temporaries of one target, or of every target when target is empty, and returns
// how many went. Names are gathered first and unlinked after the listing is closed, so the folder
// doesn't change while it is being read.
int removeStaleTemporaries(const std::filesystem::path& folder, std::string_view target) {
    int removed = 0;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return 0;
    std::vector<std::string> stale;
    const auto now = std::chrono::system_clock::now();
    while (dirent* e = ::readdir(d)) {
        const auto t = readTemporaryName(e->d_name);
        if (!t || (!target.empty() && t->target != target)) continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        // Ours when this machine's process that wrote it has ended (no write of ours takes a
        // day, so a day-old one is stale whoever wrote it).
        const bool ours = t->machine.empty() || t->machine == machineTag();
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves it
        // gone; a refusal for lack of permission means it is still running.
        const bool ended = t->pid > 0 && ::kill(pid_t(t->pid), 0) != 0 && errno == ESRCH;
        const auto age = now - std::chrono::system_clock::from_time_t(st.st_mtime);
        // A temporary bearing this process's own number counts as stale at once, so the call must
        // not overlap a write here that still needs its temporary. Another machine's files go by
        // age alone, as its process numbers mean nothing here.
        if ((ours && (ended || t->pid == ::getpid())) || age > std::chrono::hours(24)) stale.push_back(e->d_name);
    }
    ::closedir(d);
    for (const auto& name : stale)
        if (::unlink((folder / name).c_str()) == 0) ++removed;
    return removed;
}

bool writeAllInFolder(int fd, const std::filesystem::path& folder, const char* data, size_t n) {
    if (!diskLimits().empty()) {
        FileId id;
        if (idOf(folder.empty() ? std::filesystem::path(".") : folder, id)) {
            if (auto it = diskLimits().find(id); it != diskLimits().end()) {
                const int64_t room = it->second - bytesIn(folder);
                // Acts like a disk filling up mid-write: with a limit of 1000, 900 bytes held and
                // 300 to write, 100 are written and the call fails with ENOSPC.
                if (int64_t(n) > room) {
                    if (room > 0 && !writeFully(fd, data, size_t(room))) return false;
                    errno = ENOSPC;
                    return false;
                }
            }
        }
    }
    return writeFully(fd, data, n);
}

// Words both errno values and the k codes, because copyWholeFile reports either kind in the same
// error field.
std::string errorText(int err) {
    switch (err) {
    case kNotRegularFile: return "Not a regular file";
    case kFileTooLarge: return "File too large";
    case kLinkNotFollowed: return "A link, which is not written through";
    case kWriteTimedOut: return "The device took nothing within its time limit";
    case kOutsideShop: return "A link out of the shop's folders, which is not written through";
    case ENXIO: return "No device or reader at the other end";
    default: return std::strerror(err);
    }
}

// Compares what the paths lead to, so hard links and symbolic links to one file match. A path that
// can't be read matches nothing, not even itself.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    FileId x, y;
    return idOf(a, x) && idOf(b, y) && x == y;
}

CopyOutcome copyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    CopyOutcome r;
    auto failed = [&r](CopyStatus s, int e) {
        r.status = s;
        r.error = e;
        return r;
    };
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the check below then
    // turns away whatever isn't a regular file.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in < 0) return failed(CopyStatus::SourceFailed, errno);
    // Cleared so that a successful fstat on, say, a directory leaves 0 here and is reported as
    // EINVAL, not as some older error.
    errno = 0;
    struct stat src;
    if (::fstat(in, &src) != 0 || !S_ISREG(src.st_mode)) {
        const int e = errno ? errno : EINVAL;
        ::close(in);
        return failed(CopyStatus::SourceFailed, e);
    }
    // Copying a file onto itself would cut it short before it is read.
    struct stat dst;
    if (::stat(to.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
        ::close(in);
        return failed(CopyStatus::SameFile, 0);
    }

    std::filesystem::path folder = to.parent_path();
    if (folder.empty()) folder = ".";
    const mode_t mode = src.st_mode & 0777;
    std::filesystem::path tmp;
    int out = -1;
    if (seams::writeRefused(to) || writeLeavesShop(to)) {
        ::close(in);
        return failed(CopyStatus::TargetFailed, seams::writeRefused(to) ? EROFS : kOutsideShop);
    }
    // O_EXCL refuses a name that already exists, so no other file is overwritten. Only that clash
    // is worth another name; any other error ends the tries.
    for (int attempt = 0; attempt < 10 && out < 0; ++attempt) {
        tmp = folder / ("." + to.filename().string() + tempSuffix());
        out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (out < 0 && errno != EEXIST) break;
    }
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return failed(CopyStatus::TargetFailed, e);
    }
    // No more readable than the file itself (password.dat is owner-only); a disk that keeps no
    // permissions refuses this, which is no failure of the copy.
    (void)::fchmod(out, mode);

    std::string buf(1 << 16, '\0');
    int error = 0;
    // Every failure from here on is the target's except a failed read, which switches the side.
    CopyStatus side = CopyStatus::TargetFailed;
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno, side = CopyStatus::SourceFailed;
            break;
        }
        if (n == 0) break;
        if (!writeAllInFolder(out, folder, buf.data(), size_t(n))) {
            error = errno;
            break;
        }
    }
    ::close(in);
    // Flushed before the rename, so the target's name never points to contents that haven't
    // reached the disk. EINVAL and EROFS are let pass, as they mean the file can't be synced, not
    // that data was lost.
    if (!error && ::fsync(out) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (::close(out) != 0 && !error && errno != EINTR) error = errno;
    if (!error && ::rename(tmp.c_str(), to.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(tmp.c_str());
        return failed(side, error);
    }
    // The rename reaches the disk with its folder.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return r;
}

namespace seams {

// Stores a ceiling, not a remainder: 700 bytes held and 300 free gives 1000, so deleting 200 bytes
// later frees that room again. A negative value lifts the limit.
void setDiskFree(const std::filesystem::path& folder, int64_t freeBytes) {
    FileId id;
    if (!idOf(folder, id)) return;
    if (freeBytes < 0)
        diskLimits().erase(id);
    else
        diskLimits()[id] = bytesIn(folder) + freeBytes;
}

// The mark sits on the inode, so it survives a rename; for a link it is the link itself that is
// marked.
void setUndeletable(const std::filesystem::path& file) {
    FileId id;
    if (idOf(file, id, false)) undeletable().insert(id);
}

void setReadOnly(const std::filesystem::path& folder, bool on) {
    FileId id;
    if (!idOf(folder, id)) return;
    if (on)
        readOnlyFolders().insert(id);
    else
        readOnlyFolders().erase(id);
}

// Looks only at the direct parent, so a folder inside a read-only one is not covered.
bool writeRefused(const std::filesystem::path& p) {
    if (readOnlyFolders().empty()) return false;
    std::filesystem::path folder = p.parent_path();
    if (folder.empty()) folder = ".";
    FileId id;
    return idOf(folder, id) && readOnlyFolders().count(id) > 0;
}

// INT64_MAX stands for no limit. A folder already over its ceiling gives 0, never a negative
// number.
int64_t roomLeft(const std::filesystem::path& folder) {
    FileId id;
    if (diskLimits().empty() || !idOf(folder.empty() ? std::filesystem::path(".") : folder, id))
        return INT64_MAX;
    const auto it = diskLimits().find(id);
    return it == diskLimits().end() ? INT64_MAX : std::max<int64_t>(0, it->second - bytesIn(folder));
}

void clearAll() {
    diskLimits().clear();
    undeletable().clear();
    readOnlyFolders().clear();
}

bool removalRefused(const std::filesystem::path& p) {
    if (undeletable().empty()) return false;
    FileId id;
    return idOf(p, id, false) && undeletable().count(id) > 0;
}

}  // namespace seams

}  // namespace tav::files
