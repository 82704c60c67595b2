#pragma once
// How the sales screen reads the day's order file: under the shared lock, waiting briefly for a
// save on another station; a file that stays busy or cannot be read is reported to the user.

#include <cstdint>
#include <functional>

#include "bills/day_bills.h"
#include "program/order_record.h"

namespace tav {
class Program;

namespace sales_files {
// A sound bill of the day: its record number, its bytes and its checked figures.
using SoundBill = std::function<void(int64_t recordNo, const OrderRecordView& bill, const BillFigures& f)>;
// Each sound bill of gDataDir & "orders.dat" of the type `only` (None: of any of the three), in
// bill order, read record by record (a missing file is created empty). The damaged ones are
// named to the user and left out. false, after telling the user, when the file could not be read.
bool readDay(Program& p, BillType only, const SoundBill& each);
// Record n of the file; a record past the end holds no order (all zero). false, after telling
// the user, when the file could not be read.
bool readBill(Program& p, int64_t n, OrderRecord& rec);
// The number of whole records of the day up to the last bill number (count) and the last of
// them (rec, when count > 0).
// false, after telling the user, when the file could not be read.
bool readLastBill(Program& p, int64_t& count, OrderRecord& rec);
}  // namespace sales_files

}  // namespace tav
