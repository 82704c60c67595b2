#pragma once
// The bills: the day's order file orders.dat, the bill layout, saving and printing a bill,
// recalling an order and the retrieved-order log. Entering an order is Form1::print_Click and
// Form1::PrintAndContinue (form1_bills.cpp).
//
// orders.dat lies in the data directory that all stations share. Every writer holds the file
// under the exclusive lock while it writes; readers take a shared lock, so they never see a
// record half written. A lock held by another station is waited for briefly (kOrderFileWaitMs)
// before the caller hears of it.

#include <cstdint>
#include <string>
#include <vector>

#include "bills/retrieved_order_record.h"
#include "platform/files/record_file.h"
#include "program/order_record.h"

namespace tav {

class Program;

// How long an open of orders.dat waits for another station's lock before it gives up.
constexpr int kOrderFileWaitMs = 2000;

// ---- The day's order file ----------------------------------------------------------------

// The number the next record would get in a file of byteLength bytes: the whole records plus 1.
// A torn tail shorter than a record is no bill; the next save cuts it off.
int64_t NextRecordNumber(int64_t byteLength, size_t recordLength);

// Opens an order file (by Windows path; a missing one is created empty) with the record length
// and takes its lock, exclusive or shared, waiting up to kOrderFileWaitMs for another station.
// false with *error, one sentence ("Cannot open ... .", "The file ... is in use by another
// station.", "Cannot lock the file ... ."), on failure.
bool OpenOrderFileLocked(Program& p, const std::string& windowsPath, size_t recordLength, bool exclusive,
                         files::RecordFile& out, std::string* error);

// The number that the next new bill would get: 1 when gDataDir & "orders.dat" does not exist
// (nothing is created). Looks at the file under the exclusive lock; 0 when the file is held by
// another station for longer than the wait, or cannot be opened (*error says why).
int16_t NextBillNumber(Program& p, int16_t recordLength, std::string* error = nullptr);

// Reads every whole record of an order file (gDataDir & "orders.dat" or one of its copies, by
// Windows path) under a shared lock, up to the last bill number (ForEachBill); a missing file is
// created empty. The all-zero record that a reader finds after the last bill holds no order and
// is not returned: records[i] is bill i + 1. false (with *error) when the file cannot be opened,
// stays locked or cannot be read.
bool ReadOrderFile(Program& p, const std::string& windowsPath, std::vector<OrderRecord>& records,
                   std::string* error = nullptr);

// Whether two records are the same bill: the same BillNo, telephone, order type and time of
// entry. A bill of another day (the day was closed, or a previous day loaded, on another station)
// that happens to stand at the same number differs in one of them.
bool SameBill(const OrderRecord& a, const OrderRecord& b);

// What a write at a known number of an order file held under its exclusive lock came to.
enum class OrderPut { Written, NotThatBill, Failed };

// Whether record n of f (held under its exclusive lock) is still the bill asRead; bytes gets the
// record as it stands. false when n is past the last whole record or the record is another bill.
bool OrderStillThere(const files::RecordFile& f, int64_t n, const OrderRecord& asRead, std::string& bytes);

// The one write of a record at a known number of an order file that f holds under its
// exclusive lock. With asRead, record n is written only while it is still that bill
// (OrderStillThere); without it, n must be one past the last whole record (a new bill). No
// write ever leaves a gap of empty records. NotThatBill: nothing was written; Failed: the write
// failed (*error says why).
OrderPut PutOrderRecord(files::RecordFile& f, int64_t n, const std::string& bytes, const OrderRecord* asRead,
                        std::string* error = nullptr);

// ---- The bill -------------------------------------------------------------------------------

// The bill drawn from the live screens (order lists, customer panel) and the print settings.
struct BillLayout {
    struct Line {
        std::string text;  // may hold line breaks (the promotion text, the trailer)
        uint32_t color = 0;  // &H00BBGGRR&: 0 black, 255 red
        bool bold = false;
    };
    std::vector<Line> windows;  // what the Windows printer prints, line by line
    std::string text;           // BillText: CR LF before every line, the trailer at the end
};
// Lays out the bill of the order on the screens; calls ComputeOrderTotal once, before the order
// lines. The bill number is gOrderRec's (the record number is passed for bills past 999, whose
// BillNo field holds only three digits).
BillLayout LayOutBill(Program& p, int64_t billNo);

// Prints the laid-out bill: on the Windows printer (font size, then font name, first) when
// gUseWindowsPrinter is "yes", else BillText to the printer port through PrintText. false (with
// *error) when the printer or the port did not take it; nothing is left pending.
bool PrintBill(Program& p, const BillLayout& bill, std::string* error);

// ---- Saving and printing ------------------------------------------------------------------

// What one entry's attempts share: the bill number a new bill was written under, so that a try
// again after a failed print rewrites that record instead of storing the order twice.
struct SaveAttempt {
    int64_t writtenBill = 0;  // 0 until the record is in the file
    std::string billText;     // BillText of the last printed bill ("" when not printed)
};

// Writes gOrderRec as bill billNo (0: the next new bill) under the exclusive lock of orders.dat,
// then prints the bill unless skipPrint is not 0, and keeps the bill text as the customer's
// last-order file and the development copy as the settings ask. Answers 1 when done (also when
// the user gave up after a failure) and 0 when the user asked to try again.
int16_t SaveAndPrintOrder(Program& p, int64_t billNo, int16_t skipPrint, SaveAttempt* attempt = nullptr);

// Whether a previous day is loaded in place of the day's orders: gDataDir & "sales\ordersbk.dat"
// (the day's own orders, kept there while an archived day is in orders.dat) exists.
bool PreviousDayLoaded(Program& p);
// "The file PATH could not be written" with its cause (errno or a cause of the file layer), then
// what that leaves; a full disk asks for room.
void TellFileNotWritten(Program& p, const std::string& path, const std::string& what, int error);
// No bill is stored while a previous day is loaded: it would go into that day's copy and be lost
// when the day's own orders are put back. Shows why and answers true then; false otherwise.
bool RefuseBillWhilePreviousDayLoaded(Program& p);

// ---- The calling-back list ---------------------------------------------------------------

// Reads callback.dat (by Windows path) again into gCallbackList, as ReadTextFile reads it: only
// the lines added since the last reading when the file is still the one read then and has only
// grown, else the whole file. Throws FileError when the file cannot be read.
void ReadCallbackList(Program& p, const std::string& windowsPath);

// ---- Recall ------------------------------------------------------------------------------

// Takes the order that Form4.Text2 names (a bill number, a telephone number, or "0" for the
// day's last bill) back onto the order screen and the customer panel, in edit mode.
void RetrieveOrder(Program& p);

// Appends the order found as bill recordNo to gDataDir & "re.dat" (the retrieve watch's log).
void AppendRetrievedOrder(Program& p, const OrderRecord& order, int64_t recordNo);

}  // namespace tav
