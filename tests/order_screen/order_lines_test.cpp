// Order lines and their total: the taxes, the placement rules, the modifiers, Insert, Clear,
// CANCEL ORDER, the red button and the order's room of 40 lines.
#include "order_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;

class OrderLines : public OrderFixture {};

TEST_F(OrderLines, TotalTaxesBothRatesWithTheSecondFromFourDollars) {
    struct Case {
        std::vector<std::string> prices;
        std::string total, tax1, tax2;
    } cases[] = {
        {{}, "0.00", "0.00", "0.00"},
        {{"3.99"}, "4.51", "0.52", "0.00"},         // 3.99 + 0.5187 -> 0.52
        {{"4.00"}, "4.84", "0.52", "0.32"},         // exactly 4.00 is taxed
        {{"2.00", "2.00"}, "4.84", "0.52", "0.32"},
        {{"5.00", "-7.00"}, "-2.26", "-0.26", "0.00"},  // negative: tax 1 negative, no tax 2
        {{"4.00", "", "abc", "1.5x"}, "6.66", "0.72", "0.44"},  // empty and junk count by their number
    };
    for (const Case& c : cases) {
        f1().List2.Clear();
        f1().List1.Clear();
        for (const auto& pr : c.prices) f1().AddOrderLine("X", pr);
        f1().RefreshOrderTotal();
        EXPECT_EQ(total(), c.total) << c.total;
        EXPECT_EQ(vb::FormatMoney(g().gTax1Amount), c.tax1) << c.total;
        EXPECT_EQ(vb::FormatMoney(g().gTax2Amount), c.tax2) << c.total;
    }
    f1().List2.Clear();
    f1().List1.Clear();
    f1().AddOrderLine("X", "5.00");
    f1().AddOrderLine("X", "-7.00");
    EXPECT_EQ(ComputeOrderTotal(p()), "-2.26") << "a plain number text";
    f1().List1.Clear();
    f1().List2.Clear();
    EXPECT_EQ(ComputeOrderTotal(p()), "0");
}

// Prices far beyond any order's (typed on the number pad, recalled from a damaged bill) whose
// sum would not fit an amount give a message and no figure, never a wrong total; a whole-order
// price change that would sum them refuses and leaves the lines as they were.
TEST_F(OrderLines, ATotalTooLargeToCountShowsAMessageAndNoFigure) {
    addLines(10, "99999999999999.00");
    answerNext(Answer::OK);
    EXPECT_FALSE(f1().RefreshOrderTotal());
    ASSERT_TRUE(lastMessage());
    EXPECT_EQ(lastMessage()->title, "ORDER TOTAL TOO LARGE");
    EXPECT_EQ(total(), "");
    EXPECT_EQ(ComputeOrderTotal(p()), "");
    EXPECT_EQ(g().gTax1Amount, 0);

    const auto before = prices();
    forms::Menu* changes[] = {&f1().SINGLEPRICE, &f1().NOTAXDISCOUNT};
    for (forms::Menu* m : changes) {
        SCOPED_TRACE(m->fullName());
        answerNext(Answer::OK);
        ASSERT_EQ(forms::user::chooseMenu(*m), "");
        EXPECT_EQ(prices(), before);
        EXPECT_EQ(lastMessage()->title, "ORDER TOTAL TOO LARGE");
    }
    // Eight such lines fit, and their taxes take the total past what can be counted.
    f1().List2.Clear();
    f1().List1.Clear();
    addLines(8, "99999999999999.00");
    answerNext(Answer::OK);
    EXPECT_FALSE(f1().RefreshOrderTotal());
    f1().List1.setList(0, "1.00");
    EXPECT_TRUE(f1().RefreshOrderTotal());
    EXPECT_EQ(total(), "846999999999992.74");
}

TEST_F(OrderLines, ModifierLineTakesTheNextPizzaItemsName) {
    touch(f1().DBPUSH1(2));  // " LARGE"
    ASSERT_EQ(forms::user::chooseMenu(f1().no), "");
    EXPECT_EQ(g().gModifierRow, 1);
    press(forms::keys::F2);
    touch(f1().dbpush2(0));  // a Subs item is appended and leaves the modifier pending
    press(forms::keys::F1);
    touch(f1().DBPUSH1(30));
    ASSERT_EQ(forms::user::chooseMenu(f1().extra), "");
    touch(f1().DBPUSH1(31));
    EXPECT_EQ(texts(), (std::vector<std::string>{" LARGE", "  ** NO ITEM30", "ITALIAN SUB", " * EXTRA ITEM31"}));
    EXPECT_EQ(prices(), (std::vector<std::string>{"10.08", "0.00", "6.50", "0.00"}));
    EXPECT_EQ(g().gModifierRow, -1);
    EXPECT_EQ(g().gToppingCount, 2) << "a topping on a modifier line still counts";
}

