#pragma once
// The back office on the started demo shop (passwords 1234 and 5678, sales history on, orders
// archived, system reports on, the Windows printer): the day's bills are written straight into
// orders.dat, and the prompt is driven as a user would.

#include <string>
#include <utility>
#include <vector>

#include "back_office/day_end.h"
#include "back_office/password.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/forms/user_input.h"
#include "program/order_record.h"
#include "program/vb.h"
#include "support/program_fixture.h"

namespace tav::test {

using Lines = std::vector<std::pair<std::string, std::string>>;

// A bill as the save leaves it: its lines, the "end" row, the total with both taxes.
inline OrderRecord makeBill(int billNo, const std::string& type, const Lines& lines, Money total) {
    OrderRecord r;
    r.BillNo = vb::Fixed(std::to_string(billNo), 3);
    r.Phone = vb::Fixed("", 11);
    r.OrderType = vb::Fixed(type, 15);
    r.Total = total;
    for (size_t i = 0; i < lines.size(); ++i) {
        r.Lines[i][OrderRecord::kTextColumn] = vb::Fixed(lines[i].first, 21);
        r.Lines[i][OrderRecord::kPriceColumn] = vb::Fixed(lines[i].second, 21);
    }
    r.Lines[lines.size()][OrderRecord::kTextColumn] = vb::Fixed("end", 21);
    r.Lines[lines.size()][OrderRecord::kPriceColumn] = vb::Fixed("0.00", 21);
    r.TimeEntered = vb::Fixed("12:00", 10);
    r.Payment = "0";
    return r;
}

class BackOffice : public ProgramFixture {
protected:
    void SetUp() override {
        layOutDemoShop();
        ASSERT_TRUE(start());
        host.clear();
        sink.jobs.clear();
    }

    static std::string d(const std::string& f) { return std::string(kData) + f; }
    static std::string st(const std::string& f) { return std::string(kStation) + f; }
    Form1& f1() { return p().form<Form1>(); }
    Form4& f4() { return p().form<Form4>(); }
    password& pw() { return p().form<password>(); }
    frmDate& date() { return p().form<frmDate>(); }

    void writeBills(const std::vector<OrderRecord>& bills) {
        std::string bytes;
        for (const auto& b : bills) bytes += b.encode();
        writeFile(d("orders.dat"), bytes);
    }
    // Three bills: two walk-ins (12.00 with a large pizza, 8.00) and a pick-up (10.00).
    std::vector<OrderRecord> threeBills() {
        return {makeBill(1, "WALK IN", {{" LARGE", "12.00"}}, 135600),
                makeBill(2, "WALK IN", {{"WINGS", "8.00"}}, 90400),
                makeBill(3, "PICK UP", {{" SMALL", "6.00"}, {"PEPPERONI", "4.00"}}, 113000)};
    }

    // The order screen as it stands while an order is taken, the menu chosen, the password typed.
    void request(forms::Menu& menu) {
        f4().Hide();
        f1().setEnabled(true);
        f1().ENTERORDER.SetFocus();
        ASSERT_EQ(forms::user::chooseMenu(menu), "");
    }
    void typePassword(const std::string& text) {
        ASSERT_EQ(forms::user::typeText(pw().Text1, text), "");
    }
    void clickOk() { ASSERT_EQ(forms::user::click(pw().passwordok), ""); }
    // The date dialog's Ok, as the step that the modal dialog waits for.
    void confirmDateWhenAsked() {
        host.queueModalStep([this] { ASSERT_EQ(forms::user::click(date().EsCommand1), ""); });
    }
    // Day End Report, the password, Yes to "Do Day End?" and the proposed date.
    bool runDayEnd(forms::Answer exitWindows = forms::Answer::No) {
        request(f1().dayendreport);
        typePassword("1234");
        answer(forms::Answer::Yes);
        confirmDateWhenAsked();
        answer(exitWindows);
        return endsProgram([&] { clickOk(); });
    }
    const forms::MessageRequest* message(const std::string& title) const {
        for (const auto& m : host.messages())
            if (m.request.title == title) return &m.request;
        return nullptr;
    }
};

}  // namespace tav::test
