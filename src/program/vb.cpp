/*
 * Reads and writes numbers as text, does checked arithmetic on amounts held as whole
 * ten-thousandths, and supplies string helpers that work byte by byte. readLeading splits a text
 * into sign, digits and exponent; Val turns those parts into a double, while ValMoneyChecked turns
 * them into an amount using whole numbers only. ValInteger and ValMoney add limits on top of these
 * two. ReadPriceText and ParseMoney first check the shape of the text, then leave the conversion
 * to ValMoney. No state is kept between calls, so order doesn't matter.
 */
#include "program/vb.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tav::vb {

namespace {

// Digits of the leading number with the position of the decimal point; no exponent handling
// beyond what Val needs.
struct Leading {
    bool negative = false;
    // Kept as text, so that the money path never passes through binary floating point and 0.1
    // stays exactly 1000 ten-thousandths.
    std::string intDigits, fracDigits;
    int exponent = 0;
    // Stays false for "", "-", "." or "abc"; Val and ValMoneyChecked then answer 0 without looking
    // at the other fields.
    bool any = false;
};

Leading readLeading(std::string_view t) {
    Leading r;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    };
    skipBlanks();
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        r.negative = t[i] == '-';
        ++i;
    }
    bool dot = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        // Blanks are dropped even between digits, so "1 2.5" reads as 12.5. A line end, unlike the
        // leading ones, stops the number.
        if (c == ' ' || c == '\t') continue;
        if (c >= '0' && c <= '9') {
            (dot ? r.fracDigits : r.intDigits).push_back(c);
            r.any = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            break;
        }
    }
    // D marks an exponent as well as E. With no digit after the marker and its sign, as in "5e" or
    // "5 each", the exponent stays 0 and the number is 5.
    if (r.any && i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        size_t j = i + 1;
        bool eneg = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            eneg = t[j] == '-';
            ++j;
        }
        if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            // Reading stops once e reaches 1000, so it is at most 9999. That bounds the zeros
            // ValMoneyChecked adds when it shifts the point.
            int e = 0;
            while (j < t.size() && t[j] >= '0' && t[j] <= '9' && e < 1000) e = e * 10 + (t[j++] - '0');
            r.exponent = eneg ? -e : e;
        }
    }
    return r;
}

}  // namespace

double Val(std::string_view text) {
    Leading l = readLeading(text);
    if (!l.any) return 0;
    std::string s = (l.negative ? "-" : "") + (l.intDigits.empty() ? "0" : l.intDigits) + "." +
                    (l.fracDigits.empty() ? "0" : l.fracDigits) + "e" + std::to_string(l.exponent);
    return std::strtod(s.c_str(), nullptr);
}

std::optional<Money> ValMoneyChecked(std::string_view text) {
    Leading l = readLeading(text);
    if (!l.any) return Money(0);
    // Shift the decimal point by the exponent, then keep four decimals, rounding the fifth.
    std::string digits = l.intDigits + l.fracDigits;
    // point is the number of digits before the decimal point once the exponent is applied.
    // "12.34567" gives digits 1234567 and point 2: whole "12", frac "3456", rounding digit 7, so
    // 123457.
    long point = static_cast<long>(l.intDigits.size()) + l.exponent;
    if (point < 0) {
        // "5e-3" has point -2: two zeros in front make "005", padded to "00500", and the amount is
        // 50 (0.0050).
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    while (static_cast<long>(digits.size()) < point + 5) digits.push_back('0');
    std::string whole = digits.substr(0, static_cast<size_t>(point));
    const std::string frac = digits.substr(static_cast<size_t>(point), 4);
    const int roundDigit = digits[static_cast<size_t>(point) + 4] - '0';
    const size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "" : whole.substr(firstNonZero);
    // The largest amount has 15 digits before the point, so longer numbers cannot fit. Stopping
    // here also keeps m far inside 128 bits; the exact limit is tested below.
    if (whole.size() > 15) return std::nullopt;  // far past what an amount holds
    __int128 m = 0;
    for (char c : whole) m = m * 10 + (c - '0');
    for (char c : frac) m = m * 10 + (c - '0');
    if (roundDigit >= 5) ++m;
    // The sign comes after the rounding, which makes halves go away from zero on both sides.
    if (l.negative) m = -m;
    if (m > INT64_MAX || m < INT64_MIN) return std::nullopt;
    return Money(m);
}

int64_t ValInteger(std::string_view text, int64_t lo, int64_t hi) {
    const double v = Val(text);
    // The limits are tested before the cast, because casting a double that int64_t cannot hold is
    // undefined. "1e999" becomes infinity in Val and ends at hi.
    if (!(v > double(lo))) return lo;  // NaN as well
    if (!(v < double(hi))) return hi;
    return static_cast<int64_t>(v);
}

Money ValMoney(std::string_view text) {
    if (const std::optional<Money> m = ValMoneyChecked(text)) return *m;
    // Only a number too large gets here, so the sign alone picks the end of the range.
    return readLeading(text).negative ? INT64_MIN : INT64_MAX;
}

std::optional<Money> ReadPriceText(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    if (i == text.size()) return Money(0);
    const size_t start = i;
    if (text[i] == '+' || text[i] == '-') ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (digit(text[i])) digits = true;
        else if (text[i] == '.' && !point) point = true;
        else break;
    }
    // A sign must be followed directly by a digit or the point: "- 5" gives nullopt.
    if (!digits || (i < text.size() && !blank(text[i]))) return std::nullopt;
    // Only the checked stretch is passed on. Given all of "1 2", ValMoney would skip the blank and
    // read 12 instead of 1.
    return ValMoney(text.substr(start, i - start));
}

