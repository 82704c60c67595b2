// The day-end report: the day's figures, the "% OF TOTAL" column, the report text and the
// sales-history row.

#include "back_office/dayend_report.h"

#include <unistd.h>

#include <filesystem>

#include "day_end_fixture.h"

namespace tav::test {
namespace {

// Money counts ten-thousandths, so the 12.00 of bill 1 is 120000 and its first tax is 120000 *
// 1300 / 10000 = 15600, which is 1.56.
constexpr Money kTax1 = 1300, kTax2 = 500;  // 0.13 and 0.05
Money money(const char* t) { return vb::ValMoney(t); }

// One mixed day goes through a single count, so each expected figure below is a sum over several
// bills. A changed bill usually moves more than one of them.
TEST(DayEndFigures, CountsTypesSizesAndTaxes) {
    const std::vector<OrderRecord> day = {
        makeBill(1, "WALK IN", {{" LARGE", "12.00"}}, money("14.16")),
        makeBill(2, "WALK IN", {{"WINGS", "8.00"}}, money("9.44")),
        makeBill(3, "PICK UP", {{" SMALL", "6.00"}, {" SMALL", "4.00"}}, money("11.80")),
        // Cancelled: not counted for its type, but its lines enter the sales and taxes.
        makeBill(4, "DELIVERY", {{" EXTRA LARGE", "5.00"}, {"CANCELLED ORDER", "0.00"}}, 0),
        // 3.99 carries no second tax; a "PST Discount" line removes it but not the first tax.
        makeBill(5, "DELIVERY", {{"POP", "3.99"}}, money("4.51")),
        makeBill(6, "DELIVERY", {{" MEDIUM", "10.00"}, {"PST Discount", "0.00"}}, money("11.30")),
        // Sizes count with their leading blank removed only.
        makeBill(7, "WALK IN", {{"small", "1.00"}, {" SMALL PIZZA", "1.00"}, {"  LARGE  ", "2.00"}}, money("4.00")),
        // Types other than the three add nothing anywhere.
        makeBill(8, "", {{" LARGE", "50.00"}}, money("50.00")),
        makeBill(9, "TAKE OUT", {{" LARGE", "50.00"}}, money("50.00")),
        OrderRecord{},  // never written
    };
    const DayEndFigures f = CountDayEndFigures(day, kTax1, kTax2);
    EXPECT_EQ(f.walkInCount, 3);
    EXPECT_EQ(f.pickUpCount, 1);
    // Bills 5 and 6 only; the cancelled bill 4 is left out of this count but not out of the sales
    // below.
    EXPECT_EQ(f.deliveryCount, 2);
    EXPECT_EQ(f.walkInSales, money("24.00"));
    EXPECT_EQ(f.pickUpSales, money("10.00"));
    // 5.00 of the cancelled bill 4, 3.99 of bill 5 and 10.00 of bill 6.
    EXPECT_EQ(f.deliverySales, money("18.99"));
    EXPECT_EQ(f.sub(), money("52.99"));
    // HST: 1.56 + 1.04 + 1.30 + 0.65 + 0.52 + 1.30 + 0.52
    EXPECT_EQ(f.hst, money("6.89"));
    // PST: 0.60 + 0.40 + 0.50 + 0.25 (bill 4) + 0.20 (bill 7); none on bills 5 and 6
    EXPECT_EQ(f.pst, money("1.95"));
    // Both come from bill 3. On bill 7 neither the lower-case "small" nor the longer "SMALL PIZZA"
    // is a size.
    EXPECT_EQ(f.small, 2);
    EXPECT_EQ(f.medium, 1);
    // Bill 1 and the padded "  LARGE  " of bill 7; the large pizzas of bills 8 and 9 are ignored
    // with their types.
    EXPECT_EQ(f.large, 2);
    // The cancelled bill 4 still adds its pizza to the size counts.
    EXPECT_EQ(f.extraLarge, 1);
    // 3 + 1 + 2: ten records give six orders, without the cancelled bill, the two of other types
    // and the unwritten one.
    EXPECT_EQ(f.orders(), 6);
}

TEST(DayEndFigures, StopsAtTheEndRow) {
    OrderRecord r = makeBill(1, "WALK IN", {{" LARGE", "12.00"}}, money("13.56"));
    // Lines of an earlier, longer order after the end row are not part of this one.
    r.Lines[2][1] = vb::Fixed(" SMALL", 21);
    // Row 0 is the pizza and row 1 the "end" row, so this price lies beyond the end. Reading on
    // would make the walk-in sales 111.00 and count a small pizza.
    r.Lines[2][2] = vb::Fixed("99.00", 21);
    const DayEndFigures f = CountDayEndFigures({r}, kTax1, kTax2);
    EXPECT_EQ(f.walkInSales, money("12.00"));
    EXPECT_EQ(f.small, 0);
}

// 10/30 is 0.3333333, cut to 0.333 and shown as 33.30 rather than 33.33, so the column can add up
// to 99.90. A small share is not simply cut at three decimals: 1/12 shows 8.33, not 8.30.
TEST(SharePercent, CutsTheSingleTextToFiveCharacters) {
    struct Case {
        const char* part;
        const char* sub;
        const char* shown;
    } cases[] = {
        {"10", "30", "33.30"}, {"20", "30", "66.60"}, {"15", "30", "50.00"}, {"30", "30", "100.00"},
        {"0", "30", "0.00"},   {"1", "12", "8.33"},   {"1", "200", "0.50"},  {"-10", "30", "-33.30"},
        {"5", "0", "0.00"},  // no division by a zero SUB
    };
    for (const auto& c : cases) EXPECT_EQ(SharePercentText(money(c.part), money(c.sub)), c.shown) << c.part << "/" << c.sub;
}

DayEndReportInputs inputs(bool systemReports) {
    DayEndReportInputs in;
    in.month = "05", in.day = "14", in.year = "2026";
    in.storeName = "QUINTARO PIZZA";
    in.storePhone = "555-0142";
    // A fixed time keeps the expected text exact: 21:41 prints as 09:41 PM, and this date prints
    // without a leading zero, unlike the business date above.
    in.printedAt = sys::DateTime{2026, 5, 14, 21, 41, 0, 0};
    in.systemReports = systemReports;
    in.newCustomers = 12;
    in.trailer = "\n\n\n";
    return in;
}

// The bill totals are a token 0.0001, yet NET SALES is 35.40: it is 30.00 + 3.90 HST + 1.50 PST,
// and the PST has no line of its own.
TEST(DayEndReport, LaysOutTheReport) {
    const DayEndFigures f = CountDayEndFigures(
        {makeBill(1, "WALK IN", {{" LARGE", "12.00"}}, 1), makeBill(2, "WALK IN", {{"WINGS", "8.00"}}, 1),
         makeBill(3, "PICK UP", {{" SMALL", "10.00"}}, 1)},
        kTax1, kTax2);
    const std::string head =
        "\n \n SALES REPORT 05/14/2026\n ----------------------------\n QUINTARO PIZZA\r\n 555-0142\n \n"
        " PRINTED ON  5/14/2026  09:41 PM\n\n\n"
        "        # OF   SUB     % OF TOTAL\n        -------------------------\n"
        " WALKIN     2   20.00   66.60%\n"
        " PICKUP     1   10.00   33.30%\n"
        " DELIVERY   0   0.00   0.00%\n \n \n"
        " SUB       $ 30.00\n       HST $ 3.90\n NET SALES $ 35.40\n \n ";
    // Holds the three line feeds set as the trailer in inputs(); the two must change together.
    const std::string tail = "\n \n \n\n\n\n ";
    EXPECT_EQ(DayEndReportText(f, inputs(false)), head + tail);
    // The system reports go between the same head and tail. New customers come from the inputs,
    // the pizza counts from the figures.
    EXPECT_EQ(DayEndReportText(f, inputs(true)),
              head +
                  "\n SYSTEM REPORTS\n --------------\n NEW CUSTOMERS         :  12\n \n "
                  "\n SMALL   PIZZA'S :   1\n MEDIUM  PIZZA'S :   0\n LARGE   PIZZA'S :   1\n X-LARGE PIZZA'S :   0" +
                  tail);
}

class SalesHistoryTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time off each other's table.
        file = std::filesystem::temp_directory_path() / ("tavolena-sales-" + std::to_string(::getpid()) + ".mdb");
        // A file left by an interrupted run would bring old rows into the tests.
        std::filesystem::remove(file);
        std::string err;
        ASSERT_TRUE(db::ensureTable(file, "sales", &err)) << err;
        ds.setDatabaseName(file);
        ds.setRecordSource("sales");
    }
    void TearDown() override {
        // The data source lets go of the file before it is deleted.
        ds.Close();
        std::filesystem::remove(file);
    }
    // Refresh reads the table again, so the rows are what was stored. Amounts are put in one money
    // format before comparison, while the date and the order count are compared as stored. The
    // shared data source is left past its last row.
    std::vector<std::vector<std::string>> rows() {
        std::vector<std::vector<std::string>> out;
        EXPECT_TRUE(ds.Refresh());
        for (auto& rs = ds.recordset(); !rs.atEOF(); rs.MoveNext())
            out.push_back({rs.text("date"), vb::FormatMoney(vb::ValMoney(rs.text("sales"))),
                           vb::FormatMoney(vb::ValMoney(rs.text("gst"))), vb::FormatMoney(vb::ValMoney(rs.text("pst"))),
                           rs.text("num_of_orders")});
        return out;
    }
    std::filesystem::path file;
    db::DataSource ds;
};

