// Whole-order prices on the order screen: discounts, coupons, single price, tax included, the
// topping deals, the specials, the two-for-one and the 2-4-1 button (fixture taxes 0.13 and
// 0.08).
#include "order_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;
using Lines = std::vector<std::string>;

class Prices : public OrderFixture {
protected:
    // Replaces the whole order. List2 holds the texts and List1 the prices, matched by row, so
    // both are cleared together. No total refresh is called here: a test reads the total after the
    // item under test has run.
    void order(const std::vector<std::pair<std::string, std::string>>& lines) {
        f1().List2.Clear();
        f1().List1.Clear();
        for (const auto& [t, pr] : lines) f1().AddOrderLine(t, pr);
    }
    // A fatal assertion inside a helper returns from the helper alone, so the calling test goes on
    // after a refused menu choice. The menu's full name in the failure text tells which choice it
    // was.
    void choose(forms::Menu& m) { ASSERT_EQ(forms::user::chooseMenu(m), "") << m.fullName(); }
    void expectLimitMessage(const std::string& what) {
        ASSERT_NE(lastMessage(), nullptr) << what;
        EXPECT_EQ(lastMessage()->title, "ORDER LIMIT HAS BEEN REACHED") << what;
        EXPECT_EQ(lastMessage()->text, "No more items can be added to this order.") << what;
    }
    // The order type is read from the caption of Form4's Label17. It decides whether the 2-4-1
    // button may add a delivery line.
    void deliveryOrder(const std::string& type = "DELIVERY") { f4().Label17.setCaption(type); }
};

TEST_F(Prices, EveryWholeOrderItemLeavesAnEmptyOrderAlone) {
    Form1& f = f1();
    for (forms::Menu* m : {&f.ten, &f.fifteen, &f.mnu20PercentOff, &f.twenty, &f.mnu30Percent, &f.twodollars,
                           &f.THREEDOLLARS, &f.FIVEOFF, &f.SINGLEPRICE, &f.NOTAXDISCOUNT, &f.one_topping_single,
                           &f.sixtop})
        choose(*m);
    press(forms::keys::F9);
    // The 2-4-1 button's handler is called directly, without a touch. No answer is queued for any
    // of these items, so on an empty order they must return before they would show a message or
    // add a line.
    f.cmdTwoForOneSpecial_Click();
    EXPECT_EQ(f.LineCount(), 0);
    EXPECT_EQ(f.List1.ListCount(), 0);
    EXPECT_EQ(total(), "0.00");
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(Prices, PercentDiscountLineAndTheTaxesAfterIt) {
    struct Case {
        // A pointer to member lets the table name a menu item without holding a form; it is
        // applied to the running Form1 in the loop.
        forms::Menu Form1::*item;
        Lines prices;
        std::string text, line, tax1, tax2, total;
    } cases[] = {
        {&Form1::ten, {"9.99", "2.50"}, "( 10% OFF)", "-1.25", "1.46", "0.90", "13.60"},
        {&Form1::fifteen, {"20.00", "-2.00"}, "( 15% OFF)", "-2.70", "1.99", "1.22", "18.51"},
        {&Form1::mnu20PercentOff, {"0.01", "0.01", "0.01"}, "( 20% OFF)", "-0.01", "0.00", "0.00", "0.02"},
        {&Form1::twenty, {"4.99"}, "( 25% OFF)", "-1.25", "0.49", "0.00", "4.23"},  // under 4.00: no tax 2
        {&Form1::mnu30Percent, {"0.05", "13.35"}, "( 30% OFF)", "-4.02", "1.22", "0.75", "11.35"},
        {&Form1::ten, {"0.00"}, "( 10% OFF)", "0.00", "0.00", "0.00", "0.00"},
    };
    // The discount is taken from the sum of the lines and rounded to the cent, then each tax is
    // worked out on what remains and rounded by itself. First case: 9.99 + 2.50 = 12.49, 10% is
    // 1.249, so the line is -1.25. On 11.24 the taxes are 1.4612 and 0.8992, so 1.46 and 0.90, and
    // the total is 13.60.
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> lines;
        for (const auto& pr : c.prices) lines.push_back({"ITEM", pr});
        order(lines);
        choose(f1().*c.item);
        ASSERT_EQ(f1().LineCount(), static_cast<int>(c.prices.size()) + 1) << c.text;
        EXPECT_EQ(texts().back(), c.text);
        // The three one-cent lines give 0.03 x 20% = 0.006, which rounds to a whole cent off. A
        // discount on an order of 0.00 must read "0.00", without a minus sign.
        EXPECT_EQ(prices().back(), c.line) << c.text;
        EXPECT_EQ(vb::FormatMoney(g().gTax1Amount), c.tax1) << c.text << " " << c.line;
        EXPECT_EQ(vb::FormatMoney(g().gTax2Amount), c.tax2) << c.text << " " << c.line;
        EXPECT_EQ(total(), c.total) << c.text << " " << c.line;
        EXPECT_EQ(p().focused(), &f1().ENTERORDER);
    }
    // A second discount counts the first one's line.
    order({{"ITEM", "10.00"}});
    choose(f1().ten);
    choose(f1().ten);
    // The second 10% is taken from 10.00 - 1.00 = 9.00, hence -0.90 and not another -1.00.
    EXPECT_EQ(prices(), (Lines{"10.00", "-1.00", "-0.90"}));
}

