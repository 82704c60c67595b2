// Entering an order: the record, the calling-back list, the bill on the port and the Windows
// printer, the last-order file, the retry question and the guards around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "bills_fixture.h"
#include "platform/files/record_file.h"
#include "platform/forms/user_input.h"
#include "program/fileio.h"

namespace tav::test {
namespace {

using forms::Answer;

std::string sp(int n) { return std::string(size_t(n), ' '); }

class BillsEntryTest : public BillsFixture {};

TEST_F(BillsEntryTest, NothingToPrint) {
    f4().Hide();
    f1().setEnabled(true);
    answer(Answer::OK);
    enter();
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "PRINT ERROR");
    EXPECT_EQ(lastMessage()->text, "There is nothing to print");
    EXPECT_FALSE(fileExists(std::string(kData) + "orders.dat"));
    EXPECT_FALSE(fileExists(std::string(kData) + "callback.dat"));
    EXPECT_FALSE(f4().Visible());
}

// After each entry the calling-back list is read again: what the list holds is always what a
// reading of the whole file gives, whatever other stations did to the file in between.
TEST_F(BillsEntryTest, CallingBackListFollowsTheFileAsOtherStationsChangeIt) {
    const std::string path = std::string(kData) + "callback.dat";
    const auto host = p().host(path);
    auto append = [&](const std::string& bytes) { std::ofstream(host, std::ios::binary | std::ios::app) << bytes; };
    auto replace = [&](const std::string& bytes) {
        std::filesystem::remove(host);
        std::ofstream(host, std::ios::binary) << bytes;
    };
    auto inPlace = [&](const std::string& bytes) {
        std::fstream f(host, std::ios::binary | std::ios::in | std::ios::out);
        f << bytes;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"first reading", [&] { replace("5551234,\r\n"); }},
        {"lines added by another station", [&] { append("5550001,\r\n5550002,\r\n"); }},
        {"a line still without its end", [&] { append("5550003,"); }},
        {"that line ended, another added", [&] { append("\r\n5550004,\r\n"); }},
        {"nothing added", [] {}},
        {"begun again after a day end, longer", [&] { replace("7000001,\r\n7000002,\r\n7000003,\r\n7000004,\r\n7000005,\r\n7000006,\r\n"); }},
        {"rewritten in place", [&] { inPlace("8000001,\r\n"); }},
        {"rewritten at its end", [&] { append("9000009,\r\n"); std::filesystem::resize_file(host, std::filesystem::file_size(host) - 11); append("9000010,\r\n"); }},
        {"cut shorter", [&] { std::filesystem::resize_file(host, 10); }},
        {"emptied", [&] { std::filesystem::resize_file(host, 0); }},
        {"removed", [&] { std::filesystem::remove(host); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        std::string whole;
        bool readable = true;
        try {
            whole = ReadTextFile(p(), path);
        } catch (const FileError&) {
            readable = false;
        }
        if (!readable) {
            EXPECT_THROW(ReadCallbackList(p(), path), FileError);
            continue;
        }
        ReadCallbackList(p(), path);
        EXPECT_EQ(g().gCallbackList, whole);
    }
}

TEST_F(BillsEntryTest, DeliveryPaidByVisaOnThePort) {
    g().gSaveLastOrder = "yes";
    putOrder({}, {{" LARGE", "12.50"}, {"PEPPERONI", "0.00"}, {"COLA", "1.25"}});
    f4().VISA.setValue(true);
    enter();

    // The record.
    ASSERT_EQ(billCount(), 1u);
    const std::string b = orders().substr(0, 3610);
    EXPECT_EQ(b.substr(0, 3), "1  ");
    EXPECT_EQ(b.substr(3, 11), "5551234    ");
    EXPECT_EQ(b.substr(14, 29), vb::Fixed("Ann Lee", 29));
    EXPECT_EQ(b.substr(43, 29), vb::Fixed("12 Elm St", 29));
    EXPECT_EQ(b.substr(72, 29), vb::Fixed("Apt 3", 29));
    EXPECT_EQ(b.substr(101, 29), vb::Fixed("Ring twice", 29));
    EXPECT_EQ(b.substr(130, 15), vb::Fixed("DELIVERY", 15));
    EXPECT_EQ(files::field::getI64(b, 145), 162300);  // 16.23
    EXPECT_EQ(b.substr(1014, 21), vb::Fixed(" LARGE", 21));
    EXPECT_EQ(b.substr(1014 + 42, 21), vb::Fixed("COLA", 21));
    EXPECT_EQ(b.substr(1014 + 63, 21), vb::Fixed("end", 21));
    EXPECT_EQ(b.substr(1875 + 21, 21), vb::Fixed("0.00", 21));
    EXPECT_EQ(b.substr(1875 + 63, 21), vb::Fixed("0.00", 21));
    EXPECT_EQ(b.substr(3597, 10), vb::Fixed("14:35", 10));
    EXPECT_EQ(b.substr(3607, 3), std::string("\0\0" "1", 3));

    // The calling-back list.
    EXPECT_EQ(readFile(std::string(kData) + "callback.dat"), "5551234,\r\n");
    EXPECT_EQ(g().gCallbackList, "5551234,");

    // The bill text on the port, the last-order file holds the same.
    const std::string bill =
        "\r\n" "\r\n" + std::string(39, '*') + "\r\n" + sp(11) + "TEST PIZZA" + "\r\n" + sp(14) + "1 Main St" +
        "\r\n" + sp(8) + "555-0000" + "\r\n" + vb::Fixed("  HEADER ONE", 39) + "\r\n" + vb::Fixed("  HEADER TWO", 39) +
        "\r\n" + sp(5) + "Bill #1  5/14/26  02:35 PM" + "\r\n" + std::string(39, '*') + "\r\n" + "\r\n DELIVERY" +
        "\r\n " + "\r\n 5551234" + "\r\n ANN LEE" + "\r\n" + "\r\n 12 ELM ST" + "\r\n APT 3" + "\r\n" +
        "\r\n LARGE" + sp(27) + "12.50" + "\r\nPEPPERONI" + "\r\nCOLA" + sp(30) + "1.25" + "\r\n" + "\r\n" +
        "\r\n" + sp(26) + "SUB  $ 13.75" + "\r\n" + sp(26) + "HST  $  1.79" +
        "\r\n* VISA CARD ORDER *       TOTAL$ 16.23" + "\r\n" + sp(26) + std::string(12, '-') + "\r\n" +
        "\r\n" + vb::Fixed("  THANK YOU", 39) + "\n\n\n";
    EXPECT_EQ(port(), bill + "\r\n");
    EXPECT_EQ(readFile(std::string(kData) + "lastord\\5551234.txt"), bill + "\r\n");
    EXPECT_TRUE(sink.jobs.empty());

    // Both screens are ready for the next order.
    EXPECT_EQ(f1().List2.ListCount(), 0);
    EXPECT_TRUE(f4().Visible());
    EXPECT_TRUE(f4().Option1.Value());
    EXPECT_FALSE(f1().Enabled());
}

TEST_F(BillsEntryTest, WalkInCashAfterThreeBills) {
    writeFile(std::string(kData) + "orders.dat", std::string(3 * 3610, ' '));
    g().gSaveLastOrder = "yes";
    putOrder({"WALK IN", "", "", "", "", ""}, {{"A", "1.00"}, {"B", "2.00"}, {"C", "3.00"}});
    enter();
    ASSERT_EQ(billCount(), 4u);
    const OrderRecord r = bill(4);
    EXPECT_EQ(r.BillNo, "4  ");
    EXPECT_EQ(r.Payment, "0");
    EXPECT_EQ(r.lineCount(), 3);
    EXPECT_EQ(r.Phone, sp(11));
    EXPECT_FALSE(fileExists(std::string(kData) + "callback.dat"));
    EXPECT_TRUE(std::filesystem::is_empty(hostPath(std::string(kData) + "lastord")));
    EXPECT_NE(port().find("Bill #4  "), std::string::npos);
}

// A torn last record (a bill whose write was cut short) is no bill: the next save cuts it off
// under the lock and writes its bill right after the last whole one, whatever the tail's length.
TEST_F(BillsEntryTest, ASaveCutsATornTail) {
    for (size_t tail : {size_t(1), size_t(1805), size_t(2000), size_t(3609)}) {
        SCOPED_TRACE(tail);
        writeFile(std::string(kData) + "orders.dat", std::string(2 * 3610, ' ') + std::string(tail, '\x7F'));
        EXPECT_EQ(NextBillNumber(p(), int16_t(OrderRecord::kLength)), 3);
        putOrder({"WALK IN", "", "", "", "", ""}, {{"A", "1.00"}});
        enter();
        ASSERT_EQ(orders().size(), 3u * 3610);
        EXPECT_EQ(bill(3).BillNo, "3  ");
        EXPECT_EQ(orders().substr(0, 2 * 3610), std::string(2 * 3610, ' '));
        EXPECT_NE(port().find("Bill #3  "), std::string::npos);
    }
}

// An order whose prices add up to more than can be counted is neither saved nor printed with
// some other total: Print says so and the order stays on the screens.
TEST_F(BillsEntryTest, ATotalTooLargeToCountIsNotEntered) {
    answer(forms::Answer::OK);  // the total's own message while the lines are put on
    putOrder({"WALK IN", "", "", "", "", ""}, std::vector<std::pair<std::string, std::string>>(10, {"HUGE", "99999999999999.00"}));
    answer(forms::Answer::OK);
    enter();
    ASSERT_TRUE(lastMessage());
    EXPECT_EQ(lastMessage()->title, "ORDER TOTAL TOO LARGE");
    EXPECT_FALSE(fileExists(std::string(kData) + "orders.dat"));
    EXPECT_EQ(f1().List2.ListCount(), 10);
    EXPECT_EQ(sink.jobs.size(), 0u);
    EXPECT_FALSE(fileExists("LPT1"));
}

// Nor is a bill entered whose total or one of whose prices lies past what the day's readers
// take for a sound bill: they would name it as damaged.
TEST_F(BillsEntryTest, ABillPastTheBillRangeIsNotEntered) {
    const std::vector<std::vector<std::pair<std::string, std::string>>> orders = {
        {{"CATERING", "99999.99"}},                                  // the total with its taxes
        {{"CATERING", "100000.00"}, {"DISCOUNT", "-99000.00"}},      // one price
    };
    for (const auto& lines : orders) {
        SCOPED_TRACE(lines[0].second);
        putOrder({"WALK IN", "", "", "", "", ""}, lines);
        answer(forms::Answer::OK);
        enter();
        ASSERT_TRUE(lastMessage());
        EXPECT_EQ(lastMessage()->title, "ORDER TOTAL TOO LARGE");
        EXPECT_FALSE(fileExists(std::string(kData) + "orders.dat"));
        EXPECT_EQ(f1().List2.ListCount(), int(lines.size()));
        f1().List2.Clear();
        f1().List1.Clear();
    }
}

TEST_F(BillsEntryTest, WindowsPrinterFontsRedWordsAndBoldTotal) {
    g().gUseWindowsPrinter = "yes";
    g().gPrinterFontName = "Courier New";
    g().gPrinterFontSize = 9;
    g().gPromoDelivery = "yes";
    g().gPromoText = "PROMO ONE\n\rPROMO TWO\n\r";
    g().gDevelopmentMode = "development";
    putOrder({}, {{" LARGE", "12.50"}, {"HOT PEPPERS", "0.00"}, {"hot sauce", "0.50"}});
    f4().radInterac.setValue(true);
    enter();
    ASSERT_EQ(sink.jobs.size(), 1u);
    const auto& lines = sink.jobs[0].lines;
    auto find = [&](const std::string& text) -> const print::PrintedLine* {
        for (const auto& l : lines)
            if (l.text == text) return &l;
        return nullptr;
    };
    for (const auto& l : lines) {
        EXPECT_EQ(l.fontName, "Courier New");
        EXPECT_EQ(l.fontSize, 9);
    }
    ASSERT_TRUE(find(" 12 ELM ST"));
    EXPECT_EQ(find(" 12 ELM ST")->color, 255u);
    EXPECT_EQ(find(" APT 3")->color, 255u);
    EXPECT_EQ(find("HOT PEPPERS")->color, 255u);
    EXPECT_EQ(find(" LARGE" + sp(27) + "12.50")->color, 0u);
    EXPECT_EQ(find("hot sauce" + sp(25) + "0.50")->color, 0u);  // keywords match case-sensitively
    // Interac: the Windows label has 32 characters, the text bill's 30.
    const auto* total = find("* INTERAC ORDER *         TOTAL$ 15.34");
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->bold);
    EXPECT_EQ(find(sp(26) + std::string(12, '-'))->bold, false);
    EXPECT_TRUE(find("PROMO ONE") && find("PROMO TWO"));
    // Spacers: one blank on the printer, empty in BillText; three lines end the page.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3].text, " ");
    EXPECT_EQ(lines.back().text, "");
    EXPECT_TRUE(port().empty());
    const std::string text = readFile("C:\\PRINT.TXT");
    EXPECT_NE(text.find("\r\n* INTERAC ORDER *       TOTAL$ 15.34\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nPROMO ONE\n\rPROMO TWO\n\r\n\n\n"), std::string::npos);
}

TEST_F(BillsEntryTest, RedButtonSavesWithoutPrintingAndDevelopmentCopy) {
    g().gSaveLastOrder = "yes";
    g().gDevelopmentMode = "DEVELOPMENT";
    putOrder({}, {{"WINGS", "7.00"}});
    f1().EsCommand4_Click();
    EXPECT_EQ(billCount(), 1u);
    EXPECT_TRUE(port().empty());
    EXPECT_FALSE(fileExists("C:\\PRINT.TXT"));
    EXPECT_FALSE(fileExists(std::string(kData) + "lastord\\5551234.txt"));
    EXPECT_EQ(g().gSkipPrint, 0);

    putOrder({}, {{"WINGS", "7.00"}});
    enter();
    EXPECT_EQ(billCount(), 2u);
    EXPECT_NE(port().find("Bill #2"), std::string::npos);
    EXPECT_EQ(readFile("C:\\PRINT.TXT"), port());
}

TEST_F(BillsEntryTest, CancelledPickUpOrder) {
    putOrder({"PICK UP", "", "Bo", "9 Oak", "", ""}, {{"WINGS", "7.00"}});
    f1().CANCELORDER_Click();
    ASSERT_EQ(billCount(), 1u);
    EXPECT_EQ(bill(1).Total, 0);
    EXPECT_EQ(OrderRecord::clean(bill(1).Lines[0][1]), "CANCELLED ORDER");
    EXPECT_EQ(readFile(std::string(kData) + "callback.dat"), ",\r\n");
    const std::string text = port();
    EXPECT_EQ(text.find("9 OAK"), std::string::npos);  // a pick-up prints no address
    EXPECT_NE(text.find("\r\n" + sp(26) + "SUB  $  0.00\r\n" + sp(26) + "HST  $  0.00\r\n" + sp(26) + "TOTAL$  0.00"),
              std::string::npos);
}

TEST_F(BillsEntryTest, LongLinesKeepTheirPrice) {
    putOrder({"WALK IN", "", "", "", "", ""},
             {{std::string(25, 'X'), "5.00"},
              {std::string(36, 'Y'), "5.00"},
              {std::string(34, 'Z'), "5.00"},
              {" LARGE", "112.50"}});
    enter();
    const std::string text = port();
    EXPECT_NE(text.find("\r\n" + std::string(20, 'X') + sp(9) + "5.00\r\n"), std::string::npos);
    // Too long for the column: one blank before the price, and the bill still prints.
    EXPECT_NE(text.find("\r\n" + std::string(20, 'Y') + " 5.00\r\n"), std::string::npos);
    // A run of exactly no blanks: the price follows the cut text directly.
    EXPECT_NE(text.find("\r\n" + std::string(20, 'Z') + "5.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n LARGE" + sp(26) + "112.50\r\n"), std::string::npos);
}

TEST_F(BillsEntryTest, LastOrderFileOnlyForAllDigitPhone) {
    g().gSaveLastOrder = "yes";
    Customer c;
    c.phone = "..\\x";
    putOrder(c, {{"WINGS", "7.00"}});
    enter();
    EXPECT_EQ(billCount(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(hostPath(std::string(kData) + "lastord")));
    EXPECT_FALSE(fileExists(std::string(kData) + "x.txt"));
}

// The port cannot be written: the question comes; Yes once the port works prints the bill and
// leaves one record, at the same bill number.
TEST_F(BillsEntryTest, RetryAfterAFailedPrintKeepsOneBill) {
    std::filesystem::create_directories(hostPath("LPT1"));  // a folder where the port should be
    putOrder({}, {{"WINGS", "7.00"}});
    host.queuePumpStep([] {});  // before the first try
    host.queuePumpStep([this] {
        std::filesystem::remove(hostPath("LPT1"));
        enter();  // a second Print while the question is open does nothing
        // Between tries the order screen takes no touch that could change the order.
        EXPECT_NE(forms::user::click(f1().clearbutton), "");
    });
    answer(Answer::Yes);
    enter();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].request.title, "PRINT ERROR OR NETWORK IS BUSY");
    EXPECT_EQ(host.messages()[0].request.text.rfind("Click YES to try again or NO to quit printing.\r\nThe error is: ", 0), 0u);
    EXPECT_EQ(billCount(), 1u);
    EXPECT_NE(port().find("Bill #1  "), std::string::npos);
    EXPECT_EQ(f1().List2.ListCount(), 0);
}

