#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/db/db.h"
#include "platform/text_encoding.h"
#include "support/damaged_database.h"

namespace fs = std::filesystem;
using tav::db::DataSource;
using tav::db::Recordset;
using tav::db::Value;

namespace {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tav-db-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs SQL directly on a file, as another tool would.
    void exec(const fs::path& file, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* msg = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
        std::string why = msg ? msg : "";
        sqlite3_free(msg);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << why;
    }
    std::string scalar(const fs::path& file, const std::string& sql, int column = 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
        std::string out = "<none>";
        if (s && sqlite3_step(s) == SQLITE_ROW)
            out = sqlite3_column_type(s, column) == SQLITE_NULL
                      ? "<null>"
                      : reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }

    // A name.mdb holding the given phone numbers in this order.
    fs::path customers(std::initializer_list<const char*> phones) {
        fs::path f = dir / "name.mdb";
        std::string err;
        EXPECT_TRUE(tav::db::ensureTable(f, "name", &err)) << err;
        DataSource ds;
        ds.setDatabaseName(f);
        ds.setRecordSource("name");
        EXPECT_TRUE(ds.Refresh()) << ds.error();
        int i = 0;
        for (const char* p : phones) {
            auto& rs = ds.recordset();
            rs.AddNew();
            rs.setField("cusphone", std::string(p));
            rs.setField("cusname", "CUSTOMER " + std::to_string(++i));
            EXPECT_TRUE(rs.Update(&err)) << err;
        }
        return f;
    }

    void openName(DataSource& ds, const fs::path& f) {
        ds.setDatabaseName(f);
        ds.setRecordSource("name");
        ASSERT_TRUE(ds.Refresh()) << ds.error();
    }

    fs::path dir;
};

std::vector<std::string> walk(Recordset& rs, const char* field) {
    std::vector<std::string> out;
    for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext()) out.push_back(rs.text(field));
    return out;
}

TEST_F(DbTest, StoredOrderMovesAndEnds) {
    auto f = customers({"5550003", "5550001", "5550002"});
    DataSource ds;
    openName(ds, f);
    auto& rs = ds.recordset();
    EXPECT_EQ(rs.RecordCount(), 3);
    // The first record is current after the open; order is the order of adding, not of value.
    EXPECT_FALSE(rs.atBOF());
    EXPECT_EQ(rs.text("cusphone"), "5550003");
    EXPECT_EQ(walk(rs, "cusphone"), (std::vector<std::string>{"5550003", "5550001", "5550002"}));
    EXPECT_TRUE(rs.atEOF());
    EXPECT_EQ(rs.field("cusphone"), std::nullopt);
    rs.MoveNext();  // past the end stays at the end
    EXPECT_TRUE(rs.atEOF());
    rs.MovePrevious();
    EXPECT_EQ(rs.text("cusphone"), "5550002");
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.atBOF());
    EXPECT_FALSE(rs.atEOF());
    rs.MoveNext();
    EXPECT_EQ(rs.text("cusphone"), "5550003");
    rs.MoveLast();
    EXPECT_EQ(rs.text("CusPhone"), "5550002");

    // An empty table is at both ends at once.
    exec(f, "DELETE FROM name");
    ASSERT_TRUE(ds.Refresh());
    EXPECT_TRUE(ds.recordset().atBOF());
    EXPECT_TRUE(ds.recordset().atEOF());
    EXPECT_EQ(ds.recordset().RecordCount(), 0);
}

