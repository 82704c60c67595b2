// The sales history screen on the demo shop laid out on 14 January 2026 (sales.mdb: 2 to 13
// January 2026; sale2025.mdb: November and December 2025; no second tax), opened that day
// through the menu and the password: the lists and the proposed day, the month-to-date, one-day
// and list views of the current and the closed year, both printouts, the copy to drive A:, and
// Close binding sales.mdb again.
// Small tables of our own show the empty table, zero-order months and a missing year's file.

#include <filesystem>
#include <functional>

#include "back_office/password.h"
#include "back_office/saleshis.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/forms/user_input.h"
#include "program/vb.h"
#include "support/damaged_database.h"
#include "support/program_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;
namespace user = forms::user;

class SalesHistory : public ProgramFixture {
protected:
    static std::string st(const std::string& f) { return std::string(kStation) + f; }

    // The demo shop on 14 January 2026; prepare() may replace its sales databases.
    void SetUp() override {
        setNow("2026-01-14 10:00");
        layOutDemoShop();
    }
    void startShop() {
        ASSERT_TRUE(start());
        host.clear();
        sink.jobs.clear();
    }
    // A sales database of our own: rows of date, sales, gst, pst, orders.
    void salesTable(const std::string& file, const std::vector<std::vector<std::string>>& rows) {
        removeFile(st(file));
        std::vector<Row> out;
        for (const auto& r : rows)
            out.push_back({{"date", r[0]}, {"sales", r[1]}, {"gst", r[2]}, {"pst", r[3]}, {"num_of_orders", r[4]}});
        writeTable(st(file), "sales", out);
    }

    Form1& f1() { return p().form<Form1>(); }
    saleshis& s() { return p().form<saleshis>(); }

    // File, Manager, Sales History and the manager's password, from the order screen.
    void open() {
        p().form<Form4>().Hide();
        f1().setEnabled(true);
        f1().ENTERORDER.SetFocus();
        ASSERT_EQ(user::chooseMenu(f1().mnu_sales_history), "");
        ASSERT_EQ(user::typeText(p().form<password>().Text1, "1234"), "");
        ASSERT_EQ(user::click(p().form<password>().passwordok), "");
    }
    void view() { ASSERT_EQ(user::click(s().Command1), ""); }
    std::vector<std::string> figures() {
        return {s().subt.Caption(), s().gstlabel.Caption(), s().pstlabel.Caption(), s().totallabel.Caption(),
                s().numof.Caption()};
    }
    void expectMessage(const std::string& title, const std::string& text) {
        ASSERT_NE(lastMessage(), nullptr);
        EXPECT_EQ(lastMessage()->title, title);
        EXPECT_EQ(lastMessage()->text, text);
    }
    std::string bound() { return s().Data1.displayName(); }
};

TEST_F(SalesHistory, OpensOnTheCurrentYearWithYesterdayProposed) {
    startShop();
    open();
    EXPECT_TRUE(s().Visible());
    EXPECT_EQ(p().activeForm(), &s());
    EXPECT_FALSE(f1().Enabled());
    EXPECT_FALSE(p().form<password>().Visible());
    EXPECT_EQ(p().form<password>().Text1.Text(), "");

    EXPECT_EQ(s().Combo1.ListCount(), 12);
    EXPECT_EQ(s().Combo1.Text(), "January");
    EXPECT_EQ(s().Combo2.items(), (std::vector<std::string>{"2026", "2025"}));
    EXPECT_EQ(s().Combo2.Text(), "2026");
    EXPECT_EQ(bound(), st("sales.mdb"));
    EXPECT_EQ(s().month_.Text() + "/" + s().day_.Text() + "/" + s().year_.Text(), "01/13/26");
    EXPECT_TRUE(s().Option1.Value());
    EXPECT_FALSE(s().month_.Enabled());
    EXPECT_EQ(s().fillingLists, 0);
}

TEST_F(SalesHistory, ProposesTodayOnTheFirstOfAMonth) {
    setNow("2026-03-01 10:00");
    startShop();
    open();
    EXPECT_EQ(s().Combo1.Text(), "March");
    EXPECT_EQ(s().month_.Text() + "/" + s().day_.Text() + "/" + s().year_.Text(), "03/01/26");
}