// Another station holds orders.dat: the save waits, asks, and No says the order was not saved.
TEST_F(BillsEntryTest, HeldOrderFileGivenUp) {
    auto other = files::RecordFile::open(hostPath(std::string(kData) + "orders.dat"), 3610);
    ASSERT_TRUE(other);
    ASSERT_EQ(other->lockExclusive(), files::RecordFile::Lock::Acquired);
    putOrder({}, {{"WINGS", "7.00"}});
    answer(Answer::No);
    answer(Answer::OK);
    enter();
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_NE(host.messages()[0].request.text.find("in use by another station"), std::string::npos);
    EXPECT_EQ(host.messages()[1].request.text, "The order was not saved.");
    EXPECT_EQ(billCount(), 0u);
    EXPECT_TRUE(port().empty());
    EXPECT_EQ(f1().List2.ListCount(), 0);  // the screens are cleared all the same
}

// "List is full" answered Yes: the lines so far become a bill, and the next bill is opened for
// the same customer and order type, paid in cash.
TEST_F(BillsEntryTest, PrintAndContinueOpensTheNextBillForTheSameCustomer) {
    std::vector<std::pair<std::string, std::string>> lines(21, {"WINGS", "7.00"});
    putOrder({}, lines);
    f4().VISA.setValue(true);
    f1().ENTERORDER.SetFocus();
    answer(Answer::Yes);
    ASSERT_EQ(forms::user::click(f1().DBPUSH1(46)), "");
    EXPECT_EQ(lastMessage()->text, "List is full. Would you like to print it and continue?");
    ASSERT_EQ(billCount(), 1u);
    EXPECT_EQ(bill(1).lineCount(), 21);
    EXPECT_EQ(bill(1).Payment, "1");
    EXPECT_EQ(f4().phonenum.Text(), "5551234");
    EXPECT_EQ(f4().Label17.Caption(), "DELIVERY");
    EXPECT_FALSE(f4().Visible());
    EXPECT_TRUE(f1().Enabled());
    EXPECT_TRUE(f4().Option1.Value());
    EXPECT_EQ(f1().List2.ListCount(), 0);
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());
}

