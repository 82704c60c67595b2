// Customer databases and lookup: the database of a number, the number test, what a find
// writes on the panel and in the record, the add, the count correction.
#include "customers_fixture.h"
#include "support/damaged_database.h"

namespace tav::test {
namespace {

using forms::Answer;
using forms::user::click;

TEST_F(CustomersTest, DatabaseIsChosenByTheFirstThreeCharacters) {
    struct Case {
        const char* phone;
        const char* database;
    } cases[] = {{"7481234", "name748.mdb"}, {"7441234", "name744.mdb"}, {"5570001", "name557.mdb"},
                 {"1231234", "name.mdb"},    {"74", "name.mdb"},          {"7501234", "name.mdb"}};
    for (const Case& c : cases)
        EXPECT_EQ(CustomerDatabaseFor(p(), c.phone), std::string(kStation) + c.database) << c.phone;
    // A prefix that is no number never becomes part of a file name.
    g().gExchangePrefixes.Prefix[0] = "../";
    EXPECT_EQ(CustomerDatabaseFor(p(), "../1234"), std::string(kStation) + "name.mdb");
}

TEST_F(CustomersTest, InvalidNumbersAreReportedAndNothingIsRead) {
    for (const char* phone : {"0", "", "9990001", "ABC"}) {
        chooseType(f4().dbpush6);
        answer();
        search(phone);
        ASSERT_NE(lastMessage(), nullptr);
        EXPECT_EQ(lastMessage()->text, "Cant do search !!! Error in phone number");
        EXPECT_EQ(lastMessage()->title, "PHONE # ERROR");
        EXPECT_TRUE(f4().phonenum.hasFocus()) << phone;
        EXPECT_FALSE(f4().Label19.Visible());
        clear();
    }
    // The bounds themselves are searched.
    for (const char* phone : {"1", "9990000"}) {
        search(phone);
        EXPECT_EQ(f4().Label19.Caption(), "Customer Not Found!!!") << phone;
        clear();
    }
}

TEST_F(CustomersTest, FindFillsThePanelAndCountsTheCall) {
    chooseType(f4().dbpush6);
    search("1231234");
    EXPECT_EQ(f4().Label19.Caption(), "Customer Found !!!");
    EXPECT_TRUE(f4().Label19.Visible());
    EXPECT_EQ(f4().nametxt.Text(), "ANNA BELL");
    EXPECT_EQ(f4().address.Text(), "5 ELM ST");
    EXPECT_EQ(f4().secaddress.Text(), "APT 9");
    EXPECT_EQ(f4().comment.Caption(), "RING TWICE");  // the first line only
    EXPECT_EQ(g().gCustomerComment, "RING TWICE\r\nSIDE DOOR");
    EXPECT_EQ(f4().pcalls.Caption(), "6");
    EXPECT_EQ(*(*record(kName, "1231234"))[5], "6");
    EXPECT_EQ(g().gCustomerOnFile, kTrue);
    EXPECT_EQ(g().gLastLookupFound, kTrue);
    EXPECT_TRUE(f4().dbpushok.hasFocus());

    // A Null count becomes 1; of two records with one number the first is found and counted.
    clear();
    search("1239999");
    EXPECT_EQ(f4().pcalls.Caption(), "1");
    EXPECT_EQ(*(*record(kName, "1239999"))[5], "1");
    clear();
    search("1232222");
    EXPECT_EQ(f4().nametxt.Text(), "FIRST");
    EXPECT_EQ(f4().pcalls.Caption(), "3");
    // The 16-bit count stops at its largest value instead of wrapping.
    clear();
    search("1233333");
    EXPECT_EQ(f4().pcalls.Caption(), "32767");
    EXPECT_EQ(*(*record(kName, "1233333"))[5], "32767");
}

TEST_F(CustomersTest, NotFoundKeepsTheTypedBoxesAndMovesTheFocusByType) {
    chooseType(f4().dbpush6);
    f4().nametxt.setText("TYPED");
    search("1235555");  // stored with a trailing blank: no match
    EXPECT_EQ(f4().Label19.Caption(), "Customer Not Found!!!");
    EXPECT_EQ(f4().nametxt.Text(), "TYPED");
    EXPECT_TRUE(f4().address.hasFocus());
    EXPECT_EQ(g().gCustomerOnFile, kFalse);
    clear();
    chooseType(f4().dbpush5);
    search("1230000");
    EXPECT_TRUE(f4().nametxt.hasFocus());
}

// A find never leaves an earlier customer's text on the panel, so Ok cannot write it into the
// customer found.
TEST_F(CustomersTest, FindOfCustomerWithEmptyFieldsDropsThePreviousCustomersText) {
    chooseType(f4().dbpush6);
    search("1231234");
    ASSERT_EQ(f4().comment.Caption(), "RING TWICE");
    search("1239999");  // second address Null, comment a blank
    EXPECT_EQ(f4().nametxt.Text(), "BOB NULLS");
    EXPECT_EQ(f4().secaddress.Text(), "");
    EXPECT_EQ(f4().comment.Caption(), "");
    EXPECT_EQ(g().gCustomerComment, "");
    ok();
    auto bob = record(kName, "1239999");
    ASSERT_TRUE(bob);
    // The stored blank comment differs from the empty line, so the record is written again: with
    // its own empty fields, not the earlier customer's.
    EXPECT_EQ(*(*bob)[3], " ");
    EXPECT_EQ(*(*bob)[4], " ");
    EXPECT_EQ(*(*record(kName, "1231234"))[4], "RING TWICE\r\nSIDE DOOR");
}

TEST_F(CustomersTest, AddWritesTheFieldsInTheNumbersDatabase) {
    const int32_t before = g().gNewCustomerCount;
    chooseType(f4().dbpush6);
    search("5570001");
    f4().nametxt.setText("new one");
    f4().address.setText("3 elm st");
    ok();
    EXPECT_FALSE(f4().Visible());
    auto r = record(kName557, "5570001");
    ASSERT_TRUE(r);
    EXPECT_EQ(*(*r)[1], "NEW ONE");
    EXPECT_EQ(*(*r)[2], "3 ELM ST");
    EXPECT_EQ(*(*r)[3], " ");
    EXPECT_EQ(*(*r)[4], " ");
    EXPECT_FALSE((*r)[5].has_value());
    EXPECT_EQ(g().gNewCustomerCount, before + 1);
    EXPECT_EQ(g().gCustomerOnFile, kTrue);
    EXPECT_FALSE(record(kName, "5570001"));

    // Empty name, addresses and comment become four blanks (print-and-continue adds whatever
    // the boxes hold).
    clear();
    chooseType(f4().dbpush5);
    f4().phonenum.setText("7480002");
    f1().AcceptCustomer();
    auto e = record(kName748, "7480002");
    ASSERT_TRUE(e);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(*(*e)[size_t(i)], " ");
    EXPECT_EQ(g().gNewCustomerCount, before + 2);
}

TEST_F(CustomersTest, MissingDatabaseIsNamedAndNothingIsCounted) {
    removeFile("c:\\tavolena\\quintaro\\name749.mdb");
    const int32_t before = g().gNewCustomerCount;
    chooseType(f4().dbpush6);
    answer();
    search("7490001");
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_NE(lastMessage()->text.find("name749.mdb"), std::string::npos) << lastMessage()->text;
    f4().nametxt.setText("LOST");
    answer();
    ok();  // the order goes on; the customer could not be stored
    EXPECT_FALSE(f4().Visible());
    EXPECT_EQ(g().gNewCustomerCount, before);
    EXPECT_EQ(g().gCustomerOnFile, kFalse);
}

TEST_F(CustomersTest, CountCorrectionLowersTheCountDownToOne) {
    chooseType(f4().dbpush6);
    search("1232222");  // FIRST: 2 -> 3
    ASSERT_EQ(f4().pcalls.Caption(), "3");
    f4().nametxt.setText("EDITED");
    ASSERT_EQ(click(f4().pcalls), "");
    EXPECT_EQ(f4().pcalls.Caption(), "2");
    EXPECT_EQ(f4().nametxt.Text(), "FIRST");
    ASSERT_EQ(click(f4().pcalls), "");
    ASSERT_EQ(click(f4().pcalls), "");  // 1 is never lowered
    EXPECT_EQ(f4().pcalls.Caption(), "1");
    EXPECT_EQ(*(*record(kName, "1232222"))[5], "1");

    // After a search that found nobody the correction does nothing.
    search("1230000");
    ASSERT_EQ(click(f4().pcalls), "");
    EXPECT_EQ(*(*record(kName, "1232222"))[5], "1");
}

TEST_F(CustomersTest, LookupSeesRecordsThatAnotherConnectionAdded) {
    chooseType(f4().dbpush6);
    search("7480001");
    writeTable(kName748, "name", {{{"cusphone", "7480077"}, {"cusname", "LATE"}}});
    search("7480077");
    EXPECT_EQ(f4().nametxt.Text(), "LATE");
    search("7480001");
    EXPECT_EQ(f4().pcalls.Caption(), "3");
}

TEST_F(CustomersTest, CallbackListMatchesWholeEntriesOnly) {
    const std::string list = "15551234,\r\n5550000,\r\n7481111,";
    EXPECT_FALSE(InCallbackList(list, "5551234"));
    EXPECT_TRUE(InCallbackList(list, "15551234"));
    EXPECT_TRUE(InCallbackList(list, "5550000"));
    EXPECT_TRUE(InCallbackList(list, "7481111"));
    EXPECT_FALSE(InCallbackList(list, "748111"));
    EXPECT_FALSE(InCallbackList("", "5551234"));
}

// A damaged name.mdb (random bytes over one of its pages): the lookup of a customer whose record
// lies there names the database instead of "Customer Not Found!!!", and the panel's Ok then
// adds nothing to it; the order goes on.
TEST_F(CustomersTest, ADamagedDatabaseIsNamedAndNothingIsAddedToIt) {
    ASSERT_TRUE(writeDamagedCustomers(hostPath(kName)));
    ASSERT_NE(integrityOf(hostPath(kName)), "ok");
    const DamagedCustomers customers = damagedCustomersOf(hostPath(kName));
    ASSERT_FALSE(customers.unreadable.empty());
    const int64_t before = rows(kName);
    const std::string known = customers.unreadable.front();

    chooseType(f4().dbpush6);
    answer();
    search(known);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "CUSTOMER DATABASE ERROR");
    EXPECT_NE(lastMessage()->text.find(kName), std::string::npos) << lastMessage()->text;
    EXPECT_NE(f4().Label19.Caption(), "Customer Not Found!!!");
    EXPECT_FALSE(f4().Label19.Visible());
    EXPECT_EQ(g().gCustomerOnFile, kFalse);

