// The backup of the system files on the started demo shop: drive A: (the backup folder "a:\")
// is the folder a/ under the shop root.
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "back_office/backup.h"
#include "customers/Form2.h"
#include "day_end_fixture.h"
#include "platform/files/disk.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using forms::Answer;

class Backup : public BackOffice {
protected:
    fs::path disk() const { return root / "a"; }
    std::string dataBytes(const std::string& name) { return readFile(d(name)); }
    static std::string bytesAt(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Back Up Files and password 1, with the answers to the confirmation and the messages after.
    void runBackup(std::initializer_list<Answer> answers) {
        request(f1().copyfiles);
        EXPECT_TRUE(f1().Enabled()) << "the request leaves the order screen enabled";
        typePassword("1234");
        for (Answer a : answers) answer(a);
        openBefore = openSources();
        clickOk();
    }
    std::vector<db::DataSource*> sources() {
        return {&f1().Data1, &f1().Data2, &f1().Data3, &f1().Data4, &f1().Data5, &f1().Data6,
                &p().form<Form2>().Data1, &f1().datGeneral};
    }
    std::vector<bool> openSources() {
        std::vector<bool> open;
        for (db::DataSource* s : sources()) open.push_back(s->isOpen());
        return open;
    }
    std::vector<bool> openBefore;
    // The data sources the screens hold open are open, the order screen usable with the focus
    // on its key catcher.
    void expectStationBack() {
        EXPECT_FALSE(pw().Visible());
        EXPECT_EQ(pw().Text1.Text(), "");
        EXPECT_TRUE(f1().Enabled());
        EXPECT_FALSE(f1().PLEASEWAIT.Visible());
        EXPECT_EQ(p().focused(), &f1().ENTERORDER);
        EXPECT_EQ(openSources(), openBefore) << "every database closed for the copy is open again";
        EXPECT_TRUE(f1().Data1.isOpen());
        EXPECT_TRUE(p().form<Form2>().Data1.isOpen());
    }
    size_t filesOn(const fs::path& folder) {
        size_t n = 0;
        for (auto& e : fs::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }
};

TEST_F(Backup, CopiesEveryFileOfTheListAndGivesTheStationBack) {
    // A copy left by an earlier backup is replaced.
    writeFile("a:\\scr1.mdb", "an older copy");
    runBackup({Answer::OK, Answer::OK});

    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].request.title, "Backup Tavolena system files?");
    EXPECT_EQ(host.messages()[0].request.text, "Press OK to backup your Tavolena system files.");
    EXPECT_EQ(host.messages()[0].request.buttons, forms::Buttons::OKCancel);
    EXPECT_EQ(host.messages()[1].request.title, "FINISHED COPYING");
    EXPECT_EQ(host.messages()[1].request.text, "Finished copying files.\nRemove disk and press OK");
    EXPECT_EQ(f1().waitmessage.Caption(), "Copying system files.");

    for (const char* name : kBackupFiles) {
        // Written with the list's spelling, byte for byte the data directory's file.
        ASSERT_TRUE(fs::exists(disk() / name)) << name;
        EXPECT_EQ(readFile(std::string("a:\\") + name), dataBytes(name)) << name;
    }
    EXPECT_EQ(filesOn(disk()), kBackupFiles.size()) << "nothing else is copied (no day files, no sales)";
    EXPECT_EQ(fs::status(disk() / "password.dat").permissions() & fs::perms::all,
              fs::status(hostPath(d("password.dat"))).permissions() & fs::perms::all)
        << "the copy of the passwords is no more readable than the file";
    expectStationBack();
    EXPECT_EQ(g().gPasswordAction, 3);
}

TEST_F(Backup, CancelAtTheConfirmationCopiesNothing) {
    runBackup({Answer::Cancel});
    EXPECT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(filesOn(disk()), 0u);
    EXPECT_TRUE(f1().Enabled());
    EXPECT_FALSE(f1().PLEASEWAIT.Visible());
    EXPECT_EQ(p().activeForm(), &f1());
    EXPECT_TRUE(f1().Data1.isOpen());
}

