#pragma once
// The date and clock texts the screens show, and the wait that lets events run.

#include <cstdint>
#include <string>

#include "platform/system/clock.h"
#include "program/program.h"

namespace tav {

// "5/16/11": month/day/two-digit year without leading zeros.
std::string TodayText(const sys::DateTime& d);
// "May 16   02:35 PM": the panel's clock text.
std::string PanelClockText(const sys::DateTime& d);
// Lets pending events run until the clock has moved on by `seconds` whole seconds.
void WaitSeconds(Program& p, int16_t seconds);

}  // namespace tav
