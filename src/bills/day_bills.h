#pragma once
// The day's bills as the many-bill readers take them (the sales screen, the day-end report, the
// calling-back check, the recall): record by record, a block of records at a time, each bill a
// view over its stored bytes that copies no field. And the one place where a bill's figures are
// read and checked, so that the sales report and the day-end report count the same bills from
// the same values.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/record_file.h"
#include "program/W_SERAFO1.h"
#include "program/order_record.h"

namespace tav {

class Program;

// One bill as stored: the fields of OrderRecord read in place from its 3610 bytes.
class OrderRecordView {
public:
    explicit OrderRecordView(std::string_view bytes) : b_(bytes) {}
    std::string_view Phone() const { return field(OrderRecord::kPhoneAt, OrderRecord::kPhoneWidth); }
    std::string_view CustomerName() const { return field(OrderRecord::kNameAt, OrderRecord::kNameWidth); }
    std::string_view Address() const { return field(OrderRecord::kAddressAt, OrderRecord::kAddressWidth); }
    std::string_view OrderType() const { return field(OrderRecord::kOrderTypeAt, OrderRecord::kOrderTypeWidth); }
    std::string_view TimeEntered() const { return field(OrderRecord::kTimeAt, OrderRecord::kTimeWidth); }
    Money Total() const;
    // Cell (row, column) of Lines.
    std::string_view cell(int row, int column) const {
        return field(OrderRecord::cellOffset(row, column), size_t(OrderRecord::kCellWidth));
    }
    bool isEmpty() const { return b_.find_first_not_of('\0') == std::string_view::npos; }
    // The whole record, decoded.
    OrderRecord record() const { return OrderRecord::decode(b_); }

private:
    std::string_view field(size_t at, size_t width) const {
        return at >= b_.size() ? std::string_view() : b_.substr(at, width);
    }
    std::string_view b_;
};

// The most bills a day can number: records past it are no bills.
constexpr int64_t kMaxBillNumber = INT16_MAX;

// Handles a block of whole records: the number of its first record and their bytes; false stops
// the reading.
using EachRecordBlock = std::function<bool(int64_t firstRecordNo, std::string_view records)>;
// The whole records of an open record file from record 1 up to record `last`, a block at a time
// (one read of a fixed number of records each), so no reading holds more than one block. false
// when a read failed.
bool ForEachRecordBlock(const files::RecordFile& f, int64_t last, const EachRecordBlock& each);

// Handles one bill: its record number and its bytes; false stops the reading.
using EachBill = std::function<bool(int64_t recordNo, const OrderRecordView& bill)>;
// Every whole record of an open order file, from record 1 up to kMaxBillNumber, a block at a
// time (the all-zero record after the last bill is not handed over). false when a read failed.
bool ForEachBill(const files::RecordFile& f, const EachBill& each);
// The same over an order file by Windows path, under the shared lock (a missing file is created
// empty, a lock of another station is waited for briefly). false, with *error, when the file
// cannot be opened, stays locked or cannot be read.
bool ForEachBill(Program& p, const std::string& windowsPath, const EachBill& each, std::string* error = nullptr);

// ---- A bill's figures, checked ----------------------------------------------------------------

enum class BillType { None, WalkIn, PickUp, Delivery };
// The type of a record: its type field without trailing blanks is "WALK IN", "PICK UP" or
// "DELIVERY" exactly; anything else is None.
BillType TypeOfBill(std::string_view orderTypeField);

// The most a bill's total or one of its line prices may be, either way: 99,999.99.
constexpr Money kMaxBillAmount = 999'999'900;
constexpr bool IsBillAmount(Money m) { return m >= -kMaxBillAmount && m <= kMaxBillAmount; }

struct BillFigures {
    BillType type = BillType::None;
    Money total = 0;     // the stored total (taxes included)
    Money subtotal = 0;  // the line prices of rows 0 to 39 up to the "end" row
    bool pstDiscount = false;  // one of those lines is "PST Discount"
    int32_t sizes[4] = {};     // size lines met: SMALL, MEDIUM, LARGE, EXTRA LARGE
    // What is damaged ("its total", "the price of line 3"), or empty when the bill is sound. A
    // damaged bill's figures are never counted nor shown.
    std::string damage;
};
// The figures of one bill. A bill of no type is left unread (nothing of it is counted). The
// total and each line price (its leading number; no number reads 0) must lie within
// -99,999.99 to 99,999.99.
BillFigures CheckBillFigures(const OrderRecordView& bill);

// The bills found damaged by one reading of the day: their record numbers and what is damaged.
struct DamagedBills {
    std::vector<std::pair<int64_t, std::string>> bills;
    bool empty() const { return bills.empty(); }
    void add(int64_t recordNo, const std::string& damage) { bills.emplace_back(recordNo, damage); }
    // "Bill 7 of c:\...\orders.dat is damaged (its total is out of range)." or, for several,
    // "Bills 7 and 12 of ... are damaged: ..." naming each.
    std::string text(const std::string& windowsPath) const;
};

// ---- Times of bills ----------------------------------------------------------------------------

// The minute of the day of a stored time: "17:45" (also on the 12-hour clock, "5:45 PM");
// nullopt when the field holds no such time (a damaged time is never taken for one).
std::optional<int> MinuteOfDay(std::string_view timeField);
// What the screens show in place of the minutes since a bill whose time is damaged.
std::string DamagedTimeText(int64_t recordNo);

}  // namespace tav
