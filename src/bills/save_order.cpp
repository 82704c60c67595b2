// Saving and printing a bill: gOrderRec into orders.dat under the exclusive lock, then the
// bill, the customer's last-order file and the development copy.
#include <system_error>

#include "bills/bills.h"
#include "customers/Form4.h"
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

// Steps 1 to 5: the record into the file. Sets *written to the bill number once the record is
// on disk. false with *error on any failure; the lock ends when the file closes.
bool writeRecord(Program& p, int64_t billNo, int64_t* written, std::string* error) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "orders.dat";
    files::RecordFile f;
    if (!OpenOrderFileLocked(p, path, OrderRecord::kLength, true, f, error)) return false;
    std::string why;
    // A torn tail (a bill whose write was cut short, by a kill or a failing disk) is no bill:
    // cut off under the lock, it gives its place to this one.
    const int64_t whole = f.byteLength() / int64_t(OrderRecord::kLength);
    if (f.byteLength() != whole * int64_t(OrderRecord::kLength) && !f.truncateRecords(whole, &why)) {
        *error = why;
        return false;
    }
    const int64_t length = f.byteLength();
    const bool isNew = billNo == 0;
    const int64_t number = isNew ? NextRecordNumber(length, OrderRecord::kLength) : billNo;
    if (number < 1 || number > INT16_MAX) {
        *error = "Bill number " + std::to_string(number) + " cannot be formed.";
        return false;
    }
    // Bills past 999 keep the first three digits in the field; the record number stays right.
    g.gOrderRec.BillNo = std::to_string(number);
    if (!f.put(number, g.gOrderRec.encode(), &why)) {
        // A new bill that did not reach the disk whole must not stay behind as a torn record:
        // the file goes back to its length before the write, while the lock still holds.
        if (isNew && f.byteLength() > length) f.truncateRecords(whole);
        *error = why;
        return false;
    }
    *written = number;
    f.close();
    return true;
}

}  // namespace

bool PreviousDayLoaded(Program& p) { return p.fs().exists(p.g.gDataDir + "sales\\ordersbk.dat"); }

bool RefuseBillWhilePreviousDayLoaded(Program& p) {
    if (!PreviousDayLoaded(p)) return false;
    p.MsgBox("A previous day's sales are loaded.\r\nYou must restore the current orders.dat file before "
             "entering an order. This order has not been saved.",
             forms::Buttons::OK, "PREVIOUS DAY LOADED");
    return true;
}

int16_t SaveAndPrintOrder(Program& p, int64_t billNo, int16_t skipPrint, SaveAttempt* attempt) {
    W_SERAFO1& g = p.g;
    SaveAttempt local;
    SaveAttempt& a = attempt ? *attempt : local;
    // A new bill already written by an earlier try is rewritten at its own number.
    const int64_t number = billNo != 0 ? billNo : a.writtenBill;

    std::string error;
    bool ok = writeRecord(p, number, &a.writtenBill, &error);
    if (ok && skipPrint == 0) {
        // Step 6: the bill. BillText is built whatever the printer.
        BillLayout bill = LayOutBill(p, a.writtenBill);
        if (PrintBill(p, bill, &error)) {
            a.billText = bill.text;
            Form4& f4 = p.form<Form4>();
            const std::string phone = f4.phonenum.Text();
            // Step 7: the customer's last bill. The telephone text becomes part of a file name
            // only when it is all digits.
            if (g.gSaveLastOrder == "yes" && f4.Label17.Caption() != "WALK IN" && allDigits(phone))
                WriteTextFile(p, g.gDataDir + "lastord\\" + phone + ".txt", bill.text);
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
