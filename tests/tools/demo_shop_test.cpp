// The demo shop: laid out in a temporary root and read back in the files' own formats.

#include "demo_shop/demo_shop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "back_office/password.h"
#include "back_office/saleshis.h"
#include "customers/Form2.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/db/db.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"
#include "platform/forms/user_input.h"
#include "startup/startup.h"
#include "program/vb.h"
#include "support/program_fixture.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

fs::path freshRoot(const std::string& tag) {
    fs::path p = fs::temp_directory_path() / ("tav_demo_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    return p;
}

class DemoShop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root_ = freshRoot("shop");
        demo::Options o;
        o.year = 2026, o.month = 5, o.day = 14;
        std::string err;
        ok_ = demo::layOutDemoShop(root_, o, &err, &laidOut_);
        error_ = err;
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }
    void SetUp() override { ASSERT_TRUE(ok_) << error_; }

    static fs::path station() { return root_ / "c/tavolena/quintaro"; }
    static fs::path data() { return root_ / "c/tavolena/data"; }

    static std::vector<std::string> lines(const fs::path& p) {
        auto l = files::readLines(p);
        EXPECT_TRUE(l.has_value()) << p;
        return l.value_or(std::vector<std::string>{});
    }
    static std::string value(const std::string& line) {
        auto eq = line.find('=');
        return eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
    static std::string record(const fs::path& p, size_t length, int64_t n) {
        auto f = files::RecordFile::open(p, length);
        std::string rec;
        EXPECT_TRUE(f && f->get(n, rec)) << p;
        return rec;
    }
    // Every row of one column of a table.
    static std::vector<std::string> column(const fs::path& p, const std::string& table,
                                           const std::string& field) {
        db::DataSource ds;
        ds.setDatabaseName(p);
        ds.setRecordSource(table);
        std::vector<std::string> out;
        EXPECT_TRUE(ds.Refresh()) << p << ": " << ds.error();
        if (!ds.isOpen()) return out;
        auto& rs = ds.recordset();
        for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext()) out.push_back(rs.text(field));
        ds.Close();
        return out;
    }

    static inline fs::path root_;
    static inline bool ok_ = false;
    static inline std::string error_;
    static inline std::vector<std::string> laidOut_;
};

