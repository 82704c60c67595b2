#pragma once
// The day-end report: the day's figures from the order records, the report text (" SALES
// REPORT ") and the day's row of the sales history (table sales of sales.mdb).

#include <cstdint>
#include <string>
#include <vector>

#include "bills/day_bills.h"
#include "platform/db/db.h"
#include "platform/system/clock.h"
#include "program/W_SERAFO1.h"
#include "program/order_record.h"

namespace tav {

class Program;

struct DayEndFigures {
    // Orders of each type whose total is above zero.
    int32_t walkInCount = 0, pickUpCount = 0, deliveryCount = 0;
    // The order subtotals of each type (every order of the type, taxes excluded).
    Money walkInSales = 0, pickUpSales = 0, deliverySales = 0;
    Money hst = 0;  // the orders' first taxes
    Money pst = 0;  // the orders' second taxes (subtotal above 3.99, no "PST Discount" line)
    int32_t small = 0, medium = 0, large = 0, extraLarge = 0;  // size lines
    // False when the day's amounts add up to more than can be counted: then no figure of the
    // day may be printed or kept, and sub() and net() are 0.
    bool fits = true;
    // The bills left out of every figure because their figures are damaged (CheckBillFigures,
    // the same check the sales report makes).
    DamagedBills damaged;

    Money sub() const;
    Money net() const;
    int32_t orders() const { return walkInCount + pickUpCount + deliveryCount; }
};

// Adds bill recordNo to the day's figures: a record whose type is none of "WALK IN", "PICK UP",
// "DELIVERY" adds nothing; a damaged bill adds nothing and is named in f.damaged.
void CountDayEndBill(DayEndFigures& f, int64_t recordNo, const OrderRecordView& bill, Money tax1Rate,
                     Money tax2Rate);
// The same over a list of records (records[i] is bill i + 1).
DayEndFigures CountDayEndFigures(const std::vector<OrderRecord>& orders, Money tax1Rate,
                                 Money tax2Rate);
// With damaged bills among the day's, asks whether the day end goes on without them (they are
// named; No is the default). True when there are none or the answer is Yes.
bool GoOnWithDamagedBills(Program& p, const DayEndFigures& f);

// The "% OF TOTAL" column: 100 x typeSales / sub as a single-precision number, its shortest text
// cut to five characters and read back, formatted "0.00" (a third prints 33.30). A day whose
// SUB is zero shows 0.00 for every type.
std::string SharePercentText(Money typeSales, Money sub);

struct DayEndReportInputs {
    std::string month, day, year;  // the business date as entered
    std::string storeName, storePhone;
    sys::DateTime printedAt;
    bool systemReports = false;  // the SYSTEM REPORTS part
    int32_t newCustomers = 0;
    std::string trailer;  // gPrintTrailer
};

// The report as one text of LF-separated lines, beginning with an empty line.
std::string DayEndReportText(const DayEndFigures& f, const DayEndReportInputs& in);

enum class SalesHistoryResult { Added, Merged, Failed };
// Adds the day to the open data source on table sales: to the first row of the same date (a
// merge), else as a new row. *error on failure.
SalesHistoryResult RecordSalesDay(db::DataSource& ds, const std::string& dateText,
                                  const DayEndFigures& f, std::string* error);

// The row of a date as it stands before a day end adds to it: whether there is one, and the
// texts of its figures.
struct SalesDayRow {
    bool exists = false;
    std::string sales, gst, pst, orders;
};
// Reads the first row of the date from the data source on table sales. false (*error) when the
// database cannot be read.
bool ReadSalesDay(db::DataSource& ds, const std::string& dateText, SalesDayRow& row, std::string* error);
// Puts the date's rows back as `before` found them: the row's figures back, or the rows of the
// date removed when there was none. Doing it again changes nothing more. false (*error) when
// the database cannot be written.
bool RestoreSalesDay(db::DataSource& ds, const std::string& dateText, const SalesDayRow& before,
                     std::string* error);

// A money amount as a sales field holds it: "0.00" when it is whole cents, else four decimals.
std::string SalesFieldText(Money m);

}  // namespace tav
