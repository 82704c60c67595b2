#include "platform/files/record_file.h"

#include "platform/files/disk.h"

#include <sys/stat.h>
#include <functional>

#include <gtest/gtest.h>

#include <cstring>
#include <stdlib.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using tav::files::RecordFile;
namespace field = tav::files::field;

std::string hex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) out += {d[c >> 4], d[c & 15]};
    return out;
}

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "tav_rec_XXXXXX").string();
        ASSERT_NE(::mkdtemp(t.data()), nullptr);
        dir = t;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(RecordFileTest, OpenCreatesEmptyAndNeedsTheFolder) {
    std::string err;
    auto f = RecordFile::open(dir / "orders.dat", 3610, &err);
    ASSERT_TRUE(f) << err;
    EXPECT_TRUE(fs::exists(dir / "orders.dat"));
    EXPECT_EQ(f->recordCount(), 0);
    EXPECT_EQ(f->byteLength(), 0);
    EXPECT_FALSE(RecordFile::open(dir / "missing" / "orders.dat", 3610, &err));
    // The reason alone: the caller names the file by the path its user knows, never the host's.
    EXPECT_EQ(err, std::strerror(ENOENT));
    EXPECT_FALSE(RecordFile::open(dir, 10, &err));
    EXPECT_EQ(err.find(dir.string()), std::string::npos) << err;
    EXPECT_FALSE(RecordFile::open(dir / "x.dat", 0, &err));
}

TEST_F(RecordFileTest, GetAndPutRecords) {
    auto f = RecordFile::open(dir / "re.dat", 8);
    ASSERT_TRUE(f);
    std::string rec;
    ASSERT_TRUE(f->put(1, "AAAAAAAA"));
    ASSERT_TRUE(f->put(3, "CC"));                  // padded with NUL
    ASSERT_TRUE(f->put(2, "BBBBBBBBtoo long"));    // cut to the record length
    EXPECT_EQ(f->recordCount(), 3);
    EXPECT_EQ(f->byteLength(), 24);
    ASSERT_TRUE(f->get(2, rec));
    EXPECT_EQ(rec, "BBBBBBBB");
    ASSERT_TRUE(f->get(3, rec));
    EXPECT_EQ(rec, std::string("CC\0\0\0\0\0\0", 8));
    ASSERT_TRUE(f->get(9, rec));  // past the end: zero bytes
    EXPECT_EQ(rec, std::string(8, '\0'));
    EXPECT_FALSE(f->get(0, rec));
    EXPECT_FALSE(f->put(0, "x"));
    EXPECT_FALSE(f->put(-1, "x"));

    // A partial last record counts and reads zero-filled.
    f->close();
    std::ofstream(dir / "re.dat", std::ios::app | std::ios::binary) << "DDD";
    f = RecordFile::open(dir / "re.dat", 8);
    EXPECT_EQ(f->recordCount(), 4);
    ASSERT_TRUE(f->get(4, rec));
    EXPECT_EQ(rec, std::string("DDD\0\0\0\0\0", 8));

    // Writing past the end leaves zero records in between.
    ASSERT_TRUE(f->put(6, "FFFFFFFF"));
    EXPECT_EQ(f->recordCount(), 6);
    ASSERT_TRUE(f->get(5, rec));
    EXPECT_EQ(rec, std::string(8, '\0'));
}

