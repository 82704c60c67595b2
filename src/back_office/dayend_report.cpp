// The day-end report and the day's row of the sales history.
#include "back_office/dayend_report.h"

#include <cstdio>

#include "back_office/cashout.h"
#include "back_office/day_end.h"
#include "back_office/password.h"
#include "back_office/saleshis.h"
#include "bills/bills.h"
#include "order_screen/Form1.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using forms::Buttons;

namespace {

// Turns the day's bills into the day-end report and into one row of the sales history.
// CountDayEndBill adds the bills one by one into a DayEndFigures, DayEndReportText lays the
// figures out as text, and RecordSalesDay merges them into the row of the business date or adds a
// new row. PrintDayEndReport runs these steps in that order and takes the date from the boxes of
// frmDate, so the dialog must hold a valid date first. ReadSalesDay and RestoreSalesDay work as a
// pair: the first keeps a date's row as it stands, the second puts it back.
std::string count(int64_t n) { return vb::Str(n); }

}  // namespace

// Gives 0 when the figures do not fit, so a 0 can mean "no sales" or "cannot be counted"; callers
// look at fits to tell the two apart.
Money DayEndFigures::sub() const {
    Money s = 0;
    if (!fits || !vb::AddMoney(walkInSales, pickUpSales, s) || !vb::AddMoney(s, deliverySales, s)) return 0;
    return s;
}

// Starts from sub(), so the three sales types and both taxes are in it. It gives 0 under the same
// conditions.
Money DayEndFigures::net() const {
    Money s = sub();
    if (!fits || !vb::AddMoney(s, hst, s) || !vb::AddMoney(s, pst, s)) return 0;
    return s;
}

// Adds one bill to the running figures. Once fits has turned false nothing here sets it back, so
// one sum that is too large marks the whole day.
void CountDayEndBill(DayEndFigures& f, int64_t recordNo, const OrderRecordView& bill, Money tax1Rate,
                    Money tax2Rate) {
    const BillFigures b = CheckBillFigures(bill);
    int32_t* typeCount = nullptr;
    Money* typeSales = nullptr;
    switch (b.type) {
        case BillType::WalkIn: typeCount = &f.walkInCount, typeSales = &f.walkInSales; break;
        case BillType::PickUp: typeCount = &f.pickUpCount, typeSales = &f.pickUpSales; break;
        case BillType::Delivery: typeCount = &f.deliveryCount, typeSales = &f.deliverySales; break;
        // A record without a bill type is passed over before its damage is looked at, so it is
        // neither counted nor listed as damaged.
        case BillType::None: return;
    }
    // This comes before the first addition, so a damaged bill leaves every figure as it was and
    // only its record number and damage are kept.
    if (!b.damage.empty()) {
        f.damaged.add(recordNo, b.damage);
        return;
    }
    auto add = [&f](Money& to, Money m) {
        if (!vb::AddMoney(to, m, to)) f.fits = false;
    };
    // Only a bill with a total above zero counts as an order. Its pizzas and subtotal are added
    // below even when the total is zero.
    if (b.total > 0) ++*typeCount;
    f.small += b.sizes[0], f.medium += b.sizes[1], f.large += b.sizes[2], f.extraLarge += b.sizes[3];
    Money tax1 = 0, tax2 = 0;
    if (!vb::MulMoneyChecked(b.subtotal, tax1Rate, tax1) || !vb::MulMoneyChecked(b.subtotal, tax2Rate, tax2)) {
        f.fits = false;
        return;
    }
    // Tax is rounded per bill and then summed, so the day's tax matches the rounded bills: two
    // bills with 0.044 of tax each give 0.04 + 0.04 = 0.08, not 0.09.
    add(f.hst, vb::RoundToCents(tax1));
    // Amounts are in ten-thousandths, so 39900 is 3.99: a subtotal of exactly 3.99 bears no second
    // tax, one of 4.00 does, unless the bill has the PST discount.
    if (b.subtotal > 39900 && !b.pstDiscount) add(f.pst, vb::RoundToCents(tax2));
    add(*typeSales, b.subtotal);
    Money total = 0;
    if (!vb::AddMoney(f.sub(), f.hst, total) || !vb::AddMoney(total, f.pst, total)) f.fits = false;
}

