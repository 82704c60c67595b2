#pragma once
// The scale fixture of the bill benchmarks: a day of generated bills (the three order types in
// turn, pizzas with toppings, drinks and sides) as orders.dat holds them; and the process's
// resident memory, for the memory counters.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "program/order_record.h"
#include "program/vb.h"

namespace tav::bench {

// The bytes of orders.dat for a day of `bills` bills (up to 32,767, the most a day can number).
inline std::string dayOfBills(int bills) {
    std::string bytes;
    bytes.reserve(size_t(bills) * OrderRecord::kLength);
    static const char* const types[] = {"DELIVERY", "PICK UP", "WALK IN"};
    static const char* const sizes[] = {" SMALL", " MEDIUM", " LARGE", " EXTRA LARGE"};
    for (int n = 1; n <= bills; ++n) {
        OrderRecord r;
        r.BillNo = vb::Fixed(std::to_string(n).substr(0, 3), 3);
        r.Phone = vb::Fixed("555" + std::to_string(1000 + n % 9000), 11);
        r.CustomerName = vb::Fixed("CUSTOMER " + std::to_string(n), OrderRecord::kNameWidth);
        r.Address = vb::Fixed(std::to_string(n) + " MAIN ST", OrderRecord::kAddressWidth);
        r.OrderType = vb::Fixed(types[n % 3], 15);
        const int lines = 3 + n % 9;
        Money sub = 0;
        for (int i = 0; i < lines; ++i) {
            const bool size = i % 4 == 0;
            const std::string price = size ? "12.50" : "1.75";
            r.Lines[size_t(i)][OrderRecord::kTextColumn] = vb::Fixed(size ? sizes[(n + i) % 4] : "  PEPPERONI", 21);
            r.Lines[size_t(i)][OrderRecord::kPriceColumn] = vb::Fixed(price, 21);
            sub += vb::ValMoney(price);
        }
        r.Lines[size_t(lines)][OrderRecord::kTextColumn] = vb::Fixed("end", 21);
        r.Lines[size_t(lines)][OrderRecord::kPriceColumn] = vb::Fixed("0.00", 21);
        r.Total = sub + vb::RoundToCents(sub * 13 / 100);
        r.TimeEntered = vb::Fixed("18:" + std::to_string(10 + n % 50), 10);
        r.Payment = "0";
        bytes += r.encode();
    }
    return bytes;
}

// callback.dat for the same day: one line per pick-up or delivery bill.
inline std::string callbackListOf(int bills) {
    std::string text;
    for (int n = 1; n <= bills; ++n)
        if (n % 3 != 2) text += "555" + std::to_string(1000 + n % 9000) + ",\r\n";
    return text;
}

// Resident memory of the process now, and its peak since the last resetPeakMemory(), in MB.
inline double residentMB(const char* field = "VmRSS:") {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field))) / 1024.0;
    return 0;
}
inline double peakResidentMB() { return residentMB("VmHWM:"); }
inline void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace tav::bench
