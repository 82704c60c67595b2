/*
 * Turns the day's order records into list lines and money texts, and writes the cashed-out mark
 * back to orders.dat. A bill is known by its position in that file, counted from 1: ReadDayBills
 * assigns the number, AddBillLine and MoveLine carry it in the row's item data, and LineRecordNo
 * gets it back for totals and marking. ReadDayBills has to run first, because SumOfLines adds from
 * its vector and MarkListedBills compares the file with it. Marking comes before printing in a
 * cash-out, and a failed PrintReport takes no mark back.
 */
#include "back_office/cashout.h"

#include <algorithm>
#include <cstdio>

#include "bills/bills.h"
#include "platform/files/record_file.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav::cashout {

using forms::Buttons;

namespace {

std::string ordersPath(Program& p) { return p.g.gDataDir + "orders.dat"; }

void showError(Program& p, const std::string& text) { p.MsgBox(text, Buttons::OK, "ERROR"); }

// Rounds a money amount to cents and splits it into sign, whole part and cents.
struct Cents {
    bool negative = false;
    int64_t whole = 0;
    int cents = 0;
};
// Money counts ten-thousandths, so dividing the rounded amount by 100 leaves cents: -235000
// becomes 2350 cents, that is negative, whole 23, cents 50.
Cents toCents(Money m) {
    Money r = vb::RoundToCents(m);
    Cents c;
    c.negative = r < 0;
    int64_t a = r < 0 ? -r : r;
    int64_t cents = a / 100;
    c.whole = cents / 100;
    c.cents = int(cents % 100);
    if (c.whole == 0 && c.cents == 0) c.negative = false;
    return c;
}

}  // namespace

// ---- Text forms ------------------------------------------------------------------------------

std::string ShortDateText(const sys::DateTime& d) {
    return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}

std::string MediumTimeText(const sys::DateTime& d) {
    // Hours 0 and 12 both leave 0 here and are shown as 12: 00:05 gives "12:05 AM", 17:45 gives
    // "05:45 PM".
    int h = d.hour % 12;
    if (h == 0) h = 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d %s", h, d.minute, d.hour < 12 ? "AM" : "PM");
    return buf;
}

bool IsNumericText(std::string_view text) {
    std::string t = vb::Trim(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false, dot = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            // A second point also ends the scan: "1.2.3" stops after "1.2" and fails the length
            // test at the end.
            break;
        }
    }
    // Rejects an empty text, a lone sign and a lone point.
    if (!digits) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        size_t start = j;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
        // An exponent needs a digit of its own, so "1e" and "1e+" are no numbers.
        if (j == start) return false;
        i = j;
    }
    return i == t.size();
}

std::string FormatTwoDigitMoney(std::string_view text) {
    if (!IsNumericText(text)) return std::string(text);
    // The width of 2 pads but never cuts: "7.5" becomes "07.50", "123.4" becomes "123.40".
    Cents c = toCents(vb::ValMoney(text));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%02lld.%02d", c.negative ? "-" : "", static_cast<long long>(c.whole),
                  c.cents);
    return buf;
}

std::string FormatTwoDigits(std::string_view text) {
    if (!IsNumericText(text)) return std::string(text);
    Money m = vb::ValMoney(text);
    // Whole number, a half away from zero.
    int64_t a = m < 0 ? -m : m;
    // Adding half a unit before the division rounds the size of the amount, the sign being set
    // aside: 7.5 gives 8, and -0.4 gives 0, which prints without a minus.
    int64_t whole = (a + kMoneyScale / 2) / kMoneyScale;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02lld", (m < 0 && whole != 0) ? "-" : "", static_cast<long long>(whole));
    return buf;
}

std::string Shown(std::string_view field) {
    std::string s(field);
    for (char& c : s)
        if (c == '\0') c = ' ';
    return s;
}

// ---- The bills of the day ---------------------------------------------------------------------

bool ReadDayBills(Program& p, std::vector<DayBill>& bills) {
    bills.clear();
    std::vector<OrderRecord> records;
    std::string error;
    // The caller's vector is already empty here, so after a failure it holds no bills from an
    // earlier reading.
    if (!ReadOrderFile(p, ordersPath(p), records, &error)) {
        showError(p, error + "\nNothing was changed. Please try again.");
        return false;
    }
    bills.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) bills.push_back({int64_t(i) + 1, std::move(records[i])});
    return true;
}

// The two tests differ only for leading blanks: " DELIVERY" passes this one and not the next.
bool IsDeliveryTrimmed(const OrderRecord& r) { return vb::Trim(Shown(r.OrderType)) == "DELIVERY"; }
bool IsDeliveryRTrimmed(const OrderRecord& r) { return vb::RTrim(Shown(r.OrderType)) == "DELIVERY"; }

std::string DeliveryLine(const OrderRecord& r, int64_t recordNo) {
    return OrderRecord::billNumberText(recordNo) + "    " + vb::Left(Shown(r.Address), 15) + "  " +
           vb::FormatMoney(r.Total);
}