// Counts orders already in memory. Each is encoded back to record bytes so that it passes through
// the same checks as a bill read from the file, and record numbers start at 1.
DayEndFigures CountDayEndFigures(const std::vector<OrderRecord>& orders, Money tax1Rate, Money tax2Rate) {
    DayEndFigures f;
    for (size_t i = 0; i < orders.size(); ++i) {
        const std::string bytes = orders[i].encode();
        CountDayEndBill(f, int64_t(i) + 1, OrderRecordView(bytes), tax1Rate, tax2Rate);
    }
    return f;
}

// Returns true without asking when no bill is damaged. Otherwise only a Yes goes on; any other
// answer stops the day end.
bool GoOnWithDamagedBills(Program& p, const DayEndFigures& f) {
    if (f.damaged.empty()) return true;
    const char* them = f.damaged.bills.size() == 1 ? "it" : "them";
    return p.MsgBox(f.damaged.text(p.g.gDataDir + "orders.dat") + "\nThe day-end report leaves " + them +
                        " out of the day's figures and the sales history.\n\nDo the day end without " + them + "?",
                    Buttons::YesNo, "DAMAGED BILL", forms::Icon::None, 2) == forms::Answer::Yes;
}

// The share is cut to five characters, not rounded, and the leading blank or minus sign takes one
// of them. For 20.00 of 30.00 the text is " 66.66667", the cut leaves " 66.6" and the result is
// 66.60.
std::string SharePercentText(Money typeSales, Money sub) {
    // Avoids a division by zero on a day without sales, and also covers the 0 that sub() gives for
    // figures that do not fit.
    if (sub == 0) return "0.00";
    // The value is narrowed to single precision, which matches the seven significant digits
    // printed below.
    float share = static_cast<float>(100.0 * static_cast<double>(typeSales) / static_cast<double>(sub));
    if (share == 0.0f) share = 0.0f;  // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(share));
    std::string s = buf;
    // The platform writes no zero before the point and a blank before a number that is not
    // negative: " .5", "-.5", " 33.33333".
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    if (s[0] != '-') s.insert(0, " ");
    return vb::FormatMoney(vb::ValMoney(vb::Left(s, 5)));
}

// Builds the whole report as one string from its arguments alone, so the same figures and inputs
// give the same text.
std::string DayEndReportText(const DayEndFigures& f, const DayEndReportInputs& in) {
    const Money sub = f.sub();
    auto typeLine = [&](const char* label, int32_t n, Money sales) {
        return std::string(label) + count(n) + "   " + vb::FormatMoney(sales) + "   " +
               SharePercentText(sales, sub) + "%";
    };
    std::vector<std::string> lines = {
        "",
        " ",
        " SALES REPORT " + in.month + "/" + in.day + "/" + in.year,
        " " + std::string(28, '-'),
        " " + in.storeName + "\r",
        " " + in.storePhone,
        " ",
        " PRINTED ON  " + cashout::ShortDateText(in.printedAt) + "  " + cashout::MediumTimeText(in.printedAt),
        "",
        "",
        "        # OF   SUB     % OF TOTAL",
        "        " + std::string(25, '-'),
        typeLine(" WALKIN    ", f.walkInCount, f.walkInSales),
        typeLine(" PICKUP    ", f.pickUpCount, f.pickUpSales),
        typeLine(" DELIVERY  ", f.deliveryCount, f.deliverySales),
        " ",
        " ",
        " SUB       $ " + vb::FormatMoney(sub),
        "       HST $ " + vb::FormatMoney(f.hst),
        " NET SALES $ " + vb::FormatMoney(f.net()),
        " ",
        " ",
    };
    if (in.systemReports) {
        lines.insert(lines.end(), {
            " SYSTEM REPORTS",
            " " + std::string(14, '-'),
            " NEW CUSTOMERS         : " + count(in.newCustomers),
            " ",
            " ",
            " SMALL   PIZZA'S :  " + count(f.small),
            " MEDIUM  PIZZA'S :  " + count(f.medium),
            " LARGE   PIZZA'S :  " + count(f.large),
            " X-LARGE PIZZA'S :  " + count(f.extraLarge),
        });
    }
    // Line feeds go between the lines, not after the last one; the tail with the trailer brings
    // its own.
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    text += "\n \n " + in.trailer + "\n ";
    return text;
}

