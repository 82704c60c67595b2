// The demo shop: laid out in a temporary root and read back in the files' own formats.

#include "demo_shop/demo_shop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/db/db.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"
#include "startup/startup.h"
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
        o.year = 2026;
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
    EXPECT_EQ(record(data() / "taxes.dat", 8, 2).substr(4, 4), "0.05");
    EXPECT_EQ(record(data() / "customer.dat", 18, 1), "744748749555556557");

    EXPECT_EQ(fs::file_size(data() / "page1.dat"), 112u * 22);
    // Element 8 (record 9) is the plain LARGE pizza; element 111 the last "-->" pizza, XL.
    EXPECT_EQ(files::field::getI64(record(data() / "page1.dat", 22, 9), 14), 149900);
    EXPECT_EQ(files::field::getI64(record(data() / "page1.dat", 22, 112), 14), 289900);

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
    // One database per prefix of customer.dat, numbers of each beginning with its prefix.
    for (const char* prefix : {"744", "748", "749", "555", "556", "557"}) {
        auto phones =
            column(station() / ("name" + std::string(prefix) + ".mdb"), "name", "cusphone");
        EXPECT_GE(phones.size(), 4u) << prefix;
        for (const auto& p : phones) {
            EXPECT_EQ(p.size(), 7u);
            EXPECT_EQ(p.substr(0, 3), prefix);
        }
    }
    db::DataSource ds;
    ds.setDatabaseName(station() / "name555.mdb");
    ds.setRecordSource("name");
    ASSERT_TRUE(ds.Refresh()) << ds.error();
    ASSERT_TRUE(ds.recordset().FindFirst("cusphone", demo::kKnownCustomerPhone));
    EXPECT_EQ(ds.recordset().text("cusname"), "MARIA ROSSI");
    EXPECT_NE(ds.recordset().text("comment").find("\r\n"), std::string::npos);
    ds.Close();

    auto streets = column(data() / "streets.mdb", "streets", "street");
    EXPECT_EQ(streets.size(), 320u);
    for (const auto& s : streets) EXPECT_LE(s.size(), 20u) << s;

    auto dates = column(station() / "sales.mdb", "sales", "date");
    ASSERT_FALSE(dates.empty());
    EXPECT_EQ(dates.front(), "01/02/2026");
    EXPECT_EQ(column(station() / "sale2025.mdb", "sales", "date").front(), "11/01/2025");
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
    o.year = 2026;
    EXPECT_TRUE(demo::layOutDemoShop(root_, o, &err)) << err;
    EXPECT_FALSE(fs::exists(data() / "orders.dat"));
}

// The real check: the start-up reads the whole demo shop without a message and fills the
// screens from it.
class DemoShopStart : public test::ProgramFixture {};

TEST_F(DemoShopStart, StartsToTheOrderTypePanel) {
    setNow("2026-05-14 14:35");  // a Thursday: no backup reminder
    layOutDemoShop(false, 2026);
    ASSERT_TRUE(start()) << (lastMessage() ? lastMessage()->title + ": " + lastMessage()->text
                                           : "");
    EXPECT_EQ(lastMessage(), nullptr) << lastMessage()->title << ": " << lastMessage()->text;

    EXPECT_EQ(g().gStoreName, "QUINTARO PIZZA");
    EXPECT_EQ(g().gDataDir, "c:\\tavolena\\data\\");
    EXPECT_EQ(g().gPassword1, demo::kManagerPassword);
    EXPECT_EQ(g().gTax1Rate, 1300);
    EXPECT_EQ(g().gTax2Rate, 500);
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

TEST(DemoShopLarge, HoldsABenchmarkSizedShop) {
    fs::path root = freshRoot("large");
    demo::Options o;
    o.large = true;
    std::string err;
    ASSERT_TRUE(demo::layOutDemoShop(root, o, &err)) << err;

    int64_t customers = 0;
    for (const char* f :
         {"name", "name744", "name748", "name749", "name555", "name556", "name557"}) {
        db::DataSource ds;
        ds.setDatabaseName(root / "c/tavolena/quintaro" / (std::string(f) + ".mdb"));
        ds.setRecordSource("name");
        ASSERT_TRUE(ds.Refresh()) << ds.error();
        customers += ds.recordset().RecordCount();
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
