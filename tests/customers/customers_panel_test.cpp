// The order-type and customer panel: order types and keys, Ok's add and update rules, the
// comment button, the map link, the clock and reopening the panel.
#include "back_office/password.h"
#include "customers/frmKeyboardAddress.h"
#include "customers_fixture.h"
#include "program/dates.h"

namespace tav::test {
namespace {

using forms::user::click;
using forms::user::key;
using forms::user::typeText;

// The focus depends on how full the phone box is. With fewer than seven digits an order-type
// button goes to the phone box; with seven, pick up goes on to the name and delivery to the
// address.
TEST_F(CustomersTest, OrderTypeButtonsAndKeysMoveTheFocus) {
    chooseType(f4().dbpush5);
    EXPECT_EQ(f4().Label17.Caption(), "PICK UP");
    EXPECT_TRUE(f4().phonenum.hasFocus());
    // Six digits are one short, so pressing the button again leaves the focus here. The seventh
    // digit, set below, lets the same button move on to the name.
    f4().phonenum.setText("123456");
    chooseType(f4().dbpush5);
    EXPECT_TRUE(f4().phonenum.hasFocus());
    f4().phonenum.setText("1234567");
    chooseType(f4().dbpush5);
    EXPECT_TRUE(f4().nametxt.hasFocus());
    chooseType(f4().dbpush6);
    EXPECT_TRUE(f4().address.hasFocus());
    chooseType(f4().dbpush4);
    EXPECT_EQ(f4().Label17.Caption(), "WALK IN");
    EXPECT_TRUE(f4().nametxt.hasFocus());

    clear();
    ASSERT_TRUE(f4().txtFocusMonitor.hasFocus());
    // A digit key in txtFocusMonitor works like an order-type button. The phone box is empty again
    // after clear(), so delivery stops there instead of going to the address.
    ASSERT_EQ(key(f4().txtFocusMonitor, '3'), "");
    EXPECT_EQ(f4().Label17.Caption(), "DELIVERY");
    EXPECT_TRUE(f4().phonenum.hasFocus());
    // Only digits and Backspace reach the phone box.
    ASSERT_EQ(typeText(f4().phonenum, "12a-3"), "");
    // The letter and the dash are dropped without an error: five keys typed, three digits kept.
    EXPECT_EQ(f4().phonenum.Text(), "123");
    // Alt+L clears.
    ASSERT_EQ(key(f4().phonenum, 'L', forms::kAltMask), "");
    EXPECT_EQ(f4().Label17.Caption(), "");
    EXPECT_EQ(f4().phonenum.Text(), "");
}

// With no order type chosen, one Enter both selects WALK IN and accepts the panel: it closes, the
// main form is enabled with its small button shown, and no customer row is added.
TEST_F(CustomersTest, EnterInTheFreshPanelIsAWalkIn) {
    const int64_t before = rows(kName);
    ASSERT_EQ(key(f4().txtFocusMonitor, forms::keys::Return), "");
    EXPECT_EQ(f4().Label17.Caption(), "WALK IN");
    EXPECT_FALSE(f4().Visible());
    EXPECT_TRUE(f1().Enabled());
    EXPECT_TRUE(f1().dbpush_smlpic.Visible());
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());
    EXPECT_EQ(rows(kName), before);
}

// Two separate reasons to store nothing: a walk-in is not stored even with a number and a name,
// and a pick-up is not stored when the number has no name beside it. Both numbers begin with 123,
// so they belong to kName and counting its rows covers both.
TEST_F(CustomersTest, OkStoresNothingForWalkInsOrAPhoneNumberAlone) {
    const int64_t before = rows(kName);
    chooseType(f4().dbpush4);
    f4().phonenum.setText("1230001");
    f4().nametxt.setText("WALKER");
    ok();
    EXPECT_FALSE(f4().Visible());
    clear();
    chooseType(f4().dbpush5);
    f4().phonenum.setText("1230002");
    ok();
    EXPECT_FALSE(f4().Visible());
    EXPECT_EQ(rows(kName), before);
    // An invalid number keeps the panel open.
    clear();
    chooseType(f4().dbpush6);
    f4().phonenum.setText("0");
    // The reply has to be queued before ok(), because the error message is shown and answered
    // inside that call.
    answer();
    ok();
    EXPECT_TRUE(f4().Visible());
    EXPECT_TRUE(f4().phonenum.hasFocus());
}

TEST_F(CustomersTest, OkSavesAKnownCustomersChangesInUpperCase) {
    chooseType(f4().dbpush6);
    search("7480001");
    f4().address.setText("22 king st");
    ok();
    auto r = record(kName748, "7480001");
    ASSERT_TRUE(r);
    EXPECT_EQ(*(*r)[1], "CARL");
    // Typed in lower case, stored in upper case. The row count of 1 below shows that the found
    // record was updated and not added a second time.
    EXPECT_EQ(*(*r)[2], "22 KING ST");
    EXPECT_EQ(*(*r)[3], " ");
    EXPECT_EQ(*(*r)[4], " ");
    EXPECT_EQ(rows(kName748), 1);

    // Another number on the panel is another customer: the one found keeps its record, and
    // the number gets its own.
    ASSERT_EQ(click(f1().dbpush_smlpic), "");
    // Only the number changes; CARL and the address are still in the boxes. Ok therefore adds a
    // second record with the name CARL and leaves 7480001 as it was.
    f4().phonenum.setText("7480009");
    ok();
    EXPECT_EQ(*(*record(kName748, "7480001"))[2], "22 KING ST");
    ASSERT_TRUE(record(kName748, "7480009"));
    EXPECT_EQ(*(*record(kName748, "7480009"))[1], "CARL");
    EXPECT_EQ(rows(kName748), 2);

    // Reopened and accepted again, the same record is written, never another one.
    ASSERT_EQ(click(f1().dbpush_smlpic), "");
    // The add made 7480009 the panel's customer, so the new name must land there. Had Ok still
    // pointed at the first customer found, 7480001 would become CARL JR.
    f4().nametxt.setText("CARL JR");
    ok();
    EXPECT_EQ(*(*record(kName748, "7480009"))[1], "CARL JR");
    EXPECT_EQ(*(*record(kName748, "7480001"))[1], "CARL");
    EXPECT_EQ(rows(kName748), 2);
}

// The backup closes and reopens the customer database mid-order, which makes its first record
// current: the panel's Ok and the count correction still act on the customer that was found.
TEST_F(CustomersTest, ReopenedCustomerDatabaseKeepsTheFoundCustomer) {
    chooseType(f4().dbpush6);
    search("1232222");  // FIRST, the fourth record: 2 -> 3
    ok();
    f1().Data4.Close();
    ASSERT_TRUE(f1().Data4.Refresh());
    ASSERT_EQ(click(f1().dbpush_smlpic), "");
    ASSERT_EQ(click(f4().pcalls), "");
    EXPECT_EQ(f4().pcalls.Caption(), "2");
    f4().nametxt.setText("FIRST AGAIN");
    ok();
    auto first = record(kName, "1231234");
    EXPECT_EQ(*(*first)[1], "ANNA BELL");
    // A count of 5 shows that the correction passed this record by, although the reopening had
    // made it current; otherwise it would read 4.
    EXPECT_EQ(*(*first)[5], "5");
    auto found = record(kName, "1232222");
    EXPECT_EQ(*(*found)[1], "FIRST AGAIN");
    // Raised from 2 to 3 by the search and lowered to 2 again by the correction made after the
    // reopening.
    EXPECT_EQ(*(*found)[5], "2");
    EXPECT_EQ(rows(kName), 6);
}

TEST_F(CustomersTest, OkKeepsTheFurtherLinesOfAStoredComment) {
    chooseType(f4().dbpush6);
    search("1231234");
    // Changing the name forces the record to be written. The panel's label shows just RING TWICE,
    // so writing the label back would lose SIDE DOOR.
    f4().nametxt.setText("ANNA BELLE");
    ok();
    auto r = record(kName, "1231234");
    EXPECT_EQ(*(*r)[1], "ANNA BELLE");
    EXPECT_EQ(*(*r)[4], "RING TWICE\r\nSIDE DOOR");
}

TEST_F(CustomersTest, OkChangesNoRecordWhileARecalledOrderIsEdited) {
    chooseType(f4().dbpush6);
    search("7480001");
    // Set after the search, so a customer is on file and the address differs from the record.
    // Without this flag Ok would save the change.
    g().gEditingOrder = 1;
    f4().address.setText("CHANGED");
    ok();
    EXPECT_EQ(*(*record(kName748, "7480001"))[2], "1 MAIN ST");
}

TEST_F(CustomersTest, KeyboardSearchThatFindsNobodyMakesOkAddANewCustomer) {
    chooseType(f4().dbpush6);
    search("7480001");
    // The failed search clears the on-file mark left by the search before it. Ok then takes the
    // add path, and DORA gets her own record instead of replacing CARL.
    LookupCustomerOnKeyboard(p(), "7480005");
    EXPECT_EQ(g().gCustomerOnFile, kFalse);
    f4().phonenum.setText("7480005");
    f4().nametxt.setText("DORA");
    ok();
    EXPECT_EQ(*(*record(kName748, "7480001"))[1], "CARL");
    EXPECT_EQ(*(*record(kName748, "7480005"))[1], "DORA");
}

TEST_F(CustomersTest, AcceptCustomerLeavesTheSecondAddressAsStored) {
    chooseType(f4().dbpush6);
    f4().phonenum.setText("1231234");
    // FindCustomer counts the call like the panel's own search: 5 becomes 6.
    f1().FindCustomer();
    EXPECT_EQ(f4().pcalls.Caption(), "6");
    f4().secaddress.setText("OTHER");
    f4().address.setText("6 ELM ST");
    f1().AcceptCustomer();
    auto r = record(kName, "1231234");
    EXPECT_EQ(*(*r)[2], "6 ELM ST");
    // AcceptCustomer writes the changed address but not the second one: OTHER stays in the box and
    // the record keeps APT 9.
    EXPECT_EQ(*(*r)[3], "APT 9");
    EXPECT_FALSE(f4().Visible());
    EXPECT_TRUE(f1().dbpush_smlpic.Visible());
}

TEST_F(CustomersTest, CommentButtonNeedsACustomerOnFile) {
    chooseType(f4().dbpush6);
    search("1230000");
    answer();
    ASSERT_EQ(click(f4().Command1), "");
    EXPECT_EQ(lastMessage()->text, "Customer comments can only be viewed when a customer account is retrieved.");

    // On file: the address keyboard opens on the comment; its OK writes the comment back.
    search("1231234");
    // Queued before the click, because the keyboard is modal: the click returns only after this
    // step has run and closed it.
    host.queueModalStep([&] {
        auto& k = p().form<frmKeyboardAddress>();
        EXPECT_EQ(k.currentField(), &k.comment);
        EXPECT_EQ(k.comment.Text(), "RING TWICE");
        // RING TWICE has 10 characters, so position 10 is its end and the comma is appended.
        k.comment.setSelStart(10);
        ASSERT_EQ(click(k.butLetter(45)), "");  // ","
        ASSERT_EQ(click(k.Command1), "");
    });
    ASSERT_EQ(click(f4().Command1), "");
    EXPECT_EQ(f4().comment.Caption(), "RING TWICE,");
    // Proves that the keyboard opened and the step ran. Left in the queue, its expectations would
    // be skipped without a failure.
    EXPECT_EQ(host.pendingModalSteps(), 0u);
}

TEST_F(CustomersTest, MapLinkCarriesTheEncodedAddressAsOneArgument) {
    chooseType(f4().dbpush6);
    f4().address.setText("12 \"A&B\" ST");
    ASSERT_EQ(click(f4().picGoogleMaps), "");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, "xdg-open");
    ASSERT_EQ(started[0].args.size(), 1u);
    // The blank becomes %20, the quote %22 and the ampersand %26. An ampersand left as it is would
    // end the q parameter and cut the address short.
    EXPECT_EQ(started[0].args[0], "https://maps.example/?q=12%20%22A%26B%22%20ST");
    // Letters, the dash, dot, underscore and tilde pass unchanged. The slash is encoded, and the
    // two UTF-8 bytes of the last character are encoded one by one.
    EXPECT_EQ(PercentEncode("a-b._~/\xC3\xA9"), "a-b._~%2F%C3%A9");
}