TEST(RecordFields, KnownBytes) {
    std::string rec(20, '\0');
    field::putText(rec, 0, 5, "AB");
    field::putI16(rec, 5, -2);
    field::putI64(rec, 7, 123450000);  // 12,345.0000 in ten-thousandths
    field::putI16(rec, 15, 258);
    field::putText(rec, 17, 3, "TOOLONG");
    EXPECT_EQ(hex(rec), "4142202020" "FEFF" "90B25B0700000000" "0201" "544F4F");
    EXPECT_EQ(field::getText(rec, 0, 5), "AB   ");
    EXPECT_EQ(field::getI16(rec, 5), -2);
    EXPECT_EQ(field::getI64(rec, 7), 123450000);
    EXPECT_EQ(field::getI16(rec, 15), 258);

    std::string neg(8, '\0');
    field::putI64(neg, 0, -1);
    EXPECT_EQ(hex(neg), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(field::getI64(neg, 0), -1);
    field::putI64(neg, 0, INT64_MIN);
    EXPECT_EQ(field::getI64(neg, 0), INT64_MIN);

    // NUL reads as blank; a field beyond a short record reads as blanks and zeros.
    std::string zero(4, '\0');
    EXPECT_EQ(field::getText(std::string("A\0B", 3), 0, 3), "A B");
    EXPECT_EQ(field::getText(zero, 2, 5), "     ");
    EXPECT_EQ(field::getI16(zero, 3), 0);
    EXPECT_EQ(field::getI64(zero, 0), 0);
    // Writing beyond a short buffer grows it.
    std::string small;
    field::putI16(small, 2, 1);
    EXPECT_EQ(hex(small), "00000100");
}

TEST_F(RecordFileTest, ExclusiveLockBetweenOpensOfOneProcess) {
    auto a = RecordFile::open(dir / "orders.dat", 10);
    auto b = RecordFile::open(dir / "orders.dat", 10);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->lockExclusive(), RecordFile::Lock::Acquired);
    EXPECT_TRUE(a->locked());
    EXPECT_EQ(a->lockExclusive(), RecordFile::Lock::Acquired);  // already held
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(b->lockExclusive(60), RecordFile::Lock::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(60));
    EXPECT_FALSE(b->locked());

    // Readers are not blocked by the lock.
    ASSERT_TRUE(a->put(1, "locked"));
    std::string rec;
    ASSERT_TRUE(b->get(1, rec));
    EXPECT_EQ(rec.substr(0, 6), "locked");

    // Closing another open of the same file does not drop the lock.
    RecordFile::open(dir / "orders.dat", 10)->close();
    EXPECT_EQ(b->lockExclusive(), RecordFile::Lock::Busy);

    // A waiter gets the lock when the holder lets go within its timeout.
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        a->unlock();
    });
    EXPECT_EQ(b->lockExclusive(2000), RecordFile::Lock::Acquired);
    holder.join();
    EXPECT_FALSE(a->locked());
    // Closing releases it; moving keeps it.
    RecordFile moved = std::move(*b);
    EXPECT_TRUE(moved.locked());
    EXPECT_EQ(a->lockExclusive(), RecordFile::Lock::Busy);
    moved.close();
    EXPECT_EQ(a->lockExclusive(), RecordFile::Lock::Acquired);

    RecordFile closed;
    EXPECT_EQ(closed.lockExclusive(), RecordFile::Lock::Error);
}

// The day end deletes the day's file under its lock while another station waits to save: the
// waiter's record must land in the file the path names afterwards, not in the deleted one.
TEST_F(RecordFileTest, AWaiterWritesIntoTheFileThatReplacedADeletedOne) {
    const fs::path path = dir / "orders.dat";
    auto dayEnd = RecordFile::open(path, 10);
    auto station = RecordFile::open(path, 10);
    ASSERT_TRUE(dayEnd && station);
    ASSERT_TRUE(dayEnd->put(1, "old bill"));
    ASSERT_EQ(dayEnd->lockExclusive(), RecordFile::Lock::Acquired);
    std::thread clearer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fs::remove(path);
        dayEnd->close();
    });
    ASSERT_EQ(station->lockExclusive(2000), RecordFile::Lock::Acquired);
    clearer.join();
    EXPECT_EQ(station->byteLength(), 0) << "the lock is held on the new, empty file";
    ASSERT_TRUE(station->put(1, "new bill"));
    station->close();
    auto check = RecordFile::open(path, 10);
    std::string rec;
    ASSERT_TRUE(check && check->get(1, rec));
    EXPECT_EQ(rec.substr(0, 8), "new bill");
}

