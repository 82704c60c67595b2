#pragma once
// Local wall-clock time and the injected clock the whole program reads.

#include <cstdint>
#include <string>

namespace tav::sys {

// A local date and time, to the millisecond. Plain calendar arithmetic (no time zones):
// the program only ever compares and formats local times.
struct DateTime {
    int year = 2000, month = 1, day = 1;   // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;  // 24-hour clock
    int millisecond = 0;

    // 0 = Sunday ... 6 = Saturday.
    int weekday() const;
    // Milliseconds since 1970-01-01 00:00:00 of the same (local) calendar.
    int64_t toMillis() const;
    static DateTime fromMillis(int64_t ms);
    DateTime plusSeconds(double seconds) const;
    // "2026-05-14 14:35:00"
    std::string iso() const;
    // Parses "2026-05-14 14:35", "2026-05-14 14:35:07" or "2026-05-14"; returns false when malformed.
    static bool parse(const std::string& text, DateTime& out);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// English names, as the system's texts use them.
const char* monthName(int month);    // 1 -> "January"
const char* weekdayName(int weekday);  // 0 -> "Sunday"

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

// The station's real clock (local time).
class SystemClock final : public Clock {
public:
    DateTime now() const override;
};

// A clock that moves only when told to: tests and scenarios.
class FixedClock final : public Clock {
public:
    explicit FixedClock(DateTime t = {}) : t_(t) {}
    DateTime now() const override { return t_; }
    void set(const DateTime& t) { t_ = t; }
    void advance(double seconds) { t_ = t_.plusSeconds(seconds); }

private:
    DateTime t_;
};

}  // namespace tav::sys
