// The settings loaders: station settings, shop settings, print/password/driver settings.

#include "back_office/drivercash.h"
#include "demo_shop/demo_shop.h"
#include <sys/stat.h>

#include "platform/files/record_file.h"
#include "platform/files/text_files.h"
#include "program/vb.h"
#include "startup/startup.h"
#include "support/program_fixture.h"

namespace tav::test {
namespace {

// Calls the settings loaders one by one on a shop that starts with just its two folders, without
// running the start-up. A test writes the file that a loader reads, calls the loader on p() and
// checks the values it leaves in the shared globals g(), or the names it returns. Failures come
// back in two ways: LoadSystemSettings shows a message and ends the program, so its tests use
// endsProgram() and lastMessage(), while the other loaders throw StartupError, which
// startupError() turns into text. Lines count by their position in the file, so the keys and
// headers in the test data are free text.
class Settings : public ProgramFixture {
protected:
    // The loaders find their files through these two globals. Nothing has read system.dat yet, so
    // they are set here, and a test that resets g() must set them again.
    Settings() {
        g().gLocalDir = kStation;
        g().gDataDir = kData;
        std::filesystem::create_directories(hostPath(kStation));
        std::filesystem::create_directories(hostPath(kData));
    }
    void data(const std::string& file, const std::vector<std::string>& lines) { writeLines(std::string(kData) + file, lines); }
    // Gives the message of a StartupError, or an empty text if the loader finished. Other
    // exceptions pass through and fail the test. The parameter is a plain function pointer, so a
    // lambda handed in must not capture anything.
    std::string startupError(void (*loader)(Program&)) {
        try {
            loader(p());
        } catch (const StartupError& e) {
            return e.what();
        }
        return "";
    }
};

// ---- system.dat ----------------------------------------------------------------------------

TEST_F(Settings, SystemSettingsByLineNumber) {
    writeLines(std::string(kStation) + "system.dat",
               {"[System]", "Dir=" + std::string(kData), "Role= 1", "Pw=YES", "Last=Yes", "Arch=NO",
                "Backup=A:\\Backup\\", "Hist=ON", "P1=Pizzas=Big", "no equals sign", "P3=", "P4=Pasta!",
                "Map=https://m/?q=~~address~~", "Browser=  fire fox  ", "Rep=Yes", "241=YeS", "Dev=Development",
                "ignored=1"});
    LoadSystemSettings(p());
    EXPECT_EQ(g().gDataDir, kData);
    // The blank in "Role= 1" does not disturb the number.
    EXPECT_EQ(g().gStationRole, 1);
    // This switch and the ones on the next lines are stored in lower case, as is the backup
    // folder. The later ones, such as "YeS" for two-for-one, keep their case, so code that
    // compares them must allow for that.
    EXPECT_EQ(g().gRetrievePasswordRequired, "yes");
    EXPECT_EQ(g().gSaveLastOrder, "yes");
    EXPECT_EQ(g().gArchiveOrders, "no");
    EXPECT_EQ(g().gBackupDir, "a:\\backup\\");
    EXPECT_EQ(g().gSalesHistory, "on");
    // Only the first "=" separates; a line without "=" keeps the design caption.
    EXPECT_EQ(g().gPageCaptions, (std::array<std::string, 4>{"Pizzas=Big", "Subs", "", "Pasta!"}));
    // The address has a second "=" of its own and must arrive whole.
    EXPECT_EQ(g().gMapUrlTemplate, "https://m/?q=~~address~~");
    // The blanks in front are gone and exactly one is left at the end; the blank inside the
    // command stays.
    EXPECT_EQ(g().gMapBrowserCommand, "fire fox ");
    EXPECT_EQ(g().gSystemReports, "Yes");
    EXPECT_EQ(g().gTwoForOneSwitch, "YeS");
    EXPECT_EQ(g().gDevelopmentMode, "Development");
    // Loading also makes these two folders in the data folder.
    EXPECT_TRUE(fileExists(std::string(kData) + "sales"));
    EXPECT_TRUE(fileExists(std::string(kData) + "lastord"));
}

// A file that ends early is accepted: settings past its end keep their start values, here role 0
// and the caption "Pizza". This differs from the printer file, where missing lines are an error.
TEST_F(Settings, ShortSystemFileKeepsStartValuesAndStillChecksTheServer) {
    writeLines(std::string(kStation) + "system.dat", {"[System]", "Dir=" + std::string(kData)});
    LoadSystemSettings(p());
    EXPECT_EQ(g().gStationRole, 0);
    EXPECT_EQ(g().gPageCaptions[0], "Pizza");
    EXPECT_EQ(g().gTwoForOneSwitch, "");

    // A client station whose server holds no ".dat" file is refused.
    writeLines(std::string(kStation) + "system.dat", {"[System]", "Dir=" + std::string(kData), "Role=2"});
    answer();
    EXPECT_TRUE(endsProgram([&] { LoadSystemSettings(p()); }));
    ASSERT_TRUE(lastMessage());
    EXPECT_EQ(lastMessage()->text,
              "Unable to connect to server.\nThe server computer must be turned on before the client computer(s).");

    // With one data file there it starts.
    data("orders.dat", {});
    // An orders.dat without any lines is enough. The check asks whether a .dat file is there, not
    // what it holds.
    EXPECT_FALSE(endsProgram([&] { LoadSystemSettings(p()); }));
}

// A missing, unreadable or damaged system.dat ends the start-up with a message that names the
// file by its Windows path and says what is wrong, and nothing is made in the shop before the
// whole file has been read and checked (no "sales" or "lastord" folder under a garbled name).
TEST_F(Settings, DamagedSystemFilesAreNamedAndCreateNothing) {
    // Bytes from a small generator with a fixed start value, so the same 600 bytes come in each
    // run and a failure can be repeated. What exactly is wrong with them is left open; the
    // matching row asks just for the file's path.
    std::string noise;
    uint32_t x = 2463534242u;
    for (int i = 0; i < 600; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        noise += char(x & 0xFF);
    }
    const std::string head = "[S]\r\n", tail = "\r\nRole=1\r\n";
    const struct {
        std::string bytes;  // "<missing>", "<folder>", "<fifo>", "<zero>" (a link to /dev/zero), "<big>" or the file
        const char* says;
    } cases[] = {
        {"<missing>", "File not found: c:\\tavolena\\quintaro\\system.dat"},
        {"<folder>", "The file c:\\tavolena\\quintaro\\system.dat is a folder, not a file."},
        {"<fifo>", "The file c:\\tavolena\\quintaro\\system.dat is not a regular file."},
        {"<zero>", "The file c:\\tavolena\\quintaro\\system.dat is not a regular file."},
        {"<big>", "The file c:\\tavolena\\quintaro\\system.dat is larger than 1 MiB."},
        {"", "the file c:\\tavolena\\quintaro\\system.dat is empty"},
        {noise, "c:\\tavolena\\quintaro\\system.dat"},
        {head + "D=c:\\d\\\r\nR=99999\r\n", "line 3 holds the station role \"99999\", out of range"},
        {head + "no data directory" + tail, "line 2 names no data directory"},
        {head + "D=" + tail, "line 2 names no data directory"},
        {head + "D=c:\\tavolena\\data" + tail, "\"c:\\tavolena\\data\", which must end with \"\\\""},
        {head + "D=c:\\tavolena\\data\\" + std::string(1, '\0') + "zz\\" + tail, "\"c:\\tavolena\\data\\\\x00zz\\\", which holds a character"},
        {head + "D=c:\\tav|lena\\" + tail, "which holds a character no folder name can hold"},
        {head + "D=c:\\t\xE9st\xFF\\data\\" + tail, "the data directory c:\\t\xE9st\xFF\\data\\ named on line 2 of "
                                                          "c:\\tavolena\\quintaro\\system.dat does not exist."},
        {head + "D=c:\\tavolena\\data\\orders.dat\\" + tail, "orders.dat\\ named on line 2 of c:\\tavolena\\quintaro\\system.dat is not a folder."},
    };
    // Gives the last case a path that exists but is a file, so "is not a folder" can be told apart
    // from "does not exist".
    writeFile(std::string(kData) + "orders.dat", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(MessageQuote(c.bytes));
        const std::string file = std::string(kStation) + "system.dat";
        // The round before may have left a folder, a pipe or a link under this name. remove_all
        // takes away a link itself and does not follow it to the device.
        std::filesystem::remove_all(hostPath(file));
        // The names in angle brackets are made as special files; other texts are written as they
        // are, and "<missing>" makes nothing. The "<big>" file starts with good lines and adds as
        // many blanks as the limit allows, so its size alone is at fault.
        if (c.bytes == "<folder>")
            std::filesystem::create_directories(hostPath(file));
        else if (c.bytes == "<fifo>")
            ASSERT_EQ(::mkfifo(hostPath(file).c_str(), 0600), 0);
        else if (c.bytes == "<zero>")
            std::filesystem::create_symlink("/dev/zero", hostPath(file));
        else if (c.bytes == "<big>")
            writeFile(file, head + "D=" + kData + "\r\n" + std::string(files::kSettingsFileLimit, ' '));
        else if (c.bytes != "<missing>")
            writeFile(file, c.bytes);
        // Taken after the bad file is in place, so that the file belongs to both pictures and any
        // difference comes from the loader.
        const std::string before = shopTree();
        answer();
        EXPECT_TRUE(endsProgram([&] { LoadSystemSettings(p()); }));
        EXPECT_EQ(shopTree(), before);
        ASSERT_TRUE(lastMessage());
        const std::string& text = lastMessage()->text;
        EXPECT_EQ(lastMessage()->title, "UNEXPECTED ERROR");
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // Checked for all cases, since some of the expected texts name just the line or the value.
        EXPECT_NE(text.find("c:\\tavolena\\quintaro\\system.dat"), std::string::npos) << text;
        // A zero byte from the file must be shown as the text \x00 and not be passed on, as it
        // could cut the message short where it is displayed.
        EXPECT_EQ(text.find('\0'), std::string::npos);
        // root is the real folder that stands behind the Windows drive in the test; the user must
        // see the Windows path alone.
        EXPECT_EQ(text.find(root.string()), std::string::npos) << text;
        EXPECT_NE(text.find("Unable to start Tavolena, unexpected error.\r\n"), std::string::npos);
        EXPECT_NE(text.find("\nThe server computer must be turned on before the client computer(s)."), std::string::npos);
    }
}

// The first two lines are skipped. " YeS " becomes "yes", trimmed and in lower case, while the
// font name and the port keep their case.
TEST_F(Settings, PrinterSettings) {
    writeLines(std::string(kStation) + "tmu200.dat", {"[P]", "x", "Font=Courier New", "Size=12", "Win= YeS ", "Port=LPT2"});
    LoadPrinterSettings(p());
    EXPECT_EQ(g().gPrinterFontName, "Courier New");
    EXPECT_EQ(g().gPrinterFontSize, 12);
    EXPECT_EQ(g().gUseWindowsPrinter, "yes");
    EXPECT_EQ(g().gPrinterPortPath, "LPT2");

    // A file with too few lines and a missing file both stop the start-up, but with different
    // texts; the second must say that the file is missing.
    writeLines(std::string(kStation) + "tmu200.dat", {"[P]"});
    EXPECT_NE(startupError(LoadPrinterSettings).find("tmu200.dat"), std::string::npos);
    removeFile(std::string(kStation) + "tmu200.dat");
    EXPECT_NE(startupError(LoadPrinterSettings).find("tmu200.dat is missing"), std::string::npos);
}

// A shop settings file that is a pipe, a link to a device or past 1 MiB stops the start-up at
// once, naming the file: nothing waits on the pipe or reads the device without end.
TEST_F(Settings, SettingsFilesThatAreNoFilesOrTooLargeAreNamed) {
    // One loader per row with the kind of bad file it meets. LoadPriceList needs a file name and
    // LoadSpecials returns names, so small lambdas without captures bring them to the common form.
    struct Case {
        const char* file;
        void (*load)(Program&);
        const char* make;
        const char* problem;
    } cases[] = {
        {"drinks1.dat", [](Program& q) { LoadPriceList(q, "drinks1.dat"); }, "fifo", "is not a regular file"},
        {"pizzapri.dat", LoadPizzaPrices, "zero", "is not a regular file"},
        {"special.dat", [](Program& q) { LoadSpecials(q); }, "big", "is larger than 1 MiB"},
        {"password.dat", LoadPasswords, "fifo", "is not a regular file"},
        {"cuscount.dat", LoadCustomerCount, "zero", "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.make);
        const std::string file = std::string(kData) + c.file;
        // This host is a path on the real disk and hides the fixture's message host inside the
        // loop.
        const auto host = hostPath(file);
        std::filesystem::create_directories(host.parent_path());
        std::filesystem::remove(host);
        // Nobody opens the other end of the pipe, so a loader that opened it in the ordinary
        // blocking way would hang here instead of failing a check.
        if (std::string(c.make) == "fifo")
            ASSERT_EQ(::mkfifo(host.c_str(), 0600), 0);
        else if (std::string(c.make) == "zero")
            std::filesystem::create_symlink("/dev/zero", host);
        else
            writeFile(file, "[Header]\r\n" + std::string(files::kSettingsFileLimit, 'x'));
        // The whole message is compared, so its wording, the Windows path and the final full stop
        // are all fixed.
        EXPECT_EQ(startupError(c.load), "Unable to start Tavolena: the file " + file + " " + c.problem + ".");
        // Taken away at once, so that no pipe or device link is left behind in the shop.
        std::filesystem::remove(host);
    }
}

TEST_F(Settings, StoreIdentity) {
    writeLines(std::string(kStation) + "store.dat", {"[Store]", "Name=Quintaro Pizza", "Addr=12 Elm St=Unit 2", "Phone=555-0101"});
    LoadStoreIdentity(p());
    // Of the three lines the name alone is put in capitals; the address keeps its case and its
    // second "=".
    EXPECT_EQ(g().gStoreName, "QUINTARO PIZZA");
    EXPECT_EQ(g().gStoreAddress, "12 Elm St=Unit 2");
    EXPECT_EQ(g().gStorePhone, "555-0101");
}

// ---- Prices and menus ----------------------------------------------------------------------

TEST_F(Settings, PriceRuleAndPizzaPrices) {
    data("pizzapri.dat", {"[T]", "S= 2.50 each", "1.75", "LARGE=", "XL=3\teach"});
    LoadPizzaPrices(p());
    // Money counts ten-thousandths: 2.50 is 25000. "1.75" has no "=" and is read whole, "LARGE="
    // is 0, and in "3\teach" the tab ends the number as a blank would.
    EXPECT_EQ(g().gExtraToppingPrice, (std::array<Money, 4>{25000, 17500, 0, 30000}));
    data("pizzapri.dat", {"[T]", "S=$2.50", "M=1", "L=1"});
    EXPECT_NE(startupError(LoadPizzaPrices).find("pizzapri.dat"), std::string::npos);
}

// A discount's index is its line number less one, and a line without a value must not move the
// ones after it: "no value" leaves 0 at index 3, and "d=4.00" stays at index 4.
TEST_F(Settings, DiscountLinesKeepTheirNumbers) {
    std::vector<std::string> lines{"[D]", "a=1.00", "b=2.00", "no value", "d=4.00"};
    while (lines.size() < 49) lines.push_back("x=9");
    // This is the entry with index 49. Without a value it is passed over; the same line with a
    // value stops the load further down.
    lines.push_back("forty-nine without");
    data("discount.dat", lines);
    LoadDiscountPrices(p());
    EXPECT_EQ(g().gDiscountPrices[2], 20000);
    EXPECT_EQ(g().gDiscountPrices[3], 0);
    EXPECT_EQ(g().gDiscountPrices[4], 40000);
    EXPECT_EQ(g().gDiscountPrices[48], 90000);
    lines.back() = "forty-nine=1";
    data("discount.dat", lines);
    EXPECT_NE(startupError(LoadDiscountPrices).find("discount.dat"), std::string::npos);
}

TEST_F(Settings, DrinksGourmetAndSpecials) {
    data("drinks1.dat", {"[Drinks]", "A VERY LONG DRINK NAME XYZ= 1.25 ", "no equals"});
    auto names = LoadPriceList(p(), "drinks1.dat");
    // Drink names are cut to 20 characters. The line without "=" yields the name and the price of
    // the line before it again, so the list keeps one entry per line.
    EXPECT_EQ(names, (std::vector<std::string>{"A VERY LONG DRINK NA", "A VERY LONG DRINK NA"}));
    // Drink prices are kept as the text of the file, blanks included, although the loader checks
    // them as prices.
    EXPECT_EQ(g().gDrinkPrices[0], " 1.25 ");
    EXPECT_EQ(g().gDrinkPrices[1], " 1.25 ");  // a line without "=" repeats the one before
    // 52 drinks after the header are more than the list takes; the loader throws instead of
    // dropping the rest.
    std::vector<std::string> many{"[Drinks]"};
    for (int i = 0; i < 52; ++i) many.push_back("D=1");
    data("drinks1.dat", many);
    EXPECT_THROW(LoadPriceList(p(), "drinks1.dat"), StartupError);

    // Extra toppings are cut to 19 characters, one fewer than drinks, and the empty line stays as
    // an entry of its own.
    data("xtra_top.dat", {"[G]", "1234567890123456789", "12345678901234567890", ""});
    EXPECT_EQ(LoadExtraToppings(p()),
              (std::vector<std::string>{"1234567890123456789", "1234567890123456789", ""}));

    data("special.dat", {"[S]", "A=5", "B=6", "C=7"});
    EXPECT_EQ(LoadSpecials(p()), (std::vector<std::string>{"A", "B", "C"}));
    // A comma follows the last name too, so a reader that splits this text meets an empty piece at
    // the end.
    EXPECT_EQ(g().gSpecialNames, "A,B,C,");
    EXPECT_EQ(g().gSpecialPrices, (std::vector<Money>{50000, 60000, 70000}));

    std::vector<std::string> twins{"[T]"};
    // The price equals the number of the special, so a shift by one place shows up at once.
    for (int k = 1; k <= 27; ++k) twins.push_back("T" + std::to_string(k) + "=" + std::to_string(k));
    data("twinsp.dat", twins);
    auto captions = LoadTwinSpecials(p());
    // 27 specials give 26 captions. Index 0 comes before T1, so T25 is the last one with a
    // caption; T26 and T27 are found just in the joined names.
    EXPECT_EQ(captions.size(), 26u);
    EXPECT_EQ(captions[25], "T25");
    // Twin specials count from 1, so index 25 is T25 at 25.00. The prices of the plain specials
    // above count from 0.
    EXPECT_EQ(g().gTwinSpecialPrice[25], 250000);
    EXPECT_NE(g().gTwinSpecialNames.find("T26,T27,"), std::string::npos);
}

// Every price of the shop's settings files is read by one rule: the leading number when nothing
// or a blank follows it ("2.50 each" is 2.50, a blank value 0). A text that begins with no number
// or whose number runs on ("$2.50", "1,25"), or a price outside -99,999.99 to 99,999.99, stops
// the start-up naming the file, the line and the text.
TEST_F(Settings, PricesOfTheSettingsFilesAreNumbersInRange) {
    struct Case {
        const char* file;
        void (*load)(Program&);
        std::vector<std::string> lines;
        size_t line;               // the file line of the value under test
        Money (*read)(W_SERAFO1&);  // the amount the order screen will use
    };
    auto with = [](std::vector<std::string> lines, size_t line, const std::string& value) {
        std::string& l = lines[line - 1];
        l = l.substr(0, l.find('=') + 1) + value;
        return lines;
    };
    const Case files[] = {
        {"pizzapri.dat", LoadPizzaPrices, {"[T]", "S=1", "M=1", "L=1", "XL=1"}, 3,
         [](W_SERAFO1& g) { return g.gExtraToppingPrice[1]; }},
        {"discount.dat", LoadDiscountPrices, {"[D]", "a=1", "b=1"}, 3, [](W_SERAFO1& g) { return g.gDiscountPrices[2]; }},
        {"drinks1.dat", [](Program& p) { LoadPriceList(p, "drinks1.dat"); }, {"[Drinks]", "A=1", "B=1"}, 3,
         [](W_SERAFO1& g) { return vb::ReadPriceText(g.gDrinkPrices[1]).value_or(-1); }},
        {"special.dat", [](Program& p) { LoadSpecials(p); }, {"[S]", "A=1", "B=1"}, 3,
         [](W_SERAFO1& g) { return g.gSpecialPrices.at(1); }},
        {"twinsp.dat", [](Program& p) { LoadTwinSpecials(p); }, {"[T]", "A=1", "B=1"}, 3,
         [](W_SERAFO1& g) { return g.gTwinSpecialPrice[2]; }},
        {"241spec.dat", LoadTwoForOnePrices, {"[241]", "S=1", "M=1", "L=1", "XL=1", "D=1", "Text=X"}, 3,
         [](W_SERAFO1& g) { return g.gTwoForOnePrice[1]; }},
        {"percent.dat", LoadPercentDiscount, {"[P]", "Rate=1", "Label=X"}, 2, [](W_SERAFO1& g) { return g.gPercentRate; }},
    };
    // The good values go up to both limits, which are themselves allowed; 100000 lies past them.
    // In "1.50 e2" the blank ends the number, so it is 1.50 and not 150. "2.50each" is refused
    // because no blank stands between number and word.
    const struct {
        const char* value;
        Money read;
        const char* problem;  // nullptr: read as `read`
    } values[] = {{"", 0, nullptr},
                  {"2.25 each", 22500, nullptr},
                  {"20.49 each", 204900, nullptr},
                  {"1.50 e2", 15000, nullptr},
                  {"99999.99", 999999900, nullptr},
                  {"-99999.99", -999999900, nullptr},
                  {"$2.50", 0, "which is no number"},
                  {"1,25", 0, "which is no number"},
                  {"2.50each", 0, "which is no number"},
                  {"abc", 0, "which is no number"},
                  {"100000", 0, "outside -99,999.99 to 99,999.99"},
                  {"12345678901234.00", 0, "outside -99,999.99 to 99,999.99"}};
    for (const Case& f : files) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(f.file) + " " + v.value);
            // Clears what the round before loaded, since an old amount could otherwise pass for
            // the new one. The two folders are wiped as well and must be set again before the
            // load.
            g() = W_SERAFO1{};
            g().gLocalDir = kStation;
            g().gDataDir = kData;
            data(f.file, with(f.lines, f.line, v.value));
            const std::string error = startupError(f.load);
            if (!v.problem) {
                // No error is not enough; the amount must also have reached the place where the
                // order screen reads it.
                EXPECT_EQ(error, "");
                EXPECT_EQ(f.read(g()), v.read);
                continue;
            }
            // The text is quoted as it stands in the file, so that the shop can find it on the
            // named line.
            EXPECT_NE(error.find(std::string(kData) + f.file + " holds the price \"" + v.value + "\" on line " +
                                 std::to_string(f.line)),
                      std::string::npos)
                << error;
            EXPECT_NE(error.find(v.problem), std::string::npos) << error;
        }
    }
    // The Pizza page's extra topping price may stand without "=", read whole.
    data("pizzapri.dat", {"[T]", "S=1", "EXTRA", "L=1", "XL=1"});
    // In this file a line without "=" is taken as the price itself, so a bare word is an error. In
    // discount.dat such a line just counts as 0.
    EXPECT_NE(startupError(LoadPizzaPrices).find("\"EXTRA\" on line 3, which is no number"), std::string::npos);
    data("pizzapri.dat", {"[T]", "S=1", "1,75", "L=1", "XL=1"});
    EXPECT_NE(startupError(LoadPizzaPrices).find("\"1,75\" on line 3, which is no number"), std::string::npos);
}

