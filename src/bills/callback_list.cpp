// The calling-back list read again after each pick-up or delivery entry: the lines other
// stations and this one added since the last reading, without reading the day's list again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "bills/bills.h"
#include "platform/files/text_files.h"
#include "program/fileio.h"
#include "program/program.h"

namespace tav {

namespace {

constexpr int64_t kMarkBytes = 64;

// The bytes of the regular file fd from `from` to `to`; false on a read error.
bool readRange(int fd, int64_t from, int64_t to, std::string& out) {
    out.resize(size_t(std::max<int64_t>(0, to - from)));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t r = ::pread(fd, out.data() + done, out.size() - done, off_t(from) + off_t(done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += size_t(r);
    }
    return true;
}

// The file's identity and its first and last bytes up to length.
bool markOf(int fd, const struct stat& st, int64_t length, W_SERAFO1::CallbackListRead& mark) {
    mark.device = uint64_t(st.st_dev), mark.inode = uint64_t(st.st_ino), mark.length = length;
    return readRange(fd, 0, std::min(length, kMarkBytes), mark.head) &&
           readRange(fd, std::max<int64_t>(0, length - kMarkBytes), length, mark.tail);
}

}  // namespace

void ReadCallbackList(Program& p, const std::string& windowsPath) {
    W_SERAFO1& g = p.g;
    W_SERAFO1::CallbackListRead& last = g.gCallbackListRead;
    const int fd = ::open(p.host(windowsPath).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Only the file read last time (same file, same first and last bytes there), grown from a
    // reading that ended at a line's end, is read on from where that reading stopped. A file the
    // day end deleted and another station began again is read whole.
    W_SERAFO1::CallbackListRead now;
    std::string added;
    const bool grown = regular && last.length >= 2 && g.gCallbackList.size() > 3 && int64_t(st.st_size) >= last.length &&
                       uint64_t(st.st_dev) == last.device && uint64_t(st.st_ino) == last.inode &&
                       last.tail.size() >= 2 && last.tail.compare(last.tail.size() - 2, 2, "\r\n") == 0 &&
                       markOf(fd, st, last.length, now) && now.head == last.head && now.tail == last.tail &&
                       readRange(fd, last.length, int64_t(st.st_size), added) &&
                       markOf(fd, st, int64_t(st.st_size), now);
    if (grown) {
        for (const std::string& line : files::splitLines(added)) g.gCallbackList += "\r\n" + line;
        last = std::move(now);
        ::close(fd);
        return;
    }
    // The mark is taken before the reading: lines another station adds in between are then read
    // again the next time (a number twice on the list), never missed.
    const bool marked = regular && markOf(fd, st, int64_t(st.st_size), now);
    if (fd >= 0) ::close(fd);
    last = {};
    g.gCallbackList = ReadTextFile(p, windowsPath);
    if (marked) last = std::move(now);
}

}  // namespace tav
