// Previous days' sales on the started demo shop: archived days in the data directory's sales
// folder put in place of the day's orders, deleted, and the day's own orders put back.
#include <filesystem>
#include <string>
#include <vector>

#include "back_office/previous_days.h"
#include "bills/bills.h"
#include "day_end_fixture.h"
#include "platform/files/record_file.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using forms::Answer;

// Lays out a day of orders and two archived days, opens the window through the menu and the
// password, and clicks its buttons as a user would. The tests then compare whole files, because
// the state lives on disk: a sales\ordersbk.dat means that a previous day is loaded and holds the
// day's own orders. Load creates that copy, Restore uses it up, and Load and Delete refuse while
// it is in the way. A successful Load or Restore ends the program, which click() reports as true.
// Answers are queued after open(), just before the click that needs them.
class PreviousDays : public BackOffice {
protected:
    frmViewPreviousSales& win() { return p().form<frmViewPreviousSales>(); }
    static std::string sales(const std::string& f) { return d("sales\\" + f); }
    // Records are joined with nothing between them, so the result is the content of a whole orders
    // file.
    static std::string bytesOf(const std::vector<OrderRecord>& bills) {
        std::string b;
        for (const auto& r : bills) b += r.encode();
        return b;
    }
    // The day's own orders (three bills) and two archived days, one of a single bill.
    void layOutDays() {
        // The three files hold three, one and six bills, so a byte comparison tells which of them
        // ended up as orders.dat.
        writeBills(threeBills());
        writeFile(sales("20260512.dat"), bytesOf({makeBill(1, "DELIVERY", {{"WINGS", "8.00"}}, 90400)}));
        writeFile(sales("20260513.dat"), bytesOf(threeBills()) + bytesOf(threeBills()));
    }
    // Load Previous Days Sales and password 1: the window over the disabled order screen.
    void open() {
        request(f1().mnuLoadPreviousDaysSales);
        typePassword("1234");
        clickOk();
        ASSERT_TRUE(win().Visible());
        // Drops the messages of the opening, so that messages()[0] is the first one caused by the
        // test's own click.
        host.clear();
    }
    void select(const std::string& name) {
        // Names are compared exactly, letter case included. The selection is set from code,
        // without a simulated mouse click.
        for (int i = 0; i < win().lstPreviousSales.ListCount(); ++i)
            if (win().lstPreviousSales.List(i) == name) {
                win().lstPreviousSales.setListIndex(i);
                return;
            }
        // FAIL leaves only this helper: the test is marked as failed but runs on with the old
        // selection.
        FAIL() << name << " is not listed";
    }
    // True when the click ended the program, false when the window goes on. The inner assertion
    // checks that the click itself was accepted.
    bool click(forms::CommandButton& b) {
        return endsProgram([&] { ASSERT_EQ(forms::user::click(b), ""); });
    }
    // Gives an empty text when no message was shown, so a comparison fails cleanly without reading
    // through a null pointer.
    std::string lastText() const { return lastMessage() ? lastMessage()->text : std::string(); }
};

TEST_F(PreviousDays, ListsTheOrdinaryFilesOfTheSalesFolderNewestFirst) {
    layOutDays();
    writeFile(sales("ordersbk.dat"), "");
    writeFile(sales(".hidden"), "x");
    // A folder and a dot file lie beside the archived days; neither may appear in the list.
    fs::create_directories(hostPath(sales("olddays")));
    open();
    EXPECT_FALSE(f1().Enabled());
    // The visible list is the hidden, ascending one turned round. Names made of year, month and
    // day sort by date, and the letter o sorts after the digits, so ordersbk.dat comes first here.
    EXPECT_EQ(win().lstPreviousSales.items(),
              (std::vector<std::string>{"ordersbk.dat", "20260513.dat", "20260512.dat"}));
    EXPECT_EQ(win().lstPreviousSalesSorted.items(),
              (std::vector<std::string>{"20260512.dat", "20260513.dat", "ordersbk.dat"}));
    EXPECT_FALSE(win().lstPreviousSalesSorted.Visible());

    // Each activation fills the list again.
    removeFile(sales("20260512.dat"));
    // Command1 closes the window and enables the order screen again, which the next open() needs
    // to reach the menu.
    ASSERT_EQ(forms::user::click(win().Command1), "");
    EXPECT_TRUE(f1().Enabled());
    EXPECT_FALSE(win().Visible());
    EXPECT_EQ(p().activeForm(), &f1());
    open();
    EXPECT_EQ(win().lstPreviousSales.ListCount(), 2);
}

