// The key catcher's function keys and the reset that ends every order.
#include "order_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;
namespace keys = forms::keys;

class OrderKeys : public OrderFixture {
protected:
    // Gives the visibility of the four pages in the order of their keys, F1 to F4. An expected
    // vector with one true therefore names the page on show and also proves that the other three
    // are hidden.
    std::vector<bool> pagesShown() {
        return {f1().page1(0).Visible(), f1().Picture2(2).Visible(), f1().Picture3.Visible(), f1().pagefour.Visible()};
    }
};

TEST_F(OrderKeys, FunctionKeysSwitchPagesAndLeaveTheListsAlone) {
    touch(f1().page2button);
    touch(f1().cmdPage2Extra);
    ASSERT_TRUE(f1().lstPage2ExtraItems.Visible());
    f1().ENTERORDER.SetFocus();
    press(keys::F3);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(f1().lstPage2ExtraItems.Visible()) << "F3 leaves the extras list over the page";
    press(keys::F4);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, false, false, true}));
    press(keys::F2);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, true, false, false}));
    press(keys::F1);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());
    // A page button hides the extras lists and Picture1.
    touch(f1().Command1);
    touch(f1().page3button);
    EXPECT_FALSE(f1().lstPage2ExtraItems.Visible());
    EXPECT_FALSE(f1().Picture1.Visible());
}

TEST_F(OrderKeys, F5EntersTheOrderAndOtherKeysDoNothing) {
    answerNext(Answer::OK);
    press(keys::F5);
    EXPECT_EQ(lastMessage()->text, "There is nothing to print");
    // Forgets the "nothing to print" message, so the check for no messages further down speaks for
    // the keys pressed after it.
    host.clear();
    addLines(2);
    for (int k : {keys::F6, keys::F7, keys::F10, keys::F11, static_cast<int>('A')}) press(k);
    EXPECT_EQ(f1().LineCount(), 2);
    EXPECT_TRUE(host.messages().empty());
    // Shift+F9 is F9: the two-for-one, which marks an order without pizzas.
    ASSERT_EQ(forms::user::key(f1().ENTERORDER, keys::F9, forms::kShiftMask), "");
    EXPECT_EQ(texts().back(), " (2 - 4 - 1)");
}

TEST_F(OrderKeys, TypedCharactersAreDropped) {
    int a = 'A', d = '5';
    f1().ENTERORDER_KeyPress(a);
    f1().ENTERORDER_KeyPress(d);
    // The handler takes the key by reference and drops a character by setting it to 0. The letter
    // comes back as 0, while the digit comes back unchanged.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(d, '5');
}

TEST_F(OrderKeys, ResetClearsBothScreensAndHandsOverToThePanel) {
    addLines(3);
    touch(f1().page3button);
    touch(f1().drinks);
    f4().phonenum.setText("5551234");
    f4().nametxt.setText("SMITH");
    f4().Label17.setCaption("DELIVERY");
    f4().billnumberlabel.setCaption("12");
    // These fields start away from their resting values, so a field the reset skipped would show
    // up below. Record numbers 7 and 12 differ for the same reason: they tell which one the reset
    // kept.
    g().gModifierRow = 2;
    g().gInsertMode = 1;
    g().gInsertRow = 2;
    g().gSkipPrint = 1;
    g().gEditingOrder = 1;
    g().gPrevRetrievedRecNo = 7;
    g().gRetrievedRecNo = 12;
    g().gEditBillNo = 12;
    g().gPizzaSize = 2;
    g().gToppingCount = 3;

    ResetOrderEntry(p());

    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(total(), "0.00");
    EXPECT_FALSE(f1().cboDrinks1.Visible());
    EXPECT_EQ(pagesShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(f1().dbpush_smlpic.Visible());
    EXPECT_EQ(f4().phonenum.Text(), "");
    EXPECT_EQ(f4().nametxt.Text(), "");
    EXPECT_EQ(f4().Label17.Caption(), "");
    EXPECT_EQ(f4().billnumberlabel.Caption(), "");
    EXPECT_EQ(g().gModifierRow, -1);
    EXPECT_EQ(g().gInsertMode, 0);
    EXPECT_EQ(g().gInsertRow, 2) << "the row is left alone";
    EXPECT_EQ(g().gSkipPrint, 0);
    EXPECT_EQ(g().gEditingOrder, 0);
    // The edit number and the retrieved number both go from 12 back to gPrevRetrievedRecNo, which
    // is 7, and not to zero.
    EXPECT_EQ(g().gEditBillNo, 7);
    EXPECT_EQ(g().gRetrievedRecNo, 7);
    EXPECT_EQ(g().gPizzaSize, 2) << "the pizza state carries over";
    EXPECT_EQ(g().gToppingCount, 3);
    EXPECT_TRUE(f4().Visible());
    EXPECT_TRUE(f4().Option1.Value());
    EXPECT_TRUE(f4().txtFocusMonitor.hasFocus());
    EXPECT_FALSE(f1().Enabled());
}

TEST_F(OrderKeys, ArmedResetRunsOnceThoughItsOwnFocusMoveArrivesArmed) {
    int resets = 0;
    f4().txtFocusMonitor.GotFocus = [&] {
        if (RunPendingReset(p())) ++resets;
    };
    // The flag is a text, not a bool. It is disarmed while Form4 is shown and two lines are
    // entered, so a focus move during the setup cannot use up the reset. Focus then goes to Form1
    // first, which makes the later SetFocus on the monitor a real change that raises GotFocus.
    g().gOrderResetPending = "false";
    f4().Show();
    f1().ENTERORDER.SetFocus();
    addLines(2);
    g().gOrderResetPending = "true";
    f4().txtFocusMonitor.SetFocus();
    // The reset itself puts the focus on txtFocusMonitor, which can call this handler again while
    // the first call is still running. A nested call that ran the reset too would make the count
    // 2.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(g().gOrderResetPending, "false");
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(RunPendingReset(p()));
}

}  // namespace
}  // namespace tav::test
