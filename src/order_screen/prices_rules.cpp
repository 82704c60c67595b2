/*
 * Works out order-wide price adjustments from plain texts and amounts and hands back sums, texts,
 * row ranges or counts, leaving it to the caller to change any line. Nothing is remembered between
 * calls. Amounts are integers in ten-thousandths; TaxIncludedPrice alone divides in floating
 * point, then passes the quotient as decimal text to RoundDecimalTextToCents. For the two-for-one,
 * the ranges from TwoForOnePizzas give the order in which TwoForOneFreePizzas expects its sums, so
 * the indexes it returns refer to those ranges.
 */
#include "order_screen/prices_rules.h"

#include <cstdint>
#include <cstdio>

#include "program/vb.h"

namespace tav::prices {

std::optional<Money> PercentOffSum(const std::vector<std::string>& priceTexts, Money rate) {
    vb::MoneySum sum;
    for (const std::string& t : priceTexts) {
        Money off = 0;
        const std::optional<Money> price = vb::ValMoneyChecked(t);
        // One price or product without a valid result gives up the whole sum, so a partial
        // discount is never returned.
        if (!price || !vb::MulMoneyChecked(*price, rate, off)) return std::nullopt;
        sum += off;
    }
    if (!sum.fits()) return std::nullopt;
    return sum.value;
}

std::string PercentOffText(Money rate) {
    // The 100 is scaled too, as both factors are amounts: a rate of 0.1, held as 1000, becomes 10,
    // held as 100000.
    return "(" + vb::StrMoney(vb::MulMoney(rate, 100 * kMoneyScale)) + "% OFF)";
}

Money RoundDecimalTextToCents(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    // The digits are kept without their point, and point counts those before it, so an exponent
    // only has to shift point. "8.84955752212389" has point 1: the first three digits give 884
    // cents, and the 9 after them rounds up to 885.
    std::string digits;
    long point = -1;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') digits.push_back(t[i]);
        else if (t[i] == '.' && point < 0) point = static_cast<long>(digits.size());
        else break;
    }
    if (digits.empty()) return 0;
    if (point < 0) point = static_cast<long>(digits.size());
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        bool eneg = false;
        if (j < t.size() && (t[j] == '-' || t[j] == '+')) eneg = t[j++] == '-';
        long e = 0;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9' && e < 400) e = e * 10 + (t[j++] - '0');
        point += eneg ? -e : e;
    }
    // Whole cents are the digits up to two places after the point; the next digit rounds.
    if (point < 0) {
        if (point < -4) return 0;
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    while (static_cast<long>(digits.size()) < point + 3) digits.push_back('0');
    if (point > 16) return 0;  // far beyond any order's amount
    // Up to 18 digits of cents times 100 can exceed 64 bits.
    __int128 cents = 0;
    for (long k = 0; k < point + 2; ++k) cents = cents * 10 + (digits[static_cast<size_t>(k)] - '0');
    if (digits[static_cast<size_t>(point + 2)] >= '5') ++cents;
    // An amount past the range stops at its end (the sum it came from fitted, so this is only
    // the last rounding).
    const __int128 m = cents * 100 > INT64_MAX ? __int128(INT64_MAX) : cents * 100;
    return Money(negative ? -m : m);
}

std::string TaxIncludedPrice(Money sum, Money tax1Rate, Money tax2Rate) {
    const Money divisor = kMoneyScale + tax1Rate + tax2Rate;
    if (divisor == 0) return "0.00";
    const double net = (static_cast<double>(sum) / kMoneyScale) / (static_cast<double>(divisor) / kMoneyScale);
    char buf[64];
    // Fifteen digits hide the binary error of the quotient: 1.005 is stored slightly below itself,
    // but prints as "1.005" and so rounds up to 1.01.
    std::snprintf(buf, sizeof buf, "%.15g", net);
    return vb::FormatMoney(RoundDecimalTextToCents(buf));
}