TEST_F(SalesHistory, MonthToDateAndItsPrintout) {
    startShop();
    open();
    view();
    EXPECT_EQ(figures(), (std::vector<std::string>{"19792.44", "2573.02", "0.00", "22365.46", " 907"}));
    EXPECT_TRUE(s().Command2.hasFocus());

    ASSERT_EQ(user::click(s().Command2), "");
    ASSERT_EQ(sink.jobs.size(), 1u);
    EXPECT_EQ(sink.jobs[0].plainText(),
              " \nSALES TO DATE FOR JANUARY 2026\n--------------------------------\n \nQUINTARO PIZZA\n555-0142\n \n"
              "  SUB $ 19792.44\n  HST $ 2573.02\nTOTAL $ 22365.46\nNUMBER OF ORDERS = 907\nPRINTED ON 1/14/2026\n \n ");

    // Another month empties the figures; February has no sales.
    ASSERT_EQ(user::select(s().Combo1, 1), "");
    EXPECT_EQ(s().subt.Caption(), "");
    answer();
    ASSERT_EQ(user::click(s().Command2), "");
    expectMessage("PRINT ERROR", "Nothing to print.");
    answer();
    view();
    expectMessage("", "There are no sales for February");
    EXPECT_EQ(sink.jobs.size(), 1u);
}

TEST_F(SalesHistory, OneDayView) {
    startShop();
    open();
    ASSERT_EQ(user::click(s().Option2), "");
    EXPECT_TRUE(s().month_.hasFocus());
    EXPECT_FALSE(s().Combo1.Enabled());
    EXPECT_FALSE(s().Check1.Enabled());
    view();
    EXPECT_EQ(figures(), (std::vector<std::string>{"1316.48", "171.14", "0.00", "1487.62", " 64"}));
    ASSERT_EQ(user::click(s().Command2), "");
    ASSERT_EQ(sink.jobs.size(), 1u);
    EXPECT_EQ(sink.jobs[0].lines.at(1).text, "SALES FOR 01/13/26");
    EXPECT_EQ(sink.jobs[0].lines.at(2).text, std::string(25, '-'));

    // A one-digit month reads as a date but matches no row.
    s().month_.setText("1");
    answer();
    view();
    expectMessage("", "There are no sales for 1/13/26");
    EXPECT_EQ(s().subt.Caption(), "1316.48");  // the figures stay

    s().month_.setText("02");
    s().day_.setText("30");
    answer();
    view();
    expectMessage("DATE ERROR", "02/30/26 is not a valid date.");
    EXPECT_TRUE(s().month_.hasFocus());

    // Back to month to date: the figures are emptied.
    ASSERT_EQ(user::click(s().Option1), "");
    EXPECT_EQ(s().subt.Caption(), "");
    EXPECT_TRUE(s().Combo1.Enabled());
}

TEST_F(SalesHistory, DateBoxKeys) {
    startShop();
    open();
    ASSERT_EQ(user::click(s().Option2), "");
    s().day_.setText("");
    ASSERT_EQ(user::typeText(s().day_, "1.a/"), "");
    EXPECT_EQ(s().day_.Text(), "1/");
    ASSERT_EQ(user::key(s().day_, forms::keys::Back), "");
    EXPECT_EQ(s().day_.Text(), "");
    ASSERT_EQ(user::typeText(s().day_, "-7"), "");
    EXPECT_EQ(s().day_.Text(), "-7");

    ASSERT_EQ(user::focus(s().month_), "");
    ASSERT_EQ(user::key(s().month_, forms::keys::Return), "");
    EXPECT_TRUE(s().day_.hasFocus());
    EXPECT_EQ(s().month_.Text(), "01");

    // The year box hands the focus on and points to the year list.
    answer();
    ASSERT_EQ(user::click(s().year_), "");
    expectMessage("", "Use above year list to choose year.");
    EXPECT_TRUE(s().day_.hasFocus());
    EXPECT_EQ(s().year_.Text(), "26");
}

