#pragma once
// One entry of the retrieved-order log re.dat: a fixed record of 3575 bytes, entry n at byte
// (n - 1) x 3575. Text fields as in OrderRecord: stored bytes, zero bytes where never assigned,
// assigned values left-aligned, padded with blanks or cut.
//
//   offset  width  field
//        0      4  BillNo        the bill number, trimmed
//        4     11  Phone         as stored in the order
//       15     29  CustomerName  as stored
//       44     29  Address       as stored
//       73     29  Address2      as stored
//      102     15  OrderType     as stored
//      117      8  TimeEntered   the order's time, trimmed, cut to 8
//      125      6  Total         plain decimal text (12.5, 100, 23.99), cut to 6
//      131   3444  Lines         41 x 4 cells of 21 bytes, column after column as in OrderRecord:
//                                cell (r, c) at 131 + 21 x (41 x c + r)
//
// rtd.dat, the retrieve watch's switch, is record 1 of 3 bytes: "1" on or "0" off.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

struct RetrievedOrderRecord {
    static constexpr size_t kLength = 3575;
    static constexpr int kRows = 41;
    static constexpr int kColumns = 4;
    static constexpr int kCellWidth = 21;
    static constexpr size_t kLinesAt = 131;
    static constexpr size_t cellOffset(int row, int column) {
        return kLinesAt + size_t(kCellWidth) * size_t(kRows * column + row);
    }

    std::string BillNo = std::string(4, '\0');
    std::string Phone = std::string(11, '\0');
    std::string CustomerName = std::string(29, '\0');
    std::string Address = std::string(29, '\0');
    std::string Address2 = std::string(29, '\0');
    std::string OrderType = std::string(15, '\0');
    std::string TimeEntered = std::string(8, '\0');
    std::string Total = std::string(6, '\0');
    std::array<std::array<std::string, kColumns>, kRows> Lines = blankLines();

    std::string encode() const;
    static RetrievedOrderRecord decode(std::string_view bytes);

private:
    static std::array<std::array<std::string, kColumns>, kRows> blankLines();
};

struct RetrieveWatchRecord {
    static constexpr size_t kLength = 3;
};

}  // namespace tav
