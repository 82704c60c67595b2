// The sales history's texts and figures without the screen: the stored date read month first,
// the number texts in their columns, the list form's and the month printout's lines, the
// figures printout, and the years the year list takes from dates and file names.

#include <gtest/gtest.h>

#include "back_office/sales_history.h"

namespace tav::saleshistory {
namespace {

constexpr Money kCent = 100;

SalesRow row(const std::string& date, Money sales, Money gst, Money pst, int64_t orders) {
    SalesRow r;
    r.dateText = date;
    r.date = ReadStoredDate(date);
    r.sales = sales;
    r.gst = gst;
    r.pst = pst;
    r.orders = orders;
    return r;
}

TEST(SalesHistoryText, StoredDatesAndTypedDates) {
    struct Case {
        const char* text;
        bool stored;  // reads as a stored date
        int y, m, d;
    } cases[] = {
        {"12/05/2005", true, 2005, 12, 5}, {"3/4/2026", true, 2026, 3, 4},  {"03/14/06", true, 2006, 3, 14},
        {"01/02/31", true, 1931, 1, 2},    {"2005-12-05", true, 2005, 12, 5}, {"2005-12-05 00:00:00", true, 2005, 12, 5},
        {"02/29/2024", true, 2024, 2, 29}, {"02/29/2025", false, 0, 0, 0},  {"13/01/2006", false, 0, 0, 0},
        {"00/10/2006", false, 0, 0, 0},    {"", false, 0, 0, 0},            {"ab/cd/efgh", false, 0, 0, 0},
        {"-1/14/06", false, 0, 0, 0},      {"12/05", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto d = ReadStoredDate(c.text);
        ASSERT_EQ(d.has_value(), c.stored) << c.text;
        if (!d) continue;
        EXPECT_EQ((std::vector<int>{d->year, d->month, d->day}), (std::vector<int>{c.y, c.m, c.d})) << c.text;
    }
    EXPECT_EQ(ShortForm(*ReadStoredDate("12/05/2005")), "12/05/05");
    EXPECT_EQ(ShortForm(*ReadStoredDate("3/4/2026")), "03/04/26");
    // The text of the date boxes: one-digit parts read, the separators are "/" only.
    EXPECT_TRUE(IsCalendarDateText("03/14/06"));
    EXPECT_TRUE(IsCalendarDateText("3/14/06"));
    EXPECT_FALSE(IsCalendarDateText("02/30/06"));
    EXPECT_FALSE(IsCalendarDateText("03/14/"));
    EXPECT_FALSE(IsCalendarDateText("03-14/06"));
}

TEST(SalesHistoryText, NumberTextsAndColumns) {
    EXPECT_EQ(NumberText(12345000), "1234.5");
    EXPECT_EQ(NumberText(10000000), "1000");
    EXPECT_EQ(NumberText(123400), "12.34");
    EXPECT_EQ(NumberText(5000), "0.5");
    EXPECT_EQ(NumberText(-30000), "-3");
    EXPECT_EQ(NumberText(0), "0");
    EXPECT_EQ(Column("24.19", 6), "24.19 ");
    EXPECT_EQ(Column("10000.25", 7), "10000.2");
}

TEST(SalesHistoryText, ListFormLine) {
    // Sunday 5 December: 12 orders, 345.5 + 24.19 + 27.64.
    EXPECT_EQ(ListFormLine(row("12/05/2010", 3455000, 2419 * kCent, 2764 * kCent, 12)),
              "Sun Dec 05   12    $345.5    24.19   27.64   397.33\r\n");
    // A total longer than seven characters is cut before it gets its two decimals.
    EXPECT_EQ(ListFormLine(row("01/02/2026", 900000 * kCent, 100000 * kCent, 25 * kCent, 250)),
              "Fri Jan 02   250   $9000     1000    0.25    10000.20\r\n");
    EXPECT_EQ(ListFormLine(row("01/06/2026", 400 * 10000, 52 * 10000, 0, 20)),
              "Tue Jan 06   20    $400      52      0       452.00\r\n");
}

TEST(SalesHistoryText, MonthPrintout) {
    EXPECT_EQ(MonthPrintoutLine(row("01/06/2026", 400 * 10000, 52 * 10000, 0, 20)),
              "06  20   400     52     0      452    ");
    EXPECT_EQ(MonthPrintoutLine(row("12/05/2010", 3455000, 241900, 276400, 12)),
              "05  12   345.5   24.19  27.64  397.33 ");

    const std::vector<SalesRow> rows = {row("12/05/2010", 3455000, 241900, 276400, 12),
                                        row("11/30/2010", 1000000, 130000, 50000, 5),
                                        row("12/06/2009", 400 * 10000, 52 * 10000, 0, 20)};
    const std::string head =
        " \nSALES FOR THE MONTH OF DECEMBER 2010\n \nDAY #    SUB     GST    PST    TOTAL\n"
        "--------------------------------------\n";
    EXPECT_EQ(MonthPrintoutText(rows, "December", "2010", "\n\n"),
              head + "\n05  12   345.5   24.19  27.64  397.33 \n06  20   400     52     0      452    \n \n\n\n ");
    // A month without rows prints the heading alone; no feed lines, no trailer.
    EXPECT_EQ(MonthPrintoutText(rows, "March", "2010", ""),
              " \nSALES FOR THE MONTH OF MARCH 2010\n \nDAY #    SUB     GST    PST    TOTAL\n"
              "--------------------------------------\n\n \n ");
    // The month is the English name, compared exactly.
    EXPECT_EQ(MonthToDate(rows, "december").orders, 0);
}

TEST(SalesHistoryText, FiguresOfAMonthAndADay) {
    const std::vector<SalesRow> rows = {
        row("03/01/2006", 1250 * kCent, 163 * kCent, 100 * kCent, 3), row("02/28/2006", 999 * kCent, 0, 0, 9),
        row("03/02/2005", 1000 * kCent, 130 * kCent, 80 * kCent, 2), row("bad", 5 * kCent, 0, 0, 7),
        row("03/01/2006", 1 * kCent, 0, 0, 1)};
    // Rows of the same month in two years are summed together.
    const Figures march = MonthToDate(rows, "March");
    EXPECT_EQ(march.orders, 6);
    EXPECT_EQ(march.sub, 2251 * kCent);
    EXPECT_EQ(march.hst, 293 * kCent);
    EXPECT_EQ(march.total(), 2724 * kCent);
    // The first row of the day counts; a one-digit month matches nothing.
    const auto day = OneDay(rows, "03/01/06");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->orders, 3);
    EXPECT_EQ(day->total(), 1513 * kCent);
    EXPECT_FALSE(OneDay(rows, "3/01/06"));
}

TEST(SalesHistoryText, FiguresPrintout) {
    FiguresPrintout in;
    in.mode = 1;
    in.monthText = "December";
    in.yearText = "2005";
    in.storeName = "QUINTARO PIZZA";
    in.storePhone = "555-0142";
    in.sub = "22.50";
    in.hst = "2.93";
    in.total = "27.23";
    in.orders = " 5";
    in.printedOn = sys::DateTime{2006, 1, 3, 9, 0, 0};
    const std::vector<std::string> tail = {" ",         "QUINTARO PIZZA",         "555-0142",
                                           " ",         "  SUB $ 22.50",          "  HST $ 2.93",
                                           "TOTAL $ 27.23", "NUMBER OF ORDERS = 5", "PRINTED ON 1/3/2006",
                                           " "};
    std::vector<std::string> month = {" ", "SALES TO DATE FOR DECEMBER 2005", std::string(32, '-')};
    month.insert(month.end(), tail.begin(), tail.end());
    EXPECT_EQ(FiguresPrintoutLines(in), month);

    in.mode = 2;
    in.monthBox = "03";
    in.dayBox = "14 ";
    in.yearBox = "06";
    std::vector<std::string> day = {" ", "SALES FOR 03/14/06", std::string(25, '-')};
    day.insert(day.end(), tail.begin(), tail.end());
    EXPECT_EQ(FiguresPrintoutLines(in), day);
}

TEST(SalesHistoryText, YearsOfTheYearList) {
    EXPECT_EQ(YearOfStoredDate("01/02/2026"), "2026");
    EXPECT_EQ(YearOfStoredDate("1/2/2026"), "2026");  // not at characters 7 to 10: the date's year
    EXPECT_EQ(YearOfStoredDate("junk"), std::nullopt);
    struct Case {
        const char* file;
        std::optional<std::string> year;
    } cases[] = {{"sale2004.mdb", "2004"},      {"SALE2005.MDB", "2005"}, {"sales.mdb", std::nullopt},
                 {"sale2004 old.mdb", "2004"},  {"sale20x4.mdb", std::nullopt}, {"sale1.mdb", std::nullopt},
                 {"sale..\\x.mdb", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(YearOfClosedFile(c.file), c.year) << c.file;
    EXPECT_TRUE(IsYearText(" 2025 "));
    EXPECT_FALSE(IsYearText("20255"));
    EXPECT_FALSE(IsYearText("..\\1"));
}

}  // namespace
}  // namespace tav::saleshistory
