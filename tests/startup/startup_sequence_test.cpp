// The whole start-up and the Exit command, on a small shop.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "back_office/drivercash.h"
#include "bills/sales.h"
#include "customers/Form4.h"
#include "customers/reminder.h"
#include "order_screen/Form1.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"
#include "startup/Form3.h"
#include "startup/startup.h"
#include "support/program_fixture.h"

namespace tav::test {
namespace {

// Starts the program on a small shop and drives it through the screens' own handlers, then reads
// the outcome from the forms, the globals in g(), the recorded messages and the shop's files. The
// constructor lays the shop out first; a test then alters single files, the clock or the queued
// answers, and calls start() last, since the start-up reads files and asks its questions inside
// that call. The Exit tests go on from a started program and call exit_Click(),
// WriteCustomerCount() or DoEvents(), which meet in the shared file cuscount.dat. Tests that need
// several start-ups build a FreshStartup for each.
class Startup : public ProgramFixture {
public:
    Startup() { layOutMinimalShop(); }
    // The file name is put straight behind the folder, so kStation and kData must both end with a
    // backslash.
    std::string st(const std::string& f) const { return std::string(kStation) + f; }
    std::string d(const std::string& f) const { return std::string(kData) + f; }
    Form1& f1() { return p().form<Form1>(); }
    Form4& f4() { return p().form<Form4>(); }
    void systemRole(const std::string& role, const std::string& history = "on") {
        writeLines(st("system.dat"), {"[System]", "Data=" + std::string(kData), "Role=" + role, "a=no", "b=no",
                                      "c=no", "d=a:\\", "Hist=" + history});
    }
    // Leaves a sales database with exactly one record, so the date given here is the one that the
    // new-year check finds.
    void salesRow(const std::string& date) {
        removeFile(st("sales.mdb"));
        writeTable(st("sales.mdb"), "sales", {{{"date", date}, {"sales", "100"}}});
    }
};

// Another program on another shop inside one test.
struct FreshStartup : Startup {
    // The test framework declares TestBody pure virtual; this empty body lets a test create the
    // fixture as a plain local object. The framework does not run SetUp for such an object, so the
    // shop has to come from the constructor.
    void TestBody() override {}
};

TEST_F(Startup, StartsToTheOrderTypePanel) {
    // Taken before start(), because the wait moves the test clock and the difference is checked
    // below.
    const sys::DateTime before = clock.now();
    ASSERT_TRUE(start());
    EXPECT_TRUE(f1().Visible());
    // The order screen is visible but disabled while Form4 lies over it and takes the input.
    EXPECT_FALSE(f1().Enabled());
    EXPECT_TRUE(f4().Visible());
    EXPECT_TRUE(f4().Enabled());
    EXPECT_TRUE(f4().Option1.Value());
    EXPECT_EQ(f4().Label18.Caption(), "May 14   02:35 PM");
    EXPECT_FALSE(p().form<Form3>().Visible());
    EXPECT_EQ(p().form<Form3>().Label2.Caption(), "Licensed to TEST PIZZA");
    // The three-second wait ran on the clock.
    EXPECT_EQ(clock.now().toMillis() - before.toMillis(), 3000);

    EXPECT_EQ(g().gStoreName, "TEST PIZZA");
    EXPECT_EQ(g().gTodayText, "5/14/26");
    EXPECT_EQ(g().gModifierRow, -1);
    EXPECT_EQ(g().gPassword1, "1234");
    EXPECT_TRUE(f1().mnu_sales_history.Visible());
    EXPECT_TRUE(f1().dayendreport.Visible());
    EXPECT_FALSE(f1().dbpush_smlpic.Visible());
    EXPECT_EQ(f1().DBPUSH1(2).Caption(), " LARGE");
    EXPECT_EQ(f1().dbpush2(0).Caption(), "ITALIAN SU");
    EXPECT_EQ(f1().dbpush2(1).Caption(), "");
    EXPECT_EQ(f1().specialnum(0).Caption(), "Lunch Special");
    EXPECT_EQ(f1().cboDrinks1.List(0), "COLA");
    EXPECT_EQ(f1().lstPage3ExtraItems.List(0), "CHEESE");
    EXPECT_EQ(f1().Combo1.ListCount(), 24);
    EXPECT_EQ(p().form<drivercash>().Combo1.ListCount(), 2);
    EXPECT_TRUE(p().form<sales>().Check1.Enabled());
    EXPECT_TRUE(host.messages().empty());
}

// The default day of the fixture, May 14, 2026, is a Thursday; one day later the reminder comes
// up. Form4 stays disabled until the reminder's button is clicked, and that click both hides the
// reminder and enables Form4.
TEST_F(Startup, FridayShowsTheReminderFirst) {
    setNow("2026-05-15 09:05");
    ASSERT_TRUE(start());
    reminder& r = p().form<reminder>();
    EXPECT_TRUE(r.Visible());
    EXPECT_FALSE(f4().Enabled());
    EXPECT_EQ(g().gOrderResetPending, "");
    EXPECT_TRUE(r.Command1.hasFocus());
    r.Command1_Click();
    EXPECT_TRUE(f4().Enabled());
    EXPECT_FALSE(r.Visible());
}

TEST_F(Startup, SecondCopyIsRefusedAfterTheLoaders) {
    otherCopyRunning = true;
    // The reply has to be ready beforehand, since the message box appears inside start().
    answer();
    EXPECT_FALSE(start());
    ASSERT_TRUE(lastMessage());
    EXPECT_EQ(lastMessage()->title, "TAVOLENA IS ALREADY RUNNING");
    EXPECT_EQ(lastMessage()->text, "Please exit Tavolena before starting again.");
    EXPECT_EQ(g().gPercentLabel, "10% OFF");  // the last loader ran
    // Together with the label above this places the check: after the settings are loaded, before
    // Form4 is.
    EXPECT_FALSE(p().isLoaded("Form4"));
}

TEST_F(Startup, ClientStationWithoutServerIsRefused) {
    systemRole("2");
    // Empties just the shared data folder of its .dat files. The station's own system.dat lies in
    // another folder and stays, so the start-up still learns that it is a client and gets as far
    // as looking for the server.
    for (const auto& e : std::filesystem::directory_iterator(hostPath(kData)))
        if (e.path().extension() == ".dat") std::filesystem::remove(e.path());
    answer();
    EXPECT_FALSE(start());
    ASSERT_TRUE(lastMessage());
    // rfind with position 0 matches at the start of the text alone, so this checks how the message
    // begins and leaves the rest open.
    EXPECT_EQ(lastMessage()->text.rfind("Unable to connect to server.\n", 0), 0u);
}

TEST_F(Startup, ClientStationHidesTheBackOfficeMenus) {
    // Role 2 is a client station, and "off" turns the sales history off; the form saleshis is then
    // not even loaded.
    systemRole("2", "off");
    ASSERT_TRUE(start());
    EXPECT_FALSE(f1().dayendreport.Visible());
    EXPECT_FALSE(f1().salesreport.Visible());
    EXPECT_FALSE(f1().mnuLoadPreviousDaysSales.Visible());
    EXPECT_FALSE(f1().mnu_sales_history.Visible());
    EXPECT_FALSE(p().isLoaded("saleshis"));
}

TEST_F(Startup, MissingFilesStopTheStartUpNamingTheFile) {
    // The list mixes station files and shared data files, so both folders are covered.
    for (const std::string& f : {d("drivers.dat"), st("tmu200.dat"), d("scr4.mdb"), st("sales.mdb"), st("store.dat"),
                                  d("taxes.dat"), d("page1.dat")}) {
        SCOPED_TRACE(f);
        // A failed start leaves its program half loaded, so each file gets a program and shop of
        // its own. The outer fixture is not started here and just supplies the paths.
        FreshStartup fresh;  // a clean program on a clean shop
        fresh.removeFile(f);
        fresh.answer();
        EXPECT_FALSE(fresh.start());
        ASSERT_TRUE(fresh.lastMessage());
        EXPECT_EQ(fresh.lastMessage()->title, "UNEXPECTED ERROR");
        // The message must hold the full Windows path, folder included, not the bare file name.
        EXPECT_NE(fresh.lastMessage()->text.find(f), std::string::npos) << fresh.lastMessage()->text;
        EXPECT_FALSE(fresh.p().form<Form1>().Visible());
    }
}

// Loading the setting sets the check box, and the change of the box writes the file. That is why
// the start-up alone turns the one character "1" into the three characters "1  ", padded with
// blanks.
TEST_F(Startup, RetrieveWatchIsWrittenBackThroughTheCheckBox) {
    writeFile(d("rtd.dat"), "1");
    ASSERT_TRUE(start());
    EXPECT_EQ(p().form<sales>().Check1.Value(), 1);
    EXPECT_EQ(readFile(d("rtd.dat")), "1  ");
    p().form<sales>().Check1.setValue(0);
    EXPECT_EQ(readFile(d("rtd.dat")), "0  ");
    EXPECT_EQ(g().gRetrieveWatch, 0);
}

// ---- New year ------------------------------------------------------------------------------

TEST_F(Startup, NewYearKeepsLastYearsDatabase) {
    // The question comes on the first days of January, so the clock must be set before start().
    setNow("2026-01-02 10:00");
    salesRow("12/30/2024");  // two years old: named after the record's year
    // The blank database that takes the place of the old one. It is used up: the file is gone
    // afterwards and sales.mdb has no records.
    writeTable("c:\\temp.mdb", "sales", {});
    host.queueAnswer(forms::Answer::Yes);
    ASSERT_TRUE(start());
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].request.title, "CONFIRM");
    EXPECT_NE(host.messages()[0].request.text.find("new sales database for 2026.\rIf you have not"), std::string::npos);
    EXPECT_TRUE(fileExists(st("sale2024.mdb")));
    EXPECT_FALSE(fileExists("c:\\temp.mdb"));
    db::DataSource ds;
    OpenDataSource(p(), ds, st("sales.mdb"), "sales");
    EXPECT_EQ(ds.recordset().RecordCount(), 0);
    // The set-aside database must still hold its one record, which shows that it was kept and not
    // emptied.
    OpenDataSource(p(), ds, st("sale2024.mdb"), "sales");
    EXPECT_EQ(ds.recordset().RecordCount(), 1);
}

