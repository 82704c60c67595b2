// The bill: laid out from the live screens and the print settings, printed line by line on the
// Windows printer or sent as BillText to the printer port.
#include <cstdio>

#include "bills/bills.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

namespace {

constexpr uint32_t kBlack = 0;
constexpr uint32_t kRed = 255;  // pure red, &H000000FF&

std::string blanks(int n) { return std::string(size_t(n > 0 ? n : 0), ' '); }

// "05:45 PM": the medium time form, 12-hour clock with two-digit hours.
std::string mediumTime(const sys::DateTime& t) {
    int h = t.hour % 12;
    if (h == 0) h = 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d %s", h, t.minute, t.hour < 12 ? "AM" : "PM");
    return buf;
}

// The pad before SUB and HST (right-aligning amounts of 4 to 6 characters).
int taxPad(size_t len) { return len == 4 ? 2 : len == 5 ? 1 : len == 6 ? 0 : 2; }
// The pad before TOTAL.
int totalPad(size_t len) { return len <= 4 ? 2 : len == 5 ? 1 : 0; }

bool containsRedWord(const W_SERAFO1& g, const std::string& t) {
    // An empty keyword is found in every line that has text.
    if (t.empty()) return false;
    for (const std::string* w : {&g.gRedWord1, &g.gRedWord2, &g.gRedWord3})
        if (t.find(*w) != std::string::npos) return true;
    return false;
}

}  // namespace

