// Recalling an order: the request forms, refusals, the screens filled from the record, the
// elapsed minutes, the re-entry as a duplicate over its own bill, and the retrieve watch's log.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bills_fixture.h"
#include "platform/files/record_file.h"

namespace tav::test {
namespace {

using forms::Answer;

class BillsRecallTest : public BillsFixture {
protected:
    // Saves bills through the entry: phones and types as given, entered at the given times.
    void saveBill(const std::string& type, const std::string& phone, const std::string& when,
                  forms::OptionButton* pay = nullptr, std::vector<std::pair<std::string, std::string>> lines = {{"WINGS", "7.00"}, {"COLA", "1.25"}}) {
        setNow(when);
        Customer c;
        c.type = type;
        c.phone = phone;
        putOrder(c, lines);
        if (pay) pay->setValue(true);
        enter();
    }
    void recall(const std::string& request) {
        f4().Text2.setText(request);
        RetrieveOrder(p());
    }
};

TEST_F(BillsRecallTest, ByTelephoneFindsTheEarliestAndFillsTheScreens) {
    saveBill("DELIVERY", "5551234", "2026-05-14 12:00", &f4().AMEX);
    saveBill("PICK UP", "5559999", "2026-05-14 12:05");
    saveBill("DELIVERY", "5551234", "2026-05-14 12:10");
    setNow("2026-05-14 12:17");
    recall("5551234");
    EXPECT_EQ(g().gEditingOrder, 1);
    EXPECT_EQ(g().gEditBillNo, 1);
    EXPECT_EQ(g().gRetrievedRecNo, 1);
    EXPECT_EQ(g().gCustomerOnFile, -1);
    EXPECT_EQ(f1().List2.items(), (std::vector<std::string>{"WINGS", "COLA"}));
    EXPECT_EQ(f1().List1.items(), (std::vector<std::string>{"7.00", "1.25"}));
    EXPECT_EQ(f1().Label7.Caption(), "9.73");
    EXPECT_TRUE(f4().AMEX.Value());
    EXPECT_EQ(f4().billnumberlabel.Caption(), "1");
    EXPECT_EQ(f4().phonenum.Text(), "5551234");
    EXPECT_EQ(f4().nametxt.Text(), "Ann Lee");
    EXPECT_EQ(f4().address.Text(), "12 Elm St");
    EXPECT_EQ(f4().comment.Caption(), "Ring twice");
    EXPECT_EQ(f4().Label17.Caption(), "DELIVERY");
    EXPECT_EQ(f4().Label4.Caption(), "17 Minutes");
    EXPECT_TRUE(f4().Label4.Visible());
    EXPECT_TRUE(f4().Label2.Visible());
    EXPECT_EQ(f4().Text2.Text(), "");
    EXPECT_TRUE(f4().address.hasFocus());

    // A second recall is refused while the recalled order is on the screens.
    answer(Answer::OK);
    recall("2");
    EXPECT_EQ(lastMessage()->title, "ERROR");
    EXPECT_EQ(lastMessage()->text, "Unable to retrieve order while ordering in progress.");
    f1().List2.Clear();
    f1().List1.Clear();
    answer(Answer::OK);
    recall("2");
    EXPECT_EQ(lastMessage()->text,
              "Unable to retrieve order.\nInvalid Phone/Bill number or order already in retrieve mode.");
    EXPECT_EQ(lastMessage()->title, "");
    EXPECT_EQ(f4().Text2.Text(), "2");
}

TEST_F(BillsRecallTest, ZeroRecallsTheLastBillAndReEntryIsADuplicate) {
    answer(Answer::OK);
    recall("0");  // no bills yet
    EXPECT_EQ(f4().Text2.Text(), "0");
    EXPECT_FALSE(fileExists(std::string(kData) + "orders.dat"));

    saveBill("WALK IN", "", "2026-05-14 12:00");
    saveBill("PICK UP", "5559999", "2026-05-14 12:05");
    recall("0");
    ASSERT_EQ(g().gEditBillNo, 2);
    EXPECT_TRUE(f4().nametxt.hasFocus());
    f1().AddOrderLine("PIE", "3.00");
    f1().RefreshOrderTotal();
    f4().Hide();
    f1().setEnabled(true);
    setNow("2026-05-14 12:40");
    enter();
    EXPECT_EQ(billCount(), 2u);
    EXPECT_EQ(bill(2).lineCount(), 3);
    EXPECT_EQ(OrderRecord::clean(bill(2).Lines[2][1]), "PIE");
    EXPECT_NE(port().find("\r\n  Dupl. Bill #2 5/14/26  12:40 PM\r\n"), std::string::npos);
    EXPECT_EQ(g().gEditingOrder, 0);
    // The number was added to the calling-back list a second time.
    EXPECT_EQ(readFile(std::string(kData) + "callback.dat"), "5559999,\r\n5559999,\r\n");
}

TEST_F(BillsRecallTest, RefusedAndMissingRequests) {
    saveBill("WALK IN", "", "2026-05-14 12:00");
    for (const char* bad : {"", "-3", "abc"}) {
        answer(Answer::OK);
        recall(bad);
        EXPECT_EQ(g().gEditingOrder, 0) << bad;
    }
    recall("77");  // nothing matches: no message, the box is emptied
    EXPECT_EQ(g().gEditingOrder, 0);
    EXPECT_EQ(f4().Text2.Text(), "");
    EXPECT_EQ(f1().List2.ListCount(), 0);
    recall("2");  // the record after the last bill holds no order
    EXPECT_EQ(g().gEditingOrder, 0);
}

// A last record cut short is no bill, whatever its length: "0" recalls the last whole bill, a
// request for the torn one names it as damaged, and the recall leaves every byte as it is.
TEST_F(BillsRecallTest, ShortLastRecordIsNoBill) {
    saveBill("WALK IN", "", "2026-05-14 12:00");
    saveBill("PICK UP", "5559999", "2026-05-14 12:05");
    const std::string orders = std::string(kData) + "orders.dat";
    const std::string whole = readFile(orders);
    for (size_t tail : {size_t(3000), size_t(2000), size_t(100)}) {
        SCOPED_TRACE(tail);
        writeFile(orders, whole + std::string(tail, 'x'));
        recall("0");
        EXPECT_EQ(g().gEditBillNo, 2);
        f1().List2.Clear();
        f1().List1.Clear();
        g().gEditingOrder = 0;
        answer(Answer::OK);
        recall("3");
        ASSERT_NE(lastMessage(), nullptr);
        EXPECT_NE(lastMessage()->text.find("bill 3"), std::string::npos) << lastMessage()->text;
        EXPECT_NE(lastMessage()->text.find("short"), std::string::npos);
        EXPECT_EQ(f1().List2.ListCount(), 0);
        EXPECT_EQ(readFile(orders), whole + std::string(tail, 'x'));
    }
}

TEST_F(BillsRecallTest, ElapsedMinutesAndTheirColours) {
    saveBill("PICK UP", "5551111", "2026-05-14 12:00");
    struct Case {
        const char* now;
        const char* caption;
        uint32_t color;
    } cases[] = {{"2026-05-14 12:00", "0 Minutes", 0x00FF00}, {"2026-05-14 12:35", "35 Minutes", 0x00FF00},
                 {"2026-05-14 12:36", "36 Minutes", 0x00FFFF}, {"2026-05-14 12:50", "50 Minutes", 0x00FFFF},
                 {"2026-05-14 12:51", "51 Minutes", 0x0000FF}};
    for (const Case& c : cases) {
        setNow(c.now);
        recall("5551111");
        EXPECT_EQ(f4().Label4.Caption(), c.caption);
        EXPECT_EQ(f4().Label4.ForeColor(), c.color) << c.now;
        ResetOrderEntry(p());
    }
    // Entered before midnight, recalled after it: negative, and the colour stays.
    saveBill("WALK IN", "5552222", "2026-05-14 23:50");
    setNow("2026-05-15 00:10");
    recall("5552222");
    EXPECT_EQ(f4().Label4.Caption(), "-1420 Minutes");
    EXPECT_EQ(f4().Label4.ForeColor(), 0x0000FFu);
}

TEST_F(BillsRecallTest, PaymentCodesComeBack) {
    saveBill("WALK IN", "5550001", "2026-05-14 12:00", &f4().VISA);
    saveBill("WALK IN", "5550002", "2026-05-14 12:00", &f4().MASTERCARD);
    saveBill("WALK IN", "5550003", "2026-05-14 12:00", &f4().radInterac);
    saveBill("WALK IN", "5550004", "2026-05-14 12:00");
    // A code outside "1" to "4" comes back as cash.
    OrderRecord odd = bill(4);
    odd.Payment = "7";
    std::string all = orders();
    all.replace(3 * OrderRecord::kLength, OrderRecord::kLength, odd.encode());
    writeFile(std::string(kData) + "orders.dat", all);
    forms::OptionButton* want[] = {&f4().VISA, &f4().MASTERCARD, &f4().radInterac, &f4().Option1};
    for (int i = 0; i < 4; ++i) {
        recall(std::to_string(i + 1));
        EXPECT_TRUE(want[i]->Value()) << i + 1;
        ResetOrderEntry(p());
    }
}

// Bills past 999: the record number finds and rewrites the bill, never the record whose number
// the three-character field happens to show.
TEST_F(BillsRecallTest, BillsPastNineHundredNinetyNine) {
    OrderRecord filler;
    filler.BillNo = "x";
    filler.Phone = "1";
    std::string file;
    for (int n = 1; n <= 1000; ++n) {
        filler.BillNo = std::to_string(n);
        file += filler.encode();
    }
    writeFile(std::string(kData) + "orders.dat", file);
    saveBill("DELIVERY", "5553333", "2026-05-14 12:00");
    ASSERT_EQ(billCount(), 1001u);
    EXPECT_EQ(bill(1001).BillNo, "100");
    EXPECT_NE(port().find("Bill #1001  "), std::string::npos);
    const std::string bill100 = orders().substr(99 * 3610, 3610);

    recall("1001");
    ASSERT_EQ(g().gEditBillNo, 1001);
    EXPECT_EQ(f4().billnumberlabel.Caption(), "1001");
    f4().Hide();
    f1().setEnabled(true);
    enter();
    EXPECT_EQ(billCount(), 1001u);
    EXPECT_EQ(orders().substr(99 * 3610, 3610), bill100);
    EXPECT_NE(port().find("Dupl. Bill #1001 "), std::string::npos);
}

TEST_F(BillsRecallTest, RetrieveWatchLogsEveryRecall) {
    saveBill("PICK UP", "5554444", "2026-05-14 12:00");
    recall("1");
    ResetOrderEntry(p());
    EXPECT_FALSE(fileExists(std::string(kData) + "re.dat"));  // watch off

    g().gRetrieveWatch = 1;
    for (int i = 0; i < 2; ++i) {
        recall("1");
        ResetOrderEntry(p());
    }
    const std::string log = readFile(std::string(kData) + "re.dat");
    ASSERT_EQ(log.size(), 2u * 3575);
    const RetrievedOrderRecord e = RetrievedOrderRecord::decode(log.substr(3575));
    EXPECT_EQ(e.BillNo, "1   ");
    EXPECT_EQ(e.Phone, vb::Fixed("5554444", 11));
    EXPECT_EQ(e.OrderType, vb::Fixed("PICK UP", 15));
    EXPECT_EQ(e.TimeEntered, "12:00   ");
    EXPECT_EQ(e.Total, "9.73  ");
    EXPECT_EQ(e.Lines[0][1], vb::Fixed("WINGS", 21));
    EXPECT_EQ(e.Lines[2][1], vb::Fixed("end", 21));
    EXPECT_EQ(e.Lines[2][2], vb::Fixed("0.00", 21));
    EXPECT_EQ(e.Lines[3][1], std::string(21, '\0'));
    EXPECT_EQ(e.Lines[0][0], std::string(21, '\0'));

    // Totals as plain decimal text, cut to 6 characters.
    struct Case {
        Money total;
        const char* text;
    } cases[] = {{12345600, "1234.5"}, {1000000, "100   "}, {235000, "23.5  "}, {5000, "0.5   "}};
    for (const Case& c : cases) {
        OrderRecord r = bill(1);
        r.Total = c.total;
        AppendRetrievedOrder(p(), r, 1);
        const std::string all = readFile(std::string(kData) + "re.dat");
        EXPECT_EQ(RetrievedOrderRecord::decode(all.substr(all.size() - 3575)).Total, c.text);
    }
}

// Another station's save holds orders.dat for a moment: the recall waits for it instead of
// failing, and finds the order once the save is done.
TEST_F(BillsRecallTest, WaitsForAnotherStationsSave) {
    saveBill("PICK UP", "5556666", "2026-05-14 12:00");
    auto other = files::RecordFile::open(hostPath(std::string(kData) + "orders.dat"), 3610);
    ASSERT_TRUE(other);
    ASSERT_EQ(other->lockExclusive(), files::RecordFile::Lock::Acquired);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other->unlock();
    });
    recall("5556666");
    release.join();
    EXPECT_EQ(g().gEditBillNo, 1);
    EXPECT_EQ(f1().List2.ListCount(), 2);
}

}  // namespace
}  // namespace tav::test