// Here c:\temp.mdb is absent. The old sales are still kept as sale2025.mdb, and sales.mdb must
// still open with its table, now without records.
TEST_F(Startup, NewYearWithoutTheBlankDatabaseKeepsTheEmptiedOne) {
    setNow("2026-01-01 10:00");
    salesRow("12/31/2025");
    host.queueAnswer(forms::Answer::Yes);
    ASSERT_TRUE(start());
    EXPECT_TRUE(fileExists(st("sale2025.mdb")));
    db::DataSource ds;
    OpenDataSource(p(), ds, st("sales.mdb"), "sales");
    EXPECT_EQ(ds.recordset().RecordCount(), 0);
}

TEST_F(Startup, NewYearQuestionOnlyWhenItApplies) {
    // The first row is the one where all conditions hold: January 2, a record from the year
    // before, history on. The other rows each break one of them: January 3 is too late, a record
    // of 01/01/2026 is already from the new year, history is off, or there is no record to take a
    // year from.
    const struct {
        const char* now;
        const char* date;
        const char* history;
        bool asked;
    } cases[] = {
        {"2026-01-02 10:00", "12/31/2025", "on", true},
        {"2026-01-03 10:00", "12/31/2025", "on", false},
        {"2026-01-02 10:00", "01/01/2026", "on", false},
        {"2026-01-01 10:00", "12/31/2025", "off", false},
        {"2026-01-01 10:00", "", "on", false},  // empty table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " " + c.date + " " + c.history);
        FreshStartup t;
        t.setNow(c.now);
        t.systemRole("1", c.history);
        // With an empty date the sales table of the minimal shop is left as it was laid out.
        if (*c.date) t.salesRow(c.date);
        if (c.asked) t.host.queueAnswer(forms::Answer::No);
        ASSERT_TRUE(t.start());
        EXPECT_EQ(t.host.messages().size(), c.asked ? 1u : 0u);
        // Holds for the asked row too: the answer there is No, and then nothing may be set aside.
        EXPECT_FALSE(t.fileExists(t.st("sale2025.mdb")));
    }
}

