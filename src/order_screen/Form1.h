#pragma once
// The order screen, the program's main window. The order being taken lives in the two parallel
// lists List2 (line texts) and List1 (price texts); Label7 shows the total. The menu pages with
// their item buttons lie to the right of the lists, one page at a time. ENTERORDER, a tiny
// picture box, is the screen's focus home and key catcher.
//
// The handlers of this screen are spread over the subsystems that own them:
//   src/order_screen/   order lines, keys, touch editing, pizza builder, pages and lists
//   src/order_screen/form1_prices.cpp   discounts, coupons, topping deals, specials, 2-for-1
//   src/startup/form1_startup.cpp       Form_Load (the start-up), Form_Activate, Exit
//   src/bills/form1_bills.cpp           print_Click, PrintAndContinue
//   src/customers/form1_customers.cpp   FindCustomer, AcceptCustomer, dbpush_smlpic, addremove
//   src/back_office/form1_back_office.cpp   the back-office menu entries

#include <optional>
#include <string>

#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "program/W_SERAFO1.h"

namespace tav {

class Program;

class Form1 : public forms::Form {
public:
    explicit Form1(forms::Application& app);

    // An order has room for this many lines (the bill record holds 40 line rows).
    static constexpr int kMaxOrderLines = 40;

    // ---- Top row ------------------------------------------------------------------------
    forms::CommandButton butRightClick{*this, "butRightClick"};  // "RC"
    forms::PictureBox ENTERORDER{*this, "ENTERORDER"};           // the key catcher
    forms::CommandButton drinks{*this, "drinks"};                // "&Drinks"
    forms::CommandButton misc{*this, "misc"};                    // "&Misc"
    forms::CommandButton dbpush_smlpic{*this, "dbpush_smlpic"};  // back to the customer panel
    forms::PictureBox cmdTwoForOneSpecial{*this, "cmdTwoForOneSpecial"};  // the 2-4-1 button
    forms::CommandButton page1button{*this, "page1button"};      // "Pizza"
    forms::CommandButton page2button{*this, "page2button"};      // "Subs"
    forms::CommandButton page3button{*this, "page3button"};      // "Misc."
    forms::CommandButton page4{*this, "page4"};                  // "Pasta"
    forms::CommandButton print{*this, "print"};                  // "Print"
    forms::CommandButton EsCommand4{*this, "EsCommand4"};        // red: enter without printing

    // ---- Order lines ----------------------------------------------------------------------
    forms::CommandButton clearbutton{*this, "clearbutton"};  // "C&lear"
    forms::CommandButton insert{*this, "insert"};            // "Insert"
    forms::CommandButton half{*this, "half"};                // "1/2"
    forms::ListBox List2{*this, "List2"};                    // line texts
    forms::ListBox List1{*this, "List1"};                    // line prices
    forms::Label Label6{*this, "Label6"};                    // "TOTAL $"
    forms::Label Label7{*this, "Label7"};                    // the total, "0.00"

    // ---- Pizza page -----------------------------------------------------------------------
    forms::ControlArray<forms::PictureBox> page1{*this, "page1", 0, 0};
    forms::ControlArray<forms::CommandButton> DBPUSH1{*this, "DBPUSH1", 0, 54};
    forms::CommandButton Command1{*this, "Command1"};  // "-->": shows/hides Picture1
    forms::PictureBox Picture1{*this, "Picture1"};     // pop-up: DBPUSH1(19..26), gourmetlist
    forms::ListBox gourmetlist{*this, "gourmetlist"};

    // ---- Subs, Misc. and Pasta pages ------------------------------------------------------
    forms::ControlArray<forms::PictureBox> Picture2{*this, "Picture2", 2, 2};  // Subs page
    forms::ControlArray<forms::CommandButton> dbpush2{*this, "dbpush2", 0, 39};
    forms::CommandButton cmdPage2Extra{*this, "cmdPage2Extra"};  // "->"
    forms::PictureBox Picture3{*this, "Picture3"};               // Misc. page
    forms::ControlArray<forms::CommandButton> dbpush{*this, "dbpush", 0, 39};
    forms::CommandButton cmdPage3Extra{*this, "cmdPage3Extra"};
    forms::PictureBox pagefour{*this, "pagefour"};  // Pasta page
    forms::ControlArray<forms::CommandButton> pg4{*this, "pg4", 0, 39};
    forms::CommandButton cmdPage4Extra{*this, "cmdPage4Extra"};