// Whole cents are written in the usual money format, anything finer with all four decimals so that
// nothing is lost when the field is read back and added to: 123456 becomes "12.3456".
std::string SalesFieldText(Money m) {
    if (m % 100 == 0) return vb::FormatMoney(m);
    // The sign is taken off first because the remainder of a negative number is negative too and
    // would put a second minus after the point.
    const bool neg = m < 0;
    const Money a = neg ? -m : m;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%lld.%04lld", neg ? "-" : "", static_cast<long long>(a / kMoneyScale),
                  static_cast<long long>(a % kMoneyScale));
    return buf;
}

// Adds the day to the first row with the same calendar date, or appends a row when there is none.
// It does not look at f.fits, so the caller must refuse figures that do not fit, or zeros would be
// stored as sales.
SalesHistoryResult RecordSalesDay(db::DataSource& ds, const std::string& dateText,
                                  const DayEndFigures& f, std::string* error) {
    if (!ds.Refresh()) {
        if (error) *error = ds.error();
        return SalesHistoryResult::Failed;
    }
    db::Recordset& rs = ds.recordset();
    for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext()) {
        if (!SameBusinessDay(rs.text("date"), dateText)) continue;
        Money sales = 0, gst = 0, pst = 0;
        const std::optional<Money> keptSales = vb::ValMoneyChecked(rs.text("sales")),
                                   keptGst = vb::ValMoneyChecked(rs.text("gst")),
                                   keptPst = vb::ValMoneyChecked(rs.text("pst"));
        // All three sums are formed before Edit, so a value that cannot be read or a sum that is
        // too large leaves the stored row untouched.
        if (!keptSales || !keptGst || !keptPst || !vb::AddMoney(*keptSales, f.sub(), sales) ||
            !vb::AddMoney(*keptGst, f.hst, gst) || !vb::AddMoney(*keptPst, f.pst, pst)) {
            if (error) *error = "the sales kept for " + dateText + " and the day's would add up to more than can be counted";
            return SalesHistoryResult::Failed;
        }
        // The count kept is written back raised: a damaged one stops the merge.
        const db::Value keptOrders = rs.field("num_of_orders");
        // An empty count is taken as 0, while a value that is no whole number from 0 to 32767
        // gives no result. With 12 orders kept and 8 today the row gets 20.
        const std::optional<int64_t> kept = keptOrders ? db::wholeNumber(keptOrders, 0, 32767) : int64_t(0);
        if (!kept) {
            if (error) *error = "the number of orders kept for " + dateText + " is damaged (\"" + *keptOrders + "\")";
            return SalesHistoryResult::Failed;
        }
        const int64_t n = *kept + f.orders();
        rs.Edit();
        rs.setField("sales", SalesFieldText(sales));
        rs.setField("gst", SalesFieldText(gst));
        rs.setField("pst", SalesFieldText(pst));
        rs.setField("num_of_orders", std::to_string(n));
        if (!rs.Update(error)) {
            // Drops the pending edit so that the recordset is not left in the middle of a change.
            rs.CancelUpdate();
            return SalesHistoryResult::Failed;
        }
        ds.Refresh();
        return SalesHistoryResult::Merged;
    }
    // A read that failed is no "the day is not there yet": nothing is added.
    if (!rs.readError().empty()) {
        if (error) *error = rs.readError();
        return SalesHistoryResult::Failed;
    }
    rs.AddNew();
    rs.setField("date", dateText);
    rs.setField("sales", SalesFieldText(f.sub()));
    rs.setField("gst", SalesFieldText(f.hst));
    rs.setField("pst", SalesFieldText(f.pst));
    rs.setField("num_of_orders", std::to_string(f.orders()));
    if (!rs.Update(error)) {
        rs.CancelUpdate();
        return SalesHistoryResult::Failed;
    }
    return SalesHistoryResult::Added;
}

