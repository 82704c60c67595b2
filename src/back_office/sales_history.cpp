#include "back_office/sales_history.h"

#include <cstdio>

#include "back_office/cashout.h"
#include "program/vb.h"

namespace tav::saleshistory {

namespace {

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int toInt(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

std::optional<CalendarDate> make(int y, int m, int d) {
    if (m < 1 || m > 12 || y < 1 || y > 9999) return std::nullopt;
    if (d < 1 || d > daysInMonth(y, m)) return std::nullopt;
    return CalendarDate{y, m, d};
}

// A year of one or two digits lies in 1930-2029, as the platform reads dates.
int fullYear(std::string_view digits) {
    int y = toInt(digits);
    if (digits.size() <= 2) y += y < 30 ? 2000 : 1900;
    return y;
}

// "m/d/y" with digits only in each part.
std::optional<CalendarDate> readMonthFirst(std::string_view text) {
    size_t a = text.find('/');
    if (a == std::string_view::npos) return std::nullopt;
    size_t b = text.find('/', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    std::string_view m = text.substr(0, a), d = text.substr(a + 1, b - a - 1), y = text.substr(b + 1);
    if (!allDigits(m) || !allDigits(d) || !allDigits(y)) return std::nullopt;
    if (m.size() > 2 || d.size() > 2 || y.size() > 4) return std::nullopt;
    return make(fullYear(y), toInt(m), toInt(d));
}

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

}  // namespace

std::optional<CalendarDate> ReadStoredDate(std::string_view text) {
    std::string t = vb::Trim(text);
    // A time written behind the date plays no part.
    std::string_view date = t;
    if (size_t blank = date.find(' '); blank != std::string_view::npos) date = date.substr(0, blank);
    if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
        std::string_view y = date.substr(0, 4), m = date.substr(5, 2), d = date.substr(8, 2);
        if (!allDigits(y) || !allDigits(m) || !allDigits(d)) return std::nullopt;
        return make(toInt(y), toInt(m), toInt(d));
    }
    return readMonthFirst(date);
}

bool IsCalendarDateText(std::string_view text) { return readMonthFirst(text).has_value(); }

std::string ShortForm(const CalendarDate& d) {
    return twoDigits(d.month) + "/" + twoDigits(d.day) + "/" + twoDigits(d.year);
}

const std::vector<std::string>& MonthNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int m = 1; m <= 12; ++m) n.emplace_back(sys::monthName(m));
        return n;
    }();
    return names;
}

std::string NumberText(Money m) {
    const unsigned long long a = m < 0 ? 0ULL - static_cast<unsigned long long>(m) : static_cast<unsigned long long>(m);
    std::string s = std::to_string(a / kMoneyScale);
    if (const unsigned long long frac = a % kMoneyScale) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(frac));
        std::string f = buf;
        while (f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return m < 0 ? "-" + s : s;
}

std::string Column(std::string_view text, size_t width) { return vb::Fixed(text, width); }

SalesRow ReadRow(const db::Recordset& rs) {
    SalesRow r;
    r.dateText = rs.text("date");
    r.date = ReadStoredDate(r.dateText);
    auto damaged = [&r](const char* field, const db::Value& v) {
        if (r.damage.empty()) r.damage = std::string(field) + " \"" + v.value_or("") + "\"";
    };
    Money* amounts[3] = {&r.sales, &r.gst, &r.pst};
    const char* fields[3] = {"sales", "gst", "pst"};
    for (int k = 0; k < 3; ++k) {
        const db::Value v = rs.field(fields[k]);
        if (!v) continue;
        if (!db::isNumberText(*v)) {
            damaged(fields[k], v);
            continue;
        }
        const std::optional<Money> m = vb::ValMoneyChecked(*v);
        if (!m) r.readable = false;
        *amounts[k] = m.value_or(0);
    }
    // A day's number of orders: a 16-bit count.
    if (const db::Value v = rs.field("num_of_orders")) {
        if (const std::optional<int64_t> n = db::wholeNumber(v, 0, 32767)) r.orders = *n;
        else damaged("num_of_orders", v);
    }
    return r;
}

std::string DamagedRowText(const SalesRow& row, const std::string& database) {
    return "The row of " + (row.dateText.empty() ? std::string("an empty date") : "\"" + row.dateText + "\"") +
           " in " + database + " is damaged: " + row.damage + " is no number that it can hold. Its figures are not shown.";
}

std::optional<Money> SalesRow::total() const {
    Money t = 0;
    if (!readable || !vb::AddMoney(sales, gst, t) || !vb::AddMoney(t, pst, t)) return std::nullopt;
    return t;
}

std::optional<Money> Figures::total() const {
    Money t = 0;
    if (!fits || !vb::AddMoney(sub, hst, t) || !vb::AddMoney(t, pst, t)) return std::nullopt;
    return t;
}

bool MonthCanBeCounted(const std::vector<SalesRow>& rows, std::string_view monthText) {
    for (const SalesRow& r : rows)
        if (InMonth(r, monthText) && !r.total()) return false;
    return true;
}

std::vector<SalesRow> ReadRows(db::Recordset& rs) {
    std::vector<SalesRow> rows;
    for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext()) rows.push_back(ReadRow(rs));
    return rows;
}

