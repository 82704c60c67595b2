#pragma once
// The arithmetic and the line rules behind the whole-order prices of the order screen
// (percentage discounts, tax included, topping deals, specials, two-for-one), kept apart from
// the screen so that they can be checked case by case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/W_SERAFO1.h"

namespace tav {

class Program;

namespace prices {

// The sum of every price times the rate, each product taken to the nearest ten-thousandth.
// The discount line carries this sum negated, rounded to the cent only there. nullopt when the
// sum would not fit an amount.
std::optional<Money> PercentOffSum(const std::vector<std::string>& priceTexts, Money rate);
// "(" + 100 x rate as a number text with its leading blank + "% OFF)": "( 10% OFF)".
std::string PercentOffText(Money rate);

// The net price, "0.00", of an order summing to `sum` whose price already holds both taxes:
// the sum divided by 1 + rate1 + rate2, written with 15 significant digits and that text taken
// to the cent (halfway away from zero).
std::string TaxIncludedPrice(Money sum, Money tax1Rate, Money tax2Rate);
// A decimal text ("8.84955752212389", "1e-05") taken to whole cents, halfway away from zero.
Money RoundDecimalTextToCents(std::string_view text);

// The size number of the first line whose text, without its leading and trailing blanks, is
// "SMALL" (1), "MEDIUM" (2), "LARGE" (3) or "EXTRA LARGE" (4); 0 when none is.
int ToppingDealSize(const std::vector<std::string>& lineTexts);
// The element of the topping-deal table for k toppings (1 to 6) on size s (1 to 4).
int ToppingDealElement(int toppings, bool twins, int size);

// A special line: its text is one whole entry of a names list ("A,B,C,"), the blanks that the
// entry carries around the name not counting.
bool IsSpecialLine(std::string_view text, std::string_view names);

// The pizzas the two-for-one recognises by their size lines (exactly " SMALL", " MEDIUM",
// " LARGE" or " EXTRA LARGE"): at most four, each the rows [first, end) from its size line up to
// the next size line or the end of the order. The 4th ends at the 5th size line, so the 5th and
// later pizzas, and rows before the first size line, belong to none.
struct RowRange {
    int first = 0, end = 0;
};
std::vector<RowRange> TwoForOnePizzas(const std::vector<std::string>& lineTexts);

// The two-for-one's choice of free pizzas (0-based) from the price sums of the pizzas found
// (at most four): none with fewer than two; of two or three, the cheaper of the first two
// (the first on a tie); of four, the two cheapest, ties taken in a fixed order of preference.
std::vector<int> TwoForOneFreePizzas(const std::vector<Money>& sums);

// The number of "< 2-4-1 SPECIAL >" lines for n pizzas of one size: half of n rounded up,
// except 3 and 5 pizzas, which round down.
int TwoForOneSpecialLines(int pizzas);

// The pizza counts of the 2-4-1 button by the words "SMALL", "MEDIUM" and "LARGE" (not
// "EXTRA") anywhere in a line; [0] SMALL, [1] MEDIUM, [2] LARGE.
struct SizeCounts {
    int count[3] = {0, 0, 0};
    int sizesWithPizzas() const { return (count[0] > 0) + (count[1] > 0) + (count[2] > 0); }
};
SizeCounts CountPizzasBySize(const std::vector<std::string>& lineTexts);

}  // namespace prices

// Appends the "< 2-4-1 SPECIAL >" lines for `count` (half the number of pizzas of the size)
// at the 2-4-1 price of the size ("SMALL", "MEDIUM" or "LARGE"; any other text gives an empty
// price) and refreshes the total. The caller has made room for them.
void AddTwoForOneLines(Program& p, const std::string& size, double count);

}  // namespace tav
