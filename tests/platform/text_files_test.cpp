/*
 * Checks reading, whole-file replacing and appending of text files on a real file system. Reads
 * report failure through an empty result and an error code, writes through false and errno. Child
 * processes are forked where a test needs a resource limit of its own or several writers at once.
 */
#include "platform/files/text_files.h"

#include "platform/files/disk.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace tav::files;

class TextFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "tav_text_XXXXXX").string();
        ASSERT_NE(::mkdtemp(t.data()), nullptr);
        dir = t;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Counts what lies directly in the folder, which shows whether a write left a temporary file
    // behind.
    size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir), {})); }
    fs::path dir;
};

TEST(SplitLines, LineEndRules) {
    using V = std::vector<std::string>;
    // CR or CR LF ends a line, while a lone LF is an ordinary character. An end at the close of
    // the text adds no further line. In "a\r\r\nb" the first CR ends "a", the CR LF then ends an
    // empty line, and "b" follows. The last case gives its length, 5, since the text would
    // otherwise stop at the NUL.
    struct Case {
        std::string text;
        V lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\r\n", {"a\nb"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {"\n"}},
        {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST_F(TextFilesTest, ReadingMissingOrFolderFails) {
    EXPECT_FALSE(readAll(dir / "none.txt"));
    EXPECT_FALSE(readLines(dir / "none.txt"));
    EXPECT_FALSE(readAll(dir));
    std::ofstream(dir / "e.txt");
    // An empty file is a success with no lines, unlike a missing file, which gives no result at
    // all.
    ASSERT_TRUE(readLines(dir / "e.txt"));
    EXPECT_TRUE(readLines(dir / "e.txt")->empty());
}

TEST_F(TextFilesTest, WriteAllAtomicReplacesAndKeepsPermissions) {
    fs::path p = dir / "password.dat";
    ASSERT_TRUE(writeAllAtomic(p, "one\r\n"));
    // The replacing write must carry this mode over to the new content; a newly created file would
    // usually get a wider one.
    ASSERT_EQ(::chmod(p.c_str(), 0600), 0);
    // The \xE9 bytes are not valid UTF-8 here and must come back unchanged.
    std::string bytes = "line1\r\n\xE9t\xE9\r\n";
    ASSERT_TRUE(writeAllAtomic(p, bytes));
    EXPECT_EQ(*readAll(p), bytes);
    EXPECT_EQ(*readLines(p), (std::vector<std::string>{"line1", "\xE9t\xE9"}));
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(entries(), 1u);  // no temporary file left
    EXPECT_TRUE(writeAllAtomic(p, ""));
    EXPECT_EQ(*readAll(p), "");

    // A link in the file's place is replaced by the file; what it named is not written.
    fs::create_symlink("password.dat", dir / "link.dat");
    ASSERT_TRUE(writeAllAtomic(dir / "link.dat", "via link"));
    EXPECT_FALSE(fs::is_symlink(dir / "link.dat"));
    EXPECT_EQ(*readAll(dir / "link.dat"), "via link");
    // The target was emptied above, so it would hold "via link" had the write followed the link.
    EXPECT_EQ(*readAll(p), "");
    fs::remove(dir / "link.dat");

    EXPECT_FALSE(writeAllAtomic(dir / "nofolder" / "x.txt", "x"));
    EXPECT_FALSE(fs::exists(dir / "nofolder"));
    EXPECT_FALSE(writeAllAtomic(dir, "x"));
}

TEST_F(TextFilesTest, FailedWriteLeavesTheOldContent) {
    fs::path p = dir / "cuscount.dat";
    ASSERT_TRUE(writeAllAtomic(p, "12\r\n"));
    // A file size limit makes the write fail half way, as a full disk would.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The limit is set in a child because it holds for the whole process and would hit the later
    // writes of the test run too.
    if (pid == 0) {
        // By default SIGXFSZ kills the process. Ignored, it lets the write fail with an error that
        // writeAllAtomic can report.
        signal(SIGXFSZ, SIG_IGN);
        // 100 bytes against the 5000 to be written, so the write cannot complete.
        struct rlimit rl = {100, 100};
        setrlimit(RLIMIT_FSIZE, &rl);
        // _exit ends the child without running the exit handlers or flushing the output buffers
        // copied from the parent.
        _exit(writeAllAtomic(p, std::string(5000, 'x')) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(*readAll(p), "12\r\n");
    // The failed write must also clean up: only the old file remains.
    EXPECT_EQ(entries(), 1u);
}

// A shop file that is a pipe, a device, a folder or a link out of the shop is refused at once:
// nothing waits on a pipe that nobody writes, reads a device without end, or writes through a link.
TEST_F(TextFilesTest, FilesThatAreNoRegularFilesAreRefusedWithoutWaiting) {
    const fs::path outside = dir / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "victim.txt") << "keep";
    const fs::path fifo = dir / "fifo.dat", zero = dir / "zero.dat", folder = dir / "folder.dat",
                   link = dir / "link.dat", big = dir / "big.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", zero);
    fs::create_directory(folder);
    fs::create_symlink(outside / "victim.txt", link);
    // One byte over the limit; the same file is read below with a limit of exactly its size.
    std::ofstream(big) << std::string(kSettingsFileLimit + 1, 'x');

    // Reading follows links, so "zero" is refused for the device it names and not for being a
    // link.
    struct ReadCase {
        fs::path file;
        size_t limit;
        int error;
        const char* problem;
    } reads[] = {
        {fifo, SIZE_MAX, kNotRegularFile, "is not a regular file"},
        {zero, kSettingsFileLimit, kNotRegularFile, "is not a regular file"},
        {zero, SIZE_MAX, kNotRegularFile, "is not a regular file"},
        {folder, SIZE_MAX, EISDIR, "is a folder, not a file"},
        {big, kSettingsFileLimit, kFileTooLarge, "is larger than 1 MiB"},
        {dir / "none.dat", SIZE_MAX, ENOENT, "is missing"},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.file.string());
        int err = 0;
        EXPECT_FALSE(readLines(c.file, &err, c.limit));
        EXPECT_EQ(err, c.error);
        EXPECT_EQ(readProblem(err), c.problem);
    }
    EXPECT_TRUE(readAll(big, nullptr, kSettingsFileLimit + 1));  // within its limit
    EXPECT_TRUE(readAll(link));                                // reading through a link is no harm

    // A writeError of 0 means that the whole-file write succeeds. Appending has to open what is
    // there, so it refuses a link that replacing can simply take the place of.
    struct WriteCase {
        fs::path file;
        int writeError, appendError;
    } writes[] = {
        {fifo, kNotRegularFile, kNotRegularFile},
        {zero, 0, kLinkNotFollowed},  // the whole-file write replaces the link
        {folder, EISDIR, EISDIR},
        {link, 0, kLinkNotFollowed},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.file.string());
        // Cleared so that a value left by the previous case cannot pass for this one's.
        errno = 0;
        // Appending comes first: once the whole-file write has put a regular file in the link's
        // place, there would be no link left to refuse.
        EXPECT_FALSE(appendLine(c.file, "5551234"));
        EXPECT_EQ(errno, c.appendError) << errorText(errno);
        errno = 0;
        EXPECT_EQ(writeAllAtomic(c.file, "new\r\n"), c.writeError == 0);
        // errno is compared only where a failure is expected, as a successful call may leave any
        // value in it.
        EXPECT_EQ(errno == c.writeError || c.writeError == 0, true) << errorText(errno);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    // symlink_status looks at the entry itself; a plain status would follow a link that was still
    // there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(zero)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(*readAll(outside / "victim.txt"), "keep");
}

TEST_F(TextFilesTest, AppendLineCreatesAndAppendsWithoutInterleaving) {
    fs::path p = dir / "callback.dat";
    ASSERT_TRUE(appendLine(p, "5551234"));
    ASSERT_TRUE(appendLine(p, ""));
    // An empty text still adds its line end, hence the second CR LF.
    EXPECT_EQ(*readAll(p), "5551234\r\n\r\n");
    EXPECT_FALSE(appendLine(dir / "nofolder" / "x.dat", "x"));

    fs::path q = dir / "shared.dat";
    const int procs = 4, lines = 100;
    std::vector<pid_t> kids;
    for (int k = 0; k < procs; ++k) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            // Process and counter make each line unique, and the 200 dots give it a tail by which
            // a torn line shows. A failed append does not stop the loop but turns the exit status
            // to 1.
            for (int i = 0; i < lines; ++i)
                ok &= appendLine(q, "proc" + std::to_string(k) + "-" + std::to_string(i) + std::string(200, '.'));
            _exit(ok ? 0 : 1);
        }
        kids.push_back(pid);
    }
    // All writers must have ended before the file is read, or lines could still be on their way.
    for (pid_t pid : kids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    auto got = readLines(q);
    ASSERT_TRUE(got);
    // 400 lines show that none was lost or split, and 400 different ones that none was written
    // twice.
    std::set<std::string> seen(got->begin(), got->end());
    EXPECT_EQ(got->size(), size_t(procs * lines));
    EXPECT_EQ(seen.size(), size_t(procs * lines));
    for (const auto& l : *got) EXPECT_EQ(l.substr(l.size() - 200), std::string(200, '.'));
}

}  // namespace