bool InMonth(const SalesRow& row, std::string_view monthText) {
    return row.date && sys::monthName(row.date->month) == monthText;
}

std::optional<std::string> YearOfStoredDate(std::string_view dateText) {
    std::string chars = vb::Mid(dateText, 7, 4);
    if (chars.size() == 4 && allDigits(chars)) return chars;
    if (auto d = ReadStoredDate(dateText)) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04d", d->year);
        return std::string(buf);
    }
    return std::nullopt;
}

std::optional<std::string> YearOfClosedFile(std::string_view fileName) {
    std::string year = vb::Mid(fileName, 5, 4);
    if (year.size() == 4 && allDigits(year)) return year;
    return std::nullopt;
}

bool IsYearText(std::string_view text) {
    std::string t = vb::Trim(text);
    return t.size() == 4 && allDigits(t);
}

Figures MonthToDate(const std::vector<SalesRow>& rows, std::string_view monthText) {
    Figures f;
    vb::MoneySum sub, hst, pst;
    for (const SalesRow& r : rows) {
        if (!InMonth(r, monthText)) continue;
        if (!r.readable || !r.damage.empty()) f.fits = false;
        f.orders += r.orders;
        sub += r.sales;
        hst += r.gst;
        pst += r.pst;
    }
    f.fits = f.fits && sub.fits() && hst.fits() && pst.fits();
    if (f.fits) f.sub = sub.value, f.hst = hst.value, f.pst = pst.value;
    return f;
}

std::optional<Figures> OneDay(const std::vector<SalesRow>& rows, std::string_view dateText) {
    for (const SalesRow& r : rows) {
        if (!r.date || ShortForm(*r.date) != dateText) continue;
        Figures f;
        f.orders = r.orders;
        f.sub = r.sales;
        f.hst = r.gst;
        f.pst = r.pst;
        f.fits = r.readable && r.damage.empty();
        return f;
    }
    return std::nullopt;
}

std::string ListFormLine(const SalesRow& row) {
    const CalendarDate d = row.date.value_or(CalendarDate{2000, 1, 1});
    const sys::DateTime dt{d.year, d.month, d.day};
    const std::string weekday = std::string(sys::weekdayName(dt.weekday())).substr(0, 3);
    const std::string month = std::string(sys::monthName(d.month)).substr(0, 3);
    // The day's total is cut to seven characters before it is written with two decimals.
    const std::optional<Money> t = row.total();
    const std::string total = t ? vb::FormatMoney(vb::ValMoney(vb::Left(NumberText(*t), 7))) : std::string();
    return weekday + " " + month + " " + twoDigits(d.day) + "   " + Column(std::to_string(row.orders), 4) +
           "  $" + Column(NumberText(row.sales), 7) + "  " + Column(NumberText(row.gst), 6) + "  " +
           Column(NumberText(row.pst), 6) + "  " + total + "\r\n";
}

std::string MonthPrintoutLine(const SalesRow& row) {
    const int day = row.date ? row.date->day : 0;
    return twoDigits(day) + "  " + Column(std::to_string(row.orders), 4) + " " +
           Column(NumberText(row.sales), 7) + " " + Column(NumberText(row.gst), 6) + " " +
           Column(NumberText(row.pst), 6) + " " + Column(row.total() ? NumberText(*row.total()) : std::string(), 7);
}

std::string MonthPrintoutText(const std::vector<SalesRow>& rows, std::string_view monthText,
                              std::string_view yearText, std::string_view trailer) {
    std::string t = " \n";
    t += "SALES FOR THE MONTH OF " + vb::UCase(monthText) + " " + std::string(yearText) + "\n";
    t += " \n";
    t += "DAY #    SUB     GST    PST    TOTAL\n";
    t += std::string(38, '-') + "\n";
    for (const SalesRow& r : rows)
        if (InMonth(r, monthText)) t += "\n" + MonthPrintoutLine(r);
    t += "\n ";
    t += trailer;
    t += "\n ";
    return t;
}

std::vector<std::string> FiguresPrintoutLines(const FiguresPrintout& in) {
    std::vector<std::string> lines{" "};
    if (in.mode == 1) {
        lines.push_back("SALES TO DATE FOR " + vb::UCase(in.monthText) + " " + in.yearText);
        lines.push_back(std::string(32, '-'));
    } else if (in.mode == 2) {
        lines.push_back("SALES FOR " + vb::Trim(in.monthBox) + "/" + vb::Trim(in.dayBox) + "/" +
                        vb::Trim(in.yearBox));
        lines.push_back(std::string(25, '-'));
    }
    if (in.mode == 1 || in.mode == 2) {
        lines.push_back(" ");
        lines.push_back(in.storeName);
        lines.push_back(in.storePhone);
        lines.push_back(" ");
        lines.push_back("  SUB $ " + in.sub);
        lines.push_back("  HST $ " + in.hst);
        lines.push_back("TOTAL $ " + in.total);
        lines.push_back("NUMBER OF ORDERS = " + vb::Trim(in.orders));
        lines.push_back("PRINTED ON " + cashout::ShortDateText(in.printedOn));
    }
    lines.push_back(" ");
    return lines;
}

}  // namespace tav::saleshistory