TEST_F(Settings, TwoForOneAndPercent) {
    data("241spec.dat", {"[241]", "S=10", "M=12", "L=14", "XL=16", "D=2.5", "Text= DELIVERY "});
    LoadTwoForOnePrices(p());
    EXPECT_EQ(g().gTwoForOnePrice, (std::array<Money, 4>{100000, 120000, 140000, 160000}));
    EXPECT_EQ(g().gTwoForOneDeliveryPrice, 25000);
    EXPECT_EQ(g().gTwoForOneDeliveryText, " DELIVERY ");
    // The file now ends before the delivery text, and that is an error rather than an empty text.
    data("241spec.dat", {"[241]", "S=10", "M=12", "L=14", "XL=16", "D=2.5"});
    EXPECT_NE(startupError(LoadTwoForOnePrices).find("241spec.dat"), std::string::npos);

    data("percent.dat", {"[P]", "Rate= 0.15 ", "Label= 15% OFF "});
    LoadPercentDiscount(p());
    // The rate uses the same ten-thousandths as the prices: 0.15 is 1500.
    EXPECT_EQ(g().gPercentRate, 1500);
    EXPECT_EQ(g().gPercentLabel, "15% OFF");
    removeFile(std::string(kData) + "percent.dat");
    EXPECT_NE(startupError(LoadPercentDiscount).find("percent.dat is missing"), std::string::npos);
}