TEST_F(CustomersTest, ClockStopsOnceAnOrderTypeIsChosen) {
    const std::string atStart = f4().Label18.Caption();
    EXPECT_EQ(atStart, PanelClockText(clock.now()));
    clock.advance(65);
    p().fireDueTimers();
    EXPECT_EQ(f4().Label18.Caption(), PanelClockText(clock.now()));
    const std::string shown = f4().Label18.Caption();
    chooseType(f4().dbpush5);
    // The same advance that moved the caption above; with an order type chosen the text must now
    // stay as it was.
    clock.advance(65);
    p().fireDueTimers();
    EXPECT_EQ(f4().Label18.Caption(), shown);
}

TEST_F(CustomersTest, SmallButtonReopensThePanelWithItsContents) {
    chooseType(f4().dbpush6);
    search("7480001");
    ok();
    ASSERT_EQ(click(f1().dbpush_smlpic), "");
    EXPECT_TRUE(f4().Visible());
    EXPECT_FALSE(f1().Enabled());
    EXPECT_FALSE(f1().dbpush_smlpic.Visible());
    // The order type and the full number are kept too, so the focus goes to the address, as it
    // does after the delivery button.
    EXPECT_TRUE(f4().address.hasFocus());
    EXPECT_EQ(f4().nametxt.Text(), "CARL");
}

