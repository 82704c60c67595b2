// Touch editing: taps on the texts and prices, the price box, the rename box and RC mode with
// the on-screen keyboard and the number pad.
#include "order_fixture.h"
#include "order_screen/frmKeyboard.h"
#include "order_screen/frmNumPad.h"

namespace tav::test {
namespace {

using forms::Answer;
using forms::kLeftButton;
using forms::kRightButton;
namespace user = forms::user;

class TouchEditing : public OrderFixture {
protected:
    // A tap at y twips: MouseDown, then the selection the list makes under it (left button).
    void tapAt(forms::ListBox& list, int y, int button = kLeftButton) {
        ASSERT_EQ(user::mouseDown(list, button, 0, 100, y), "");
        if (button == kLeftButton) {
            int row = Form1::RowFromTapY(y);
            if (row < list.ListCount()) list.setListIndex(row);
        }
        user::mouseUp(list, button, 0, 100, y);  // refused when the tap opened a box
    }
    void type(forms::TextBox& box, const std::string& chars) { ASSERT_EQ(user::typeText(box, chars), ""); }
};

TEST_F(TouchEditing, RowFromTheTapPosition) {
    struct Case {
        int y, row;
    } cases[] = {{0, 0}, {2, 0}, {297, 0}, {298, 1}, {592, 1}, {593, 2}, {888, 3}};
    for (const Case& c : cases) EXPECT_EQ(Form1::RowFromTapY(c.y), c.row) << c.y;
}

TEST_F(TouchEditing, LeftTapOnATextDeletesItAndEndsAPendingModifier) {
    addLines(3);
    f1().no_Click();
    EXPECT_EQ(g().gModifierRow, 3);
    ASSERT_EQ(user::tapRow(f1().List2, 1), "");
    EXPECT_EQ(texts(), (std::vector<std::string>{"LINE0", "LINE2", "  ** NO"}));
    EXPECT_EQ(prices().size(), 3u);
    EXPECT_EQ(g().gModifierRow, -1);
    EXPECT_EQ(total(), "2.26");
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());
}

TEST_F(TouchEditing, LeftTapOnAPriceZeroesItBelowTwentyLines) {
    addLines(3, "2.50");
    tapAt(f1().List1, 300);
    EXPECT_EQ(prices(), (std::vector<std::string>{"2.50", "0.00", "2.50"}));
    EXPECT_EQ(total(), "6.05");
    tapAt(f1().List1, 888);  // below the last line
    EXPECT_EQ(prices()[2], "2.50");
    addLines(17);  // 20 lines: no zeroing
    tapAt(f1().List1, 10);
    EXPECT_EQ(prices()[0], "2.50");
}

TEST_F(TouchEditing, ATapThatDidNothingLeavesNoRowSelectedForTheNextTap) {
    // 20 lines: a left tap on a price does nothing; with one line fewer the same row zeroes.
    addLines(20, "2.50");
    ASSERT_EQ(user::tapRow(f1().List1, 3), "");
    EXPECT_EQ(prices()[3], "2.50");
    EXPECT_EQ(f1().List1.ListIndex(), -1);
    ASSERT_EQ(user::tapRow(f1().List2, 19), "");
    ASSERT_EQ(f1().LineCount(), 19);
    ASSERT_EQ(user::tapRow(f1().List1, 3), "");
    EXPECT_EQ(prices()[3], "0.00");

    // 40 lines in insert mode: the blank line is refused; after a line is freed the same
    // row takes it.
    addLines(21);
    touch(f1().insert);
    answerNext(Answer::OK);
    ASSERT_EQ(user::tapRow(f1().List2, 5), "");
    EXPECT_EQ(f1().LineCount(), 40);
    EXPECT_EQ(f1().List2.ListIndex(), -1);
    touch(f1().insert);  // off, to delete the last line
    ASSERT_EQ(user::tapRow(f1().List2, 39), "");
    touch(f1().insert);
    ASSERT_EQ(user::tapRow(f1().List2, 5), "");
    EXPECT_EQ(f1().List2.List(5), "       ");
}

TEST_F(TouchEditing, PriceBoxOkAppliesTheEntryAndCancelAppliesNothing) {
    addLines(3, "2.50");
    tapAt(f1().List1, 600, kRightButton);  // row 2
    ASSERT_TRUE(f1().Picture8.Visible());
    EXPECT_EQ(f1().Picture8.Top(), 115 + 300 * 2);
    EXPECT_FALSE(f1().List1.Enabled());
    EXPECT_TRUE(f1().Text1.hasFocus());
    type(f1().Text1, "12.5");
    touch(f1().pic8ok);
    EXPECT_EQ(prices()[2], "12.50");
    EXPECT_FALSE(f1().Picture8.Visible());
    EXPECT_TRUE(f1().List1.Enabled());
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());

    // Cancel takes the focus from the entry, whose focus loss would apply the price.
    tapAt(f1().List1, 0, kRightButton);
    type(f1().Text1, "9");
    touch(f1().EsCommand3);
    EXPECT_EQ(prices()[0], "2.50");
    EXPECT_FALSE(f1().Picture8.Visible());
    EXPECT_TRUE(f1().List2.Enabled());
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());

    // A tap elsewhere applies the typed price first; Backspace empties the entry.
    tapAt(f1().List1, 0, kRightButton);
    type(f1().Text1, "77\b-3");
    EXPECT_EQ(f1().Text1.Text(), "-3");
    touch(f1().butRightClick);
    EXPECT_EQ(prices()[0], "-3.00");
    g().gRightClickMode = false;
}

