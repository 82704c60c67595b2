// The on-screen keyboard's caret rule and the number pad's modes.
#include "order_fixture.h"
#include "order_screen/frmKeyboard.h"
#include "order_screen/frmNumPad.h"

namespace tav::test {
namespace {

using forms::Answer;

// The caret is the number of characters before it. ENTER inserts two characters, so the caret goes
// from 1 to 3. DELETE at the end and backspace at the start change nothing. At the maximum a key
// still inserts and the text is then cut at its end: Z at caret 5 pushes out the final T, while Z
// at caret 20 is itself cut off and the caret stays at 20.
TEST(CaretRule, KeysInsertAtTheCaretWithinTheMaximum) {
    struct Case {
        const char* text;
        int caret;
        const char* key;
        int max;
        const char* result;
        int newCaret;
    } cases[] = {
        {"", 0, "A", 20, "A", 1},
        {"AB", 0, "X", 20, "XAB", 1},
        {"XAB", 1, "Y", 20, "XYAB", 2},
        {"AB", 0, "DELETE", 20, "B", 0},
        {"AB", 2, "DELETE", 20, "AB", 2},
        {"AB", 0, "<-BACKSPACE", 20, "AB", 0},
        {"ABC", 2, "<-BACKSPACE", 20, "AC", 1},
        {"ABC", 1, "DELETE", 20, "AC", 1},
        {"AB", 1, "ENTER", 20, "A\r\nB", 3},
        {"AB", 2, " ", 20, "AB ", 3},
        {"ABCDEFGHIJKLMNOPQRST", 20, "Z", 20, "ABCDEFGHIJKLMNOPQRST", 20},
        {"ABCDEFGHIJKLMNOPQRST", 5, "Z", 20, "ABCDEZFGHIJKLMNOPQRS", 6},
    };
    for (const Case& c : cases) {
        CaretEdit e = ApplyCaretRule(c.text, c.caret, c.key, c.max);
        EXPECT_EQ(e.text, c.result) << c.text << " + " << c.key;
        EXPECT_EQ(e.caret, c.newCaret) << c.text << " + " << c.key;
    }
}

class Keyboards : public OrderFixture {};

TEST_F(Keyboards, OpenKeyboardCutsToTheMaximumAndOkWritesTheRowBack) {
    addLines(2);
    // With 25 characters the row is longer than the maximum of 20 passed below.
    f1().List2.setList(1, std::string(25, 'W'));
    frmKeyboard& kb = p().form<frmKeyboard>();
    EXPECT_FALSE(kb.butLetter(19).Visible()) << "no ENTER on this keyboard";
    // The row that OK writes to is taken from this global. It is back at -1 after the keyboard
    // closes, so a later opening cannot write into an old row.
    g().gKbdEditRow = 1;
    // The step is queued first because OpenKeyboard returns only once the keyboard is closed; the
    // step does the typing and the closing.
    host.queueModalStep([&] {
        EXPECT_EQ(kb.txtText.Text(), std::string(20, 'W'));
        touch(kb.Command1);
    });
    OpenKeyboard(p(), f1().List2.List(1), 20);
    EXPECT_EQ(texts()[1], std::string(20, 'W'));
    EXPECT_EQ(g().gKbdEditRow, -1);

    g().gKbdEditRow = 0;
    host.queueModalStep([&] {
        // A maximum of 0 does not mean an empty box: the limit becomes 2000.
        EXPECT_EQ(kb.txtText.MaxLength(), 2000);
        touch(kb.butLetter(48));
        touch(kb.Command2);
    });
    OpenKeyboard(p(), "LINE0", 0);
    EXPECT_EQ(texts()[0], "LINE0") << "CANCEL keeps the line";

    // Each opening puts the caret after the last character.
    for (const char* text : {"AB", "WXYZ"}) {
        host.queueModalStep([&] {
            touch(kb.butLetter(40));  // "C"
            EXPECT_EQ(kb.txtText.Text(), std::string(text) + "C");
            touch(kb.Command2);
        });
        OpenKeyboard(p(), text, 20);
    }
}

TEST_F(Keyboards, NumberPadModesAndItsCheck) {
    frmNumPad& pad = p().form<frmNumPad>();
    forms::TextBox& target = f4().Text2;
    g().gKeyboardTarget = &target;
    // With no row to edit, OK writes to the target box set above.
    g().gPadEditRow = -1;
    // Keys 20 to 24 type 1 to 5, key 28 types 9, 29 types 0, 30 the minus and 46 the point. Mode
    // "True" writes an amount with two decimals, "False" the digits as typed. 1.23495 gives 1.23
    // because its third decimal is 4; rounding digit by digit from the right would reach 1.24.
    struct Case {
        std::vector<int> keys;
        const char* mode;
        const char* written;
    } cases[] = {
        {{21, 29}, "True", "20.00"},         // "20"
        {{46, 24}, "True", "0.50"},          // ".5"
        {{30, 22}, "True", "-3.00"},         // "-3"
        {{20, 46, 22, 23, 24}, "True", "1.35"},  // "1.345" to the cent
        {{20, 46, 21, 22, 23, 28, 24}, "True", "1.23"},  // "1.23495": only the third decimal rounds
        {{20, 29}, "False", "10"},
    };
    for (const Case& c : cases) {
        host.queueModalStep([&] {
            for (int k : c.keys) touch(pad.butLetter(k));
            touch(pad.Command1);
        });
        // The pad opens with "12.50", yet the first key replaces that text: "20" results in 20.00.
        OpenNumPad(p(), "12.50", c.mode);
        EXPECT_EQ(target.Text(), c.written) << c.mode;
    }
    // Not a number: the message, and the pad stays up until CANCEL.
    host.queueModalStep([&] {
        // The point replaces the "7" the pad opened with and stands alone, which is no number.
        touch(pad.butLetter(46));
        answerNext(Answer::OK);
        touch(pad.Command1);
        EXPECT_EQ(lastMessage()->text, "Please enter a valid currency/number.");
        EXPECT_TRUE(pad.Visible());
        // The refused text stays in the box, so it is removed before the nines are typed.
        touch(pad.butLetter(32));  // "<-BACKSPACE" empties
        EXPECT_EQ(pad.txtText.Text(), "");
        // Nor is a number past what an amount can hold, which no price or total could carry.
        for (int i = 0; i < 17; ++i) touch(pad.butLetter(28));  // "9"
        answerNext(Answer::OK);
        touch(pad.Command1);
        EXPECT_EQ(lastMessage()->text, "Please enter a valid currency/number.");
        EXPECT_TRUE(pad.Visible());
        touch(pad.Command2);
    });
    OpenNumPad(p(), "7", "False");
    // The value is still that of the last table row, since CANCEL writes nothing.
    EXPECT_EQ(target.Text(), "10");
    // Password mode shows stars; the next opening shows digits again.
    host.queueModalStep([&] {
        EXPECT_EQ(pad.txtText.PasswordChar(), '*');
        touch(pad.Command2);
    });
    OpenNumPad(p(), "", "Password");
    // The form is the same object at each opening, so the star has to be taken off again or the
    // digits would stay hidden.
    host.queueModalStep([&] {
        EXPECT_EQ(pad.txtText.PasswordChar(), 0);
        touch(pad.Command2);
    });
    OpenNumPad(p(), "", "False");
}

}  // namespace
}  // namespace tav::test
