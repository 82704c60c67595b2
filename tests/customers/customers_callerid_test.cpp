// The caller-ID input and the calling-back window.
#include "customers/frmCallerID.h"
#include "customers/frmCustomerCallingBack.h"
#include "customers_fixture.h"

namespace tav::test {
namespace {

using forms::user::click;

// Shortcuts to the two forms these tests watch. Setting the text of callerId() stands in for an
// arriving call, and window() is read afterwards to see whether the number led to a customer
// lookup or to the calling-back window.
class CallerIdTest : public CustomersTest {
protected:
    forms::TextBox& callerId() { return p().form<frmCallerID>().Text1; }
    frmCustomerCallingBack& window() { return p().form<frmCustomerCallingBack>(); }
};

// With no order type chosen, a seven-character number fills phonenum, sets the type to DELIVERY
// and runs the lookup at once, so nametxt is filled without a click on the search button.
TEST_F(CallerIdTest, SevenDigitsWhileNoOrderIsStartedSearchAsADelivery) {
    EXPECT_FALSE(p().form<frmCallerID>().Visible());
    EXPECT_EQ(p().form<frmCallerID>().Caption(), "frmCallerID");
    callerId().setText("1231234");
    EXPECT_EQ(f4().phonenum.Text(), "1231234");
    EXPECT_EQ(f4().Label17.Caption(), "DELIVERY");
    EXPECT_EQ(g().gCallerIdActive, "true");
    EXPECT_EQ(f4().nametxt.Text(), "ANNA BELL");
    EXPECT_EQ(g().gLastLookupFound, kTrue);
    EXPECT_TRUE(f4().dbpushok.hasFocus());
    // Taken once per order: a second number is ignored until the reset empties the box.
    callerId().setText("7480001");
    EXPECT_EQ(f4().phonenum.Text(), "1231234");
    clear();
    EXPECT_EQ(callerId().Text(), "");

    // Ten, six and eight characters: a wrong length starts no order, yet the text stays in the
    // box. Only an exact length of seven goes on to the lookup.
    for (const char* ignored : {"1231234567", "123123", "12312345"}) {
        callerId().setText(ignored);
        EXPECT_EQ(f4().Label17.Caption(), "") << ignored;
        EXPECT_EQ(f4().phonenum.Text(), "") << ignored;
        EXPECT_EQ(callerId().Text(), ignored);
    }
    clear();
    // Seven characters are a number; the lookup tests it.
    callerId().setText("123123a");
    EXPECT_EQ(f4().phonenum.Text(), "123123a");
    EXPECT_EQ(f4().Label17.Caption(), "DELIVERY");
    EXPECT_EQ(f4().Label19.Caption(), "Customer Not Found!!!");
    clear();
    // An order type chosen by hand also blocks the input: the type stays WALK IN and phonenum
    // stays empty.
    chooseType(f4().dbpush4);
    callerId().setText("1231234");
    EXPECT_EQ(f4().Label17.Caption(), "WALK IN");
    EXPECT_EQ(f4().phonenum.Text(), "");
}

// Bills 3 and 5 both carry 1231234, and the window must take bill 3. Its figures come from
// orders.dat: the address is the 9 PINE ST that writeOrders puts in each bill, not the 5 ELM ST of
// the customer's record.
TEST_F(CallerIdTest, CallerWhoOrderedTodayGetsTheCallingBackWindow) {
    writeOrders({{"7000001", "PICK UP", "OTHER", "13:00"},
                 {"", "WALK IN", "", "13:10"},
                 {"1231234", "DELIVERY", "ANNA BELL", "14:05"},
                 {"7000002", "DELIVERY", "X", "14:06"},
                 {"1231234", "PICK UP", "ANNA BELL", "14:20"}});
    // The list holds numbers each ended by a comma, with CR LF between entries. The caller's
    // number is on it twice, which must still give one window with the earliest bill.
    g().gCallbackList = "7000001,\r\n1231234,\r\n7000002,\r\n1231234,";
    // 14:47 less the bill's 14:05 gives 42 minutes; the 30 seconds add nothing.
    setNow("2026-05-14 14:47:30");
    // Black beforehand, so that the yellow checked below can only have been set by this call.
    f4().Label4.setForeColor(forms::colors::Black);
    callerId().setText("1231234");

    EXPECT_TRUE(window().Visible());
    EXPECT_EQ(window().Caption(), "Customer Calling Back");
    EXPECT_EQ(window().lblBillNumber.Caption(), " 3");  // the earliest bill of the number
    EXPECT_EQ(window().lblPhoneNumber.Caption(), "1231234");
    EXPECT_EQ(window().lblOrderType.Caption(), "DELIVERY");
    EXPECT_EQ(window().lblCustomerName.Caption(), "ANNA BELL");
    EXPECT_EQ(window().lblCustomerAddress.Caption(), "9 PINE ST");
    EXPECT_EQ(window().lblTimeSince.Caption(), "42 Minutes");
    EXPECT_EQ(f4().Label4.ForeColor(), forms::colors::Yellow);
    EXPECT_EQ(g().gCustomerOnFile, kTrue);
    // Nothing was looked up: the panel's boxes and the count stay as they were.
    EXPECT_EQ(f4().nametxt.Text(), "");
    EXPECT_FALSE(f4().Label19.Visible());
    EXPECT_EQ(*(*record(kName, "1231234"))[5], "5");

    // Close: the number stays; the next search looks the customer up.
    ASSERT_EQ(click(window().cmdClose), "");
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(g().gCallerIdActive, "false");
    EXPECT_EQ(f4().phonenum.Text(), "1231234");
    EXPECT_EQ(f4().Label17.Caption(), "DELIVERY");
    // The search counts one more use of the customer, taking good_cust from 5 to 6, whereas
    // opening the window left it at 5.
    ASSERT_EQ(click(f4().dbpushpic4), "");
    EXPECT_EQ(f4().nametxt.Text(), "ANNA BELL");
    EXPECT_EQ(*(*record(kName, "1231234"))[5], "6");
}

// The calling-back window opens without a lookup, so the record found earlier could still be the
// current one. OK must find the caller's own record in name748.mdb by number, or CARL's details
// would overwrite ANNA BELL's in name.mdb.
TEST_F(CallerIdTest, OkAfterTheCallingBackWindowWritesTheCallersOwnRecord) {
    writeOrders({{"7480001", "DELIVERY", "CARL", "14:00"}});
    g().gCallbackList = "7480001,";
    // An earlier find made another customer's record current.
    chooseType(f4().dbpush6);
    search("1231234");
    clear();
    callerId().setText("7480001");
    ASSERT_TRUE(window().Visible());
    ASSERT_EQ(click(window().cmdClose), "");
    f4().nametxt.setText("CARL");
    f4().address.setText("2 NEW RD");
    ok();
    EXPECT_EQ(*(*record(kName748, "7480001"))[2], "2 NEW RD");
    auto anna = record(kName, "1231234");
    EXPECT_EQ(*(*anna)[1], "ANNA BELL");
    EXPECT_EQ(*(*anna)[2], "5 ELM ST");
}

// Same list and same bill as a caller would have, but the number goes in through phonenum and the
// search button. That path does not open the window.
TEST_F(CallerIdTest, NumberTypedByHandIsLookedUpEvenWhenOnTheList) {
    writeOrders({{"1231234", "DELIVERY", "ANNA BELL", "14:05"}});
    g().gCallbackList = "1231234,";
    chooseType(f4().dbpush6);
    search("1231234");
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(f4().nametxt.Text(), "ANNA BELL");
}

TEST_F(CallerIdTest, ListedNumberWithoutAnOrderOfTheDayIsLookedUp) {
    g().gCallbackList = "1231234,";  // orders.dat missing
    callerId().setText("1231234");
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(f4().nametxt.Text(), "ANNA BELL");
    // Looking for the caller's bill must not create an empty orders.dat as a side effect.
    EXPECT_FALSE(fileExists(std::string(kData) + "orders.dat"));
}

// Unlike cmdClose, which sets gCallerIdActive to "false", retrieving leaves it "true" and puts the
// bill into editing.
TEST_F(CallerIdTest, RetrieveOrderHandsTheNumberToTheRecallBox) {
    writeOrders({{"1231234", "DELIVERY", "ANNA BELL", "14:05"}});
    g().gCallbackList = "1231234,";
    callerId().setText("1231234");
    ASSERT_TRUE(window().Visible());
    ASSERT_EQ(click(window().cmdRetrieveOrder), "");
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(f4().phonenum.Text(), "1231234");  // refilled by the recall
    EXPECT_EQ(f4().Text2.Text(), "");
    EXPECT_EQ(g().gEditingOrder, 1);
    EXPECT_EQ(g().gRetrieveOnFocus, "false");
    EXPECT_EQ(g().gCallerIdActive, "true");
}

// Minutes are hours times 60 plus minutes, now less saved: 14:47 and 14:05 give 887 - 845 = 42.
// The edges are 35 green, 36 to 50 yellow, 51 red. Nothing wraps at midnight: 23:50 seen at 0:10
// gives 10 - 1430 = -1420, which has no colour. A 12-hour "2:05 PM" is read as 14:05, but "13:05
// PM" counts as damaged.
TEST_F(CallerIdTest, ElapsedMinutesAndTheirColour) {
    struct Case {
        const char* saved;
        int hour, minute;
        std::optional<int> minutes;  // none for a damaged time
        std::optional<forms::Color> color;
    } cases[] = {{"14:05", 14, 47, 42, forms::colors::Yellow}, {"14:05", 14, 40, 35, forms::colors::Green},
                 {"14:05", 14, 41, 36, forms::colors::Yellow}, {"14:05", 14, 55, 50, forms::colors::Yellow},
                 {"14:05", 14, 56, 51, forms::colors::Red},    {"23:50", 0, 10, -1420, std::nullopt},
                 {"2:05 PM", 14, 47, 42, forms::colors::Yellow},
                 {"99:99", 14, 47, std::nullopt, std::nullopt},  {"14:75", 14, 47, std::nullopt, std::nullopt},
                 {"-1e300:5", 14, 47, std::nullopt, std::nullopt}, {"14", 14, 47, std::nullopt, std::nullopt},
                 {"", 14, 47, std::nullopt, std::nullopt},       {"13:05 PM", 14, 47, std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<int> m = MinutesSinceOrder(c.saved, c.hour, c.minute);
        EXPECT_EQ(m, c.minutes) << c.saved;
        // A damaged time has no minutes to pass on, so a colour is asked for only when there is a
        // value.
        if (m) {
            EXPECT_EQ(ElapsedTimeColor(*m), c.color) << c.saved;
        }
    }
}

// An unreadable time does not keep the window from opening. The label names the bill in place of
// the minutes, and Label4 keeps the black set beforehand because no colour can be worked out.
TEST_F(CallerIdTest, DamagedTimeNamesTheBillInsteadOfMinutes) {
    writeOrders({{"7000001", "PICK UP", "OTHER", "13:00"}, {"1231234", "DELIVERY", "ANNA BELL", "99:99"}});
    g().gCallbackList = "7000001,\r\n1231234,";
    setNow("2026-05-14 14:47:30");
    f4().Label4.setForeColor(forms::colors::Black);
    callerId().setText("1231234");
    ASSERT_TRUE(window().Visible());
    EXPECT_EQ(window().lblBillNumber.Caption(), " 2");
    EXPECT_EQ(window().lblTimeSince.Caption(), "Time of bill 2 is damaged");
    EXPECT_EQ(f4().Label4.ForeColor(), forms::colors::Black);
}

// Computing the total closes the window without a click on either of its buttons.
TEST_F(CallerIdTest, OrderTotalHidesTheWindow) {
    writeOrders({{"1231234", "DELIVERY", "ANNA BELL", "14:05"}});
    g().gCallbackList = "1231234,";
    callerId().setText("1231234");
    ASSERT_TRUE(window().Visible());
    ComputeOrderTotal(p());
    EXPECT_FALSE(window().Visible());
}

}  // namespace
}  // namespace tav::test
