#pragma once
// The driver cash-out after a real start-up on the small shop (drivers BOB and ANNA), with the
// order screen free for its menu and a day file of cash and card deliveries written directly.

#include <sstream>
#include <string>
#include <vector>

#include "back_office/drivercash.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/files/record_file.h"
#include "platform/forms/user_input.h"
#include "program/order_record.h"
#include "program/vb.h"
#include "support/program_fixture.h"

namespace tav::test {

struct DayBillSpec {
    std::string type;
    std::string address;
    std::string total;    // "23.50"
    std::string payment;  // "0" cash, "1"-"4" cards
    int16_t cashedOut = 0;
};

// The day used by most tests: bill n is element n - 1.
inline std::vector<DayBillSpec> sampleDay() {
    return {
        {"DELIVERY", "12 ELM STREET", "23.50", "0"},           // 1 cash
        {"WALK IN", "", "10.00", "0"},                         // 2
        {"DELIVERY", "123 MAIN STREET APT 4", "31.25", "1"},   // 3 VISA
        {"DELIVERY", "9 OAK AVE", "8.50", "0"},                // 4 cash
        {"DELIVERY", "77 PINE RD", "40.00", "0", 1},           // 5 cash, cashed out
        {"DELIVERY", "5 BIRCH LANE", "12.00", " "},            // 6 blank payment code
        {"PICK UP", "", "15.00", "0"},                         // 7
        {"DELIVERY", "400 CEDAR CRESCENT", "19.99", "4"},      // 8 Interac
    };
}

class CashoutFixture : public ProgramFixture {
protected:
    void SetUp() override {
        layOutMinimalShop();
        ASSERT_TRUE(start());
        host.clear();
        sink.jobs.clear();
        g().gPrintTrailer = "";  // tests that look at the trailer set their own
        f4().Hide();
        f1().setEnabled(true);
        f1().ENTERORDER.SetFocus();
    }

    Form1& f1() { return p().form<Form1>(); }
    Form4& f4() { return p().form<Form4>(); }
    drivercash& dc() { return p().form<drivercash>(); }
    std::string ordersPath() const { return std::string(kData) + "orders.dat"; }

    static OrderRecord record(int n, const DayBillSpec& b) {
        OrderRecord r;
        r.BillNo = std::to_string(n);
        r.Phone = "5551234";
        r.CustomerName = "CUSTOMER " + std::to_string(n);
        r.Address = b.address;
        r.Address2 = "";
        r.Comment = "";
        r.OrderType = b.type;
        r.Total = vb::ValMoney(b.total);
        r.Lines[0][1] = "PIZZA";
        r.Lines[0][2] = b.total;
        r.Lines[1][1] = "end";
        r.Lines[1][2] = "0.00";
        r.TimeEntered = "17:45";
        r.CashedOut = b.cashedOut;
        r.Payment = b.payment;
        return r;
    }
    void writeDay(const std::vector<DayBillSpec>& bills) {
        std::string bytes;
        for (size_t i = 0; i < bills.size(); ++i) bytes += record(int(i) + 1, bills[i]).encode();
        writeFile(ordersPath(), bytes);
    }
    std::string dayBytes() const { return readFile(ordersPath()); }
    // CashedOut of bill n as stored.
    int16_t cashedOut(int n) const {
        return files::field::getI16(dayBytes(), size_t(n - 1) * OrderRecord::kLength + OrderRecord::kCashedOutAt);
    }

    void touch(forms::Control& c) { ASSERT_EQ(forms::user::click(c), "") << c.fullName(); }
    void openCashout() { ASSERT_EQ(forms::user::chooseMenu(f1().driverco), ""); }
    void tap(forms::ListBox& l, int row) { ASSERT_EQ(forms::user::tapRow(l, row), "") << l.fullName(); }
    // The user types an amount into a box and confirms it with Enter.
    void enterAmount(forms::TextBox& box, const std::string& amount) {
        ASSERT_EQ(forms::user::focus(box), "");
        ASSERT_EQ(forms::user::typeText(box, amount), "");
        ASSERT_EQ(forms::user::key(box, forms::keys::Return), "");
    }
    void chooseDriver(int row) { ASSERT_EQ(forms::user::select(dc().Combo1, row), ""); }

    std::string lastPrint() const { return sink.jobs.empty() ? std::string() : sink.jobs.back().plainText(); }
    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> out;
        std::string cur;
        for (char c : text) {
            if (c == '\n') {
                out.push_back(cur);
                cur.clear();
            } else if (c != '\r') {
                cur += c;
            }
        }
        out.push_back(cur);
        return out;
    }
};

}  // namespace tav::test
