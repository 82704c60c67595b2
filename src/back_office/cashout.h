#pragma once
// What the driver cash-out screen and the delivery reports share: the list lines built from the
// day's bills, the bill number of a line, the text forms of the slips, and the order file
// access of the cash-out (reading the day's bills, marking bills cashed out or unclaimed).
//
// A list line begins with its bill's number: the record number, padded to the three places of
// the BillNo field and, from bill 1000 on, whole (the line then moves one place to the right).
// Every line added here also carries the bill's record number in its ItemData, which is what
// marks and totals go by.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/forms.h"
#include "program/W_SERAFO1.h"
#include "program/order_record.h"

namespace tav {

class Program;

namespace cashout {

// ---- Text forms ------------------------------------------------------------------------------

// Today's date in the station's short date form (month/day/four-digit year, no leading zeros).
std::string ShortDateText(const sys::DateTime& d);
// The "medium time" form: two-digit 12-hour hours and minutes, a blank, AM or PM ("05:45 PM").
std::string MediumTimeText(const sys::DateTime& d);
// Whether the whole text (blanks around it allowed) is a number: a sign, digits with at most one
// point, an optional exponent.
bool IsNumericText(std::string_view text);
// A numeric text in the form "00.00" (at least two digits before the point, two after, rounded
// half away from zero, "-" first when negative); any other text unchanged.
std::string FormatTwoDigitMoney(std::string_view text);
// A numeric text as a whole number of at least two digits ("7" -> "07"); any other text unchanged.
std::string FormatTwoDigits(std::string_view text);
// The stored field as the screens show it: zero bytes read as blanks, nothing trimmed.
std::string Shown(std::string_view field);

// ---- The bills of the day ---------------------------------------------------------------------

struct DayBill {
    int64_t recordNo = 0;  // the bill number proper
    OrderRecord rec;
};

// Reads the day's order file (gDataDir & "orders.dat"; a missing file is created empty). A file
// held by another station is waited for briefly; when it stays held (or cannot be read) the
// user is told so with an "ERROR" message and false is returned: the caller then changes
// nothing.
bool ReadDayBills(Program& p, std::vector<DayBill>& bills);

// OrderType as the opening reads it (blanks at both ends removed) and as Load All, Clear and the
// delivery report read it (trailing blanks removed).
bool IsDeliveryTrimmed(const OrderRecord& r);
bool IsDeliveryRTrimmed(const OrderRecord& r);

// "7      123 MAIN STREET  23.50": the bill number, four blanks, 15 characters of the address,
// two blanks, the total. The card line has no blanks before the total.
std::string DeliveryLine(const OrderRecord& r, int64_t recordNo);
std::string CardLine(const OrderRecord& r, int64_t recordNo);
// Appends a line with the bill's record number.
void AddBillLine(forms::ListBox& list, const std::string& line, int64_t recordNo);
// Moves row i of one list to the end of another, record number included.
void MoveLine(forms::ListBox& from, int row, forms::ListBox& to);

// A line's bill number text: the number it begins with (its first three characters without
// blanks, or four from bill 1000 on).
std::string LineBillText(const std::string& line);
// The record a line names: its record number when it carries one, else the value of its bill
// number text.
int64_t LineRecordNo(const forms::ListBox& list, int row);

// The sum of the stored totals of the bills the list's lines name (a line whose bill is not in
// the file adds nothing); nullopt when they add up to more than can be counted.
std::optional<Money> SumOfLines(const forms::ListBox& list, const std::vector<DayBill>& bills);

// One listed bill, as marked: its record number and the record as read.
struct MarkedBill {
    int64_t recordNo = 0;
    OrderRecord rec;
};

// Sets CashedOut of every bill the list names to `value` in the day's order file, under the
// file's exclusive lock (a held file is waited for briefly), each record read and written back
// whole with only CashedOut changed, and flushed. Before anything is written every line is
// checked against the file: a line whose bill, as `listed` holds it from the reading that
// listed it, is no longer at its number (the file was cleared or replaced since, by a day end
// or a previous day loaded) stops the whole operation with a message, so no empty bill is added
// and no other day's bill is marked. false (after its message) when the operation stopped:
// `marked` then holds the bills already written (none, unless a write failed).
bool MarkListedBills(Program& p, const forms::ListBox& list, const std::vector<DayBill>& listed, int16_t value,
                     std::vector<MarkedBill>& marked);

// Sets the Windows printer's font size (and the font name when withName) from the station's
// printer settings, when the station prints on the Windows printer.
void SetPrinterFont(Program& p, bool withName);

// Prints a finished text through PrintText; a printer or port that did not take it is reported
// with a "PRINT ERROR" message. false when it failed.
bool PrintReport(Program& p, const std::string& text);

}  // namespace cashout
}  // namespace tav