TEST_F(OrderLines, InsertArmsAFillAndTwiceTurnsItOff) {
    touch(f1().insert);
    EXPECT_EQ(g().gInsertMode, 0) << "Insert on an empty order does nothing";
    addLines(3);
    touch(f1().insert);
    EXPECT_EQ(g().gInsertMode, 1);
    // A left tap on line 1 inserts a blank line in front of it, which the next Subs item fills.
    ASSERT_EQ(forms::user::tapRow(f1().List2, 1), "");
    EXPECT_EQ(texts()[1], "       ");
    ASSERT_EQ(forms::user::tapRow(f1().List2, 3), "");  // a second blank line before LINE2
    EXPECT_EQ(g().gInsertRow, 3);
    press(forms::keys::F2);
    touch(f1().dbpush2(0));
    EXPECT_EQ(texts(), (std::vector<std::string>{"LINE0", "       ", "LINE1", "ITALIAN SUB", "LINE2"}));
    EXPECT_EQ(g().gInsertMode, 0);
    touch(f1().insert);
    touch(f1().insert);
    EXPECT_EQ(g().gInsertMode, 0);
    EXPECT_EQ(g().gInsertRow, 0);
}

TEST_F(OrderLines, ClearEmptiesTheOrderAndEndsPendingStates) {
    addLines(2);
    touch(f1().insert);
    ASSERT_EQ(forms::user::chooseMenu(f1().no), "");
    g().gRightClickMode = true;
    touch(f1().clearbutton);
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(prices().empty());
    EXPECT_EQ(total(), "0.00");
    EXPECT_EQ(g().gModifierRow, -1);
    EXPECT_EQ(g().gInsertMode, 0);
    EXPECT_FALSE(g().gRightClickMode);
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());
}

TEST_F(OrderLines, CancelOrderLeavesOneLineAndEntersIt) {
    addLines(10, "3.00");
    ASSERT_EQ(forms::user::chooseMenu(f1().CANCELORDER), "");
    // The entry saw exactly the one line at a total of 0.00; the reset followed.
    const OrderRecord& bill = g().gOrderRec;
    EXPECT_EQ(vb::Trim(bill.Lines[0][1]), "CANCELLED ORDER");
    EXPECT_EQ(vb::Trim(bill.Lines[0][2]), "0.00");
    EXPECT_EQ(vb::Trim(bill.Lines[1][1]), "end");
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(total(), "0.00");
}

TEST_F(OrderLines, RedButtonOnAnEmptyOrderSaysNothingToPrintAndLapses) {
    answerNext(Answer::OK);
    touch(f1().EsCommand4);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "PRINT ERROR");
    EXPECT_EQ(lastMessage()->text, "There is nothing to print");
    EXPECT_EQ(g().gSkipPrint, 0);
}

// No source of lines makes an order longer than 40 lines.
TEST_F(OrderLines, NoSourceAddsAFortyFirstLine) {
    auto expectRefused = [&](const char* what, auto&& add) {
        f1().List2.Clear();
        f1().List1.Clear();
        addLines(40);
        answerNext(Answer::OK);
        add();
        EXPECT_EQ(f1().LineCount(), 40) << what;
        ASSERT_NE(lastMessage(), nullptr) << what;
        EXPECT_EQ(lastMessage()->title, "ORDER LIMIT HAS BEEN REACHED") << what;
        EXPECT_EQ(lastMessage()->text, "No more items can be added to this order.") << what;
        host.clear();
    };
    expectRefused("** No", [&] { f1().no_Click(); });
    expectRefused("** Extra", [&] { f1().extra_Click(); });
    expectRefused("1/2", [&] { f1().half_Click(); });
    expectRefused("misc list", [&] {
        g().gListChoiceArmed = 1;
        f1().Combo1.setListIndex(0);
    });
    expectRefused("inserted blank line", [&] {
        g().gInsertMode = 1;
        f1().List2_MouseDown(forms::kLeftButton, 0, 0, 10);
        f1().List2.setListIndex(5);
    });
    // With 39 lines the 40th still goes in.
    g().gInsertMode = 0;
    f1().List2.Clear();
    f1().List1.Clear();
    addLines(39);
    f1().half_Click();
    EXPECT_EQ(f1().LineCount(), 40);
}

}  // namespace
}  // namespace tav::test