TEST_F(Prices, CouponsAddUpToTheFortiethLineAndThenDoNothing) {
    order({{"ITEM", "3.00"}});
    choose(f1().FIVEOFF);
    choose(f1().FIVEOFF);
    EXPECT_EQ(texts(), (Lines{"ITEM", "$5.00 OFF COUPON", "$5.00 OFF COUPON"}));
    // 3.00 - 5.00 - 5.00 = -7.00, and 13% of that is -0.91. The coupons are not held back at zero.
    EXPECT_EQ(total(), "-7.91") << "below zero: a negative tax 1 and no tax 2";
    order({});
    addLines(39);
    // With 39 lines there is room for one coupon. The loop below then checks that a full order
    // refuses each coupon silently, unlike the percent discounts, which show the limit message.
    choose(f1().twodollars);
    EXPECT_EQ(f1().LineCount(), 40);
    EXPECT_EQ(texts().back(), "$2.00 OFF COUPON");
    const std::string before = total();
    for (auto* coupon : {&f1().twodollars, &f1().THREEDOLLARS, &f1().FIVEOFF}) {
        choose(*coupon);  // no message: the test main fails any message box nobody expected
        EXPECT_EQ(f1().LineCount(), 40);
        EXPECT_EQ(texts().back(), "$2.00 OFF COUPON");
        EXPECT_EQ(total(), before);
    }
}

TEST_F(Prices, NoWholeOrderItemGoesPastFortyLines) {
    struct Case {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"percent", [&] { choose(f1().mnu30Percent); }},
        {"tax included", [&] { choose(f1().NOTAXDISCOUNT); }},
        {"special", [&] { choose(f1().specialnum(0)); }},
        {"two-for-one", [&] { press(forms::keys::F9); }},
    };
    // Each order has 2 + 38 = 40 lines, and each item here needs one more for its own line. The
    // room has to be checked before any price is rewritten; otherwise a refused item would leave
    // pizzas at 0.00 with no special or discount line to make up for it.
    for (const Case& c : cases) {
        order({{" LARGE", "12.00"}, {" SMALL", "8.00"}});
        addLines(38);
        answerNext(Answer::OK);
        c.run();
        expectLimitMessage(c.what);
        EXPECT_EQ(f1().LineCount(), 40) << c.what;
        EXPECT_EQ(prices()[0], "12.00") << c.what << ": nothing changed";
        EXPECT_EQ(prices()[1], "8.00") << c.what;
        EXPECT_EQ(prices()[2], "1.00") << c.what;
        host.clear();
    }
    // The 2-4-1 button needs room for its 2-4-1 line and the delivery line together.
    deliveryOrder();
    order({{" LARGE", "12.00"}, {" LARGE", "8.00"}});
    addLines(37);
    answerNext(Answer::OK);
    f1().cmdTwoForOneSpecial_Click();
    expectLimitMessage("2-4-1 button");
    // At 39 lines one more would fit, but a delivery order needs two. The button must refuse both
    // rather than add the 2-4-1 line and then fail on the delivery charge.
    EXPECT_EQ(f1().LineCount(), 39);
    EXPECT_EQ(prices()[1], "8.00");
    // The busy flag has to be cleared on the refused path as well as after a completed run.
    EXPECT_EQ(g().gTwoForOneBusy, 0);
}

