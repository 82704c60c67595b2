#pragma once
// Fixed-record files: record n (counted from 1) at byte (n - 1) x length, packed.
// Opening a missing file creates it empty. A record past the end reads as zero bytes (the codecs
// read NUL as blank padding). put() is flushed to disk (fsync) before it reports success.
// The exclusive lock (fcntl, whole file) holds across processes and stations on a share.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tav::files {

class RecordFile {
public:
    RecordFile() = default;
    RecordFile(RecordFile&& o) noexcept;
    RecordFile& operator=(RecordFile&& o) noexcept;
    ~RecordFile();

    // nullopt when the file cannot be opened or created; *error then says why without naming the
    // file (the caller names it by the path its user knows). Only a regular file opens (a pipe
    // or device is refused at once, never waited on). A file that may only be read (a read-only
    // disk or folder, no permission) or a link in the file's place opens for reading: what a
    // link names may lie outside the shop, so it is never written through. Writes and the
    // exclusive lock then fail, saying why (writeProblem).
    static std::optional<RecordFile> open(const std::filesystem::path& p, size_t recordLength,
                                          std::string* error = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    bool writable() const { return fd_ >= 0 && writeError_ == 0; }
    // Why the file cannot be written ("Permission denied", "Read-only file system", "A link,
    // which is not written through"); empty when it can.
    std::string writeProblem() const;
    size_t recordLength() const { return reclen_; }
    // Number of records the file holds (a partial last record counts).
    int64_t recordCount() const;
    int64_t byteLength() const;

    // Record n into bytes (resized to the record length). false on a read error.
    bool get(int64_t n, std::string& bytes) const;
    // Up to count records from record first on, in one read: bytes holds the whole records
    // found (fewer at the end of the file, none past it). false on a read error.
    bool getRun(int64_t first, int64_t count, std::string& bytes) const;
    // Writes record n (bytes padded with NUL or cut to the record length) and flushes it.
    bool put(int64_t n, std::string_view bytes, std::string* error = nullptr);
    // Cuts the file after record count (a torn tail of a write cut short) and flushes it.
    bool truncateRecords(int64_t count, std::string* error = nullptr);
    // Replaces the whole content with bytes: a temporary file beside it, flushed, renamed over
    // it, so a kill at any moment leaves the old content or the new. A lock held stays held on
    // the new file; other stations waiting on the old one take the new one in turn. false (with
    // *error) on failure, the old content kept.
    bool replaceContent(std::string_view bytes, std::string* error = nullptr);

    enum class Lock { Acquired, Busy, Error };
    // Exclusive lock of the whole file; waits up to timeoutMs (0: one try). A lock taken on a
    // file that another station meanwhile deleted or replaced (the day end removes orders.dat
    // under its own lock) is given up and taken again on the file the path now names, so what
    // the holder then writes is never lost in a deleted file.
    Lock lockExclusive(int timeoutMs = 0);
    // Shared (read) lock of the whole file: excludes an exclusive lock, not other readers.
    Lock lockShared(int timeoutMs = 0);
    void unlock();
    bool locked() const { return locked_; }
    void close();

private:
    Lock lockAs(short type, int timeoutMs);
    // True when the path still names the open file.
    bool pathStillNamesFile() const;
    bool reopen();
    std::filesystem::path path_;
    int fd_ = -1;
    size_t reclen_ = 0;
    bool locked_ = false;
    int writeError_ = 0;  // why the file is open for reading only (an errno or a cause of disk.h)
};

// Field helpers for record codecs. Offsets count from 0.
namespace field {
// Blank-padded (or cut) 8-bit text of width bytes.
void putText(std::string& rec, size_t offset, size_t width, std::string_view text);
// The width bytes as stored, NUL read as blank.
std::string getText(const std::string& rec, size_t offset, size_t width);
void putI16(std::string& rec, size_t offset, int16_t v);
int16_t getI16(const std::string& rec, size_t offset);
void putI64(std::string& rec, size_t offset, int64_t v);
int64_t getI64(const std::string& rec, size_t offset);
}  // namespace field

}  // namespace tav::files