// ---- Print, password and driver settings ---------------------------------------------------

TEST_F(Settings, PrintSettingsAndTrailer) {
    // Missing: created empty, blank lines of 39 characters, no trailer.
    LoadPrintSettings(p());
    // Builds the trailer from what LoadPrintSettings has just stored, so it has to run after it.
    BuildPrintTrailer(p());
    EXPECT_EQ(g().gBillHeader1, std::string(39, ' '));
    EXPECT_EQ(g().gBillFooter.size(), 39u);
    EXPECT_EQ(g().gPrintTrailer, "");
    EXPECT_TRUE(fileExists(std::string(kData) + "print.dat"));

    // The record is 119 bytes long: three texts of 39 characters at 0, 39 and 78, then a two-byte
    // number at 117. The middle text stays blank here.
    std::string rec(119, ' ');
    files::field::putText(rec, 0, 39, "WE DELIVER");
    files::field::putText(rec, 78, 39, "THANK YOU");
    // The number says how many line feeds follow a printed bill: 5 gives a trailer of five.
    files::field::putI16(rec, 117, 5);
    writeFile(std::string(kData) + "print.dat", rec);
    LoadPrintSettings(p());
    BuildPrintTrailer(p());
    EXPECT_EQ(g().gBillHeader1, vb::Fixed("WE DELIVER", 39));
    EXPECT_EQ(g().gBillFooter, vb::Fixed("THANK YOU", 39));
    EXPECT_EQ(g().gPrintTrailer, "\n\n\n\n\n");
}

