// The Pizza page: prices by size and topping count, the line limits, the gourmet list and "1/2".
#include <cstdint>

#include "order_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;

class PizzaBuilder : public OrderFixture {};

// Element e of the price table costs 10.00 plus e cents (fixture), so each price names the
// element the tap used.
TEST_F(PizzaBuilder, ButtonsPriceByTheirRoleAndTheSize) {
    struct Step {
        int button;
        const char* price;
    } steps[] = {
        {27, "10.01"},  // a topping before any size: the first topping of a SMALL pizza
        {2, "10.08"},   // LARGE
        {27, "10.09"}, {28, "10.10"}, {29, "10.11"}, {30, "2.50"},  // 3 toppings, then the extra price
        {4, "10.18"},   // specialty 4 at LARGE: 4i + s
        {27, "10.10"},  // the count is back to 1: element 4s + 2
        {15, "10.66"},  // specialty 15: 4(i + 1) + s
        {45, "10.62"},  // priced by size: 60 + s
        {46, "4.50"},   // fixed price text
        {47, "0.00"},   // an empty price text
        {1, "10.04"},   // MEDIUM
    };
    for (const Step& st : steps) {
        const int before = f1().LineCount();
        touch(f1().DBPUSH1(st.button));
        ASSERT_EQ(f1().LineCount(), before + 1);
        EXPECT_EQ(prices().back(), st.price) << "button " << st.button;
    }
    // Button 26 on Picture1 at MEDIUM: element 4 x 27 + 1 = 109.
    touch(f1().Command1);
    touch(f1().DBPUSH1(26));
    EXPECT_EQ(prices().back(), "11.09");
    EXPECT_EQ(texts()[1], " LARGE");
    EXPECT_EQ(texts().back(), "ITEM26");
    EXPECT_EQ(g().gPizzaSize, 1);
    EXPECT_EQ(g().gToppingCount, 1);
}

TEST_F(PizzaBuilder, ToppingCountNeverWrapsRound) {
    g().gPizzaSize = 1;
    g().gToppingCount = INT16_MAX;
    touch(f1().DBPUSH1(27));
    EXPECT_EQ(prices().back(), "2.00") << "the extra-topping price of a MEDIUM";
    EXPECT_EQ(g().gToppingCount, INT16_MAX);
}

TEST_F(PizzaBuilder, TwentyOneLinesAskToPrintAndContinue) {
    // A walk-in order, so that the order entered by Yes continues without a customer lookup.
    f4().Label17.setCaption("WALK IN");
    addLines(20);
    touch(f1().DBPUSH1(0));
    EXPECT_EQ(f1().LineCount(), 21);
    const auto state = std::make_pair(g().gPizzaSize, g().gToppingCount);
    for (Answer a : {Answer::No, Answer::Yes}) {
        answerNext(a);
        touch(f1().DBPUSH1(2));
        EXPECT_EQ(lastMessage()->title, "Too many items");
        EXPECT_EQ(lastMessage()->text, "List is full. Would you like to print it and continue?");
        EXPECT_EQ(std::make_pair(g().gPizzaSize, g().gToppingCount), state) << "the pizza state stays";
        EXPECT_EQ(f1().LineCount(), a == Answer::No ? 21 : 0) << "Yes enters the order so far";
        EXPECT_TRUE(f1().ENTERORDER.hasFocus());
    }
}

TEST_F(PizzaBuilder, GourmetListPricesTheFirstThreeBySizeAndTheRestAsToppings) {
    for (const char* e : {"GOAT CHEESE", "PESTO"}) f1().gourmetlist.AddItem(e);  // after "GARLIC"
    touch(f1().DBPUSH1(3));  // EXTRA LARGE
    touch(f1().Command1);
    ASSERT_EQ(forms::user::select(f1().gourmetlist, 1), "");
    EXPECT_EQ(texts().back(), "  GOAT CHEESE");
    EXPECT_EQ(prices().back(), "10.63");
    EXPECT_EQ(g().gToppingCount, 0);
    f1().gourmetlist.AddItem("TRUFFLE");
    ASSERT_EQ(forms::user::select(f1().gourmetlist, 3), "");
    EXPECT_EQ(prices().back(), "10.13");  // first topping of an EXTRA LARGE: 4s + 1
    EXPECT_EQ(g().gToppingCount, 1);
    addLines(19 - f1().LineCount());
    answerNext(Answer::OK);
    ASSERT_EQ(forms::user::select(f1().gourmetlist, 0), "");
    EXPECT_EQ(lastMessage()->title, "ORDER LIMIT HAS BEEN REACHED");
    EXPECT_EQ(f1().LineCount(), 19);
}

TEST_F(PizzaBuilder, HalfMarkerHasNoPriceAndFillsAnInsertedLine) {
    touch(f1().DBPUSH1(0));
    touch(f1().half);
    EXPECT_EQ(texts(), (std::vector<std::string>{" SMALL", "1/2"}));
    EXPECT_EQ(prices(), (std::vector<std::string>{"10.00", ""}));
    const std::string before = total();
    touch(f1().insert);
    ASSERT_EQ(forms::user::tapRow(f1().List2, 0), "");
    touch(f1().half);
    EXPECT_EQ(texts(), (std::vector<std::string>{"1/2", " SMALL", "1/2"}));
    EXPECT_EQ(prices()[0], "");
    EXPECT_EQ(total(), before);
    EXPECT_EQ(g().gInsertMode, 0);
}

}  // namespace
}  // namespace tav::test