BillLayout LayOutBill(Program& p, int64_t billNo) {
    W_SERAFO1& g = p.g;
    Form1& f1 = p.form<Form1>();
    Form4& f4 = p.form<Form4>();
    BillLayout bill;

    // One line of the bill: what the Windows printer prints and what BillText holds (nullptr:
    // nothing in BillText).
    auto line = [&](const std::string& windows, const std::string* text, uint32_t color = kBlack,
                    bool bold = false) {
        bill.windows.push_back({windows, color, bold});
        if (text) bill.text += "\r\n" + *text;
    };
    auto both = [&](const std::string& s, uint32_t color = kBlack, bool bold = false) { line(s, &s, color, bold); };
    const std::string empty, blank = " ";

    // The amounts come from the current lines, before the order lines are laid out.
    const Money total = vb::ValMoney(ComputeOrderTotal(p));
    const Money tax1 = g.gTax1Amount;
    const Money sub = total - g.gTax1Amount - g.gTax2Amount;

    // The bill number without its trailing blanks; a bill past 999 shows its record number.
    std::string number = vb::RTrim(OrderRecord::clean(g.gOrderRec.BillNo));
    if (billNo >= 1000) number = std::to_string(billNo);
    const std::string orderType = f4.Label17.Caption();
    const std::string stars(39, '*');

    both(empty);                                         // 1
    both(stars);                                         // 2
    both(blanks(11) + g.gStoreName);                     // 3
    both(blanks(14) + g.gStoreAddress);                  // 4
    both(blanks(8) + g.gStorePhone);                     // 5
    both(g.gBillHeader1);                                // 6
    both(g.gBillHeader2);                                // 7
    const std::string time = mediumTime(p.now());
    if (g.gEditingOrder != 0)                             // 8b
        both("  Dupl. Bill #" + number + " " + g.gTodayText + "  " + time);
    else                                                  // 8a
        both(blanks(5) + "Bill #" + number + "  " + g.gTodayText + "  " + time);
    both(stars);                                         // 9
    line(blank, &empty);                                 // 10
    both(" " + orderType);                               // 11
    line(empty, &blank);                                 // 12
    if (!f4.phonenum.Text().empty()) both(" " + f4.phonenum.Text());          // 13
    if (!f4.nametxt.Text().empty()) both(" " + vb::UCase(f4.nametxt.Text()));  // 14
    if (orderType != "PICK UP" && !f4.address.Text().empty()) {
        both(empty, kRed);                                                    // 15
        both(" " + vb::UCase(f4.address.Text()), kRed);                       // 16
        if (!f4.secaddress.Text().empty())
            both(" " + vb::UCase(f4.secaddress.Text()), kRed);                 // 17
    }
    line(blank, &empty);                                 // 18

    // 19: the order lines. The price ends in column 38 for texts of 4 to 20 characters; a
    // longer text is cut to 20 characters while its full length still counts.
    for (int i = 0; i < f1.List2.ListCount(); ++i) {
        const std::string& t = f1.List2.List(i);
        const std::string& pr = f1.List1.List(i);
        std::string s = vb::Left(t, 20);
        const Money price = vb::ValMoney(pr);
        if (price != 0) {
            const int e = pr.size() >= 5 ? int(pr.size()) - 4 : 0;
            int run = 34 - int(t.size()) - e;
            if (run > 30) run = 30;
            // A text too long for the column (a negative run) still gets its price, one blank
            // after it; a run of exactly 0 puts the price right after the text.
            if (run < 0) run = 1;
            s += blanks(run) + vb::FormatMoney(vb::ValMoney(vb::Trim(pr)));
        }
        both(s, containsRedWord(g, t) ? kRed : kBlack);
    }
    both(empty);                                         // 20
    line(blank, &empty);                                 // 21

    const std::string subText = vb::FormatMoney(sub), taxText = vb::FormatMoney(tax1),
                      totalText = vb::FormatMoney(total);
    both(blanks(26) + "SUB  $" + blanks(taxPad(subText.size())) + subText);  // 22
    both(blanks(26) + "HST  $" + blanks(taxPad(taxText.size())) + taxText);  // 23
    std::string label = blanks(26) + "TOTAL$", textLabel;
    if (f4.VISA.Value())
        label = "* VISA CARD ORDER *       TOTAL$";
    else if (f4.MASTERCARD.Value())
        label = "* MASTERCARD ORDER *      TOTAL$";
    else if (f4.AMEX.Value())
        label = "* AMEX CARD ORDER *       TOTAL$";
    else if (f4.radInterac.Value()) {
        label = "* INTERAC ORDER *         TOTAL$";
        textLabel = "* INTERAC ORDER *       TOTAL$";
    }
    if (textLabel.empty()) textLabel = label;
    const std::string pad = blanks(totalPad(totalText.size()));
    const std::string totalLine = textLabel + pad + totalText;
    line(label + pad + totalText, &totalLine, kBlack, true);                 // 24
    both(blanks(26) + std::string(12, '-'));                                 // 25
    line(blank, &empty);                                                     // 26
    both(g.gBillFooter);                                                     // 27
    const bool promo = (orderType == "WALK IN" && g.gPromoWalkIn == "yes") ||
                       (orderType == "PICK UP" && g.gPromoPickUp == "yes") ||
                       (orderType == "DELIVERY" && g.gPromoDelivery == "yes");
    if (promo) both(g.gPromoText);                                           // 28
    bill.windows.push_back({g.gPrintTrailer, kBlack, false});                // 29
    bill.text += g.gPrintTrailer;
    for (const std::string* s : {&blank, &empty, &empty}) bill.windows.push_back({*s, kBlack, false});  // 30
    return bill;
}

bool PrintBill(Program& p, const BillLayout& bill, std::string* error) {
    W_SERAFO1& g = p.g;
    if (g.gUseWindowsPrinter != "yes") return PrintText(p, bill.text, error);

    print::Printer& printer = p.printer();
    printer.KillDoc();
    printer.FontSize = g.gPrinterFontSize;
    printer.FontName = g.gPrinterFontName;
    for (const BillLayout::Line& l : bill.windows) {
        printer.ForeColor = l.color;
        printer.FontBold = l.bold;
        // The promotion text breaks its lines with LF CR: one line break each.
        printer.PrintLine(vb::Replace(l.text, "\n\r", "\n"));
    }
    printer.ForeColor = kBlack;
    printer.FontBold = false;
    if (!printer.EndDoc(error)) {
        printer.KillDoc();
        return false;
    }
    return true;
}

}  // namespace tav
