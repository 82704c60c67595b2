// The sales report: the type list with its count and sums, the money figures' switch, Close
// and where the focus goes, the opening through the password prompt, and the day file's
// failures (missing, held by another station).
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/record_file.h"
#include "platform/forms/user_input.h"
#include "sales_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;

std::string sp(int n) { return std::string(size_t(n), ' '); }

class SalesReportTest : public SalesFixture {};

TEST_F(SalesReportTest, TypeListsCountsAndSums) {
    Bill walk{"WALK IN", "", "", "", 0};
    Bill pick{"PICK UP", "5550002", "Bob Ray", "", 10};
    Bill untyped{"", "", "", "", 5};
    Bill lower{"delivery", "5550005", "Cy", "9 Oak Ave", 7};
    Bill leading{" DELIVERY", "5550006", "Di", "9 Oak Ave", 8};
    Bill deliv;
    deliv.total = 23.5;
    writeDay({deliv, pick, walk, untyped, lower, leading});
    openReport();

    const std::string first = "  1    (5551234)  12 Elm St" + sp(11) + "  $";
    EXPECT_TRUE(s().Visible());
    EXPECT_FALSE(f1().Enabled());
    EXPECT_EQ(s().Label3.Caption(), "DELIVERY");
    EXPECT_EQ(rows(s().delivery), std::vector<std::string>{first + "23.5"});
    EXPECT_EQ(s().Label12.Caption(), " 1 DELIVERYS");
    EXPECT_EQ(s().DELIVERYSALES.Caption(), "23.50");
    EXPECT_EQ(s().TOTALSALESLABEL.Caption(), "33.50");

    struct Case {
        forms::CommandButton& button;
        std::string title, line, count, sum;
    };
    const std::vector<Case> cases = {
        {s().deliverybutton, "DELIVERY", first + "23.50", " 1 DELIVERYS", "23.50"},
        {s().pickup, "PICK UP", "  2  (5550002)   Bob Ray" + sp(22) + "  $10.00", " 1 PICK UPS", "10.00"},
        {s().walkin, "WALK IN", "  3   " + sp(29) + "  $0.00", " 1 WALK INS", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(forms::user::click(c.button), "");
        EXPECT_EQ(s().Label3.Caption(), c.title);
        EXPECT_EQ(rows(s().delivery), std::vector<std::string>{c.line});
        EXPECT_EQ(s().Label12.Caption(), c.count);
        EXPECT_EQ(s().DELIVERYSALES.Caption(), c.sum);
        EXPECT_EQ(s().TOTALSALESLABEL.Caption(), "33.50");
    }
    // The screen never writes the day file.
    EXPECT_EQ(billCount(), 6u);
}

TEST_F(SalesReportTest, LineForms) {
    Bill b;
    b.total = 23.5;
    b.address = "1234 Long Winding Road North";
    EXPECT_EQ(SalesListLine(record(7, b), 7, SalesLineForm::Opening),
              "  7    (5551234)  1234 Long Winding Ro  $23.5");
    EXPECT_EQ(SalesListLine(record(12, b), 12, SalesLineForm::Delivery),
              "  12   (5551234)  1234 Long Winding Ro  $23.50");
    EXPECT_EQ(SalesListLine(record(12, b), 12, SalesLineForm::PickUp),
              "  12  (5551234)   Ann Lee" + sp(22) + "  $23.50");
    b.total = -2.5;  // a negative total is listed as it is
    EXPECT_EQ(SalesListLine(record(7, b), 7, SalesLineForm::WalkIn), "  7   Ann Lee" + sp(22) + "  $-2.50");
    EXPECT_EQ(PlainAmount(5000), "0.5");
    EXPECT_EQ(PlainAmount(240000), "24");
    EXPECT_EQ(PlainAmount(0), "0");
}

TEST_F(SalesReportTest, ShowSalesSwitchesBothFigures) {
    writeDay({Bill{}});
    openReport();
    EXPECT_FALSE(s().DELIVERYSALES.Visible());
    s().hidesales_Click();
    EXPECT_TRUE(s().DELIVERYSALES.Visible());
    EXPECT_TRUE(s().TOTALSALESLABEL.Visible());
    EXPECT_EQ(s().hidesales.Caption(), "Hide Sales");
    s().hidesales_Click();
    EXPECT_FALSE(s().DELIVERYSALES.Visible());
    EXPECT_FALSE(s().TOTALSALESLABEL.Visible());
    EXPECT_TRUE(s().Label6.Visible());
    EXPECT_EQ(s().hidesales.Caption(), "Show Sales");
}

TEST_F(SalesReportTest, CloseGivesTheFocusBack) {
    writeDay({Bill{}, Bill{"PICK UP"}});
    for (bool panelUp : {true, false}) {
        SCOPED_TRACE(panelUp ? "customer panel up" : "customer panel put away");
        f4().setVisible(panelUp);
        openReport();
        EXPECT_EQ(forms::user::click(s().pickup), "");
        s().DBPUSH1_Click();
        EXPECT_FALSE(s().Visible());
        EXPECT_TRUE(f1().Enabled());
        EXPECT_EQ(p().focused(), panelUp ? static_cast<forms::Control*>(&f4().txtFocusMonitor)
                                         : static_cast<forms::Control*>(&f1().ENTERORDER));
        EXPECT_EQ(s().delivery.ListCount(), 0);
        EXPECT_EQ(s().Text2.Text(), "");
        EXPECT_EQ(s().Text3.Text(), "");
        EXPECT_EQ(s().Label13.Caption(), "BILL # 2");
        EXPECT_FALSE(s().Picture1.Visible());
    }
    // The next opening lists the deliveries again.
    openReport();
    EXPECT_EQ(s().Label3.Caption(), "DELIVERY");
    EXPECT_EQ(s().delivery.ListCount(), 1);
}

TEST_F(SalesReportTest, OpenedByThePasswordPrompt) {
    writeDay({Bill{}});
    f4().Hide();
    f1().setEnabled(true);
    f1().salesreport_Click();
    password& pw = p().form<password>();
    ASSERT_TRUE(pw.Visible());
    pw.Text1.setText("1234");
    pw.passwordok_Click();
    EXPECT_FALSE(pw.Visible());
    EXPECT_EQ(pw.Text1.Text(), "");
    EXPECT_TRUE(s().Visible());
    EXPECT_EQ(p().activeForm(), &s());
    EXPECT_FALSE(f1().Enabled());
    EXPECT_EQ(s().delivery.ListCount(), 1);
    EXPECT_EQ(s().Label13.Caption(), "BILL # 1");
}

TEST_F(SalesReportTest, DayWithoutBills) {
    openReport();
    EXPECT_TRUE(fileExists(std::string(kData) + "orders.dat"));
    EXPECT_EQ(orders().size(), 0u);
    EXPECT_EQ(s().delivery.ListCount(), 0);
    EXPECT_EQ(s().Label12.Caption(), " 0 DELIVERYS");
    EXPECT_EQ(s().DELIVERYSALES.Caption(), "0.00");
    EXPECT_EQ(s().TOTALSALESLABEL.Caption(), "0.00");
    EXPECT_EQ(s().Text2.Text(), "");
    EXPECT_EQ(s().Label13.Caption(), "Bill #");
    s().EsCommand1_Click();
    s().EsCommand2_Click();
    EXPECT_EQ(s().Text2.Text(), "");
    s().ListOrdersOfType("PICK UP");
    EXPECT_EQ(s().Label12.Caption(), " 0 PICK UPS");
    EXPECT_EQ(s().DELIVERYSALES.Caption(), "0.00");
}

// Another station's save holds orders.dat longer than the reader waits: the user is told, the
// report stays empty and the viewer has nothing to page through; nothing ends the program.
TEST_F(SalesReportTest, DayFileHeldByAnotherStation) {
    writeDay({Bill{}, Bill{}});
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto f = files::RecordFile::open(hostPath(std::string(kData) + "orders.dat"), OrderRecord::kLength);
        const bool held = f && f->lockExclusive() == files::RecordFile::Lock::Acquired;
        char c = held ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    answer(Answer::OK);
    openReport();
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "ERROR");
    EXPECT_NE(lastMessage()->text.find("Unable to read the day's orders"), std::string::npos);
    EXPECT_TRUE(s().Visible());
    EXPECT_EQ(s().delivery.ListCount(), 0);
    EXPECT_EQ(s().Text2.Text(), "");
    s().EsCommand1_Click();  // nothing to page: no read, no message

    (void)!write(release[1], &c, 1);
    int status = 0;
    waitpid(child, &status, 0);
    // Once the other station is done the next opening reads the day.
    openReport();
    EXPECT_EQ(s().delivery.ListCount(), 2);
}

