// A user's touches and keys: what they are refused for and the events they run, in order.

#include <string>
#include <vector>

#include "support/forms_fixture.h"
#include "platform/forms/user_input.h"

namespace tav::forms {
namespace {

using Log = std::vector<std::string>;

// A form with one control of nearly every kind, whose handlers write what they receive into the
// form's own log. Tests drive it through the user:: functions and compare the log with the
// expected order of events.
struct Screen : Form {
    explicit Screen(Application& a) : Form(a, "Screen") {
        // Hooks the common handlers of one control. The name is copied into each lambda because
        // the handlers run long after this call has returned.
        auto trace = [this](Control& c) {
            std::string n = c.name();
            c.GotFocus = [this, n] { log.push_back(n + ".GotFocus"); };
            c.LostFocus = [this, n] { log.push_back(n + ".LostFocus"); };
            c.MouseDown = [this, n](int b, int, int, int y) {
                log.push_back(n + ".MouseDown " + std::to_string(b) + " " + std::to_string(y));
            };
            c.MouseUp = [this, n](int b, int, int, int) { log.push_back(n + ".MouseUp"); };
            c.Click = [this, n] { log.push_back(n + ".Click"); };
        };
        // ok, esc, clear and inPanel are left out, so their focus and mouse events do not appear
        // in any log.
        for (Control* c : std::vector<Control*>{&btn, &txt, &lst, &chk, &opt1, &opt2}) trace(*c);
        // Replaces the traced handler, as the Click below does. Logging ListIndex from within
        // MouseDown shows whether the row was selected before or after the event.
        lst.MouseDown = [this](int b, int, int, int y) {
            log.push_back("lst.MouseDown " + std::to_string(b) + " " + std::to_string(y) + " at " +
                          std::to_string(lst.ListIndex()));
        };
        lst.Click = [this] { log.push_back("lst.Click " + std::to_string(lst.ListIndex())); };
        txt.Change = [this] { log.push_back("txt.Change " + txt.Text()); };
        txt.KeyDown = [this](int& k, int) { log.push_back("txt.KeyDown " + std::to_string(k)); };
        // The character is passed by reference, so the handler decides what gets inserted: 'x'
        // arrives as 120 and goes on as 88, 'X', while '-' becomes 0 and inserts nothing. It is
        // logged first, so the log shows the value as it arrived.
        txt.KeyPress = [this](int& a) {
            log.push_back("txt.KeyPress " + std::to_string(a));
            if (a >= 'a' && a <= 'z') a -= 32;  // upper case
            if (a == '-') a = 0;                // dropped
        };
        ok.setDefault(true);
        ok.Click = [this] { log.push_back("ok.Click"); };
        esc.setCancel(true);
        esc.Click = [this] { log.push_back("esc.Click"); };
        clear.setCaption("&Clear");
        clear.Click = [this] { log.push_back("clear.Click"); };
        mnuF12.setShortcut(keys::F12);
        mnuF12.Click = [this] { log.push_back("mnuF12.Click"); };
        // This font gives rows of 295 twips, so the height set below shows four of the six rows,
        // and the list can scroll by up to two.
        lst.setFontSize(12);
        lst.setFontBold(true);
        lst.setHeight(295 * 4);
        for (int i = 0; i < 6; ++i) lst.AddItem("LINE " + std::to_string(i));
    }
    // Runs ahead of the control's own handler, and only with KeyPreview on. Setting the key to 0
    // ends it there: the control gets neither KeyDown nor KeyPress.
    void Form_KeyDown(int& k, int shift) override {
        log.push_back("Form.KeyDown " + std::to_string(k));
        if (k == keys::F5) k = 0;  // the form takes F5
    }
    void Form_KeyPress(int& a) override { log.push_back("Form.KeyPress " + std::to_string(a)); }
    Log log;
    CommandButton btn{*this, "btn"};
    TextBox txt{*this, "txt"};
    ListBox lst{*this, "lst"};
    CheckBox chk{*this, "chk"};
    OptionButton opt1{*this, "opt1"};
    OptionButton opt2{*this, "opt2"};
    CommandButton ok{*this, "ok"};
    CommandButton esc{*this, "esc"};
    CommandButton clear{*this, "clear"};
    PictureBox panel{*this, "panel"};
    CommandButton inPanel{*this, "inPanel"};
    Menu mnuFile{*this, "mnuFile", "&File"};
    // A child of mnuFile, which is declared before it so that it is already constructed when
    // passed as the parent. Disabling the parent puts this item out of reach as well.
    Menu mnuF12{*this, "mnuF12", "Price", &mnuFile};
};

// A second, almost empty form, used to cover Screen while it is shown modally.
struct Pad : Form {
    explicit Pad(Application& a) : Form(a, "Pad") {}
    CommandButton key1{*this, "key1"};
};

class FormsInput : public test::FormsTest {
protected:
    // Show puts the focus on btn, the first control, and logs that; the clear leaves an empty log.
    // The tests therefore start with the focus on btn, which explains the btn.LostFocus in several
    // expected logs.
    FormsInput() {
        s.inPanel.setContainer(&s.panel);
        s.Show();
        s.log.clear();
    }
    Screen& s = app.form<Screen>();
};

TEST_F(FormsInput, TouchesOnControlsAUserCannotReachAreRefusedWithAReason) {
    s.btn.setEnabled(false);
    EXPECT_EQ(user::click(s.btn), "Screen.btn is disabled");
    s.panel.setVisible(false);
    // inPanel itself is visible; the reason names the container that hides it. The menu item below
    // is likewise refused in the name of its parent.
    EXPECT_EQ(user::click(s.inPanel), "Screen.panel is hidden");
    s.mnuFile.setEnabled(false);
    EXPECT_EQ(user::chooseMenu(s.mnuF12), "Screen.mnuFile is disabled");
    // Since the shortcut is not taken, F12 arrives at the box as an ordinary key, the "txt.KeyDown
    // 123" in the log. Sending a key to txt does not move the focus there, so btn still has it.
    EXPECT_EQ(user::key(s.txt, keys::F12), "");  // the shortcut of a disabled menu does nothing
    s.setEnabled(false);
    EXPECT_EQ(user::typeText(s.txt, "A"), "Screen is disabled");
    s.setEnabled(true);

    Pad& pad = app.form<Pad>();
    // Runs while Pad is modal. A user's touch on Screen is refused, but a direct Click() from code
    // is not subject to that check, and Pad's own button can be pressed. Hiding Pad at the end
    // lets ShowModal return.
    host.queueModalStep([&] {
        EXPECT_EQ(user::tapRow(s.lst, 0), "Screen is below the modal form Pad");
        s.btn.setEnabled(true);
        s.btn.Click();  // code still works under the modal form
        EXPECT_EQ(user::click(pad.key1), "");
        pad.Hide();
    });
    pad.ShowModal();
    EXPECT_EQ(user::click(pad.key1), "Pad is hidden");
    // The modal form took the focus from btn, and gave it back silently when hidden.
    EXPECT_EQ(s.log, (Log{"txt.KeyDown 123", "btn.LostFocus", "btn.Click"}));
    EXPECT_EQ(app.focused(), &s.btn);
}

TEST_F(FormsInput, ClickMovesTheFocusThenRunsMouseEventsThenClick) {
    // Starts from a control other than btn, so that the click has to move the focus. Both focus
    // events come before MouseDown, and Click comes last, after MouseUp.
    s.txt.SetFocus();
    s.log.clear();
    EXPECT_EQ(user::click(s.btn), "");
    EXPECT_EQ(s.log, (Log{"txt.LostFocus", "btn.GotFocus", "btn.MouseDown 1 247", "btn.MouseUp", "btn.Click"}));
}

TEST_F(FormsInput, CheckBoxAndOptionButtonClicks) {
    user::click(s.chk);
    user::click(s.chk);
    // A write from code that changes the value runs Click too. The four chk clicks are thus three
    // by the user and this one, with the value going 0, 1, 0, 2, 0.
    s.chk.setValue(2);
    user::click(s.chk);  // grey clears
    EXPECT_EQ(s.chk.Value(), 0);
    user::click(s.opt1);
    user::click(s.opt1);  // a user's click on the set option runs Click again
    user::click(s.opt2);
    EXPECT_FALSE(s.opt1.Value());
    // The log also holds focus and mouse events, so just the clicks are picked out. Clearing opt1
    // by choosing opt2 adds no click for opt1.
    Log clicks;
    for (auto& e : s.log)
        if (e.find(".Click") != std::string::npos) clicks.push_back(e);
    EXPECT_EQ(clicks, (Log{"chk.Click", "chk.Click", "chk.Click", "chk.Click", "opt1.Click", "opt1.Click", "opt2.Click"}));
}

TEST_F(FormsInput, TypingInsertsAtTheCaretReplacingTheSelection) {
    s.txt.setText("ABCD");
    s.txt.setSelStart(1);
    s.txt.setSelLength(2);  // "BC"
    s.log.clear();
    // 'x' replaces "BC" and gives "AXD", '-' is dropped by the handler, and 'y' goes in after the
    // X, giving "AXYD" with the caret at 3. The dropped character still runs KeyDown and KeyPress,
    // but no Change.
    EXPECT_EQ(user::typeText(s.txt, "x-y"), "");
    EXPECT_EQ(s.txt.Text(), "AXYD");
    EXPECT_EQ(s.txt.SelStart(), 3);
    // KeyPreview is off: the form sees nothing. Each character: KeyDown, KeyPress, Change.
    EXPECT_EQ(s.log, (Log{"txt.KeyDown 88", "txt.KeyPress 120", "txt.Change AXD", "txt.KeyDown 189",
                          "txt.KeyPress 45", "txt.KeyDown 89", "txt.KeyPress 121", "txt.Change AXYD"}));

    // The caret is after the Y, so Backspace removes that and leaves it after the X. Home and
    // Delete then remove the A in front.
    user::key(s.txt, keys::Back);
    EXPECT_EQ(s.txt.Text(), "AXD");
    user::key(s.txt, keys::Home);
    user::key(s.txt, keys::Delete);
    EXPECT_EQ(s.txt.Text(), "XD");
    user::key(s.txt, keys::Back);  // at the start: nothing
    user::key(s.txt, keys::End);
    user::key(s.txt, keys::Delete);  // at the end: nothing
    EXPECT_EQ(s.txt.Text(), "XD");
    EXPECT_EQ(s.txt.SelStart(), 2);

    s.txt.setMaxLength(3);
    // Two characters are there and the limit is 3, so '1' is inserted and '2' is refused.
    user::typeText(s.txt, "12");  // only one fits
    EXPECT_EQ(s.txt.Text(), "XD1");
    s.txt.setLocked(true);
    s.log.clear();
    user::typeText(s.txt, "Q");
    EXPECT_EQ(s.txt.Text(), "XD1");
    EXPECT_EQ(s.log, (Log{"txt.KeyDown 81", "txt.KeyPress 81"}));  // a locked box still hears keys
}

// The platform takes Enter and Escape for the Default and Cancel buttons before any key event.
TEST_F(FormsInput, EnterAndEscapePressTheDefaultAndCancelButtons) {
    // With KeyPreview on the form would see any key event first, so the absence of Form.KeyDown
    // before ok.Click and esc.Click proves that no key event ran.
    s.setKeyPreview(true);
    user::key(s.txt, keys::Return);
    user::key(s.txt, keys::Escape);
    // btn has the key sent to it, so Enter clicks it rather than ok, and the form hears KeyDown
    // and KeyPress beforehand.
    user::key(s.btn, keys::Return);  // a focused button takes Enter itself
    EXPECT_EQ(s.log, (Log{"ok.Click", "esc.Click", "Form.KeyDown 13", "Form.KeyPress 13", "btn.Click"}));

    s.ok.setDefault(false);
    s.log.clear();
    // The single-line box hears the key but inserts nothing. Once MultiLine is set, the same key
    // inserts a line break of two characters.
    user::key(s.txt, keys::Return);  // no Default button: the box hears Enter
    EXPECT_EQ(s.txt.Text(), "");
    s.txt.setMultiLine(true);
    user::key(s.txt, keys::Return);
    EXPECT_EQ(s.txt.Text(), "\r\n");
    EXPECT_EQ(s.log.front(), "Form.KeyDown 13");
    EXPECT_EQ(s.log.back(), "txt.Change \r\n");
}

TEST_F(FormsInput, TabMovesTheFocusInTabIndexOrder) {
    s.txt.setTabIndex(1);
    s.btn.setTabIndex(2);
    s.lst.setTabIndex(3);
    s.txt.SetFocus();
    user::key(s.txt, keys::Tab);
    EXPECT_EQ(app.focused(), &s.btn);
    // Shift reverses the direction, back from index 2 to index 1.
    user::key(s.btn, keys::Tab, kShiftMask);
    EXPECT_EQ(app.focused(), &s.txt);
    // Tab is consumed by the focus move, so neither control may have logged a KeyDown for it.
    for (auto& e : s.log) EXPECT_EQ(e.find("KeyDown"), std::string::npos) << e;
}

TEST_F(FormsInput, KeyPreviewRunsFirstAndCanSwallowTheKey) {
    s.setKeyPreview(true);
    // F5 is key 116. The form logs it and sets it to 0, so the log has no txt.KeyDown for it. For
    // 'a' the two kinds of event interleave: form and box KeyDown, then form and box KeyPress,
    // then the Change with the upper-case letter.
    user::key(s.txt, keys::F5);
    user::typeText(s.txt, "a");
    EXPECT_EQ(s.log, (Log{"Form.KeyDown 116", "Form.KeyDown 65", "txt.KeyDown 65", "Form.KeyPress 97",
                          "txt.KeyPress 97", "txt.Change A"}));
}

TEST_F(FormsInput, MenuShortcutRunsTheMenuInsteadOfTheControlsKeyDown) {
    user::key(s.txt, keys::F12);
    EXPECT_EQ(s.log, (Log{"mnuF12.Click"}));
    EXPECT_EQ(user::chooseMenu(s.mnuF12), "");
    EXPECT_EQ(s.mnuFile.children(), (std::vector<Menu*>{&s.mnuF12}));
    // The bar lists top-level menus; mnuF12 appears among the children of mnuFile instead.
    EXPECT_EQ(s.menuBar(), (std::vector<Menu*>{&s.mnuFile}));
}

TEST_F(FormsInput, AltLetterPressesTheButtonWithThatAccessKey) {
    EXPECT_EQ(s.clear.accessKey(), 'C');
    // The key goes to txt, yet Alt with the letter marked by & in "&Clear" presses that button.
    user::key(s.txt, 'C', kAltMask);
    EXPECT_EQ(s.log.back(), "clear.Click");
}

TEST_F(FormsInput, TapRowSendsMouseDownBeforeTheSelectionAndRightTapsSelectNothing) {
    // With row 1 on top, a tap on row 3 lands two rows down, in the middle of the row: 2 * 295 +
    // 147 = 737. Row 2 gives 295 + 147 = 442 and row 9 gives 8 * 295 + 147 = 2507.
    s.lst.setTopIndex(1);
    EXPECT_EQ(user::tapRow(s.lst, 3), "");
    EXPECT_EQ(user::tapRow(s.lst, 2, kRightButton), "");
    EXPECT_EQ(user::tapRow(s.lst, 9), "");  // below the last row: no selection
    // The first MouseDown still sees index -1, then the selection runs Click 3 before MouseUp. The
    // right tap and the tap below the last row run just the mouse events and leave row 3 selected.
    EXPECT_EQ(s.log, (Log{"btn.LostFocus", "lst.GotFocus", "lst.MouseDown 1 737 at -1", "lst.Click 3", "lst.MouseUp",
                          "lst.MouseDown 2 442 at 3", "lst.MouseUp", "lst.MouseDown 1 2507 at 3", "lst.MouseUp"}));
    EXPECT_EQ(s.lst.ListIndex(), 3);
}

TEST_F(FormsInput, ArrowKeysMoveAListsSelection) {
    user::select(s.lst, 1);
    user::key(s.lst, keys::Down);
    user::key(s.lst, keys::End);
    // The index stays 5, so no Click is logged for this key.
    user::key(s.lst, keys::Down);  // stays on the last row
    user::key(s.lst, keys::Home);
    Log clicks;
    for (auto& e : s.log)
        if (e.rfind("lst.Click", 0) == 0) clicks.push_back(e);
    EXPECT_EQ(clicks, (Log{"lst.Click 1", "lst.Click 2", "lst.Click 5", "lst.Click 0"}));
    // Rows run from 0 to 5; asking for one past the end is refused with a reason.
    EXPECT_EQ(user::select(s.lst, 6), "Screen.lst has no row 6");
}

TEST_F(FormsInput, CloseBoxHidesUnlessQueryUnloadCancels) {
    struct Keep : Form {
        explicit Keep(Application& a) : Form(a, "Keep") {}
        // A nonzero cancel keeps the form open. The flag lets one form try both outcomes.
        void Form_QueryUnload(int& cancel) override { cancel = keep ? 1 : 0; }
        bool keep = true;
    };
    Keep& k = app.form<Keep>();
    k.Show();
    // A close that the form cancels is not a refusal: the user could reach the close box, and the
    // form simply stays visible.
    EXPECT_EQ(user::closeForm(k), "");
    EXPECT_TRUE(k.Visible());
    k.keep = false;
    user::closeForm(k);
    EXPECT_FALSE(k.Visible());
}

TEST(FormsKeys, KeyNamesParse) {
    // An ascii of 0 means that the stroke produces no character, as for F5, PageDown and Alt+L.
    struct Case {
        const char* text;
        int keyCode, shift, ascii;
    };
    // "a" and "A" share the key code 'A' and differ in shift and character. Ctrl+C gives 3, C
    // being the third letter. A lone "+" is a key in its own right, not the separator of a
    // combination, and needs Shift.
    for (auto c : std::vector<Case>{{"F5", keys::F5, 0, 0},
                                    {"enter", keys::Return, 0, 13},
                                    {"Backspace", keys::Back, 0, 8},
                                    {"PageDown", keys::PageDown, 0, 0},
                                    {"a", 'A', 0, 'a'},
                                    {"A", 'A', kShiftMask, 'A'},
                                    {"7", '7', 0, '7'},
                                    {"-", 189, 0, '-'},
                                    {"Alt+L", 'L', kAltMask, 0},
                                    {"Shift+Tab", keys::Tab, kShiftMask, 0},
                                    {"Ctrl+C", 'C', kCtrlMask, 3},
                                    {"+", 187, kShiftMask, '+'}}) {
        user::KeyStroke k;
        ASSERT_TRUE(user::parseKey(c.text, k)) << c.text;
        EXPECT_EQ(k.keyCode, c.keyCode) << c.text;
        EXPECT_EQ(k.shift, c.shift) << c.text;
        EXPECT_EQ(k.ascii, c.ascii) << c.text;
    }
    user::KeyStroke k;
    for (auto bad : {"", "F13", "Hyper+A", "Enterr"}) EXPECT_FALSE(user::parseKey(bad, k)) << bad;
}

}  // namespace
}  // namespace tav::forms