namespace {
constexpr __int128 kMoneyMax = INT64_MAX, kMoneyMin = INT64_MIN;
Money clampMoney(__int128 v) { return Money(v > kMoneyMax ? kMoneyMax : v < kMoneyMin ? kMoneyMin : v); }
// The product of two 64-bit values fits in 128 bits, but the result may lie outside Money: callers
// must clamp or test it. Rounding works on the magnitude: 5 x 1000 is 5000, plus 5000, divided by
// 10000, gives 1, and -5 x 1000 gives -1.
__int128 productOf(Money amount, Money rate) {
    const __int128 p = static_cast<__int128>(amount) * rate;
    const __int128 a = p < 0 ? -p : p;
    const __int128 q = (a + kMoneyScale / 2) / kMoneyScale;
    return p < 0 ? -q : q;
}
}  // namespace

Money RoundToCents(Money m) {
    const __int128 v = m;
    const __int128 a = v < 0 ? -v : v;
    // 12350 becomes 12400, 12349 becomes 12300.
    const __int128 r = (a + 50) / 100 * 100;
    return clampMoney(v < 0 ? -r : r);
}

std::string FormatMoney(Money m) {
    const __int128 v = m;
    const __int128 a = v < 0 ? -v : v;
    const __int128 cents = (a + 50) / 100;  // rounded to the cent, halfway away from zero
    const unsigned long long whole = static_cast<unsigned long long>(cents / 100);
    char buf[48];
    // The sign depends on the rounded cents: -49 prints "0.00", -50 prints "-0.01".
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", (v < 0 && cents != 0 ? "-" : ""), whole,
                  static_cast<unsigned long long>(cents % 100));
    return buf;
}

Money MulMoney(Money amount, Money rate) { return clampMoney(productOf(amount, rate)); }

bool MulMoneyChecked(Money amount, Money rate, Money& out) {
    const __int128 p = productOf(amount, rate);
    if (p > kMoneyMax || p < kMoneyMin) return false;
    out = Money(p);
    return true;
}

bool AddMoney(Money a, Money b, Money& out) {
    // The builtin stores a wrapped result even on overflow, so it goes to a local and out keeps
    // its old value.
    Money r;
    if (__builtin_add_overflow(a, b, &r)) return false;
    out = r;
    return true;
}

bool SubMoney(Money a, Money b, Money& out) {
    Money r;
    if (__builtin_sub_overflow(a, b, &r)) return false;
    out = r;
    return true;
}