// While a previous day is loaded (the day's own orders kept in sales\ordersbk.dat) no way of
// entering an order stores a bill: each says why and leaves the order, the files and the
// calling-back list as they were.
TEST_F(BillsEntryTest, NoBillIsStoredWhileAPreviousDayIsLoaded) {
    const std::string loaded = OrderRecord().encode(), kept = std::string(2 * OrderRecord::kLength, 'k');
    writeFile(std::string(kData) + "orders.dat", loaded);
    writeFile(std::string(kData) + "sales\\ordersbk.dat", kept);
    writeFile(std::string(kData) + "callback.dat", "5550000,\r\n");
    struct Way {
        const char* what;
        size_t lines;
        std::function<std::string()> enter;
        bool fullList = false;  // "List is full. Would you like to print it and continue?" first
    };
    const Way ways[] = {
        {"Print", 1, [&] { return forms::user::click(f1().print); }},
        {"F5", 1, [&] { return forms::user::key(f1().ENTERORDER, forms::keys::F5); }},
        {"the red button", 1, [&] { return forms::user::click(f1().EsCommand4); }},
        {"CANCEL ORDER", 1, [&] { return forms::user::chooseMenu(f1().CANCELORDER); }},
        {"a full list printed to go on", 21, [&] { return forms::user::click(f1().DBPUSH1(46)); }, true},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        f1().List2.Clear();
        f1().List1.Clear();
        putOrder({}, std::vector<std::pair<std::string, std::string>>(w.lines, {"WINGS", "7.00"}));
        f1().ENTERORDER.SetFocus();
        host.clear();
        if (w.fullList) answer(Answer::Yes);
        answer();
        ASSERT_EQ(w.enter(), "");
        EXPECT_EQ(host.pendingAnswers(), 0u);
        ASSERT_NE(lastMessage(), nullptr);
        EXPECT_EQ(lastMessage()->title, "PREVIOUS DAY LOADED");
        EXPECT_EQ(lastMessage()->text,
                  "A previous day's sales are loaded.\r\nYou must restore the current orders.dat file before entering "
                  "an order. This order has not been saved.");
        EXPECT_EQ(f1().List2.ListCount(), int(w.lines)) << "the order stays on the screen";
        EXPECT_EQ(f1().List2.List(0), "WINGS");
        EXPECT_EQ(f4().phonenum.Text(), "5551234");
        EXPECT_EQ(f4().Label17.Caption(), "DELIVERY");
        EXPECT_EQ(orders(), loaded);
        EXPECT_EQ(readFile(std::string(kData) + "sales\\ordersbk.dat"), kept);
        EXPECT_EQ(readFile(std::string(kData) + "callback.dat"), "5550000,\r\n");
        EXPECT_TRUE(port().empty());
    }
}

}  // namespace
}  // namespace tav::test
