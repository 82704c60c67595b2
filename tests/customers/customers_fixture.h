/*
 * Puts known customers, streets and phone prefixes on disk, starts the program on them and gives
 * the tests helpers to work the customer panel and check what was stored. SetUp writes the data
 * files before the start, so the program finds them in place. The panel helpers go through
 * simulated clicks, while the database helpers open the files on their own and so see stored
 * values instead of what the screen shows. Bills are not part of the setup: a test that needs
 * orders.dat writes it itself before the step that reads it.
 */
#pragma once
// A started minimal shop with customer databases of our own: prefixes 744, 748, 749 in the
// first three places, two blank ones and 557 in the sixth; name.mdb and the prefix databases
// hold the customers below; the street list holds fifteen streets.

#include <optional>
#include <string>
#include <vector>

#include "customers/Form4.h"
#include "customers/customers.h"
#include "order_screen/Form1.h"
#include "platform/db/db.h"
#include "platform/files/record_file.h"
#include "platform/forms/user_input.h"
#include "program/order_record.h"
#include "program/vb.h"
#include "support/program_fixture.h"

namespace tav::test {

class CustomersTest : public ProgramFixture {
protected:
    // Paths as the program writes them; code that opens a database directly must pass them through
    // hostPath first.
    static constexpr const char* kName = "c:\\tavolena\\quintaro\\name.mdb";
    static constexpr const char* kName748 = "c:\\tavolena\\quintaro\\name748.mdb";
    static constexpr const char* kName557 = "c:\\tavolena\\quintaro\\name557.mdb";

    void SetUp() override {
        layOutMinimalShop();
        // Three characters for each place: 744, 748 and 749 fill the first nine, six blanks make
        // places four and five empty, and 557 takes characters 16 to 18.
        writeFile(std::string(kData) + "customer.dat", "744748749      557");
        // Each row after the first serves an edge case: a number stored with a trailing blank,
        // null columns, one number held by two records, and a count of 32767, the largest a signed
        // 16-bit integer can hold.
        writeTable(kName, "name",
                   {{{"cusphone", "1231234"}, {"cusname", "ANNA BELL"}, {"cusaddress", "5 ELM ST"},
                     {"cusaddress2", "APT 9"}, {"comment", "RING TWICE\r\nSIDE DOOR"}, {"good_cust", "5"}},
                    {{"cusphone", "1235555 "}, {"cusname", "TRAILING"}, {"good_cust", "3"}},
                    {{"cusphone", "1239999"}, {"cusname", "BOB NULLS"}, {"cusaddress", "7 OAK AVE"},
                     {"cusaddress2", std::nullopt}, {"comment", " "}, {"good_cust", std::nullopt}},
                    {{"cusphone", "1232222"}, {"cusname", "FIRST"}, {"good_cust", "2"}},
                    {{"cusphone", "1232222"}, {"cusname", "SECOND"}, {"good_cust", "7"}},
                    {{"cusphone", "1233333"}, {"cusname", "MAX COUNT"}, {"good_cust", "32767"}}});
        writeTable(kName748, "name",
                   {{{"cusphone", "7480001"}, {"cusname", "CARL"}, {"cusaddress", "1 MAIN ST"},
                     {"cusaddress2", " "}, {"comment", " "}, {"good_cust", "1"}}});
        // Empty tables, so a test can tell a record added to one of these databases from one that
        // was already there.
        writeTable(kName557, "name", {});
        writeTable("c:\\tavolena\\quintaro\\name744.mdb", "name", {});
        writeTable("c:\\tavolena\\quintaro\\name749.mdb", "name", {});
        // Enough streets after these that the lists scroll them to their tops.
        std::vector<Row> streets = {{{"street", "MAPLE ST"}}, {{"street", "MACLEAN"}}, {{"street", "MAIN ST"}},
                                    {{"street", "ELM ST"}}, {{"street", "OAK AVE"}}};
        for (const char* s : {"PARK RD", "PINE ST", "QUEEN ST", "RIVER RD", "SPRUCE ST", "TEMPLE ST",
                              "UNION ST", "VALLEY RD", "WILLOW ST", "YORK ST"})
            streets.push_back({{"street", s}});
        writeTable(std::string(kData) + "streets.mdb", "streets", streets);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // program that did not start or a hidden panel.
        ASSERT_TRUE(start());
        ASSERT_TRUE(f4().Visible());
    }

    Form4& f4() { return p().form<Form4>(); }
    Form1& f1() { return p().form<Form1>(); }

    // The first record of a number in a database, field by field (nullopt: no such record).
    std::optional<std::vector<db::Value>> record(const std::string& database, const std::string& phone) {
        // A new data source for each call, so the values are read afresh after the program has
        // saved.
        db::DataSource ds;
        ds.setDatabaseName(hostPath(database));
        ds.setRecordSource("name");
        EXPECT_TRUE(ds.Refresh()) << ds.error();
        if (!ds.recordset().FindFirst("cusphone", phone)) return std::nullopt;
        std::vector<db::Value> v;
        for (const char* f : {"cusphone", "cusname", "cusaddress", "cusaddress2", "comment", "good_cust"})
            v.push_back(ds.recordset().field(f));
        // Callers pick fields by position in the list above: 1 is the name, 2 the address, 5 the
        // count. An empty result means no such record, while an empty value inside it means a null
        // column.
        return v;
    }
    int64_t rows(const std::string& database) {
        db::DataSource ds;
        ds.setDatabaseName(hostPath(database));
        ds.setRecordSource("name");
        EXPECT_TRUE(ds.Refresh()) << ds.error();
        return ds.recordset().RecordCount();
    }

    // The panel as a user works it.
    void chooseType(forms::CommandButton& b) { ASSERT_EQ(forms::user::click(b), ""); }
    // Sets the number and clicks the search button. The ASSERT returns from this helper only, so
    // the calling test goes on after a failure.
    void search(const std::string& phone) {
        f4().phonenum.setText(phone);
        ASSERT_EQ(forms::user::click(f4().dbpushpic4), "");
    }
    void ok() { ASSERT_EQ(forms::user::click(f4().dbpushok), ""); }
    // Cancel sits on Form4, so when that panel is hidden it is first brought back with the button
    // on Form1. This lets a test call clear() from either screen.
    void clear() {
        if (!f4().Visible()) {
            ASSERT_EQ(forms::user::click(f1().dbpush_smlpic), "");
        }
        ASSERT_EQ(forms::user::click(f4().cancel), "");
    }

    // orders.dat with one bill per entry: phone, order type, name, time "HH:MM".
    struct Bill {
        std::string phone, type, name, time;
    };
    // Replaces the whole file. Bill numbers follow the position in the list, so the third entry is
    // bill 3; a blank entry still uses up a number.
    void writeOrders(const std::vector<Bill>& bills) {
        std::string bytes;
        for (size_t i = 0; i < bills.size(); ++i) {
            OrderRecord r;
            r.BillNo = vb::Fixed(std::to_string(i + 1), 3);
            r.Phone = vb::Fixed(bills[i].phone, 11);
            r.OrderType = vb::Fixed(bills[i].type, 15);
            r.CustomerName = vb::Fixed(bills[i].name, 29);
            // Differs on purpose from the addresses in the customer databases, so a test can tell
            // which source a shown address came from.
            r.Address = vb::Fixed("9 PINE ST", 29);
            r.TimeEntered = vb::Fixed(bills[i].time, 10);
            bytes += r.encode();
        }
        writeFile(std::string(kData) + "orders.dat", bytes);
    }
};

}  // namespace tav::test