TEST_F(CustomersTest, PaymentPicturesSelectTheirOption) {
    chooseType(f4().dbpush6);
    ASSERT_EQ(click(f4().Picture2), "");
    EXPECT_TRUE(f4().MASTERCARD.Value());
    EXPECT_FALSE(f4().Option1.Value());
    EXPECT_TRUE(f4().address.hasFocus());
    f4().phonenum.SetFocus();
    // MASTERCARD is already selected here. The focus must still leave the phone box, so the move
    // cannot depend on the option changing.
    ASSERT_EQ(click(f4().Picture2), "");
    EXPECT_TRUE(f4().address.hasFocus());
}

TEST_F(CustomersTest, RetrieveAsksForThePasswordOnlyWhenTheSettingIsExactlyYes) {
    // The setting is compared with its case: YES asks for no password, while yes, set below, does.
    g().gRetrievePasswordRequired = "YES";
    f4().Text2.setText("0");
    answer();  // no bill today: RetrieveOrder refuses at once, without the password
    ASSERT_EQ(key(f4().Text2, forms::keys::Return), "");
    EXPECT_FALSE(p().form<password>().Visible());

    g().gRetrievePasswordRequired = "yes";
    f4().Text2.setText("5");
    // The password comes before the order is looked up, so bill 5 need not exist for this part.
    ASSERT_EQ(click(f4().Retrieve), "");
    EXPECT_EQ(g().gPasswordAction, 7);
    EXPECT_TRUE(p().form<password>().Visible());
    EXPECT_TRUE(p().form<password>().Text1.hasFocus());
    EXPECT_FALSE(f1().Enabled());
}

}  // namespace
}  // namespace tav::test