TEST_F(Prices, SinglePriceAndTaxIncluded) {
    order({{"COKE", "1.50"}, {" LARGE", "12.00"}, {"$2.00 OFF COUPON", "-2.00"}});
    press(forms::keys::F12);
    // 1.50 + 12.00 - 2.00 = 11.50 goes on the first row, whatever that row is, and the others
    // become 0.00. The coupon is already in the sum, so its own row must be zeroed too or it would
    // count twice. No line is added.
    EXPECT_EQ(prices(), (Lines{"11.50", "0.00", "0.00"}));
    EXPECT_EQ(texts(), (Lines{"COKE", " LARGE", "$2.00 OFF COUPON"}));
    choose(f1().SINGLEPRICE);
    EXPECT_EQ(prices(), (Lines{"11.50", "0.00", "0.00"})) << "a second time changes nothing";
    // 11.50 x 0.13 = 1.495, a halfway value that rounds to 1.50, and 11.50 x 0.08 = 0.92, so the
    // total is 13.92.
    EXPECT_EQ(total(), "13.92");

    // 12.10 / 1.21 = 10.00, whose taxes bring the total back to 12.10; a second pass divides again.
    order({{" LARGE", "10.00"}, {"COKE", "2.10"}});
    choose(f1().NOTAXDISCOUNT);
    EXPECT_EQ(texts(), (Lines{" LARGE", "COKE", "< TAX INCLUDED >"}));
    EXPECT_EQ(prices(), (Lines{"0.00", "0.00", "10.00"}));
    EXPECT_EQ(total(), "12.10");
    choose(f1().NOTAXDISCOUNT);
    // The second pass sums the rows 0.00, 0.00 and 10.00, zeroes them and appends its own line:
    // 10.00 / 1.21 = 8.2645, so 8.26. The item is not idempotent, unlike the single price above.
    EXPECT_EQ(prices(), (Lines{"0.00", "0.00", "0.00", "8.26"}));
}

TEST_F(Prices, ToppingDealPutsTheDealPriceOfTheFirstSizeOnTheFirstLine) {
    // With element e priced at e dollars, a result names the element used. The expected values
    // follow blocks of four, one element per size from SMALL to EXTRA LARGE, starting at 1.
    // two_topping_single at MEDIUM is 4 x 1 + 1 + 1 = 6, one_topping_twins at SMALL is 4 x 6 + 0 +
    // 1 = 25, and sixtop at EXTRA LARGE is 4 x 11 + 3 + 1 = 48.
    for (int e = 1; e <= 48; ++e) g().gDiscountPrices[static_cast<size_t>(e)] = e * kMoneyScale;  // names its element
    struct Case {
        forms::Menu Form1::*item;
        std::vector<std::pair<std::string, std::string>> lines;
        Lines prices;
    } cases[] = {
        {&Form1::two_topping_single, {{" MEDIUM", "11.00"}, {"HAM", "1.50"}, {"BACON", "1.50"}}, {"6.00", "0.00", "0.00"}},
        {&Form1::threeitem, {{"COKE", "1.50"}, {" LARGE", "14.00"}}, {"11.00", "0.00"}},
        {&Form1::one_topping_twins, {{" SMALL", "8.00"}, {" LARGE", "14.00"}}, {"25.00", "0.00"}},
        {&Form1::one_topping_twins, {{" LARGE", "14.00"}}, {"27.00"}},
        {&Form1::sixtop, {{"EXTRA LARGE", "18.00"}}, {"48.00"}},
        {&Form1::fiveitem, {{" SMALL", "8.00"}, {"$5.00 OFF COUPON", "-5.00"}, {"( 10% OFF)", "-0.30"}},
         {"17.00", "0.00", "0.00"}},
        {&Form1::one_topping_single, {{"small", "8.00"}, {"COKE", "1.50"}}, {"8.00", "1.50"}},  // no size line
    };
    // The first size line picks the element, but the price lands on row 0 even when that is a
    // drink. All other rows become 0.00, coupons and discounts included. "EXTRA LARGE" contains "
    // LARGE", so it must be told apart from it: 48.00 is right where 47.00 would be the large.
    // Without a size line, as with the lower-case "small", nothing changes.
    for (const Case& c : cases) {
        order(c.lines);
        choose(f1().*c.item);
        EXPECT_EQ(prices(), c.prices) << c.lines[0].first;
    }
    // A second deal resets every price again.
    order({{" MEDIUM", "11.00"}, {"HAM", "1.50"}});
    choose(f1().one_topping_single);
    choose(f1().fourtop);
    // The size is found again from the line's text, so the zeroed prices do not matter. The first
    // deal's 2.00 is replaced by 38.00, not added to it.
    EXPECT_EQ(prices(), (Lines{"38.00", "0.00"}));
}