// ---- Exit ----------------------------------------------------------------------------------

TEST_F(Startup, ExitRefusedWhileTheOrderHasLines) {
    ASSERT_TRUE(start());
    // One line in List2 is enough to count as an open order.
    f1().List2.AddItem(" LARGE");
    answer();
    f1().exit_Click();
    ASSERT_TRUE(lastMessage());
    EXPECT_EQ(lastMessage()->title, "Can't Exit");
    // A refused exit must leave no trace in the shared count file.
    EXPECT_FALSE(fileExists(d("cuscount.dat")));
}

TEST_F(Startup, ExitWritesTheCountAndMayPowerOff) {
    ASSERT_TRUE(start());
    // Cancel takes the Exit back: the program runs on and the count is not written, so the same
    // program can be asked again below.
    host.queueAnswer(forms::Answer::Cancel);
    f1().exit_Click();
    EXPECT_FALSE(fileExists(d("cuscount.dat")));

    // No declines the power-off but still leaves the program, so the count is written and
    // powerOffs stays 0.
    host.queueAnswer(forms::Answer::No);
    EXPECT_TRUE(endsProgram([&] { f1().exit_Click(); }));
    EXPECT_EQ(host.messages().back().request.title, "EXIT WINDOWS?");
    EXPECT_EQ(host.messages().size(), 2u);  // no NOTE for a count of 0
    EXPECT_EQ(readFile(d("cuscount.dat")), "0\r\n");
    EXPECT_EQ(powerOffs, 0);
}

