// Saving and printing a bill: gOrderRec into orders.dat under the exclusive lock, then the
// bill, the customer's last-order file and the development copy.
#include <cerrno>
#include <system_error>

#include "bills/bills.h"
#include "customers/Form4.h"
#include "platform/files/disk.h"
#include "platform/files/record_file.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

namespace {

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

enum class Stored { Written, NotThatBill, DayLoaded, Failed };

// Steps 1 to 5: the record into the file. A recalled bill (billNo not 0) is written over its
// number only while the record there is still the bill asRead; no bill at all is stored while
// a previous day is loaded, which is looked at under the lock, on every try. Sets *written to
// the bill number once the record is on disk; Failed with *error on any other failure. The lock
// ends when the file closes.
Stored writeRecord(Program& p, int64_t billNo, const OrderRecord* asRead, int64_t* written, std::string* error) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "orders.dat";
    files::RecordFile f;
    if (!OpenOrderFileLocked(p, path, OrderRecord::kLength, true, f, error)) return Stored::Failed;
    if (PreviousDayLoaded(p)) return Stored::DayLoaded;
    std::string why;
    // A torn tail (a bill whose write was cut short, by a kill or a failing disk) is no bill:
    // cut off under the lock, it gives its place to this one.
    const int64_t whole = f.byteLength() / int64_t(OrderRecord::kLength);
    if (f.byteLength() != whole * int64_t(OrderRecord::kLength) && !f.truncateRecords(whole, &why)) {
        *error = why;
        return Stored::Failed;
    }
    const int64_t length = f.byteLength();
    const bool isNew = billNo == 0;
    const int64_t number = isNew ? NextRecordNumber(length, OrderRecord::kLength) : billNo;
    if (number < 1 || number > INT16_MAX) {
        *error = "Bill number " + std::to_string(number) + " cannot be formed.";
        return Stored::Failed;
    }
    const std::string billNoBefore = g.gOrderRec.BillNo;
    // Bills past 999 keep the first three digits in the field; the record number stays right.
    g.gOrderRec.BillNo = std::to_string(number);
    switch (PutOrderRecord(f, number, g.gOrderRec.encode(), isNew ? nullptr : asRead, &why)) {
        case OrderPut::Written:
            *written = number;
            f.close();
            return Stored::Written;
        case OrderPut::NotThatBill:
            g.gOrderRec.BillNo = billNoBefore;
            return Stored::NotThatBill;
        case OrderPut::Failed:
            break;
    }
    // A new bill that did not reach the disk whole must not stay behind as a torn record:
    // the file goes back to its length before the write, while the lock still holds.
    if (isNew && f.byteLength() > length) f.truncateRecords(whole);
    *error = why;
    return Stored::Failed;
}

void tellBillNoLongerThere(Program& p, int64_t billNo) {
    p.MsgBox("Bill # " + std::to_string(billNo) + " is no longer in the day's orders: its day was closed or another "
             "day loaded on another station.\r\nThe change is not stored and the bill is not printed; the day's "
             "orders are kept as they are. Enter the order again as a new bill if it is still wanted.",
             forms::Buttons::OK, "BILL NOT STORED");
}

}  // namespace

void TellFileNotWritten(Program& p, const std::string& path, const std::string& what, int error) {
    // A full disk asks for room; any other cause (read-only, no permission, a link out of the
    // shop) is named as it is.
    const bool full = error == ENOSPC || error == EDQUOT;
    p.MsgBox("The file " + path + " could not be written" + (full ? "" : " (" + files::errorText(error) + ")") + ". " +
                 what + (full ? " Make room on the disk of the data directory." : ""),
             forms::Buttons::OK, "FILE NOT WRITTEN");
}

bool PreviousDayLoaded(Program& p) { return p.fs().exists(p.g.gDataDir + "sales\\ordersbk.dat"); }

namespace {
void tellPreviousDayLoaded(Program& p) {
    p.MsgBox("A previous day's sales are loaded.\r\nYou must restore the current orders.dat file before "
             "entering an order. This order has not been saved.",
             forms::Buttons::OK, "PREVIOUS DAY LOADED");
}
}  // namespace

bool RefuseBillWhilePreviousDayLoaded(Program& p) {
    if (!PreviousDayLoaded(p)) return false;
    tellPreviousDayLoaded(p);
    return true;
}

int16_t SaveAndPrintOrder(Program& p, int64_t billNo, int16_t skipPrint, SaveAttempt* attempt) {
    W_SERAFO1& g = p.g;
    SaveAttempt local;
    SaveAttempt& a = attempt ? *attempt : local;
    std::string error;
    bool ok = true;
    // A try again after the bill was stored prints it without storing it again: its number may
    // meanwhile belong to another day's bill.
    if (a.writtenBill == 0) {
        switch (writeRecord(p, billNo, billNo != 0 ? &g.gEditBillAsRead : nullptr, &a.writtenBill, &error)) {
            case Stored::Written: break;
            case Stored::DayLoaded: tellPreviousDayLoaded(p); return 1;
            case Stored::NotThatBill:
                tellBillNoLongerThere(p, billNo);
                return 1;
            case Stored::Failed: ok = false; break;
        }
    }
    if (ok && skipPrint == 0) {
        // Step 6: the bill. BillText is built whatever the printer.
        BillLayout bill = LayOutBill(p, a.writtenBill);
        if (PrintBill(p, bill, &error)) {
            a.billText = bill.text;
            Form4& f4 = p.form<Form4>();
            const std::string phone = f4.phonenum.Text();
            // Step 7: the customer's last bill. The telephone text becomes part of a file name
            // only when it is all digits.
            if (g.gSaveLastOrder == "yes" && f4.Label17.Caption() != "WALK IN" && allDigits(phone)) {
                const std::string last = g.gDataDir + "lastord\\" + phone + ".txt";
                if (!WriteTextFile(p, last, bill.text))
                    TellFileNotWritten(p, last,
                                       "The bill is stored and printed; the customer's last order still shows the "
                                       "bill before this one.",
                                       errno);
            }
            // Step 8: the development copy.
            if (vb::LCase(g.gDevelopmentMode) == "development") WriteTextFile(p, "C:\\PRINT.TXT", bill.text);
        } else {
            ok = false;
        }
    }
    if (ok) return 1;

    // The failure step: the file is closed already; the user tries again or gives up.
    forms::Answer answer = p.MsgBox("Click YES to try again or NO to quit printing.\r\nThe error is: " + error,
                                    forms::Buttons::YesNo, "PRINT ERROR OR NETWORK IS BUSY");
    if (answer == forms::Answer::Yes) return 0;
    if (a.writtenBill == 0)
        p.MsgBox("The order was not saved.", forms::Buttons::OK, "ORDER NOT SAVED");
    return 1;
}

}  // namespace tav