std::string CardLine(const OrderRecord& r, int64_t recordNo) {
    return OrderRecord::billNumberText(recordNo) + "    " + vb::Left(Shown(r.Address), 15) + vb::FormatMoney(r.Total);
}

void AddBillLine(forms::ListBox& list, const std::string& line, int64_t recordNo) {
    list.AddItem(line);
    list.setItemData(list.NewIndex(), int(recordNo));
}

void MoveLine(forms::ListBox& from, int row, forms::ListBox& to) {
    // A row outside the list, such as -1, moves nothing.
    if (row < 0 || row >= from.ListCount()) return;
    const std::string line = from.List(row);
    const int recordNo = from.ItemData(row);
    to.AddItem(line);
    to.setItemData(to.NewIndex(), recordNo);
    from.RemoveItem(row);
}

std::string LineBillText(const std::string& line) {
    // Trimming comes first, or a padded number would end at its own leading blank. A line without
    // a blank is returned whole.
    const std::string t = vb::Trim(line);
    return t.substr(0, t.find(' '));
}

int64_t LineRecordNo(const forms::ListBox& list, int row) {
    const int carried = list.ItemData(row);
    // Record numbers start at 1, so 0 means that the row carries none and its text decides.
    if (carried > 0) return carried;
    return vb::ValInteger(LineBillText(list.List(row)));
}

std::optional<Money> SumOfLines(const forms::ListBox& list, const std::vector<DayBill>& bills) {
    vb::MoneySum sum;
    for (int i = 0; i < list.ListCount(); ++i) {
        const int64_t n = LineRecordNo(list, i);
        // Record n sits at index n - 1, which holds as long as the vector is in the order
        // ReadDayBills built.
        if (n >= 1 && n <= int64_t(bills.size())) sum += bills[size_t(n - 1)].rec.Total;
    }
    if (!sum.fits()) return std::nullopt;
    return sum.value;
}

bool MarkListedBills(Program& p, const forms::ListBox& list, const std::vector<DayBill>& listed, int16_t value,
                     std::vector<MarkedBill>& marked) {
    marked.clear();
    const std::string path = ordersPath(p);
    std::string why;
    files::RecordFile f;
    if (!OpenOrderFileLocked(p, path, OrderRecord::kLength, true, f, &why)) {
        showError(p, why + "\nNothing was changed. Please try again.");
        return false;
    }
    // Read and check every listed bill before the first write: each must still be the bill that
    // was read when its line was listed.
    std::vector<std::string> raw;
    raw.reserve(size_t(list.ListCount()));
    for (int i = 0; i < list.ListCount(); ++i) {
        const int64_t n = LineRecordNo(list, i);
        const auto read = std::find_if(listed.begin(), listed.end(), [n](const DayBill& b) { return b.recordNo == n; });
        std::string bytes;
        // The end test must stay first, since read->rec exists only for a bill that was found. The
        // bytes read here are the ones the second pass writes back.
        if (read == listed.end() || !OrderStillThere(f, n, read->rec, bytes)) {
            // Lines checked earlier are already in the vector though none is written yet, so it is
            // emptied to report no marked bill.
            marked.clear();
            showError(p, "Bill # " + LineBillText(list.List(i)) +
                             " is no longer in the day's orders: its day was closed or another day loaded on "
                             "another station.\nNothing was changed. Press Load All or Clear to list the "
                             "deliveries again.");
            return false;
        }
        // Both vectors grow together, so index i means the same bill in each during the writing.
        marked.push_back({n, OrderRecord::decode(bytes)});
        raw.push_back(std::move(bytes));
    }
    for (size_t i = 0; i < marked.size(); ++i) {
        // Patches the field inside the bytes as read instead of encoding the record again, so the
        // rest of the record goes back unchanged.
        files::field::putI16(raw[i], OrderRecord::kCashedOutAt, value);
        std::string error;
        if (PutOrderRecord(f, marked[i].recordNo, raw[i], &marked[i].rec, &error) != OrderPut::Written) {
            showError(p, "Bill # " + std::to_string(marked[i].recordNo) + " could not be written to " + path +
                             (error.empty() ? "" : " (" + error + ")") + ".");
            // Keeps just the bills before the failed one: if the second of three fails, i is 1 and
            // the first stays, marked in the file.
            marked.resize(i);
            return false;
        }
        // Updated only after the write, so PutOrderRecord is handed the record as it was read.
        marked[i].rec.CashedOut = value;
    }
    return true;
}

void SetPrinterFont(Program& p, bool withName) {
    if (p.g.gUseWindowsPrinter != "yes") return;
    p.printer().FontSize = p.g.gPrinterFontSize;
    if (withName) p.printer().FontName = p.g.gPrinterFontName;
}

bool PrintReport(Program& p, const std::string& text) {
    std::string error;
    if (PrintText(p, text, &error)) return true;
    p.MsgBox("The printout could not be printed." + (error.empty() ? std::string() : "\n" + error), Buttons::OK,
             "PRINT ERROR");
    return false;
}

}  // namespace tav::cashout
