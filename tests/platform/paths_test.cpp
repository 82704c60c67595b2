/*
 * Checks how shop paths such as c:\data\orders.dat turn into host paths and back, against real
 * files. Most tests build a tree in a fresh temporary folder, then construct a PathResolver on it
 * and compare what it returns with paths under that root. Where drives.conf is used, it is written
 * before the resolver is constructed. FileSystem is driven through such a resolver, and the last
 * test turns on the resolver's write fence and tries the atomic writer, the line appender and
 * RecordFile against it.
 */
#include "platform/files/paths.h"

#include "platform/files/disk.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"

#include <cerrno>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using tav::files::FileSystem;
using tav::files::PathResolver;

// Gives each test its own root folder, so drive folders, drives.conf and links made by one test
// are never seen by another.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the template has to sit in a
        // writable string. root is taken from it only afterwards, when it holds the real name.
        std::string t = (fs::temp_directory_path() / "tav_paths_XXXXXX").string();
        ASSERT_NE(::mkdtemp(t.data()), nullptr);
        root = t;
    }
    void TearDown() override { fs::remove_all(root); }
    // Writes a file at a host path below root, making its parent folders first because ofstream
    // does not create them. The case of rel is what lands on disk, which the tests on case rely
    // on. Binary mode keeps the \r\n in drives.conf as written.
    void touch(const fs::path& rel, const std::string& content = "x") {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << content;
    }
    fs::path root;
};

TEST_F(PathsTest, ComponentsMatchExistingEntriesWithoutRegardToCase) {
    touch("c/Tavolena/QUINTARO/System.DAT");
    touch("c/Tavolena/QUINTARO/lastord/5551234.txt");
    PathResolver r(root);
    EXPECT_EQ(r.resolve("c:\\tavolena\\quintaro\\system.dat"), root / "c/Tavolena/QUINTARO/System.DAT");
    EXPECT_EQ(r.resolve("C:\\TAVOLENA\\Quintaro\\LASTORD\\5551234.TXT"),
              root / "c/Tavolena/QUINTARO/lastord/5551234.txt");
    // A new file keeps the case written, under the existing folders.
    EXPECT_EQ(r.resolve("c:\\tavolena\\quintaro\\NewFile.Txt"), root / "c/Tavolena/QUINTARO/NewFile.Txt");
    // Neither folder exists here, so there is no entry to match and every component keeps the case
    // it was asked for.
    EXPECT_EQ(r.resolve("c:\\Missing\\Sub\\x.DAT"), root / "c/Missing/Sub/x.DAT");
    // A folder path with its closing backslash, and forward slashes.
    EXPECT_EQ(r.resolve("c:\\tavolena\\quintaro\\"), root / "c/Tavolena/QUINTARO");
    EXPECT_EQ(r.resolve("c:/tavolena/quintaro/system.dat"), root / "c/Tavolena/QUINTARO/System.DAT");
}

// Needs a file system that tells case apart, since three of the names differ only in case.
TEST_F(PathsTest, ExactMatchWinsElseFirstByName) {
    touch("c/data/orders.dat");
    touch("c/data/Orders.dat");
    touch("c/data/ORDERS.DAT");
    touch("c/data/Streets.mdb");
    PathResolver r(root);
    EXPECT_EQ(r.resolve("c:\\data\\Orders.dat"), root / "c/data/Orders.dat");
    EXPECT_EQ(r.resolve("c:\\data\\orders.dat"), root / "c/data/orders.dat");
    // ORDERS.dat equals none of the three names exactly, so the first by name is taken: upper case
    // sorts before lower case in byte order, which puts ORDERS.DAT ahead of Orders.dat and
    // orders.dat.
    EXPECT_EQ(r.resolve("c:\\data\\ORDERS.dat"), root / "c/data/ORDERS.DAT");
    EXPECT_EQ(r.resolve("c:\\DATA\\STREETS.mdb"), root / "c/data/Streets.mdb");
}

