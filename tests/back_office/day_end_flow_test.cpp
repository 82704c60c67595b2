// The day end on the demo shop: the report, the sales-history row, the archive, the day's files
// cleared, rtd.dat off and the program ended; its refusals, the date dialog and the proposed date.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>

#include "back_office/saleshis.h"
#include "bills/bills.h"
#include "day_end_fixture.h"
#include "platform/files/disk.h"
#include "platform/files/record_file.h"
#include "support/other_station.h"

namespace tav::test {
namespace {

using forms::Answer;
namespace user = forms::user;

class DayEnd : public BackOffice {
protected:
    void SetUp() override {
        BackOffice::SetUp();
        // The demo shop charges one tax; this shop's second tax (0.05) fills the PST figures.
        g().gTax2Rate = 500;
        writeBills(threeBills());
        writeFile(d("callback.dat"), "5551234,\r\n");
        writeFile(d("re.dat"), std::string(3575, ' '));
        writeFile(d("cuscount.dat"), "4\r\n");
        writeFile(d("rtd.dat"), "1  ");
    }
    std::vector<std::vector<std::string>> salesRows(const std::string& date) {
        std::vector<std::vector<std::string>> out;
        db::DataSource ds;
        ds.setDatabaseName(hostPath(st("sales.mdb")));
        ds.setRecordSource("sales");
        EXPECT_TRUE(ds.Refresh()) << ds.error();
        for (auto& rs = ds.recordset(); !rs.atEOF(); rs.MoveNext())
            if (rs.text("date") == date)
                out.push_back({vb::FormatMoney(vb::ValMoney(rs.text("sales"))), vb::FormatMoney(vb::ValMoney(rs.text("gst"))),
                               vb::FormatMoney(vb::ValMoney(rs.text("pst"))), rs.text("num_of_orders")});
        return out;
    }
    void expectNothingChanged() {
        EXPECT_TRUE(fileExists(d("orders.dat")));
        EXPECT_TRUE(fileExists(d("callback.dat")));
        EXPECT_EQ(readFile(d("rtd.dat")), "1  ");
        EXPECT_TRUE(sink.jobs.empty());
        EXPECT_TRUE(salesRows("05/14/2026").empty());
        EXPECT_FALSE(p().ended());
        EXPECT_TRUE(f1().Enabled());
        EXPECT_TRUE(f1().ENTERORDER.hasFocus());
        EXPECT_FALSE(pw().Visible());
        EXPECT_EQ(pw().Text1.Text(), "");
    }
};

TEST_F(DayEnd, ClosesTheDayAndEndsTheProgram) {
    const std::string orders = readFile(d("orders.dat"));
    ASSERT_TRUE(runDayEnd());
    EXPECT_EQ(powerOffs, 0);

    // The report, once, on the Windows printer in the station's font.
    ASSERT_EQ(sink.jobs.size(), 1u);
    const std::string text = sink.jobs[0].plainText();
    for (const char* line : {" SALES REPORT 05/14/2026", " QUINTARO PIZZA", " WALKIN     2   20.00   66.60%",
                             " PICKUP     1   10.00   33.30%", " DELIVERY   0   0.00   0.00%", " SUB       $ 30.00",
                             "       HST $ 3.90", " NET SALES $ 35.40", " SYSTEM REPORTS", " SMALL   PIZZA'S :   1",
                             " LARGE   PIZZA'S :   1"})
        EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(sink.jobs[0].lines[0].fontName, "Courier New");
    EXPECT_FALSE(f1().Visible());

    // The day in the sales history, the archive, the day's files gone, the watch off.
    EXPECT_EQ(salesRows("05/14/2026"), (std::vector<std::vector<std::string>>{{"30.00", "3.90", "1.50", "3"}}));
    EXPECT_FALSE(p().form<saleshis>().Visible());
    EXPECT_EQ(readFile(d("sales\\20260514.dat")), orders);
    for (const char* f : {"orders.dat", "callback.dat", "re.dat", "cuscount.dat"})
        EXPECT_FALSE(fileExists(d(f))) << f;
    EXPECT_EQ(readFile(d("rtd.dat")), "0  ");
    const auto* exitQuestion = lastMessage();
    ASSERT_NE(exitQuestion, nullptr);
    EXPECT_EQ(exitQuestion->text, "Exit Windows ?");
    EXPECT_EQ(exitQuestion->title, " EXIT WINDOWS");
    EXPECT_EQ(exitQuestion->defaultButton, 2) << "No is preselected: Enter does not power the machine off";
    EXPECT_EQ(message(" PRINT DAY END REPORT")->text, "Do Day End?");
}

// A signal that ends the station while the day end's last question is up (the window's event
// loop runs during it) adds no count back to the cuscount.dat the day end has just deleted.
TEST_F(DayEnd, ASignalAfterTheDayEndAddsNoCountBack) {
    g().gNewCustomerCount += 3;
    host.onMessage = [&](const forms::MessageRequest& r, forms::Answer) {
        if (r.title != " EXIT WINDOWS") return;
        pendingSignal = SIGTERM;
        p().checkTermination();
    };
    ASSERT_TRUE(runDayEnd());
    EXPECT_FALSE(fileExists(d("cuscount.dat")));
}

// A damaged bill whose prices add up to more than can be counted would print and keep wrong
// sales: the day end says so and changes nothing.
// A damaged bill (a line price out of range) is named before anything changes: No keeps the day
// open as it was; Yes closes it with the bill left out of the report and the sales history, as
// the sales report leaves it out.
TEST_F(DayEnd, DamagedBillIsNamedAndTheDayGoesOnOnlyWithoutIt) {
    auto bills = threeBills();
    bills.push_back(makeBill(4, "DELIVERY", Lines(10, {"HUGE", "99999999999999.00"}), 0));
    writeBills(bills);
    for (Answer goOn : {Answer::No, Answer::Yes}) {
        request(f1().dayendreport);
        typePassword("1234");
        answer(Answer::Yes);
        confirmDateWhenAsked();
        answer(goOn);
        if (goOn == Answer::No) {
            EXPECT_FALSE(endsProgram([&] { clickOk(); }));
            expectNothingChanged();
        } else {
            answer(Answer::No);  // Exit Windows ?
            ASSERT_TRUE(endsProgram([&] { clickOk(); }));
            ASSERT_EQ(sink.jobs.size(), 1u);
            const std::string text = sink.jobs[0].plainText();
            for (const char* line : {" DELIVERY   0   0.00   0.00%", " SUB       $ 30.00", " NET SALES $ 35.40"})
                EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << text;
            EXPECT_EQ(salesRows("05/14/2026"), (std::vector<std::vector<std::string>>{{"30.00", "3.90", "1.50", "3"}}));
        }
        const auto* asked = message("DAMAGED BILL");
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->text.rfind("Bill 4 of c:\\tavolena\\data\\orders.dat is damaged: the price of line 1 is out of "
                                    "range.", 0),
                  0u)
            << asked->text;
    }
}

TEST_F(DayEnd, YesToExitWindowsAsksForPowerOff) {
    ASSERT_TRUE(runDayEnd(Answer::Yes));
    EXPECT_EQ(powerOffs, 1);
}

// A second day end of a date keeps the first one's bills: the archive becomes the records it held
// followed by the day's orders. A last record cut short (of the archive or of the day) is no bill
// and is left out, so it never passes for one.
class SecondDayEndOfADate : public DayEnd, public ::testing::WithParamInterface<size_t> {};

TEST_P(SecondDayEndOfADate, MergesItsRowAndKeepsTheEarlierBills) {
    const size_t tornTail = GetParam();
    const std::string earlier = makeBill(1, "DELIVERY", {{"WINGS", "8.00"}}, 90400).encode() + std::string(tornTail, 'x');
    writeFile(d("sales\\20260514.dat"), earlier);
    writeTable(st("sales.mdb"), "sales", {{{"date", "05/14/2026"}, {"sales", "100.00"}, {"gst", "13.00"},
                                           {"pst", "5.00"}, {"num_of_orders", "7"}}});
    const std::string orders = readFile(d("orders.dat"));
    writeFile(d("orders.dat"), orders + std::string(tornTail, 'y'));
    request(f1().dayendreport);
    typePassword("1234");
    answer(Answer::Yes);
    confirmDateWhenAsked();
    answer();  // the NOTE
    answer(Answer::No);
    ASSERT_TRUE(endsProgram([&] { clickOk(); }));
    const auto* note = message("NOTE");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "Sales were added to previous sales for 05/14/2026.");
    EXPECT_EQ(salesRows("05/14/2026"), (std::vector<std::vector<std::string>>{{"130.00", "16.90", "6.50", "10"}}));
    EXPECT_EQ(readFile(d("sales\\20260514.dat")), earlier.substr(0, OrderRecord::kLength) + orders);
    std::vector<OrderRecord> archived;
    ASSERT_TRUE(ReadOrderFile(p(), d("sales\\20260514.dat"), archived));
    // The earlier bill, then the day's three.
    ASSERT_EQ(archived.size(), 4u);
    EXPECT_EQ(vb::RTrim(archived[0].OrderType), "DELIVERY");
    EXPECT_EQ(vb::RTrim(archived[archived.size() - 3].OrderType), "WALK IN");
    EXPECT_EQ(vb::RTrim(archived.back().OrderType), "PICK UP");
}