// The third file does not fit on the disk: its copy from an earlier backup stays whole and no
// temporary file is left; after OK the same file goes onto the next disk, the list carrying on
// from there.
TEST_F(Backup, AFullDiskTakesTheSameFileOntoTheNextDisk) {
    writeFile("a:\\scr3.mdb", "an earlier copy");
    files::seams::setDiskFree(disk(), int64_t(dataBytes("scr1.mdb").size() + dataBytes("scr2.mdb").size()) + 100);
    const fs::path second = root / "second-disk";
    fs::create_directories(second);
    host.onMessage = [&](const forms::MessageRequest& m, Answer) {
        if (m.title == "DISK IS FULL") {
            EXPECT_EQ(readFile("a:\\scr3.mdb"), "an earlier copy") << "the earlier copy stays whole";
            EXPECT_EQ(filesOn(disk()), 3u) << "no temporary file is left";
            EXPECT_FALSE(f1().Data1.isOpen()) << "the databases stay closed while the disk is changed";
            paths->setDrive('A', second);  // the user puts in another disk
        }
    };
    runBackup({Answer::OK, Answer::OK /* "Insert a blank disk" */, Answer::OK});

    ASSERT_EQ(host.messages().size(), 3u);
    EXPECT_EQ(host.messages()[1].request.text, "Insert a blank disk (or make space) and press OK when ready.");
    EXPECT_EQ(host.messages()[1].request.buttons, forms::Buttons::OKCancel);
    EXPECT_EQ(host.messages()[2].request.title, "FINISHED COPYING");
    EXPECT_EQ(filesOn(disk()), 3u);
    EXPECT_EQ(bytesAt(disk() / "scr1.mdb"), dataBytes("scr1.mdb"));
    EXPECT_EQ(filesOn(second), kBackupFiles.size() - 2);
    EXPECT_FALSE(fs::exists(second / "scr2.mdb"));
    EXPECT_EQ(readFile("a:\\scr3.mdb"), dataBytes("scr3.mdb"));
    EXPECT_TRUE(fs::exists(second / "setup.exe"));
    expectStationBack();
}

TEST_F(Backup, AFullDiskAndCancelStopsTheBackup) {
    files::seams::setDiskFree(disk(), 4 * int64_t(dataBytes("scr1.mdb").size()));
    runBackup({Answer::OK, Answer::Cancel /* "Insert a blank disk" */, Answer::OK});

    ASSERT_EQ(host.messages().size(), 3u);
    EXPECT_EQ(host.messages()[1].request.title, "DISK IS FULL");
    EXPECT_EQ(host.messages()[2].request.text, "Please remove disk and press OK.");
    EXPECT_EQ(host.messages()[2].request.title, "");
    EXPECT_EQ(filesOn(disk()), 4u) << "the four files before the fifth, and nothing of the fifth";
    expectStationBack();
}

// A backup folder that is the data directory or the station folder, whatever path leads there,
// is refused before anything is copied or closed.
TEST_F(Backup, AFolderOfTheShopsLiveFilesIsRefused) {
    struct Case {
        const char* what;
        std::function<void()> point;
        const char* text;
    };
    const fs::path data = hostPath(kData), station = hostPath(kStation);
    const std::string dataText = "The backup folder a:\\ is the shop's data directory c:\\tavolena\\data\\.";
    const Case cases[] = {
        {"drive A: pointed at the data directory", [&] { paths->setDrive('A', data); }, dataText.c_str()},
        {"drive A: a link to the data directory",
         [&] {
             fs::remove_all(disk());
             fs::create_symlink(data, disk());
         },
         dataText.c_str()},
        {"the data directory spelled in capitals", [&] { g().gBackupDir = "C:\\TAVOLENA\\DATA\\"; },
         "The backup folder C:\\TAVOLENA\\DATA\\ is the shop's data directory c:\\tavolena\\data\\."},
        {"the station folder", [&] { g().gBackupDir = kStation; },
         "The backup folder c:\\tavolena\\quintaro\\ is this station's folder c:\\tavolena\\quintaro\\."},
    };
    auto snapshot = [&] {
        std::map<fs::path, std::string> files;
        for (const fs::path& dir : {data, station})
            for (auto& e : fs::directory_iterator(dir))
                if (e.is_regular_file()) files[e.path()] = bytesAt(e.path());
        return files;
    };
    const auto before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g().gBackupDir = "a:\\";
        paths->setDrive('A', root / "a");
        if (fs::is_symlink(disk())) fs::remove(disk());
        fs::create_directories(disk());
        c.point();
        host.clear();
        bool closed = false;
        host.onMessage = [&](const forms::MessageRequest&, Answer) { closed = closed || !f1().Data1.isOpen(); };
        runBackup({Answer::OK, Answer::OK});

        ASSERT_EQ(host.messages().size(), 2u);
        EXPECT_EQ(host.messages()[1].request.title, "ERROR");
        EXPECT_EQ(host.messages()[1].request.text,
                  std::string(c.text) + "\nNothing has been copied. Set another backup folder (a disk) in system.dat.");
        EXPECT_FALSE(closed) << "no database is closed";
        EXPECT_EQ(snapshot(), before) << "no file of the shop changes";
        expectStationBack();
    }
}

