// Street completion on the panel, the street pick, adding a street, and the address keyboard.
#include "customers/frmAddStreetName.h"
#include "customers/frmKeyboardAddress.h"
#include "customers_fixture.h"
#include "support/damaged_database.h"

namespace tav::test {
namespace {

using forms::user::click;
using forms::user::key;
using forms::user::tapRow;
using forms::user::typeText;

class StreetsTest : public CustomersTest {
protected:
    // Finds a row by its whole text, so the tests don't depend on the order of the list. A missing
    // street is recorded as a failure, but the test runs on with -1.
    int row(forms::ListBox& l, const std::string& street) {
        for (int i = 0; i < l.ListCount(); ++i)
            if (l.List(i) == street) return i;
        ADD_FAILURE() << street << " is not listed";
        return -1;
    }
    // Types into the panel's address and picks a street from the list by a tap.
    std::string typeAndPick(const std::string& typed, const std::string& street, bool deleteKey = false) {
        // The order type comes first, since the list takes no pick without one. The clear() at the
        // end enables the list again, so one test can call this several times; the address is read
        // before that call empties it.
        chooseType(f4().dbpush6);
        EXPECT_EQ(typeText(f4().address, typed), "");
        if (deleteKey) {
            EXPECT_EQ(key(f4().address, forms::keys::Delete), "");
        }
        EXPECT_EQ(tapRow(f4().List3, row(f4().List3, street)), "");
        std::string result = f4().address.Text();
        clear();
        return result;
    }
};

TEST_F(StreetsTest, TypedLettersScrollTheListToTheFirstMatchingStreet) {
    chooseType(f4().dbpush6);
    forms::ListBox& list = f4().List3;
    ASSERT_EQ(typeText(f4().address, "12 ma"), "");
    // The prefix leaves out the house number and the blank and keeps the case as typed. The match
    // ignores case: ma finds MACLEAN.
    EXPECT_EQ(g().gStreetPrefix, "ma");
    EXPECT_EQ(list.List(list.TopIndex()), "MACLEAN");
    ASSERT_EQ(typeText(f4().address, "i"), "");
    EXPECT_EQ(list.List(list.TopIndex()), "MAIN ST");
    ASSERT_EQ(typeText(f4().address, "x"), "");  // no street begins with MAIX: the list stays
    EXPECT_EQ(list.List(list.TopIndex()), "MAIN ST");
    // Two Backspaces take the prefix from maix to mai and then to ma, so it follows the text both
    // ways.
    ASSERT_EQ(key(f4().address, forms::keys::Back), "");
    ASSERT_EQ(key(f4().address, forms::keys::Back), "");
    EXPECT_EQ(g().gStreetPrefix, "ma");

    // More streets counted than the list holds (after the maintenance screen's changes): the
    // completion stops at the list's last row.
    g().gStreetCount = 500;
    // The prefix is now mazz, which no street matches. A scan trusting the count of 500 would read
    // rows that the list does not have.
    ASSERT_EQ(typeText(f4().address, "zz"), "");
    EXPECT_EQ(list.List(list.TopIndex()), "MAIN ST");
}

TEST_F(StreetsTest, PickReplacesTheTypedLetters) {
    // The two letters typed give way to the street, and a blank follows it. With nothing typed
    // after the house number, as in "12 ", nothing is replaced.
    EXPECT_EQ(typeAndPick("12 ma", "MAIN ST"), "12 MAIN ST ");
    EXPECT_EQ(typeAndPick("12 MAIN ST", "MAIN ST"), "12 MMAIN ST ");
    EXPECT_EQ(typeAndPick("12 ", "MAIN ST"), "12 MAIN ST ");
    // An empty address takes the bare street, without the blank at the end.
    EXPECT_EQ(typeAndPick("", "MAIN ST"), "MAIN ST");
    // Once Delete was pressed the pick replaces nothing: MAIN ST is appended directly to 12 MA,
    // with no blank after it.
    EXPECT_EQ(typeAndPick("12 MA", "MAIN ST", true), "12 MAMAIN ST");
}

TEST_F(StreetsTest, OnePickPerOrderAndNoneWithoutAnOrderType) {
    forms::ListBox& list = f4().List3;
    // Without an order type the tap itself succeeds but writes nothing, and it does not use up the
    // one pick of the order.
    ASSERT_EQ(tapRow(list, row(list, "OAK AVE")), "");
    EXPECT_EQ(f4().address.Text(), "");
    chooseType(f4().dbpush6);
    ASSERT_EQ(tapRow(list, row(list, "ELM ST")), "");  // still armed
    EXPECT_EQ(f4().address.Text(), "ELM ST");
    EXPECT_FALSE(list.Enabled());
    EXPECT_TRUE(f4().secaddress.hasFocus());
    // The pick has disabled the list, so this tap is refused and tapRow returns a text instead of
    // an empty string. clear() enables the list for the next order.
    EXPECT_NE(tapRow(list, row(list, "OAK AVE")), "");
    clear();
    EXPECT_TRUE(list.Enabled());

    // Esc hands over to the row on top, Enter picks it; arrow keys only move.
    chooseType(f4().dbpush6);
    ASSERT_EQ(typeText(f4().address, "12 o"), "");
    // Esc moves the focus and makes the top row current, but leaves the address alone; the street
    // is written by Enter, which replaces the typed o.
    ASSERT_EQ(key(f4().address, forms::keys::Escape), "");
    EXPECT_TRUE(list.hasFocus());
    EXPECT_EQ(list.Text(), "OAK AVE");
    EXPECT_EQ(f4().address.Text(), "12 o");
    ASSERT_EQ(key(list, forms::keys::Return), "");
    EXPECT_EQ(f4().address.Text(), "12 OAK AVE ");
}

TEST_F(StreetsTest, AddStreetNameProposesAddsAndRefuses) {
    struct Case {
        const char* address;
        // A leading house number is dropped from the proposal. One word that begins with a digit,
        // such as 123 or 1A, leaves nothing to propose.
        const char* proposal;
    } cases[] = {{"12 MAIN ST", "MAIN ST"}, {"123", ""}, {"1A", ""}, {"ELM", "ELM"}};
    for (const Case& c : cases) EXPECT_EQ(ProposedStreetName(c.address), c.proposal) << c.address;

    chooseType(f4().dbpush6);
    f4().address.setText("4 birch rd");
    ASSERT_EQ(click(f4().lblAddStreetName), "");
    auto& w = p().form<frmAddStreetName>();
    EXPECT_TRUE(w.Visible());
    // The proposal keeps the case as typed. The name appears in upper case in the list and in the
    // file once it has been added.
    EXPECT_EQ(w.txtStreetName.Text(), "birch rd");
    EXPECT_TRUE(w.txtStreetName.hasFocus());

    // One letter is refused before the Yes/No question is asked, so a single reply is enough here.
    w.txtStreetName.setText("A");
    answer();
    ASSERT_EQ(click(w.cmdAdd), "");
    EXPECT_EQ(lastMessage()->text, "Please enter a valid street name.");
    w.txtStreetName.setText("birch rd");
    answer(forms::Answer::No);
    ASSERT_EQ(click(w.cmdAdd), "");
    EXPECT_TRUE(w.Visible());
    // Replies are used in the order queued: Yes for the question, then one for the message that
    // reports success.
    answer(forms::Answer::Yes);
    answer();
    ASSERT_EQ(click(w.cmdAdd), "");
    EXPECT_EQ(lastMessage()->text, "Street name has been successfully added.\n");
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(w.txtStreetName.Text(), "");
    EXPECT_TRUE(f4().dbpushok.hasFocus());
    EXPECT_GE(row(f4().List3, "BIRCH RD"), 0);
    // Reads the file through its own data source, which shows that the street was stored and not
    // merely put in the panel's list.
    db::DataSource ds;
    ds.setDatabaseName(hostPath(std::string(kData) + "streets.mdb"));
    ds.setRecordSource("streets");
    ASSERT_TRUE(ds.Refresh());
    EXPECT_TRUE(ds.recordset().FindFirst("street", "BIRCH RD"));
}

class AddressKeyboardTest : public StreetsTest {
protected:
    frmKeyboardAddress& k() { return p().form<frmKeyboardAddress>(); }
    // Finds a key by its caption. It must return void, because ASSERT_EQ and FAIL leave the
    // function without a value; they end this helper, not the test that called it.
    void press(const std::string& caption) {
        for (int i = 0; i <= 49; ++i)
            if (k().butLetter(i).Caption() == caption) {
                ASSERT_EQ(click(k().butLetter(i)), "");
                return;
            }
        FAIL() << "no key " << caption;
    }
};

TEST_F(AddressKeyboardTest, PhoneFieldTakesDigitsOnlyAndOkCopiesBack) {
    chooseType(f4().dbpush6);
    f4().phonenum.setText("12345678");
    f4().comment.setCaption(std::string(40, 'C'));
    host.queueModalStep([&] {
        // Opening the keyboard cuts what it copies from the panel: eight digits to seven, and the
        // comment of 40 characters to 32.
        EXPECT_EQ(k().phonenum.Text(), "1234567");
        EXPECT_EQ(k().comment.Text(), std::string(32, 'C'));
        EXPECT_EQ(k().currentField(), &k().phonenum);
        k().phonenum.setText("12");
        // Puts the cursor at the end, so that the keys below append to 12.
        k().phonenum.setSelStart(2);
        for (const char* refused : {"A", "-", ".", " ", "ENTER"}) press(refused);
        EXPECT_EQ(k().phonenum.Text(), "12");
        // From 12 the keys give 125, then 12 again after the backspace, then 123.
        press("5");
        press("<-BACKSPACE");
        press("3");
        EXPECT_EQ(k().phonenum.Text(), "123");
        ASSERT_EQ(click(k().nametxt), "");  // the keys now go to the name
        press("Z");
        ASSERT_EQ(click(k().Command1), "");
    });
    ASSERT_EQ(forms::user::dblClick(f4().phonenum), "");
    EXPECT_EQ(f4().phonenum.Text(), "123");
    EXPECT_EQ(f4().nametxt.Text(), "Z");
    // Ok copies the shortened comment back, so the panel now holds 32 characters as well.
    EXPECT_EQ(f4().comment.Caption(), std::string(32, 'C'));
    EXPECT_EQ(k().phonenum.Text(), "");
}

TEST_F(AddressKeyboardTest, StreetScrollAndPick) {
    struct Case {
        const char* address;
        const char* result;
    } cases[] = {{"12 MA", "12 MAIN ST "}, {"12 ", "12 MAIN ST "}, {"12", "12MAIN ST "}, {"", "MAIN ST"}};
    for (const Case& c : cases) {
        chooseType(f4().dbpush6);
        f4().address.setText(c.address);
        // The step is queued before OpenAddressKeyboard, which returns once the step has closed
        // the keyboard with Ok.
        host.queueModalStep([&] {
            forms::ListBox& l = k().lstStreets;
            ASSERT_EQ(tapRow(l, row(l, "MAIN ST")), "");
            EXPECT_FALSE(l.Enabled());
            ASSERT_EQ(click(k().Command1), "");
        });
        OpenAddressKeyboard(p(), 3);
        EXPECT_EQ(f4().address.Text(), c.result) << c.address;
        clear();
    }
    // Digits and blanks are ignored by the scroll.
    k().address.setText("12 MAI");
    EXPECT_EQ(k().lstStreets.List(k().lstStreets.TopIndex()), "MAIN ST");
    k().address.setText("12 MA");
    EXPECT_EQ(k().lstStreets.List(k().lstStreets.TopIndex()), "MACLEAN");
    k().address.setText("12 3");
    // 12 3 holds no letters to search for, so the list stays where MA had put it.
    EXPECT_EQ(k().lstStreets.List(k().lstStreets.TopIndex()), "MACLEAN");
    k().address.setText("");

    // After the Delete key in the panel's address the pick appends.
    chooseType(f4().dbpush6);
    f4().address.setText("12 MA");
    // Sets the flag directly instead of pressing Delete in the panel's address box.
    g().gAddressDeleteKey = 1;
    host.queueModalStep([&] {
        ASSERT_EQ(tapRow(k().lstStreets, row(k().lstStreets, "MAIN ST")), "");
        ASSERT_EQ(click(k().Command2), "");  // CANCEL leaves the panel
    });
    OpenAddressKeyboard(p(), 3);
    // The pick changed the keyboard's own address box. CANCEL copies nothing back, and the Delete
    // flag survives for the panel.
    EXPECT_EQ(f4().address.Text(), "12 MA");
    EXPECT_EQ(g().gAddressDeleteKey, 1);
}

TEST_F(AddressKeyboardTest, SearchFillsTheKeyboard) {
    host.queueModalStep([&] {
        k().phonenum.setText("1231234");
        ASSERT_EQ(click(k().dbpushpic4), "");
        EXPECT_EQ(k().lblCustomerFound.Caption(), "Customer Found !!!");
        EXPECT_EQ(k().nametxt.Text(), "ANNA BELL");
        EXPECT_EQ(k().comment.Text(), "RING TWICE");
        ASSERT_EQ(click(k().Command1), "");
    });
    OpenAddressKeyboard(p(), 1);
    EXPECT_EQ(g().gCustomerOnFile, kTrue);
    EXPECT_EQ(f4().nametxt.Text(), "ANNA BELL");
    // The call is counted when Ok takes the customer over, 5 to 6. The new count goes to the
    // record, while the panel's count label stays empty.
    EXPECT_EQ(*(*record(kName, "1231234"))[5], "6");
    EXPECT_EQ(f4().pcalls.Caption(), "");
}

// A search on the keyboard given up with CANCEL: the customer found is not counted, and the
// panel's customer stays the one it was (a new caller), so its Ok cannot write into the other.
TEST_F(AddressKeyboardTest, SearchThenCancelLeavesNoTrace) {
    chooseType(f4().dbpush6);
    // The number is set without a search, so JOE is on the panel but no customer is on file.
    f4().phonenum.setText("1239999");
    f4().nametxt.setText("JOE");
    // The whole file is kept for a byte comparison, so a write to another record or field would
    // show as well.
    const std::string database = readFile(kName);
    host.queueModalStep([&] {
        k().phonenum.setText("1231234");
        ASSERT_EQ(click(k().dbpushpic4), "");
        EXPECT_EQ(k().nametxt.Text(), "ANNA BELL");
        ASSERT_EQ(click(k().Command2), "");
    });
    OpenAddressKeyboard(p(), 1);
    EXPECT_EQ(g().gCustomerOnFile, kFalse);
    EXPECT_EQ(f4().nametxt.Text(), "JOE");
    EXPECT_TRUE(readFile(kName) == database);
    EXPECT_EQ(*(*record(kName, "1231234"))[5], "5");
}

// A damaged streets.mdb (random bytes over one of its pages) stops the start-up naming it, instead
// of starting with the streets before the damage.
class DamagedStreetsTest : public ProgramFixture {};
// The program is started by the test itself, since the file must be damaged before start() reads
// it.
TEST_F(DamagedStreetsTest, ADamagedStreetListStopsTheStartUpNamingIt) {
    layOutMinimalShop();
    ASSERT_TRUE(writeDamagedStreets(hostPath(std::string(kData) + "streets.mdb")));
    // Makes sure that the damage took effect, so the refusal below can be put down to it.
    ASSERT_NE(integrityOf(hostPath(std::string(kData) + "streets.mdb")), "ok");
    answer();
    EXPECT_FALSE(start());
    ASSERT_NE(lastMessage(), nullptr);
    // The message gives the path as the program knows it, not the host path under which the test
    // wrote the file.
    EXPECT_NE(lastMessage()->text.find("c:\\tavolena\\data\\streets.mdb"), std::string::npos) << lastMessage()->text;
}

}  // namespace
}  // namespace tav::test
