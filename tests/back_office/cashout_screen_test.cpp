// The driver cash-out screen: its lists, the moves between them and the figures.
#include "back_office/cashout.h"
#include "back_office/cashout_fixture.h"
#include "order_screen/frmNumPad.h"

namespace tav::test {
namespace {

using forms::Answer;
namespace user = forms::user;

using CashoutScreen = CashoutFixture;

// With these bill numbers the address starts at the eighth character and fills 17 places before
// the amount: 12 ELM STREET is 13 characters and 4 spaces. A change of spacing in the list rows
// breaks these texts.
const std::string kBill1 = "1      12 ELM STREET    23.50";
const std::string kBill4 = "4      9 OAK AVE        8.50";
const std::string kBill5 = "5      77 PINE RD       40.00";
const std::string kBill6 = "6      5 BIRCH LANE     12.00";
// Credit/Interact rows cut the address to 15 characters and put the amount directly after it, with
// no gap.
const std::string kCard3 = "3      123 MAIN STREET31.25";
const std::string kCard8 = "8      400 CEDAR CRESC19.99";
// The same card bills as Load All shows them in Outstanding Deliveries: still cut to 15
// characters, but padded to 17, so two spaces precede the amount.
const std::string kLoadAll3 = "3      123 MAIN STREET  31.25";
const std::string kLoadAll8 = "8      400 CEDAR CRESC  19.99";

// Of the eight sample bills, 2 and 7 are no deliveries and 5 is already cashed out, so three cash
// and two card rows remain.
TEST_F(CashoutScreen, OpeningListsTheOutstandingCashAndCardDeliveries) {
    writeDay(sampleDay());
    openCashout();
    drivercash& s = dc();
    // Cash deliveries not cashed out (a blank payment code counts as cash); cards apart.
    EXPECT_EQ(s.List2.items(), (std::vector<std::string>{kBill1, kBill4, kBill6}));
    EXPECT_EQ(s.creditcard.items(), (std::vector<std::string>{kCard3, kCard8}));
    EXPECT_EQ(s.List3.ListCount(), 0);
    EXPECT_EQ(s.lesscredit.Text(), "0.00");
    EXPECT_EQ(s.lesspay.Text(), "0.00");
    EXPECT_TRUE(s.Visible());
    EXPECT_TRUE(s.Enabled());
    EXPECT_FALSE(f1().Enabled());
}

TEST_F(CashoutScreen, PicksTipsAndPayKeepTheFigures) {
    writeDay(sampleDay());
    openCashout();
    drivercash& s = dc();
    tap(s.List2, 0);  // bill 1
    EXPECT_EQ(s.List3.items(), std::vector<std::string>{kBill1});
    EXPECT_EQ(s.subtot.Caption(), "23.50");
    EXPECT_EQ(s.AMOUNTDUE.Caption(), "23.50");
    EXPECT_EQ(s.countlabel.Caption(), " 1 DELIVERIES");
    // The first tap took bill 1 out of the list, so row 0 now holds bill 4.
    tap(s.List2, 0);  // bill 4
    EXPECT_EQ(s.subtot.Caption(), "32.00");
    EXPECT_EQ(s.List2.items(), std::vector<std::string>{kBill6});

    chooseDriver(1);
    EXPECT_TRUE(s.lesscredit.hasFocus());
    EXPECT_EQ(s.lesscredit.Text(), "");  // "0.00" makes way for the typing
    ASSERT_EQ(user::typeText(s.lesscredit, "5x"), "");
    EXPECT_EQ(s.lesscredit.Text(), "5");  // letters are discarded
    EXPECT_EQ(s.AMOUNTDUE.Caption(), "32.00");  // nothing until Enter
    // Enter does two things: it recomputes Amount Due and moves the focus on, from tips to pay and
    // from pay to the print button.
    ASSERT_EQ(user::key(s.lesscredit, forms::keys::Return), "");
    EXPECT_EQ(s.AMOUNTDUE.Caption(), "27.00");
    EXPECT_TRUE(s.lesspay.hasFocus());
    ASSERT_EQ(user::typeText(s.lesspay, "20"), "");
    ASSERT_EQ(user::key(s.lesspay, forms::keys::Return), "");
    EXPECT_EQ(s.AMOUNTDUE.Caption(), "7.00");
    EXPECT_TRUE(s.Command1.hasFocus());

    // Back out of Your Deliveries: the figure follows from the shown texts, even below zero.
    tap(s.List3, 1);  // bill 4
    // A bill that is put back goes to the end of the list, not to its place by number, so 4
    // follows 6.
    EXPECT_EQ(s.List2.items(), (std::vector<std::string>{kBill6, kBill4}));
    EXPECT_EQ(s.subtot.Caption(), "23.50");
    // Tips and pay stay deducted when a bill leaves: 23.50 - 25.00 = -1.50, and with no bills left
    // 0.00 - 25.00 = -25.00.
    EXPECT_EQ(s.AMOUNTDUE.Caption(), "-1.50");
    tap(s.List3, 0);
    EXPECT_EQ(s.subtot.Caption(), "0.00");
    EXPECT_EQ(s.AMOUNTDUE.Caption(), "-25.00");
    EXPECT_EQ(s.countlabel.Caption(), " 0 DELIVERIES");
}

TEST_F(CashoutScreen, CardLinesStayPutAndKeysInTheListAreDiscarded) {
    writeDay(sampleDay());
    openCashout();
    drivercash& s = dc();
    // The answer has to be queued before the tap, because the message comes up while the tap is
    // being handled.
    host.queueAnswer(Answer::OK);
    tap(s.creditcard, 0);
    EXPECT_EQ(lastMessage()->text, "Credit Card Orders Can't Be Added To Driver Cashout");
    EXPECT_EQ(lastMessage()->title, "");
    EXPECT_EQ(s.creditcard.ListCount(), 2);
    EXPECT_EQ(s.List3.ListCount(), 0);
    // Arrow keys in Outstanding Deliveries select (and so move) nothing.
    ASSERT_EQ(user::focus(s.List2), "");
    // Selecting a row is what moves a bill, so an arrow key that got through would put a delivery
    // in the other list.
    ASSERT_EQ(user::key(s.List2, forms::keys::Down), "");
    EXPECT_EQ(s.List3.ListCount(), 0);
    EXPECT_EQ(s.List2.ListCount(), 3);
}

TEST_F(CashoutScreen, SelectAllLoadAllAndClear) {
    writeDay(sampleDay());
    openCashout();
    drivercash& s = dc();
    tap(s.List2, 1);  // bill 4 first
    touch(s.Command6);
    // Select All appends the remaining rows in list order behind what was already picked, hence 4,
    // 1, 6 and 8.50 + 23.50 + 12.00 = 44.00.
    EXPECT_EQ(s.List3.items(), (std::vector<std::string>{kBill4, kBill1, kBill6}));
    EXPECT_EQ(s.List2.ListCount(), 0);
    EXPECT_EQ(s.subtot.Caption(), "44.00");
    EXPECT_EQ(s.AMOUNTDUE.Caption(), "44.00");
    EXPECT_EQ(s.countlabel.Caption(), " 3 DELIVERIES");
    touch(s.Command6);  // nothing left to add: the figures stay
    EXPECT_EQ(s.List3.ListCount(), 3);
    EXPECT_EQ(s.subtot.Caption(), "44.00");

    // Load All: every delivery, cards and cashed-out bills too; Credit/Interact keeps its lines.
    touch(s.Command2);
    EXPECT_EQ(s.List2.items(), (std::vector<std::string>{kBill1, kLoadAll3, kBill4, kBill5, kBill6, kLoadAll8}));
    EXPECT_EQ(s.creditcard.ListCount(), 2);
    EXPECT_EQ(s.List3.ListCount(), 0);
    // Load All blanks both figures instead of showing 0.00, while the count label does go back to
    // zero.
    EXPECT_EQ(s.subtot.Caption(), "");
    EXPECT_EQ(s.AMOUNTDUE.Caption(), "");
    EXPECT_EQ(s.countlabel.Caption(), " 0 DELIVERIES");

    // Clear: cash ("0" exactly) deliveries not cashed out; the blank payment code is left out.
    tap(s.List2, 3);
    // The row just tapped was bill 5, already cashed out. Clear drops it from both lists, since it
    // shows only bills that still pass its own filter.
    touch(s.Command3);
    EXPECT_EQ(s.List2.items(), (std::vector<std::string>{kBill1, kBill4}));
    EXPECT_EQ(s.List3.ListCount(), 0);
    EXPECT_EQ(s.lesspay.Text(), "0.00");
    EXPECT_EQ(s.countlabel.Caption(), " 0 DELIVERIES");
}

// Damaged bills whose totals add up to more than can be counted give no Sub Total and no Amount
// Due (a message says why), and the cash-out is neither marked nor printed with other figures;
// nor is the delivery report.
TEST_F(CashoutScreen, TotalsTooLargeToCountShowNoFigure) {
    // Each total is just under 10^14 and can be listed by itself; only the sum of all ten, just
    // under 10^15, goes over the limit.
    writeDay(std::vector<DayBillSpec>(10, {"DELIVERY", "1 HUGE ST", "99999999999999", "0"}));
    openCashout();
    drivercash& s = dc();
    answer(Answer::OK);
    touch(s.Command6);
    EXPECT_EQ(lastMessage()->title, "AMOUNT TOO LARGE");
    EXPECT_EQ(s.List3.ListCount(), 10);
    EXPECT_EQ(s.subtot.Caption(), "");
    EXPECT_EQ(s.AMOUNTDUE.Caption(), "");
    // A driver is chosen so that the cash-out is not turned away for the missing name before it
    // gets to the amounts.
    chooseDriver(0);
    answer(Answer::OK);
    touch(s.Command1);
    EXPECT_EQ(lastMessage()->title, "AMOUNT TOO LARGE");
    EXPECT_TRUE(sink.jobs.empty());
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(cashedOut(n), 0) << n;

    // Answers are used in the order queued: Yes lets the report start, OK closes the message that
    // stops it.
    answer(Answer::Yes);  // "Print all delivery orders ?"
    answer(Answer::OK);
    touch(s.Command4);
    EXPECT_EQ(lastMessage()->title, "AMOUNT TOO LARGE");
    EXPECT_TRUE(sink.jobs.empty());
}

TEST_F(CashoutScreen, CloseEmptiesEverythingAndGivesTheOrderScreenBack) {
    writeDay(sampleDay());
    openCashout();
    drivercash& s = dc();
    // The unclaim panel has to be opened before any bill is picked, as it is refused while Your
    // Deliveries holds rows.
    touch(s.Command7);
    ASSERT_TRUE(s.Picture1.Visible());
    tap(s.List2, 0);
    chooseDriver(0);
    enterAmount(s.lesscredit, "3");
    touch(s.EsCommand1);
    EXPECT_FALSE(s.Visible());
    EXPECT_FALSE(s.Picture1.Visible());
    EXPECT_TRUE(f1().Enabled());
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());
    EXPECT_EQ(s.Combo1.ListIndex(), -1);
    EXPECT_EQ(s.Combo1.ListCount(), 2);  // the drivers stay
    EXPECT_EQ(s.lesscredit.Text(), "0.00");

