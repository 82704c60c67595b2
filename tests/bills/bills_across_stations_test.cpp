// A bill held open on one station while another station closes the day, puts the day's own
// orders back or holds the order file: the other station is a process of its own on the same
// data directory. A write at a known number stores only over the same bill, a try again of a
// stored bill prints it without storing it again, and no bill goes into a loaded day.
#include <gtest/gtest.h>
#include <filesystem>

#include "back_office/drivercash.h"
#include "bills_fixture.h"
#include "platform/files/record_file.h"
#include "support/other_station.h"

namespace tav::test {
namespace {

using forms::Answer;

// The other station's day end (the program ends after it), then, when asked, bills of the
// next day: deliveries to known customers, entered as a user would.
std::string dayEnd(int nextDayBills) {
    std::string s =
        "now 2026-05-14 21:35\n"
        "start\n"
        "set Form4.Visible False\n"
        "set Form1.Enabled True\n"
        "focus Form1.ENTERORDER\n"
        "menu Form1.dayendreport\n"
        "type password.Text1 \"1234\"\n"
        "answer Yes\n"
        "click password.passwordok\n"
        "answer No\n"
        "click frmDate.EsCommand1\n"
        "expect-file c/tavolena/data/orders.dat absent\n";
    if (nextDayBills > 0) s += "now 2026-05-16 11:20\nrestart\n";
    const char* phones[] = {"7440101", "7442287", "7445810"};
    for (int i = 0; i < nextDayBills; ++i)
        s += std::string("click Form4.dbpush6\n") + "type Form4.phonenum \"" + phones[i % 3] + "\"\n" +
             "key Form4.phonenum Enter\n"
             "click Form4.dbpushok\n"
             "click Form1.DBPUSH1(2)\n"
             "click Form1.print\n";
    return s;
}

// The other station's previous-days screen, opened from the order screen.
const std::string kPreviousDaysScreen =
    "now 2026-05-14 16:00\n"
    "start\n"
    "set Form4.Visible False\n"
    "set Form1.Enabled True\n"
    "focus Form1.ENTERORDER\n"
    "menu Form1.mnuLoadPreviousDaysSales\n"
    "type password.Text1 \"1234\"\n"
    "click password.passwordok\n";

// The other station's Restore Orders.dat while a previous day is loaded.
const std::string kRestore = kPreviousDaysScreen +
                             "answer Yes\n"
                             "answer OK\n"
                             "click frmViewPreviousSales.cmd\n"
                             "expect-file c/tavolena/data/sales/ordersbk.dat absent\n";

// The other station's Load of the archived day 2026-05-13 (the only one in the sales folder).
const std::string kLoadPreviousDay = kPreviousDaysScreen +
                                     "tap frmViewPreviousSales.lstPreviousSales 0\n"
                                     "answer Yes\n"
                                     "answer OK\n"
                                     "click frmViewPreviousSales.cmdLoad\n"
                                     "expect-file c/tavolena/data/sales/ordersbk.dat exists\n";

class AcrossStations : public BillsFixture {
protected:
    void layOut() override { layOutDemoShop(); }

    std::string d(const std::string& f) const { return std::string(kData) + f; }
    std::string file(const std::string& f) const { return fileExists(d(f)) ? readFile(d(f)) : std::string(); }

