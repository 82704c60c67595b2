// The customer database maintenance screen: clean, count, search and its printout, the
// selectors, and the street list.
#include "maint_fixture.h"
#include "program/fileio.h"
#include "support/damaged_database.h"

namespace tav::test {
namespace {

using forms::Answer;

TEST_F(MaintTest, CleanFillsEmptyFieldsAndDeletesRecordsWithoutContent) {
    startWith({{customer("7310001", " ", std::nullopt, " ", "3"),         // short everywhere: deleted
                customer("7310002", "JO", " ", " ", "2"),                 // a 2-letter name stays
                customer(std::nullopt, "LONG NAME", "1 MAIN ST", "NOTE", "5"),  // no phone: deleted
                customer("7310004", "A VERY LONG NAME", "2 MAIN ST", " ", std::nullopt),
                customer("7310005", std::nullopt, " ", " ", "1"),         // an empty name is not short
                customer("7310006", "X", "", std::nullopt, "1")},         // nor an empty comment
               customers(2, 7440001)});
    answer(Answer::OK);
    touch(f2().Command1);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "CLEANED DATABASES");
    EXPECT_EQ(lastMessage()->text, " 2 of  8 Records were cleaned");
    EXPECT_FALSE(f2().PLEASEWAIT.Visible());
    EXPECT_EQ(f2().waitmessage.Caption(), "Cleaning databases.");

    const auto rows = rowsOf(db("name.mdb"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], "7310002");
    EXPECT_EQ(rows[1][0], "7310004");
    EXPECT_EQ(rows[1][4], "0");  // an empty count becomes 0
    EXPECT_EQ(rows[2][0], "7310005");
    EXPECT_EQ(rows[3][0], "7310006");
    EXPECT_EQ(rowsOf(db("name744.mdb")).size(), 2u);

