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

// A stored cell as the counting reads it: zero bytes (never written) read as blanks.
std::string cellText(const std::string& cell) {
    std::string s = cell;
    for (char& c : s)
        if (c == '\0') c = ' ';
    return s;
}

std::string count(int64_t n) { return vb::Str(n); }

}  // namespace

Money DayEndFigures::sub() const {
    Money s = 0;
    if (!fits || !vb::AddMoney(walkInSales, pickUpSales, s) || !vb::AddMoney(s, deliverySales, s)) return 0;
    return s;
}

Money DayEndFigures::net() const {
    Money s = sub();
    if (!fits || !vb::AddMoney(s, hst, s) || !vb::AddMoney(s, pst, s)) return 0;
    return s;
}

DayEndFigures CountDayEndFigures(const std::vector<OrderRecord>& orders, Money tax1Rate,
                                 Money tax2Rate) {
    DayEndFigures f;
    vb::MoneySum walkIn, pickUp, delivery, hst, pst;
    for (const OrderRecord& r : orders) {
        const std::string type = vb::RTrim(cellText(r.OrderType));
        int32_t* typeCount;
        vb::MoneySum* typeSales;
        if (type == "WALK IN") {
            typeCount = &f.walkInCount, typeSales = &walkIn;
        } else if (type == "PICK UP") {
            typeCount = &f.pickUpCount, typeSales = &pickUp;
        } else if (type == "DELIVERY") {
            typeCount = &f.deliveryCount, typeSales = &delivery;
        } else {
            continue;
        }
        if (r.Total > 0) ++*typeCount;
        vb::MoneySum subtotal;
        bool pstDiscount = false;
        for (int row = 0; row < 40; ++row) {
            const std::string item = cellText(r.Lines[size_t(row)][OrderRecord::kTextColumn]);
            const std::string trimmed = vb::Trim(item);
            if (trimmed == "SMALL") ++f.small;
            else if (trimmed == "MEDIUM") ++f.medium;
            else if (trimmed == "LARGE") ++f.large;
            else if (trimmed == "EXTRA LARGE") ++f.extraLarge;
            const std::string rt = vb::RTrim(item);
            if (rt == "end") break;
            if (rt == "PST Discount") pstDiscount = true;
            subtotal.addText(vb::RTrim(cellText(r.Lines[size_t(row)][OrderRecord::kPriceColumn])));
        }
        Money tax1 = 0, tax2 = 0;
        if (!subtotal.fits() || !vb::MulMoneyChecked(subtotal.value, tax1Rate, tax1) ||
            !vb::MulMoneyChecked(subtotal.value, tax2Rate, tax2)) {
            f.fits = false;
            continue;
        }
        hst += vb::RoundToCents(tax1);
        if (subtotal.value > 39900 && !pstDiscount) pst += vb::RoundToCents(tax2);
        *typeSales += subtotal.value;
    }
    for (const vb::MoneySum* sum : {&walkIn, &pickUp, &delivery, &hst, &pst})
        if (!sum->fits()) f.fits = false;
    f.walkInSales = walkIn.value, f.pickUpSales = pickUp.value, f.deliverySales = delivery.value;
    f.hst = hst.value, f.pst = pst.value;
    Money total = 0;
    if (f.fits && (!vb::AddMoney(walkIn.value, pickUp.value, total) || !vb::AddMoney(total, delivery.value, total) ||
                   !vb::AddMoney(total, hst.value, total) || !vb::AddMoney(total, pst.value, total)))
        f.fits = false;
    if (!f.fits) f.walkInSales = f.pickUpSales = f.deliverySales = f.hst = f.pst = 0;
    return f;
}

std::string SharePercentText(Money typeSales, Money sub) {
    if (sub == 0) return "0.00";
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
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    text += "\n \n " + in.trailer + "\n ";
    return text;
}

std::string SalesFieldText(Money m) {
    if (m % 100 == 0) return vb::FormatMoney(m);
    const bool neg = m < 0;
    const Money a = neg ? -m : m;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%lld.%04lld", neg ? "-" : "", static_cast<long long>(a / kMoneyScale),
                  static_cast<long long>(a % kMoneyScale));
    return buf;
}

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
        if (!keptSales || !keptGst || !keptPst || !vb::AddMoney(*keptSales, f.sub(), sales) ||
            !vb::AddMoney(*keptGst, f.hst, gst) || !vb::AddMoney(*keptPst, f.pst, pst)) {
            if (error) *error = "the sales kept for " + dateText + " and the day's would add up to more than can be counted";
            return SalesHistoryResult::Failed;
        }
        // The count kept is written back raised: a damaged one stops the merge.
        const db::Value keptOrders = rs.field("num_of_orders");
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

// ---- The procedure of the password form ------------------------------------------------------

void password::PrintDayEndReport() {
    std::vector<OrderRecord> orders;
    std::string error;
    if (!ReadOrderFile(p(), p().g.gDataDir + "orders.dat", orders, &error)) {
        app().MsgBox(error, Buttons::OK, "ERROR");
        return;
    }
    recordDayInSalesHistory(printDayEndReport(orders));
}

DayEndFigures password::printDayEndReport(const std::vector<OrderRecord>& orders) {
    Program& pr = p();
    W_SERAFO1& g = pr.g;
    const DayEndFigures f = CountDayEndFigures(orders, g.gTax1Rate, g.gTax2Rate);
    if (!f.fits) {
        TellSumTooLarge(pr, "The day's sales in " + g.gDataDir + "orders.dat");
        return f;
    }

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

void password::recordDayInSalesHistory(const DayEndFigures& f) {
    Program& pr = p();
    W_SERAFO1& g = pr.g;
    if (g.gSalesHistory != "on" || !f.fits) return;  // figures that cannot be counted are never kept
    frmDate& dlg = pr.form<frmDate>();
    saleshis& sh = pr.form<saleshis>();
    if (sh.Data1.DatabaseName().empty()) {
        sh.Data1.setDatabaseName(pr.host(g.gLocalDir + "sales.mdb"));
        sh.Data1.setDisplayName(g.gLocalDir + "sales.mdb");
    }
    if (sh.Data1.RecordSource().empty()) sh.Data1.setRecordSource("sales");
    const std::string dateText = dlg.dayend_month.Text() + "/" + dlg.dayend_day.Text() + "/" + dlg.dayend_year.Text();
    std::string error;
    switch (RecordSalesDay(sh.Data1, dateText, f, &error)) {
        case SalesHistoryResult::Merged:
            app().MsgBox("Sales were added to previous sales for " + dateText + ".", Buttons::OK, "NOTE");
            break;
        case SalesHistoryResult::Added:
            break;
        case SalesHistoryResult::Failed:
            app().MsgBox("The day could not be added to the sales history " + g.gLocalDir +
                             "sales.mdb: " + error,
                         Buttons::OK, "UNEXPECTED ERROR");
            break;
    }
}

}  // namespace tav
