// The menu pages and the lists over them: page switching, the Subs, Misc. and Pasta item
// buttons, the drinks, misc and extras lists, and Help.
#include <filesystem>

#include "order_screen/Form1.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {
constexpr int kItemPageLimit = 19;   // Subs, Misc. and Pasta buttons refuse from 19 lines
constexpr int kDrinksLimit = 21;     // the drinks list refuses from 21 lines
constexpr int kExtrasLimit = 21;     // the extras lists add nothing above 21 lines
}  // namespace

// Makes one page the visible one: closes the extras lists and Picture1, hides the other pages,
// then shows the panel. The focus goes back to ENTERORDER, whose KeyDown handles the function
// keys.
void Form1::ShowPage(PictureBox& panel) {
    lstPage2ExtraItems.setVisible(false);
    lstPage3ExtraItems.setVisible(false);
    lstPage4ExtraItems.setVisible(false);
    Picture1.setVisible(false);
    for (PictureBox* page : {&page1(0), &Picture2(2), &Picture3, &pagefour})
        if (page != &panel && page->Visible()) page->setVisible(false);
    panel.setVisible(true);
    ENTERORDER.SetFocus();
}

void Form1::page1button_Click() { ShowPage(page1(0)); }
void Form1::page2button_Click() { ShowPage(Picture2(2)); }
void Form1::page3button_Click() { ShowPage(Picture3); }
void Form1::page4_Click() { ShowPage(pagefour); }

void Form1::cmdPage2Extra_Click() { lstPage2ExtraItems.setVisible(!lstPage2ExtraItems.Visible()); }
void Form1::cmdPage3Extra_Click() { lstPage3ExtraItems.setVisible(!lstPage3ExtraItems.Visible()); }
void Form1::cmdPage4Extra_Click() { lstPage4ExtraItems.setVisible(!lstPage4ExtraItems.Visible()); }

void Form1::Command1_Click() {
    Picture1.setVisible(!Picture1.Visible());
    ENTERORDER.SetFocus();
}

// Keeps at most one of the two lists open. With Combo1 open, the drinks button closes it and opens
// cboDrinks1; a second press closes that as well. An opened list takes the focus so that Enter
// reaches its KeyPress handler.
void Form1::togglePair(ListBox& show, ListBox& other) {
    other.setVisible(false);
    if (show.Visible()) {
        show.setVisible(false);
        ENTERORDER.SetFocus();
    } else {
        show.setVisible(true);
        show.SetFocus();
    }
}

void Form1::drinks_Click() { togglePair(cboDrinks1, Combo1); }
void Form1::misc_Click() { togglePair(Combo1, cboDrinks1); }

// Adds item i of a page's table, with the name in column 1 and the price in column 2. The page
// also picks the placement rule: page 2 goes through PlaceOrderLine, which overwrites a pending
// Insert row, while pages 3 and 4 append.
void Form1::addItemLine(int page, int i) {
    // True means the list was full, whatever the user answered. Even after "Yes" the tapped item
    // is not added and has to be tapped again.
    if (askPrintAndContinue(kItemPageLimit)) return;
    W_SERAFO1& s = g();
    const W_SERAFO1::ItemTable& table = page == 2 ? s.gSubsItems : page == 3 ? s.gMiscItems : s.gPastaItems;
    // A button with no row in its table does nothing.
    if (i < 0 || i >= static_cast<int>(table.size())) return;
    const std::string& name = table[static_cast<size_t>(i)][1];
    // The price text as the start-up read and accepted it.
    const std::string price = vb::FormatMoney(vb::ReadPriceText(table[static_cast<size_t>(i)][2]).value_or(0));
    if (page == 2) {
        PlaceOrderLine(name, price);
    } else if (page == 3) {
        AddOrderLine(name, price);
    } else {
        // A pending modifier line takes a Pasta item's name, without its price.
        if (AttachToModifierLine(name)) return;
        AddOrderLine(name, price);
    }
    // Reached only when a priced line was placed; a name attached to a modifier line changes no
    // price, so the early return above can leave the total alone.
    RefreshOrderTotal();
    ENTERORDER.SetFocus();
}

void Form1::dbpush2_Click(int i) { addItemLine(2, i); }
void Form1::dbpush_Click(int i) { addItemLine(3, i); }
void Form1::pg4_Click(int i) { addItemLine(4, i); }

// ---- Drinks list ------------------------------------------------------------------------

void Form1::cboDrinks1_MouseDown(int, int, int, int) { g().gListChoiceArmed = 1; }

void Form1::cboDrinks1_KeyPress(int& keyAscii) {
    if (keyAscii != keys::Return) return;
    // Swallows the Enter key, then arms the choice and runs the click handler, so Enter acts like
    // a tap on the selected row.
    keyAscii = 0;
    g().gListChoiceArmed = 1;
    cboDrinks1_Click();
}

