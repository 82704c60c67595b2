/*
 * Reads and writes fixed-length records through one POSIX file descriptor, finding a record's
 * bytes from its number. open() settles whether the file can be written and keeps the cause if
 * not; put, truncateRecords, replaceContent and the exclusive lock test that cause before they
 * touch the file. Both lock calls end in lockAs, which reopens the path when it has come to name
 * another file, so locking can change the descriptor, as replaceContent does. Closing gives up a
 * held lock first. The field helpers at the end work on a record in memory and know nothing of the
 * file.
 */
#include "platform/files/record_file.h"

#include "platform/files/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/files/disk.h"

namespace tav::files {

namespace {

// Whole-file write lock. Open-file-description locks belong to this open of the file, so they
// also exclude other opens within this process and are not lost when some other descriptor of
// the same file is closed; where the system lacks them, classic process locks are used.
int setLock(int fd, short type) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    // Length 0 reaches to the end of the file however far it grows, so records appended later are
    // covered too.
    fl.l_len = 0;
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
    // EINVAL is taken to mean that the system does not know the first command; other failures,
    // such as a lock held elsewhere, go back with errno set, which lockAs reads.
    if (errno != EINVAL) return -1;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
#endif
    return ::fcntl(fd, F_SETLK, &fl);
}

}  // namespace

RecordFile::RecordFile(RecordFile&& o) noexcept
    : path_(std::move(o.path_)), fd_(o.fd_), reclen_(o.reclen_), locked_(o.locked_), writeError_(o.writeError_) {
    // The descriptor has one owner: at -1 the source's destructor closes nothing.
    o.fd_ = -1;
    o.locked_ = false;
}

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
    if (this != &o) {
        // The file held so far is unlocked and closed before its descriptor is overwritten, or it
        // would leak. The test above keeps a self-move from closing its own file.
        close();
        path_ = std::move(o.path_);
        fd_ = o.fd_;
        reclen_ = o.reclen_;
        locked_ = o.locked_;
        writeError_ = o.writeError_;
        o.fd_ = -1;
        o.locked_ = false;
    }
    return *this;
}

RecordFile::~RecordFile() { close(); }

std::optional<RecordFile> RecordFile::open(const std::filesystem::path& p, size_t recordLength,
                                           std::string* error) {
    if (recordLength == 0) {
        if (error) *error = "record length 0";
        return std::nullopt;
    }
    // Never waits on a pipe or device; a link is not followed for writing.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int writeError = 0;
    // The comma expressions set errno and yield -1, so a refusal decided here looks like a failed
    // ::open to the code below.
    int fd = seams::writeRefused(p) ? (errno = EROFS, -1)
             : writeLeavesShop(p)   ? (errno = kOutsideShop, -1)
                                    : ::open(p.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | kFlags, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ELOOP || errno == kOutsideShop)) {
        // A file we may only read still serves its readers; put() will fail on it, saying why.
        writeError = errno == ELOOP ? kLinkNotFollowed : errno;
        fd = ::open(p.c_str(), O_RDONLY | kFlags);
        // A file that is missing where none can be made: the cause is the refused write.
        if (fd < 0 && errno == ENOENT && writeError != kLinkNotFollowed) errno = writeError;
    }
    if (fd < 0) {
        if (error) *error = errorText(errno == ENXIO ? kNotRegularFile : errno);
        return std::nullopt;
    }
    struct stat st;
    // Tested on the open descriptor and not on the path, so the file tested is the file used.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = errorText(kNotRegularFile);
        return std::nullopt;
    }
    RecordFile f;
    f.path_ = p;
    f.fd_ = fd;
    f.reclen_ = recordLength;
    f.writeError_ = writeError;
    // f is moved into the optional and left at -1, so its destructor does not close the descriptor
    // handed out.
    return f;
}

std::string RecordFile::writeProblem() const {
    if (fd_ < 0) return "the file is not open";
    return writeError_ ? errorText(writeError_) : std::string();
}

int64_t RecordFile::byteLength() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return int64_t(st.st_size);
}

int64_t RecordFile::recordCount() const {
    if (reclen_ == 0) return 0;
    int64_t len = byteLength();
    // Rounds up: with 100-byte records, 250 bytes give (250 + 99) / 100 = 3 and 200 bytes give 2.
    return (len + int64_t(reclen_) - 1) / int64_t(reclen_);
}

bool RecordFile::get(int64_t n, std::string& bytes) const {
    bytes.assign(reclen_, '\0');
    if (fd_ < 0 || n < 1) return false;
    // Record 3 of 100-byte records starts at byte 200.
    off_t at = off_t((n - 1) * int64_t(reclen_));
    size_t done = 0;
    while (done < reclen_) {
        // pread may return fewer bytes than asked, so the loop goes on from done.
        ssize_t r = ::pread(fd_, bytes.data() + done, reclen_ - done, at + off_t(done));
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;  // past the end: the rest stays zero bytes
        done += size_t(r);
    }
    return true;
}

