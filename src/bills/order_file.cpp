// The day's order file: the next bill number, reading the file, rewriting one record.
#include <system_error>

#include "bills/bills.h"
#include "bills/day_bills.h"
#include "platform/files/record_file.h"
#include "program/program.h"

namespace tav {

namespace {

std::string ordersPath(Program& p) { return p.g.gDataDir + "orders.dat"; }

std::string busyText(const std::string& windowsPath) {
    return "The file " + windowsPath + " is in use by another station.";
}

}  // namespace

bool OpenOrderFileLocked(Program& p, const std::string& windowsPath, size_t recordLength, bool exclusive,
                         files::RecordFile& out, std::string* error) {
    std::string why;
    auto f = files::RecordFile::open(p.host(windowsPath), recordLength, &why);
    if (!f) {
        if (error) *error = "Cannot open " + windowsPath + (why.empty() ? "" : " (" + why + ")") + ".";
        return false;
    }
    if (exclusive && !f->writable()) {
        // A read-only disk or folder, or a link: no other station holds it.
        if (error) *error = "The file " + windowsPath + " cannot be written (" + f->writeProblem() + ").";
        return false;
    }
    auto got = exclusive ? f->lockExclusive(kOrderFileWaitMs) : f->lockShared(kOrderFileWaitMs);
    if (got != files::RecordFile::Lock::Acquired) {
        if (error)
            *error = got == files::RecordFile::Lock::Busy ? busyText(windowsPath)
                                                           : "Cannot lock the file " + windowsPath + ".";
        return false;
    }
    out = std::move(*f);
    return true;
}

int64_t NextRecordNumber(int64_t byteLength, size_t recordLength) {
    // Only whole records are bills: a torn tail (a write cut short) is no bill and takes no
    // number; the next save cuts it off and writes its bill in its place.
    const int64_t len = byteLength < 0 ? 0 : byteLength;
    return len / int64_t(recordLength) + 1;
}

int16_t NextBillNumber(Program& p, int16_t recordLength, std::string* error) {
    const std::string path = ordersPath(p);
    std::error_code ec;
    if (!std::filesystem::exists(p.host(path), ec)) return 1;
    if (recordLength <= 0) {
        if (error) *error = "Bad record length";
        return 0;
    }
    files::RecordFile f;
    if (!OpenOrderFileLocked(p, path, size_t(recordLength), true, f, error)) return 0;
    const int64_t next = NextRecordNumber(f.byteLength(), size_t(recordLength));
    f.close();
    if (next > INT16_MAX) {
        if (error) *error = "The order file holds more bills than can be numbered.";
        return 0;
    }
    return int16_t(next);
}

bool ReadOrderFile(Program& p, const std::string& windowsPath, std::vector<OrderRecord>& records,
                   std::string* error) {
    records.clear();
    // Record by record: nothing is set aside by the file's length, which a damaged file can make
    // anything; no record past the last bill number is read.
    return ForEachBill(
        p, windowsPath,
        [&](int64_t, const OrderRecordView& bill) {
            records.push_back(bill.record());
            return true;
        },
        error);
}

bool SameBill(const OrderRecord& a, const OrderRecord& b) {
    auto same = [](const std::string& x, const std::string& y) { return OrderRecord::clean(x) == OrderRecord::clean(y); };
    return same(a.BillNo, b.BillNo) && same(a.Phone, b.Phone) && same(a.OrderType, b.OrderType) &&
           same(a.TimeEntered, b.TimeEntered);
}

bool OrderStillThere(const files::RecordFile& f, int64_t n, const OrderRecord& asRead, std::string& bytes) {
    const int64_t whole = f.byteLength() / int64_t(OrderRecord::kLength);
    if (n < 1 || n > whole || !f.get(n, bytes)) return false;
    const OrderRecord there = OrderRecord::decode(bytes);
    return !there.isEmpty() && SameBill(there, asRead);
}

OrderPut PutOrderRecord(files::RecordFile& f, int64_t n, const std::string& bytes, const OrderRecord* asRead,
                        std::string* error) {
    if (asRead) {
        std::string there;
        if (!OrderStillThere(f, n, *asRead, there)) return OrderPut::NotThatBill;
    } else if (n != f.byteLength() / int64_t(OrderRecord::kLength) + 1) {
        return OrderPut::NotThatBill;
    }
    std::string why;
    if (!f.put(n, bytes, &why)) {
        if (error) *error = why;
        return OrderPut::Failed;
    }
    return OrderPut::Written;
}

}  // namespace tav
