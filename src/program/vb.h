#pragma once
// The text and number rules the screens share: money amounts, the lenient leading-number
// reading of price texts, "0.00" formatting, the number text with its leading blank, and the
// small string helpers (trim, case, search) with the platform's semantics on 8-bit text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "program/W_SERAFO1.h"

namespace tav::vb {

// The leading number of a text, as the platform's Val reads it: leading blanks skipped, an
// optional sign, digits with at most one ".", an optional exponent; blanks inside the digits
// are skipped; anything after the number is ignored; empty or non-numeric gives 0.
double Val(std::string_view text);
// The leading number as a whole number (cut toward zero), held within [lo, hi]: a count or a
// number read from a file that a huge or damaged text cannot take past what an integer holds.
int64_t ValInteger(std::string_view text, int64_t lo = -(int64_t(1) << 53), int64_t hi = int64_t(1) << 53);
// The same reading, exact to the ten-thousandth (digits past the fourth decimal rounded half
// away from zero). Price texts go through this. A number past the range of an amount reads as
// the range's end; ValMoneyChecked says so instead (nullopt), for the sums that must not carry
// such a figure.
Money ValMoney(std::string_view text);
std::optional<Money> ValMoneyChecked(std::string_view text);

// The one reading of the money texts of the shop's price files (settings values, the price texts
// of the menu databases): blanks (spaces, tabs), then the number (an optional sign directly
// before digits with at most one "."), then nothing or a blank and whatever follows it: "2.50
// each" is 2.50, "1 2" is 1; a blank or empty text is 0. nullopt when the text begins with no
// number or its number runs on into other characters ("$2.50", "1,25", "2.50.", "1e2"). The
// amount is exact to the ten-thousandth as ValMoney reads it; a number past an amount's range
// reads as the range's end.
std::optional<Money> ReadPriceText(std::string_view text);

// Money to "0.00": rounded to the cent, halfway away from zero ("-1.50" for -1.4985 - 0.0015).
std::string FormatMoney(Money m);
// Rounds to whole cents (halfway away from zero), staying in ten-thousandths.
Money RoundToCents(Money m);
// Amount times a rate (both ten-thousandths), exact, rounded half away from zero to 1/10000;
// a product past the range of an amount stops at its end (MulMoneyChecked tells).
Money MulMoney(Money amount, Money rate);
// Checked amounts: false (out untouched) when the result would not fit an amount. Every sum of
// money goes through these, so that a sum too large shows a message, never a wrong figure.
bool AddMoney(Money a, Money b, Money& out);
bool SubMoney(Money a, Money b, Money& out);
// amount x rate as MulMoney; false when the product would not fit.
bool MulMoneyChecked(Money amount, Money rate, Money& out);
// A running sum of amounts that remembers when it stopped fitting (its value is then of no use).
struct MoneySum {
    Money value = 0;
    bool overflow = false;
    MoneySum& operator+=(Money m) {
        if (!overflow && !AddMoney(value, m, value)) overflow = true;
        return *this;
    }
    // A price text's leading number (ValMoneyChecked): one past the range ends the sum too.
    MoneySum& addText(std::string_view text) {
        if (const std::optional<Money> m = ValMoneyChecked(text)) return *this += *m;
        overflow = true;
        return *this;
    }
    bool fits() const { return !overflow; }
};
// Parses a decimal text exactly ("0.13" -> 1300); false when it is not a plain number.
bool ParseMoney(std::string_view text, Money& out);

// The platform's number-to-text: a number that is not negative gets one leading blank; no
// trailing zeros (" 10", " 2.5", "-3").
std::string Str(double v);
std::string Str(int64_t v);
std::string StrMoney(Money m);  // " 12.5" for 12.50

std::string Trim(std::string_view s);   // blanks only, as the platform's Trim
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);  // ASCII and Windows-1252 letters
std::string LCase(std::string_view s);
std::string Left(std::string_view s, size_t n);
std::string Right(std::string_view s, size_t n);
// 1-based start, as the platform's Mid; len npos = to the end.
std::string Mid(std::string_view s, size_t start, size_t len = std::string::npos);
// 1-based position of needle from start (1-based), 0 when absent; empty needle gives start.
size_t InStr(std::string_view hay, std::string_view needle, size_t start = 1);
// Exactly n characters: cut, or padded with blanks on the right (fixed-length text).
std::string Fixed(std::string_view s, size_t n);
// Replace every occurrence.
std::string Replace(std::string_view s, std::string_view from, std::string_view to);

}  // namespace tav::vb