TEST_F(PreviousDays, WithNothingSelectedLoadAndDeleteAskForASelection) {
    // Without a sales folder the window still opens, with an empty list.
    fs::remove_all(hostPath(d("sales")));
    open();
    EXPECT_EQ(win().lstPreviousSales.ListCount(), 0);
    answer();
    EXPECT_FALSE(click(win().cmdLoad));
    EXPECT_EQ(lastText(), "Please select a sales date to load.");
    answer();
    EXPECT_FALSE(click(win().cmdDelete));
    EXPECT_EQ(lastText(), "Please select a sales date to delete.");
}

TEST_F(PreviousDays, LoadPutsTheArchivedDayInPlaceOfTheDaysOrdersAndEnds) {
    layOutDays();
    const std::string own = readFile(d("orders.dat"));
    const std::string count = readFile(d("cuscount.dat"));
    // Makes the count in memory something that exit steps could write; cuscount.dat must still be
    // as it was read above.
    g().gNewCustomerCount = 5;
    open();
    select("20260512.dat");
    // Yes goes to the confirmation, OK to the notice that the program must be restarted.
    answer(Answer::Yes);
    answer(Answer::OK);
    EXPECT_TRUE(click(win().cmdLoad));
    EXPECT_EQ(readFile(d("cuscount.dat")), count) << "the program ends without the exit steps";

    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].request.title, "CONFIRM");
    EXPECT_EQ(host.messages()[0].request.text,
              "Load the selected file?\r\nCurrent orders file will be backedup. Click the \"Restore Orders.dat\" "
              "button to restore when you are finished.");
    EXPECT_EQ(host.messages()[1].request.text, "You must now restart tavolena to load the selected previous sales.");
    EXPECT_EQ(readFile(sales("ordersbk.dat")), own);
    EXPECT_EQ(readFile(d("orders.dat")), readFile(sales("20260512.dat")));
    // The archived day is copied, not moved, so it can be loaded again later.
    EXPECT_TRUE(fileExists(sales("20260512.dat")));
}

// With no orders yet the kept copy is empty: it still marks the loaded state, so a second Load
// and the day end refuse, and Restore knows to start the day again without orders.
TEST_F(PreviousDays, LoadBeforeTheFirstOrderKeepsAnEmptyCopy) {
    layOutDays();
    removeFile(d("orders.dat"));
    open();
    select("20260513.dat");
    answer(Answer::Yes);
    answer(Answer::OK);
    EXPECT_TRUE(click(win().cmdLoad));
    EXPECT_EQ(readFile(d("orders.dat")), readFile(sales("20260513.dat")));
    // An empty copy and no copy mean different things to Load and Restore, so the file's existence
    // is checked apart from its content.
    ASSERT_TRUE(fileExists(sales("ordersbk.dat")));
    EXPECT_EQ(readFile(sales("ordersbk.dat")), "");
}

