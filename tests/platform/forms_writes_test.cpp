// Which code writes run which handlers, and in what order.

#include <string>
#include <vector>

#include "support/forms_fixture.h"

namespace tav::forms {
namespace {

using Log = std::vector<std::string>;

// Handlers log the state they find, which shows that a new value is stored before its event runs.
// The form is loaded but not shown in these tests, so handlers of code writes do not depend on
// visibility.
struct Panel : Form {
    explicit Panel(Application& a) : Form(a, "Panel") {
        txt.Change = [this] { log.push_back("txt.Change " + txt.Text()); };
        lst.Click = [this] { log.push_back("lst.Click " + std::to_string(lst.ListIndex())); };
        chk.Click = [this] { log.push_back("chk.Click " + std::to_string(chk.Value())); };
        optA.Click = [this] { log.push_back("optA.Click"); };
        optB.Click = [this] { log.push_back("optB.Click"); };
        optC.Click = [this] { log.push_back("optC.Click"); };
        // Option buttons are grouped by container, so this takes optC out of the group of optA and
        // optB.
        optC.setContainer(&box);
        // Gives the tests a set button to start from. Its Click handler is already hooked and logs
        // this write, hence the clear that follows.
        optA.setValue(true);
        log.clear();
    }
    Log log;
    TextBox txt{*this, "txt"};
    ListBox lst{*this, "lst"};
    CheckBox chk{*this, "chk"};
    OptionButton optA{*this, "optA"};
    OptionButton optB{*this, "optB"};
    PictureBox box{*this, "box"};
    OptionButton optC{*this, "optC"};  // a group of its own, inside box
};

class FormsWrites : public test::FormsTest {
protected:
    Panel& p = app.form<Panel>();
};

TEST_F(FormsWrites, TextChangeRunsOnlyWhenTheTextChangesAndMaxLengthCutsCodeWrites) {
    p.txt.setText("ABC");
    p.txt.setText("ABC");
    p.txt.setMaxLength(4);
    // Cut to "1234" before it is compared and stored. The next write is then equal to the text
    // already there and runs no Change.
    p.txt.setText("123456");
    p.txt.setText("1234");  // the same text once cut
    EXPECT_EQ(p.log, (Log{"txt.Change ABC", "txt.Change 1234"}));
    EXPECT_EQ(p.txt.Text(), "1234");
}

TEST_F(FormsWrites, CodeWritePutsTheCaretAtTheStartAndSelTextInsertsWhatFits) {
    p.txt.setText("HELLO");
    p.txt.setSelStart(3);
    p.txt.setSelLength(2);
    EXPECT_EQ(p.txt.SelText(), "LO");
    // A write from code resets the caret and the selection, whatever they were on the old text.
    p.txt.setText("WORLD");
    EXPECT_EQ(p.txt.SelStart(), 0);
    EXPECT_EQ(p.txt.SelLength(), 0);

    p.txt.setMaxLength(6);
    p.txt.setSelStart(2);
    // "WORLD" has five characters and the limit is six, so just the x goes in at position 2 and
    // the caret moves behind it, to 3.
    p.txt.setSelText("xyz");  // one character of room
    EXPECT_EQ(p.txt.Text(), "WOxRLD");
    EXPECT_EQ(p.txt.SelStart(), 3);
    p.txt.setSelStart(99);  // clamps to the end
    EXPECT_EQ(p.txt.SelStart(), 6);
}

TEST_F(FormsWrites, ListIndexClicksOnEveryChangeIncludingMinusOne) {
    for (auto s : {"A", "B", "C"}) p.lst.AddItem(s);
    EXPECT_TRUE(p.lst.setListIndex(1));
    // True means that the index is valid, not that it changed.
    EXPECT_TRUE(p.lst.setListIndex(1));  // same index: no Click
    EXPECT_TRUE(p.lst.setListIndex(-1));
    // With three rows the valid range is -1 to 2. An index outside it is refused, and the last two
    // writes leave the selection at -1.
    EXPECT_FALSE(p.lst.setListIndex(3));
    EXPECT_FALSE(p.lst.setListIndex(-2));
    EXPECT_EQ(p.log, (Log{"lst.Click 1", "lst.Click -1"}));
    EXPECT_EQ(p.lst.ListIndex(), -1);
}

TEST_F(FormsWrites, ListEditsKeepTheSelectionOnItsItemWithoutClick) {
    ListBox& l = p.lst;
    for (auto s : {"A", "B", "C", "D"}) l.AddItem(s);
    l.setListIndex(2);  // "C"
    p.log.clear();

    // A row inserted above the selection pushes it down, from 2 to 3, so it stays on "C". Removing
    // that row brings it back to 2.
    l.AddItem("X", 0);
    EXPECT_EQ(l.ListIndex(), 3);
    EXPECT_EQ(l.NewIndex(), 0);
    l.RemoveItem(0);
    EXPECT_EQ(l.ListIndex(), 2);
    EXPECT_EQ(l.Text(), "C");
    // Replacing the text of the selected row keeps it selected, and Text follows the new entry.
    l.setList(2, "C2");
    EXPECT_EQ(l.Text(), "C2");
    // There is no item left to follow, so the selection becomes -1 rather than moving to "D",
    // which now takes over row 2.
    l.RemoveItem(2);  // the selected row: selection cleared
    EXPECT_EQ(l.ListIndex(), -1);
    EXPECT_EQ(l.ListCount(), 3);
    EXPECT_EQ(l.List(2), "D");
    l.setListIndex(0);
    // Drops the Click of selecting row 0, so that the check at the end sees what Clear runs.
    p.log.clear();
    l.Clear();
    EXPECT_EQ(l.ListIndex(), -1);
    EXPECT_EQ(l.ListCount(), 0);
    EXPECT_EQ(l.List(0), "");
    EXPECT_TRUE(p.log.empty());
}

TEST_F(FormsWrites, SortedListInsertsWithoutRegardToCase) {
    p.lst.setSorted(true);
    // The last "elm" equals "Elm" when case is ignored and goes in after it. NewIndex therefore
    // reports 2, the place where it ended up, not the end of the list.
    for (auto s : {"pine", "Elm", "OAK", "ash", "elm"}) p.lst.AddItem(s);
    EXPECT_EQ(p.lst.items(), (std::vector<Text>{"ash", "Elm", "elm", "OAK", "pine"}));
    EXPECT_EQ(p.lst.NewIndex(), 2);
}

// Adding a batch gives what adding its items one by one gives: rows, ItemData, selection,
// NewIndex, TopIndex; and no Click.
TEST_F(FormsWrites, AddItemsIsAddItemInTurn) {
    struct Case {
        bool sorted;
        std::vector<Text> there, added;
        int selected;
    };
    // In the second case "Elm" is selected at row 1. "a", "ASH" and "birch" sort ahead of it and
    // the equal "elm" and "ELM" behind it, so the selection ends at row 4.
    const std::vector<Case> cases = {
        {true, {}, {"pine", "Elm", "OAK", "ash", "elm", ""}, -1},
        {true, {"ash", "Elm", "oak"}, {"elm", "ASH", "zinc", "birch", "ELM", "a"}, 1},
        {true, {"ash", "Elm", "oak"}, {"zinc", "yew"}, 2},  // all after the rows there
        {true, {"b", "c"}, {"A"}, 0},                        // the selection moves down
        {true, {"Elm", "elm"}, {"ELM"}, 1},                  // after every equal row
        {false, {"pine", "ash"}, {"oak", "Elm"}, 0},
    };
    for (const Case& c : cases) {
        // Two lists get the same starting state. One is then filled item by item and serves as the
        // expected result for the other, which takes the batch.
        ListBox one{p, "one"}, batch{p, "batch"};
        std::vector<int> data;
        for (ListBox* l : {&one, &batch}) {
            l->setHeight(195 * 2);
            l->setSorted(c.sorted);
            for (const Text& t : c.there) l->AddItem(t);
            // Values from 100 up belong to the rows already there and values from 0 up to the
            // added ones, so data that ends on the wrong row shows in the comparison.
            for (int i = 0; i < l->ListCount(); ++i) l->setItemData(i, 100 + i);
            l->setListIndex(c.selected);
            l->setTopIndex(1);
        }
        for (size_t j = 0; j < c.added.size(); ++j) {
            one.AddItem(c.added[j]);
            // A sorted list chooses the row itself, so NewIndex is needed to attach the data to
            // the item just added.
            one.setItemData(one.NewIndex(), int(j));
            data.push_back(int(j));
        }
        p.log.clear();
        int clicks = 0;
        // Hooked after the setup, whose setListIndex may run Click; what is counted comes from
        // AddItems alone.
        batch.Click = [&clicks] { ++clicks; };
        batch.AddItems(c.added, &data);
        const std::string what = testing::PrintToString(c.there) + " + " + testing::PrintToString(c.added);
        EXPECT_EQ(batch.items(), one.items()) << what;
        for (int i = 0; i < one.ListCount(); ++i) EXPECT_EQ(batch.ItemData(i), one.ItemData(i)) << what << " row " << i;
        EXPECT_EQ(batch.ListIndex(), one.ListIndex()) << what;
        EXPECT_EQ(batch.Text(), one.Text()) << what;
        EXPECT_EQ(batch.NewIndex(), one.NewIndex()) << what;
        EXPECT_EQ(batch.TopIndex(), one.TopIndex()) << what;
        EXPECT_EQ(clicks, 0) << what;
    }
}

TEST_F(FormsWrites, TopIndexClampsAndSelectingScrollsTheRowIntoView) {
    p.lst.setHeight(195 * 3);  // three rows of the default font
    for (int i = 0; i < 10; ++i) p.lst.AddItem("row" + std::to_string(i));
    EXPECT_EQ(p.lst.visibleRows(), 3);
    // No further than the last page: rows 7 to 9 fill the list.
    p.lst.setTopIndex(50);
    EXPECT_EQ(p.lst.TopIndex(), 7);
    p.lst.setTopIndex(8);
    EXPECT_EQ(p.lst.TopIndex(), 7);
    // Nine rows remain, so the last page starts at 9 - 3 = 6 and the top row has to move up with
    // it.
    p.lst.RemoveItem(0);
    EXPECT_EQ(p.lst.TopIndex(), 6);
    p.lst.setTopIndex(-4);
    EXPECT_EQ(p.lst.TopIndex(), 0);
    // Scrolls just far enough: with three rows visible, row 5 becomes the last one when row 3 is
    // on top.
    p.lst.setListIndex(5);
    EXPECT_EQ(p.lst.TopIndex(), 3);
}

TEST_F(FormsWrites, RowHeightFollowsTheFont) {
    // The expected heights for the default font and for 12 point bold; other tests size their
    // lists in multiples of these two numbers.
    EXPECT_EQ(p.lst.rowHeightTwips(), 195);
    p.lst.setFontName("MS Sans Serif");
    p.lst.setFontSize(12);
    p.lst.setFontBold(true);
    EXPECT_EQ(p.lst.rowHeightTwips(), 295);
}

TEST_F(FormsWrites, OptionButtonClearsItsGroupOnlyAndClicksOnEveryWriteOfTrue) {
    p.optC.setValue(true);  // other container: optA stays set
    EXPECT_TRUE(p.optA.Value());
    p.optB.setValue(true);
    // Unlike a check box or a list index, writing True to an option button runs Click even without
    // a change, hence two optB clicks in the log.
    p.optB.setValue(true);  // set already: Click runs again
    EXPECT_FALSE(p.optA.Value());
    EXPECT_TRUE(p.optC.Value());
    p.optB.setValue(false);  // clearing runs nothing
    p.optB.setValue(false);
    EXPECT_EQ(p.log, (Log{"optC.Click", "optB.Click", "optB.Click"}));
    EXPECT_EQ(p.optB.property("Value"), "False");
}

TEST_F(FormsWrites, CheckBoxClicksWhenTheValueChanges) {
    p.chk.setValue(1);
    p.chk.setValue(1);
    p.chk.setValue(2);
    // Ignored altogether: no Click runs and the value stays 2.
    p.chk.setValue(7);  // not a value
    EXPECT_EQ(p.log, (Log{"chk.Click 1", "chk.Click 2"}));
    EXPECT_EQ(p.chk.property("Value"), "2");
}

TEST_F(FormsWrites, ComboBoxSelectionSetsTheEditTextWithoutChange) {
    ComboBox combo{p, "combo"};
    Log log;
    combo.Change = [&] { log.push_back("Change " + combo.Text()); };
    combo.Click = [&] { log.push_back("Click " + combo.Text()); };
    combo.AddItem("COKE");
    combo.AddItem("SPRITE");
    // Selecting a row copies its entry into the edit text before Click runs, so the handler reads
    // "SPRITE".
    combo.setListIndex(1);
    // Free text that does not come from a selection drops the selected index to -1 and runs
    // Change.
    combo.setText("WATER");
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(log, (Log{"Click SPRITE", "Change WATER"}));

    log.clear();
    combo.setStyle(2);  // a drop-down list: its text is the selected entry
    // In this style a text write is a selection: it picks the matching entry and runs Click
    // instead of Change.
    combo.setText("COKE");
    combo.setText("WATER");  // no such entry: nothing
    EXPECT_EQ(combo.Text(), "COKE");
    EXPECT_EQ(log, (Log{"Click COKE"}));
}

// A handler that writes another control whose handler writes back settles without looping.
TEST_F(FormsWrites, HandlersThatWriteEachOtherSettle) {
    TextBox a{p, "a"}, b{p, "b"};
    Log log;
    a.Change = [&] {
        log.push_back("a=" + a.Text());
        b.setText(a.Text() + "!");
    };
    // Writing a from "XYZ!" gives "XYZ", the text it already holds, so no second Change runs and
    // the chain ends. This relies on a having stored its text before its handler was called.
    b.Change = [&] {
        log.push_back("b=" + b.Text());
        a.setText(b.Text().substr(0, 3));
    };
    a.setText("XYZ");
    EXPECT_EQ(log, (Log{"a=XYZ", "b=XYZ!"}));
    EXPECT_EQ(a.Text(), "XYZ");
    EXPECT_EQ(b.Text(), "XYZ!");
}

TEST_F(FormsWrites, PropertiesByNameReadAndWriteAsText) {
    // Colors hold red in the lowest byte, so yellow, red plus green, reads as 0000FFFF and &HFF&
    // further down is red.
    p.txt.setForeColor(colors::Yellow);
    EXPECT_EQ(p.txt.property("ForeColor"), "&H0000FFFF&");
    EXPECT_EQ(p.txt.property("backcolor"), "&H00FFFFFF&");
    EXPECT_EQ(p.txt.property("Visible"), "True");
    EXPECT_EQ(p.lst.property("ListIndex"), "-1");
    // A property that the control does not have reads as nullopt, and writing one returns false.
    EXPECT_EQ(p.txt.property("ListIndex"), std::nullopt);
    EXPECT_EQ(p.lst.property("FontSize"), "8.25");

    // Goes through the same rules as setText, so Change runs; the other writes here add nothing to
    // the log.
    EXPECT_TRUE(p.txt.setProperty("Text", "HI"));
    EXPECT_TRUE(p.txt.setProperty("Enabled", "False"));
    EXPECT_TRUE(p.txt.setProperty("BackColor", "&HFF&"));
    EXPECT_FALSE(p.txt.setProperty("Width", "wide"));
    EXPECT_FALSE(p.txt.setProperty("NoSuch", "1"));
    EXPECT_EQ(p.log, (Log{"txt.Change HI"}));
    EXPECT_FALSE(p.txt.Enabled());
    EXPECT_EQ(p.txt.BackColor(), colors::Red);

    // Accepts &H...& and 0x hexadecimal as well as plain decimal. Digits that do not parse and
    // negative numbers give nullopt.
    for (auto [text, value] : std::vector<std::pair<const char*, std::optional<Color>>>{
             {"&H0000FFFF&", 0x00FFFF}, {"&HFFFF&", 0xFFFF}, {"0x00FF00", 0x00FF00}, {"255", 255},
             {"&HZZ&", std::nullopt}, {"", std::nullopt}, {"-5", std::nullopt}})
        EXPECT_EQ(parseColor(text), value) << text;
}

}  // namespace
}  // namespace tav::forms