// The whole text must be the number: inner blanks, tabs and exponents give false, while "5." and
// ".5" pass. A number past the range still returns true, with out at the range's end.
bool ParseMoney(std::string_view text, Money& out) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    size_t i = 0;
    if (t[0] == '-' || t[0] == '+') i = 1;
    bool digit = false, dot = false;
    for (size_t j = i; j < t.size(); ++j) {
        if (t[j] >= '0' && t[j] <= '9') digit = true;
        else if (t[j] == '.' && !dot) dot = true;
        else return false;
    }
    if (!digit) return false;
    out = ValMoney(t);
    return true;
}

std::string Str(int64_t v) {
    std::string s = std::to_string(v);
    return v >= 0 ? " " + s : s;
}

std::string Str(double v) {
    if (std::isnan(v)) return " 0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    // Text with an exponent is left alone, since trimming zeros would turn "1.5e+20" into
    // "1.5e+2".
    if (s.find('e') == std::string::npos && s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // The platform writes 0.5 as ".5".
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return v >= 0 ? " " + s : s;
}

std::string StrMoney(Money m) {
    // Negated as unsigned, because the lowest Money value has no positive counterpart.
    const unsigned long long a = m < 0 ? 0ULL - static_cast<unsigned long long>(m) : static_cast<unsigned long long>(m);
    std::string s = std::to_string(a / kMoneyScale);
    const unsigned long long frac = a % kMoneyScale;
    if (frac) {
        char buf[8];
        // The four-digit padding keeps the place of the decimals: 120500 leaves 500, written
        // "0500", trimmed to "05", giving " 12.05".
        std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(frac));
        std::string f = buf;
        while (!f.empty() && f.back() == '0') f.pop_back();
        if (s == "0") s.clear();
        s += "." + f;
    }
    return m < 0 ? "-" + s : " " + s;
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }
std::string LTrim(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}
std::string RTrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

// Expects one byte per character; the bytes of UTF-8 letters would be changed one by one. 0xF7 is
// the division sign, not a letter, and is skipped.
std::string UCase(std::string_view s) {
    std::string r(s);
    for (char& ch : r) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z') ch = static_cast<char>(c - 32);
        else if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) ch = static_cast<char>(c - 32);
        else if (c == 0x9A || c == 0x9C || c == 0x9E) ch = static_cast<char>(c - 16);
        else if (c == 0xFF) ch = static_cast<char>(0x9F);
    }
    return r;
}
std::string LCase(std::string_view s) {
    std::string r(s);
    for (char& ch : r) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z') ch = static_cast<char>(c + 32);
        else if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) ch = static_cast<char>(c + 32);
        else if (c == 0x8A || c == 0x8C || c == 0x8E) ch = static_cast<char>(c + 16);
        else if (c == 0x9F) ch = static_cast<char>(0xFF);
    }
    return r;
}

std::string Left(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }
std::string Right(std::string_view s, size_t n) {
    // The test comes first because s.size() - n would wrap around for a larger n.
    return n >= s.size() ? std::string(s) : std::string(s.substr(s.size() - n));
}
std::string Mid(std::string_view s, size_t start, size_t len) {
    // substr throws when its start lies past the end, so such a start returns an empty text here.
    if (start < 1 || start > s.size()) return "";
    return std::string(s.substr(start - 1, len));
}
size_t InStr(std::string_view hay, std::string_view needle, size_t start) {
    if (start < 1) start = 1;
    // A start one past the end is allowed, so an empty needle is found there: 4 for "abc".
    if (start > hay.size() + 1) return 0;
    if (needle.empty()) return start;
    size_t p = hay.find(needle, start - 1);
    return p == std::string_view::npos ? 0 : p + 1;
}
std::string Fixed(std::string_view s, size_t n) {
    std::string r(s.substr(0, n));
    r.resize(n, ' ');
    return r;
}
std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    // An empty from matches everywhere without moving i on, so the loop would never end.
    if (from.empty()) return std::string(s);
    std::string r;
    size_t i = 0;
    while (true) {
        size_t p = s.find(from, i);
        if (p == std::string_view::npos) break;
        r.append(s.substr(i, p - i));
        r.append(to);
        // The search goes on behind the match, so inserted text is not searched again: "aaa" with
        // "aa" to "b" gives "ba".
        i = p + from.size();
    }
    r.append(s.substr(i));
    return r;
}

}  // namespace tav::vb