void Form1::cboDrinks1_Click() {
    W_SERAFO1& s = g();
    if (LineCount() >= kDrinksLimit) {
        app().MsgBox("Order list is full, clear a space & try again.", Buttons::OK, "NO MORE ORDER SPACE AVAILABLE");
        return;
    }
    // A Click counts only when MouseDown or Enter has armed it; a selection that changes in some
    // other way adds no line.
    if (s.gListChoiceArmed == 0) return;
    const int k = cboDrinks1.ListIndex();
    if (k < 0) return;  // Enter with nothing selected
    // A drink without an entry in gDrinkPrices, or with a price text that cannot be read, is
    // entered at 0.00.
    const std::string price =
        k < static_cast<int>(s.gDrinkPrices.size()) ? vb::FormatMoney(vb::ReadPriceText(s.gDrinkPrices[static_cast<size_t>(k)]).value_or(0))
                                                    : std::string("0.00");
    // The row is checked against the present line count because lines may have gone since Insert
    // was pressed; if it no longer exists, the drink is appended.
    if (s.gInsertMode == 1 && s.gInsertRow >= 0 && s.gInsertRow < LineCount()) {
        List2.setList(s.gInsertRow, cboDrinks1.List(k));
        List1.setList(s.gInsertRow, price);
        s.gInsertMode = 0;
    } else {
        s.gInsertMode = 0;
        AddOrderLine(cboDrinks1.List(k), price);
        // Disarmed after the append, so the next line needs a new press or Enter.
        s.gListChoiceArmed = 0;
    }
    RefreshOrderTotal();
}

// ---- Misc list ----------------------------------------------------------------------------

void Form1::Combo1_MouseDown(int, int, int, int) { g().gListChoiceArmed = 1; }

void Form1::Combo1_KeyDown(int& keyCode, int) {
    // Escape only hands the focus back; the list stays open.
    if (keyCode == keys::Escape) ENTERORDER.SetFocus();
}

void Form1::Combo1_KeyPress(int& keyAscii) {
    if (keyAscii != keys::Return) return;
    keyAscii = 0;
    g().gListChoiceArmed = 1;
    Combo1_Click();
}

// Works like the drinks list, with the same arming flag and Insert row, but its lines carry no
// price and are entered at "0.00".
void Form1::Combo1_Click() {
    W_SERAFO1& s = g();
    if (s.gListChoiceArmed != 1) return;
    const int k = Combo1.ListIndex();
    if (k < 0) return;
    if (s.gInsertMode == 1 && s.gInsertRow >= 0 && s.gInsertRow < LineCount()) {
        List2.setList(s.gInsertRow, Combo1.List(k));
        List1.setList(s.gInsertRow, "0.00");
        s.gInsertMode = 0;
    } else if (OrderHasRoom()) {
        s.gInsertMode = 0;
        AddOrderLine(Combo1.List(k), "0.00");
        s.gListChoiceArmed = 0;
    }
}

// ---- Extras lists -------------------------------------------------------------------------

void Form1::extrasClick(ListBox& list, const W_SERAFO1::ExtraTable& table) {
    if (LineCount() > kExtrasLimit) return;
    const int k = list.ListIndex();
    // The list row is used directly as the table row, so the list must hold its entries in the
    // order of the table.
    if (k < 0 || k >= static_cast<int>(table.size())) return;
    // Here the name is in column 0 and the price in column 1, one column earlier than in the item
    // tables of the pages.
    AddOrderLine(vb::Trim(table[static_cast<size_t>(k)][0]),
                 vb::FormatMoney(vb::ValMoney(vb::Trim(table[static_cast<size_t>(k)][1]))));
    RefreshOrderTotal();
}

void Form1::lstPage2ExtraItems_Click() { extrasClick(lstPage2ExtraItems, g().gExtraItems2); }
void Form1::lstPage3ExtraItems_Click() { extrasClick(lstPage3ExtraItems, g().gExtraItems3); }
void Form1::lstPage4ExtraItems_Click() { extrasClick(lstPage4ExtraItems, g().gExtraItems4); }

// ---- Help ---------------------------------------------------------------------------------

// The help command "WINHELP <data directory>TAVOLENA.HLP": the desktop's viewer opens the
// help file of the data directory, started with an argument list and no shell.
void Form1::mnu_help_with_tavolena_Click() {
    Program& pr = p();
    const std::string helpFile = pr.g.gDataDir + "TAVOLENA.HLP";
    // The program's own path is kept for the message; the viewer is given the host path.
    const std::filesystem::path hostFile = pr.host(helpFile);
    std::string error;
    bool started = false;
    // The platform may have no process starter; that case ends in the same message as a failed
    // start, with its own reason.
    if (pr.platform().startProcess)
        started = pr.platform().startProcess("xdg-open", {hostFile.string()}, &error);
    else
        error = "no program can be started on this station";
    if (!started)
        app().MsgBox("The help viewer could not be started for " + helpFile + "." +
                         (error.empty() ? std::string() : "\r\n" + error),
                     Buttons::OK, "HELP");
}

}  // namespace tav
