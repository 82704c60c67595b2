#pragma once
// How the sales screen reads the day's order file: under the shared lock, waiting briefly for a
// save on another station; a file that stays busy or cannot be read is reported to the user.

#include <cstdint>
#include <vector>

#include "program/order_record.h"

namespace tav {
class Program;

namespace sales_files {
// Every whole record of gDataDir & "orders.dat" (records[i] is bill i + 1); a missing file is
// created empty. false, after telling the user, when the file could not be read.
bool readDay(Program& p, std::vector<OrderRecord>& records);
// Record n of the file; a record past the end holds no order (all zero). false, after telling
// the user, when the file could not be read.
bool readBill(Program& p, int64_t n, OrderRecord& rec);
// The number of whole records of the day (count) and the last of them (rec, when count > 0).
// false, after telling the user, when the file could not be read.
bool readLastBill(Program& p, int64_t& count, OrderRecord& rec);
}  // namespace sales_files

}  // namespace tav
