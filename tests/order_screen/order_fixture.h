#pragma once
// The order screen after a real start-up on a small shop, with the order-type panel put away
// as its Ok would, so touches reach Form1. Prices are set directly in the shared state.

#include <string>
#include <vector>

#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/forms/user_input.h"
#include "program/vb.h"
#include "support/program_fixture.h"

namespace tav::test {

class OrderFixture : public ProgramFixture {
protected:
    void SetUp() override {
        // Process starts are recorded; a test can make them fail.
        platform.startProcess = [this](const std::string& program, const std::vector<std::string>& args,
                                       std::string* error) {
            started.push_back({program, args});
            if (processStartFails && error) *error = "cannot start " + program;
            return !processStartFails;
        };
        layOutMinimalShop();
        ASSERT_TRUE(start());
        host.clear();
        W_SERAFO1& s = g();
        s.gTax1Rate = 1300;  // 0.13
        s.gTax2Rate = 800;   // 0.08
        // Element e of the Pizza page prices is 10.00 plus e cents, so a price names its element.
        for (size_t e = 0; e < s.gPizzaPrices.size(); ++e) s.gPizzaPrices[e] = static_cast<Money>(1000 + e) * 100;
        s.gExtraToppingPrice = {1 * kMoneyScale + 5000, 2 * kMoneyScale, 2 * kMoneyScale + 5000, 3 * kMoneyScale};
        for (int i = 4; i <= 54; ++i) s.gPizzaItems[i][1] = "ITEM" + std::to_string(i);
        s.gPizzaItems[46][2] = "4.5";
        s.gPizzaItems[47][2] = "";
        openOrder();
    }
    void TearDown() override {
        EXPECT_EQ(host.pendingAnswers(), 0u) << "queued answers were not used";
        EXPECT_EQ(host.pendingInputs(), 0u);
        EXPECT_EQ(host.pendingModalSteps(), 0u);
    }

    bool processStartFails = false;

    Form1& f1() { return p().form<Form1>(); }
    Form4& f4() { return p().form<Form4>(); }

    // What the panel's Ok leaves: the panel hidden, the order screen enabled, focus at home.
    void openOrder() {
        f4().Hide();
        f1().setEnabled(true);
        f1().ENTERORDER.SetFocus();
    }

    void touch(forms::Control& c) { ASSERT_EQ(forms::user::click(c), "") << c.fullName(); }
    void press(int key) { ASSERT_EQ(forms::user::key(f1().ENTERORDER, key), ""); }

    // Lines straight into the lists, as if entered.
    void addLines(int n, const std::string& price = "1.00") {
        for (int i = 0; i < n; ++i) f1().AddOrderLine("LINE" + std::to_string(i), price);
    }
    std::vector<std::string> texts() { return f1().List2.items(); }
    std::vector<std::string> prices() { return f1().List1.items(); }
    std::string total() { return f1().Label7.Caption(); }
    void answerNext(forms::Answer a) { host.queueAnswer(a); }
};

}  // namespace tav::test