// Copies the fields as stored text, not as amounts, so that RestoreSalesDay can write back exactly
// what was there. Finding no row is not an error: the result is true and row.exists stays false.
bool ReadSalesDay(db::DataSource& ds, const std::string& dateText, SalesDayRow& row, std::string* error) {
    row = {};
    if (!ds.Refresh()) {
        if (error) *error = ds.error();
        return false;
    }
    db::Recordset& rs = ds.recordset();
    for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext()) {
        if (!SameBusinessDay(rs.text("date"), dateText)) continue;
        row.exists = true;
        row.sales = rs.text("sales");
        row.gst = rs.text("gst");
        row.pst = rs.text("pst");
        row.orders = rs.text("num_of_orders");
        break;
    }
    return true;
}

// Undoes what RecordSalesDay did for the date, given the row that ReadSalesDay took beforehand. A
// date that had no row loses its rows again; a date that had one gets its old texts back.
bool RestoreSalesDay(db::DataSource& ds, const std::string& dateText, const SalesDayRow& before,
                     std::string* error) {
    if (!ds.Refresh()) {
        if (error) *error = ds.error();
        return false;
    }
    db::Recordset& rs = ds.recordset();
    // The loop header does not advance, so each branch that goes on must call MoveNext itself,
    // including after a delete.
    for (rs.MoveFirst(); !rs.atEOF();) {
        if (!SameBusinessDay(rs.text("date"), dateText)) {
            rs.MoveNext();
            continue;
        }
        if (!before.exists) {
            // Every row of the date was added by the day end that did not complete.
            if (!rs.Delete(error)) return false;
            rs.MoveNext();
            continue;
        }
        // A row that still holds the old texts is not written again.
        if (rs.text("sales") != before.sales || rs.text("gst") != before.gst || rs.text("pst") != before.pst ||
            rs.text("num_of_orders") != before.orders) {
            rs.Edit();
            rs.setField("sales", before.sales);
            rs.setField("gst", before.gst);
            rs.setField("pst", before.pst);
            rs.setField("num_of_orders", before.orders);
            if (!rs.Update(error)) {
                rs.CancelUpdate();
                return false;
            }
        }
        break;  // the first row of the date is the one the day end adds to
    }
    ds.Refresh();
    return true;
}

// ---- The procedure of the password form ------------------------------------------------------

void password::PrintDayEndReport() {
    W_SERAFO1& g = p().g;
    DayEndFigures f;
    std::string error;
    if (!ForEachBill(
            p(), g.gDataDir + "orders.dat",
            [&](int64_t n, const OrderRecordView& bill) {
                // The rates are those set in the program now; both taxes are worked out anew from
                // each bill's subtotal.
                CountDayEndBill(f, n, bill, g.gTax1Rate, g.gTax2Rate);
                return true;
            },
            &error)) {
        app().MsgBox(error, Buttons::OK, "ERROR");
        return;
    }
    if (!GoOnWithDamagedBills(p(), f)) return;
    // Printing comes first and hands the figures on to the history. If they do not fit, the first
    // call has already told the user and the second stores nothing.
    recordDayInSalesHistory(printDayEndReport(f));
}