TEST_F(Prices, ASpecialZeroesTheOrdinaryLinesAndKeepsEarlierSpecials) {
    // The fixture's special.dat holds "Lunch Special=9.99", twinsp.dat "Twin One=19.99".
    ASSERT_EQ(f1().specialnum(0).Caption(), "Lunch Special");
    // A special needs three things in step: a menu item at its index, its name in the
    // comma-separated list and its price at the same index. The blank at the end of the name is
    // there on purpose.
    f1().specialnum.load(1, "Dinner Deal ", &f1().specials);
    g().gSpecialNames += "Dinner Deal ,";
    g().gSpecialPrices.push_back(21 * kMoneyScale);
    order({{" LARGE", "14.99"}, {"COKE", "1.50"}, {"$2.00 OFF COUPON", "-2.00"}, {"Special", "3.00"},
           {"Twin One", "19.99"}});
    choose(f1().specialnum(0));
    // The line "Special" checks that names are compared whole: a search inside "Lunch Special"
    // would find it and let it keep its 3.00.
    EXPECT_EQ(texts().back(), "Lunch Special");
    EXPECT_EQ(prices(), (Lines{"0.00", "0.00", "0.00", "0.00", "19.99", "9.99"}))
        << "the tail of a special's name is an ordinary line; a twin special keeps its price";
    choose(f1().specialnum(1));
    // The order line loses the trailing blank that the stored name still has. Comparing the two as
    // they stand would not match, and the next special would zero the 21.00.
    EXPECT_EQ(texts().back(), "Dinner Deal");
    choose(f1().specialnum(0));
    EXPECT_EQ(prices(), (Lines{"0.00", "0.00", "0.00", "0.00", "19.99", "9.99", "21.00", "9.99"}))
        << "a special whose name ends in a blank keeps its price";
    // The kept specials sum to 19.99 + 9.99 + 21.00 + 9.99 = 60.97. The taxes on that are 7.93 and
    // 4.88.
    EXPECT_EQ(total(), "73.78");

    // With no special loaded the design's item does nothing.
    g().gSpecialPrices.clear();
    order({{" LARGE", "14.99"}});
    choose(f1().specialnum(0));
    EXPECT_EQ(prices(), (Lines{"14.99"}));
}