    // ---- Lists over the pages -------------------------------------------------------------
    forms::ListBox lstPage2ExtraItems{*this, "lstPage2ExtraItems"};
    forms::ListBox lstPage3ExtraItems{*this, "lstPage3ExtraItems"};
    forms::ListBox lstPage4ExtraItems{*this, "lstPage4ExtraItems"};
    forms::ListBox cboDrinks1{*this, "cboDrinks1"};  // the drinks list (a list box)
    forms::ListBox Combo1{*this, "Combo1"};          // the misc list (a list box)

    // ---- Price box ------------------------------------------------------------------------
    forms::PictureBox Picture8{*this, "Picture8"};
    forms::Label Label2{*this, "Label2"};  // "Enter New Price "
    forms::Label Label5{*this, "Label5"};  // " $"
    forms::TextBox Text1{*this, "Text1"};  // at most 6 characters
    forms::CommandButton EsCommand3{*this, "EsCommand3"};  // "Cancel"
    forms::CommandButton pic8ok{*this, "pic8ok"};          // "Ok"

    // ---- Rename box -----------------------------------------------------------------------
    forms::PictureBox renamepicture{*this, "renamepicture"};
    forms::Label Label10{*this, "Label10"};  // "CHANGE TEXT TO / INCREASE TO"
    forms::TextBox Text5{*this, "Text5"};    // at most 20 characters
    forms::CheckBox Check1{*this, "Check1"};  // " Increase All"
    forms::CommandButton EsCommand2{*this, "EsCommand2"};  // "Cancel"
    forms::CommandButton renameok{*this, "renameok"};      // "Ok"

    // ---- Hidden in the design -------------------------------------------------------------
    forms::PictureBox twofor1{*this, "twofor1"};  // its Click is the two-for-one (F9)
    forms::CommandButton butPercentOff{*this, "butPercentOff"};
    forms::PictureBox PLEASEWAIT{*this, "PLEASEWAIT"};  // the backup's wait notice
    forms::Label waitmessage{*this, "waitmessage"};

    // ---- Menus ----------------------------------------------------------------------------
    forms::Menu file{*this, "file", "&File"};
    forms::Menu manager{*this, "manager", "&Manager", &file};
    forms::Menu addremove{*this, "addremove", "Add/Remove Streets", &manager};
    forms::Menu salesreport{*this, "salesreport", "Sales Report", &manager};
    forms::Menu mnu_sales_history{*this, "mnu_sales_history", "Sales History", &manager};
    forms::Menu mnuLoadPreviousDaysSales{*this, "mnuLoadPreviousDaysSales",
                                         "Load Previous Days Sales", &manager};
    forms::Menu dayendreport{*this, "dayendreport", "Day End Report", &manager};
    forms::Menu copyfiles{*this, "copyfiles", "Back Up Files", &manager};
    forms::Menu driverco{*this, "driverco", "Driver Cash Out", &file};
    forms::Menu exit{*this, "exit", "E&xit", &file};

    forms::Menu discounts{*this, "discounts", "D&iscounts % Off"};
    forms::Menu ten{*this, "ten", "10 % OFF", &discounts};
    forms::Menu fifteen{*this, "fifteen", "15 % OFF", &discounts};
    forms::Menu mnu20PercentOff{*this, "mnu20PercentOff", "20 % OFF", &discounts};
    forms::Menu twenty{*this, "twenty", "25 % OFF", &discounts};
    forms::Menu mnu30Percent{*this, "mnu30Percent", "30 % Off", &discounts};
    forms::Menu twodollars{*this, "twodollars", "$2.00 OFF COUPON", &discounts};
    forms::Menu THREEDOLLARS{*this, "THREEDOLLARS", "$3.00 OFF COUPON", &discounts};
    forms::Menu FIVEOFF{*this, "FIVEOFF", "$5.00 OFF COUPON", &discounts};
    forms::Menu SINGLEPRICE{*this, "SINGLEPRICE", "SINGLE PRICE", &discounts};  // F12
    forms::Menu NOTAXDISCOUNT{*this, "NOTAXDISCOUNT", "TAX INCLUDED", &discounts};
    forms::Menu CANCELORDER{*this, "CANCELORDER", "&CANCEL ORDER", &discounts};