    // The screen is left past the last record of the last database, the selector as it was.
    EXPECT_EQ(f2().Label7.Caption(), "");
    EXPECT_EQ(f2().Label12.Caption(), "");
    EXPECT_EQ(f2().labelname.BackColor(), forms::colors::Cyan);
    EXPECT_EQ(f2().OpenDatabaseName(), db("name749.mdb"));
}

TEST_F(MaintTest, CountAndCleanTotalsRunOverTheFourFiles) {
    auto third = customers(60, 7480000);
    third[10] = customer(std::nullopt, "NOBODY", "9 OAK AVE", " ", "1");
    third[20] = customer("7480020", "A", " ", "B", "1");
    startWith({customers(100, 7310000), customers(50, 7440000), third, customers(40, 7490000)});
    answer(Answer::OK);
    touch(f2().Command3);
    EXPECT_EQ(lastMessage()->title, "CUSTOMER COUNT");
    EXPECT_EQ(lastMessage()->text, " 250 customers on file.");
    EXPECT_EQ(f2().waitmessage.Caption(), "Counting customer records.");
    EXPECT_FALSE(f2().PLEASEWAIT.Visible());

    answer(Answer::OK);
    touch(f2().Command1);
    EXPECT_EQ(lastMessage()->text, " 2 of  250 Records were cleaned");

    // A database that a station does not have is named, and the others are still gone through.
    removeFile(db("name749.mdb"));
    struct Case {
        forms::CommandButton* button;
        const char* result;  // the last message; nullptr: the search results panel
    } cases[] = {{&f2().Command3, " 208 customers on file."},
                 {&f2().Command1, " 0 of  208 Records were cleaned"},
                 {&f2().Command2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->fullName());
        const size_t before = host.messages().size();
        answer(Answer::OK);
        if (c.result) answer(Answer::OK);
        touch(*c.button);
        ASSERT_EQ(host.messages().size(), before + (c.result ? 2 : 1));
        const auto& missing = host.messages()[before].request;
        EXPECT_EQ(missing.title, "DATABASE ERROR");
        EXPECT_NE(missing.text.find("name749.mdb is missing"), std::string::npos) << missing.text;
        if (c.result) {
            EXPECT_EQ(lastMessage()->text, c.result);
        }
    }
    EXPECT_EQ(f2().List2.ListCount(), 208);  // an empty search text finds every record
}

TEST_F(MaintTest, SearchListsNamesAndAddressesHoldingTheUpperCaseText) {
    startWith({{customer("7310001", "ANN", "main st", " ", "1"),       // stored in lower case
                customer("7310002", std::nullopt, std::nullopt, " ", "1")},
               {customer("7440001", "BOB", "1 MAIN ST", " ", "1")},
               {},
               {customer("7490001", "MAINLAND CO", "9 ELM ST", " ", "1")}});
    forms::user::typeText(f2().Text2, "main");
    touch(f2().Command2);
    EXPECT_EQ(f2().waitmessage.Caption(), "Searching...");
    EXPECT_FALSE(f2().PLEASEWAIT.Visible());
    ASSERT_TRUE(f2().searchresults.Visible());
    EXPECT_EQ(f2().List2.items(), (std::vector<std::string>{"7440001  1 MAIN ST", "7490001  9 ELM ST"}));
    EXPECT_EQ(f2().Label20.Caption(), "Found  2 matches.");
    EXPECT_EQ(f2().lblResultsTitle.Caption(), "SEARCH RESULTS");
    EXPECT_EQ(f2().lblWaitTitle.Caption(), "PLEASE WAIT");
    EXPECT_TRUE(f2().Command6.hasFocus());

    // The results print on the Windows printer also where bills go to the port.
    g().gUseWindowsPrinter = "no";
    g().gPrintFeedLines = 4;
    const std::string fontBefore = p().printer().FontName;
    touch(f2().Command5);
    ASSERT_EQ(sink.jobs.size(), 1u);
    std::vector<std::string> printed;
    for (const auto& l : sink.jobs[0].lines) printed.push_back(l.text);
    EXPECT_EQ(printed, (std::vector<std::string>{"", " SEARCH RESULTS", " " + std::string(29, '-'), "",
                                                 "7440001  1 MAIN ST", "7490001  9 ELM ST", " ", " "}));
    const auto& lines = sink.jobs[0].lines;
    EXPECT_EQ(lines[7].y - lines[6].y, lines[6].y - lines[5].y + 13 * 4);
    EXPECT_EQ(p().printer().FontName, fontBefore);
    EXPECT_TRUE(f2().searchresults.Visible());

    touch(f2().Command6);
    EXPECT_FALSE(f2().searchresults.Visible());
    EXPECT_EQ(f2().List2.ListCount(), 0);
    EXPECT_TRUE(f2().form2ok.hasFocus());

    // An empty text finds every record; Enter in the box searches too.
    f2().Text2.setText("");
    ASSERT_EQ(forms::user::key(f2().Text2, forms::keys::Return), "");
    EXPECT_EQ(f2().List2.ListCount(), 4);
    EXPECT_EQ(f2().Label20.Caption(), "Found  4 matches.");
}

TEST_F(MaintTest, SelectorsBindTheirFileAndAMissingOneIsNamed) {
    startWith({customers(3, 7310000), customers(2, 7440000), customers(1, 7480000)});
    EXPECT_EQ(f2().Label7.Caption(), "7310000");
    EXPECT_EQ(f2().OpenDatabaseName(), db("name.mdb"));
    // Closed and opened again (as the backup does), the source holds the same local file.
    f2().Data1.Close();
    ASSERT_TRUE(f2().Data1.Refresh());
    EXPECT_EQ(f2().OpenDatabaseName(), db("name.mdb"));
    EXPECT_EQ(f2().Data1.recordset().text("cusphone"), "7310000");
    touch(f2().Label14);
    EXPECT_EQ(f2().Label7.Caption(), "7480000");
    EXPECT_EQ(f2().Label12.Caption(), "1");
    EXPECT_EQ(f2().Label14.BackColor(), forms::colors::Cyan);
    EXPECT_EQ(f2().labelname.BackColor(), forms::colors::Blue);

    removeFile(db("name744.mdb"));
    answer(Answer::OK);
    touch(f2().Label13);
    EXPECT_EQ(lastMessage()->title, "DATABASE ERROR");
    EXPECT_NE(lastMessage()->text.find("name744.mdb"), std::string::npos);
    EXPECT_EQ(f2().Label7.Caption(), "");
    EXPECT_EQ(f2().Label12.Caption(), "");
    EXPECT_TRUE(f2().Visible());

    // Delete with no record current only shows the count.
    touch(f2().butDelete);
    EXPECT_EQ(f2().Label12.Caption(), "0");

    // A damaged database stops the count with a message naming it; nothing is totalled (the
    // missing one before it is named first).
    writeFile(db("name748.mdb"), "not a database at all, just some text long enough");
    answer(Answer::OK);
    answer(Answer::OK);
    touch(f2().Command3);
    EXPECT_NE(host.messages()[host.messages().size() - 2].request.text.find("name744.mdb is missing"),
              std::string::npos);
    EXPECT_EQ(lastMessage()->title, "DATABASE ERROR");
    EXPECT_NE(lastMessage()->text.find("name748.mdb"), std::string::npos);
    EXPECT_FALSE(f2().PLEASEWAIT.Visible());
}

TEST_F(MaintTest, StreetsAreAddedAndDeletedInTheTableAndTheScreensList) {
    const std::string longName = "ABCDEFGHIJKLMNOPQRST";  // 20 characters, shown as 18
    startWith({}, {"OAK AVE", longName});
    EXPECT_EQ(f2().List1.items(), (std::vector<std::string>{"ABCDEFGHIJKLMNOPQR", "OAK AVE           "}));
    EXPECT_EQ(f2().Label2.Caption(), "2");
    EXPECT_TRUE(f2().Text1.hasFocus());
    const int panelRows = p().form<Form4>().List3.ListCount();

    forms::user::typeText(f2().Text1, "elm");
    touch(f2().Command8);
    EXPECT_EQ(g().gStreetCount, 3);
    EXPECT_EQ(g().gStreets[2][0], "ELM");
    EXPECT_EQ(f2().List1.List(0), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(f2().List1.List(1), "ELM" + std::string(15, ' '));
    EXPECT_EQ(f2().Label2.Caption(), "3");
    EXPECT_EQ(f2().Text1.Text(), "");
    EXPECT_EQ(p().form<Form4>().List3.ListCount(), panelRows);  // the panel's list after a restart

    // The row of a long name deletes that name.
    ASSERT_EQ(forms::user::select(f2().List1, 0), "");
    f2().Text1.setText("KEPT");
    touch(f2().Command7);
    EXPECT_EQ(f2().List1.items(), (std::vector<std::string>{"ELM               ", "OAK AVE           "}));
    EXPECT_EQ(f2().Label2.Caption(), "2");
    EXPECT_TRUE(f2().Text1.hasFocus());
    EXPECT_EQ(f2().Text1.Text(), "KEPT");

    // Nothing selected: the key is the empty name, which only an empty Add stores.
    f2().List1.setListIndex(-1);
    touch(f2().Command7);
    EXPECT_EQ(g().gStreetCount, 2);
    f2().Text1.setText("");
    touch(f2().Command8);
    EXPECT_EQ(g().gStreetCount, 3);
    EXPECT_EQ(f2().List1.List(0), std::string(18, ' '));
    f2().List1.setListIndex(-1);
    touch(f2().Command7);
    EXPECT_EQ(g().gStreetCount, 2);

    db::DataSource ds;
    ds.setDatabaseName(hostPath(std::string(kData) + "streets.mdb"));
    ds.setRecordSource("streets");
    ASSERT_TRUE(ds.Refresh());
    std::vector<std::string> stored;
    for (ds.recordset().MoveFirst(); !ds.recordset().atEOF(); ds.recordset().MoveNext())
        stored.push_back(ds.recordset().text("street"));
    EXPECT_EQ(stored, (std::vector<std::string>{"OAK AVE", "ELM"}));
}

// A damaged name.mdb (random bytes over one of its pages): the clean and the search stop there
// naming it, instead of taking the failed read for the end of its records. The clean writes
// nothing into it and goes no further; the search shows no results.
TEST_F(MaintTest, ADamagedDatabaseStopsTheCleanAndTheSearchNamingIt) {
    startWith({{}, {customer("7440001", "A LONG NAME", "1 MAIN ST", " ", std::nullopt)}});
    ASSERT_TRUE(writeDamagedCustomers(hostPath(db("name.mdb"))));
    const std::string damaged = readFile(db("name.mdb"));
    auto expectNamed = [&](const char* how) {
        ASSERT_NE(lastMessage(), nullptr) << how;
        EXPECT_EQ(lastMessage()->title, "DATABASE ERROR") << how;
        EXPECT_NE(lastMessage()->text.find(db("name.mdb")), std::string::npos) << how << ": " << lastMessage()->text;
        EXPECT_FALSE(f2().PLEASEWAIT.Visible()) << how;
    };
    answer();
    touch(f2().Command1);
    expectNamed("clean");
    EXPECT_NE(lastMessage()->text.find("nothing in"), std::string::npos) << lastMessage()->text;
    EXPECT_EQ(readFile(db("name.mdb")), damaged);
    EXPECT_EQ(rowsOf(db("name744.mdb")).at(0).at(4), std::nullopt);  // not reached

    for (const char* key : {"", "CUSTOMER"}) {
        f2().Text2.setText(key);
        answer();
        touch(f2().Command2);
        expectNamed(key);
        EXPECT_FALSE(f2().searchresults.Visible());
    }
}

}  // namespace
}  // namespace tav::test