// A target that is the source file itself (a link, or another name of the same file) gives the
// ERROR message naming both paths and stops the backup; the source stays as it was.
TEST_F(Backup, ATargetThatIsTheSourceItselfStopsTheBackup) {
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        for (auto& e : fs::directory_iterator(disk())) fs::remove(e.path());
        const std::string source = dataBytes("SCR3.MDB");
        if (hard)
            fs::create_hard_link(hostPath(d("SCR3.MDB")), disk() / "scr3.mdb");
        else
            fs::create_symlink(hostPath(d("SCR3.MDB")), disk() / "scr3.mdb");
        host.clear();
        runBackup({Answer::OK, Answer::OK});

        ASSERT_EQ(host.messages().size(), 2u);
        EXPECT_EQ(host.messages()[1].request.title, "ERROR");
        EXPECT_EQ(host.messages()[1].request.text,
                  "Error in copying files.\n(a:\\scr3.mdb is the same file as c:\\tavolena\\data\\scr3.mdb)\nCheck to "
                  "see if disk is in drive ");
        EXPECT_EQ(dataBytes("SCR3.MDB"), source);
        EXPECT_FALSE(fs::exists(disk() / "scr4.mdb")) << "the files after it are not copied";
        EXPECT_EQ(bytesAt(disk() / "scr2.mdb"), dataBytes("scr2.mdb"));
        expectStationBack();
    }
}

// Any other failure stops the backup with the error's description; the databases open again.
TEST_F(Backup, OtherFailuresStopTheBackupWithTheirDescription) {
    struct Case {
        const char* what;
        std::string backupDir;
        const char* missingDataFile;
        const char* description;
        size_t copied;
    };
    const Case cases[] = {
        {"a file missing from the data directory", "a:\\", "setup.exe", "File not found", 30},
        {"no disk in the drive", "a:\\nodisk\\", nullptr, "Path not found", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& e : fs::directory_iterator(disk())) fs::remove(e.path());
        g().gBackupDir = c.backupDir;
        if (c.missingDataFile) removeFile(d(c.missingDataFile));
        host.clear();
        runBackup({Answer::OK, Answer::OK});

        ASSERT_EQ(host.messages().size(), 2u);
        EXPECT_EQ(host.messages()[1].request.title, "ERROR");
        EXPECT_EQ(host.messages()[1].request.text, std::string("Error in copying files.\n(") + c.description +
                                                       ")\nCheck to see if disk is in drive ");
        EXPECT_EQ(filesOn(disk()), c.copied);
        expectStationBack();
    }
}

TEST_F(Backup, TheFileNamesAreAppendedToTheFolderAsWritten) {
    g().gBackupDir = "a:\\bk";
    runBackup({Answer::OK, Answer::OK});
    EXPECT_TRUE(fs::exists(disk() / "bkscr1.mdb"));
    EXPECT_TRUE(fs::exists(disk() / "bksetup.exe"));
}

}  // namespace
}  // namespace tav::test
