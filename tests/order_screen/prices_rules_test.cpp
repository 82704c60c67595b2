// The arithmetic and line rules of the whole-order prices, case by case.
#include <gtest/gtest.h>

#include "order_screen/prices_rules.h"
#include "program/vb.h"

namespace tav::prices {
namespace {

// Rates go through the same conversion as amounts, so a rate is also a Money value and has to fit
// its four decimals, as 0.125 does.
Money m(const char* text) { return vb::ValMoney(text); }

// The rate is applied to each price before adding, and only the finished sum goes to the cent.
// Rounding each product to the cent would break the 0.20 case: three products of 0.002 would each
// become 0.00, while their sum 0.006 gives 0.01.
TEST(PricesRules, PercentOffTakesEachProductToTheTenThousandthAndTheLineToTheCent) {
    struct Case {
        const char* rate;
        std::vector<std::string> prices;
        const char* line;
    } cases[] = {
        {"0.10", {"9.99", "2.50"}, "-1.25"},             // 0.999 + 0.25 = 1.249
        {"0.15", {"20.00", "-2.00"}, "-2.70"},           // a coupon lowers the discount
        {"0.25", {"0.10"}, "-0.03"},                     // 0.025: halfway, away from zero
        {"0.30", {"0.05", "13.35"}, "-4.02"},            // 0.015 + 4.005 = 4.02
        {"0.20", {"0.01", "0.01", "0.01"}, "-0.01"},     // 0.006
        {"0.10", {"0.00", "0.00"}, "0.00"},              // never "-0.00"
        {"0.10", {"", "abc", "5.55"}, "-0.56"},          // empty and junk count as 0
        {"0.25", {"4.99"}, "-1.25"},                     // 1.2475
        {"0.10", {"-30.00"}, "3.00"},                    // a negative order gets a positive line
    };
    // PercentOffSum returns the discount as a positive amount for a positive order; the minus here
    // turns it into the price of the order line.
    for (const Case& c : cases)
        EXPECT_EQ(vb::FormatMoney(-PercentOffSum(c.prices, m(c.rate)).value()), c.line) << c.rate << " " << c.line;
}

TEST(PricesRules, PercentOffTextHasTheNumbersLeadingBlank) {
    EXPECT_EQ(PercentOffText(m("0.10")), "( 10% OFF)");
    EXPECT_EQ(PercentOffText(m("0.25")), "( 25% OFF)");
    EXPECT_EQ(PercentOffText(m("0.125")), "( 12.5% OFF)");
}

// The two rates are added, not compounded: 16.74 / (1 + 0.13 + 0.05) = 14.186, so 14.19.
// Compounding would divide by 1.13 * 1.05 = 1.1865 and give 14.11.
TEST(PricesRules, TaxIncludedPriceDividesByOnePlusBothRates) {
    struct Case {
        const char* sum;
        const char* rate1;
        const char* rate2;
        const char* net;
    } cases[] = {
        {"11.30", "0.13", "0", "10.00"},
        {"10.00", "0.13", "0", "8.85"},      // 8.8495...; its tax 1.15 brings 10.00 back
        {"16.74", "0.13", "0.05", "14.19"},  // 14.1864...
        {"0.00", "0.13", "0.05", "0.00"},
        {"-5.00", "0.13", "0.08", "-4.13"},
        {"1.21", "0.13", "0.08", "1.00"},
        {"100.00", "0", "0", "100.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaxIncludedPrice(m(c.sum), m(c.rate1), m(c.rate2)), c.net) << c.sum;
}

// The input stays text because Money keeps four decimals. Passing 8.8449999 through Money first
// would make it 8.8450 and then 8.85 instead of 8.84.
TEST(PricesRules, DecimalTextGoesToTheCentOnceHalfwayAwayFromZero) {
    struct Case {
        const char* text;
        const char* cents;
    } cases[] = {
        {"8.845", "8.85"},       {"-8.845", "-8.85"},         {"8.8449999", "8.84"},
        {"1.00495", "1.00"},  // one rounding only: not first to 1.0050
        {"12", "12.00"},         {"5e-3", "0.01"},            {"1e-05", "0.00"},
        {"1.5e2", "150.00"},     {"123456.785", "123456.79"}, {"abc", "0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::FormatMoney(RoundDecimalTextToCents(c.text)), c.cents) << c.text;
}

// The first matching line decides, so LARGE ahead of SMALL gives 3. LARGE COKE is no size here,
// because the whole trimmed text must match.
TEST(PricesRules, ToppingDealSizeIsTheFirstTrimmedSizeWord) {
    EXPECT_EQ(ToppingDealSize({"COKE", " LARGE ", " SMALL"}), 3);
    EXPECT_EQ(ToppingDealSize({"EXTRA LARGE"}), 4);
    EXPECT_EQ(ToppingDealSize({"small", "LARGE COKE", " MEDIUM"}), 2);  // case and whole text count
    EXPECT_EQ(ToppingDealSize({}), 0);
    // The four expected elements fit (first argument - 1) * 4 + size, plus 24 when the flag is
    // true: 3, false, 3 gives 8 + 3 = 11, and 6, true, 4 gives 24 + 20 + 4 = 48.
    EXPECT_EQ(ToppingDealElement(1, false, 1), 1);
    EXPECT_EQ(ToppingDealElement(3, false, 3), 11);
    EXPECT_EQ(ToppingDealElement(1, true, 3), 27);
    EXPECT_EQ(ToppingDealElement(6, true, 4), 48);
}

// A plain substring search would fail here: both WINGS and PIZZA occur inside PIZZA & WINGS, yet
// neither is an entry between commas.
TEST(PricesRules, ASpecialLineIsAWholeEntryOfTheNames) {
    const std::string names = "FAMILY FEAST,PIZZA & WINGS,BLANK END ,";
    EXPECT_TRUE(IsSpecialLine("FAMILY FEAST", names));
    EXPECT_TRUE(IsSpecialLine("PIZZA & WINGS", names));
    EXPECT_TRUE(IsSpecialLine("BLANK END", names)) << "the line of a name ending in a blank";
    EXPECT_FALSE(IsSpecialLine("WINGS", names)) << "the tail of a name is an ordinary line";
    EXPECT_FALSE(IsSpecialLine("PIZZA", names));
    EXPECT_FALSE(IsSpecialLine("", names));
    EXPECT_FALSE(IsSpecialLine("FAMILY FEAST", ""));
}

// The result holds zero-based positions, the cheapest first, so {3, 2} and {2, 3} are different
// answers. With four pizzas a tie for the second free one goes to the position after the first
// pizza, unless all four are equal, which gives {0, 1}.
TEST(PricesRules, TwoForOneFreesTheCheaperOfTwoOrTheTwoCheapestOfFour) {
    struct Case {
        std::vector<int> sums;  // cents
        std::vector<int> free;
    } cases[] = {
        {{}, {}},
        {{1000}, {}},                  // one pizza: nothing is free
        {{1000, 1200}, {0}},
        {{1200, 1000}, {1}},
        {{1000, 1000}, {0}},           // a tie frees the first
        {{1000, 1200, 100}, {0}},      // the 3rd plays no part
        {{1200, 1000, 100}, {1}},
        {{1000, 1200, 900, 800}, {3, 2}},
        {{800, 1200, 1500, 700}, {3, 0}},
        {{500, 500, 500, 500}, {0, 1}},
        {{700, 700, 500, 900}, {2, 1}},  // cheapest 3rd: the 2nd is preferred to the 1st
        {{700, 900, 700, 500}, {3, 2}},  // cheapest 4th: the 3rd is preferred to the 1st
    };
    for (const Case& c : cases) {
        std::vector<Money> sums;
        // Cents times 100 gives ten-thousandths, the scale of Money: 1000 cents become 100000.
        for (int s : c.sums) sums.push_back(static_cast<Money>(s) * 100);
        EXPECT_EQ(TwoForOneFreePizzas(sums), c.free) << ::testing::PrintToString(c.sums);
    }
}

TEST(PricesRules, TwoForOneSpecialLinesByPizzas) {
    // The index is the number of pizzas. The values are half of it rounded up, as 7 gives 4,
    // except that 3 gives 1 and 5 gives 2, so a single division cannot replace the rule.
    const int expected[10] = {0, 1, 1, 1, 2, 2, 3, 4, 4, 5};
    for (int n = 0; n <= 9; ++n) EXPECT_EQ(TwoForOneSpecialLines(n), expected[n]) << n;
}

// Unlike ToppingDealSize, a size word inside a longer text counts, so SMALL FRIES adds to the
// small count and LARGE COKE to the large one. EXTRA LARGE has to be excluded explicitly since it
// contains LARGE. Lower case does not match.
TEST(PricesRules, TheButtonCountsPizzasByWordsAnywhereButNotExtraLarge) {
    SizeCounts c = CountPizzasBySize({" SMALL", "SMALL FRIES", " MEDIUM", " LARGE", " EXTRA LARGE", "LARGE COKE", "small"});
    EXPECT_EQ(c.count[0], 2);
    EXPECT_EQ(c.count[1], 1);
    EXPECT_EQ(c.count[2], 2);
    // This counts sizes with at least one pizza, not pizzas: counts of 2, 1 and 2 give 3.
    EXPECT_EQ(c.sizesWithPizzas(), 3);
    EXPECT_EQ(CountPizzasBySize({" EXTRA LARGE"}).sizesWithPizzas(), 0);
}

}  // namespace
}  // namespace tav::prices