    void other(const std::string& lines) {
        const StationRun r = runOtherStation(root, lines);
        ASSERT_TRUE(r.passed()) << r.out;
    }
    // Three deliveries of the day, one after the other.
    void enterThreeBills() {
        const char* phones[] = {"5551111", "5552222", "5553333"};
        for (int i = 0; i < 3; ++i) {
            setNow("2026-05-14 12:0" + std::to_string(i));
            Customer c;
            c.phone = phones[i];
            c.address = std::to_string(i + 1) + " ELM ST";
            putOrder(c, {{"WINGS", "7.00"}});
            enter();
        }
        setNow("2026-05-14 14:35");
        ASSERT_EQ(billCount(), 3u);
    }
    void recall(const std::string& request) {
        f4().Text2.setText(request);
        RetrieveOrder(p());
        ASSERT_EQ(g().gEditingOrder, 1);
    }
};

// Bill 2 recalled and left open; the other station closes the day (and maybe enters the next
// day's bills), or puts the day's own orders back over the loaded day the bill came from. The
// print stores nothing and says so; every file stays as the other station left it.
struct RecallCase {
    const char* name;
    std::string otherStation;
    bool loadedDay;
};
void PrintTo(const RecallCase& c, std::ostream* os) { *os << c.name; }
class RecalledBillAcross : public AcrossStations, public ::testing::WithParamInterface<RecallCase> {};

TEST_P(RecalledBillAcross, IsNotStoredOverAnotherDaysBill) {
    const RecallCase& c = GetParam();
    enterThreeBills();
    const std::string day = orders();
    if (c.loadedDay) {
        // A previous day is loaded: the day's own orders wait in sales\ordersbk.dat.
        writeFile(d("sales\\ordersbk.dat"), day);
        std::string loaded;
        for (size_t n = 1; n <= 3; ++n) {
            OrderRecord r = bill(n);
            r.Phone = "7490033";
            r.TimeEntered = "19:1" + std::to_string(n);
            loaded += r.encode();
        }
        writeFile(d("orders.dat"), loaded);
    }
    recall("2");
    f1().AddOrderLine("COLA", "1.25");
    f1().RefreshOrderTotal();

    other(c.otherStation);
    const std::string after = file("orders.dat"), archive = file("sales\\20260514.dat"), lpt = port();
    host.clear();
    answer(Answer::OK);
    enter();
    ASSERT_TRUE(lastMessage());
    EXPECT_EQ(lastMessage()->title, "BILL NOT STORED");
    EXPECT_NE(lastMessage()->text.find("Bill # 2 is no longer in the day's orders: its day was closed or another "
                                       "day loaded on another station."),
              std::string::npos);
    EXPECT_TRUE(file("orders.dat") == after) << file("orders.dat").size();
    EXPECT_TRUE(file("sales\\20260514.dat") == archive);
    EXPECT_TRUE((c.loadedDay ? after : archive) == day);
    EXPECT_EQ(port(), lpt);  // nothing printed as stored
    EXPECT_EQ(g().gEditingOrder, 0);
}

INSTANTIATE_TEST_SUITE_P(, RecalledBillAcross,
                         ::testing::Values(RecallCase{"DayEnd", dayEnd(0), false},
                                           RecallCase{"DayEndAndTheNextDaysBills", dayEnd(3), false},
                                           RecallCase{"RestoreOfTheDaysOwnOrders", kRestore, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new bill stored, its print failed and the question left open while the other station closes
// the day (and maybe enters the next day's bills): Yes prints the bill and stores it no second
// time, in no day.
class RetryAcross : public AcrossStations, public ::testing::WithParamInterface<int> {};

TEST_P(RetryAcross, OfAStoredBillOnlyPrints) {
    const int nextDay = GetParam();
    std::filesystem::create_directories(hostPath("LPT1"));  // the port cannot be written
    putOrder({}, {{"WINGS", "7.00"}});
    std::string after;
    host.queuePumpStep([] {});  // before the first try
    host.queuePumpStep([&] {
        other(dayEnd(nextDay));
        after = file("orders.dat");
        std::filesystem::remove(hostPath("LPT1"));
    });
    answer(Answer::Yes);
    enter();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].request.title, "PRINT ERROR OR NETWORK IS BUSY");
    EXPECT_TRUE(file("orders.dat") == after) << file("orders.dat").size();
    EXPECT_EQ(after.size(), size_t(nextDay) * OrderRecord::kLength);
    const std::string archive = file("sales\\20260514.dat");
    ASSERT_EQ(archive.size(), OrderRecord::kLength);
    EXPECT_EQ(OrderRecord::clean(OrderRecord::decode(archive).Phone), "5551234");
    EXPECT_NE(port().find("Bill #1  "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, RetryAcross, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param ? "DayEndAndTheNextDaysBills" : "DayEnd"; });

// Another station holds orders.dat, so the save waits and asks; meanwhile that station loads a
// previous day. The try again stores nothing into the loaded day, nor the calling-back number.
TEST_F(AcrossStations, SaveWaitingOnTheLockStoresNothingIntoADayLoadedMeanwhile) {
    enterThreeBills();
    // The archived day of 2026-05-13: one bill.
    OrderRecord archived = bill(1);
    archived.Phone = "7490033";
    archived.TimeEntered = "18:00";
    writeFile(d("sales\\20260513.dat"), archived.encode());
    const std::string day = orders(), callback = file("callback.dat");

    // The other station holds the exclusive lock until told to let go.
    LockHolder holder(hostPath(d("orders.dat")), OrderRecord::kLength);
    ASSERT_TRUE(holder.holding());

    Customer cu;
    cu.phone = "5554444";
    putOrder(cu, {{"WINGS", "7.00"}});
    host.queuePumpStep([] {});
    host.queuePumpStep([&] {
        ASSERT_TRUE(holder.release());
        other(kLoadPreviousDay);
    });
    answer(Answer::Yes);
    answer(Answer::OK);
    enter();
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].request.text,
              "Click YES to try again or NO to quit printing.\r\nThe error is: The file c:\\tavolena\\data\\orders.dat "
              "is in use by another station.");
    EXPECT_EQ(host.messages()[1].request.title, "PREVIOUS DAY LOADED");
    EXPECT_TRUE(file("orders.dat") == archived.encode()) << file("orders.dat").size();
    EXPECT_TRUE(file("sales\\ordersbk.dat") == day);
    EXPECT_EQ(file("callback.dat"), callback);
}

// The cash-out screen left open with bill 2 in Your Deliveries while the other station closes
// the day and enters the next day's deliveries: Print marks nothing and prints no slip.
TEST_F(AcrossStations, CashOutLeftOpenAcrossTheDayEndMarksNoBillOfTheNextDay) {
    enterThreeBills();
    f4().Hide();
    f1().setEnabled(true);
    drivercash& dc = p().form<drivercash>();
    dc.Open();
    ASSERT_EQ(dc.List2.ListCount(), 3);
    dc.List2.setListIndex(1);
    ASSERT_EQ(dc.List3.ListCount(), 1);
    dc.Combo1.setListIndex(1);
    ASSERT_NE(dc.Combo1.Text(), "Drivers");

    other(dayEnd(3));
    const std::string after = orders();
    sink.jobs.clear();
    host.clear();
    answer(Answer::Yes);  // Sub Total = Amount Due
    answer(Answer::OK);
    dc.Command1_Click();
    ASSERT_TRUE(lastMessage());
    EXPECT_EQ(lastMessage()->title, "ERROR");
    EXPECT_NE(lastMessage()->text.find("Bill # 2 is no longer in the day's orders"), std::string::npos);
    EXPECT_TRUE(orders() == after);
    EXPECT_EQ(bill(2).CashedOut, 0);
    EXPECT_TRUE(sink.jobs.empty());
}

}  // namespace
}  // namespace tav::test