// The exit adds what this station gained, not its total. It read 3 and now holds 5, so its share
// is 2; the file meanwhile says 7, and 7 + 2 = 9 is written. Writing the 5 would lose the other
// station's customers. The note still shows the station's own total, 5.
TEST_F(Startup, ExitAddsThisStationsCustomersToTheFile) {
    writeLines(d("cuscount.dat"), {"3"});
    ASSERT_TRUE(start());
    EXPECT_EQ(g().gNewCustomerCount, 3);
    g().gNewCustomerCount += 2;                // two customers added here
    writeLines(d("cuscount.dat"), {"7"});      // meanwhile another station wrote its count
    // Two answers in the order of the boxes: OK for the note with the count, Yes for the power-off
    // question.
    host.queueAnswer(forms::Answer::OK);
    host.queueAnswer(forms::Answer::Yes);
    EXPECT_TRUE(endsProgram([&] { f1().exit_Click(); }));
    EXPECT_EQ(host.messages()[0].request.text, "New customer count = 5");
    EXPECT_EQ(readFile(d("cuscount.dat")), "9\r\n");
    EXPECT_EQ(powerOffs, 1);
}

// A count file that another hand left with a number past any count still takes this station's
// customers: the count stops at its largest.
TEST_F(Startup, ExitOverAHugeCountStopsAtTheLargest) {
    ASSERT_TRUE(start());
    g().gNewCustomerCount += 2;
    // Written after start(), because the loader stops the start-up over a count out of range,
    // while the exit has to get through with it.
    writeLines(d("cuscount.dat"), {"1e300"});
    host.queueAnswer(forms::Answer::OK);
    host.queueAnswer(forms::Answer::No);
    EXPECT_TRUE(endsProgram([&] { f1().exit_Click(); }));
    EXPECT_EQ(readFile(d("cuscount.dat")), "32767\r\n");
}

