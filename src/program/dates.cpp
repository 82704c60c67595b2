// The date and clock texts and the wait.

#include "program/dates.h"

#include <cstdio>

#include "program/vb.h"

namespace tav {

std::string TodayText(const sys::DateTime& d) {
    return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + vb::Right(std::to_string(d.year), 2);
}

std::string PanelClockText(const sys::DateTime& d) {
    int h = d.hour % 12;
    if (h == 0) h = 12;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.3s %02d   %02d:%02d %s", sys::monthName(d.month), d.day, h,
                  d.minute, d.hour < 12 ? "AM" : "PM");
    return buf;
}

void WaitSeconds(Program& p, int16_t seconds) {
    const int64_t start = p.now().toMillis() / 1000;
    while (p.now().toMillis() / 1000 - start < seconds) p.DoEvents();
}

}  // namespace tav