bool RecordFile::getRun(int64_t first, int64_t count, std::string& bytes) const {
    bytes.clear();
    if (fd_ < 0 || first < 1 || count < 0) return false;
    bytes.resize(size_t(count) * reclen_);
    const off_t at = off_t((first - 1) * int64_t(reclen_));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t r = ::pread(fd_, bytes.data() + done, bytes.size() - done, at + off_t(done));
        if (r < 0) {
            if (errno == EINTR) continue;
            // Unlike get, a failed read leaves bytes empty, so a half-read run is not taken for
            // data.
            bytes.clear();
            return false;
        }
        if (r == 0) break;
        done += size_t(r);
    }
    // Drops a partial last record: 250 bytes read with 100-byte records leave 250 / 100 * 100 =
    // 200. The divisor is not 0, since open refuses that length.
    bytes.resize(done / reclen_ * reclen_);
    return true;
}

bool RecordFile::put(int64_t n, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (fd_ < 0) return fail("The file is not open");
    if (writeError_) return fail("Write error: " + errorText(writeError_));
    if (n < 1) return fail("Bad record number " + std::to_string(n));
    // A full record is written even for short input, so no old bytes of the record stay behind it.
    std::string rec(bytes.substr(0, std::min(bytes.size(), reclen_)));
    rec.resize(reclen_, '\0');
    off_t at = off_t((n - 1) * int64_t(reclen_));
    // The bytes the file would grow by: with 100-byte records in a 250-byte file, record 5 needs
    // 400 + 100 - 250 = 250. Rewriting record 1 gives -150 and skips the room check.
    if (const int64_t growth = int64_t(at) + int64_t(reclen_) - byteLength();
        growth > 0 && growth > seams::roomLeft(path_.parent_path()))
        return fail(std::string("Write error: ") + std::strerror(ENOSPC));
    size_t done = 0;
    while (done < reclen_) {
        ssize_t w = ::pwrite(fd_, rec.data() + done, reclen_ - done, at + off_t(done));
        if (w < 0) {
            if (errno == EINTR) continue;
            return fail("Write error: " + errorText(errno));
        }
        done += size_t(w);
    }
    if (::fsync(fd_) != 0) return fail("Write error: " + errorText(errno));
    return true;
}

bool RecordFile::truncateRecords(int64_t count, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (fd_ < 0) return fail("The file is not open");
    if (writeError_) return fail("Write error: " + errorText(writeError_));
    if (count < 0) return fail("Bad record count " + std::to_string(count));
    // ftruncate also lengthens: a count beyond the present end adds zero bytes.
    if (::ftruncate(fd_, off_t(count * int64_t(reclen_))) != 0 || ::fsync(fd_) != 0)
        return fail("Write error: " + errorText(errno));
    return true;
}

bool RecordFile::replaceContent(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (fd_ < 0) return fail("The file is not open");
    if (writeError_) return fail("Write error: " + errorText(writeError_));
    // The new content goes to a temporary file beside the old one, locked as the old one is,
    // reaches the disk whole, and then takes the file's name: a kill at any moment leaves the
    // old content or the new, never a mix. Whoever waits for the old file's lock finds the name
    // on another file once it has the lock and waits again on this one (lockAs).
    struct stat st;
    if (::fstat(fd_, &st) != 0) return fail("Write error: " + errorText(errno));
    std::filesystem::path dir = path_.parent_path();
    if (dir.empty()) dir = ".";
    const std::filesystem::path tmp = temporaryBeside(path_);
    ::unlink(tmp.c_str());
    // O_EXCL demands a new file: if the name is taken again after the unlink, even by a link, the
    // open fails and nothing is written through it.
    int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, st.st_mode & 07777);
    if (fd < 0) return fail("Write error: " + errorText(errno));
    // The error comes in as a value because ::close and ::unlink may change errno before the
    // message is built.
    auto abandon = [&](int e) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("Write error: " + errorText(e));
    };
    ::fchmod(fd, st.st_mode & 07777);
    // Locked before the rename gives it the real name, so no other station can lock the new file
    // first. The old file stays locked until after the rename.
    if (locked_ && setLock(fd, F_WRLCK) != 0) return abandon(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (w < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        done += size_t(w);
    }
    if (::fsync(fd) != 0) return abandon(errno);
    // Up to this call path_ still names the old content, so abandon just has to remove the
    // temporary file.
    if (::rename(tmp.c_str(), path_.c_str()) != 0) return abandon(errno);
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (locked_) setLock(fd_, F_UNLCK);
    ::close(fd_);
    fd_ = fd;
    return true;
}