TEST_F(DbTest, LongTableWalksBothWaysAndKeepsItsRowSet) {
    fs::path f = dir / "streets.mdb";
    ASSERT_TRUE(tav::db::ensureTable(f, "streets", nullptr));
    std::string sql = "BEGIN;";
    for (int i = 0; i < 150; ++i) sql += "INSERT INTO streets VALUES ('S" + std::to_string(i) + "');";
    exec(f, sql + "DELETE FROM streets WHERE street IN ('S10', 'S64', 'S65'); COMMIT;");
    DataSource ds;
    ds.setDatabaseName(f);
    ds.setRecordSource("streets");
    ASSERT_TRUE(ds.Refresh()) << ds.error();
    auto& rs = ds.recordset();
    EXPECT_EQ(rs.RecordCount(), 147);
    std::vector<std::string> expected;
    for (int i = 0; i < 150; ++i)
        if (i != 10 && i != 64 && i != 65) expected.push_back("S" + std::to_string(i));
    EXPECT_EQ(walk(rs, "street"), expected);
    std::vector<std::string> back;
    for (rs.MoveLast(); !rs.atBOF(); rs.MovePrevious()) back.push_back(rs.text("street"));
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, expected);

    // Rows another station adds after the open are not part of this cursor; its own are.
    exec(f, "INSERT INTO streets VALUES ('OTHER STATION')");
    rs.AddNew();
    rs.setField("street", std::string("OWN"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.RecordCount(), 148);
    EXPECT_FALSE(rs.FindFirst("street", "OTHER STATION"));
    ASSERT_TRUE(rs.FindFirst("street", "OWN"));
    rs.MoveLast();
    EXPECT_EQ(rs.text("street"), "OWN");
    ASSERT_TRUE(ds.Refresh());
    EXPECT_EQ(ds.recordset().RecordCount(), 149);
}