TEST_F(Settings, RedWordsAndPromo) {
    data("redprint.dat", {"[R]", "ignored=x", "WORD=EXTRA CHEESE", "W2= SPICY"});
    LoadRedPrintWords(p());
    EXPECT_EQ(g().gRedWord1, "EXTRA");
    EXPECT_EQ(g().gRedWord2, " SPIC");
    EXPECT_EQ(g().gRedWord3, "");
    data("redprint.dat", {"[R]"});
    EXPECT_NE(startupError(LoadRedPrintWords).find("redprint.dat"), std::string::npos);

    data("promo.dat", {"[P]", "WALKIN=YES", "PICKUP= yes ", "no equals", "[Text]", "FREE", "DRINK"});
    LoadPromo(p());
    EXPECT_EQ(g().gPromoWalkIn, "YES");
    EXPECT_EQ(g().gPromoPickUp, "yes");
    EXPECT_EQ(g().gPromoDelivery, "");
    EXPECT_EQ(g().gPromoText, "FREE\n\rDRINK\n\r");
    // Here the file ends with the switches and has no text part, which stops the start-up.
    data("promo.dat", {"[P]", "a=1", "b=2", "c=3"});
    EXPECT_NE(startupError(LoadPromo).find("promo.dat"), std::string::npos);
}