// Replacing the whole file (a previous day loaded in place of the day's orders) goes through a
// new file: a write that fails half way (as on a full disk) leaves the old content whole, the
// holder keeps its lock on the new file, and a process that waited for the lock meanwhile
// finds the new content, never the old file's.
TEST_F(RecordFileTest, ReplacingTheContentIsWholeOrNothing) {
    const fs::path p = dir / "orders.dat";
    const std::string oldBytes(3 * 10, 'o'), newBytes(5 * 10, 'n');
    {
        auto f = RecordFile::open(p, 10);
        ASSERT_TRUE(f && f->replaceContent(oldBytes));
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {20, 20};
        setrlimit(RLIMIT_FSIZE, &rl);
        auto f = RecordFile::open(p, 10);
        _exit(f && f->lockExclusive() == RecordFile::Lock::Acquired && !f->replaceContent(newBytes) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(p, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), oldBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left

    auto holder = RecordFile::open(p, 10);
    ASSERT_TRUE(holder && holder->lockExclusive() == RecordFile::Lock::Acquired);
    int fromChild[2];
    ASSERT_EQ(pipe(fromChild), 0);
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto f = RecordFile::open(p, 10);
        char go = 'w';
        if (!f || write(fromChild[1], &go, 1) != 1) _exit(2);  // opened: now waiting on the old file
        if (f->lockExclusive(10000) != RecordFile::Lock::Acquired) _exit(3);
        _exit(f->byteLength() == int64_t(newBytes.size()) ? 0 : 4);
    }
    char ready = 0;
    ASSERT_EQ(read(fromChild[0], &ready, 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(holder->replaceContent(newBytes));
    EXPECT_EQ(holder->byteLength(), int64_t(newBytes.size()));
    auto other = RecordFile::open(p, 10);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->lockExclusive(), RecordFile::Lock::Busy);  // still held, on the new file
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    holder->close();
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int fd : fromChild) close(fd);
}

TEST_F(RecordFileTest, ConcurrentAppendsUnderTheLockLoseNothing) {
    // Several processes each append records as the bill save does: take the lock, read the
    // count, write record count + 1, let go.
    const fs::path p = dir / "orders.dat";
    const size_t len = 64;
    const int procs = 6, each = 40;
    std::vector<pid_t> kids;
    for (int k = 0; k < procs; ++k) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto f = RecordFile::open(p, len);
            if (!f) _exit(2);
            for (int i = 0; i < each; ++i) {
                if (f->lockExclusive(10000) != RecordFile::Lock::Acquired) _exit(3);
                int64_t n = f->recordCount() + 1;
                std::string rec(len, '\0');
                field::putI64(rec, 0, n);
                field::putText(rec, 8, 16, std::to_string(k) + ":" + std::to_string(i));
                field::putText(rec, 24, len - 24, std::string(len - 24, char('a' + k)));
                if (!f->put(n, rec)) _exit(4);
                f->unlock();
            }
            _exit(0);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    auto f = RecordFile::open(p, len);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->recordCount(), procs * each);
    EXPECT_EQ(f->byteLength(), int64_t(procs * each * len));
    std::set<std::string> tags;
    std::string rec;
    for (int64_t n = 1; n <= f->recordCount(); ++n) {
        ASSERT_TRUE(f->get(n, rec));
        EXPECT_EQ(field::getI64(rec, 0), n);
        std::string tag = field::getText(rec, 8, 16);
        tags.insert(tag);
        char who = char('a' + (tag[0] - '0'));
        EXPECT_EQ(field::getText(rec, 24, len - 24), std::string(len - 24, who)) << "torn record " << n;
    }
    EXPECT_EQ(tags.size(), size_t(procs * each));
}

}  // namespace

namespace {

// A record file that may only be read (a read-only disk), a link in its place (what it names
// may lie outside the shop) or a pipe: the readers still read what can be read, nothing is
// written, and the cause is said as it is, never as a lock held by another station.
TEST(RecordFileRefusals, ReadOnlyLinksAndPipesSayWhy) {
    std::string t = (fs::temp_directory_path() / "tav_rec_ro_XXXXXX").string();
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    const fs::path dir = t, data = dir / "data", outside = dir / "outside";
    fs::create_directories(data);
    fs::create_directories(outside);
    std::ofstream(outside / "victim.dat") << std::string(10, 'v');
    std::ofstream(data / "orders.dat") << std::string(10, 'b');

    struct Case {
        const char* what;
        std::function<void()> make;
        fs::path file;
        bool opens;
        std::string says;  // the open's error, or the write's
    } cases[] = {
        {"read-only disk, file there", [&] { tav::files::seams::setReadOnly(data); }, data / "orders.dat", true,
         std::string("Write error: ") + std::strerror(EROFS)},
        {"read-only disk, no file", [&] { tav::files::seams::setReadOnly(data); }, data / "re.dat", false,
         std::strerror(EROFS)},
        {"a link out of the shop", [&] { fs::create_symlink(outside / "victim.dat", data / "callback.dat"); },
         data / "callback.dat", true, "Write error: A link, which is not written through"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo((data / "pipe.dat").c_str(), 0600), 0); }, data / "pipe.dat", false,
         "Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        std::string err;
        auto f = RecordFile::open(c.file, 10, &err);
        ASSERT_EQ(bool(f), c.opens) << err;
        if (!c.opens) {
            EXPECT_EQ(err, c.says);
            EXPECT_FALSE(fs::exists(fs::symlink_status(c.file)) && fs::is_regular_file(fs::symlink_status(c.file)));
        } else {
            std::string rec;
            EXPECT_TRUE(f->get(1, rec));
            EXPECT_FALSE(f->writable());
            EXPECT_EQ(f->lockExclusive(), RecordFile::Lock::Error);
            EXPECT_FALSE(f->put(2, "new record", &err));
            EXPECT_EQ(err, c.says);
            EXPECT_FALSE(f->truncateRecords(0, &err));
            EXPECT_FALSE(f->replaceContent("x", &err));
            EXPECT_EQ(f->byteLength(), 10);
        }
        tav::files::seams::clearAll();
    }
    std::ifstream in(outside / "victim.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(10, 'v'));
    fs::remove_all(dir);
}

}  // namespace
