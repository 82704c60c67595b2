#pragma once
// The bills on a started minimal shop: an order is put on the screens as the order screen and
// the customer panel would hold it, then entered. Bills go to the printer port (ports/LPT1)
// unless a test switches to the Windows printer; the print settings are set in the shared state.

#include <string>
#include <vector>

#include "bills/bills.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "program/vb.h"
#include "support/program_fixture.h"

namespace tav::test {

class BillsFixture : public ProgramFixture {
protected:
    // The shop the bills are entered on.
    virtual void layOut() { layOutMinimalShop(); }
    void SetUp() override {
        layOut();
        ASSERT_TRUE(start());
        host.clear();
        W_SERAFO1& s = g();
        s.gTax1Rate = 1300;  // 0.13
        s.gTax2Rate = 500;   // 0.05
        s.gUseWindowsPrinter = "no";
        s.gPrinterPortPath = "LPT1";
        s.gStoreName = "TEST PIZZA";
        s.gStoreAddress = "1 Main St";
        s.gStorePhone = "555-0000";
        s.gBillHeader1 = vb::Fixed("  HEADER ONE", 39);
        s.gBillHeader2 = vb::Fixed("  HEADER TWO", 39);
        s.gBillFooter = vb::Fixed("  THANK YOU", 39);
        s.gPrintTrailer = "\n\n\n";
        s.gRedWord1 = "EXTRA";
        s.gRedWord2 = "HOT";
        s.gRedWord3 = "ZZZZZ";
        s.gTodayText = "5/14/26";
    }

    Form1& f1() { return p().form<Form1>(); }
    Form4& f4() { return p().form<Form4>(); }

    struct Customer {
        std::string type = "DELIVERY", phone = "5551234", name = "Ann Lee", address = "12 Elm St",
                    address2 = "Apt 3", comment = "Ring twice";
    };
    // The panel filled and put away, as its Ok leaves it; the lines on the order screen.
    void putOrder(const Customer& c, const std::vector<std::pair<std::string, std::string>>& lines) {
        f4().Label17.setCaption(c.type);
        f4().phonenum.setText(c.phone);
        f4().nametxt.setText(c.name);
        f4().address.setText(c.address);
        f4().secaddress.setText(c.address2);
        f4().comment.setCaption(c.comment);
        f4().Hide();
        f1().setEnabled(true);
        for (const auto& [t, pr] : lines) f1().AddOrderLine(t, pr);
        f1().RefreshOrderTotal();
    }
    void enter() { f1().print_Click(); }

    std::string orders() const { return readFile(std::string(kData) + "orders.dat"); }
    size_t billCount() const { return orders().size() / OrderRecord::kLength; }
    OrderRecord bill(size_t n) const {
        return OrderRecord::decode(orders().substr((n - 1) * OrderRecord::kLength, OrderRecord::kLength));
    }
    std::string port() const { return readFile("LPT1"); }
};

}  // namespace tav::test