TEST_F(SalesHistory, ClosedYearInListFormAndTheMonthPrintout) {
    startShop();
    open();
    ASSERT_EQ(user::select(s().Combo2, 1), "");
    EXPECT_EQ(bound(), st("sale2025.mdb"));
    EXPECT_EQ(s().year_.Text(), "25");
    ASSERT_EQ(user::select(s().Combo1, 11), "");
    view();
    EXPECT_EQ(figures(), (std::vector<std::string>{"51544.35", "6700.76", "0.00", "58245.11", " 2335"}));

    ASSERT_EQ(user::click(s().Check1), "");
    view();
    const std::string list = s().Text1.Text();
    EXPECT_EQ(list.substr(0, list.find("\r\n") + 2), "Mon Dec 01   61    $1312.37  170.61  0       1482.98\r\n");
    size_t lines = 0;
    for (size_t at = list.find("\r\n"); at != std::string::npos; at = list.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 31u);
    EXPECT_TRUE(s().Text1.Visible());
    EXPECT_TRUE(s().Picture1.Visible());
    EXPECT_TRUE(s().Command4.Visible());
    EXPECT_FALSE(s().Command1.Enabled());

    // The month printout reads the table again, for the month chosen now: November.
    ASSERT_EQ(user::select(s().Combo1, 10), "");
    ASSERT_EQ(user::click(s().Command4), "");
    ASSERT_EQ(sink.jobs.size(), 1u);
    const std::string text = sink.jobs[0].plainText();
    EXPECT_EQ(text.substr(0, text.find("\n\n") + 2),
              " \nSALES FOR THE MONTH OF NOVEMBER 2025\n \nDAY #    SUB     GST    PST    TOTAL\n"
              "--------------------------------------\n\n");
    EXPECT_NE(text.find("\n01  102  2211.03 287.43 0      2498.46\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n01  61 "), std::string::npos);  // no December line
    EXPECT_EQ(sink.jobs[0].lines[0].fontName, p().g.gPrinterFontName);

    // The list's Close, then the screen's Close: sales.mdb again for the next day end.
    ASSERT_EQ(user::click(s().Command3), "");
    EXPECT_FALSE(s().Text1.Visible());
    EXPECT_EQ(s().Text1.Text(), "");
    EXPECT_EQ(s().Check1.Value(), 0);
    EXPECT_TRUE(s().Command1.Enabled());
    ASSERT_EQ(user::click(s().EsCommand1), "");
    EXPECT_FALSE(s().Visible());
    EXPECT_EQ(bound(), st("sales.mdb"));
    EXPECT_TRUE(s().Data1.isOpen());
    EXPECT_TRUE(f1().Enabled());
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());
}

TEST_F(SalesHistory, SavesTheChosenYearToDriveA) {
    startShop();
    open();
    ASSERT_EQ(user::select(s().Combo2, 1), "");
    answer(Answer::Yes);
    answer();
    answer();
    ASSERT_EQ(user::click(s().Command5), "");
    ASSERT_EQ(host.messages().size(), 3u);
    EXPECT_EQ(host.messages()[0].request.text, "Save Sales for 2025 to disk");
    EXPECT_EQ(host.messages()[1].request.title, "COPY SALES RECORDS");
    EXPECT_EQ(host.messages()[1].request.text, "Insert blank disk into drive A:");
    expectMessage("DONE COPYING SALES", "Finished.\nPlease remove disk.");
    EXPECT_EQ(readFile("A:\\SALE2025.MDB"), readFile(st("sale2025.mdb")));
    EXPECT_TRUE(s().Data1.isOpen());

    // No: nothing is copied.
    removeFile("A:\\SALE2025.MDB");
    answer(Answer::No);
    ASSERT_EQ(user::click(s().Command5), "");
    EXPECT_FALSE(fileExists("A:\\SALE2025.MDB"));
}

TEST_F(SalesHistory, SaveWithoutADiskLeavesTheScreenUsable) {
    std::filesystem::remove_all(hostPath("A:\\"));
    startShop();
    open();
    answer(Answer::Yes);
    answer();
    answer();
    ASSERT_EQ(user::click(s().Command5), "");
    expectMessage("NO SUCH FILE OR DIRECTORY", "An error has occured while copying file.\n\rCorrect error and try again.");
    EXPECT_TRUE(s().Data1.isOpen());
    view();
    EXPECT_EQ(s().subt.Caption(), "19792.44");
}

