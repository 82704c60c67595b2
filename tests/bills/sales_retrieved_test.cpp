// The retrieve watch's switch and the retrieved-orders panel: listing the log, an entry laid out
// like a bill, printing it, closing the panel and clearing the log.
#include <gtest/gtest.h>

#include "platform/forms/user_input.h"
#include "sales_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;

std::string sp(int n) { return std::string(size_t(n), ' '); }

class SalesRetrievedTest : public SalesFixture {
protected:
    static RetrievedOrderRecord entry(const std::string& bill, const std::string& total,
                                      std::vector<std::pair<std::string, std::string>> lines = {{"PEPPERONI", "1.50"}}) {
        RetrievedOrderRecord e;
        e.BillNo = vb::Fixed(bill, 4);
        e.Phone = vb::Fixed("5551234", 11);
        e.CustomerName = vb::Fixed("Ann Lee", 29);
        e.Address = vb::Fixed("12 Elm St", 29);
        e.Address2 = vb::Fixed("Apt 3", 29);
        e.OrderType = vb::Fixed("DELIVERY", 15);
        e.TimeEntered = vb::Fixed("17:45", 8);
        e.Total = vb::Fixed(total, 6);
        lines.push_back({"end", "0.00"});
        for (size_t r = 0; r < lines.size(); ++r) {
            e.Lines[r][1] = vb::Fixed(lines[r].first, 21);
            e.Lines[r][2] = vb::Fixed(lines[r].second, 21);
        }
        return e;
    }
    std::string logPath() const { return std::string(kData) + "re.dat"; }
    void writeLog(const std::vector<RetrievedOrderRecord>& entries) {
        std::string bytes;
        for (const auto& e : entries) bytes += e.encode();
        writeFile(logPath(), bytes);
    }
};

TEST_F(SalesRetrievedTest, WatchSwitchIsKeptInRtdDat) {
    const std::string rtd = std::string(kData) + "rtd.dat";
    s().Check1.setValue(1);
    EXPECT_EQ(readFile(rtd), "1  ");
    EXPECT_EQ(g().gRetrieveWatch, 1);
    s().Check1.setValue(0);
    EXPECT_EQ(readFile(rtd), "0  ");
    EXPECT_EQ(g().gRetrieveWatch, 0);
}

TEST_F(SalesRetrievedTest, ViewWithoutALog) {
    openReport();
    answer(Answer::OK);
    EXPECT_EQ(forms::user::click(s().Command1), "");
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->text, "No orders were retrieved.");
    EXPECT_EQ(lastMessage()->title, "");
    EXPECT_FALSE(s().Picture1.Visible());
    EXPECT_FALSE(fileExists(logPath()));
}

TEST_F(SalesRetrievedTest, ListShowPrintCloseAndClear) {
    writeLog({entry("12", "23.5"), entry("3", "1234.5"), entry("4", "100")});
    // A partly written last entry is listed too.
    writeFile(logPath(), readFile(logPath()) + entry("5", "0").encode().substr(0, 200));
    openReport();
    ASSERT_EQ(forms::user::click(s().Command1), "");
    EXPECT_TRUE(s().Picture1.Visible());
    EXPECT_EQ(rows(s().List1), (std::vector<std::string>{"BILL # 12     $23.50   17:45   ",
                                                         "BILL # 3      $1234.50   17:45   ",
                                                         "BILL # 4      $100.00   17:45   ",
                                                         "BILL # 5      $0.00   17:45   "}));

    // A tap shows the entry with the payment the customer panel shows now.
    f4().VISA.setValue(true);
    s().List1.setListIndex(0);
    const std::string stars(39, '*');
    const std::string expected = "\r\n" + stars + "\r\n" +
                                 sp(14) + "TEST PIZZA\r\n" +
                                 sp(14) + "1 Main St\r\n" +
                                 sp(7) + "555-0000\r\n" +
                                 vb::Fixed("  HEADER ONE", 39) + "\r\n" +
                                 vb::Fixed("  HEADER TWO", 39) + "\r\n" +
                                 sp(5) + "Bill #12  5/14/26  05:45 PM\r\n" +
                                 stars + "\r\n \r\n" +
                                 vb::Fixed("DELIVERY", 15) + "\r\n" +
                                 vb::Fixed("5551234", 11) + "\r\n" +
                                 vb::Fixed("ANN LEE", 29) + "\r\n" +
                                 vb::Fixed("12 ELM ST", 29) + "\r\n" +
                                 vb::Fixed("APT 3", 29) + "\r\n \r\n" +
                                 "PEPPERONI" + sp(25) + "1.50\r\n \r\n" +
                                 sp(26) + "SUB  $ 19.92\r\n" +     // 23.50 / 1.18 = 19.9153
                                 sp(26) + "HST  $  2.59\r\n" +     // 19.9153 x 0.13 = 2.5890
                                 sp(26) + "------------\r\n" +
                                 "* VISA CARD ORDER *       TOTAL$ 23.50\r\n" +
                                 sp(26) + "------------\r\n \r\n" + stars + "\r\n";
    EXPECT_EQ(s().txtRetrievedOrder.Text(), expected);

    // Print: the shown text, typed additions included, between the blank lines and the trailer.
    s().txtRetrievedOrder.setText(expected + "CHECKED BY MGR");
    ASSERT_EQ(forms::user::click(s().Command2), "");
    EXPECT_EQ(port(), "\n \n" + expected + "CHECKED BY MGR" + "\n\n\n" + "\n " + "\r\n");

    // Close hides the panel and empties the list; the text stays.
    s().Command3_Click();
    EXPECT_FALSE(s().Picture1.Visible());
    EXPECT_EQ(s().List1.ListCount(), 0);
    EXPECT_NE(s().txtRetrievedOrder.Text(), "");

    // Clear: an empty list has nothing to clear; No keeps the log; Yes deletes it.
    answer(Answer::OK);
    s().Command4_Click();
    EXPECT_EQ(lastMessage()->text, "Nothing to clear!");
    s().Command1_Click();
    answer(Answer::No);
    s().Command4_Click();
    EXPECT_EQ(lastMessage()->title, "CLEAR ALL RETRIEVED ORDERS");
    EXPECT_EQ(lastMessage()->text, "Are you sure?");
    EXPECT_TRUE(fileExists(logPath()));
    EXPECT_EQ(s().List1.ListCount(), 4);
    answer(Answer::Yes);
    s().Command4_Click();
    EXPECT_FALSE(fileExists(logPath()));
    EXPECT_EQ(s().List1.ListCount(), 0);
    EXPECT_EQ(s().txtRetrievedOrder.Text(), "");
    EXPECT_TRUE(s().Picture1.Visible());

    // The sales screen's Close empties the text and puts the panel away.
    answer(Answer::OK);
    s().Command1_Click();  // no log any more
    s().DBPUSH1_Click();
    EXPECT_FALSE(s().Picture1.Visible());
}