INSTANTIATE_TEST_SUITE_P(WholeOrTorn, SecondDayEndOfADate, ::testing::Values(size_t(0), size_t(100)));

TEST_F(DayEnd, WithoutArchiveOrHistoryTheDayIsClearedAllTheSame) {
    g().gArchiveOrders = "no";
    g().gSalesHistory = "off";
    g().gSystemReports = "No";
    ASSERT_TRUE(runDayEnd());
    EXPECT_TRUE(p().fs().list(d("sales"), "*.dat").empty());
    EXPECT_TRUE(salesRows("05/14/2026").empty());
    EXPECT_FALSE(fileExists(d("orders.dat")));
    EXPECT_EQ(sink.jobs[0].plainText().find("SYSTEM REPORTS"), std::string::npos);
}

TEST_F(DayEnd, FailedArchiveKeepsTheDaysOrders) {
    std::filesystem::remove_all(hostPath(d("sales")));
    const std::string orders = readFile(d("orders.dat"));
    request(f1().dayendreport);
    typePassword("1234");
    answer(Answer::Yes);
    confirmDateWhenAsked();
    answer();  // the copy's failure
    answer();  // the orders kept
    answer(Answer::No);
    ASSERT_TRUE(endsProgram([&] { clickOk(); }));
    const auto& shown = host.messages();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[1].request.title, "UNEXPECTED ERROR");
    EXPECT_EQ(shown[1].request.text.rfind("An unexpected error ", 0), 0u) << shown[1].request.text;
    EXPECT_NE(shown[1].request.text.find(" has occurred. Click OK to continue."), std::string::npos);
    EXPECT_EQ(readFile(d("orders.dat")), orders);
    EXPECT_TRUE(fileExists(d("callback.dat")));
    EXPECT_EQ(sink.jobs.size(), 1u);
}