TEST_F(SalesHistory, EmptyTable) {
    salesTable("sales.mdb", {});
    startShop();
    open();
    EXPECT_EQ(s().Combo1.ListCount(), 0);
    EXPECT_EQ(s().Combo2.ListCount(), 0);
    EXPECT_EQ(s().month_.Text(), "");
    EXPECT_FALSE(s().Option1.Value());
    EXPECT_FALSE(s().Option2.Value());
    answer();
    view();
    expectMessage("", "Database is empty");
    // No year chosen: nothing to name the disk's file after.
    answer();
    ASSERT_EQ(user::click(s().Command5), "");
    expectMessage("COPY SALES RECORDS", "Choose the year to save in the year list.");
}

TEST_F(SalesHistory, MissingSalesDatabaseIsNamed) {
    startShop();
    removeFile(st("sales.mdb"));
    answer();
    open();
    EXPECT_EQ(lastMessage()->title, "ERROR");
    EXPECT_NE(lastMessage()->text.find(st("sales.mdb")), std::string::npos) << lastMessage()->text;
    EXPECT_TRUE(s().Visible());
    EXPECT_FALSE(fileExists(st("sales.mdb")));  // never created here
    answer();
    view();
    expectMessage("", "Database is empty");
    answer();
    ASSERT_EQ(user::click(s().EsCommand1), "");
    EXPECT_TRUE(f1().Enabled());
}

TEST_F(SalesHistory, MonthSumsAndMonthsWithoutOrders) {
    salesTable("sales.mdb", {{"03/01/2026", "12.5", "1.63", "1", "3"},
                             {"01/05/2026", "80", "10.4", "4", "0"},
                             {"03/02/2025", "10", "1.3", "0.8", "2"}});
    startShop();
    open();
    ASSERT_EQ(user::select(s().Combo1, 2), "");
    view();
    // PST is part of the total; rows of March of both years are summed.
    EXPECT_EQ(figures(), (std::vector<std::string>{"22.50", "2.93", "1.80", "27.23", " 5"}));
    ASSERT_EQ(user::select(s().Combo1, 0), "");
    answer();
    view();
    expectMessage("", "There are no sales for January");
    EXPECT_EQ(s().subt.Caption(), "");
}

// An order count no shop has (another tool stored "1e300") is taken for none; the month's other
// counts still add up.
// A row whose count or amount is damaged (a text where a number belongs, a count that is no
// whole number from 0 to 32767) is named with its database in a message: the month, the day
// and the list show no figure. A damaged row of another month leaves the month's figures.
TEST_F(SalesHistory, ADamagedRowIsNamedAndShowsNoFigure) {
    struct Case {
        const char *sales, *orders;
    } cases[] = {{"12.5", "1e300"}, {"12.5", "-1e300"}, {"12.5", "abc"}, {"12.5", "-1"},
                 {"12.5", "2.5"},   {"12.5", "40000"},  {"abc", "1"},    {"$12.50", "1"}};
    startShop();
    for (const Case& c : cases) {
        // The screen's Close and the next opening bind the file anew.
        salesTable("sales.mdb", {{"03/01/2026", c.sales, "1.63", "1", c.orders},
                                 {"03/02/2026", "10", "1.3", "0.8", "3"},
                                 {"04/01/2026", "10", "1.3", "0.8", "3"}});
        open();
        auto expectNamed = [&](const char* how) {
            ASSERT_NE(lastMessage(), nullptr) << how << " " << c.orders;
            EXPECT_EQ(lastMessage()->title, "ERROR");
            for (const char* part : {"c:\\tavolena\\quintaro\\sales.mdb", "03/01/2026"})
                EXPECT_NE(lastMessage()->text.find(part), std::string::npos) << how << ": " << lastMessage()->text;
            EXPECT_EQ(figures(), (std::vector<std::string>{"", "", "", "", ""})) << how << " " << c.orders;
            EXPECT_FALSE(s().Text1.Visible());
        };
        ASSERT_EQ(user::select(s().Combo1, 2), "");  // March
        answer();
        view();
        expectNamed("month");
        ASSERT_EQ(user::click(s().Check1), "");
        answer();
        view();
        expectNamed("list");
        ASSERT_EQ(user::click(s().Option2), "");
        s().month_.setText("03");
        s().day_.setText("01");
        s().year_.setText("26");
        answer();
        view();
        expectNamed("day");
        // April's row is sound.
        ASSERT_EQ(user::click(s().Option1), "");
        ASSERT_EQ(user::select(s().Combo1, 3), "");
        host.clear();
        view();
        EXPECT_EQ(lastMessage(), nullptr);
        EXPECT_EQ(s().numof.Caption(), " 3");
        ASSERT_EQ(user::click(s().EsCommand1), "");
    }
}

