/*
 * Builds the order window in three steps: the constructor creates the numbered menu entries,
 * layOut places and colours the controls, and bindHandlers ties their events to the form's
 * methods. The item pages, pop-ups, lists and input boxes overlap on the same part of the window,
 * so visibility alone decides which one the user sees. layOut hides all of them except the Pizza
 * page, which is therefore the starting view. Controls placed in a panel are positioned from its
 * corner and appear and vanish with it.
 */
#include "order_screen/Form1.h"

#include "program/program.h"

namespace tav {

using namespace forms;

namespace {
// Colours are written blue, green, red from the high byte down, so 0xFF0000 is pure blue and
// 0x00C0FF, with full red and some green, is orange.
constexpr Color kFormBlue = 0xFF0000;     // &H00FF0000&
constexpr Color kListCyan = 0xFFFF80;     // &H00FFFF80&
constexpr Color kTotalGreen = 0x80FF80;   // &H0080FF80&
constexpr Color kGrey = 0xC0C0C0;         // &H00C0C0C0&
constexpr Color kSizeYellow = 0x80FFFF;   // size buttons
constexpr Color kSpecialtyGreen = 0xC0FFC0;
constexpr Color kToppingWhite = 0xFFFFFF;
constexpr Color kOtherItemTan = 0xC0E0FF;
constexpr Color kPageButton = 0x00C0FF;   // orange
constexpr Color kItemButton = 0xFFFFC0;   // pale cyan

// Page panels and what lies over them share one area right of the order lists.
constexpr int kPageLeft = 2160, kPageTop = 840, kPageWidth = 9975, kPageHeight = 6400;

// Style 1 is Visual Basic's graphical button style, the one in which a command button shows its
// own back colour.
void colouredButton(CommandButton& b, Color back, double fontSize = 8.25) {
    b.setStyle(1);
    b.setBackColor(back);
    b.setFontBold(true);
    b.setFontSize(fontSize);
}

void orderListFont(ListBox& l) {
    l.setFontName("MS Sans Serif");
    l.setFontSize(12);
    l.setFontBold(true);
}
}  // namespace

Form1::Form1(Application& app) : Form(app, "Form1") {
    // The number given to load is the index that specialnum_Click later receives, so this entry
    // reports 0.
    specialnum.load(0, "Special #1", &specials);
    for (int k = 1; k <= 25; ++k)
        twins_specialnum.load(k, "Twin #" + std::to_string(k), &mnu_twins_specials);
    layOut();
    bindHandlers();
}

Program& Form1::p() { return prog(*this); }
// Returns a reference, so what a handler writes through g() changes the state shared by the whole
// program.
W_SERAFO1& Form1::g() { return prog(*this).g; }

void Form1::layOut() {
    setCaption("Tavolena 5.0");
    // Measures are twips as in Visual Basic, 15 to a pixel at 96 dpi, so 12000 by 9000 is an 800
    // by 600 window.
    Move(0, 0, 12000, 9000);
    setBackColor(kFormBlue);
    // State 2 is maximised; the size given to Move applies once the window is restored.
    setWindowState(2);

    // Top row.
    place(butRightClick, 0, 0, 735, 705, "RC");
    colouredButton(butRightClick, colors::Yellow, 12);
    // The key catcher has to be able to hold the focus, which a hidden control cannot. It is kept
    // visible but tiny, borderless and in the form's own blue, and tab index 0 makes it the first
    // stop for the focus.
    place(ENTERORDER, 960, 0, 135, 135);
    ENTERORDER.setBorderStyle(0);
    ENTERORDER.setBackColor(kFormBlue);
    ENTERORDER.setTabIndex(0);
    // The ampersand marks the access key: Alt+D here, Alt+M for Misc and Alt+L for Clear.
    place(drinks, 1200, 0, 975, 735, "&Drinks");
    colouredButton(drinks, colors::Cyan, 9.75);
    place(misc, 2220, 0, 975, 735, "&Misc");
    colouredButton(misc, colors::Cyan, 9.75);
    place(dbpush_smlpic, 3300, 0, 1395, 735, "Customer");
    colouredButton(dbpush_smlpic, colors::Yellow, 9.75);
    place(cmdTwoForOneSpecial, 4800, 0, 1335, 735, "2-4-1");
    cmdTwoForOneSpecial.setBackColor(colors::Green);
    cmdTwoForOneSpecial.setFontBold(true);
    cmdTwoForOneSpecial.setFontSize(12);
    // Starts hidden, yet it is placed here and bound in bindHandlers, so making it visible is all
    // it takes to use it.
    cmdTwoForOneSpecial.setVisible(false);
    place(page1button, 6180, 0, 960, 735, "Pizza");
    place(page2button, 7140, 0, 960, 735, "Subs");
    place(page3button, 8100, 0, 960, 735, "Misc.");
    place(page4, 9060, 0, 960, 735, "Pasta");
    for (CommandButton* b : {&page1button, &page2button, &page3button, &page4})
        colouredButton(*b, kPageButton, 9.75);
    place(print, 10080, 0, 1200, 735, "Print");
    colouredButton(print, colors::Green, 12);
    place(EsCommand4, 11280, 0, 615, 735);
    colouredButton(EsCommand4, colors::Red);

    // Order lines.
    place(clearbutton, 0, 840, 720, 240, "C&lear");
    clearbutton.setFontBold(true);
    place(insert, 720, 840, 720, 240, "Insert");
    insert.setFontBold(true);
    place(half, 1440, 840, 615, 240, "1/2");
    half.setFontBold(true);
    place(List2, 0, 1080, 1335, 6330);
    // The two lists form one table, so top, height and font must stay equal or their rows no
    // longer line up. List1 starts at 1320 and List2 ends at 1335, which lets their borders
    // overlap.
    place(List1, 1320, 1080, 735, 6330);
    for (ListBox* l : {&List2, &List1}) {
        orderListFont(*l);
        l->setBackColor(kListCyan);
    }
    place(Label6, 0, 7440, 1080, 285, "TOTAL $");
    Label6.setFontBold(true);
    Label6.setFontSize(12);
    Label6.setBackColor(kFormBlue);
    Label6.setForeColor(colors::White);
    Label6.setAlignment(1);
    place(Label7, 1080, 7440, 975, 285, "0.00");
    Label7.setAlignment(1);
    Label7.setBackColor(kTotalGreen);
    Label7.setFontBold(true);
    Label7.setFontSize(12);

    // Pizza page: size buttons 0-3 and specialties 4-18 in the upper block, the "-->" button
    // between the blocks on the right, toppings and other items 27-54 in the lower block.
    PictureBox& pizza = page1(0);
    place(pizza, kPageLeft, kPageTop, kPageWidth, kPageHeight);
    pizza.setBackColor(kFormBlue);
    pizza.setBorderStyle(0);
    auto pizzaButton = [&](int i, int col, int top) {
        CommandButton& b = DBPUSH1(i);
        // Once the panel is the container, positions count from its corner: column 1 lies at 120 +
        // 2460 = 2580 in the panel, which is 4740 on the form.
        b.setContainer(&pizza);
        place(b, 120 + col * 2460, top, 2340, 420);
        // The tests run upwards, so each bound is the last index of its group: 44 is still white
        // and 45 is tan. Indexes 19 to 26 never come through here, as the pop-up's loop places
        // them.
        Color c = i <= 3 ? kSizeYellow : i <= 26 ? kSpecialtyGreen : i <= 44 ? kToppingWhite : kOtherItemTan;
        colouredButton(b, c, 9.75);
    };
    for (int i = 0; i <= 3; ++i) pizzaButton(i, 0, 120 + i * 480);
    // Filled column by column, five to a column. Button 11 gives (11 - 4) / 5 = 1, hence column 2,
    // and row 7 % 5 = 2, hence top 1080.
    for (int i = 4; i <= 18; ++i) pizzaButton(i, 1 + (i - 4) / 5, 120 + ((i - 4) % 5) * 480);
    // Four columns of seven. Button 40 gives 13 / 7 = 1 and row 13 % 7 = 6, so its top is 3000 + 6
    // * 480 = 5880 and it ends at 6300, just inside the panel's 6400. An eighth row would not fit.
    for (int i = 27; i <= 54; ++i) pizzaButton(i, (i - 27) / 7, 3000 + ((i - 27) % 7) * 480);
    Command1.setContainer(&pizza);
    // The specialties above end at 2460 and the toppings start at 3000, so this button, from 2520
    // to 2940, just fits between them.
    place(Command1, 120 + 3 * 2460, 2520, 2340, 420, "-->");
    colouredButton(Command1, kPageButton, 12);

    // The Pizza page's pop-up: specialties 19-26 beside the gourmet toppings.
    place(Picture1, 4200, 2400, 7455, 3615);
    Picture1.setBackColor(kGrey);
    Picture1.setVisible(false);
    gourmetlist.setContainer(&Picture1);
    place(gourmetlist, 120, 120, 2775, 3375);
    orderListFont(gourmetlist);
    for (int i = 19; i <= 26; ++i) {
        // These belong to the same control array as the page's buttons, so their clicks also reach
        // DBPUSH1_Click, with 19 to 26. Button 24 gives (24 - 19) % 4 = 1, so it is second in the
        // right column, at top 990.
        CommandButton& b = DBPUSH1(i);
        b.setContainer(&Picture1);
        place(b, i <= 22 ? 3015 : 5175, 120 + ((i - 19) % 4) * 870, 2160, 735);
        colouredButton(b, kSpecialtyGreen, 9.75);
    }

    // Subs, Misc. and Pasta pages: four columns of ten, the "->" button at the top centre.
    auto itemPage = [&](PictureBox& panel, ControlArray<CommandButton>& buttons, CommandButton& extraButton) {
        place(panel, kPageLeft, kPageTop, kPageWidth, kPageHeight);
        panel.setBackColor(kFormBlue);
        panel.setBorderStyle(0);
        // All pages fill the same rectangle, so one left visible here would compete with the Pizza
        // page.
        panel.setVisible(false);
        for (int i = 0; i <= 39; ++i) {
            CommandButton& b = buttons(i);
            b.setContainer(&panel);
            // Button 23 falls in column 2, row 3, at left 5040 and top 2370. The last row ends at
            // 660 + 9 * 570 + 510 = 6300, within the panel.
            place(b, 120 + (i / 10) * 2460, 660 + (i % 10) * 570, 2340, 510);
            colouredButton(b, kItemButton, 9.75);
        }
        extraButton.setContainer(&panel);
        place(extraButton, (kPageWidth - 1215) / 2, 120, 1215, 420, "->");
        colouredButton(extraButton, kPageButton, 12);
    };
    // Each call joins a panel with its own button array and its own extra button. The arrays all
    // use indexes 0 to 39, so an index says nothing without the array it came from.
    itemPage(Picture2(2), dbpush2, cmdPage2Extra);
    itemPage(Picture3, dbpush, cmdPage3Extra);
    itemPage(pagefour, pg4, cmdPage4Extra);

    // Lists over the pages: the extras lists over the centre, drinks and misc over the left.
    for (ListBox* l : {&lstPage2ExtraItems, &lstPage3ExtraItems, &lstPage4ExtraItems}) {
        // These lists are not put into a page panel, so the position counts from the form, and
        // hiding a page does not hide its list. All of them take the same spot, which leaves room
        // for one at a time.
        place(*l, 5040, 1680, 3855, 4560);
        orderListFont(*l);
        l->setVisible(false);
    }
    for (ListBox* l : {&cboDrinks1, &Combo1}) {
        place(*l, kPageLeft, kPageTop, 3255, 6330);
        orderListFont(*l);
        l->setVisible(false);
    }

    // Price box.
    place(Picture8, kPageLeft, 115, 3135, 1455);
    Picture8.setBackColor(kGrey);
    Picture8.setVisible(false);
    // The list type is spelled out because the elements point to different control classes, and a
    // plain braced list could not deduce a common type.
    for (Control* c : std::initializer_list<Control*>{&Label2, &Label5, &Text1, &pic8ok, &EsCommand3})
        c->setContainer(&Picture8);
    place(Label2, 120, 60, 2895, 300, "Enter New Price ");
    place(Label5, 120, 540, 360, 375, " $");
    place(Text1, 480, 480, 1215, 435);
    place(pic8ok, 1800, 480, 1215, 435, "Ok");
    place(EsCommand3, 1800, 960, 1215, 375, "Cancel");
    for (Label* l : {&Label2, &Label5}) {
        l->setBackColor(kGrey);
        l->setFontBold(true);
        l->setFontSize(12);
    }
    // Six characters hold a price up to "999.99".
    Text1.setMaxLength(6);
    Text1.setFontBold(true);
    Text1.setFontSize(12);
    pic8ok.setFontBold(true);
    EsCommand3.setFontBold(true);

    // Rename box.
    place(renamepicture, kPageLeft, 480, 3615, 1935);
    renamepicture.setBackColor(kGrey);
    renamepicture.setVisible(false);
    for (Control* c : std::initializer_list<Control*>{&Label10, &Text5, &Check1, &renameok, &EsCommand2})
        c->setContainer(&renamepicture);
    place(Label10, 120, 60, 3375, 300, "CHANGE TEXT TO / INCREASE TO");
    Label10.setBackColor(kGrey);
    Label10.setFontBold(true);
    place(Text5, 120, 420, 3375, 435);
    Text5.setMaxLength(20);
    Text5.setFontBold(true);
    Text5.setFontSize(12);
    place(Check1, 120, 960, 2055, 375, " Increase All");
    Check1.setBackColor(kGrey);
    Check1.setFontBold(true);
    place(renameok, 2280, 960, 1215, 375, "Ok");
    place(EsCommand2, 2280, 1440, 1215, 375, "Cancel");
    renameok.setFontBold(true);
    EsCommand2.setFontBold(true);

    // Hidden in the design.
    place(twofor1, 11280, 840, 615, 375);
    twofor1.setVisible(false);
    place(butPercentOff, 10080, 840, 1200, 375, "% OFF");
    butPercentOff.setVisible(false);
    place(PLEASEWAIT, 4920, 1680, 3615, 2295);
    PLEASEWAIT.setBackColor(kGrey);
    PLEASEWAIT.setVisible(false);
    // Being inside the panel, the message shows and hides with it and needs no visibility handling
    // of its own.
    waitmessage.setContainer(&PLEASEWAIT);
    place(waitmessage, 120, 960, 3375, 375);
    waitmessage.setForeColor(colors::Red);
    waitmessage.setBackColor(kGrey);
    waitmessage.setFontBold(true);
    waitmessage.setWordWrap(true);

    // F12 fires this menu entry from the keyboard, so it ends in SINGLEPRICE_Click just as
    // choosing it does.
    SINGLEPRICE.setShortcut(keys::F12);
    // Hiding the parent also takes the entries loaded under it in the constructor off the menu.
    mnu_twins_specials.setVisible(false);
}

// Runs after layOut, so nothing set there can call a handler while the form is half built. Each
// lambda keeps the form's address, so the form must not be copied or moved once this has run.
void Form1::bindHandlers() {
    // Order lines and total.
    no.Click = [this] { no_Click(); };
    extra.Click = [this] { extra_Click(); };
    insert.Click = [this] { insert_Click(); };
    clearbutton.Click = [this] { clearbutton_Click(); };
    CANCELORDER.Click = [this] { CANCELORDER_Click(); };
    EsCommand4.Click = [this] { EsCommand4_Click(); };
    print.Click = [this] { print_Click(); };

    // Key catcher.
    ENTERORDER.KeyDown = [this](int& k, int s) { ENTERORDER_KeyDown(k, s); };
    // The key is passed by reference, so a handler can change it for the control, or set it to 0
    // to swallow it.
    ENTERORDER.KeyPress = [this](int& k) { ENTERORDER_KeyPress(k); };
    List2.GotFocus = [this] { List2_GotFocus(); };

    // Touch editing.
    List1.MouseDown = [this](int b, int s, int x, int y) { List1_MouseDown(b, s, x, y); };
    // MouseDown brings the button and position that Click lacks, and it comes first, so what it
    // records is there when the Click handler runs.
    List2.MouseDown = [this](int b, int s, int x, int y) { List2_MouseDown(b, s, x, y); };
    List1.Click = [this] { List1_Click(); };
    List2.Click = [this] { List2_Click(); };
    butRightClick.Click = [this] { butRightClick_Click(); };
    Text1.KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Text1.LostFocus = [this] { Text1_LostFocus(); };
    pic8ok.Click = [this] { pic8ok_Click(); };
    EsCommand3.Click = [this] { EsCommand3_Click(); };
    Text5.KeyPress = [this](int& k) { Text5_KeyPress(k); };
    Check1.Click = [this] { Check1_Click(); };
    renameok.Click = [this] { renameok_Click(); };
    EsCommand2.Click = [this] { EsCommand2_Click(); };

    // Pizza builder.
    DBPUSH1.Click = [this](int i) { DBPUSH1_Click(i); };
    gourmetlist.Click = [this] { gourmetlist_Click(); };
    half.Click = [this] { half_Click(); };

    // Pages and lists.
    page1button.Click = [this] { page1button_Click(); };
    page2button.Click = [this] { page2button_Click(); };
    page3button.Click = [this] { page3button_Click(); };
    page4.Click = [this] { page4_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    cmdPage2Extra.Click = [this] { cmdPage2Extra_Click(); };
    cmdPage3Extra.Click = [this] { cmdPage3Extra_Click(); };
    cmdPage4Extra.Click = [this] { cmdPage4Extra_Click(); };
    drinks.Click = [this] { drinks_Click(); };
    misc.Click = [this] { misc_Click(); };
    // One handler serves the whole array, and i is the index that fixed the button's place in
    // layOut. Renumbering buttons there changes what a click means here.
    dbpush2.Click = [this](int i) { dbpush2_Click(i); };
    dbpush.Click = [this](int i) { dbpush_Click(i); };
    pg4.Click = [this](int i) { pg4_Click(i); };
    cboDrinks1.MouseDown = [this](int b, int s, int x, int y) { cboDrinks1_MouseDown(b, s, x, y); };
    cboDrinks1.KeyPress = [this](int& k) { cboDrinks1_KeyPress(k); };
    cboDrinks1.Click = [this] { cboDrinks1_Click(); };
    Combo1.MouseDown = [this](int b, int s, int x, int y) { Combo1_MouseDown(b, s, x, y); };
    // As in Visual Basic, moving through a list with the arrow keys also raises Click, so Click
    // alone does not tell a pick from a move. The mouse and key events are bound beside it.
    Combo1.KeyDown = [this](int& k, int s) { Combo1_KeyDown(k, s); };
    Combo1.KeyPress = [this](int& k) { Combo1_KeyPress(k); };
    Combo1.Click = [this] { Combo1_Click(); };
    lstPage2ExtraItems.Click = [this] { lstPage2ExtraItems_Click(); };
    lstPage3ExtraItems.Click = [this] { lstPage3ExtraItems_Click(); };
    lstPage4ExtraItems.Click = [this] { lstPage4ExtraItems_Click(); };
    mnu_help_with_tavolena.Click = [this] { mnu_help_with_tavolena_Click(); };

    // Start-up and customers.
    exit.Click = [this] { exit_Click(); };
    dbpush_smlpic.Click = [this] { dbpush_smlpic_Click(); };
    addremove.Click = [this] { addremove_Click(); };

    // Whole-order prices.
    ten.Click = [this] { ten_Click(); };
    // The handlers of these fixed prices and discounts receive no amount, so a further one needs
    // its own menu entry, method and binding.
    fifteen.Click = [this] { fifteen_Click(); };
    mnu20PercentOff.Click = [this] { mnu20PercentOff_Click(); };
    twenty.Click = [this] { twenty_Click(); };
    mnu30Percent.Click = [this] { mnu30Percent_Click(); };
    twodollars.Click = [this] { twodollars_Click(); };
    THREEDOLLARS.Click = [this] { THREEDOLLARS_Click(); };
    FIVEOFF.Click = [this] { FIVEOFF_Click(); };
    SINGLEPRICE.Click = [this] { SINGLEPRICE_Click(); };
    NOTAXDISCOUNT.Click = [this] { NOTAXDISCOUNT_Click(); };
    one_topping_single.Click = [this] { one_topping_single_Click(); };
    two_topping_single.Click = [this] { two_topping_single_Click(); };
    threeitem.Click = [this] { threeitem_Click(); };
    fouritem.Click = [this] { fouritem_Click(); };
    fiveitem.Click = [this] { fiveitem_Click(); };
    sixitem.Click = [this] { sixitem_Click(); };
    one_topping_twins.Click = [this] { one_topping_twins_Click(); };
    two_topping_twins.Click = [this] { two_topping_twins_Click(); };
    threetop.Click = [this] { threetop_Click(); };
    fourtop.Click = [this] { fourtop_Click(); };
    fivetop.Click = [this] { fivetop_Click(); };
    sixtop.Click = [this] { sixtop_Click(); };
    specialnum.Click = [this](int i) { specialnum_Click(i); };
    twofor1.Click = [this] { twofor1_Click(); };
    cmdTwoForOneSpecial.Click = [this] { cmdTwoForOneSpecial_Click(); };

    // Back office.
    salesreport.Click = [this] { salesreport_Click(); };
    mnu_sales_history.Click = [this] { mnu_sales_history_Click(); };
    mnuLoadPreviousDaysSales.Click = [this] { mnuLoadPreviousDaysSales_Click(); };
    dayendreport.Click = [this] { dayendreport_Click(); };
    copyfiles.Click = [this] { copyfiles_Click(); };
    driverco.Click = [this] { driverco_Click(); };
}

}  // namespace tav