// The archive is the whole records of an earlier archive of the date, then the whole records of
// the day, copied a block at a time: a record cut short at the end of either is left out, and the
// records around the blocks' edges keep their order.
struct ArchiveCase {
    const char* what;
    int earlier;      // records of an earlier archive of the date; -1: none
    int earlierTorn;  // bytes of a record cut short after them
    int day;          // records of orders.dat
    int dayTorn;
};

void PrintTo(const ArchiveCase& c, std::ostream* os) { *os << c.what; }

class DayEndArchive : public DayEnd, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(DayEndArchive, HoldsTheWholeRecordsOfTheEarlierArchiveThenOfTheDay) {
    const ArchiveCase& c = GetParam();
    auto records = [](int count, int from, const std::string& type) {
        std::string bytes;
        for (int n = 0; n < count; ++n) bytes += makeBill(from + n, type, {{"WINGS", "8.00"}}, 90400).encode();
        return bytes;
    };
    const std::string earlier = records(std::max(c.earlier, 0), 1, "DELIVERY");
    const std::string day = records(c.day, 1, "WALK IN");
    if (c.earlier >= 0)
        writeFile(d("sales\\20260514.dat"), earlier + std::string(size_t(c.earlierTorn), 'x'));
    writeFile(d("orders.dat"), day + std::string(size_t(c.dayTorn), 'y'));
    ASSERT_TRUE(runDayEnd());
    EXPECT_EQ(readFile(d("sales\\20260514.dat")), earlier + day);
    EXPECT_FALSE(fileExists(d("orders.dat")));
}