TEST_F(SalesHistoryTable, AddsTheDayThenMergesTheSameDate) {
    DayEndFigures f;
    f.walkInCount = 2, f.walkInSales = money("20.00"), f.hst = money("2.60"), f.pst = money("1.00");
    std::string err;
    EXPECT_EQ(RecordSalesDay(ds, "05/13/2026", f, &err), SalesHistoryResult::Added) << err;
    EXPECT_EQ(RecordSalesDay(ds, "05/14/2026", f, &err), SalesHistoryResult::Added) << err;
    EXPECT_EQ(RecordSalesDay(ds, "05/14/2026", f, &err), SalesHistoryResult::Merged) << err;
    // A row another tool stored as a calendar date is the same day.
    DayEndFigures g;
    // Half a cent shows whether the merge keeps or rounds it properly: 20.00 + 0.0050 is shown as
    // 20.01. The taxes stay at zero, so the row's 2.60 and 1.00 must not move.
    g.pickUpCount = 1, g.pickUpSales = money("0.0050");
    EXPECT_EQ(RecordSalesDay(ds, "5/13/26", g, &err), SalesHistoryResult::Merged) << err;
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (std::vector<std::string>{"05/13/2026", "20.01", "2.60", "1.00", "3"}));
    // The same figures recorded twice: 2 * 20.00, 2 * 2.60, 2 * 1.00 and 2 + 2 orders.
    EXPECT_EQ(r[1], (std::vector<std::string>{"05/14/2026", "40.00", "5.20", "2.00", "4"}));
}

