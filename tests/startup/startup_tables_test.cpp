// The start-up tables: fixed-record settings and the databases.

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "platform/files/record_file.h"
#include "program/vb.h"
#include "startup/startup.h"
#include "support/damaged_database.h"
#include "support/program_fixture.h"

namespace tav::test {
namespace {

// Points the program's globals straight at the station and data folders instead of reading them
// from system.dat, so a test writes just the files its own loader needs. The data folder has to
// exist beforehand because some tests write nothing first and expect the loader to create the file
// there.
class Tables : public ProgramFixture {
protected:
    Tables() {
        g().gLocalDir = kStation;
        g().gDataDir = kData;
        std::filesystem::create_directories(hostPath(kData));
    }
    // Joins without adding a separator, so kData must already end in one. The result is a path as
    // the program sees it; hostPath() turns it into the real one.
    std::string d(const std::string& f) const { return std::string(kData) + f; }
};

TEST_F(Tables, MissingRecordFilesAreCreatedAndReadAsBlank) {
    // No file has been written yet, so this covers a first run in a new data folder: the loader
    // has to answer 0 and not fail.
    EXPECT_EQ(LoadRetrieveWatch(p()), 0);
    LoadExchangePrefixes(p());
    const auto misc = LoadMiscList(p());
    EXPECT_EQ(g().gExchangePrefixes.Prefix[0], "   ");
    // The list has 24 entries whatever the length of the file, and the size is asserted first
    // because misc[23] would otherwise read past the end.
    ASSERT_EQ(misc.size(), 24u);
    EXPECT_EQ(vb::Trim(misc[23]), "");
    for (const char* f : {"rtd.dat", "customer.dat", "misc.dat"}) {
        // readFile() also gives an empty string for a file it cannot open, so this check is what
        // proves that the file was created.
        EXPECT_TRUE(fileExists(d(f))) << f;
        EXPECT_EQ(readFile(d(f)), "") << f;
    }
}

// The files that hold money stop the start-up when they are missing, empty or no regular file,
// so that no bill goes out at 0.00 or without tax; nothing is made in their place.
TEST_F(Tables, MoneyFilesThatAreMissingEmptyOrNoFilesStopTheStartUp) {
    // Each case puts one kind of obstacle where the file belongs. Opening a FIFO that has no
    // writer would normally block, and /dev/zero never reaches an end, so a loader that simply
    // read either one would hang the test instead of reporting it.
    struct Case {
        const char* file;
        std::function<void(const std::filesystem::path&)> make;
        const char* problem;
    } cases[] = {
        {"taxes.dat", [](const std::filesystem::path&) {}, "is missing"},
        {"page1.dat", [](const std::filesystem::path&) {}, "is missing"},
        {"taxes.dat", [](const std::filesystem::path& f) { std::ofstream{f}; }, "is empty"},
        {"page1.dat", [](const std::filesystem::path& f) { std::ofstream{f}; }, "is empty"},
        {"taxes.dat", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "cannot be opened (Not a regular file)"},
        {"page1.dat", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "cannot be opened (Not a regular file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.problem);
        const auto host = hostPath(d(c.file));
        // The same two names come back in several cases, so whatever stands there is cleared
        // before make() puts the next obstacle in place.
        std::filesystem::remove(host);
        c.make(host);
        try {
            std::string(c.file) == "taxes.dat" ? LoadTaxRates(p()) : LoadPizzaPagePrices(p());
            // ADD_FAILURE records the failure and lets the loop go on, so one loader that does not
            // throw does not hide the results of the other cases.
            ADD_FAILURE() << "the start-up went on";
        } catch (const StartupError& e) {
            // The whole sentence is compared, with the file given by its program path and not by
            // the temporary host path.
            EXPECT_EQ(std::string(e.what()), "Unable to start Tavolena: the file " + d(c.file) + " " + c.problem + ".");
        }
        // symlink_status looks at the entry itself without following a link. A missing file must
        // still be missing after the load, and an empty file, FIFO or link must still be there,
        // neither deleted nor replaced.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(host)), std::string(c.problem) != "is missing");
        std::filesystem::remove(host);
    }
}

TEST_F(Tables, RecordContents) {
    // One record of three characters. The number is both returned and kept in gRetrieveWatch.
    writeFile(d("rtd.dat"), "1  ");
    EXPECT_EQ(LoadRetrieveWatch(p()), 1);
    EXPECT_EQ(g().gRetrieveWatch, 1);

    // Two records of eight bytes with nothing between them: four for the name and four for the
    // rate. Rates are kept in ten-thousandths, so "0.13" becomes 1300 and ".075" becomes 750.
    writeFile(d("taxes.dat"), "HST 0.13" "PST .075");
    LoadTaxRates(p());
    EXPECT_EQ(g().gTax1Rate, 1300);
    EXPECT_EQ(g().gTax2Rate, 750);

    // Eighteen bytes make six prefixes of three characters. The blank fifth one keeps its place,
    // so "123" stays at index 5 and does not move up.
    writeFile(d("customer.dat"), "555744748749   123");
    LoadExchangePrefixes(p());
    EXPECT_EQ(g().gExchangePrefixes.Prefix, (std::array<std::string, 6>{"555", "744", "748", "749", "   ", "123"}));

    std::string page1;
    for (int i = 0; i < 3; ++i) {
        // A Pizza page record is 22 bytes: 14 of text, then the price as a 64-bit amount in
        // ten-thousandths. For i = 0 that is 10000 + 2500 = 12500, or 1.25; for i = 2 it is 32500,
        // or 3.25.
        std::string rec(22, ' ');
        files::field::putText(rec, 0, 14, "ITEM");
        files::field::putI64(rec, 14, 10000 * (i + 1) + 2500);
        page1 += rec;
    }
    writeFile(d("page1.dat"), page1);
    LoadPizzaPagePrices(p());
    EXPECT_EQ(g().gPizzaPrices[0], 12500);
    EXPECT_EQ(g().gPizzaPrices[2], 32500);
    // The file ends after three records, and the entry after them stays at 0.
    EXPECT_EQ(g().gPizzaPrices[3], 0);

    std::string misc;
    // With a one-digit i the text is exactly 20 characters, a full record. The loader hands out
    // the first 19, so just one of the two X's comes back.
    for (int i = 0; i < 10; ++i) misc += vb::Fixed("MISC ITEM NUMBER " + std::to_string(i) + "XX", 20);
    writeFile(d("misc.dat"), misc);
    const auto list = LoadMiscList(p());
    ASSERT_EQ(list.size(), 24u);
    EXPECT_EQ(list[0], "MISC ITEM NUMBER 0X");  // 19 characters
    // The file holds ten records, so index 10 is the first entry past its end; it is filled with
    // blanks to the same width as the others.
    EXPECT_EQ(list[10], std::string(19, ' '));
}

TEST_F(Tables, StreetsAreUpperCasedWithOneSpareRow) {
    writeTable(d("streets.mdb"), "streets", {{{"street", "elm st"}}, {{"street", std::nullopt}}, {{"street", "Oak Ave"}}});
    db::DataSource ds;
    // LoadStreets takes a source that has been bound to a file and a table, so the same ds can be
    // pointed at another database and loaded again.
    BindDataSource(p(), ds, d("streets.mdb"), "streets");
    LoadStreets(p(), ds);
    // gStreetCount counts the records, including the one whose street is null, while gStreets has
    // one row more. Three records therefore give four rows, with a null street read as empty text.
    EXPECT_EQ(g().gStreetCount, 3);
    ASSERT_EQ(g().gStreets.size(), 4u);
    EXPECT_EQ(g().gStreets[0][0], "ELM ST");
    EXPECT_EQ(g().gStreets[1][0], "");
    EXPECT_EQ(g().gStreets[2][0], "OAK AVE");
    EXPECT_EQ(g().gStreets[3][0], "");

    writeTable(d("empty.mdb"), "streets", {});
    BindDataSource(p(), ds, d("empty.mdb"), "streets");
    LoadStreets(p(), ds);
    // A second load replaces the first one: the count falls from 3 to 0 and just the spare row
    // remains.
    EXPECT_EQ(g().gStreetCount, 0);
    EXPECT_EQ(g().gStreets.size(), 1u);

    // Binding stays outside the try, so it must accept a file that does not exist; the error has
    // to come from LoadStreets.
    BindDataSource(p(), ds, d("nosuch.mdb"), "streets");
    try {
        LoadStreets(p(), ds);
        FAIL();
    } catch (const StartupError& e) {
        EXPECT_NE(std::string(e.what()).find("nosuch.mdb"), std::string::npos);
    }
}

TEST_F(Tables, ExtrasPricesInShortestForm) {
    writeTable(d("extra2.mdb"), "items",
               {{{"name", "CHEESE"}, {"price", "4.50"}}, {{"name", "BACON"}, {"price", "5.00"}}, {{"name", "X"}, {"price", "0.125"}}});
    db::DataSource ds;
    W_SERAFO1::ExtraTable table;
    // LoadExtras takes the bare file name and looks in the data folder itself. The names it
    // returns have no spare entry, while the table it fills has one row more than there are
    // records.
    auto names = LoadExtras(p(), ds, "extra2.mdb", table);
    EXPECT_EQ(names, (std::vector<std::string>{"CHEESE", "BACON", "X"}));
    ASSERT_EQ(table.size(), 4u);
    // Prices are handed on as text without trailing zeros, so 4.50 becomes "4.5" and 5.00 becomes
    // "5", while 0.125 keeps its third decimal.
    EXPECT_EQ(table[0][1], "4.5");
    EXPECT_EQ(table[1][1], "5");
    EXPECT_EQ(table[2][1], "0.125");
    EXPECT_EQ(table[3][0], "");

    // A null price stops the load, whereas the price test further down expects an empty text to be
    // accepted.
    writeTable(d("extra3.mdb"), "items", {{{"name", "CHEESE"}, {"price", std::nullopt}}});
    EXPECT_THROW(LoadExtras(p(), ds, "extra3.mdb", table), StartupError);
}

TEST_F(Tables, ItemTables) {
    std::vector<Row> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back({{"secnum", std::to_string(i + 1)}, {"secnam", i == 5 ? std::optional<std::string>() : "SUB " + std::to_string(i)},
                        {"secpri", "5.00"}});
    writeTable(d("scr2.mdb"), "scr2", rows);
    db::DataSource ds;
    // LoadItemTable is given a source that has already been opened, so OpenDataSource has to come
    // first, and again each time the file is replaced.
    OpenDataSource(p(), ds, d("scr2.mdb"), "scr2");
    LoadItemTable(p(), ds, g().gSubsItems, "secnum", "secnam", "secpri", std::string(13, ' '));
    EXPECT_EQ(g().gSubsItems[0][1], "SUB 0");
    // Record 6 has a null name and gets the blank text passed as the last argument, here 13
    // spaces. The rows after it keep their positions.
    EXPECT_EQ(g().gSubsItems[5][1], std::string(13, ' '));
    EXPECT_EQ(g().gSubsItems[29][0], "30");
    // Thirty records fill rows 0 to 29; the number in the next row stays empty.
    EXPECT_EQ(g().gSubsItems[30][0], "");

    // More records than the page has rows: the start-up stops, nothing written past the table.
    for (int i = 30; i < 47; ++i) rows.push_back({{"secnum", std::to_string(i + 1)}});
    // writeTable adds rows and clears none, so the file is removed first to make the table hold
    // exactly 47 records, one more than the 46 rows of the page.
    removeFile(d("scr2.mdb"));
    writeTable(d("scr2.mdb"), "scr2", rows);
    OpenDataSource(p(), ds, d("scr2.mdb"), "scr2");
    try {
        LoadItemTable(p(), ds, g().gSubsItems, "secnum", "secnam", "secpri", "");
        FAIL();
    } catch (const StartupError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 46 items"), std::string::npos);
    }
    EXPECT_EQ(g().gSubsItems.size(), 46u);

    // This record has neither a number nor a price and stops the load, unlike record 6 above,
    // where just the name was null.
    writeTable(d("scr1.mdb"), "scr1", {{{"selecnum", std::nullopt}, {"selecnam", "X"}}});
    OpenDataSource(p(), ds, d("scr1.mdb"), "scr1");
    EXPECT_THROW(LoadItemTable(p(), ds, g().gPizzaItems, "selecnum", "selecnam", "dddd", ""), StartupError);
}

// A price or tax rate that is not a number (the leading number, when nothing or a blank follows
// it: "4.50 each" is 4.50), or lies outside -99,999.99 to 99,999.99 (a rate outside 0 to 1), stops
// the start-up naming the file, the record and the text, rather than selling the item for 0.00 or
// for a figure no total can hold; a blank price is no price, as the Pizza page's buttons have.
TEST_F(Tables, PricesThatAreNotNumbersStopTheStartUp) {
    const struct {
        const char* price;
        bool good;
    } cases[] = {{"4.50", true}, {" 5 ", true}, {"-1.25", true}, {"", true}, {"4.50 each", true},
                 {"$4.50", false}, {"abc", false},
                 {"4.5x", false}, {"4,50", false}, {".", false}, {"1.2.3", false},
                 {"99999.99", true}, {"-99999.99", true}, {"100000", false}, {"-100000.00", false},
                 {"12345678901234.00", false}, {"1e6", false}};
    const std::pair<const char*, const char*> where[] = {
        {"scr2.mdb", "in record 1 (\"SUB\")"}, {"extra2.mdb", "in record 1 (\"CHEESE\")"},
        {"drinks1.dat", "on line 2 (\"COKE CAN\")"}};
    db::DataSource ds;
    W_SERAFO1::ExtraTable extras;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        // Without the removal the record of the previous case would stay in front and would be the
        // one reported as record 1.
        removeFile(d("scr2.mdb"));
        writeTable(d("scr2.mdb"), "scr2", {{{"secnum", "0"}, {"secnam", "SUB"}, {"secpri", c.price}}});
        OpenDataSource(p(), ds, d("scr2.mdb"), "scr2");
        removeFile(d("extra2.mdb"));
        writeTable(d("extra2.mdb"), "items", {{{"name", "CHEESE"}, {"price", c.price}}});
        writeLines(d("drinks1.dat"), {"Drinks", std::string("COKE CAN=") + c.price});
        for (const auto& [file, place] : where) {
            // The try is inside the inner loop, so each of the three loaders gets every price even
            // after an earlier one has thrown.
            try {
                if (file == std::string("scr2.mdb"))
                    LoadItemTable(p(), ds, g().gSubsItems, "secnum", "secnam", "secpri", "");
                else if (file == std::string("extra2.mdb"))
                    LoadExtras(p(), ds, "extra2.mdb", extras);
                else
                    LoadPriceList(p(), "drinks1.dat");
                // Reached just when the loader returned, so the price must be one marked good; the
                // catch below checks the opposite.
                EXPECT_TRUE(c.good) << file;
            } catch (const StartupError& e) {
                EXPECT_FALSE(c.good) << e.what();
                const std::string text = e.what();
                EXPECT_NE(text.find(std::string(kData) + file), std::string::npos) << text;
                // The place follows directly after a closing quote and is itself followed by a
                // comma, which fixes the order of the message: the text read, then the record or
                // line.
                EXPECT_NE(text.find("\" " + std::string(place) + ", "), std::string::npos) << text;
                // The extras' price is a currency field: the database keeps its number, not the text.
                if (file != std::string("extra2.mdb")) {
                    EXPECT_NE(text.find(std::string("\"") + c.price + "\" " + place), std::string::npos) << text;
                }
            }
        }
    }
    // A damaged tax rate would charge no tax, or seven times the order.
    for (const auto& [rate, good] : {std::pair{".13 ", true}, {"    ", true}, {"1   ", true}, {"0   ", true},
                                     {"13% ", false}, {"abcd", false}, {"7   ", false}, {"-.1 ", false},
                                     {"1.01", false}}) {
        SCOPED_TRACE(rate);
        // The first record is good and the rate under test is the second. Each rate is padded to
        // four characters, because the record is cut by width.
        writeFile(d("taxes.dat"), std::string("HST 0.13PST ") + rate);
        try {
            LoadTaxRates(p());
            EXPECT_TRUE(good);
        } catch (const StartupError& e) {
            EXPECT_FALSE(good);
            // The rate is quoted as it stands in the file, padding included, so "13% " keeps its
            // trailing blank in the message.
            EXPECT_NE(std::string(e.what()).find(std::string(kData) + "taxes.dat holds the tax rate \"" + rate + "\" in record 2"),
                      std::string::npos)
                << e.what();
        }
    }
}

// page1.dat holds its prices as amounts: random bytes in it stop the start-up at the first price
// out of range, naming the record and the amount as read; one of 99,999.99 is taken.
TEST_F(Tables, PizzaPagePricesOutOfRangeStopTheStartUp) {
    std::string page1;
    // A fixed starting value gives the same bytes on every run, so the outcome does not vary.
    uint32_t x = 88172645u;
    // Enough bytes for 112 records of 22. Eight random bytes fall within plus or minus 999,999,900
    // about once in ten thousand million times, so an amount out of range turns up at once.
    for (int i = 0; i < 112 * 22; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        page1 += char(x >> 24);
    }
    writeFile(d("page1.dat"), page1);
    try {
        LoadPizzaPagePrices(p());
        ADD_FAILURE() << "random prices were taken";
    } catch (const StartupError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(std::string(kData) + "page1.dat holds the price "), std::string::npos) << text;
        // The load must stop at the very first record and not at a later one.
        EXPECT_NE(text.find(" in record 1 (\""), std::string::npos) << text;
        EXPECT_NE(text.find("outside -99,999.99 to 99,999.99"), std::string::npos) << text;
        EXPECT_EQ(text.find('\0'), std::string::npos);
    }
    // The first two amounts are exactly the limits, 99,999.99 and -99,999.99 in ten-thousandths,
    // and must be accepted. The third is 12345678901234.56 and must be refused.
    for (const Money price : {Money(999'999'900), Money(-999'999'900), Money(123'456'789'012'345'600)}) {
        std::string rec(22, ' ');
        files::field::putText(rec, 0, 14, "SMALL");
        files::field::putI64(rec, 14, price);
        // Four records of zero bytes come first. They count as price 0 and are accepted, which
        // makes the record under test number 5 in the message and index 4 in gPizzaPrices.
        writeFile(d("page1.dat"), std::string(22 * 4, '\0') + rec);
        if (price == 123'456'789'012'345'600) {
            try {
                LoadPizzaPagePrices(p());
                ADD_FAILURE() << "a 14-digit price was taken";
            } catch (const StartupError& e) {
                EXPECT_NE(std::string(e.what()).find("holds the price 12345678901234.56 in record 5 (\"SMALL\")"),
                          std::string::npos)
                    << e.what();
            }
        } else {
            LoadPizzaPagePrices(p());
            EXPECT_EQ(g().gPizzaPrices[4], price);
        }
    }
}

// A menu database with a damaged page stops the start-up naming it, whether the walk over its
// items fails or reaches fewer of them than it holds, rather than starting with part of the menu.
class DamagedMenuTest : public ProgramFixture, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};
TEST_P(DamagedMenuTest, StopsTheStartUpNamingTheDatabase) {
    // The table is not always named after its file: scr4.mdb holds a table called scr3, so both
    // are passed.
    const auto [file, table] = GetParam();
    // The sound shop is laid out first and one menu is then replaced, so the damaged file is the
    // one thing that can stop the start-up.
    layOutMinimalShop();
    const auto host = hostPath(std::string(kData) + file);
    ASSERT_TRUE(writeDamagedMenu(host, table));
    // Makes sure that SQLite itself sees the damage; otherwise a failed start would prove nothing
    // about how damage is handled.
    ASSERT_NE(integrityOf(host), "ok");
    // The reply to the error box has to be ready before start(), because the box comes up while
    // start() is still running.
    answer();
    EXPECT_FALSE(start());
    // The checks below dereference the message, so the test ends here if no box was shown.
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, kStartupErrorTitle) << lastMessage()->text;
    EXPECT_NE(lastMessage()->text.find(std::string(kData) + file), std::string::npos) << lastMessage()->text;
}
INSTANTIATE_TEST_SUITE_P(MenuDatabases, DamagedMenuTest,
                         ::testing::Values(std::pair{"scr1.mdb", "scr1"}, std::pair{"scr2.mdb", "scr2"},
                                           std::pair{"SCR3.MDB", "scr3"}, std::pair{"scr4.mdb", "scr3"},
                                           std::pair{"extra2.mdb", "items"}, std::pair{"extra3.mdb", "items"},
                                           std::pair{"extra4.mdb", "items"}),
                         [](const auto& info) {
                             // Test names in GoogleTest may hold just letters, digits and
                             // underscores, so "scr1.mdb" becomes "scr1_mdb". Each file name in
                             // the list needs a dot, as the position found is used unchecked.
                             std::string name = info.param.first;
                             name[name.find('.')] = '_';
                             return name;
                         });

}  // namespace
}  // namespace tav::test