TEST_F(Prices, TwoForOnePricesOnlyPizzasAndMarksTheOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> lines;
        Lines prices;  // before the marker
    } cases[] = {
        {"no size line", {{"COKE", "1.50"}}, {"1.50"}},
        {"one pizza after a drink", {{"COKE", "1.50"}, {" LARGE", "14.00"}, {"HAM", "1.00"}},
         {"1.50", "14.00", "1.00"}},
        {"equal sums", {{"COKE", "1.50"}, {" SMALL", "8.00"}, {" SMALL", "8.00"}}, {"1.50", "0.00", "8.00"}},
        {"the second cheaper, with what follows it", {{" LARGE", "14.00"}, {" SMALL", "8.00"}, {"COKE", "1.50"}},
         {"14.00", "0.00", "0.00"}},
        {"three pizzas: only the second's own rows",
         {{" LARGE", "14.00"}, {" SMALL", "8.00"}, {"HAM", "1.00"}, {" MEDIUM", "11.00"}, {"COKE", "1.50"}},
         {"14.00", "0.00", "0.00", "11.00", "1.50"}},
        {"four pizzas", {{" LARGE", "10.00"}, {" LARGE", "12.00"}, {" MEDIUM", "9.00"}, {" SMALL", "8.00"}},
         {"10.00", "12.00", "0.00", "0.00"}},
        {"six pizzas: the fourth ends at the fifth size line",
         {{" LARGE", "14.00"}, {" LARGE", "14.00"}, {" SMALL", "8.00"}, {" SMALL", "1.00"}, {" SMALL", "1.00"},
          {" EXTRA LARGE", "2.00"}},
         {"14.00", "14.00", "0.00", "0.00", "1.00", "2.00"}},
        {"a word is no size line", {{"LARGE", "14.00"}, {" LARGE ", "9.00"}, {" large", "9.00"}},
         {"14.00", "9.00", "9.00"}},
    };
    // Rows before the first size line belong to no pizza, so a drink there keeps its price. With
    // two or three pizzas the cheaper of the first two is free, and a tie frees the first. With
    // four or more, two of the first four are free: sums of 10.00, 12.00, 9.00 and 8.00 free the
    // last two. Fewer than two size lines free nothing, but the marker is still added.
    for (const Case& c : cases) {
        order(c.lines);
        press(forms::keys::F9);
        Lines expected = c.prices;
        expected.push_back("0.00");
        EXPECT_EQ(prices(), expected) << c.what;
        EXPECT_EQ(texts().back(), " (2 - 4 - 1)") << c.what;
        // No row of the price list may stay selected once the key has done its work.
        EXPECT_EQ(f1().List1.ListIndex(), -1) << c.what;
    }
    // Twice: two markers, the free pizza zeroed again.
    order({{" LARGE", "14.00"}, {" SMALL", "8.00"}});
    press(forms::keys::F9);
    press(forms::keys::F9);
    EXPECT_EQ(texts(), (Lines{" LARGE", " SMALL", " (2 - 4 - 1)", " (2 - 4 - 1)"}));
    // On the second press the first pizza counts 14.00 against 0.00 for the second, whose rows now
    // include the first marker. The same pizza is chosen again, so pressing twice adds a marker
    // but frees nothing more.
    EXPECT_EQ(prices(), (Lines{"14.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(total(), "16.94");
}

// Orders of two to eight pizzas of mixed sizes with drinks and specials between them: the free
// rows, worked out by hand, are exactly the rows of the free pizzas. A pizza's rows run from its
// size line to the next; the 4th pizza's end at the 5th size line, and the 5th and later pizzas
// keep their prices.
TEST_F(Prices, TwoForOneFreesExactlyTheRowsOfTheFreePizzas) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> lines;
        std::vector<int> free;  // the rows set to 0.00
    } cases[] = {
        {"2: the small one and its ham; the drink stays with the large",
         {{" LARGE", "14.99"}, {"PEPPERONI", "1.75"}, {"COKE", "1.50"}, {" SMALL", "8.99"}, {"HAM", "1.00"}},
         {3, 4}},  // 18.24 against 9.99
        {"3: the cheaper of the first two, a special between them",
         {{" EXTRA LARGE", "17.99"}, {"FAMILY DEAL", "9.99"}, {" SMALL", "8.99"}, {" LARGE", "14.99"}, {"COKE", "1.50"}},
         {2}},  // 27.98 against 8.99; the 3rd (16.49) plays no part
        {"4: the 4th with the drink after it, then the 1st with its drink",
         {{" MEDIUM", "11.99"}, {"COKE", "1.50"}, {" LARGE", "14.99"}, {" SMALL", "8.99"}, {"WINGS", "6.99"},
          {" SMALL", "8.99"}, {"COKE", "1.50"}},
         {5, 6, 0, 1}},  // 13.49, 14.99, 15.98, 10.49
        {"5: the 4th ends at the 5th size line",
         {{" LARGE", "14.99"}, {" LARGE", "14.99"}, {" MEDIUM", "11.99"}, {" SMALL", "8.99"}, {"COKE", "1.50"},
          {" SMALL", "8.99"}, {"HAM", "1.00"}},
         {2, 3, 4}},  // 14.99, 14.99, 11.99, 10.49; the 5th keeps its 9.99
        {"6: two extra large with five toppings, a large and three small",
         {{" EXTRA LARGE", "17.99"}, {"PEPPERONI", "2.25"}, {"MUSHROOMS", "2.25"}, {"ONIONS", "2.25"},
          {"GREEN PEPPERS", "2.50"}, {"OLIVES", "2.50"},
          {" EXTRA LARGE", "17.99"}, {"PEPPERONI", "2.25"}, {"MUSHROOMS", "2.25"}, {"ONIONS", "2.25"},
          {"GREEN PEPPERS", "2.50"}, {"OLIVES", "2.50"},
          {" LARGE", "14.99"}, {" SMALL", "8.99"}, {" SMALL", "8.99"}, {" SMALL", "8.99"}},
         {12, 13}},  // 29.74, 29.74, 14.99, 8.99: the large and one small, not all four
        {"7: the 4th and its drink, after the 3rd",
         {{" SMALL", "8.99"}, {"HAM", "2.75"}, {" MEDIUM", "11.99"}, {"COKE", "1.50"}, {" SMALL", "8.99"},
          {" SMALL", "7.99"}, {"2 LITRE", "2.99"}, {" SMALL", "8.99"}, {" LARGE", "14.99"}, {" SMALL", "8.99"}},
         {4, 5, 6}},  // 11.74, 13.49, 8.99, 10.98
        {"8: the 2nd and the 4th with its drink; a special among the later pizzas",
         {{" LARGE", "14.99"}, {" MEDIUM", "11.99"}, {" LARGE", "14.99"}, {" SMALL", "8.99"}, {"COKE", "1.50"},
          {" SMALL", "8.99"}, {" MEDIUM", "11.99"}, {"FAMILY DEAL", "9.99"}, {" LARGE", "14.99"}, {" EXTRA LARGE", "17.99"}},
         {3, 4, 1}},  // 14.99, 11.99, 14.99, 10.49
    };
    for (const Case& c : cases) {
        order(c.lines);
        press(forms::keys::F9);
        Lines expected;
        for (const auto& line : c.lines) expected.push_back(line.second);
        // The expected prices start as the order's own, and just the listed rows become 0.00. A
        // row freed by mistake therefore fails as surely as one that was missed. The order of the
        // row numbers has no effect.
        for (int r : c.free) expected[static_cast<size_t>(r)] = "0.00";
        expected.push_back("0.00");
        EXPECT_EQ(prices(), expected) << c.what;
        EXPECT_EQ(texts().back(), " (2 - 4 - 1)") << c.what;
    }
}

