#pragma once
// The sales screen on a started minimal shop: a day file written record by record, the report
// opened as the password prompt's action 1 opens it.

#include <string>
#include <vector>

#include "back_office/password.h"
#include "bills/sales.h"
#include "bills_fixture.h"

namespace tav::test {

class SalesFixture : public BillsFixture {
protected:
    sales& s() { return p().form<sales>(); }

    struct Bill {
        std::string type = "DELIVERY", phone = "5551234", name = "Ann Lee", address = "12 Elm St";
        double total = 0;
        std::vector<std::pair<std::string, std::string>> lines = {{" LARGE", "12.99"}};
        std::string time = "17:45";
    };
    // A record as the save writes it for bill n.
    static OrderRecord record(int n, const Bill& b) {
        OrderRecord r;
        r.BillNo = vb::Fixed(std::to_string(n), 3);
        r.Phone = vb::Fixed(b.phone, 11);
        r.CustomerName = vb::Fixed(b.name, 29);
        r.Address = vb::Fixed(b.address, 29);
        r.Address2 = vb::Fixed("", 29);
        r.Comment = vb::Fixed("", 29);
        r.OrderType = vb::Fixed(b.type, 15);
        r.Total = Money(b.total * 10000 + (b.total < 0 ? -0.5 : 0.5));
        size_t i = 0;
        for (; i < b.lines.size(); ++i) {
            r.Lines[i][1] = vb::Fixed(b.lines[i].first, 21);
            r.Lines[i][2] = vb::Fixed(b.lines[i].second, 21);
        }
        if (i < 41) {
            r.Lines[i][1] = vb::Fixed("end", 21);
            r.Lines[i][2] = vb::Fixed("0.00", 21);
        }
        r.TimeEntered = vb::Fixed(b.time, 10);
        r.CashedOut = 0;
        r.Payment = "0";
        return r;
    }
    void writeDay(const std::vector<Bill>& bills) {
        std::string bytes;
        for (size_t i = 0; i < bills.size(); ++i) bytes += record(int(i) + 1, bills[i]).encode();
        writeFile(std::string(kData) + "orders.dat", bytes);
    }
    // The request disables the order screen; the accepted password opens the report.
    void openReport() {
        f1().setEnabled(false);
        OpenSalesReport(p());
    }
    std::vector<std::string> rows(const forms::ListBox& l) { return l.items(); }
};

}  // namespace tav::test