TEST_F(Settings, PasswordsAreUnscrambledAndNeverShown) {
    // The lines are made with the program's own encoder, so this tests that encoding and reading
    // undo each other.
    data("password.dat", {EncodePasswordLine("abcd"), EncodePasswordLine("ab ")});
    LoadPasswords(p());
    EXPECT_EQ(g().gPassword1, "abcd");
    EXPECT_EQ(g().gPassword2, "ab");  // a blank group is trimmed away
    // The demo shop's writer and this reader agree.
    EXPECT_EQ(EncodePasswordLine("1234"), demo::scramblePasswordLine("1234"));

    // With the second line missing the message has to name the file, but it must not give away the
    // password that was already read from the first line.
    data("password.dat", {EncodePasswordLine("abcd")});
    const std::string oneLine = startupError(LoadPasswords);
    EXPECT_NE(oneLine.find("password.dat"), std::string::npos);
    EXPECT_EQ(oneLine.find("abcd"), std::string::npos);
    // A second line that cannot be turned back into a password is reported as damage to the file.
    data("password.dat", {EncodePasswordLine("abcd"), "99999999999999999999"});
    EXPECT_NE(startupError(LoadPasswords).find("password.dat is damaged"), std::string::npos);
}

TEST_F(Settings, DriversAndCustomerCount) {
    data("drivers.dat", {"Drivers", "BOB ", "ANNA", ""});
    LoadDriverNames(p());
    const auto& list = p().form<drivercash>().Combo1;
    // The header line is left out, and the names go into the list unchanged: the blank after "BOB"
    // stays, and an empty line is an entry.
    EXPECT_EQ(list.items(), (std::vector<std::string>{"BOB ", "ANNA", ""}));
    // Filling the list uses the form, but must not bring it onto the screen during the start-up.
    EXPECT_FALSE(p().form<drivercash>().Visible());

    LoadCustomerCount(p());  // no file: 0
    EXPECT_EQ(g().gNewCustomerCount, 0);
    // The count is read with or without a line end and with blanks around it.
    for (const auto& [text, n] : {std::pair<std::string, int>{"7\r\n", 7}, {" 12 ", 12}}) {
        writeFile(std::string(kData) + "cuscount.dat", text);
        LoadCustomerCount(p());
        EXPECT_EQ(g().gNewCustomerCount, n);
    }
    // 40000 is more than the largest count, 32767. At the start-up that is an error, while the
    // exit stops at 32767 when it finds such a file.
    writeFile(std::string(kData) + "cuscount.dat", "40000\r\n");
    EXPECT_NE(startupError(LoadCustomerCount).find("cuscount.dat"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