TEST_F(Prices, TwoForOneIsNoTapWhileRightClickModeIsArmed) {
    order({{" LARGE", "14.00"}, {" SMALL", "8.00"}});
    touch(f1().butRightClick);
    press(forms::keys::F9);  // no number pad opens (the host would report it)
    EXPECT_EQ(prices(), (Lines{"14.00", "0.00", "0.00"}));
    // The key's work on the lists must neither count as a tap nor use up the armed mode, which
    // stays on for the next real tap.
    EXPECT_TRUE(g().gRightClickMode);
}

TEST_F(Prices, TwoForOneButtonOnOneSize) {
    // The fixture's 241spec.dat: SMALL 15.99, MEDIUM 18.99, LARGE 21.99, delivery 2.00.
    struct Case {
        const char* what;
        std::string type;
        std::vector<std::pair<std::string, std::string>> lines;
        Lines prices;  // all rows afterwards
        std::string last;
    } cases[] = {
        {"two large, delivery", "DELIVERY", {{" LARGE", "14.00"}, {" LARGE", "12.00"}},
         {"14.00", "0.00", "21.99", "2.00"}, "DELIVERY CHARGE"},
        {"three large, pick-up", "PICK UP", {{" LARGE", "14.00"}, {" LARGE", "12.00"}, {" LARGE", "9.00"}},
         {"14.00", "0.00", "9.00", "21.99"}, "< 2-4-1 SPECIAL >"},
        {"one small: its price stays", "WALK IN", {{" SMALL", "8.00"}}, {"8.00", "15.99"}, "< 2-4-1 SPECIAL >"},
        {"extra large only, delivery", "DELIVERY", {{" EXTRA LARGE", "18.00"}, {" EXTRA LARGE", "17.00"}},
         {"18.00", "0.00", "2.00"}, "DELIVERY CHARGE"},
        {"a line with the word counts", "PICK UP", {{" MEDIUM", "11.00"}, {"MEDIUM COKE", "2.00"}},
         {"11.00", "2.00", "18.99"}, "< 2-4-1 SPECIAL >"},
    };
    // When all pizzas are one size, the second one's price becomes 0.00 and the first keeps its
    // own. Extra large has no 2-4-1 price in the table, so that order gets the free second pizza
    // and the delivery charge but no special line. No answer is queued, so a message box would
    // fail the test.
    for (const Case& c : cases) {
        deliveryOrder(c.type);
        order(c.lines);
        f1().cmdTwoForOneSpecial_Click();
        EXPECT_EQ(prices(), c.prices) << c.what;
        EXPECT_EQ(texts().back(), c.last) << c.what;
        EXPECT_EQ(g().gTwoForOneBusy, 0);
        EXPECT_EQ(p().focused(), &f1().ENTERORDER);
    }
    // Seven of a size: four 2-4-1 lines; no delivery line at a delivery price of 0.
    g().gTwoForOneDeliveryPrice = 0;
    // The type is DELIVERY, so the missing charge can come just from the price of 0.
    deliveryOrder();
    order({});
    for (int i = 0; i < 7; ++i) f1().AddOrderLine(" MEDIUM", "11.00");
    f1().cmdTwoForOneSpecial_Click();
    // Seven pizzas and four special lines make 11 rows. Three large pizzas above got one special
    // line, so halving the number of pizzas, rounded either way, does not give both results.
    EXPECT_EQ(f1().LineCount(), 11);
    EXPECT_EQ(texts()[7], "< 2-4-1 SPECIAL >");
    EXPECT_EQ(texts()[10], "< 2-4-1 SPECIAL >");
}