// A damaged sales.mdb (random bytes over one of its pages): each view names it instead of
// showing the figures of the rows read before the damage.
TEST_F(SalesHistory, ADamagedDatabaseIsNamedAndShowsNoFigure) {
    ASSERT_TRUE(writeDamagedSales(hostPath(st("sales.mdb"))));
    ASSERT_NE(integrityOf(hostPath(st("sales.mdb"))), "ok");
    startShop();
    open();
    ASSERT_EQ(user::select(s().Combo1, 0), "");  // January: its rows lie before the damage
    struct View {
        const char* how;
        std::function<void()> choose;
    } views[] = {
        {"month", [&] {}},
        {"list", [&] { ASSERT_EQ(user::click(s().Check1), ""); }},
        {"day", [&] {
             ASSERT_EQ(user::click(s().Option2), "");
             s().month_.setText("01");
             s().day_.setText("05");
             s().year_.setText("25");
         }},
    };
    for (const View& v : views) {
        v.choose();
        answer();
        view();
        ASSERT_NE(lastMessage(), nullptr) << v.how;
        EXPECT_NE(lastMessage()->text.find("c:\\tavolena\\quintaro\\sales.mdb"), std::string::npos)
            << v.how << ": " << lastMessage()->text;
        EXPECT_EQ(figures(), (std::vector<std::string>{"", "", "", "", ""})) << v.how;
        EXPECT_FALSE(s().Text1.Visible()) << v.how;
    }
}

// A month whose rows add up to more than can be counted (a damaged table) shows no figure; a
// message says why.
TEST_F(SalesHistory, MonthSumsTooLargeToCountShowNoFigure) {
    std::vector<std::vector<std::string>> rows;
    for (int day = 1; day <= 10; ++day) rows.push_back({"03/" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "/2026", "99999999999999", "1", "1", "1"});
    salesTable("sales.mdb", rows);
    startShop();
    open();
    ASSERT_EQ(user::select(s().Combo1, 2), "");
    answer();
    view();
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "AMOUNT TOO LARGE");
    EXPECT_NE(lastMessage()->text.find("c:\\tavolena\\quintaro\\sales.mdb"), std::string::npos) << lastMessage()->text;
    EXPECT_EQ(figures(), (std::vector<std::string>{"", "", "", "", " 10"}));
}

TEST_F(SalesHistory, YearListFromTheFilesBeside) {
    // A year begun without the new-year step: sales.mdb still holds 2025, no sale2025.mdb.
    removeFile(st("sale2025.mdb"));
    salesTable("sales.mdb", {{"12/30/2025", "100", "13", "5", "4"}});
    salesTable("SALE2023.MDB", {{"12/01/2023", "50", "6.5", "2.5", "2"}});
    salesTable("sale2024.mdb", {{"12/02/2024", "70", "9.1", "3.5", "3"}});
    salesTable("sale20x4.mdb", {});
    startShop();
    open();
    EXPECT_EQ(s().Combo2.items(), (std::vector<std::string>{"2025", "2023", "2024"}));
    EXPECT_EQ(s().saleFiles, (std::vector<std::string>{"SALE2023.MDB", "sale2024.mdb", "sale20x4.mdb", "sales.mdb"}));

    ASSERT_EQ(user::select(s().Combo2, 2), "");
    EXPECT_EQ(bound(), st("sale2024.mdb"));
    ASSERT_EQ(user::select(s().Combo1, 11), "");
    view();
    EXPECT_EQ(s().subt.Caption(), "70.00");
    // The first entry's rows are those of sales.mdb.
    ASSERT_EQ(user::select(s().Combo2, 0), "");
    EXPECT_EQ(bound(), st("sales.mdb"));
    view();
    EXPECT_EQ(s().subt.Caption(), "100.00");

    // A closed year's file that went away meanwhile: said, and back on sales.mdb.
    removeFile(st("SALE2023.MDB"));
    answer();
    ASSERT_EQ(user::select(s().Combo2, 1), "");
    EXPECT_EQ(lastMessage()->title, "ERROR");
    EXPECT_EQ(bound(), st("sales.mdb"));
    EXPECT_EQ(s().Combo2.ListIndex(), 0);
}

}  // namespace
}  // namespace tav::test
