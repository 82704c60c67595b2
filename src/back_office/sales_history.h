#pragma once
// The figures and texts of the sales history: reading the rows of table sales (one row per
// business day: date, sales, gst, pst, num_of_orders), the month-to-date and one-day figures,
// the list form's lines, the month printout and the figures printout. No screen here: the
// sales history screen (saleshis) feeds these from its controls and its data source.
//
// A row's date is stored as the text "mm/dd/yyyy" and read month first as a calendar date;
// month and weekday names are English whatever the station's regional settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/db.h"
#include "platform/system/clock.h"
#include "program/W_SERAFO1.h"

namespace tav::saleshistory {

struct CalendarDate {
    int year = 0, month = 0, day = 0;
};

// A stored date read month first: "mm/dd/yyyy" (one-digit parts and a two-digit year read
// too), or "yyyy-mm-dd" as other tools write it (a time behind it is ignored). nullopt when it
// is no calendar date.
std::optional<CalendarDate> ReadStoredDate(std::string_view text);
// Whether the text of the date boxes (month "/" day "/" year, as typed) is a calendar date.
bool IsCalendarDateText(std::string_view text);
// "mm/dd/yy", the form a one-day View compares with the typed date.
std::string ShortForm(const CalendarDate& d);

// "January" .. "December".
const std::vector<std::string>& MonthNames();

// The plain number text of an amount: no thousands separator, no trailing zeros, no point
// for a whole amount, "-" before a negative one (1234.5, 1000, 12.34, 0.5, -3).
std::string NumberText(Money m);
// Blanks added behind the text and the result cut to the width.
std::string Column(std::string_view text, size_t width);

// One row of table sales as read. A Null amount or count reads 0; a text where a number belongs,
// or a count that is no whole number from 0 to 32767, makes the row damaged.
struct SalesRow {
    std::string dateText;               // the stored text of date
    std::optional<CalendarDate> date;   // nullopt: no calendar date (belongs to no month or day)
    Money sales = 0, gst = 0, pst = 0;
    int64_t orders = 0;
    bool readable = true;  // false: an amount of the row lies past what can be counted
    // The first damaged field and its stored text ("num_of_orders \"-1e300\""); "" when none.
    // A damaged row's figures are never shown nor added up.
    std::string damage;
    // sales + gst + pst; nullopt when they add up to more than can be counted (a damaged row).
    std::optional<Money> total() const;
};
// The current row of an open table sales.
SalesRow ReadRow(const db::Recordset& rs);
// Every row, first to last, in stored order (the recordset ends past its last row). A read that
// failed ends the rows early: rs.readError() tells.
std::vector<SalesRow> ReadRows(db::Recordset& rs);
// The first damaged row among those the test picks; nullptr when none.
template <class Pick>
const SalesRow* FirstDamaged(const std::vector<SalesRow>& rows, Pick&& pick) {
    for (const SalesRow& r : rows)
        if (!r.damage.empty() && pick(r)) return &r;
    return nullptr;
}
// The message that names a damaged row of a database.
std::string DamagedRowText(const SalesRow& row, const std::string& database);

// Whether the row's month is the month list's text (case-sensitive; the year plays no part).
bool InMonth(const SalesRow& row, std::string_view monthText);

// The four digits of a year in the list: characters 7 to 10 of a stored date text, or the
// year of the date when those are not four digits; nullopt when the text is no date.
std::optional<std::string> YearOfStoredDate(std::string_view dateText);
// The year a closed year's file adds to the year list ("sale2004.mdb" -> "2004"): its
// characters 5 to 8 when its fifth is a digit and those four are digits; nullopt otherwise
// ("sales.mdb").
std::optional<std::string> YearOfClosedFile(std::string_view fileName);
// Exactly four digits, after blanks at both ends are removed (what a path may be built from).
bool IsYearText(std::string_view text);

struct Figures {
    int64_t orders = 0;
    Money sub = 0, hst = 0, pst = 0;
    bool fits = true;  // false: the rows add up to more than can be counted; no figure holds
    // sub + hst + pst; nullopt when it would not fit (or the figures do not).
    std::optional<Money> total() const;
};
// Whether every row of the month has a total that can be counted.
bool MonthCanBeCounted(const std::vector<SalesRow>& rows, std::string_view monthText);
// The sums of every row of the month.
Figures MonthToDate(const std::vector<SalesRow>& rows, std::string_view monthText);
// The figures of the first row whose short date form equals the date text; nullopt when none.
std::optional<Figures> OneDay(const std::vector<SalesRow>& rows, std::string_view dateText);

// The list form's line of a row: weekday, month, day, orders, $ sub total, HST, PST and the
// day's total (its number text cut to 7 characters, then "0.00"), ended by CR LF.
std::string ListFormLine(const SalesRow& row);
// The month printout's day line: day, orders, sub total, GST, PST and total in columns of
// 4, 7, 6, 6 and 7 (38 characters at most).
std::string MonthPrintoutLine(const SalesRow& row);
// The whole month printout, as one print text: title, header, the month's day lines, trailer.
std::string MonthPrintoutText(const std::vector<SalesRow>& rows, std::string_view monthText,
                              std::string_view yearText, std::string_view trailer);

// What the figures printout prints, read from the screen.
struct FiguresPrintout {
    int mode = 0;  // 1 month to date, 2 one day, 0 neither
    std::string monthText, yearText;               // the two lists
    std::string monthBox, dayBox, yearBox;         // the date boxes
    std::string storeName, storePhone;
    std::string sub, hst, total, orders;           // the figure labels as shown
    sys::DateTime printedOn;
};
// Its lines up to the blank line before the feed (each printed as a line of its own).
std::vector<std::string> FiguresPrintoutLines(const FiguresPrintout& in);

}  // namespace tav::saleshistory