TEST_F(Prices, TwoForOneButtonOnMixedSizesOnlyAddsItsLinesWithTheNote) {
    deliveryOrder();
    order({{" SMALL", "8.00"}, {" SMALL", "9.00"}, {" MEDIUM", "11.00"}});
    answerNext(Answer::OK);
    f1().cmdTwoForOneSpecial_Click();
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "NOTE");
    EXPECT_EQ(lastMessage()->text, "DIFFERENT SIZED PIZZA'S. YOU MUST ADJUST PRICES MANUALLY.");
    EXPECT_EQ(texts(), (Lines{" SMALL", " SMALL", " MEDIUM", "< 2-4-1 SPECIAL >", "< 2-4-1 SPECIAL >"}));
    // With two sizes no pizza is zeroed: one special line per size is added, 15.99 for SMALL and
    // 18.99 for MEDIUM. There is no delivery charge either, though the order is a delivery.
    EXPECT_EQ(prices(), (Lines{"8.00", "9.00", "11.00", "15.99", "18.99"}));
    // The sum is 62.98 with the pizzas still at full price. Taxes of 8.19 and 5.04 bring it to
    // 76.21, which stands until the prices are adjusted by hand.
    EXPECT_EQ(total(), "76.21");
    EXPECT_EQ(p().focused(), &f1().ENTERORDER);
}

}  // namespace
}  // namespace tav::test
