/*
 * Builds two printed reports as LF-separated text and hands them to cashout::PrintReport. The
 * unclaimed list takes its bills from the lines standing in drivercash.List2 and has them marked
 * before anything is printed, while the delivery list reads the day's bills afresh and marks
 * nothing. Both need a Yes first, and both end without printing when the bills cannot be marked or
 * read.
 */
#include "back_office/delivery_reports.h"

#include "back_office/cashout.h"
#include "back_office/drivercash.h"
#include "back_office/password.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

// An empty list, or any answer but Yes, ends the action before a record is touched.
void RunUnclaimedOrdersReport(Program& p) {
    password& prompt = p.form<password>();
    prompt.Text1.setText("");
    prompt.Hide();

    drivercash& screen = p.form<drivercash>();
    if (screen.List2.ListCount() == 0) {
        p.MsgBox("There's nothing to print", Buttons::OK, " ");
        return;
    }
    if (p.MsgBox("Print OutStanding Delivery Report", Buttons::YesNo, "") != Answer::Yes) return;
    cashout::SetPrinterFont(p, true);

    const sys::DateTime now = p.now();
    std::string t;
    // The break goes in front of each line, so the text opens with one and gPrintTrailer, added
    // without line(), follows directly on the last line.
    auto line = [&t](const std::string& s) { t += "\n" + s; };
    line(" ");
    line("        UNCLAIMED ORDERS");
    line("        ----------------");
    line(" ");
    line(" Date : " + cashout::ShortDateText(now));
    line(" Time : " + cashout::MediumTimeText(now));
    line(" ");
    line(" Bill#  Address          Amount");
    line(" " + std::string(30, '-'));

    std::vector<cashout::MarkedBill> marked;
    // listedBills() is the copy taken when List2 was last filled, against which the bills are
    // marked. The report lines are then made from the records returned in marked, not from the
    // texts in the list.
    if (!cashout::MarkListedBills(p, screen.List2, screen.listedBills(), 1, marked)) return;
    for (const auto& b : marked)
        line(" " + OrderRecord::billNumberText(b.recordNo) + "   " + vb::Left(cashout::Shown(b.rec.Address), 15) + "  $" +
             vb::FormatMoney(b.rec.Total));
    t += p.g.gPrintTrailer;
    line(" ");
    cashout::PrintReport(p, t);
}

void PrintDeliveryReport(Program& p) {
    if (p.MsgBox("Print all delivery orders ?", Buttons::YesNo, "PRINT DELIVERIES") != Answer::Yes) return;
    int count = 0;
    vb::MoneySum sum;
    std::vector<cashout::DayBill> bills;
    if (!cashout::ReadDayBills(p, bills)) return;
    // A total that cannot be counted prints no report with some other figure.
    for (const cashout::DayBill& b : bills)
        if (cashout::IsDeliveryRTrimmed(b.rec)) sum += b.rec.Total;
    // Tested before the first piece goes out, because by the time the total line is reached
    // earlier pieces may already be on paper.
    if (!sum.fits()) {
        TellSumTooLarge(p, "The totals of the day's deliveries in " + p.g.gDataDir + "orders.dat");
        return;
    }
    cashout::SetPrinterFont(p, false);

    const sys::DateTime now = p.now();
    std::string t;
    auto line = [&t](const std::string& s) { t += "\n" + s; };
    line(" ");
    line(" DELIVERIES AS OF " + cashout::ShortDateText(now) + " " + cashout::MediumTimeText(now));
    line(" ");
    line(" Bill #   ADDRESS               TOTAL");
    line(" " + std::string(38, '-'));
    for (const cashout::DayBill& b : bills) {
        if (!cashout::IsDeliveryRTrimmed(b.rec)) continue;
        ++count;
        line(" " + cashout::FormatTwoDigits(std::to_string(b.recordNo)) + "      " +
             vb::Left(cashout::Shown(b.rec.Address), 16) + "    $ " + vb::FormatMoney(b.rec.Total));
        // With 120 deliveries, pieces go out after the 50th and the 100th, and the last 20 print
        // with the totals. Beyond the 150th there is no further cut, so the rest stays in one
        // piece. With exactly 50, the second piece holds only the totals.
        if (count == 50 || count == 100 || count == 150) {
            // A long list goes out in pieces; a piece that did not print ends the report.
            if (!cashout::PrintReport(p, t)) return;
            t.clear();
            cashout::SetPrinterFont(p, false);
            line(" ");
        }
    }
    line(" ");
    line(" ");
    line(" TOTAL # OF DELIVERIES " + vb::Str(int64_t(count)));
    line(" TOTAL $ " + vb::FormatMoney(sum.value));
    line(" ");
    line(" Note: This list includes CREDIT CARD");
    line("      ORDERS.");
    line(" ");
    t += p.g.gPrintTrailer;
    line(" ");
    cashout::PrintReport(p, t);
}

}  // namespace tav
