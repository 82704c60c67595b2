// The day's bills record by record, their checked figures and their times.
#include "bills/day_bills.h"

#include "bills/bills.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

namespace {

// A stored text as the readers take it: zero bytes (never written) read as blanks; so blanks and
// zero bytes are trimmed alike.
bool blank(char c) { return c == ' ' || c == '\0'; }
// The result is a view into the caller's bytes, so it must not outlive them; a cell of nothing but
// blanks and zero bytes comes back empty.
std::string_view trimmedRight(std::string_view s) {
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}
std::string_view trimmed(std::string_view s) {
    s = trimmedRight(s);
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    return s;
}
// The leading number of a price text, zero bytes read as blanks.
std::optional<Money> priceOf(std::string_view cell) {
    // Only a cell that holds a zero byte pays for a copy; the others are parsed in place.
    if (cell.find('\0') == std::string_view::npos) return vb::ValMoneyChecked(cell);
    std::string s(cell);
    for (char& c : s)
        if (c == '\0') c = ' ';
    return vb::ValMoneyChecked(s);
}

// Records read at once: large enough that a day of 32,767 bills takes a few hundred reads,
// small enough to stay a fixed quarter of a megabyte.
constexpr int64_t kBlock = 64;

}  // namespace

// The total is stored lowest byte first and is put together from byte 7 down to byte 0, so the
// result doesn't depend on the machine's byte order: bytes 10 27 hex and six zeros give 2710 hex =
// 10000, which is 1.00. A record too short to hold the field reads as 0.
Money OrderRecordView::Total() const {
    if (b_.size() < OrderRecord::kTotalAt + 8) return 0;
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | uint8_t(b_[OrderRecord::kTotalAt + size_t(i)]);
    return Money(v);
}

bool ForEachRecordBlock(const files::RecordFile& f, int64_t last, const EachRecordBlock& each) {
    std::string block;
    for (int64_t first = 1; first <= last; first += kBlock) {
        // The final block is cut to what remains: with last = 100 the runs are records 1 to 64,
        // then 65 to 100 (36 records).
        const int64_t count = std::min(kBlock, last - first + 1);
        if (!f.getRun(first, count, block)) return false;
        // A handler that stops early is no failure, so the answer is still true; an empty block is
        // never handed over.
        if (!block.empty() && !each(first, block)) return true;
        // Fewer bytes than asked for means that the records have run out.
        if (int64_t(block.size()) < count * int64_t(f.recordLength())) break;
    }
    return true;
}

bool ForEachBill(const files::RecordFile& f, const EachBill& each) {
    return ForEachRecordBlock(f, kMaxBillNumber, [&](int64_t first, std::string_view block) {
        // The block is cut by OrderRecord::kLength, so f must have been opened with that record
        // length, or the views and bill numbers would be wrong.
        const int64_t got = int64_t(block.size() / OrderRecord::kLength);
        for (int64_t i = 0; i < got; ++i)
            if (!each(first + i, OrderRecordView(block.substr(size_t(i) * OrderRecord::kLength, OrderRecord::kLength))))
                return false;
        return true;
    });
}

bool ForEachBill(Program& p, const std::string& windowsPath, const EachBill& each, std::string* error) {
    files::RecordFile f;
    // The handler runs while the shared lock is held, so a slow one keeps other stations' writers
    // waiting.
    if (!OpenOrderFileLocked(p, windowsPath, OrderRecord::kLength, false, f, error)) return false;
    if (ForEachBill(f, each)) return true;
    if (error) *error = "Cannot read the file " + windowsPath;
    return false;
}

BillType TypeOfBill(std::string_view orderTypeField) {
    // Trailing blanks only: a zero byte or a leading blank keeps the record out of every type.
    std::string_view type = orderTypeField;
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    if (type == "WALK IN") return BillType::WalkIn;
    if (type == "PICK UP") return BillType::PickUp;
    if (type == "DELIVERY") return BillType::Delivery;
    return BillType::None;
}

