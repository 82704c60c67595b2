// Whole-file copies onto a disk that fills up or holds links, and the seams that act them out.
#include "platform/files/disk.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/files/paths.h"
#include "platform/files/text_files.h"

namespace {

namespace fs = std::filesystem;
using namespace tav::files;

class DiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "tav_disk_XXXXXX").string();
        ASSERT_NE(::mkdtemp(t.data()), nullptr);
        root = t;
        fs::create_directories(data());
        fs::create_directories(disk());
        put(data() / "scr1.mdb", std::string(5000, 'm'));
        put(data() / "other.mdb", "another live file");
    }
    void TearDown() override {
        seams::clearAll();
        fs::remove_all(root);
    }
    fs::path data() const { return root / "data"; }
    fs::path disk() const { return root / "disk"; }
    static void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> namesOn(const fs::path& folder) const {
        std::set<std::string> n;
        for (auto& e : fs::directory_iterator(folder)) n.insert(e.path().filename().string());
        return n;
    }
    fs::path root;
};

TEST_F(DiskTest, CopiesTheWholeFileWithItsPermissions) {
    fs::permissions(data() / "scr1.mdb", fs::perms::owner_read | fs::perms::owner_write);
    put(disk() / "scr1.mdb", "an earlier copy");
    ASSERT_TRUE(copyWholeFile(data() / "scr1.mdb", disk() / "scr1.mdb").ok());
    EXPECT_EQ(bytes(disk() / "scr1.mdb"), bytes(data() / "scr1.mdb"));
    EXPECT_EQ(fs::status(disk() / "scr1.mdb").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(namesOn(disk()), std::set<std::string>{"scr1.mdb"}) << "no temporary file stays";
}

// A target that leads back to the source is refused before anything is written; one that leads
// to another file is replaced by the copy, and the file it led to stays as it was.
TEST_F(DiskTest, ATargetThatIsTheSourceIsRefusedAndALinkIsNeverFollowed) {
    const std::string source = bytes(data() / "scr1.mdb");
    struct Case {
        const char* what;
        std::function<fs::path()> make;
    };
    const Case sameFileCases[] = {
        {"the same path", [&] { return data() / "scr1.mdb"; }},
        {"a symbolic link", [&] {
             fs::create_symlink(data() / "scr1.mdb", disk() / "s.mdb");
             return disk() / "s.mdb";
         }},
        {"a hard link", [&] {
             fs::create_hard_link(data() / "scr1.mdb", disk() / "h.mdb");
             return disk() / "h.mdb";
         }},
        {"a link to the folder", [&] {
             fs::create_directory_symlink(data(), disk() / "d");
             return disk() / "d" / "scr1.mdb";
         }},
    };
    for (const Case& c : sameFileCases) {
        SCOPED_TRACE(c.what);
        const fs::path to = c.make();
        const CopyOutcome r = copyWholeFile(data() / "scr1.mdb", to);
        EXPECT_EQ(r.status, CopyStatus::SameFile);
        EXPECT_EQ(bytes(data() / "scr1.mdb"), source);
        EXPECT_TRUE(sameFile(to, data() / "scr1.mdb"));
    }
    EXPECT_EQ(namesOn(data()), (std::set<std::string>{"other.mdb", "scr1.mdb"}));

    fs::create_symlink(data() / "other.mdb", disk() / "scr1.mdb");
    ASSERT_TRUE(copyWholeFile(data() / "scr1.mdb", disk() / "scr1.mdb").ok());
    EXPECT_FALSE(fs::is_symlink(disk() / "scr1.mdb"));
    EXPECT_EQ(bytes(disk() / "scr1.mdb"), source);
    EXPECT_EQ(bytes(data() / "other.mdb"), "another live file");
}

// A disk with too little room: the copy fails as a full disk, the earlier copy stays whole and
// no temporary file is left; with room again the same copy goes through.
TEST_F(DiskTest, AFullDiskLeavesTheEarlierCopyWhole) {
    put(disk() / "scr1.mdb", "an earlier copy");
    seams::setDiskFree(disk(), 3000);
    CopyOutcome r = copyWholeFile(data() / "scr1.mdb", disk() / "scr1.mdb");
    EXPECT_EQ(r.status, CopyStatus::TargetFailed);
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_EQ(bytes(disk() / "scr1.mdb"), "an earlier copy");
    EXPECT_EQ(namesOn(disk()), std::set<std::string>{"scr1.mdb"});

    // The other whole-file writer of this layer meets the same disk.
    EXPECT_FALSE(writeAllAtomic(disk() / "scr1.mdb", std::string(4000, 'x')));
    EXPECT_EQ(bytes(disk() / "scr1.mdb"), "an earlier copy");
    EXPECT_TRUE(writeAllAtomic(disk() / "small.dat", "fits"));

    seams::setDiskFree(disk(), -1);
    EXPECT_TRUE(copyWholeFile(data() / "scr1.mdb", disk() / "scr1.mdb").ok());
    EXPECT_EQ(bytes(disk() / "scr1.mdb"), bytes(data() / "scr1.mdb"));
}

TEST_F(DiskTest, AMissingSourceOrFolderChangesNothing) {
    put(disk() / "x.mdb", "kept");
    CopyOutcome r = copyWholeFile(data() / "none.mdb", disk() / "x.mdb");
    EXPECT_EQ(r.status, CopyStatus::SourceFailed);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_EQ(bytes(disk() / "x.mdb"), "kept");
    r = copyWholeFile(data() / "scr1.mdb", disk() / "nofolder" / "x.mdb");
    EXPECT_EQ(r.status, CopyStatus::TargetFailed);
    EXPECT_EQ(r.error, ENOENT);
}

TEST_F(DiskTest, AnUndeletableFileIsNeitherRemovedNorRenamed) {
    PathResolver resolver(root);
    resolver.setDrive('C', data());
    FileSystem files(resolver);
    seams::setUndeletable(data() / "other.mdb");
    EXPECT_FALSE(files.removeFile("c:\\other.mdb"));
    EXPECT_FALSE(files.renameFile("c:\\OTHER.MDB", "c:\\moved.mdb"));
    EXPECT_EQ(bytes(data() / "other.mdb"), "another live file");
    EXPECT_TRUE(files.removeFile("c:\\scr1.mdb"));
}

// The temporary files that writes cut short leave are told by their names and removed only when
// no process of this machine is still writing them; the others stay.
TEST_F(DiskTest, StaleTemporaryFilesAreRemovedAndLiveOnesKept) {
    // A process that has ended, for names of a write that it left.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string own = temporaryBeside(disk() / "scr1.mdb").filename().string();
    const auto t = readTemporaryName(own);
    ASSERT_TRUE(t.has_value()) << own;
    EXPECT_EQ(t->target, "scr1.mdb");
    EXPECT_EQ(t->pid, long(::getpid()));
    ASSERT_EQ(t->machine.size(), 8u);
    const std::string gone = std::to_string(ended), machine = t->machine;
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".scr1.mdb.tmp" + gone + "-" + machine + "_7_0", true},           // its writer has ended
        {".sales.mdb.tmp" + gone + "-" + machine + "_7_1-journal", true},  // a database's journal too
        {".orders.dat.tmp" + gone + "_9_0", true},                          // a name of the older form
        {".scr1.mdb.tmp1-" + machine + "_7_2", false},                      // its writer still runs
        {".scr1.mdb.tmp" + gone + "-00000000_7_3", false},                  // another station's
        {"scr1.mdb.tmp" + gone + "_7_4", false},                            // no temporary file's name
        {".scr1.mdb", false},
        {"scr1.mdb", false},
    };
    for (const auto& c : cases) put(disk() / c.name, "x");
    EXPECT_EQ(removeStaleTemporaries(disk(), "orders.dat"), 1) << "only those of the file named";
    EXPECT_EQ(removeStaleTemporaries(disk()), 2);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(disk() / c.name), !c.removed) << c.name;
    EXPECT_FALSE(readTemporaryName("scr1.mdb").has_value());
    EXPECT_FALSE(readTemporaryName(".tmp12_3").has_value());
}

}  // namespace