TEST_F(DbTest, NullsNumbersAndFieldNames) {
    auto f = customers({"5551234"});
    DataSource ds;
    openName(ds, f);
    auto& rs = ds.recordset();
    EXPECT_EQ(rs.field("good_cust"), std::nullopt);
    EXPECT_EQ(rs.field("comment"), std::nullopt);
    EXPECT_EQ(rs.field("no_such_field"), std::nullopt);
    EXPECT_EQ(rs.fieldNames(),
              (std::vector<std::string>{"cusphone", "cusname", "cusaddress", "cusaddress2", "comment", "good_cust"}));
    rs.Edit();
    rs.setField("Good_Cust", std::string("5"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.field("GOOD_CUST"), Value("5"));
    EXPECT_EQ(scalar(f, "SELECT typeof(good_cust) FROM name"), "integer");

    // Money columns give their shortest text.
    fs::path x = dir / "extra2.mdb";
    ASSERT_TRUE(tav::db::ensureTable(x, "items", nullptr));
    exec(x, "INSERT INTO items VALUES ('GARLIC', 4.50), ('WINGS', '5.00'), ('DIP', 0.75), ('FREE', 0), ('NONE', NULL)");
    DataSource ex;
    ex.setDatabaseName(x);
    ex.setRecordSource("ITEMS");
    ASSERT_TRUE(ex.Refresh()) << ex.error();
    EXPECT_EQ(walk(ex.recordset(), "price"), (std::vector<std::string>{"4.5", "5", "0.75", "0", ""}));
}

TEST_F(DbTest, AddEditCancelAndPersist) {
    auto f = customers({"5550001", "5550002"});
    DataSource ds;
    openName(ds, f);
    auto& rs = ds.recordset();

    // A new record becomes current and joins the cursor at its end.
    rs.AddNew();
    rs.setField("cusphone", std::string("5550009"));
    EXPECT_EQ(rs.text("cusphone"), "5550009");  // the pending value reads back
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.text("cusphone"), "5550009");
    EXPECT_EQ(rs.field("good_cust"), std::nullopt);
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.MovePrevious();
    EXPECT_EQ(rs.text("cusphone"), "5550002");

    // An edited record stays current.
    rs.Edit();
    rs.setField("cusaddress", std::string("12 MAIN ST"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.text("cusphone"), "5550002");
    EXPECT_EQ(rs.text("cusaddress"), "12 MAIN ST");

    // Cancel drops the change; so does moving away.
    rs.Edit();
    rs.setField("cusaddress", std::string("GONE"));
    rs.CancelUpdate();
    EXPECT_EQ(rs.text("cusaddress"), "12 MAIN ST");
    rs.AddNew();
    rs.setField("cusphone", std::string("5559999"));
    rs.MoveFirst();
    EXPECT_EQ(rs.RecordCount(), 3);

    // Null can be written back.
    rs.MoveLast();
    rs.Edit();
    rs.setField("cusname", std::nullopt);
    ASSERT_TRUE(rs.Update());

    // An unknown field fails the update, naming it, and keeps the pending change.
    rs.Edit();
    rs.setField("cusfax", std::string("1"));
    std::string err;
    EXPECT_FALSE(rs.Update(&err));
    EXPECT_NE(err.find("cusfax"), std::string::npos);
    rs.CancelUpdate();

    DataSource again;
    openName(again, f);
    EXPECT_EQ(walk(again.recordset(), "cusaddress"), (std::vector<std::string>{"", "12 MAIN ST", ""}));
    again.recordset().MoveLast();
    EXPECT_EQ(again.recordset().field("cusname"), std::nullopt);
    EXPECT_EQ(scalar(f, "SELECT count(*) FROM name"), "3");
}

TEST_F(DbTest, DeleteLeavesNoCurrentRecordUntilAMove) {
    auto f = customers({"1", "2", "3"});
    DataSource ds;
    openName(ds, f);
    auto& rs = ds.recordset();
    rs.MoveNext();
    ASSERT_TRUE(rs.Delete());
    EXPECT_EQ(rs.field("cusphone"), std::nullopt);
    EXPECT_EQ(rs.RecordCount(), 2);
    std::string err;
    EXPECT_FALSE(rs.Delete(&err));  // nothing current to delete
    rs.MoveNext();
    EXPECT_EQ(rs.text("cusphone"), "3");
    // Deleting the last record: the next move reaches the end.
    ASSERT_TRUE(rs.Delete());
    rs.MoveNext();
    EXPECT_TRUE(rs.atEOF());
    // Deleting, then moving back, reaches the record before.
    rs.MoveFirst();
    ASSERT_TRUE(rs.Delete());
    rs.MovePrevious();
    EXPECT_TRUE(rs.atBOF());
    EXPECT_EQ(scalar(f, "SELECT count(*) FROM name"), "0");
}

TEST_F(DbTest, FindFirstUsesStoredOrderAndExactText) {
    auto f = customers({"5550001", "5551234", "5551234 ", "5551234"});
    DataSource ds;
    openName(ds, f);
    auto& rs = ds.recordset();
    ASSERT_TRUE(rs.FindFirst("cusphone", "5551234"));
    EXPECT_EQ(rs.text("cusname"), "CUSTOMER 2");  // the first of two equal numbers
    ASSERT_TRUE(rs.FindFirst("CUSPHONE", "5551234 "));
    EXPECT_EQ(rs.text("cusname"), "CUSTOMER 3");
    rs.MoveNext();
    EXPECT_EQ(rs.text("cusname"), "CUSTOMER 4");

    EXPECT_FALSE(rs.FindFirst("cusphone", "555123"));
    EXPECT_TRUE(rs.atEOF());
    EXPECT_EQ(rs.field("cusname"), std::nullopt);
    EXPECT_FALSE(rs.FindFirst("nosuchfield", "1"));
    EXPECT_FALSE(rs.FindFirst("cusname", "customer 1"));  // case counts

    // The find is answered by the index.
    EXPECT_NE(scalar(f, "EXPLAIN QUERY PLAN SELECT rowid FROM name WHERE cusphone = '1' ORDER BY rowid", 3)
                  .find("name_cusphone"),
              std::string::npos);
}

TEST_F(DbTest, RefusalsNameTheFileAndTable) {
    std::string jet(64, '\0'), ace(64, '\0');
    jet.replace(0, 4, std::string("\0\1\0\0", 4));
    jet.replace(4, 15, "Standard Jet DB");
    ace.replace(4, 15, "Standard ACE DB");
    struct Case {
        const char* what;
        std::string content;  // "" = no file; "sqlite" = an SQLite file with another table
        const char* expected;
    };
    const Case cases[] = {
        {"missing file", "", "was not found"},
        {"jet file", jet, "Microsoft Access"},
        {"ace file", ace, "Microsoft Access"},
        {"not a database", "hello, this is a plain text file of some length .........", "not a database"},
        {"missing table", "sqlite", "holds no table \"name\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path f = dir / "NAME744.MDB";
        fs::remove(f);
        if (c.content == "sqlite")
            exec(f, "CREATE TABLE streets (street TEXT)");
        else if (!c.content.empty())
            std::ofstream(f, std::ios::binary) << c.content;
        DataSource ds;
        ds.setDatabaseName(f);
        ds.setRecordSource("name");
        ds.setDisplayName("C:\\TAVOLENA\\NAME744.MDB");
        EXPECT_FALSE(ds.Refresh());
        EXPECT_FALSE(ds.isOpen());
        EXPECT_NE(ds.error().find(c.expected), std::string::npos) << ds.error();
        EXPECT_NE(ds.error().find("C:\\TAVOLENA\\NAME744.MDB"), std::string::npos) << ds.error();
        EXPECT_EQ(fs::exists(f), !c.content.empty());  // a missing file is not created
        // A closed source is an empty cursor.
        EXPECT_TRUE(ds.recordset().atEOF());
        EXPECT_EQ(ds.recordset().field("cusphone"), std::nullopt);
        EXPECT_FALSE(ds.recordset().Update());
        if (!c.content.empty() && c.content != "sqlite") {
            // Nor does making the table overwrite an Access file or any other file.
            std::string err;
            EXPECT_FALSE(tav::db::ensureTable(f, "name", &err));
            EXPECT_NE(err.find(c.expected), std::string::npos) << err;
            std::ifstream in(f, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
        }
    }

    // A known table lacking one of its fields is refused by name.
    fs::path f = dir / "streets.mdb";
    exec(f, "CREATE TABLE streets (name TEXT)");
    DataSource ds;
    ds.setDatabaseName(f);
    ds.setRecordSource("streets");
    EXPECT_FALSE(ds.Refresh());
    EXPECT_NE(ds.error().find("\"street\""), std::string::npos) << ds.error();
}

TEST_F(DbTest, ForeignFileWithMoreOpens) {
    // Made by another tool: other tables, extra columns, other letter case, no index, WAL journal.
    fs::path f = dir / "scr1.mdb";
    exec(f,
         "PRAGMA journal_mode=WAL; CREATE TABLE notes (x); CREATE TABLE SCR1 (id INTEGER PRIMARY KEY, "
         "SELECNUM TEXT, colour TEXT, SelecNam TEXT, DDDD TEXT); INSERT INTO SCR1 VALUES (7, '1', 'red', ' SMALL', "
         "'9.99'), (3, '0', NULL, ' MEDIUM', NULL);");
    DataSource ds;
    ds.setDatabaseName(f);
    ds.setRecordSource("scr1");
    ASSERT_TRUE(ds.Refresh()) << ds.error();
    auto& rs = ds.recordset();
    EXPECT_EQ(walk(rs, "selecnam"), (std::vector<std::string>{" MEDIUM", " SMALL"}));  // rowid order
    EXPECT_EQ(rs.fieldNames().size(), 5u);
    rs.MoveFirst();
    EXPECT_EQ(rs.text("colour"), "");
    EXPECT_EQ(rs.text("id"), "3");
    ASSERT_TRUE(rs.FindFirst("dddd", "9.99"));
    EXPECT_EQ(rs.text("selecnum"), "1");
    ds.Close();
    EXPECT_FALSE(ds.isOpen());
    // The open set the rollback journal back.
    EXPECT_EQ(scalar(f, "PRAGMA journal_mode"), "delete");
    EXPECT_FALSE(fs::exists(dir / "scr1.mdb-wal"));
}

TEST_F(DbTest, DataNeverBecomesSql) {
    auto f = customers({"5550001"});
    DataSource ds;
    openName(ds, f);
    auto& rs = ds.recordset();
    const std::string weird = "O'Brien; DROP TABLE name; --\" ";
    rs.AddNew();
    rs.setField("cusphone", weird);
    rs.setField("cusname", weird);
    ASSERT_TRUE(rs.Update());
    ASSERT_TRUE(ds.Refresh());
    EXPECT_EQ(ds.recordset().RecordCount(), 2);
    ASSERT_TRUE(ds.recordset().FindFirst("cusphone", weird));
    EXPECT_EQ(ds.recordset().text("cusname"), weird);
    EXPECT_FALSE(ds.recordset().FindFirst("cusphone", "x' OR '1'='1"));
}

TEST_F(DbTest, TextTravelsAsUtf8InTheFile) {
    auto f = customers({});
    DataSource ds;
    openName(ds, f);
    const std::string name = "CAF\xC9 \x80 5 \x93Q\x94";  // É, €, curly quotes in Windows-1252
    ds.recordset().AddNew();
    ds.recordset().setField("cusname", name);
    ASSERT_TRUE(ds.recordset().Update());
    EXPECT_EQ(scalar(f, "SELECT cusname FROM name"), "CAF\xC3\x89 \xE2\x82\xAC 5 \xE2\x80\x9CQ\xE2\x80\x9D");
    ASSERT_TRUE(ds.Refresh());
    EXPECT_EQ(ds.recordset().text("cusname"), name);
    ASSERT_TRUE(ds.recordset().FindFirst("cusname", name));
}

TEST(TextEncoding, Cp1252AndUtf8) {
    struct Case {
        std::string cp1252, utf8;
    };
    const Case cases[] = {
        {"plain ASCII 123", "plain ASCII 123"},
        {"\x80", "\xE2\x82\xAC"},
        {"\xE9\xFF\xA0", "\xC3\xA9\xC3\xBF\xC2\xA0"},
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined bytes survive
        {"\x9F", "\xC5\xB8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tav::cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(tav::utf8ToCp1252(c.utf8), c.cp1252);
    }
    EXPECT_EQ(tav::utf8ToCp1252("\xE4\xB8\xAD x"), "? x");  // no such character in Windows-1252
    EXPECT_EQ(tav::utf8ToCp1252("caf\xE9"), "caf\xE9");     // a stray Latin-1 byte is kept
    EXPECT_EQ(tav::utf8ToCp1252("\xC0\xAF"), "\xC0\xAF");   // an overlong form is no character
}

TEST_F(DbTest, SchemasAndEnsureTable) {
    EXPECT_EQ(tav::db::schemaOf("nosuch"), "");
    EXPECT_NE(tav::db::schemaOf("sales").find("\"date\" TEXT"), std::string::npos);
    for (const char* t : {"name", "streets", "scr1", "scr2", "scr3", "items", "sales"}) {
        SCOPED_TRACE(t);
        fs::path f = dir / (std::string(t) + ".mdb");
        std::string err;
        ASSERT_TRUE(tav::db::ensureTable(f, t, &err)) << err;
        DataSource ds;
        ds.setDatabaseName(f);
        ds.setRecordSource(t);
        ASSERT_TRUE(ds.Refresh()) << ds.error();
        EXPECT_EQ(ds.recordset().RecordCount(), 0);
    }
    EXPECT_EQ(scalar(dir / "streets.mdb", "SELECT name FROM sqlite_master WHERE type='index'"), "streets_street");

    // The sales date stays the text the day end wrote.
    DataSource sales;
    sales.setDatabaseName(dir / "sales.mdb");
    sales.setRecordSource("sales");
    ASSERT_TRUE(sales.Refresh());
    auto& rs = sales.recordset();
    rs.AddNew();
    rs.setField("date", std::string("05/19/2011"));
    rs.setField("sales", std::string("30.00"));
    rs.setField("gst", std::string("3.90"));
    rs.setField("pst", std::string("0"));
    rs.setField("num_of_orders", std::string("3"));
    ASSERT_TRUE(rs.Update());
    ASSERT_TRUE(sales.Refresh());
    EXPECT_EQ(rs.text("Date"), "05/19/2011");
    EXPECT_EQ(rs.text("sales"), "30");
    EXPECT_EQ(rs.text("gst"), "3.9");
    EXPECT_EQ(rs.text("NUM_OF_ORDERS"), "3");

    // An existing table is kept as it stands; an unknown table is refused.
    fs::path custom = dir / "own.mdb";
    exec(custom, "CREATE TABLE name (cusphone TEXT, cusname TEXT, cusaddress TEXT, cusaddress2 TEXT, comment TEXT, "
                 "good_cust INTEGER, extra TEXT); INSERT INTO name (cusphone) VALUES ('1');");
    ASSERT_TRUE(tav::db::ensureTable(custom, "name", nullptr));
    EXPECT_EQ(scalar(custom, "SELECT count(*) FROM name"), "1");
    std::string err;
    EXPECT_FALSE(tav::db::ensureTable(custom, "nosuch", &err));
    EXPECT_FALSE(err.empty());
}

// A database with a damaged page: every read that reaches the page fails and says so; none of
// them is taken for "no such record" or "no more records". Reads that avoid the page go on.
TEST_F(DbTest, AFailedReadIsNeverTheEndOfTheRows) {
    const fs::path f = dir / "name.mdb";
    ASSERT_TRUE(tav::test::writeDamagedCustomers(f));
    ASSERT_NE(tav::test::integrityOf(f), "ok");
    const auto customers = tav::test::damagedCustomersOf(f);
    ASSERT_FALSE(customers.unreadable.empty());
    ASSERT_FALSE(customers.readable.empty());

    DataSource ds;
    ds.setDisplayName("c:\\tavolena\\quintaro\\name.mdb");
    openName(ds, f);
    Recordset& rs = ds.recordset();
    auto expectFailed = [&](const char* how) {
        EXPECT_NE(rs.readError().find("c:\\tavolena\\quintaro\\name.mdb"), std::string::npos) << how << ": " << rs.readError();
        EXPECT_NE(rs.readError().find("cannot be read"), std::string::npos) << how << ": " << rs.readError();
        EXPECT_EQ(rs.field("cusphone"), std::nullopt) << how;
    };
    EXPECT_FALSE(rs.FindFirst("cusphone", customers.unreadable.front()));
    expectFailed("find");
    // A find that reads sound pages answers, and forgets the earlier failure.
    EXPECT_TRUE(rs.FindFirst("cusphone", customers.readable.front()));
    EXPECT_EQ(rs.readError(), "");
    EXPECT_EQ(rs.text("cusphone"), customers.readable.front());

    struct Walk {
        const char* how;
        std::function<void()> first, next;
        std::function<bool()> ended;
    } walks[] = {
        {"forward", [&] { rs.MoveFirst(); }, [&] { rs.MoveNext(); }, [&] { return rs.atEOF(); }},
        {"backward", [&] { rs.MoveLast(); }, [&] { rs.MovePrevious(); }, [&] { return rs.atBOF(); }},
        {"search", [&] { rs.FindFirstContaining({"cusname"}, "CUSTOMER"); },
         [&] { rs.FindNextContaining({"cusname"}, "CUSTOMER"); }, [&] { return rs.atEOF(); }},
    };
    for (const Walk& w : walks) {
        int visited = 0;
        for (w.first(); !w.ended(); w.next()) ++visited;
        EXPECT_LT(visited, tav::test::kDamagedFixtureCustomers) << w.how;
        expectFailed(w.how);
    }
    // A failed walk leaves the cursor where a new one can start.
    rs.MoveFirst();
    EXPECT_EQ(rs.readError(), "");
    EXPECT_EQ(rs.text("cusphone"), tav::test::damagedFixturePhone(0));
}

}  // namespace

// A walk of many blocks that reads one field, then others late in the walk; edits and deletes
// along the way; what an edit wrote reads back as the file keeps it.
TEST_F(DbTest, LongWalkWithLateFieldsEditsAndDeletes) {
    fs::path f = dir / "name.mdb";
    ASSERT_TRUE(tav::db::ensureTable(f, "name", nullptr));
    std::string sql = "BEGIN;";
    for (int i = 0; i < 3000; ++i)
        sql += "INSERT INTO name (cusphone, cusname, good_cust) VALUES ('" + std::to_string(1000000 + i) +
               "', 'N" + std::to_string(i) + "', " + (i % 5 ? std::to_string(i) : "NULL") + ");";
    exec(f, sql + "COMMIT;");
    DataSource ds;
    openName(ds, f);
    auto& rs = ds.recordset();
    int n = 0, deleted = 0;
    ASSERT_TRUE(rs.BeginTrans());
    for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext(), ++n) {
        ASSERT_EQ(rs.text("cusphone"), std::to_string(1000000 + n + deleted));
        const int i = n + deleted;
        if (i % 700 == 699) {  // a field the walk has not read yet
            EXPECT_EQ(rs.text("cusname"), "N" + std::to_string(i));
            EXPECT_EQ(rs.field("good_cust"), i % 5 ? Value(std::to_string(i)) : std::nullopt);
        }
        if (i % 5 == 0) {
            rs.Edit();
            rs.setField("good_cust", std::string("0"));
            ASSERT_TRUE(rs.Update());
            EXPECT_EQ(rs.text("good_cust"), "0");
            EXPECT_EQ(rs.text("cusname"), "N" + std::to_string(i));
        }
        if (i % 7 == 3) {
            ASSERT_TRUE(rs.Delete());
            ++deleted;
            --n;
        }
    }
    ASSERT_TRUE(rs.CommitTrans());
    EXPECT_EQ(n + deleted, 3000);
    EXPECT_EQ(rs.RecordCount(), 3000 - deleted);
    EXPECT_EQ(scalar(f, "SELECT count(*) FROM name WHERE good_cust IS NULL"), "0");
    EXPECT_EQ(scalar(f, "SELECT count(*) FROM name"), std::to_string(3000 - deleted));

    // Deleted in the middle of a block: the moves go on to its neighbours both ways.
    rs.MoveFirst();
    for (int i = 0; i < 90; ++i) rs.MoveNext();
    const std::string before = rs.text("cusphone");
    rs.MoveNext();
    rs.MoveNext();
    const std::string after = rs.text("cusphone");
    rs.MovePrevious();
    ASSERT_TRUE(rs.Delete());
    rs.MovePrevious();
    EXPECT_EQ(rs.text("cusphone"), before);
    rs.MoveNext();
    EXPECT_EQ(rs.text("cusphone"), after);

    // Texts a numeric field changes read back as stored: a money field keeps 4.5, not "4.50".
    fs::path x = dir / "extra2.mdb";
    ASSERT_TRUE(tav::db::ensureTable(x, "items", nullptr));
    exec(x, "INSERT INTO items VALUES ('GARLIC', 4)");
    DataSource ex;
    ex.setDatabaseName(x);
    ex.setRecordSource("items");
    ASSERT_TRUE(ex.Refresh());
    for (const auto& [written, read] : std::vector<std::pair<std::string, std::string>>{
             {"4.50", "4.5"}, {"007", "7"}, {"12", "12"}, {"-3", "-3"}, {"FREE", "FREE"}, {" 5", "5"}}) {
        ex.recordset().Edit();
        ex.recordset().setField("price", written);
        ASSERT_TRUE(ex.recordset().Update());
        EXPECT_EQ(ex.recordset().text("price"), read) << written;
    }
}

TEST_F(DbTest, BatchIsWrittenWholeOrDropped) {
    auto f = customers({"1", "2", "3"});
    DataSource ds;
    openName(ds, f);
    auto& rs = ds.recordset();

    // Dropped: the file and the cursor as before.
    ASSERT_TRUE(rs.BeginTrans());
    rs.Edit();
    rs.setField("cusname", std::string("CHANGED"));
    ASSERT_TRUE(rs.Update());
    rs.MoveNext();
    ASSERT_TRUE(rs.Delete());
    rs.AddNew();
    rs.setField("cusphone", std::string("4"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.Rollback();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(walk(rs, "cusname"), (std::vector<std::string>{"CUSTOMER 1", "CUSTOMER 2", "CUSTOMER 3"}));
    EXPECT_EQ(scalar(f, "SELECT count(*) FROM name"), "3");

    // Committed: another connection sees every change.
    ASSERT_TRUE(rs.BeginTrans());
    rs.MoveFirst();
    rs.Edit();
    rs.setField("cusname", std::string("CHANGED"));
    ASSERT_TRUE(rs.Update());
    rs.MoveLast();
    ASSERT_TRUE(rs.Delete());
    std::string err;
    ASSERT_TRUE(rs.CommitTrans(&err)) << err;
    EXPECT_EQ(scalar(f, "SELECT group_concat(cusname) FROM name"), "CHANGED,CUSTOMER 2");
    EXPECT_TRUE(rs.CommitTrans());  // nothing pending

    // A batch left open when the source closes is dropped.
    ASSERT_TRUE(rs.BeginTrans());
    rs.MoveFirst();
    ASSERT_TRUE(rs.Delete());
    ds.Close();
    EXPECT_EQ(scalar(f, "SELECT count(*) FROM name"), "2");
}

TEST_F(DbTest, FindContainingInStoredOrder) {
    auto f = customers({"1", "2", "3", "4", "5"});
    exec(f,
         "UPDATE name SET cusaddress = CASE cusphone WHEN '1' THEN '12 MAIN ST' WHEN '2' THEN '4 main st' "
         "WHEN '3' THEN NULL WHEN '4' THEN '9 ELM ST' ELSE '7 MAINE RD' END;"
         "UPDATE name SET cusname = 'ROMAIN' WHERE cusphone = '4'");
    DataSource ds;
    openName(ds, f);
    auto& rs = ds.recordset();
    const std::vector<std::string> fields = {"cusname", "CUSADDRESS"};
    std::vector<std::string> found;
    for (bool ok = rs.FindFirstContaining(fields, "MAIN"); ok; ok = rs.FindNextContaining(fields, "MAIN"))
        found.push_back(rs.text("cusphone"));
    EXPECT_EQ(found, (std::vector<std::string>{"1", "4", "5"}));  // case counts, Null holds nothing
    EXPECT_TRUE(rs.atEOF());
    EXPECT_FALSE(rs.FindNextContaining(fields, "MAIN"));

    // A find starts over from the first record; a move after it goes to the next record.
    ASSERT_TRUE(rs.FindFirstContaining(fields, "MAIN"));
    rs.MoveNext();
    EXPECT_EQ(rs.text("cusphone"), "2");
    ASSERT_TRUE(rs.FindNextContaining(fields, "MAIN"));
    EXPECT_EQ(rs.text("cusphone"), "4");
    EXPECT_EQ(rs.text("cusname"), "ROMAIN");
    // Every text holds the empty text; a record deleted after the find is passed over.
    ASSERT_TRUE(rs.FindFirstContaining({"cusaddress"}, ""));
    ASSERT_TRUE(rs.Delete());
    ASSERT_TRUE(rs.FindNextContaining({"cusaddress"}, ""));
    EXPECT_EQ(rs.text("cusphone"), "2");
    ASSERT_TRUE(rs.FindNextContaining({"cusaddress"}, ""));
    EXPECT_EQ(rs.text("cusphone"), "4");
    EXPECT_FALSE(rs.FindFirstContaining({"nosuchfield"}, "MAIN"));

    // A numeric field is read as the program reads it.
    fs::path x = dir / "extra2.mdb";
    ASSERT_TRUE(tav::db::ensureTable(x, "items", nullptr));
    exec(x, "INSERT INTO items VALUES ('GARLIC', 4.50), ('WINGS', 5), ('DIP', 0.45)");
    DataSource ex;
    ex.setDatabaseName(x);
    ex.setRecordSource("items");
    ASSERT_TRUE(ex.Refresh());
    ASSERT_TRUE(ex.recordset().FindFirstContaining({"price"}, ".5"));
    EXPECT_EQ(ex.recordset().text("name"), "GARLIC");
    EXPECT_FALSE(ex.recordset().FindNextContaining({"price"}, ".5"));
}