    f4().nametxt.setText("TYPED AGAIN");
    f4().address.setText("1 ELM ST");
    answer();
    ok();
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_NE(lastMessage()->text.find("not added"), std::string::npos) << lastMessage()->text;
    EXPECT_FALSE(f4().Visible());  // the order goes on without the customer stored
    EXPECT_EQ(rows(kName), before);

    // A customer on a sound page is found as ever, and Ok then updates only that one.
    clear();
    chooseType(f4().dbpush6);
    search(customers.readable.front());
    EXPECT_EQ(f4().Label19.Caption(), "Customer Found !!!");
}

// An order count that is no whole number from 0 to 32767 (another tool wrote it, or the file is
// damaged) is named with the customer and its database; it is neither shown as ORDER # nor
// written back, by the lookup or by the count correction.
TEST_F(CustomersTest, ADamagedOrderCountIsNamedNeverShownNorWrittenBack) {
    for (const char* count : {"-1e300", "1e300", "abc", "-1", "2.5", "32768", ""}) {
        removeFile(kName748);
        writeTable(kName748, "name",
                   {{{"cusphone", "7480001"}, {"cusname", "CARL"}, {"cusaddress", "1 MAIN ST"},
                     {"cusaddress2", " "}, {"comment", " "}, {"good_cust", std::string(count)}}});
        const std::vector<db::Value> stored = *record(kName748, "7480001");
        chooseType(f4().dbpush6);
        answer();
        search("7480001");
        ASSERT_NE(lastMessage(), nullptr) << count;
        EXPECT_EQ(lastMessage()->title, "CUSTOMER DATABASE ERROR");
        for (const char* part : {"7480001", kName748})
            EXPECT_NE(lastMessage()->text.find(part), std::string::npos) << lastMessage()->text;
        EXPECT_EQ(f4().Label19.Caption(), "Customer Found !!!");
        EXPECT_EQ(f4().nametxt.Text(), "CARL");
        EXPECT_EQ(f4().pcalls.Caption(), "") << count;
        answer();
        ASSERT_EQ(click(f4().pcalls), "");
        EXPECT_EQ(f4().pcalls.Caption(), "") << count;
        EXPECT_EQ(*record(kName748, "7480001"), stored) << count;
        clear();
    }
}

}  // namespace
}  // namespace tav::test