// Damaged bills whose totals add up to more than can be counted show no day's figure, and a
// message says why; the bills are still listed.
// A day file of 1 GB (sparse: a damaged length) is read record by record up to the last number
// a bill can have: nothing is set aside by its length, and the screen shows an empty day.
TEST_F(SalesReportTest, HugeSparseDayFileIsReadRecordByRecord) {
    writeFile(std::string(kData) + "orders.dat", "");
    std::filesystem::resize_file(p().host(std::string(kData) + "orders.dat"), uintmax_t(1) << 30);
    openReport();
    EXPECT_EQ(lastMessage(), nullptr);
    EXPECT_EQ(s().delivery.ListCount(), 0);
    EXPECT_EQ(s().TOTALSALESLABEL.Caption(), "0.00");
    EXPECT_EQ(s().Label13.Caption(), "BILL # 32767");
    EXPECT_EQ(g().gViewerBillLimit, 32768);
}

// A bill whose total or a line price is out of range is named, listed nowhere and counted in no
// figure; the sound bills of the day keep theirs.
TEST_F(SalesReportTest, DamagedBillsAreNamedAndLeftOutOfTheFigures) {
    struct Case {
        const char* what;
        Money total;
        std::string price;
        std::string named;
    } cases[] = {
        {"total of 100,000,000.00", Money(1'000'000'000'000), "12.99", "Bill 2 of c:\\tavolena\\data\\orders.dat is damaged: its total is out of range."},
        {"total past any sum", INT64_MAX / 2 + 1, "12.99", "Bill 2 of c:\\tavolena\\data\\orders.dat is damaged: its total is out of range."},
        {"line price", 10 * 10000, "99999999999999.00", "Bill 2 of c:\\tavolena\\data\\orders.dat is damaged: the price of line 1 is out of range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bill sound;
        sound.total = 23.5;
        Bill damaged = sound;
        damaged.lines = {{" LARGE", c.price}};
        OrderRecord bad = record(2, damaged);
        bad.Total = c.total;
        writeFile(std::string(kData) + "orders.dat", record(1, sound).encode() + bad.encode() + record(3, sound).encode());
        answer(Answer::OK);
        openReport();
        ASSERT_TRUE(lastMessage());
        EXPECT_EQ(lastMessage()->title, "DAMAGED BILL");
        EXPECT_EQ(lastMessage()->text.rfind(c.named, 0), 0u) << lastMessage()->text;
        EXPECT_EQ(s().delivery.ListCount(), 2);
        EXPECT_EQ(s().DELIVERYSALES.Caption(), "47.00");
        EXPECT_EQ(s().TOTALSALESLABEL.Caption(), "47.00");
        answer(Answer::OK);
        EXPECT_EQ(forms::user::click(s().deliverybutton), "");
        EXPECT_EQ(lastMessage()->title, "DAMAGED BILL");
        EXPECT_EQ(s().delivery.ListCount(), 2);
        EXPECT_EQ(s().DELIVERYSALES.Caption(), "47.00");
        EXPECT_EQ(forms::user::click(s().DBPUSH1), "");
    }
}

}  // namespace
}  // namespace tav::test