    forms::Menu discountprices{*this, "discountprices", "Discount &Prices"};
    forms::Menu one_topping_single{*this, "one_topping_single", "1 Topping Pizza", &discountprices};
    forms::Menu two_topping_single{*this, "two_topping_single", "2 Topping Pizza", &discountprices};
    forms::Menu threeitem{*this, "threeitem", "3 Topping Pizza", &discountprices};
    forms::Menu fouritem{*this, "fouritem", "4 Topping Pizza", &discountprices};
    forms::Menu fiveitem{*this, "fiveitem", "5 Topping Pizza", &discountprices};
    forms::Menu sixitem{*this, "sixitem", "6 Topping Pizza", &discountprices};
    forms::Menu space{*this, "space", std::string(28, '-'), &discountprices};
    forms::Menu one_topping_twins{*this, "one_topping_twins", "1 Topping Twins", &discountprices};
    forms::Menu two_topping_twins{*this, "two_topping_twins", "2 Topping Twins", &discountprices};
    forms::Menu threetop{*this, "threetop", "3 Topping Twins", &discountprices};
    forms::Menu fourtop{*this, "fourtop", "4 Topping Twins", &discountprices};
    forms::Menu fivetop{*this, "fivetop", "5 Topping Twins", &discountprices};
    forms::Menu sixtop{*this, "sixtop", "6 Topping Twins", &discountprices};

    forms::Menu modifiers{*this, "modifiers", "M&odifiers"};
    forms::Menu no{*this, "no", "** No", &modifiers};
    forms::Menu extra{*this, "extra", "** Extra", &modifiers};

    forms::Menu specials{*this, "specials", "&Specials"};
    // Item 0 exists in the design ("Special #1"); the start-up adds items 1.. with
    // specialnum.load(i, caption, &specials).
    forms::ControlArray<forms::Menu> specialnum{*this, "specialnum"};

    forms::Menu mnu_twins_specials{*this, "mnu_twins_specials", "Twin Pizza"};  // never shown
    forms::ControlArray<forms::Menu> twins_specialnum{*this, "twins_specialnum"};  // 1 to 25
    // twins_specialnum(K) is the design's twins_specialnumK.

    forms::Menu help{*this, "help", "&Help"};
    forms::Menu mnu_help_with_tavolena{*this, "mnu_help_with_tavolena", "Help with Tavolena", &help};

    // ---- Data sources ---------------------------------------------------------------------
    db::DataSource Data1;       // scr1.mdb, table scr1
    db::DataSource Data2;       // scr2.mdb, table scr2
    db::DataSource Data3;       // SCR3.MDB, table scr3
    db::DataSource Data4;       // name.mdb (the customer lookups), table name
    db::DataSource Data5;       // streets.mdb, table streets
    db::DataSource Data6;       // scr4.mdb, table scr3
    db::DataSource datGeneral;  // each extras database in turn, table items

    // ---- The form's own events (src/startup/form1_startup.cpp) -----------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void exit_Click();

    // ---- Order lines and total ------------------------------------------------------------
    // Appends a line.
    void AddOrderLine(const std::string& text, const std::string& price);
    // Fills the pending inserted line, else appends.
    void PlaceOrderLine(const std::string& text, const std::string& price);
    // Adds an item's name to the pending modifier line; false when none is pending.
    bool AttachToModifierLine(const std::string& name);
    // Label7 shows ComputeOrderTotal read as a number, formatted "0.00". A total that would not
    // fit shows no figure and TellOrderTooLarge's message; false then.
    bool RefreshOrderTotal();
    // True when `lines` more lines fit in the order; otherwise shows "No more items can be
    // added to this order." (title "ORDER LIMIT HAS BEEN REACHED") and returns false.
    bool OrderHasRoom(int lines = 1);
    int LineCount() const { return List2.ListCount(); }

    void no_Click();
    void extra_Click();
    void insert_Click();
    void clearbutton_Click();
    void CANCELORDER_Click();
    void EsCommand4_Click();

    // ---- Key catcher ----------------------------------------------------------------------
    void ENTERORDER_KeyDown(int& keyCode, int shift);
    void ENTERORDER_KeyPress(int& keyAscii);
    void List2_GotFocus();

    // ---- Touch editing --------------------------------------------------------------------
    void List1_MouseDown(int button, int shift, int x, int y);
    void List2_MouseDown(int button, int shift, int x, int y);
    void List1_Click();  // the price tap
    void List2_Click();  // the text tap
    void butRightClick_Click();
    void Text1_KeyPress(int& keyAscii);
    void Text1_LostFocus();
    void pic8ok_Click();
    void EsCommand3_Click();
    void Text5_KeyPress(int& keyAscii);
    void Check1_Click();
    void renameok_Click();
    void EsCommand2_Click();
    // Row of a tap at y twips from the top of an order list.
    static int RowFromTapY(int y);

    // ---- Pizza builder --------------------------------------------------------------------
    void DBPUSH1_Click(int index);
    void gourmetlist_Click();
    void half_Click();