TEST_F(DemoShop, StationSettingsReadByPosition) {
    auto sys = lines(station() / "system.dat");
    ASSERT_EQ(sys.size(), 17u);
    EXPECT_EQ(value(sys[1]), "c:\\tavolena\\data\\");
    EXPECT_EQ(value(sys[2]), "1");   // server
    EXPECT_EQ(value(sys[7]), "on");  // sales history
    EXPECT_EQ(value(sys[8]), "Pizza");
    EXPECT_NE(value(sys[12]).find("~~address~~"), std::string::npos);
    EXPECT_EQ(value(sys[13]), "xdg-open");
    EXPECT_EQ(value(sys[15]), "yes");  // 2-4-1 button

    auto tmu = lines(station() / "tmu200.dat");
    ASSERT_EQ(tmu.size(), 6u);
    EXPECT_EQ(value(tmu[2]), "Courier New");
    EXPECT_EQ(value(tmu[3]), "10");
    EXPECT_EQ(value(tmu[4]), "yes");
    EXPECT_EQ(value(tmu[5]), "LPT1");

    auto store = lines(station() / "store.dat");
    ASSERT_EQ(store.size(), 4u);
    EXPECT_EQ(value(store[1]), "Quintaro Pizza");
    EXPECT_EQ(value(store[3]), "555-0142");

    // Files end their lines with CR LF.
    auto bytes = files::readAll(station() / "store.dat").value_or("");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_F(DemoShop, FixedRecordsAtTheirOffsets) {
    EXPECT_EQ(record(data() / "taxes.dat", 8, 1).substr(4, 4), "0.13");
    // One tax: the bill prints no line of the second, so it is 0.00.
    EXPECT_EQ(record(data() / "taxes.dat", 8, 2).substr(4, 4), "0.00");
    // The shop's three exchanges, three blank places.
    EXPECT_EQ(record(data() / "customer.dat", 18, 1), "744748749         ");

    EXPECT_EQ(fs::file_size(data() / "page1.dat"), 112u * 22);
    // Element 8 (record 9) is the plain LARGE pizza; element 111 the last "-->" pizza, XL,
    // priced at what it adds to the plain XL: 28.99 - 17.99.
    EXPECT_EQ(files::field::getI64(record(data() / "page1.dat", 22, 9), 14), 149900);
    EXPECT_EQ(files::field::getI64(record(data() / "page1.dat", 22, 112), 14), 110000);

    std::string print = record(data() / "print.dat", 119, 1);
    EXPECT_EQ(fs::file_size(data() / "print.dat"), 119u);
    EXPECT_EQ(files::field::getI16(print, 117), 5);

    EXPECT_EQ(fs::file_size(data() / "misc.dat"), 24u * 20);
    EXPECT_EQ(record(data() / "misc.dat", 20, 1), std::string("WELL DONE") + std::string(11, ' '));
    EXPECT_EQ(record(data() / "rtd.dat", 3, 1), "0  ");
}

TEST_F(DemoShop, SettingsFilesHoldTheLinesTheirLoadersNeed) {
    struct Case {
        const char* file;
        size_t minLines, maxLines;
    };
    // Fixed-line files hold at least their last fixed line; list files stay within their tables.
    const Case cases[] = {
        {"pizzapri.dat", 5, 5},  {"241spec.dat", 7, 7},    {"percent.dat", 3, 3},
        {"promo.dat", 6, 100},   {"redprint.dat", 5, 5},   {"discount.dat", 49, 49},
        {"drinks1.dat", 2, 52},  {"special.dat", 2, 100},  {"twinsp.dat", 2, 26},
        {"drivers.dat", 2, 100}, {"xtra_top.dat", 2, 100},
    };
    for (const auto& c : cases) {
        auto l = lines(data() / c.file);
        EXPECT_GE(l.size(), c.minLines) << c.file;
        EXPECT_LE(l.size(), c.maxLines) << c.file;
    }
    // Every data line of the priced files has a name of at most 20 characters and a price.
    for (const char* f : {"discount.dat", "drinks1.dat", "special.dat", "twinsp.dat"}) {
        auto l = lines(data() / f);
        for (size_t i = 1; i < l.size(); ++i) {
            auto eq = l[i].find('=');
            ASSERT_NE(eq, std::string::npos) << f << ": " << l[i];
            if (std::string(f) != "discount.dat") {
                EXPECT_LE(eq, 20u) << f << ": " << l[i];
            }
        }
    }
    for (const auto& g : lines(data() / "xtra_top.dat")) EXPECT_LE(g.size(), 19u) << g;
    EXPECT_EQ(value(lines(data() / "redprint.dat")[2]), "** NO");
}

TEST_F(DemoShop, PasswordsScrambledAndOwnerOnly) {
    struct stat st {};
    ASSERT_EQ(::stat((data() / "password.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto l = lines(data() / "password.dat");
    ASSERT_EQ(l.size(), 2u);
    std::string pw;
    ASSERT_EQ(l[0].size(), 20u);
    EXPECT_EQ(l[0].find_first_not_of("0123456789"), std::string::npos);
    ASSERT_TRUE(DecodePasswordLine(l[0], pw));
    EXPECT_EQ(pw, demo::kManagerPassword);
    ASSERT_TRUE(DecodePasswordLine(l[1], pw));
    EXPECT_EQ(pw, demo::kRecallPassword);
}

TEST_F(DemoShop, MenuTablesFitTheirPages) {
    auto pizza = column(data() / "scr1.mdb", "scr1", "selecnam");
    ASSERT_EQ(pizza.size(), 55u);
    EXPECT_EQ(std::vector<std::string>(pizza.begin(), pizza.begin() + 4),
              (std::vector<std::string>{" SMALL", " MEDIUM", " LARGE", " EXTRA LARGE"}));
    EXPECT_EQ(column(data() / "scr1.mdb", "scr1", "dddd")[46], "4.99");

    struct Page {
        const char* file;
        const char* table;
        const char* field;
        size_t maxRows, caption;
    };
    const Page pages[] = {
        {"scr1.mdb", "scr1", "selecnam", 55, 13},
        {"scr2.mdb", "scr2", "secnam", 40, 10},
        {"SCR3.MDB", "scr3", "TRDnam", 40, 14},
        {"scr4.mdb", "scr3", "TRDnam", 40, 14},
    };
    for (const auto& p : pages) {
        auto names = column(data() / p.file, p.table, p.field);
        EXPECT_GE(names.size(), 10u) << p.file;
        EXPECT_LE(names.size(), p.maxRows) << p.file;
        for (const auto& n : names) EXPECT_LE(n.size(), p.caption) << p.file << ": " << n;
    }
    for (const char* x : {"extra2.mdb", "extra3.mdb", "extra4.mdb"})
        EXPECT_FALSE(column(data() / x, "items", "name").empty()) << x;
    // A currency price comes back in its shortest form.
    EXPECT_EQ(column(data() / "extra2.mdb", "items", "price")[2], "1.5");
}

// Pricing finds size lines by the words SMALL, MEDIUM and LARGE anywhere in a line, and
// special lines by their text followed by "," anywhere in the specials' names: no other item
// may look like either.
TEST_F(DemoShop, NoItemPosesAsASizeOrASpecial) {
    std::string specialNames;
    for (const char* f : {"special.dat", "twinsp.dat"}) {
        auto l = lines(data() / f);
        for (size_t i = 1; i < l.size(); ++i)
            specialNames += l[i].substr(0, l[i].find('=')).substr(0, 20) + ",";
    }
    std::vector<std::string> items;
    auto pizza = column(data() / "scr1.mdb", "scr1", "selecnam");
    items.insert(items.end(), pizza.begin() + 4, pizza.end());
    for (const auto& [file, table, field] :
         {std::tuple{"scr2.mdb", "scr2", "secnam"}, std::tuple{"SCR3.MDB", "scr3", "TRDnam"},
          std::tuple{"scr4.mdb", "scr3", "TRDnam"}}) {
        auto names = column(data() / file, table, field);
        items.insert(items.end(), names.begin(), names.end());
    }
    auto drinks = lines(data() / "drinks1.dat");
    for (size_t i = 1; i < drinks.size(); ++i)
        items.push_back(drinks[i].substr(0, drinks[i].find('=')));
    for (const auto& item : items) {
        for (const char* word : {"SMALL", "MEDIUM", "LARGE"})
            EXPECT_EQ(item.find(word), std::string::npos) << item;
        EXPECT_EQ(specialNames.find(item + ","), std::string::npos) << item;
    }
}

TEST_F(DemoShop, CustomersStreetsAndSales) {
    // The customers are in the four databases the maintenance screen reaches and no other:
    // the shop's three exchanges and name.mdb for every other number.
    std::vector<std::string> customerFiles;
    for (const auto& e : fs::directory_iterator(station()))
        if (e.path().filename().string().rfind("name", 0) == 0)
            customerFiles.push_back(e.path().filename().string());
    std::sort(customerFiles.begin(), customerFiles.end());
    EXPECT_EQ(customerFiles, (std::vector<std::string>{"name.mdb", "name744.mdb", "name748.mdb",
                                                       "name749.mdb"}));
    for (const char* prefix : {"744", "748", "749"}) {
        auto phones =
            column(station() / ("name" + std::string(prefix) + ".mdb"), "name", "cusphone");
        EXPECT_GE(phones.size(), 4u) << prefix;
        for (const auto& p : phones) {
            EXPECT_EQ(p.size(), 7u);
            EXPECT_EQ(p.substr(0, 3), prefix);
        }
    }
    auto others = column(station() / "name.mdb", "name", "cusphone");
    EXPECT_GE(others.size(), 4u);
    for (const auto& p : others) {
        EXPECT_EQ(p.size(), 7u);
        EXPECT_TRUE(p.substr(0, 3) != "744" && p.substr(0, 3) != "748" && p.substr(0, 3) != "749")
            << p;
    }
    db::DataSource ds;
    ds.setDatabaseName(station() / "name.mdb");
    ds.setRecordSource("name");
    ASSERT_TRUE(ds.Refresh()) << ds.error();
    ASSERT_TRUE(ds.recordset().FindFirst("cusphone", demo::kKnownCustomerPhone));
    EXPECT_EQ(ds.recordset().text("cusname"), "MARIA ROSSI");
    EXPECT_NE(ds.recordset().text("comment").find("\r\n"), std::string::npos);
    ds.Close();

    auto streets = column(data() / "streets.mdb", "streets", "street");
    EXPECT_EQ(streets.size(), 320u);
    for (const auto& s : streets) EXPECT_LE(s.size(), 20u) << s;

    // Laid out on 14 May 2026: every day from 2 January (closed on New Year's Day) up to
    // yesterday, 31 + 28 + 31 + 30 + 13 - 1 days, and last year's November and December.
    auto dates = column(station() / "sales.mdb", "sales", "date");
    ASSERT_EQ(dates.size(), 132u);
    EXPECT_EQ(dates.front(), "01/02/2026");
    EXPECT_EQ(dates[29], "01/31/2026");
    EXPECT_EQ(dates[30], "02/01/2026");
    EXPECT_EQ(dates.back(), "05/13/2026");
    auto closed = column(station() / "sale2025.mdb", "sales", "date");
    ASSERT_EQ(closed.size(), 61u);
    EXPECT_EQ(closed.front(), "11/01/2025");
    EXPECT_EQ(closed.back(), "12/31/2025");
    // No second tax in the history either.
    for (const auto& pst : column(station() / "sales.mdb", "sales", "pst")) EXPECT_EQ(pst, "0") << pst;
    EXPECT_TRUE(column(root_ / "c/temp.mdb", "sales", "date").empty());

    for (const char* f : {"lastord", "sales"}) EXPECT_TRUE(fs::is_directory(data() / f)) << f;
    for (const char* f : {"printed", "ports", "a"}) EXPECT_TRUE(fs::is_directory(root_ / f)) << f;
    EXPECT_TRUE(fs::exists(root_ / "README-demo.txt"));
}

TEST_F(DemoShop, RefusesAnExistingShopUnlessForced) {
    std::string err;
    demo::Options o;
    EXPECT_FALSE(demo::layOutDemoShop(root_, o, &err));
    EXPECT_NE(err.find("--force"), std::string::npos) << err;

    // Forced, the shop is laid out anew: a day's file left in the data directory is gone.
    std::ofstream(data() / "orders.dat") << "x";
    o.force = true;
    o.year = 2026, o.month = 5, o.day = 14;
    EXPECT_TRUE(demo::layOutDemoShop(root_, o, &err)) << err;
    EXPECT_FALSE(fs::exists(data() / "orders.dat"));
}

// The real check: the start-up reads the whole demo shop without a message and fills the
// screens from it.
class DemoShopStart : public test::ProgramFixture {};

TEST_F(DemoShopStart, StartsToTheOrderTypePanel) {
    setNow("2026-05-14 14:35");  // a Thursday: no backup reminder
    layOutDemoShop();
    ASSERT_TRUE(start()) << (lastMessage() ? lastMessage()->title + ": " + lastMessage()->text
                                           : "");
    EXPECT_EQ(lastMessage(), nullptr) << lastMessage()->title << ": " << lastMessage()->text;

    EXPECT_EQ(g().gStoreName, "QUINTARO PIZZA");
    EXPECT_EQ(g().gDataDir, "c:\\tavolena\\data\\");
    EXPECT_EQ(g().gPassword1, demo::kManagerPassword);
    EXPECT_EQ(g().gTax1Rate, 1300);
    EXPECT_EQ(g().gTax2Rate, 0);
    EXPECT_EQ(g().gStreetCount, 320);

    auto& f1 = p().form<Form1>();
    EXPECT_EQ(f1.DBPUSH1[2].Caption(), " LARGE");
    EXPECT_EQ(f1.DBPUSH1[22].Caption(), "MEDITERRANEAN");
    EXPECT_EQ(f1.cboDrinks1.ListCount(), 16);
    EXPECT_EQ(f1.Combo1.ListCount(), 24);
    EXPECT_GT(f1.gourmetlist.ListCount(), 3);

    auto& f4 = p().form<Form4>();
    EXPECT_TRUE(f4.Visible());
    EXPECT_TRUE(f4.Option1.Value());
    EXPECT_EQ(f4.List3.ListCount(), 320);
}

// What a newcomer meets on the demo shop: its customers in the maintenance screen, its menu
// prices on the order screen, its sales history on the current month and bills that add up.
class DemoShopInUse : public test::ProgramFixture {
  protected:
    void SetUp() override {
        setNow("2026-05-14 14:35");
        layOutDemoShop();
        ASSERT_TRUE(start());
    }
    Form1& f1() { return p().form<Form1>(); }
    Form4& f4() { return p().form<Form4>(); }
    // The order screen taking touches, as after the order-type panel's Ok.
    void orderScreen() {
        f4().Hide();
        f1().setEnabled(true);
        f1().ENTERORDER.SetFocus();
    }
    void click(forms::Control& c) { ASSERT_EQ(forms::user::click(c), "") << c.fullName(); }
};

TEST_F(DemoShopInUse, MaintenanceFindsEveryDemoCustomer) {
    orderScreen();
    ASSERT_EQ(forms::user::chooseMenu(f1().addremove), "");
    auto& f2 = p().form<Form2>();
    ASSERT_TRUE(f2.Visible());

    // 19 in name.mdb, 5 in name744.mdb, 5 in name748.mdb, 4 in name749.mdb.
    answer();
    click(f2.Command3);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "CUSTOMER COUNT");
    EXPECT_EQ(lastMessage()->text, " 33 customers on file.");

    // The known customer of the README, by name.
    ASSERT_EQ(forms::user::typeText(f2.Text2, "rossi"), "");
    click(f2.Command2);
    EXPECT_TRUE(f2.searchresults.Visible());
    ASSERT_EQ(f2.List2.ListCount(), 1);
    EXPECT_EQ(f2.List2.List(0), std::string(demo::kKnownCustomerPhone) + "  42 HARBOUR RD");
}

// The order-type panel finds the customers of every database: name.mdb and the three
// exchanges.
TEST_F(DemoShopInUse, TheOrderTypePanelFindsTheDemoCustomers) {
    const std::pair<const char*, const char*> customers[] = {
        {demo::kKnownCustomerPhone, "MARIA ROSSI"}, {"7310418", "JOHN MACDONALD"},
        {"7440101", "ANNA KOWALSKI"}, {"7480220", "OMAR HADDAD"}, {"7495560", "LINDA NGUYEN"}};
    for (const auto& [phone, name] : customers) {
        click(f4().dbpush5);  // Pickup
        ASSERT_EQ(forms::user::typeText(f4().phonenum, phone), "");
        click(f4().dbpushpic4);  // Search
        EXPECT_EQ(f4().Label19.Caption(), "Customer Found !!!") << phone;
        EXPECT_EQ(f4().nametxt.Text(), name) << phone;
        click(f4().cancel);
    }
}

// A specialty's line adds to its size line's plain price: together they ring up the menu's
// price of that pizza. The buttons on each side of the change of price elements (14 and 15) and
// two on the "-->" panel.
TEST_F(DemoShopInUse, SpecialtyPizzasRingUpAtTheirMenuPrices) {
    struct Case {
        int size, button;
        const char* size_line;
        const char* name;
        const char* menuPrice;
        const char* total;  // with HST 13 %
    };
    const Case cases[] = {
        {1, 5, " MEDIUM", "HAWAIIAN", "15.49", "17.50"},
        {0, 14, " SMALL", "MEXICAN", "12.99", "14.68"},
        {1, 15, " MEDIUM", "FOUR CHEESE", "15.49", "17.50"},
        {2, 22, " LARGE", "MEDITERRANEAN", "23.49", "26.54"},
        {3, 26, " EXTRA LARGE", "STEAK + ONION", "28.99", "32.76"},
    };
    orderScreen();
    for (const auto& c : cases) {
        click(f1().clearbutton);
        click(f1().DBPUSH1(c.size));
        if (c.button >= 19 && !f1().Picture1.Visible()) click(f1().Command1);
        click(f1().DBPUSH1(c.button));
        ASSERT_EQ(f1().List2.ListCount(), 2) << c.name;
        EXPECT_EQ(f1().List2.List(0), c.size_line);
        EXPECT_EQ(f1().List2.List(1), c.name);
        EXPECT_EQ(vb::FormatMoney(vb::ValMoney(f1().List1.List(0)) + vb::ValMoney(f1().List1.List(1))),
                  c.menuPrice)
            << c.name;
        EXPECT_EQ(f1().Label7.Caption(), c.total) << c.name;
    }
}

// The menu's names become button and menu captions, where an "&" would be an access key.
TEST_F(DemoShopInUse, MenuCaptionsShowTheirNames) {
    auto& f = f1();
    for (auto* array : {&f.DBPUSH1, &f.dbpush2, &f.dbpush, &f.pg4})
        for (int i = array->lbound(); i <= array->ubound(); ++i)
            if (array->exists(i)) {
                const auto& b = (*array)(i);
                EXPECT_EQ(b.Caption().find('&'), std::string::npos) << b.fullName() << " " << b.Caption();
                EXPECT_EQ(b.accessKey(), 0) << b.fullName();
            }
    for (auto* menus : {&f.specialnum, &f.twins_specialnum})
        for (int i = menus->lbound(); i <= menus->ubound(); ++i)
            if (menus->exists(i)) {
                EXPECT_EQ((*menus)(i).Caption().find('&'), std::string::npos) << (*menus)(i).Caption();
            }
    EXPECT_EQ(f.dbpush2(7).Caption(), "HAM+CHEESE");
}

TEST_F(DemoShopInUse, SalesHistoryOpensOnTheCurrentMonth) {
    orderScreen();
    ASSERT_EQ(forms::user::chooseMenu(f1().mnu_sales_history), "");
    ASSERT_EQ(forms::user::typeText(p().form<password>().Text1, demo::kManagerPassword), "");
    click(p().form<password>().passwordok);
    auto& s = p().form<saleshis>();
    ASSERT_TRUE(s.Visible());
    EXPECT_EQ(s.Combo1.Text(), "May");
    EXPECT_TRUE(s.Option1.Value());

    // The figures of 1 to 13 May, as the rows of sales.mdb give them.
    Money sales = 0, gst = 0;
    int64_t orders = 0, days = 0;
    db::DataSource ds;
    ds.setDatabaseName(hostPath(std::string(kStation) + "sales.mdb"));
    ds.setRecordSource("sales");
    ASSERT_TRUE(ds.Refresh()) << ds.error();
    for (auto& rs = ds.recordset(); !rs.atEOF(); rs.MoveNext()) {
        if (rs.text("date").substr(0, 2) != "05") continue;
        ++days;
        sales += vb::ValMoney(rs.text("sales"));
        gst += vb::ValMoney(rs.text("gst"));
        orders += static_cast<int64_t>(vb::Val(rs.text("num_of_orders")));
    }
    ds.Close();
    EXPECT_EQ(days, 13);
    ASSERT_GT(orders, 0);

    click(s.Command1);
    EXPECT_EQ(s.subt.Caption(), vb::FormatMoney(sales));
    EXPECT_EQ(s.gstlabel.Caption(), vb::FormatMoney(gst));
    EXPECT_EQ(s.pstlabel.Caption(), "0.00");
    EXPECT_EQ(s.totallabel.Caption(), vb::FormatMoney(sales + gst));
    EXPECT_EQ(s.numof.Caption(), " " + std::to_string(orders));
}

// The bill prints SUB and HST only: with the demo's one tax they add up to the TOTAL.
TEST_F(DemoShopInUse, ABillsSubAndHstAddUpToItsTotal) {
    click(f4().dbpush4);
    click(f4().dbpushok);
    click(f1().DBPUSH1(1));   // MEDIUM 11.99
    click(f1().DBPUSH1(5));   // HAWAIIAN 3.50
    click(f1().DBPUSH1(27));  // PEPPERONI, the second topping: 1.50
    click(f1().DBPUSH1(46));  // GARLIC BREAD 4.99
    click(f1().print);
    ASSERT_EQ(sink.jobs.size(), 1u);
    const std::string bill = sink.jobs[0].plainText();
    // 21.98 and 13 % of it, 2.8574.
    EXPECT_NE(bill.find("\n                          SUB  $ 21.98\n"
                        "                          HST  $  2.86\n"
                        "                          TOTAL$ 24.84\n"),
              std::string::npos)
        << bill;
}

TEST(DemoShopLarge, HoldsABenchmarkSizedShop) {
    fs::path root = freshRoot("large");
    demo::Options o;
    o.large = true;
    std::string err;
    ASSERT_TRUE(demo::layOutDemoShop(root, o, &err)) << err;

    // 100,000 customers over the four databases of the maintenance screen, a tenth of them on
    // each of the shop's exchanges.
    int64_t customers = 0;
    for (const char* f : {"name", "name744", "name748", "name749"}) {
        db::DataSource ds;
        ds.setDatabaseName(root / "c/tavolena/quintaro" / (std::string(f) + ".mdb"));
        ds.setRecordSource("name");
        ASSERT_TRUE(ds.Refresh()) << ds.error();
        const int64_t n = ds.recordset().RecordCount();
        EXPECT_GE(n, 9000) << f;
        customers += n;
        if (std::string(f) == "name") continue;
        for (auto& rs = ds.recordset(); !rs.atEOF(); rs.MoveNext())
            ASSERT_EQ(rs.text("cusphone").substr(0, 3), std::string(f).substr(4)) << f;
    }
    EXPECT_EQ(customers, 100000);

    db::DataSource st;
    st.setDatabaseName(root / "c/tavolena/data/streets.mdb");
    st.setRecordSource("streets");
    ASSERT_TRUE(st.Refresh()) << st.error();
    EXPECT_EQ(st.recordset().RecordCount(), 5000);
    fs::remove_all(root);
}

}  // namespace