// Returns the figures unchanged whether or not the report was printed, so the result does not tell
// the caller if paper came out.
DayEndFigures password::printDayEndReport(const DayEndFigures& f) {
    Program& pr = p();
    W_SERAFO1& g = pr.g;
    if (!f.fits) {
        TellSumTooLarge(pr, "The day's sales in " + g.gDataDir + "orders.dat");
        return f;
    }

    // Takes the same date boxes that recordDayInSalesHistory reads, so the report and the history
    // row carry the same date as long as the boxes are not changed in between.
    frmDate& dlg = pr.form<frmDate>();
    DayEndReportInputs in;
    in.month = dlg.dayend_month.Text();
    in.day = dlg.dayend_day.Text();
    in.year = dlg.dayend_year.Text();
    in.storeName = g.gStoreName;
    in.storePhone = g.gStorePhone;
    in.printedAt = pr.now();
    in.systemReports = vb::LCase(g.gSystemReports) == "yes";
    in.newCustomers = g.gNewCustomerCount;
    in.trailer = g.gPrintTrailer;

    if (g.gUseWindowsPrinter == "yes") {
        pr.printer().FontSize = g.gPrinterFontSize;
        pr.printer().FontName = g.gPrinterFontName;
    }
    // The day's orders are deleted once the report is out, so a report that the printer or port
    // did not take is offered again until it prints or the user goes on without it.
    const std::string report = DayEndReportText(f, in);
    // The text was built once before the loop, so a retry prints the same report with the same
    // printing time.
    for (;;) {
        std::string error;
        if (PrintText(pr, report, &error)) break;
        if (app().MsgBox("The day-end report could not be printed." + (error.empty() ? std::string() : "\n" + error) +
                             "\nCheck the printer and press Retry, or Cancel to go on without the report.",
                         Buttons::RetryCancel, "PRINT ERROR") != forms::Answer::Retry)
            break;
    }
    pr.form<Form1>().Hide();
    return f;
}

// Fills in the database and table only where they are still empty, so it can be called repeatedly
// and keeps a source that was set before.
db::DataSource& password::salesHistorySource() {
    Program& pr = p();
    saleshis& sh = pr.form<saleshis>();
    if (sh.Data1.DatabaseName().empty()) {
        sh.Data1.setDatabaseName(pr.host(pr.g.gLocalDir + "sales.mdb"));
        sh.Data1.setDisplayName(pr.g.gLocalDir + "sales.mdb");
    }
    if (sh.Data1.RecordSource().empty()) sh.Data1.setRecordSource("sales");
    return sh.Data1;
}

// Returns false only when the day should have been stored and was not; a history that is switched
// off counts as success. With merged given, a merge is reported through it and no note is shown.
// It is set to true on a merge and otherwise left alone, so the caller must start it at false.
bool password::recordDayInSalesHistory(const DayEndFigures& f, bool* merged) {
    Program& pr = p();
    W_SERAFO1& g = pr.g;
    if (g.gSalesHistory != "on") return true;
    if (!f.fits) return false;  // figures that cannot be counted are never kept
    frmDate& dlg = pr.form<frmDate>();
    db::DataSource& ds = salesHistorySource();
    const std::string dateText = dlg.dayend_month.Text() + "/" + dlg.dayend_day.Text() + "/" + dlg.dayend_year.Text();
    std::string error;
    switch (RecordSalesDay(ds, dateText, f, &error)) {
        case SalesHistoryResult::Merged:
            if (merged)
                *merged = true;
            else
                app().MsgBox("Sales were added to previous sales for " + dateText + ".", Buttons::OK, "NOTE");
            return true;
        case SalesHistoryResult::Added:
            return true;
        case SalesHistoryResult::Failed:
            app().MsgBox("The day could not be added to the sales history " + g.gLocalDir +
                             "sales.mdb: " + error,
                         Buttons::OK, "UNEXPECTED ERROR");
            return false;
    }
    return false;
}

}  // namespace tav