TEST_F(TouchEditing, RightTapLimitsByLineCount) {
    addLines(21);
    tapAt(f1().List1, 0, kRightButton);
    EXPECT_TRUE(f1().Picture8.Visible()) << "21 lines still open the price box";
    touch(f1().EsCommand3);
    addLines(1);  // 22 lines: neither box opens
    tapAt(f1().List1, 0, kRightButton);
    tapAt(f1().List2, 0, kRightButton);
    EXPECT_FALSE(f1().Picture8.Visible());
    EXPECT_FALSE(f1().renamepicture.Visible());
    ASSERT_EQ(user::tapRow(f1().List2, 0), "");  // a left tap on a text still deletes
    EXPECT_EQ(f1().LineCount(), 21);
}

TEST_F(TouchEditing, RenameBoxRenamesOrMultiplies) {
    addLines(5, "2.50");
    struct Case {
        std::string entry, text;
    } renames[] = {{"1", "1"}, {"0", "0"}, {"12 a", "12 A"}, {"coke", "COKE"}};
    for (const Case& c : renames) {
        tapAt(f1().List2, 0, kRightButton);
        ASSERT_TRUE(f1().renamepicture.Visible());
        EXPECT_EQ(f1().Text5.SelLength(), static_cast<int>(f1().Text5.Text().size()));
        type(f1().Text5, c.entry);
        touch(f1().renameok);
        EXPECT_EQ(texts()[0], c.text) << c.entry;
        EXPECT_EQ(prices()[0], "2.50");
    }
    // 3 on row 2 with Increase All: rows 2 to 4 multiply, rows 0 and 1 stay.
    tapAt(f1().List2, 600, kRightButton);
    EXPECT_EQ(f1().renamepicture.Top(), 480 + 304 * 2);
    touch(f1().Check1);
    type(f1().Text5, "3\r");
    EXPECT_EQ(texts(), (std::vector<std::string>{"COKE", "LINE1", "3 X LINE2", "3 X LINE3", "3 X LINE4"}));
    EXPECT_EQ(prices(), (std::vector<std::string>{"2.50", "2.50", "7.50", "7.50", "7.50"}));
    EXPECT_FALSE(f1().renamepicture.Visible());
    EXPECT_EQ(f1().Check1.Value(), 0);

    // 100 is too high: the box stays open with its entry.
    tapAt(f1().List2, 300, kRightButton);
    type(f1().Text5, "100");
    answerNext(Answer::OK);
    touch(f1().renameok);
    EXPECT_EQ(lastMessage()->title, "AMOUNT TOO HIGH");
    EXPECT_EQ(lastMessage()->text, "Increase amount must be less than 100.");
    EXPECT_TRUE(f1().renamepicture.Visible());
    EXPECT_FALSE(f1().List2.Enabled());
    // Backspace disables Increase All until the box closes; Cancel keeps the line.
    type(f1().Text5, "\b");
    EXPECT_FALSE(f1().Check1.Enabled());
    touch(f1().EsCommand2);
    EXPECT_TRUE(f1().Check1.Enabled());
    EXPECT_EQ(texts()[1], "LINE1");
    EXPECT_TRUE(f1().List2.Enabled());
}

TEST_F(TouchEditing, ClearClosesAnOpenRenameBox) {
    addLines(3);
    tapAt(f1().List2, 600, kRightButton);
    ASSERT_TRUE(f1().renamepicture.Visible());
    touch(f1().clearbutton);
    EXPECT_FALSE(f1().renamepicture.Visible());
    EXPECT_TRUE(f1().List2.Enabled());
    addLines(3);
    EXPECT_EQ(texts(), (std::vector<std::string>{"LINE0", "LINE1", "LINE2"}));
}

TEST_F(TouchEditing, RcModeOpensTheKeyboardOnATextAndThePadOnAPrice) {
    addLines(2, "2.50");
    touch(f1().butRightClick);
    frmKeyboard& kb = p().form<frmKeyboard>();
    host.queueModalStep([&] {
        EXPECT_EQ(kb.txtText.Text(), "LINE1");
        EXPECT_EQ(kb.txtText.SelStart(), 5) << "the caret stands at the end";
        touch(kb.butLetter(0));  // "Q"
        touch(kb.Command1);
    });
    tapAt(f1().List2, 300);
    EXPECT_EQ(texts()[1], "LINE1Q");
    EXPECT_FALSE(g().gRightClickMode);
    EXPECT_EQ(g().gKbdEditRow, -1);
    EXPECT_TRUE(f1().List2.Enabled());
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());

    touch(f1().butRightClick);
    frmNumPad& pad = p().form<frmNumPad>();
    host.queueModalStep([&] {
        EXPECT_EQ(pad.txtText.Text(), "2.50");
        touch(pad.butLetter(22));  // "3" replaces the selected value
        touch(pad.butLetter(46));  // "."
        touch(pad.butLetter(24));  // "5"
        touch(pad.Command1);
    });
    tapAt(f1().List1, 0);
    EXPECT_EQ(prices()[0], "3.50");
    EXPECT_EQ(total(), "7.26");
    EXPECT_FALSE(g().gRightClickMode);

    // Cancel on the pad leaves the price.
    touch(f1().butRightClick);
    host.queueModalStep([&] {
        touch(pad.butLetter(20));
        touch(pad.Command2);
    });
    tapAt(f1().List1, 300);
    EXPECT_EQ(prices()[1], "2.50");
    EXPECT_TRUE(f1().List1.Enabled());
}

}  // namespace
}  // namespace tav::test