int ToppingDealSize(const std::vector<std::string>& lineTexts) {
    static const char* const kSizes[4] = {"SMALL", "MEDIUM", "LARGE", "EXTRA LARGE"};
    for (const std::string& text : lineTexts) {
        const std::string t = vb::Trim(text);
        for (int s = 0; s < 4; ++s)
            if (t == kSizes[s]) return s + 1;
    }
    return 0;
}

int ToppingDealElement(int toppings, bool twins, int size) {
    // Elements count from 1: singles take 1 to 24, twins 25 to 48. Nothing is checked here, so a
    // size of 0 from ToppingDealSize must be dealt with before the call.
    return (twins ? 24 : 0) + 4 * (toppings - 1) + size;
}

bool IsSpecialLine(std::string_view text, std::string_view names) {
    // A hit inside a longer entry must not end the search: "B" in "AB, B ," fails at the first B
    // and matches at the second.
    for (size_t pos = names.find(text); pos != std::string_view::npos; pos = names.find(text, pos + 1)) {
        // Only blanks between the entry's start (the list's start or a comma) and the text ...
        size_t b = pos;
        while (b > 0 && names[b - 1] == ' ') --b;
        if (b > 0 && names[b - 1] != ',') continue;
        // ... and between the text and the comma that ends the entry.
        size_t e = pos + text.size();
        while (e < names.size() && names[e] == ' ') ++e;
        if (e < names.size() && names[e] == ',') return true;
        if (pos >= names.size()) break;
    }
    return false;
}

std::vector<RowRange> TwoForOnePizzas(const std::vector<std::string>& lineTexts) {
    std::vector<RowRange> pizzas;
    const int n = static_cast<int>(lineTexts.size());
    for (int r = 0; r < n; ++r) {
        const std::string& t = lineTexts[static_cast<size_t>(r)];
        if (t != " SMALL" && t != " MEDIUM" && t != " LARGE" && t != " EXTRA LARGE") continue;
        if (!pizzas.empty()) pizzas.back().end = r;
        if (pizzas.size() == 4) return pizzas;  // the 5th size line ends the 4th pizza
        // The row count is a provisional end, which the next size line replaces with its own row.
        pizzas.push_back({r, n});
    }
    return pizzas;
}

std::vector<int> TwoForOneFreePizzas(const std::vector<Money>& sums) {
    if (sums.size() < 2) return {};
    if (sums.size() < 4) return {sums[1] < sums[0] ? 1 : 0};
    int cheapest = 0;
    for (int k = 1; k < 4; ++k)
        if (sums[k] < sums[cheapest]) cheapest = k;
    // The order in which the other three are preferred on a tie, by the cheapest pizza.
    static const int kPreference[4][3] = {{1, 2, 3}, {0, 2, 3}, {1, 0, 3}, {1, 2, 0}};
    // The strict comparison below keeps the earlier preference on a tie: sums 9, 9, 7, 9 give
    // pizzas 2 and 1.
    int second = kPreference[cheapest][0];
    for (int k : kPreference[cheapest])
        if (sums[k] < sums[second]) second = k;
    return {cheapest, second};
}

int TwoForOneSpecialLines(int pizzas) {
    if (pizzas <= 0) return 0;
    double count = pizzas / 2.0;
    if (count == 1.5 || count == 2.5) count -= 0.5;
    int lines = 0;
    // Counting up to a fraction rounds it up: 7 pizzas give 3.5 and so 4 lines, while 3 were
    // lowered to 1 above.
    for (int k = 0; k < count; ++k) ++lines;
    return lines;
}

SizeCounts CountPizzasBySize(const std::vector<std::string>& lineTexts) {
    SizeCounts c;
    for (const std::string& t : lineTexts) {
        // A line counts once at most, under the first word that matches.
        if (t.find("SMALL") != std::string::npos) ++c.count[0];
        else if (t.find("MEDIUM") != std::string::npos) ++c.count[1];
        else if (t.find("LARGE") != std::string::npos && t.find("EXTRA") == std::string::npos) ++c.count[2];
    }
    return c;
}

}  // namespace tav::prices
