// The bill viewer: paging between the first and the last bill counted at the opening, and the
// two columns of one bill with the HST worked back out of the total.
#include <gtest/gtest.h>

#include "platform/forms/user_input.h"
#include "sales_fixture.h"

namespace tav::test {
namespace {

std::string sp(int n) { return std::string(size_t(n), ' '); }

// Lines of a column, split at CR LF.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return out;
}

class SalesViewerTest : public SalesFixture {};

TEST_F(SalesViewerTest, PagesBetweenTheFirstAndTheLastBill) {
    std::vector<Bill> day(3);
    for (int i = 0; i < 3; ++i) day[size_t(i)].name = "Customer " + std::to_string(i + 1);
    writeDay(day);
    openReport();
    auto shown = [&] { return linesOf(s().Text2.Text()).at(3); };  // the name line

    EXPECT_EQ(s().Label13.Caption(), "BILL # 3");
    EXPECT_EQ(shown(), vb::Fixed("Customer 3", 29));
    EXPECT_EQ(forms::user::click(s().EsCommand2), "");  // past the last: nothing changes
    EXPECT_EQ(s().Label13.Caption(), "BILL # 3");
    for (int n : {2, 1, 1}) {  // the third "<--" finds no bill 0
        EXPECT_EQ(forms::user::click(s().EsCommand1), "");
        EXPECT_EQ(s().Label13.Caption(), "BILL # " + std::to_string(n));
        EXPECT_EQ(shown(), vb::Fixed("Customer " + std::to_string(n), 29));
        EXPECT_TRUE(s().Text2.Visible());
    }
    EXPECT_EQ(g().gViewerBill, 1);
    EXPECT_EQ(g().gViewerBillLimit, 4);

    // A bill saved by another station after the opening is out of reach until the next opening.
    day.push_back(Bill{});
    writeDay(day);
    for (int i = 0; i < 3; ++i) s().EsCommand2_Click();
    EXPECT_EQ(s().Label13.Caption(), "BILL # 3");

    // A day end elsewhere shortened the file: the bill read past its end holds no order.
    writeDay({Bill{}});
    s().EsCommand1_Click();
    const std::vector<std::string> texts = linesOf(s().Text2.Text());
    const std::vector<std::string> amounts = linesOf(s().Text3.Text());
    ASSERT_EQ(texts.size(), 5u + 40u + 3u + 1u);  // the last line end leaves an empty remainder
    ASSERT_EQ(amounts.size(), 5u + 40u + 3u);
    EXPECT_EQ(vb::Trim(texts[0]), "");
    EXPECT_EQ(vb::Trim(texts[5]), "");
    EXPECT_EQ(amounts[46], "0.00");
    EXPECT_EQ(amounts[47], "0.00");
}

TEST_F(SalesViewerTest, TheTwoColumnsOfABill) {
    Bill b;
    b.lines = {{" LARGE", "12.99"}, {"PEPPERONI", "1.50"}};
    b.total = 16.37;
    const ViewerColumns v = ViewerBillText(record(1, b), 1300, 500);
    EXPECT_EQ(v.texts, "DELIVERY" + sp(7) + sp(4) + "05:45 PM\r\n" +
                           "5551234    \r\n" +
                           vb::Fixed("12 Elm St", 29) + "\r\n" +
                           vb::Fixed("Ann Lee", 29) + "\r\n" +
                           "\r\n" +
                           " LARGE" + sp(14) + "\r\n" +
                           "PEPPERONI" + sp(11) + "\r\n" +
                           " \r\n" +
                           sp(25) + "HST     $\r\n" +
                           sp(25) + "TOTAL $\r\n");
    EXPECT_EQ(v.amounts, " \r\n \r\n \r\n \r\n \r\n12.99\r\n1.50\r\n \r\n1.80\r\n16.37");
}

TEST_F(SalesViewerTest, AmountsTotalsAndCuts) {
    struct Case {
        Money rate1, rate2;
        double total;
        std::string hst, shownTotal;
    };
    const std::vector<Case> cases = {
        {1300, 800, 12.10, "1.30", "12.10"},
        {1300, 800, 3.39, "0.36", "3.39"},  // worked back with both rates, as for every bill
        {1300, 500, 0, "0.00", "0.00"},
        {1300, 500, 23.5, "2.59", "23.50"},
        {1300, 500, 12345.67, "1360.12", "12345.60"},  // the total keeps 7 characters
        {0, 0, 5, "0.00", "5.00"},
        {1300, 500, 100000000, "DAMAGED", "DAMAGED"},  // past what a bill can hold: no figure
        {1300, 500, -100000, "DAMAGED", "DAMAGED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Bill b;
        b.total = c.total;
        const std::vector<std::string> a = linesOf(ViewerBillText(record(1, b), c.rate1, c.rate2).amounts);
        EXPECT_EQ(a[a.size() - 2], c.hst);
        EXPECT_EQ(a.back(), c.shownTotal);
    }

    // Item texts keep 20 characters, prices 6; an order of 40 lines shows all 40 and stops
    // there (it has no "end" row to stop at).
    Bill full;
    full.lines.assign(40, {"ABCDEFGHIJKLMNOPQRSTU", "1234.50"});
    OrderRecord r = record(1, full);
    r.Lines[40][1] = vb::Fixed("NOT SHOWN", 21);
    const ViewerColumns v = ViewerBillText(r, 1300, 500);
    const std::vector<std::string> t = linesOf(v.texts), a = linesOf(v.amounts);
    ASSERT_EQ(a.size(), 5u + 40u + 3u);
    EXPECT_EQ(t[5], "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(t[44], "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(t[45], " ");
    EXPECT_EQ(a[5], "1234.5");
    EXPECT_EQ(v.texts.find("NOT SHOWN"), std::string::npos);

    EXPECT_EQ(TwelveHourTime("00:05     "), "12:05 AM");
    EXPECT_EQ(TwelveHourTime("12:30"), "12:30 PM");
    EXPECT_EQ(TwelveHourTime(std::string(10, '\0')), "");
}

}  // namespace
}  // namespace tav::test