    // ---- Pages and lists ------------------------------------------------------------------
    void ShowPage(forms::PictureBox& panel);  // a page button's switch
    void page1button_Click();
    void page2button_Click();
    void page3button_Click();
    void page4_Click();
    void Command1_Click();
    void cmdPage2Extra_Click();
    void cmdPage3Extra_Click();
    void cmdPage4Extra_Click();
    void drinks_Click();
    void misc_Click();
    void dbpush2_Click(int index);
    void dbpush_Click(int index);
    void pg4_Click(int index);
    void cboDrinks1_MouseDown(int button, int shift, int x, int y);
    void cboDrinks1_KeyPress(int& keyAscii);
    void cboDrinks1_Click();
    void Combo1_MouseDown(int button, int shift, int x, int y);
    void Combo1_KeyDown(int& keyCode, int shift);
    void Combo1_KeyPress(int& keyAscii);
    void Combo1_Click();
    void lstPage2ExtraItems_Click();
    void lstPage3ExtraItems_Click();
    void lstPage4ExtraItems_Click();
    void mnu_help_with_tavolena_Click();

    // ---- Bills (src/bills/form1_bills.cpp) ------------------------------------------------
    void print_Click();
    void PrintAndContinue();

    // ---- Customers (src/customers/form1_customers.cpp) ------------------------------------
    void FindCustomer();
    void AcceptCustomer();
    void dbpush_smlpic_Click();
    void addremove_Click();

    // ---- Whole-order prices (src/order_screen/form1_prices.cpp) ---------------------------
    void ApplyPercentOff(Money rate);
    void ten_Click();
    void fifteen_Click();
    void mnu20PercentOff_Click();
    void twenty_Click();
    void mnu30Percent_Click();
    void twodollars_Click();
    void THREEDOLLARS_Click();
    void FIVEOFF_Click();
    void SINGLEPRICE_Click();
    void NOTAXDISCOUNT_Click();
    void one_topping_single_Click();
    void two_topping_single_Click();
    void threeitem_Click();
    void fouritem_Click();
    void fiveitem_Click();
    void sixitem_Click();
    void one_topping_twins_Click();
    void two_topping_twins_Click();
    void threetop_Click();
    void fourtop_Click();
    void fivetop_Click();
    void sixtop_Click();
    void specialnum_Click(int index);
    void twofor1_Click();
    void cmdTwoForOneSpecial_Click();

    // ---- Back office (src/back_office/form1_back_office.cpp) ------------------------------
    void salesreport_Click();
    void mnu_sales_history_Click();
    void mnuLoadPreviousDaysSales_Click();
    void dayendreport_Click();
    void copyfiles_Click();
    void driverco_Click();

private:
    friend void ResetOrderEntry(Program& p);
    Program& p();
    W_SERAFO1& g();
    void layOut();
    void bindHandlers();
    void addItemLine(int page, int index);  // Subs 2, Misc. 3, Pasta 4
    bool askPrintAndContinue(int limit);    // the "List is full" question at the page limit
    void extrasClick(forms::ListBox& list, const W_SERAFO1::ExtraTable& table);
    void togglePair(forms::ListBox& show, forms::ListBox& other);
    // The closing steps of the rename box and the price box, without the focus move.
    void closeRenameBox();
    void closePriceBox();
    void priceOk(bool fromFocusLoss);
    // A selection change made by the tap handling itself, which must not count as a tap.
    void selectQuietly(forms::ListBox& list, int row);
    bool tapBusy_ = false;
    int pizzaToppingElement(int size, int count, Money& price);  // the topping rule
};

// ---- Shared procedures of the order screen (W_SERAFO1) ------------------------------------
// The order total of Form1's lines as a plain number text ("12.5", "-2.26", "0"); sets
// gTax1Amount and gTax2Amount and hides the calling-back window. An empty text when the total
// would not fit an amount (prices typed or recalled far beyond any order's): never a wrong one.
std::string ComputeOrderTotal(Program& p);
// The same total as an amount; nullopt (both taxes 0) when it would not fit.
std::optional<Money> OrderTotalAmount(Program& p);
// The sum of the prices of order lines; nullopt when it would not fit.
std::optional<Money> SumOfPrices(const std::vector<std::string>& priceTexts);
// The message for an order whose prices add up to more than can be counted; the caller changes
// nothing more.
void TellOrderTooLarge(Program& p);
// The reset that ends every order: clears both screens and hands the station back to the
// order-type panel.
void ResetOrderEntry(Program& p);
// The armed reset (the focus of Form4.dbpush4 or Form4.txtFocusMonitor while gOrderResetPending
// is "true"): clears the flag first, so that the reset's own focus move onto txtFocusMonitor
// cannot run it a second time, then runs ResetOrderEntry. False when no reset was armed.
bool RunPendingReset(Program& p);

}  // namespace tav