// The count is replaced whole: a write that fails half way (a full disk, a kill) leaves the old
// count, never an empty or cut file; and a station that waited for the lock while another one
// replaced the file reads the count that one wrote.
TEST_F(Startup, TheCountFileIsReplacedWhole) {
    writeLines(d("cuscount.dat"), {"12"});
    ASSERT_TRUE(start());
    g().gNewCustomerCount += 3;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child works on a copy of the started program, with 12 read and 3 added. Its file size
    // limit does not touch the parent, and with SIGXFSZ ignored a write past the limit returns an
    // error instead of killing the child. It leaves by _exit so that no destructors or test
    // reports of the parent run a second time.
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // One byte may be written, so the new count "15" with its line end cannot be completed.
        struct rlimit rl = {1, 1};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        WriteCustomerCount(p());
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(readFile(d("cuscount.dat")), "12\r\n");

    // Another station holds the file; it replaces it with 20 while this one waits.
    auto other = files::RecordFile::open(hostPath(d("cuscount.dat")), 1);
    // The lock must be held before the fork, or the child could finish before the file is
    // replaced.
    ASSERT_TRUE(other && other->lockExclusive() == files::RecordFile::Lock::Acquired);
    pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        WriteCustomerCount(p());
        ::_exit(0);
    }
    // Gives the child time to reach the lock. The expected result does not hang on it, since a
    // child that comes later reads 20 as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The name now leads to a new file while the child may be waiting on the old one. Reading on
    // in the old one would give 12 + 3 = 15.
    ASSERT_TRUE(files::writeAllAtomic(hostPath(d("cuscount.dat")), "20\r\n"));
    other->close();
    ::waitpid(pid, &status, 0);
    // 20 from the other station and 3 from this one.
    EXPECT_EQ(readFile(d("cuscount.dat")), "23\r\n");
}

// SIGTERM, SIGHUP and SIGINT end the station as Exit does, without its questions, at the next
// turn of the event pump: its new customers are added to the count, also with an order on the
// screens (which Exit would refuse). Before the start-up has read the count nothing is written.
TEST_F(Startup, ASignalEndsTheStationAsExitDoes) {
    writeLines(d("cuscount.dat"), {"5"});
    ASSERT_TRUE(start());
    g().gNewCustomerCount += 2;
    f1().List2.AddItem(" LARGE");
    f1().List1.AddItem("12.00");
    const size_t shown = host.messages().size();
    // Without a signal a turn of the pump must leave the program running; this guards the check
    // after it.
    p().DoEvents();
    EXPECT_FALSE(p().ended());
    pendingSignal = SIGTERM;
    EXPECT_TRUE(endsProgram([&] { p().DoEvents(); }));
    // No box may have been added, neither the refusal for the open order nor the power-off
    // question.
    EXPECT_EQ(host.messages().size(), shown);
    EXPECT_EQ(readFile(d("cuscount.dat")), "7\r\n");
    EXPECT_EQ(powerOffs, 0);

    FreshStartup early;
    early.pendingSignal = SIGHUP;
    early.writeLines(d("cuscount.dat"), {"5"});
    // start() has not run, so the data folder is set by hand. The count file can then be found,
    // and an unchanged 5 shows that the write was held back rather than aimed at no folder.
    early.g().gDataDir = kData;
    EXPECT_TRUE(early.endsProgram([&] { early.p().DoEvents(); }));
    EXPECT_EQ(early.readFile(d("cuscount.dat")), "5\r\n");
}

}  // namespace
}  // namespace tav::test
