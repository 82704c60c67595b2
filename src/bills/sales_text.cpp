// The texts of the sales screen: the type list's lines, the viewer's two columns of a bill, and
// a retrieved order laid out like a bill.
#include <cmath>
#include <cstdio>
#include <optional>

#include "bills/sales.h"
#include "program/vb.h"

namespace tav {

namespace {

// A stored field as the screen shows it: zero bytes (never written) read as blanks.
std::string shown(std::string_view stored) {
    std::string s(stored);
    for (char& c : s)
        if (c == '\0') c = ' ';
    return s;
}

std::string blanks(int n) { return std::string(size_t(n < 0 ? 0 : n), ' '); }

const char* const kCrLf = "\r\n";
// In place of an amount of a damaged bill or log entry.
const char* const kDamaged = "DAMAGED";

}  // namespace

std::string PlainAmount(Money m) {
    std::string s = vb::Trim(vb::StrMoney(m));
    if (s.rfind(".", 0) == 0) s = "0" + s;
    else if (s.rfind("-.", 0) == 0) s = "-0" + s.substr(1);
    return s;
}

std::string TwelveHourTime(const std::string& stored) {
    const std::string t = vb::Trim(shown(stored));
    int h = -1, m = -1, used = 0;
    if (std::sscanf(t.c_str(), "%d:%d%n", &h, &m, &used) < 2 || h < 0 || h > 23 || m < 0 || m > 59)
        return t;
    const std::string rest = vb::UCase(vb::Trim(t.substr(size_t(used))));
    if (rest.rfind("PM", 0) == 0 && h < 12) h += 12;
    if (rest.rfind("AM", 0) == 0 && h == 12) h = 0;
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d %s", h12, m, h < 12 ? "AM" : "PM");
    return buf;
}

bool OrderHasType(const OrderRecord& rec) { return TypeOfBill(rec.OrderType) != BillType::None; }

std::string SalesListLine(const OrderRecord& rec, int64_t billNo, SalesLineForm form) {
    const std::string bytes = rec.encode();
    return SalesListLine(OrderRecordView(bytes), billNo, form);
}

std::string SalesListLine(const OrderRecordView& rec, int64_t billNo, SalesLineForm form) {
    // The bill number is the record number: BillNo has room for three digits only, which is
    // what it holds for every bill up to 999; from bill 1000 on the whole number is shown and
    // the rest of the line moves one place to the right.
    const std::string phone = vb::RTrim(shown(rec.Phone()));
    const std::string name = vb::Fixed(shown(rec.CustomerName()), OrderRecord::kNameWidth);
    switch (form) {
        case SalesLineForm::Opening:
        case SalesLineForm::Delivery: {
            const std::string number = OrderRecord::billNumberText(billNo);
            const std::string total =
                form == SalesLineForm::Opening ? PlainAmount(rec.Total()) : vb::FormatMoney(rec.Total());
            return "  " + number + "  (" + phone + ")  " + vb::Fixed(shown(rec.Address()), 20) + "  $" + total;
        }
        case SalesLineForm::PickUp:
            return " " + vb::Str(billNo) + "  (" + phone + ")   " + name + "  $" + vb::FormatMoney(rec.Total());
        case SalesLineForm::WalkIn:
            return " " + vb::Str(billNo) + "   " + name + "  $" + vb::FormatMoney(rec.Total());
    }
    return {};
}

ViewerColumns ViewerBillText(const OrderRecord& rec, Money tax1Rate, Money tax2Rate) {
    ViewerColumns v;
    auto both = [&v](const std::string& text, const std::string& amount) {
        v.texts += text + kCrLf;
        v.amounts += amount + kCrLf;
    };
    both(vb::Fixed(shown(rec.OrderType), OrderRecord::kOrderTypeWidth) + "    " + TwelveHourTime(rec.TimeEntered), " ");
    both(vb::Fixed(shown(rec.Phone), OrderRecord::kPhoneWidth), " ");
    both(vb::Fixed(shown(rec.Address), OrderRecord::kAddressWidth), " ");
    both(vb::Fixed(shown(rec.CustomerName), OrderRecord::kNameWidth), " ");
    both("", " ");
    for (int r = 0; r < OrderRecord::kRows - 1; ++r) {
        const std::string text = shown(rec.Lines[r][OrderRecord::kTextColumn]);
        if (vb::Trim(text) == "end") break;
        both(vb::Left(text, 20), vb::Trim(vb::Left(shown(rec.Lines[r][OrderRecord::kPriceColumn]), 6)));
    }
    both(" ", " ");

    // A damaged bill shows no figure of its own making (CheckBillFigures, as the sales report
    // and the day end check it).
    const std::string bytes = rec.encode();
    if (!IsBillAmount(rec.Total) || !CheckBillFigures(OrderRecordView(bytes)).damage.empty()) {
        both(blanks(25) + "HST     $", kDamaged);
        v.texts += blanks(25) + "TOTAL $" + kCrLf;
        v.amounts += kDamaged;
        return v;
    }
    // The record keeps only the total: HST is worked back out of it.
    const double total = double(rec.Total) / 10000.0;
    const double divisor = double(10000 + tax1Rate + tax2Rate) / 10000.0;
    const double hst = divisor == 0 ? 0 : total / divisor * (double(tax1Rate) / 10000.0);
    both(blanks(25) + "HST     $", vb::FormatMoney(Money(std::llround(hst * 100.0)) * 100));

    v.texts += blanks(25) + "TOTAL $" + kCrLf;
    v.amounts += vb::FormatMoney(vb::ValMoney(vb::Left(PlainAmount(rec.Total), 7)));
    return v;
}

namespace {
// An amount of the log in "0.00" form; a damaged one (past what a bill can hold) is no figure.
std::string logAmount(std::string_view text) {
    const std::optional<Money> m = vb::ValMoneyChecked(shown(text));
    return m && IsBillAmount(*m) ? vb::FormatMoney(*m) : std::string(kDamaged);
}
}  // namespace

std::string RetrievedListLine(const RetrievedOrderRecord& e) {
    return "BILL # " + shown(e.BillNo) + "   $" + logAmount(e.Total) + "   " + shown(e.TimeEntered);
}

std::string RetrievedOrderText(const W_SERAFO1& g, const RetrievedOrderRecord& e, const std::string& totalLabel) {
    // Amounts: the log keeps only the total; the subtotal and HST are worked back out of it.
    const std::optional<Money> logged = vb::ValMoneyChecked(shown(e.Total));
    const bool sound = logged && IsBillAmount(*logged);
    const Money t = sound ? *logged : 0;
    const Money divisor = 10000 + g.gTax1Rate + g.gTax2Rate;
    Money s = t;
    if (divisor > 0) {
        const __int128 num = __int128(t) * 10000;
        __int128 q = num / divisor, r = num % divisor;
        if (2 * (r < 0 ? -r : r) >= divisor) q += num < 0 ? -1 : 1;  // half away from zero
        s = Money(q);
    }
    const Money h = vb::MulMoney(s, g.gTax1Rate);
    auto amount = [sound](Money x) {
        const std::string a = sound ? vb::FormatMoney(x) : std::string(kDamaged);
        return (a.size() == 6 ? std::string() : a.size() == 5 ? std::string(" ") : std::string("  ")) + a;
    };

    const std::string stars(39, '*');
    std::string out;
    auto line = [&out](const std::string& l) { out += l + kCrLf; };
    line("");
    line(stars);
    line(blanks(14) + g.gStoreName);
    line(blanks(14) + g.gStoreAddress);
    line(blanks(7) + g.gStorePhone);
    line(g.gBillHeader1);
    line(g.gBillHeader2);
    line(blanks(5) + "Bill #" + vb::Trim(shown(e.BillNo)) + "  " + g.gTodayText + "  " + TwelveHourTime(e.TimeEntered));
    line(stars);
    line(" ");
    line(shown(e.OrderType));
    line(shown(e.Phone));
    line(vb::UCase(shown(e.CustomerName)));
    line(vb::UCase(shown(e.Address)));
    line(vb::UCase(shown(e.Address2)));
    line(" ");
    // An entry of 40 lines has no "end" row: its 40 lines are all there is.
    for (int r = 0; r < RetrievedOrderRecord::kRows - 1; ++r) {
        const std::string t = vb::Trim(shown(e.Lines[r][1]));
        if (t == "end") break;
        const std::string p = vb::Trim(shown(e.Lines[r][2]));
        const int k = p.size() <= 4 ? 0 : int(p.size()) - 4;
        int gap = 34 - int(t.size()) - k;
        if (gap > 30) gap = 30;
        if (gap < 1) gap = 1;  // an over-long price still stands apart from its text
        line(vb::Left(t, 20) + blanks(gap) + logAmount(p));
    }
    line(" ");
    line(blanks(26) + "SUB  $" + amount(s));
    line(blanks(26) + "HST  $" + amount(h));
    line(blanks(26) + std::string(12, '-'));
    line(totalLabel + amount(t));
    line(blanks(26) + std::string(12, '-'));
    line(" ");
    line(stars);
    return out;
}

}  // namespace tav