// Returns at the first damage with the figures gathered so far, so a caller has to look at damage
// before using total, subtotal or sizes.
BillFigures CheckBillFigures(const OrderRecordView& bill) {
    BillFigures f;
    f.type = TypeOfBill(bill.OrderType());
    if (f.type == BillType::None) return f;
    f.total = bill.Total();
    if (!IsBillAmount(f.total)) {
        f.damage = "its total is out of range";
        return f;
    }
    static const char* const kSizes[] = {"SMALL", "MEDIUM", "LARGE", "EXTRA LARGE"};
    for (int row = 0; row < OrderRecord::kRows - 1; ++row) {
        const std::string_view item = bill.cell(row, OrderRecord::kTextColumn);
        const std::string_view whole = trimmed(item);
        for (int s = 0; s < 4; ++s)
            if (whole == kSizes[s]) ++f.sizes[s];
        // Sizes are matched with blanks trimmed on both sides, but "end" and "PST Discount" only
        // on the right: an indented "end" doesn't end the bill.
        const std::string_view rt = trimmedRight(item);
        if (rt == "end") break;
        if (rt == "PST Discount") f.pstDiscount = true;
        const std::optional<Money> price = priceOf(bill.cell(row, OrderRecord::kPriceColumn));
        if (!price || !IsBillAmount(*price)) {
            f.damage = "the price of line " + std::to_string(row + 1) + " is out of range";
            return f;
        }
        // The largest sum is 40 x 999,999,900 = 39,999,996,000, which needs more than 32 bits.
        f.subtotal += *price;  // 40 prices in range cannot overflow
    }
    return f;
}

std::string DamagedBills::text(const std::string& windowsPath) const {
    if (bills.size() == 1)
        return "Bill " + std::to_string(bills[0].first) + " of " + windowsPath + " is damaged: " + bills[0].second + ".";
    constexpr size_t kNamed = 10;
    std::string s = "These bills of " + windowsPath + " are damaged:";
    for (size_t i = 0; i < bills.size() && i < kNamed; ++i)
        s += "\nBill " + std::to_string(bills[i].first) + ": " + bills[i].second + ".";
    // With 12 damaged bills, ten are named and the last line reads "and 2 more."
    if (bills.size() > kNamed) s += "\nand " + std::to_string(bills.size() - kNamed) + " more.";
    return s;
}

std::optional<int> MinuteOfDay(std::string_view timeField) {
    const std::string t = vb::UCase(OrderRecord::clean(timeField));
    size_t i = 0;
    // Reads up to `most` digits and moves i past them; -1 means there was no digit, which differs
    // from a real 0.
    auto digits = [&](size_t most) {
        int v = 0;
        size_t n = 0;
        while (i < t.size() && n < most && t[i] >= '0' && t[i] <= '9') v = v * 10 + (t[i++] - '0'), ++n;
        return n == 0 ? -1 : v;
    };
    int h = digits(2);
    if (h < 0 || i >= t.size() || t[i++] != ':') return std::nullopt;
    const size_t minuteAt = i;
    const int m = digits(2);
    // Minutes need exactly two digits, so "5:4" is refused.
    if (m < 0 || i - minuteAt != 2 || h > 23 || m > 59) return std::nullopt;
    const std::string rest = vb::Trim(t.substr(i));
    if (!rest.empty()) {
        // The 12-hour clock: "5:45 PM".
        if (i == t.size() || t[i] != ' ' || (rest != "AM" && rest != "PM") || h < 1 || h > 12) return std::nullopt;
        // "5:45 PM" becomes 17 x 60 + 45 = 1065 and "12:05 AM" becomes 5; 12 PM stays 12.
        if (rest == "PM" && h < 12) h += 12;
        if (rest == "AM" && h == 12) h = 0;
    }
    return h * 60 + m;
}

std::string DamagedTimeText(int64_t recordNo) {
    return "Time of bill " + std::to_string(recordNo) + " is damaged";
}

}  // namespace tav