    // Opening again must refill the lists, not add to them: two card rows, not four.
    openCashout();
    EXPECT_EQ(s.List2.items(), (std::vector<std::string>{kBill1, kBill4, kBill6}));
    EXPECT_EQ(s.List3.ListCount(), 0);
    EXPECT_EQ(s.creditcard.ListCount(), 2);
    EXPECT_EQ(s.subtot.Caption(), "");
    EXPECT_EQ(s.countlabel.Caption(), "");
    EXPECT_EQ(s.Combo1.Text(), "");
}

TEST_F(CashoutScreen, NoDayFileGivesEmptyListsAndAnEmptyFile) {
    ASSERT_FALSE(fileExists(ordersPath()));
    openCashout();
    EXPECT_EQ(dc().List2.ListCount(), 0);
    EXPECT_EQ(dc().creditcard.ListCount(), 0);
    // Opening the screen creates the missing day file with zero length.
    EXPECT_TRUE(fileExists(ordersPath()));
    EXPECT_EQ(dayBytes().size(), 0u);
}

TEST_F(CashoutScreen, NumberPadEntryConfirmsTheAmount) {
    writeDay(sampleDay());
    openCashout();
    drivercash& s = dc();
    tap(s.List2, 0);
    host.queueModalStep([this] {
        auto& pad = p().form<frmNumPad>();
        pad.txtText.setText("2.5");
        ASSERT_EQ(user::click(pad.Command1), "");
    });
    // The double click returns only after the number pad has closed, so the step that fills in the
    // pad is queued beforehand. Its 2.5 becomes 2.50, and 23.50 - 2.50 = 21.00.
    ASSERT_EQ(user::dblClick(s.lesspay), "");
    EXPECT_EQ(s.lesspay.Text(), "2.50");
    EXPECT_EQ(s.AMOUNTDUE.Caption(), "21.00");
    EXPECT_TRUE(s.Command1.hasFocus());
}

// Halves round away from zero: 8.5 gives 09 and 0.005 gives 00.01. The sign stands before the
// padding, as in -05.00, and text that is empty or no number, such as 1.2.3, comes back unchanged.
TEST(CashoutText, FormsOfTheSlips) {
    struct Case {
        const char* in;
        const char* twoDigitMoney;
        const char* twoDigits;
    };
    for (const Case& c : {Case{"5", "05.00", "05"}, Case{"23.5", "23.50", "24"}, Case{"123.456", "123.46", "123"},
                          Case{"-5", "-05.00", "-05"}, Case{"0.005", "00.01", "00"}, Case{"", "", ""},
                          Case{"1.2.3", "1.2.3", "1.2.3"}, Case{"7", "07.00", "07"}, Case{" 8.5 ", "08.50", "09"}}) {
        EXPECT_EQ(cashout::FormatTwoDigitMoney(c.in), c.twoDigitMoney) << c.in;
        EXPECT_EQ(cashout::FormatTwoDigits(c.in), c.twoDigits) << c.in;
    }
    EXPECT_EQ(cashout::MediumTimeText({2026, 5, 14, 17, 45, 0}), "05:45 PM");
    // The hour after midnight and the hour after noon are the edge cases of the 12-hour clock:
    // both show 12, never 00.
    EXPECT_EQ(cashout::MediumTimeText({2026, 5, 14, 0, 5, 0}), "12:05 AM");
    EXPECT_EQ(cashout::MediumTimeText({2026, 5, 14, 12, 0, 0}), "12:00 PM");
    EXPECT_EQ(cashout::ShortDateText({2026, 5, 4, 9, 0, 0}), "5/4/2026");
}

}  // namespace
}  // namespace tav::test