RecordFile::Lock RecordFile::lockExclusive(int timeoutMs) { return lockAs(F_WRLCK, timeoutMs); }

RecordFile::Lock RecordFile::lockShared(int timeoutMs) { return lockAs(F_RDLCK, timeoutMs); }

RecordFile::Lock RecordFile::lockAs(short type, int timeoutMs) {
    // A shared lock works on a file open for reading; fcntl wants a writable descriptor for the
    // exclusive one.
    if (fd_ < 0 || (type == F_WRLCK && writeError_)) return Lock::Error;
    // Locks do not nest: a second call reports the one held, and a single unlock releases it.
    if (locked_) return Lock::Acquired;
    // The steady clock does not jump when the system time is set.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (setLock(fd_, type) == 0) {
            if (pathStillNamesFile()) {
                locked_ = true;
                return Lock::Acquired;
            }
            // The file was deleted or replaced while we waited: take the one there now.
            setLock(fd_, F_UNLCK);
            if (!reopen()) return Lock::Error;
            continue;
        }
        // EAGAIN and EACCES both mean that a conflicting lock is held elsewhere, which waiting can
        // cure.
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return Lock::Error;
        if (std::chrono::steady_clock::now() >= deadline) return Lock::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
}

bool RecordFile::pathStillNamesFile() const {
    if (path_.empty()) return true;
    struct stat byPath, byFd;
    if (::stat(path_.c_str(), &byPath) != 0 || ::fstat(fd_, &byFd) != 0) return false;
    // Device and inode together identify a file, so a replacement under the same name is noticed
    // even when its content is equal.
    return byPath.st_dev == byFd.st_dev && byPath.st_ino == byFd.st_ino;
}

bool RecordFile::reopen() {
    // Going through open repeats its checks and creates the file anew if it was deleted. On
    // failure the old descriptor stays.
    auto again = open(path_, reclen_);
    if (!again) return false;
    ::close(fd_);
    fd_ = again->fd_;
    writeError_ = again->writeError_;
    // Ownership has passed to this object; otherwise the temporary would close the descriptor on
    // return.
    again->fd_ = -1;
    return true;
}

void RecordFile::unlock() {
    if (fd_ >= 0 && locked_) setLock(fd_, F_UNLCK);
    locked_ = false;
}

void RecordFile::close() {
    if (fd_ >= 0) {
        unlock();
        ::close(fd_);
    }
    fd_ = -1;
    locked_ = false;
}

namespace field {

namespace {
void ensure(std::string& rec, size_t end) {
    if (rec.size() < end) rec.resize(end, '\0');
}
}  // namespace

void putText(std::string& rec, size_t offset, size_t width, std::string_view text) {
    ensure(rec, offset + width);
    // Width 6 with "ABC" copies 3 bytes and adds 3 blanks; a text of 8 bytes is cut to 6.
    size_t n = std::min(width, text.size());
    std::memcpy(rec.data() + offset, text.data(), n);
    std::memset(rec.data() + offset + n, ' ', width - n);
}

std::string getText(const std::string& rec, size_t offset, size_t width) {
    std::string out(width, ' ');
    for (size_t i = 0; i < width && offset + i < rec.size(); ++i) {
        char c = rec[offset + i];
        out[i] = c == '\0' ? ' ' : c;
    }
    return out;
}

void putI16(std::string& rec, size_t offset, int16_t v) {
    ensure(rec, offset + 2);
    // The low byte comes first whatever the host's byte order: -2 becomes 0xFFFE and is stored as
    // FE FF.
    uint16_t u = uint16_t(v);
    rec[offset] = char(u & 0xFF);
    rec[offset + 1] = char(u >> 8);
}

int16_t getI16(const std::string& rec, size_t offset) {
    uint16_t u = 0;
    for (size_t i = 0; i < 2 && offset + i < rec.size(); ++i)
        u |= uint16_t(uint8_t(rec[offset + i])) << (8 * i);
    return int16_t(u);
}

void putI64(std::string& rec, size_t offset, int64_t v) {
    ensure(rec, offset + 8);
    uint64_t u = uint64_t(v);
    for (size_t i = 0; i < 8; ++i) rec[offset + i] = char((u >> (8 * i)) & 0xFF);
}

int64_t getI64(const std::string& rec, size_t offset) {
    uint64_t u = 0;
    // Bytes past the end of the record count as 0, so a short record still decodes.
    for (size_t i = 0; i < 8 && offset + i < rec.size(); ++i)
        u |= uint64_t(uint8_t(rec[offset + i])) << (8 * i);
    return int64_t(u);
}

}  // namespace field

}  // namespace tav::files