TEST_F(PreviousDays, LoadRefusals) {
    struct Case {
        const char* what;
        const char* keptCopy;  // sales\ordersbk.dat, nullptr = none
        const char* selected;  // nullptr = none
        const char* text;
    };
    // The order of the tests matters: an existing kept copy is reported before a missing selection
    // and before an unsuitable file, so the first two cases give the same text.
    const Case cases[] = {
        {"a day already loaded, nothing selected", "own", nullptr,
         "You must restore the current orders.dat file before loading a previous day's sales."},
        {"a day already loaded, the kept copy selected", "own", "ordersbk.dat",
         "You must restore the current orders.dat file before loading a previous day's sales."},
        {"a file that is no archived day", nullptr, "notes.txt",
         "The file notes.txt is not the sales of a previous day and cannot be loaded."},
    };
    layOutDays();
    writeFile(sales("notes.txt"), "not a day");
    const std::string own = readFile(d("orders.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The content is no order record at all; the mere presence of the file is enough for the
        // refusal.
        if (c.keptCopy) writeFile(sales("ordersbk.dat"), c.keptCopy);
        open();
        if (c.selected) select(c.selected);
        answer();
        EXPECT_FALSE(click(win().cmdLoad));
        // One message means that the refusal came without the confirmation being asked first.
        EXPECT_EQ(host.messages().size(), 1u);
        EXPECT_EQ(lastText(), c.text);
        EXPECT_EQ(readFile(d("orders.dat")), own);
        if (c.keptCopy) {
            EXPECT_EQ(readFile(sales("ordersbk.dat")), c.keptCopy);
        }
        // Each case must start without a kept copy, or the third would get the refusal meant for
        // the first two.
        if (fileExists(sales("ordersbk.dat"))) removeFile(sales("ordersbk.dat"));
        ASSERT_EQ(forms::user::click(win().Command1), "");
    }

    // No to the confirmation changes nothing.
    open();
    select("20260512.dat");
    answer(Answer::No);
    EXPECT_FALSE(click(win().cmdLoad));
    EXPECT_EQ(readFile(d("orders.dat")), own);
    EXPECT_FALSE(fileExists(sales("ordersbk.dat")));
}

// Another station saving a bill holds orders.dat: the load waits for it, then gives up with
// nothing changed rather than replace the file under the other station's write.
TEST_F(PreviousDays, LoadWaitsForTheLockOfTheDaysOrders) {
    layOutDays();
    const std::string own = readFile(d("orders.dat"));
    // A second handle on the same file plays the other station. It stays in scope, and so keeps
    // its lock, until the test ends.
    auto other = files::RecordFile::open(hostPath(d("orders.dat")), OrderRecord::kLength);
    ASSERT_TRUE(other);
    ASSERT_EQ(other->lockExclusive(), files::RecordFile::Lock::Acquired);
    open();
    select("20260512.dat");
    answer(Answer::Yes);
    answer();
    EXPECT_FALSE(click(win().cmdLoad));
    EXPECT_NE(lastText().find("in use by another station"), std::string::npos) << lastText();
    EXPECT_EQ(readFile(d("orders.dat")), own);
    // A copy left behind here would count as a loaded day and block every later Load.
    EXPECT_FALSE(fileExists(sales("ordersbk.dat")));
}

TEST_F(PreviousDays, DeleteRemovesTheSelectedFileOnlyWhenConfirmed) {
    layOutDays();
    open();
    select("20260512.dat");
    answer(Answer::No);
    EXPECT_FALSE(click(win().cmdDelete));
    EXPECT_EQ(host.messages()[0].request.text, "Delete the selected file?");
    EXPECT_EQ(host.messages()[0].request.title, "CONFIRM");
    EXPECT_TRUE(fileExists(sales("20260512.dat")));
    // Even after No the list is filled anew and the selection is lost, so the file has to be
    // selected again before the second try.
    EXPECT_EQ(win().lstPreviousSales.ListIndex(), -1) << "the list is filled again";

    select("20260512.dat");
    answer(Answer::Yes);
    EXPECT_FALSE(click(win().cmdDelete));
    EXPECT_FALSE(fileExists(sales("20260512.dat")));
    EXPECT_EQ(win().lstPreviousSales.items(), (std::vector<std::string>{"20260513.dat"}));
}

// While a previous day is loaded the kept copy is the only one of the day's own orders: Delete
// refuses it, whatever the letter case of its name, and asks nothing.
TEST_F(PreviousDays, DeleteRefusesTheKeptCopyOfTheDaysOrders) {
    for (const std::string name : {"ordersbk.dat", "ORDERSBK.DAT"}) {
        SCOPED_TRACE(name);
        layOutDays();
        // The copy has the same bytes as orders.dat, so both are read back afterwards to show that
        // neither was touched.
        writeFile(sales(name), readFile(d("orders.dat")));
        const std::string kept = readFile(sales(name)), loaded = readFile(d("orders.dat"));
        open();
        select(name);
        answer();
        EXPECT_FALSE(click(win().cmdDelete));
        ASSERT_EQ(host.messages().size(), 1u);
        EXPECT_EQ(lastText(),
                  "ordersbk.dat holds the current day's orders while a previous day's sales are loaded and cannot be "
                  "deleted.\r\nClick the \"Restore Orders.dat\" button to put them back.");
        EXPECT_EQ(readFile(sales(name)), kept);
        EXPECT_EQ(readFile(d("orders.dat")), loaded);
        EXPECT_EQ(win().lstPreviousSales.List(win().lstPreviousSales.ListIndex()), name) << "the selection stays";
        win().Command1_Click();
        // Removes this round's file so that the next one lists the name in its own letter case.
        fs::remove(hostPath(sales(name)));
    }
}

TEST_F(PreviousDays, RestorePutsTheDaysOwnOrdersBackAndEnds) {
    layOutDays();
    const std::string own = readFile(d("orders.dat"));
    // Builds the loaded state by hand, without Load: the own orders as the kept copy, an archived
    // day as orders.dat.
    writeFile(sales("ordersbk.dat"), own);
    writeFile(d("orders.dat"), readFile(sales("20260513.dat")));
    open();

    answer(Answer::No);
    EXPECT_FALSE(click(win().cmd));
    EXPECT_EQ(lastText(), "Restore Orders.dat file?");
    EXPECT_TRUE(fileExists(sales("ordersbk.dat")));

    answer(Answer::Yes);
    answer(Answer::OK);
    EXPECT_TRUE(click(win().cmd));
    EXPECT_EQ(lastText(), "Restore Orders.dat file has been successfully restored.\r\nTavolena must be restarted.");
    EXPECT_EQ(readFile(d("orders.dat")), own);
    // With the copy gone the shop no longer counts as loaded, so Load is possible again.
    EXPECT_FALSE(fileExists(sales("ordersbk.dat")));
}

TEST_F(PreviousDays, RestoreOfAnEmptyCopyStartsTheDayWithoutOrders) {
    layOutDays();
    writeFile(sales("ordersbk.dat"), "");
    open();
    answer(Answer::Yes);
    answer(Answer::OK);
    EXPECT_TRUE(click(win().cmd));
    EXPECT_EQ(readFile(d("orders.dat")), "");
    // Numbering starts again at 1, although orders.dat held three bills before the restore.
    EXPECT_EQ(NextBillNumber(p(), OrderRecord::kLength), 1);
    EXPECT_FALSE(fileExists(sales("ordersbk.dat")));
}

// Without a kept copy nothing tells a loaded day from the day's own orders: they are kept.
TEST_F(PreviousDays, RestoreWithoutAKeptCopyNeverDeletesTheDaysOrders) {
    layOutDays();
    const std::string own = readFile(d("orders.dat"));
    open();
    answer(Answer::Yes);
    answer();
    // Nothing was restored, so the program does not end and the window stays open.
    EXPECT_FALSE(click(win().cmd));
    EXPECT_NE(lastText().find("has not been changed"), std::string::npos) << lastText();
    EXPECT_EQ(readFile(d("orders.dat")), own);
    EXPECT_TRUE(win().Visible());
}

// Between six and eight digits pass, with the extension in any letter case. Nine digits, none at
// all, dashes, a path or a further extension do not, so the kept copy's own name never counts as
// an archived day.
TEST(ArchivedDayName, OnlyDigitsAndTheExtension) {
    for (const char* ok : {"20260514.dat", "260514.DAT", "2026514.Dat"}) EXPECT_TRUE(IsArchivedDayName(ok)) << ok;
    for (const char* bad : {"ordersbk.dat", ".dat", "202605141.dat", "2026-05-14.dat", "..\\orders.dat",
                            "20260514.dat.bak", "20260514.txt", "20260514"})
        EXPECT_FALSE(IsArchivedDayName(bad)) << bad;
}

}  // namespace
}  // namespace tav::test