// An order count no shop has (another tool stored "1e300", "abc", "-1" or "2.5") stops the merge,
// naming the day: it is never raised and written back.
TEST_F(SalesHistoryTable, ADamagedStoredCountStopsTheMerge) {
    for (const char* count : {"1e300", "-1e300", "abc", "-1", "2.5"}) {
        ASSERT_TRUE(ds.Refresh());
        db::Recordset& rs = ds.recordset();
        // Empties the table of the previous count's row. Each step goes back to the first row
        // left, and the loop ends when there is none.
        for (rs.MoveFirst(); !rs.atEOF(); rs.MoveFirst()) ASSERT_TRUE(rs.Delete());
        rs.AddNew();
        for (const auto& [field, value] : {std::pair<const char*, const char*>{"date", "05/14/2026"}, {"sales", "1.00"},
                                           {"gst", "0"}, {"pst", "0"}, {"num_of_orders", count}})
            rs.setField(field, std::string(value));
        std::string err;
        ASSERT_TRUE(rs.Update(&err)) << err;
        const auto before = rows();
        DayEndFigures f;
        f.walkInCount = 2, f.walkInSales = money("20.00");
        // The same string was passed to Update, so it is emptied to make sure the day's name comes
        // from RecordSalesDay.
        err.clear();
        EXPECT_EQ(RecordSalesDay(ds, "05/14/2026", f, &err), SalesHistoryResult::Failed) << count;
        EXPECT_NE(err.find("05/14/2026"), std::string::npos) << err;
        // The whole row must be untouched, not just the count: sales stay 1.00 and do not become
        // 21.00.
        EXPECT_EQ(rows(), before) << count;
    }
}

}  // namespace
}  // namespace tav::test
