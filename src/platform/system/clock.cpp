// Calendar arithmetic for local date and time, and the station's clock.

#include "platform/system/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <algorithm>

namespace tav::sys {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days from 1970-01-01 to y-m-d on the proleptic Gregorian calendar (negative before it).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // January and February count as months 10 and 11 of the year before, so a leap day is the last
    // day of its year and shifts no month's offset.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;                                   // [0, 399]
    // The months from March have lengths that 153 / 5 spreads out exactly: 1 January is month 10,
    // (1530 + 2) / 5 = 306 days after 1 March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on the era's
    // final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the next calendar year, undoing the shift in daysFromCivil.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Plain division rounds toward zero; this rounds down, so times before 1970 land on the right day.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table unchecked; parse tests the month first.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Reads exactly n digits at text[pos].
bool digits(const std::string& text, size_t pos, size_t n, int& out) {
    // Checks its own bounds, so callers may ask past the end. On failure out keeps its value.
    if (pos + n > text.size()) return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

int DateTime::weekday() const {
    int64_t days = daysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday (4).
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int64_t DateTime::toMillis() const {
    return daysFromCivil(year, month, day) * kMsPerDay +
           ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
}

DateTime DateTime::fromMillis(int64_t ms) {
    // For ms = -1 the day is -1 and the rest 86399999, which reads 1969-12-31 23:59:59.999.
    int64_t days = floorDiv(ms, kMsPerDay);
    int64_t rest = ms - days * kMsPerDay;
    DateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    rest /= 60;
    t.minute = static_cast<int>(rest % 60);
    t.hour = static_cast<int>(rest / 60);
    return t;
}

DateTime DateTime::plusSeconds(double seconds) const {
    // Rounds to the nearest millisecond; negative seconds go back in time.
    return fromMillis(toMillis() + static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

// Milliseconds are left out, so parsing this text again yields them as 0.
std::string DateTime::iso() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

// out is written only on success. A date alone means midnight.
bool DateTime::parse(const std::string& text, DateTime& out) {
    DateTime t;
    if (!digits(text, 0, 4, t.year) || text.size() < 10 || text[4] != '-' || text[7] != '-' ||
        !digits(text, 5, 2, t.month) || !digits(text, 8, 2, t.day))
        return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month)) return false;
    if (text.size() > 10) {
        // The length test comes before text[13] is read, and texts of 11 to 15 characters fail
        // here.
        if ((text[10] != ' ' && text[10] != 'T') || text.size() < 16 || text[13] != ':' ||
            !digits(text, 11, 2, t.hour) || !digits(text, 14, 2, t.minute))
            return false;
        if (text.size() > 16) {
            if (text.size() != 19 || text[16] != ':' || !digits(text, 17, 2, t.second)) return false;
        }
        if (t.hour > 23 || t.minute > 59 || t.second > 59) return false;
    }
    out = t;
    return true;
}

const char* monthName(int month) {
    static const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    // Out of range gives an empty string, never null.
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

const char* weekdayName(int weekday) {
    static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return weekday >= 0 && weekday <= 6 ? names[weekday] : "";
}

// Follows the system's clock and time zone, so a later call can return an earlier time.
DateTime SystemClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    DateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = std::min(tm.tm_sec, 59);  // a leap second counts as :59
    t.millisecond = static_cast<int>(ts.tv_nsec / 1'000'000);
    return t;
}

}  // namespace tav::sys