INSTANTIATE_TEST_SUITE_P(
    Records, DayEndArchive,
    ::testing::Values(ArchiveCase{"one block exactly", -1, 0, 64, 0},
                      ArchiveCase{"one past a block, torn day", -1, 0, 65, int(OrderRecord::kLength) - 1},
                      ArchiveCase{"torn earlier archive, three blocks", 1, 100, 130, 1000},
                      ArchiveCase{"empty earlier archive, empty day", 0, 0, 0, 0},
                      ArchiveCase{"earlier archive past a block, torn day", 70, 0, 2, 5}),
    [](const ::testing::TestParamInfo<ArchiveCase>& i) {
        std::string n;
        for (const char* at = i.param.what; *at; ++at)
            if (std::isalnum(static_cast<unsigned char>(*at))) n += *at;
        return n;
    });

// A day file of 1 GB (sparse: a damaged length) is read and archived record by record up to the
// last number a bill can have; nothing is set aside by its length, so the day end closes the day
// within an address space far smaller than the file (left unlimited where the sanitizer's shadow
// memory needs it).
TEST_F(DayEnd, HugeSparseDayFileIsArchivedRecordByRecord) {
    writeFile(d("orders.dat"), "");
    std::filesystem::resize_file(hostPath(d("orders.dat")), uintmax_t(1) << 30);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        if (pages <= 0) _exit(3);
        const rlim_t room = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
        const struct rlimit limit{room, room};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
#endif
        try {
            const bool closed = runDayEnd() && !fileExists(d("orders.dat")) &&
                                std::filesystem::file_size(hostPath(d("sales\\20260514.dat"))) ==
                                    uintmax_t(32767) * OrderRecord::kLength;
            _exit(closed ? 0 : 1);
        } catch (...) {
            _exit(2);  // std::bad_alloc: something grew with the file's length
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the day was not closed with 32,767 records archived; 2: out of memory";
}

// A day end that does not complete (the archive cannot be written, a day file cannot be deleted)
// leaves the archive, the sales history and every day file exactly as they were.
struct Incomplete {
    const char* what;
    const char* failure;   // the text the failure's message begins with
    const char* undeletable;  // a day file that cannot be deleted, or nullptr: the disk is full
    bool historyLocked = false;  // another program holds the sales history for writing
};

void PrintTo(const Incomplete& c, std::ostream* os) { *os << c.what; }

class DayEndNotCompleted : public DayEnd, public ::testing::WithParamInterface<Incomplete> {};

TEST_P(DayEndNotCompleted, LeavesTheArchiveTheHistoryAndTheDaysFilesAsTheyWere) {
    const Incomplete& c = GetParam();
    writeFile(d("sales\\20260514.dat"), makeBill(1, "DELIVERY", {{"WINGS", "8.00"}}, 90400).encode());
    writeTable(st("sales.mdb"), "sales", {{{"date", "05/14/2026"}, {"sales", "100.00"}, {"gst", "13.00"},
                                           {"pst", "5.00"}, {"num_of_orders", "7"}}});
    sqlite3* holder = nullptr;
    if (c.historyLocked) {
        ASSERT_EQ(sqlite3_open(hostPath(st("sales.mdb")).c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else if (c.undeletable) {
        files::seams::setUndeletable(hostPath(d(c.undeletable)));
    } else {
        files::seams::setDiskFree(hostPath(d("sales")), 1000);
    }
    auto folder = [&](const std::string& dir) {
        std::map<std::string, std::string> files;
        for (auto& e : std::filesystem::directory_iterator(hostPath(dir)))
            if (e.is_regular_file()) files[e.path().filename().string()] = readFile(dir + e.path().filename().string());
        return files;
    };
    const auto data = folder(kData), sales = folder(d("sales\\"));
    const auto rows = salesRows("05/14/2026");

    request(f1().dayendreport);
    typePassword("1234");
    answer(Answer::Yes);
    confirmDateWhenAsked();
    answer();  // the failure
    answer();  // the day end not completed
    answer(Answer::No);
    ASSERT_TRUE(endsProgram([&] { clickOk(); }));
    if (holder) {
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }

    const auto& shown = host.messages();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].request.title, "UNEXPECTED ERROR");
    EXPECT_EQ(shown[1].request.text.rfind(c.failure, 0), 0u) << shown[1].request.text;
    EXPECT_EQ(shown[2].request.text,
              "The day end has not been completed. The day's orders are kept in c:\\tavolena\\data\\orders.dat, and "
              "the sales history and the archive are as they were.");
    EXPECT_EQ(shown[3].request.text, "Exit Windows ?");
    EXPECT_EQ(sink.jobs.size(), 1u) << "the report has printed";
    EXPECT_EQ(folder(kData), data) << "every day file as it was, nothing left aside";
    EXPECT_EQ(folder(d("sales\\")), sales);
    EXPECT_EQ(salesRows("05/14/2026"), rows);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DayEndNotCompleted,
    ::testing::Values(Incomplete{"archive disk full", "An unexpected error No space left on device", nullptr},
                      Incomplete{"orders.dat", "The file c:\\tavolena\\data\\orders.dat could not be deleted.",
                                 "orders.dat"},
                      Incomplete{"callback.dat", "The file c:\\tavolena\\data\\callback.dat could not be deleted.",
                                 "callback.dat"},
                      Incomplete{"cuscount.dat", "The file c:\\tavolena\\data\\cuscount.dat could not be deleted.",
                                 "cuscount.dat"},
                      Incomplete{"sales history locked",
                                 "The day could not be added to the sales history c:\\tavolena\\quintaro\\sales.mdb",
                                 nullptr, true}),
    [](const ::testing::TestParamInfo<Incomplete>& i) {
        std::string n;
        for (const char* at = i.param.what; *at; ++at)
            if (std::isalnum(static_cast<unsigned char>(*at))) n += *at;
        return n;
    });

// The report is all that is left of the day once its orders are deleted: a printer that did not
// take it is asked about again, and the day end goes on after a print or the user's Cancel.
class DayEndReportNotPrinted : public DayEnd, public ::testing::WithParamInterface<Answer> {};

TEST_P(DayEndReportNotPrinted, IsOfferedAgain) {
    const Answer afterFailure = GetParam();
    sink.failNext = true;
    request(f1().dayendreport);
    typePassword("1234");
    answer(Answer::Yes);
    confirmDateWhenAsked();
    answer(afterFailure);
    answer(Answer::No);  // Exit Windows ?
    ASSERT_TRUE(endsProgram([&] { clickOk(); }));
    const auto* error = message("PRINT ERROR");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->buttons, forms::Buttons::RetryCancel);
    EXPECT_EQ(error->text.rfind("The day-end report could not be printed.", 0), 0u) << error->text;
    EXPECT_EQ(sink.jobs.size(), afterFailure == Answer::Retry ? 1u : 0u);
    EXPECT_FALSE(fileExists(d("orders.dat")));
    EXPECT_EQ(lastMessage()->text, "Exit Windows ?");
}

INSTANTIATE_TEST_SUITE_P(RetryOrCancel, DayEndReportNotPrinted, ::testing::Values(Answer::Retry, Answer::Cancel));

TEST_F(DayEnd, RefusedWhileAPreviousDayIsLoaded) {
    writeFile(d("sales\\ordersbk.dat"), threeBills()[0].encode());
    request(f1().dayendreport);
    typePassword("1234");
    answer();
    clickOk();
    EXPECT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(lastMessage()->text,
              "You are currently viewing a previous days sales.\r\nYou must restore or delete the current "
              "orders.dat file before doing a day end report.");
    expectNothingChanged();
}

TEST_F(DayEnd, NoToTheQuestionChangesNothing) {
    request(f1().dayendreport);
    typePassword("1234");
    answer(Answer::No);
    clickOk();
    expectNothingChanged();
}

TEST_F(DayEnd, ClosingTheDateDialogCancels) {
    request(f1().dayendreport);
    typePassword("1234");
    answer(Answer::Yes);
    host.queueModalStep([this] { ASSERT_EQ(user::closeForm(date()), ""); });
    clickOk();
    expectNothingChanged();
}

TEST_F(DayEnd, DateDialogTakesDigitsAndRefusesAnInvalidDate) {
    request(f1().dayendreport);
    typePassword("1234");
    answer(Answer::Yes);
    answer();  // the invalid date
    answer(Answer::No);
    host.queueModalStep([this] {
        // Letters, "/" and Enter are ignored; Backspace works.
        date().dayend_month.setText("");
        ASSERT_EQ(user::typeText(date().dayend_month, "a0/2"), "");
        ASSERT_EQ(user::key(date().dayend_month, forms::keys::Return), "");
        EXPECT_EQ(date().dayend_month.Text(), "02");
        date().dayend_day.setText("");
        ASSERT_EQ(user::typeText(date().dayend_day, "309"), "");
        EXPECT_EQ(date().dayend_day.Text(), "30");
        date().dayend_year.setText("2011");
        ASSERT_EQ(user::click(date().EsCommand1), "");
        EXPECT_EQ(lastMessage()->text, "02/30/2011 is not a valid date");
        EXPECT_EQ(lastMessage()->title, "");
        EXPECT_TRUE(date().Visible());
        EXPECT_TRUE(date().dayend_day.hasFocus());
        ASSERT_EQ(user::key(date().dayend_day, forms::keys::Back), "");
        ASSERT_EQ(user::key(date().dayend_day, forms::keys::Back), "");
        EXPECT_EQ(date().dayend_day.Text(), "");
        ASSERT_EQ(user::typeText(date().dayend_day, "28"), "");
        // A two-digit year is taken as typed: the archive key is six characters.
        date().dayend_year.setText("11");
    });
    confirmDateWhenAsked();
    ASSERT_TRUE(endsProgram([&] { clickOk(); }));
    EXPECT_TRUE(fileExists(d("sales\\110228.dat")));
    EXPECT_EQ(salesRows("02/28/11").size(), 1u);
    EXPECT_NE(sink.jobs[0].plainText().find(" SALES REPORT 02/28/11\n"), std::string::npos);
}

TEST_F(DayEnd, WaitsForNoStationAndLosesNoBill) {
    // Another station holds orders.dat for a save: the day end changes nothing and says so.
    LockHolder other(hostPath(d("orders.dat")), OrderRecord::kLength);
    ASSERT_TRUE(other.holding());
    request(f1().dayendreport);
    typePassword("1234");
    answer(Answer::Yes);
    confirmDateWhenAsked();
    answer();
    clickOk();
    EXPECT_TRUE(other.release());
    EXPECT_EQ(lastMessage()->title, "ERROR");
    EXPECT_NE(lastMessage()->text.find("in use by another station"), std::string::npos) << lastMessage()->text;
    expectNothingChanged();
}

TEST(ProposedBusinessDate, YesterdayOnSundaysAndBeforeNoon) {
    struct Case {
        sys::DateTime now;
        const char* month;
        const char* day;
    } cases[] = {
        {{2026, 3, 1, 2, 0, 0, 0}, "03", "01"},    // first of the month, a Sunday at 2 AM: today
        {{2026, 5, 17, 15, 0, 0, 0}, "05", "16"},  // Sunday afternoon: Saturday
        {{2026, 5, 18, 1, 0, 0, 0}, "05", "17"},   // Monday 1 AM: Sunday
        {{2026, 5, 18, 13, 0, 0, 0}, "05", "18"},  // Monday afternoon: today
        {{2026, 5, 10, 11, 59, 0, 0}, "05", "09"},  // zero-padded
        {{2026, 5, 9, 12, 0, 0, 0}, "05", "09"},   // noon is PM
    };
    for (const auto& c : cases) {
        const BusinessDate d = ProposedBusinessDate(c.now);
        EXPECT_EQ(d.month, c.month) << c.now.iso();
        EXPECT_EQ(d.day, c.day) << c.now.iso();
        EXPECT_EQ(d.year, "2026");
    }
}

TEST(BusinessDate, ReadsCalendarDatesOnly) {
    int y, m, d;
    EXPECT_TRUE(ReadBusinessDate("02/29/2024", y, m, d));
    EXPECT_FALSE(ReadBusinessDate("02/29/2025", y, m, d));
    EXPECT_FALSE(ReadBusinessDate("13/01/2025", y, m, d));
    EXPECT_FALSE(ReadBusinessDate("//", y, m, d));
    EXPECT_FALSE(ReadBusinessDate("1./2/2025", y, m, d));  // only digits reach a file name
    EXPECT_TRUE(ReadBusinessDate("5/9/26", y, m, d));
    EXPECT_EQ(y, 2026);
    EXPECT_TRUE(ReadBusinessDate("2026-05-09", y, m, d));
    EXPECT_TRUE(SameBusinessDay("2026-05-09", "05/09/2026"));
    EXPECT_FALSE(SameBusinessDay("05/10/2026", "05/09/2026"));
}

}  // namespace
}  // namespace tav::test
