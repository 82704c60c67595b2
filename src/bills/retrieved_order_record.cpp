/*
 * Turns one entry of the retrieved-order log into its fixed-length record and back. encode and
 * decode repeat the same offsets and widths by hand, so a field moved in one must be moved in the
 * other, and the line cells in both go through cellOffset.
 */
#include "bills/retrieved_order_record.h"

#include "platform/files/record_file.h"

namespace tav {

namespace field = files::field;

std::array<std::array<std::string, RetrievedOrderRecord::kColumns>, RetrievedOrderRecord::kRows>
RetrievedOrderRecord::blankLines() {
    std::array<std::array<std::string, kColumns>, kRows> lines;
    for (auto& row : lines)
        for (auto& cell : row) cell.assign(kCellWidth, '\0');
    return lines;
}

std::string RetrievedOrderRecord::encode() const {
    std::string rec(kLength, '\0');
    field::putText(rec, 0, 4, BillNo);
    field::putText(rec, 4, 11, Phone);
    field::putText(rec, 15, 29, CustomerName);
    field::putText(rec, 44, 29, Address);
    field::putText(rec, 73, 29, Address2);
    field::putText(rec, 102, 15, OrderType);
    field::putText(rec, 117, 8, TimeEntered);
    field::putText(rec, 125, 6, Total);
    // Columns are the outer part of the offset: cell (2, 1) starts at 131 + 21 x (41 + 2) = 1034,
    // and the last, (40, 3), ends exactly at 3575.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) field::putText(rec, cellOffset(r, c), kCellWidth, Lines[r][c]);
    return rec;
}

RetrievedOrderRecord RetrievedOrderRecord::decode(std::string_view bytes) {
    std::string rec(bytes.substr(0, std::min(bytes.size(), kLength)));
    // Without this padding a 100-byte input would make substr(102, 15) throw.
    rec.resize(kLength, '\0');
    RetrievedOrderRecord o;
    o.BillNo = rec.substr(0, 4);
    o.Phone = rec.substr(4, 11);
    o.CustomerName = rec.substr(15, 29);
    o.Address = rec.substr(44, 29);
    o.Address2 = rec.substr(73, 29);
    o.OrderType = rec.substr(102, 15);
    o.TimeEntered = rec.substr(117, 8);
    o.Total = rec.substr(125, 6);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) o.Lines[r][c] = rec.substr(cellOffset(r, c), kCellWidth);
    return o;
}

}  // namespace tav