TEST_F(SalesRetrievedTest, EntryAmountsAndColumns) {
    struct Case {
        std::string total, sub, hst, tot;
    };
    // Rates 0.13 and 0.05. Amounts of 6 characters take no lead blank, 5 one, others two.
    const std::vector<Case> cases = {
        {"0", "  0.00", "  0.00", "  0.00"},
        {"11.21", "  9.50", "  1.24", " 11.21"},
        {"5.9", "  5.00", "  0.65", "  5.90"},
        {"1180", "  1000.00", "130.00", "  1180.00"},
        {"999999", "  DAMAGED", "  DAMAGED", "  DAMAGED"},  // past what a bill can hold: no figure
    };
    auto lineWith = [](const std::string& text, const std::string& start) {
        const size_t at = text.find("\r\n" + start);
        return at == std::string::npos ? std::string("(missing)")
                                       : text.substr(at + 2 + start.size(), text.find("\r\n", at + 2) - at - 2 - start.size());
    };
    const std::string plainLabel = sp(26) + "TOTAL$";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const std::string t = RetrievedOrderText(g(), entry("1", c.total), plainLabel);
        EXPECT_EQ(lineWith(t, sp(26) + "SUB  $"), c.sub);
        EXPECT_EQ(lineWith(t, sp(26) + "HST  $"), c.hst);
        EXPECT_EQ(lineWith(t, plainLabel), c.tot);
    }

    // Prices end in column 38 for texts of up to 20 characters; a 21-character text is cut and
    // its price ends in column 37; zero prices show 0.00.
    const std::string t = RetrievedOrderText(
        g(), entry("1", "20", {{" LARGE", "12.99"}, {"ABCDEFGHIJKLMNOPQRSTU", "1.50"}, {"NO CHARGE", "0"}}), plainLabel);
    EXPECT_NE(t.find("\r\nLARGE" + sp(28) + "12.99\r\n"), std::string::npos);
    EXPECT_NE(t.find("\r\nABCDEFGHIJKLMNOPQRST" + sp(13) + "1.50\r\n"), std::string::npos);
    EXPECT_NE(t.find("\r\nNO CHARGE" + sp(25) + "0.00\r\n"), std::string::npos);
    // A damaged price or total is no figure, in the entry and in the list.
    EXPECT_NE(RetrievedOrderText(g(), entry("1", "20", {{"HUGE", "99999999999999.00"}}), plainLabel)
                  .find("\r\nHUGE" + sp(17) + "DAMAGED\r\n"),
              std::string::npos);
    EXPECT_EQ(RetrievedListLine(entry("12", "999999")).substr(0, 22), "BILL # 12     $DAMAGED");
}

}  // namespace
}  // namespace tav::test
