// The cash-out itself (marking the driver's bills cashed out and printing the DRIVER CASHOUT
// slip) and the unclaim of one cashed-out delivery.
#include "back_office/cashout.h"
#include "back_office/drivercash.h"
#include "bills/bills.h"
#include "platform/files/record_file.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {

// " - PAY          $ 20.00"; an empty box prints " 0.00".
std::string amountLine(const std::string& label, const std::string& boxText) {
    return label + (boxText.empty() ? std::string(" 0.00") : cashout::FormatTwoDigitMoney(boxText));
}

// The DRIVER CASHOUT slip: every line after a line feed, the bill lines from the records as read.
std::string DriverCashoutSlip(Program& p, const drivercash& screen, const std::vector<cashout::MarkedBill>& bills) {
    const sys::DateTime now = p.now();
    std::string t;
    auto line = [&t](const std::string& s) { t += "\n" + s; };
    line(" ");
    line("       DRIVER CASHOUT");
    line("       --------------");
    line(" ");
    line(" Time : " + cashout::MediumTimeText(now) + " " + cashout::ShortDateText(now));
    line(" Driver Name : " + vb::UCase(screen.Combo1.Text()));
    line(" " + std::to_string(screen.List3.ListCount()) + " Deliveries ");
    line(" ");
    line(" Bill#  Address         Amount");
    line(" " + std::string(30, '-'));
    for (const auto& b : bills)
        line(" " + OrderRecord::billNumberText(b.recordNo) + "   " + vb::Left(cashout::Shown(b.rec.Address), 15) + "  " +
             vb::FormatMoney(b.rec.Total));
    line(" " + std::string(30, '-'));
    line(" ");
    line(" TOTAL SALES    $ " + cashout::FormatTwoDigitMoney(screen.subtot.Caption()));
    line(amountLine(" - CREDIT TIPS  $ ", screen.lesscredit.Text()));
    line(amountLine(" - PAY          $ ", screen.lesspay.Text()));
    line(" " + std::string(23, '-'));
    line(" AMOUNT DUE     $ " + cashout::FormatTwoDigitMoney(screen.AMOUNTDUE.Caption()));
    t += p.g.gPrintTrailer;
    line(" ");
    return t;
}

}  // namespace

void drivercash::Command1_Click() {
    Program& pr = p();
    if (List3.ListCount() == 0) {
        pr.MsgBox("There's nothing to print", Buttons::OK, " ");
        return;
    }
    const std::string driver = Combo1.Text();
    if (driver.empty() || driver == "Drivers") {
        pr.MsgBox("Please select/enter a name.", Buttons::OK, " ");
        return;
    }
    // Amounts that could not be counted are never printed as some other figure.
    if (subtot.Caption().empty() || AMOUNTDUE.Caption().empty()) {
        pr.MsgBox("The Sub Total or the Amount Due could not be counted, so the cash-out cannot be printed.",
                  Buttons::OK, "AMOUNT TOO LARGE");
        return;
    }
    if (vb::ValMoney(AMOUNTDUE.Caption()) == vb::ValMoney(subtot.Caption())) {
        if (pr.MsgBox("(Sub Total = Amount Due) is this correct ?", Buttons::YesNo, " ") != Answer::Yes) return;
    }
    cashout::SetPrinterFont(pr, true);
    // The bills are marked before the slip prints; the marks stay whatever becomes of the print.
    std::vector<cashout::MarkedBill> marked;
    if (!cashout::MarkListedBills(pr, List3, listed_, 1, marked)) return;
    cashout::PrintReport(pr, DriverCashoutSlip(pr, *this, marked));
    if (pr.MsgBox("Exit Driver Cashout ?", Buttons::YesNo, " ") == Answer::Yes) EsCommand1_Click();
}

// ---- Unclaim ----------------------------------------------------------------------------------

void drivercash::Command7_Click() {
    if (List3.ListCount() > 0) {
        p().MsgBox("YOUR DELIVERIES list box must be empty", Buttons::OK, "ERROR");
        return;
    }
    Picture1.setVisible(true);
    Text1.SetFocus();
}

void drivercash::Text1_KeyPress(int& keyAscii) {
    if (keyAscii == 13) unclaimit_Click();
    const bool passes = keyAscii == 46 || keyAscii == 8 || (keyAscii >= 48 && keyAscii <= 57);
    if (!passes) keyAscii = 0;
}

void drivercash::unclaimit_Click() {
    Program& pr = p();
    if (List3.ListCount() > 0) {
        pr.MsgBox("YOUR DELIVERIES list box must be empty", Buttons::OK, "ERROR");
        return;
    }
    if (Text1.Text().empty()) {
        pr.MsgBox("Please enter a bill #.", Buttons::OK, "");
        Text1.SetFocus();
        return;
    }
    const std::string typed = Text1.Text();
    const std::string wanted = vb::Trim(typed);
    // The search and the write-back run under the file's exclusive lock, so no save of the same
    // bill on another station comes between them.
    const std::string path = pr.g.gDataDir + "orders.dat";
    std::string why;
    files::RecordFile f;
    if (!OpenOrderFileLocked(pr, path, OrderRecord::kLength, true, f, &why)) {
        pr.MsgBox(why + "\nNothing was changed. Please try again.", Buttons::OK, "ERROR");
        return;
    }
    // The bill is the one whose number the screens show as typed (the record number; its field
    // holds the first three digits from bill 1000 on): "07" names no bill.
    const int64_t whole = f.byteLength() / int64_t(OrderRecord::kLength);
    std::string bytes;
    int64_t found = 0;
    OrderRecord rec;
    const int64_t n = vb::ValInteger(wanted);
    if (n >= 1 && n <= whole && std::to_string(n) == wanted && f.get(n, bytes)) {
        rec = OrderRecord::decode(bytes);
        if (vb::Trim(cashout::Shown(rec.BillNo)) == vb::Left(wanted, OrderRecord::kBillNoWidth)) found = n;
    }
    if (found == 0) return;  // no bill carries that number: nothing happens
    if (rec.CashedOut == 0 || !cashout::IsDeliveryTrimmed(rec)) {
        f.close();
        pr.MsgBox("Can't unclaim bill # " + typed, Buttons::OK, "ERROR");
        Text1.SetFocus();
        return;
    }
    files::field::putI16(bytes, OrderRecord::kCashedOutAt, 0);
    std::string error;
    const bool written = PutOrderRecord(f, found, bytes, &rec, &error) == OrderPut::Written;
    f.close();
    if (!written) {
        pr.MsgBox("Bill # " + typed + " could not be written to " + path + (error.empty() ? "" : " (" + error + ")") +
                      ".",
                  Buttons::OK, "ERROR");
        return;
    }
    pr.MsgBox("Bill # " + typed + " is now unclaimed", Buttons::OK, "");
    Text1.setText("");
    Command3_Click();
}

void drivercash::EsCommand3_Click() {
    Text1.setText("");
    Picture1.setVisible(false);
}

}  // namespace tav
