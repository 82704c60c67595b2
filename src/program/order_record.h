#pragma once
// One bill of orders.dat: a fixed record of 3610 bytes, packed without gaps (little-endian):
//
//   offset  width  field
//        0      3  BillNo        the bill number's digits, left-aligned (see below)
//        3     11  Phone         as typed on the customer panel
//       14     29  CustomerName
//       43     29  Address
//       72     29  Address2
//      101     29  Comment       the panel's comment (its first line)
//      130     15  OrderType     "WALK IN", "PICK UP" or "DELIVERY"
//      145      8  Total         money: signed 64-bit count of ten-thousandths
//      153   3444  Lines         41 rows x 4 columns of 21 characters, stored column after column:
//                                cell (r, c) at 153 + 21 x (41 x c + r); column 1 the line text,
//                                column 2 the price text; columns 0 and 3 are never written
//     3597     10  TimeEntered   "HH:MM", 24-hour clock
//     3607      2  CashedOut     signed 16-bit, 1 once cashed out or reported unclaimed
//     3609      1  Payment       "0" cash, "1" VISA, "2" MASTERCARD, "3" AMEX, "4" Interac
//
// Text fields hold their bytes as stored (Windows-1252). A field that no code ever assigned holds
// zero bytes: the fields start out as zero bytes of their width, and a value assigned by code is
// written left-aligned, padded with blanks or cut to the width. decode() keeps the stored bytes,
// so decode(encode(r)) gives the same bytes again.
//
// The bill number is the record number (record n at byte (n - 1) x 3610). BillNo has room for
// three digits: bills 1000 and on keep their first three digits there ("100" for bill 1000), so
// everything that finds, rewrites or numbers a bill goes by the record number, never by BillNo.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

struct OrderRecord {
    static constexpr size_t kLength = 3610;
    static constexpr int kRows = 41;     // rows 0 to 40: 40 lines and the "end" row
    static constexpr int kColumns = 4;   // column 1 line text, column 2 price text
    static constexpr int kCellWidth = 21;
    static constexpr int kTextColumn = 1;
    static constexpr int kPriceColumn = 2;

    // Field offsets and widths.
    static constexpr size_t kBillNoAt = 0, kBillNoWidth = 3;
    static constexpr size_t kPhoneAt = 3, kPhoneWidth = 11;
    static constexpr size_t kNameAt = 14, kNameWidth = 29;
    static constexpr size_t kAddressAt = 43, kAddressWidth = 29;
    static constexpr size_t kAddress2At = 72, kAddress2Width = 29;
    static constexpr size_t kCommentAt = 101, kCommentWidth = 29;
    static constexpr size_t kOrderTypeAt = 130, kOrderTypeWidth = 15;
    static constexpr size_t kTotalAt = 145;
    static constexpr size_t kLinesAt = 153;
    static constexpr size_t kTimeAt = 3597, kTimeWidth = 10;
    static constexpr size_t kCashedOutAt = 3607;
    static constexpr size_t kPaymentAt = 3609, kPaymentWidth = 1;

    // Record offset of cell (row, column) of Lines.
    static constexpr size_t cellOffset(int row, int column) {
        return kLinesAt + size_t(kCellWidth) * size_t(kRows * column + row);
    }

    std::string BillNo = std::string(kBillNoWidth, '\0');
    std::string Phone = std::string(kPhoneWidth, '\0');
    std::string CustomerName = std::string(kNameWidth, '\0');
    std::string Address = std::string(kAddressWidth, '\0');
    std::string Address2 = std::string(kAddress2Width, '\0');
    std::string Comment = std::string(kCommentWidth, '\0');
    std::string OrderType = std::string(kOrderTypeWidth, '\0');
    int64_t Total = 0;  // Money: ten-thousandths
    // [row][column]; every cell starts as 21 zero bytes.
    std::array<std::array<std::string, kColumns>, kRows> Lines = blankLines();
    std::string TimeEntered = std::string(kTimeWidth, '\0');
    int16_t CashedOut = 0;
    std::string Payment = std::string(kPaymentWidth, '\0');

    // The 3610 bytes of the record.
    std::string encode() const;
    // A record from stored bytes; a short buffer reads as if padded with zero bytes.
    static OrderRecord decode(std::string_view bytes);

    // A stored text as the readers take it: zero bytes read as blanks, then trimmed of blanks.
    static std::string clean(std::string_view field);
    // The bill number as screens and printouts show it in place of the stored field: the whole
    // record number, left-aligned and padded with blanks to the field's width, never cut
    // ("7  " for bill 7, "1002" for bill 1002, whose field holds "100").
    static std::string billNumberText(int64_t recordNo);
    // Rows 0 to 39 up to (not including) the first row whose text, trimmed, is "end".
    int lineCount() const;
    // True when every byte of the record would be zero (the record after the last bill).
    bool isEmpty() const;

private:
    static std::array<std::array<std::string, kColumns>, kRows> blankLines();
};

}  // namespace tav