// Nothing is created under root, so these results come from the text of the path alone. A path
// without a drive lands on c, and ".." at the top of a drive is dropped: a:\..\c\x gives a/c/x and
// does not reach drive c. Below the top it removes one component, so c:\a\.\b\..\c.dat gives
// c/a/c.dat. Trailing blanks and dots are cut from names.
TEST_F(PathsTest, DrivesRelativePathsAndDotsStayInsideTheDriveFolder) {
    PathResolver r(root);
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\temp.mdb", "c/temp.mdb"},
        {"A:\\SALE2026.MDB", "a/SALE2026.MDB"},
        {"a:SALE2026.MDB", "a/SALE2026.MDB"},
        {"temp.mdb", "c/temp.mdb"},
        {"\\PRINT.TXT", "c/PRINT.TXT"},
        {"c:\\..\\..\\etc\\passwd", "c/etc/passwd"},
        {"c:\\a\\.\\b\\..\\c.dat", "c/a/c.dat"},
        {"a:\\..\\c\\x", "a/c/x"},
        {"c:\\data\\\\orders.dat", "c/data/orders.dat"},
        {"c:\\data\\orders.dat  ", "c/data/orders.dat"},
        {"c:\\data\\orders.dat.", "c/data/orders.dat"},
        {"c:\\ . \\x", "c/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(r.resolve(c.in), root / c.out) << c.in;
    // A NUL ends the path.
    EXPECT_EQ(r.resolve(std::string_view("c:\\a.dat\0\\..\\..\\x", 17)), root / "c/a.dat");
}

TEST_F(PathsTest, DrivesConfRepointsDrivesAndPortsAndIgnoresDamagedLines) {
    fs::path usb = root / "usbstick";
    fs::create_directories(usb);
    touch("usbstick/Sale2025.mdb");
    // Mixes line ends, a comment, blanks around "=", and a lower-case port with its colon, all of
    // which must be accepted. Four lines must be ignored: one without "=", one without a value,
    // one with a two-letter drive and one without a key.
    touch("drives.conf",
          "# the floppy is a USB stick\r\n"
          "A=" + usb.string() + "\r\n"
          "LPT1=/dev/usb/lp0\n"
          "com2: = /dev/ttyS1\n"
          "garbage line\n"
          "Q=\n"
          "XY=/nowhere\n"
          "=/nowhere\n"
          "d = elsewhere\n");
    PathResolver r(root);
    // The case-blind match also works inside a repointed drive: the file on disk is Sale2025.mdb.
    EXPECT_EQ(r.resolve("A:\\SALE2025.MDB"), usb / "Sale2025.mdb");
    EXPECT_EQ(r.driveFolder('a'), usb);
    EXPECT_EQ(r.driveFolder('d'), root / "elsewhere");  // relative values are under the root
    // "Q=" has no value, so Q keeps its default folder, named by the lower-case letter under root.
    EXPECT_EQ(r.driveFolder('Q'), root / "q");
    EXPECT_EQ(r.resolve("LPT1"), fs::path("/dev/usb/lp0"));
    EXPECT_EQ(r.resolve("lpt1:"), fs::path("/dev/usb/lp0"));
    EXPECT_EQ(r.resolve("COM2"), fs::path("/dev/ttyS1"));
    // A port with no line in drives.conf maps to a file under ports, named in upper case and
    // without the colon.
    EXPECT_EQ(r.resolve("LPT2"), root / "ports/LPT2");
    EXPECT_EQ(r.resolve("prn:"), root / "ports/PRN");
    // setDrive takes effect on a resolver already in use; the next resolve sees the new folder.
    r.setDrive('c', root / "cdrive");
    EXPECT_EQ(r.resolve("c:\\x.dat"), root / "cdrive/x.dat");
}

TEST_F(PathsTest, HostPathsGoBackToTheShopsWindowsPaths) {
    touch("c/Tavolena/Data/orders.dat");
    fs::path usb = root / "usbstick";
    fs::create_directories(usb);
    touch("drives.conf", "A=" + usb.string() + "\nLPT1=/dev/usb/lp0\n");
    PathResolver r(root);
    struct Case {
        fs::path host;
        std::string windows;
    } paths[] = {
        {r.resolve("c:\\tavolena\\data\\orders.dat"), "c:\\Tavolena\\Data\\orders.dat"},
        {r.resolve("C:\\TAVOLENA\\DATA\\"), "c:\\Tavolena\\Data"},
        {root / "c", "c:\\"},
        {usb / "SALE2025.MDB", "a:\\SALE2025.MDB"},
        {r.resolve("LPT1"), "LPT1"},
        {r.resolve("com3:"), "COM3"},
        {root / "printed" / "bill.pdf", (root / "printed" / "bill.pdf").string()},  // no drive's folder
        {root / "cat" / "x.dat", (root / "cat" / "x.dat").string()},
    };
    // Folder and file names come back in the case they have on disk, with a lower-case drive
    // letter. The root/cat row guards the prefix test: "cat" begins with "c" but is not drive c's
    // folder, so that path is returned unchanged.
    for (const Case& c : paths) EXPECT_EQ(r.windowsPath(c.host), c.windows) << c.host;

    const std::string c = (root / "c").string(), a = usb.string();
    struct Text {
        std::string in, out;
    } texts[] = {
        {"Cannot open the printer port " + c + "/noport/port.txt: No such file or directory.",
         "Cannot open the printer port c:\\noport\\port.txt: No such file or directory."},
        {"The file " + c + "/tavolena/data/orders.dat.", "The file c:\\tavolena\\data\\orders.dat."},
        {"Cannot copy " + c + "/My Backups/scr1.mdb to " + a + "/scr1.mdb (disk full)",
         "Cannot copy c:\\My Backups\\scr1.mdb to a:\\scr1.mdb (disk full)"},
        {"\"" + c + "/x.dat\", " + c + "/y.dat;\n" + c, "\"c:\\x.dat\", c:\\y.dat;\nc:\\"},
        {"Port /dev/usb/lp0 is not ready", "Port LPT1 is not ready"},
        {"Nothing here: /etc/passwd " + c + "at", "Nothing here: /etc/passwd " + c + "at"},
    };
    // Here the paths are embedded in messages. A name with a blank, as in "My Backups", must still
    // be converted whole, while quotes, commas and brackets around a path survive. A bare drive
    // folder becomes c:\, and the drive folder's text followed by "at" is left alone because the
    // name goes on.
    for (const Text& t : texts) EXPECT_EQ(r.windowsText(t.in), t.out) << t.in;
}

TEST(PathResolverPorts, PortNames) {
    for (const char* yes : {"LPT1", "lpt9", "LPT3:", "PRN", "prn:", "COM1", "com4:"})
        EXPECT_TRUE(PathResolver::isPortName(yes)) << yes;
    // The whole text has to be a port name: numbers run from 1 to 9, PRN takes none, and a folder
    // or extension makes it an ordinary path.
    for (const char* no : {"LPT0", "LPT10", "LPT", "COM", "PRN1", "c:\\LPT1", "LPT1.txt", ""})
        EXPECT_FALSE(PathResolver::isPortName(no)) << no;
}

TEST(PathResolverRoot, DefaultRootFromEnvironment) {
    // Copies the value, because the pointer from getenv may not survive the setenv calls below. An
    // unset variable is kept apart from an empty one so that restore can unset it again.
    auto save = [](const char* n) -> std::optional<std::string> {
        const char* v = getenv(n);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* n, const std::optional<std::string>& v) {
        if (v) setenv(n, v->c_str(), 1); else unsetenv(n);
    };
    auto root = save("TAVOLENA_ROOT"), xdg = save("XDG_DATA_HOME"), home = save("HOME");
    setenv("TAVOLENA_ROOT", "/shop", 1);
    setenv("XDG_DATA_HOME", "/xdg", 1);
    setenv("HOME", "/home/pos", 1);
    // All three variables are set at first and then removed one by one, so each check shows which
    // one wins over those left: TAVOLENA_ROOT as it is, then XDG_DATA_HOME, then HOME with its
    // longer suffix.
    EXPECT_EQ(PathResolver::defaultRoot(), fs::path("/shop"));
    unsetenv("TAVOLENA_ROOT");
    EXPECT_EQ(PathResolver::defaultRoot(), fs::path("/xdg/tavolena"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PathResolver::defaultRoot(), fs::path("/home/pos/.local/share/tavolena"));
    restore("TAVOLENA_ROOT", root);
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

TEST_F(PathsTest, FileSystemOperations) {
    touch("c/Data/b.DAT", "bb");
    touch("c/Data/A.dat", "a");
    touch("c/Data/c.txt", "c");
    touch("c/Data/noext", "n");
    fs::create_directories(root / "c/Data/Sales");
    PathResolver r(root);
    FileSystem f(r);

    // The order ignores case; plain byte order would put Sales before b.DAT. Folders are listed
    // along with files.
    EXPECT_EQ(f.list("c:\\data\\"), (std::vector<std::string>{"A.dat", "b.DAT", "c.txt", "noext", "Sales"}));
    EXPECT_EQ(f.list("c:\\data", "*.dat"), (std::vector<std::string>{"A.dat", "b.DAT"}));
    // "*.*" also matches names without a dot, so noext and the folder Sales count among the five.
    EXPECT_EQ(f.list("c:\\data", "*.*").size(), 5u);
    EXPECT_EQ(f.list("c:\\data", "?.TXT"), (std::vector<std::string>{"c.txt"}));
    EXPECT_TRUE(f.list("c:\\nowhere").empty());

    EXPECT_TRUE(f.exists("C:\\DATA\\B.dat"));
    EXPECT_TRUE(f.isDirectory("c:\\data\\sales"));
    EXPECT_FALSE(f.isDirectory("c:\\data\\b.dat"));
    EXPECT_EQ(f.fileLength("c:\\data\\B.DAT"), 2);
    // -1 stands for both a missing file and a folder, which keeps them distinct from an empty
    // file's length of 0.
    EXPECT_EQ(f.fileLength("c:\\data\\none.dat"), -1);
    EXPECT_EQ(f.fileLength("c:\\data\\sales"), -1);

    // Copy replaces the destination and leaves no temporary file behind.
    EXPECT_TRUE(f.copyFile("c:\\data\\b.dat", "c:\\data\\C.TXT"));
    // c.txt held one byte before the copy, so a length of 2 shows that b.DAT's content went into
    // the existing file despite the different case.
    EXPECT_EQ(f.fileLength("c:\\data\\c.txt"), 2);
    std::string err;
    EXPECT_FALSE(f.copyFile("c:\\data\\none.dat", "c:\\data\\x.dat", &err));
    EXPECT_NE(err.find("none.dat"), std::string::npos);
    EXPECT_FALSE(f.copyFile("c:\\data\\b.dat", "c:\\nofolder\\x.dat", &err));
    // Still the five entries from the start: neither the good copy nor the two failed ones added a
    // name.
    EXPECT_EQ(f.list("c:\\data").size(), 5u);

    // Rename never replaces an existing file.
    EXPECT_FALSE(f.renameFile("c:\\data\\a.dat", "c:\\data\\b.dat"));
    // a.dat holds one byte and b.DAT two, so a length of 2 means the target was not overwritten.
    EXPECT_EQ(f.fileLength("c:\\data\\b.dat"), 2);
    EXPECT_TRUE(f.renameFile("c:\\data\\a.dat", "c:\\data\\sales\\Moved.dat"));
    EXPECT_TRUE(f.exists("c:\\data\\sales\\moved.dat"));

    // Makes both missing levels, 2026 and 05, under the existing Sales folder.
    EXPECT_TRUE(f.makeDirectory("c:\\data\\sales\\2026\\05"));
    EXPECT_TRUE(f.isDirectory("C:\\Data\\Sales\\2026\\05"));
    EXPECT_TRUE(fs::is_directory(root / "c/Data/Sales/2026/05"));

    EXPECT_TRUE(f.removeFile("c:\\data\\NOEXT"));
    EXPECT_FALSE(f.exists("c:\\data\\noext"));
    EXPECT_FALSE(f.removeFile("c:\\data\\noext"));
    EXPECT_FALSE(f.removeFile("c:\\data\\sales"));
}

}  // namespace

namespace {

// While a resolver is fenced, the file layer's writers refuse a file whose folder, links
// followed, lies outside every drive's folder; links that stay in the shop, ports and paths of
// no drive are left alone.
TEST_F(PathsTest, WritesThroughLinksOutOfTheDrivesAreRefused) {
    // This folder lies under root but is not a drive's folder, so being below root is not enough
    // to count as inside.
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    touch("c/tavolena/data/orders.dat");
    touch("a/backup/keep.dat");
    fs::create_directory_symlink(outside, root / "c/tavolena/data/lastord");
    fs::create_directory_symlink(root / "a/backup", root / "c/tavolena/data/sales");
    fs::create_directories(root / "ports");
    std::ofstream(root / "drives.conf") << "LPT2=/tmp/lpt2-elsewhere.prn\n";
    PathResolver r(root);
    struct Case {
        const char* windowsPath;
        bool leaves;
    } cases[] = {
        {"c:\\tavolena\\data\\orders.dat", false},
        {"c:\\tavolena\\data\\new.dat", false},
        {"c:\\tavolena\\data\\lastord\\5551234.txt", true},
        {"c:\\tavolena\\data\\lastord\\sub\\x.txt", true},
        {"c:\\tavolena\\data\\sales\\20260514.dat", false},  // a link into drive A
        {"LPT1", false},
        {"LPT2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowsPath);
        // lastord\sub does not exist, so for that row the answer has to come from the link above
        // it. LPT2 points outside root and still does not count as leaving, because ports are
        // exempt.
        EXPECT_EQ(r.leavesDrives(r.resolve(c.windowsPath)), c.leaves);
    }
    EXPECT_FALSE(r.leavesDrives(outside / "x.txt"));  // no drive's path: not the shop's

    const fs::path victim = r.resolve("c:\\tavolena\\data\\lastord\\5551234.txt");
    EXPECT_TRUE(tav::files::writeAllAtomic(victim, "a"));  // no fence yet
    // Removes the file the unfenced write put in outside, otherwise the emptiness check at the end
    // would fail.
    fs::remove(victim);
    r.fenceWrites(true);
    // Cleared first so that the value checked below can only come from the refused write.
    errno = 0;
    EXPECT_FALSE(tav::files::writeAllAtomic(victim, "bill"));
    EXPECT_EQ(errno, tav::files::kOutsideShop);
    EXPECT_FALSE(tav::files::appendLine(victim, "5551234"));
    std::string err;
    EXPECT_TRUE(tav::files::RecordFile::open(r.resolve("c:\\tavolena\\data\\orders.dat"), 10, &err)->writable());
    // Opening a record file creates it when missing, so the fence has to act at open and not only
    // at the first put.
    auto f = tav::files::RecordFile::open(r.resolve("c:\\tavolena\\data\\lastord\\re.dat"), 10, &err);
    EXPECT_FALSE(f) << "no file may be made there";
    EXPECT_TRUE(tav::files::writeAllAtomic(r.resolve("c:\\tavolena\\data\\sales\\20260514.dat"), "day"));
    // The writers are handed a path and no resolver, so the fence reaches them through shared
    // state; it is lifted before r goes out of scope.
    r.fenceWrites(false);
    EXPECT_TRUE(fs::is_empty(outside));
}

}  // namespace
