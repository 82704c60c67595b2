// The money rules every price goes through: the leading-number reading of price texts, "0.00"
// with halfway values away from zero, the number text with its leading blank.
#include <gtest/gtest.h>

#include "program/vb.h"

namespace tav::vb {
namespace {

TEST(Money, PriceTextsReadByTheirLeadingNumber) {
    struct Case {
        const char* text;
        Money value;
    } cases[] = {
        {"", 0},          {"abc", 0},        {"4.50", 45000},  {"  4.5", 45000},
        {"-2.00", -20000}, {"1.5x", 15000},  {"12.50 EACH", 125000}, {".5", 5000},
        {"1 2.5", 125000},  // blanks inside the digits are skipped
        {"0.00005", 1},     // past the fourth decimal, rounded half away from zero
        {"-0.00005", -1},   {"1e2", 1000000}, {"5-3", 50000},  {"/", 0},
        {"-", 0},         {".", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ValMoney(c.text), c.value) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(Val("12.5abc"), 12.5);
    EXPECT_DOUBLE_EQ(Val(""), 0);
}

// The money texts of the shop's price files have one reading: the leading number when nothing
// or a blank follows it; a text that begins with no number, or whose number runs on into other
// characters, is refused (nullopt).
TEST(Money, PriceFileTextsAreTheirNumberWhenNothingOrABlankFollows) {
    struct Case {
        const char* text;
        std::optional<Money> value;
    } cases[] = {
        {"", 0},              {"   ", 0},             {"2.50", 25000},        {" 2.50 each", 25000},
        {"2.25 each", 22500}, {"20.49 each", 204900}, {"2.50\teach", 25000},  {"-1.25", -12500},
        {"+3", 30000},        {".5", 5000},           {"5.", 50000},          {"0.00005", 1},
        {"1 2", 10000},       // the number ends at the blank
        {"1.50 e2", 15000},   // and what follows it is no exponent
        {"$2.50", std::nullopt},   {"1,25", std::nullopt},  {"2.50each", std::nullopt},
        {"2.50.", std::nullopt},   {"1e2", std::nullopt},   {"4.5x", std::nullopt},
        {"5-3", std::nullopt},     {"abc", std::nullopt},   {".", std::nullopt},
        {"-", std::nullopt},       {"- 5", std::nullopt},   {"\x80" "5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadPriceText(c.text), c.value) << '"' << c.text << '"';
    // A number past an amount's range reads as the range's end, for the caller's range check.
    EXPECT_EQ(ReadPriceText("99999999999999999999 each"), INT64_MAX);
    EXPECT_EQ(ReadPriceText("-99999999999999999999"), INT64_MIN);
}

TEST(Money, FormatRoundsToTheCentHalfwayAwayFromZero) {
    struct Case {
        Money value;
        const char* text;
    } cases[] = {
        {0, "0.00"},        {45000, "4.50"},     {-20000, "-2.00"},   {50, "0.01"},
        {49, "0.00"},       {-50, "-0.01"},      {-49, "0.00"},       {14985, "1.50"},
        {-14985, "-1.50"},  {1234567890000, "123456789.00"}, {125, "0.01"}, {250, "0.03"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatMoney(c.value), c.text) << c.value;
}

TEST(Money, TaxesAreKeptToTheTenThousandthThenRoundedToCents) {
    EXPECT_EQ(MulMoney(39900, 1300), 5187);           // 3.99 x 0.13 = 0.5187
    EXPECT_EQ(RoundToCents(5187), 5200);
    EXPECT_EQ(MulMoney(12345, 1300), 1605);           // 0.160485 -> 0.1605
    EXPECT_EQ(RoundToCents(1605), 1600);
    EXPECT_EQ(MulMoney(-50000, 1300), -6500);
    EXPECT_EQ(RoundToCents(-6550), -6600);
}

TEST(Money, NumberTextsCarryALeadingBlankUnlessNegative) {
    EXPECT_EQ(Str(int64_t{10}), " 10");
    EXPECT_EQ(Str(int64_t{-3}), "-3");
    EXPECT_EQ(Str(2.5), " 2.5");
    EXPECT_EQ(Str(0.5), " .5");
    EXPECT_EQ(StrMoney(125000), " 12.5");
    EXPECT_EQ(StrMoney(100000), " 10");
    EXPECT_EQ(StrMoney(-22600), "-2.26");
    EXPECT_EQ(StrMoney(0), " 0");
}

// Sums and products of amounts are checked: one that would not fit says so rather than wrap;
// formatting and rounding hold at the very ends of the range.
TEST(Money, CheckedArithmeticAndTheEndsOfTheRange) {
    const Money max = INT64_MAX, min = INT64_MIN;
    Money out = 7;
    EXPECT_TRUE(AddMoney(max - 1, 1, out));
    EXPECT_EQ(out, max);
    EXPECT_FALSE(AddMoney(max, 1, out));
    EXPECT_FALSE(AddMoney(min, -1, out));
    EXPECT_FALSE(SubMoney(min, 1, out));
    EXPECT_EQ(out, max) << "untouched";
    EXPECT_TRUE(MulMoneyChecked(max, kMoneyScale, out));  // times 1
    EXPECT_FALSE(MulMoneyChecked(max, 2 * kMoneyScale, out));
    EXPECT_EQ(MulMoney(max, 2 * kMoneyScale), max);
    MoneySum sum;
    for (int i = 0; i < 10; ++i) sum += ValMoney("99999999999999");  // ten 14-digit prices
    EXPECT_FALSE(sum.fits());
    sum = MoneySum{};
    for (int i = 0; i < 9; ++i) sum += ValMoney("99999999999999");
    EXPECT_TRUE(sum.fits());
    // Price texts: fifteen digits read exactly; past the range ValMoneyChecked says so and
    // ValMoney stops at the range's end.
    EXPECT_EQ(ValMoneyChecked("922337203685477.5807"), max);
    EXPECT_EQ(ValMoney("899999999999991.00"), Money(8999999999999910000));
    EXPECT_FALSE(ValMoneyChecked("922337203685477.5808"));
    EXPECT_FALSE(ValMoneyChecked("-12345678901234567890"));
    EXPECT_EQ(ValMoney("12345678901234567890"), max);
    EXPECT_EQ(ValMoney("-12345678901234567890"), min);
    EXPECT_FALSE(MoneySum{}.addText("1e300").fits());
    // Whole numbers of damaged texts stay within what an integer holds.
    EXPECT_EQ(ValInteger("17:45"), 17);
    EXPECT_EQ(ValInteger("-3.9"), -3);
    EXPECT_EQ(ValInteger("1e300", -100, 100), 100);
    EXPECT_EQ(ValInteger("-1e300", -100, 100), -100);
    EXPECT_EQ(FormatMoney(max), "922337203685477.58");
    EXPECT_EQ(FormatMoney(min), "-922337203685477.58");
    EXPECT_EQ(StrMoney(min), "-922337203685477.5808");
    EXPECT_EQ(RoundToCents(max), max - 7);
    EXPECT_EQ(RoundToCents(min), min + 8);
}

TEST(Money, PlainNumbersParseExactly) {
    Money m = 0;
    EXPECT_TRUE(ParseMoney("0.13", m));
    EXPECT_EQ(m, 1300);
    EXPECT_TRUE(ParseMoney("-3", m));
    EXPECT_EQ(m, -30000);
    for (const char* bad : {"", "-", ".", "1.2.3", "12 A", "5-3", "/"}) EXPECT_FALSE(ParseMoney(bad, m)) << bad;
}

}  // namespace
}  // namespace tav::vb
