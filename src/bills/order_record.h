#pragma once
// One bill of orders.dat: a fixed record of 3610 bytes. The codec lives in order_record.cpp.

#include <array>
#include <string>

namespace tav {

struct OrderRecord {
    static constexpr size_t kLength = 3610;
    static constexpr int kRows = 41;     // rows 0 to 40: 40 lines and the "end" row
    static constexpr int kColumns = 4;   // column 1 line text, column 2 price text
    static constexpr int kCellWidth = 21;

    std::string BillNumber;    // 3 characters
    std::string Phone;         // 11
    std::string CustomerName;  // 29
    std::string Address;       // 29
    std::string Address2;      // 29
    std::string Comment;
    std::string OrderType;     // 15
    std::string Total;
    std::array<std::array<std::string, kColumns>, kRows> Lines{};  // [row][column]
    std::string TimeEntered;   // 10, "HH:MM"
    std::string CashedOut;
    std::string PaymentCode;   // "0" cash, "1" VISA, "2" MASTERCARD, "3" AMEX, "4" Interac
};

}  // namespace tav
