/*
 * Runs the order-entry panel, where the operator picks walk-in, pick-up or delivery, recalls an
 * order by number, and enters or looks up a customer. The caption of Label17 holds the chosen
 * order type, and the Ok and clock handlers compare its text, so it is state as well as display.
 * Flags in the shared program globals tell whether a reset or recall is waiting, whether the
 * customer is on file and whether an order is being edited. Ok checks the telephone number, adds
 * or updates the customer, then hides the panel and returns the focus to the order screen.
 */
#include "customers/Form4.h"

#include "back_office/password.h"
#include "bills/bills.h"
#include "customers/customers.h"
#include "customers/frmKeyboardAddress.h"
#include "order_screen/Form1.h"
#include "order_screen/frmNumPad.h"
#include "platform/text_encoding.h"
#include "program/dates.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {
constexpr Color kPanelColor = 0xFF8080;  // light blue

// Sets no text colour, so labels that need red, such as Label17, set it themselves beside this
// call.
void boldLabel(Label& l, Color back) {
    l.setFontBold(true);
    l.setBackColor(back);
    l.setTransparent(true);
}
}  // namespace

// Positions and colours the controls first, then starts the timer and connects the events. The
// handlers capture this, so they are valid only as long as the form lives.
Form4::Form4(Application& app) : Form(app, "Form4") {
    setBorderStyle(0);
    setControlBox(false);
    setCaption("");
    Move(2040, 1650, 8070, 4080);
    setBackColor(kPanelColor);
    // With key preview on, the form sees a key before the focused control does; Form_KeyDown needs
    // this to catch Alt+L from inside a text box.
    setKeyPreview(true);
    setShowInTaskbar(false);

    // Order type buttons with their key labels underneath.
    place(dbpush4, 120, 120, 1335, 615, "Walkin");
    place(dbpush5, 1575, 120, 1335, 615, "Pickup");
    place(dbpush6, 3030, 120, 1335, 615, "Delivery");
    for (CommandButton* b : {&dbpush4, &dbpush5, &dbpush6}) {
        b->setStyle(1);
        b->setFontBold(true);
        b->setFontSize(12);
    }
    dbpush4.setBackColor(colors::Green);
    dbpush5.setBackColor(colors::Yellow);
    dbpush6.setBackColor(colors::Cyan);
    // The captions 1, 2 and 3 are the keys that txtFocusMonitor_KeyPress accepts, so a change to
    // one must be made in the other.
    place(walkin(0), 120, 765, 1335, 255, "1");
    place(pckup(1), 1575, 765, 1335, 255, "2");
    place(delivery(2), 3030, 765, 1335, 255, "3");
    for (Label* l : {&walkin(0), &pckup(1), &delivery(2)}) {
        l->setAlignment(2);
        boldLabel(*l, kPanelColor);
    }

    // The focus catcher: tiny and coloured as the panel, but able to take the focus.
    place(txtFocusMonitor, 4470, 120, 180, 285);
    txtFocusMonitor.setBackColor(kPanelColor);
    txtFocusMonitor.setForeColor(kPanelColor);
    // First in the tab order, because the keys 1, 2, 3 and Return choose an order type only while
    // this box has the focus.
    txtFocusMonitor.setTabIndex(0);

    place(Label17, 4740, 120, 2115, 375);
    Label17.setFontSize(13.5);
    boldLabel(Label17, kPanelColor);
    Label17.setForeColor(colors::Red);
    place(cancel, 6960, 120, 975, 495, "&Clear");
    cancel.setFontBold(true);

    place(Label8, 4740, 555, 615, 255, "Bill #");
    boldLabel(Label8, kPanelColor);
    place(billnumberlabel, 5400, 555, 735, 255);
    boldLabel(billnumberlabel, kPanelColor);
    place(Label2, 4740, 840, 1215, 255, "Elapsed Time");
    boldLabel(Label2, kPanelColor);
    Label2.setVisible(false);
    place(Label4, 6000, 840, 1935, 255);
    boldLabel(Label4, kPanelColor);
    Label4.setVisible(false);

    // Recall by bill or telephone number.
    place(Retrieve, 120, 1140, 1095, 375, "&Retrieve");
    Retrieve.setFontBold(true);
    place(Text2, 1320, 1140, 1095, 375);
    Text2.setMaxLength(8);
    Text2.setBackColor(colors::White);
    place(Label19, 2520, 1200, 2415, 255, "Customer Found !!!");
    boldLabel(Label19, kPanelColor);
    Label19.setForeColor(colors::Red);
    Label19.setVisible(false);

    // Customer fields.
    place(Label3, 120, 1680, 1095, 285, "Phone #");
    place(phonenum, 1320, 1620, 1575, 375);
    phonenum.setMaxLength(8);
    place(dbpushpic4, 3000, 1620, 1095, 375, "Search");
    dbpushpic4.setFontBold(true);
    place(lblViewLastOrder, 4200, 1620, 180, 375, "+");
    place(Label5, 4380, 1620, 300, 375, "...");
    place(Label14, 120, 2160, 1095, 285, "Name");
    place(nametxt, 1320, 2100, 2700, 375);
    nametxt.setMaxLength(24);
    place(Label20, 4080, 2160, 795, 255, "ORDER #");
    place(pcalls, 4875, 2160, 495, 255);
    place(Label15, 120, 2640, 1095, 285, "Address");
    place(address, 1320, 2580, 3000, 375);
    address.setMaxLength(32);
    place(lblAddStreetName, 4380, 2580, 180, 375, "+");
    place(lblDotDotDot, 4560, 2580, 300, 375, "...");
    place(picGoogleMaps, 4860, 2580, 495, 375);
    picGoogleMaps.setBackColor(colors::White);
    place(Label1, 120, 3120, 1095, 285, "Address");
    place(secaddress, 1320, 3060, 3000, 375);
    secaddress.setMaxLength(32);
    place(Command1, 120, 3540, 1095, 375, "Comment");
    Command1.setFontBold(true);
    place(comment, 1320, 3540, 3000, 375);
    comment.setBorderStyle(1);
    comment.setBackColor(colors::White);
    comment.setForeColor(colors::Red);
    place(dbpushok, 4380, 3060, 975, 855, "Ok");
    dbpushok.setStyle(1);
    dbpushok.setBackColor(colors::Green);
    dbpushok.setFontBold(true);
    dbpushok.setFontSize(13.5);
    for (Label* l : {&Label3, &Label14, &Label15, &Label1, &Label20, &pcalls, &lblViewLastOrder,
                     &Label5, &lblAddStreetName, &lblDotDotDot}) {
        boldLabel(*l, kPanelColor);
    }
    for (TextBox* t : {&phonenum, &nametxt, &address, &secaddress}) {
        t->setFontSize(12);
        t->setFontBold(true);
        t->setBackColor(colors::White);
    }

    // Street list and the clock above it.
    place(Label18, 5400, 1140, 2550, 255);
    boldLabel(Label18, kPanelColor);
    place(List3, 5400, 1440, 2550, 1560);
    List3.setSorted(true);
    List3.setBackColor(colors::White);

    // Payment: CASH and the four cards, each with its picture.
    place(Option1, 5460, 3090, 975, 315, "CASH");
    Option1.setFontBold(true);
    place(radInterac, 6600, 3120, 255, 255);
    place(interac, 6900, 3060, 615, 375);
    place(VISA, 5460, 3570, 255, 255);
    place(Picture1, 5730, 3510, 495, 375);
    place(MASTERCARD, 6300, 3570, 255, 255);
    place(Picture2, 6570, 3510, 495, 375);
    place(AMEX, 7110, 3570, 255, 255);
    place(Picture3, 7380, 3510, 495, 375);
    for (OptionButton* o : {&Option1, &VISA, &MASTERCARD, &AMEX, &radInterac}) o->setBackColor(kPanelColor);
    for (PictureBox* p : {&Picture1, &Picture2, &Picture3, &interac}) {
        p->setBackColor(colors::White);
        p->setBorderStyle(0);
        p->setFontBold(true);
    }
    // The card and map symbols are drawn as their names where a shop has no picture files.
    Picture1.setCaption("VISA");
    Picture2.setCaption("MC");
    Picture3.setCaption("AMEX");
    interac.setCaption("Interac");
    picGoogleMaps.setCaption("MAP");
    picGoogleMaps.setFontBold(true);

    // The interval is in milliseconds, so the clock text is renewed every 65 seconds and can lag
    // the real time by a little over a minute.
    TIMETIMER.setInterval(65000);
    TIMETIMER.setTimerEnabled(true);

    // Order type, the reset arming, Clear.
    dbpush4.Click = [this] { dbpush4_Click(); };
    dbpush5.Click = [this] { dbpush5_Click(); };
    dbpush6.Click = [this] { dbpush6_Click(); };
    // Only these two controls run a waiting reset. Focus that goes straight to another field
    // leaves the flag set until one of them is reached.
    dbpush4.GotFocus = [this] { ArmedReset(); };
    txtFocusMonitor.GotFocus = [this] { ArmedReset(); };
    txtFocusMonitor.KeyPress = [this](int& k) { txtFocusMonitor_KeyPress(k); };
    cancel.Click = [this] { cancel_Click(); };

    // Recall.
    Retrieve.Click = [this] { Retrieve_Click(); };
    Text2.KeyPress = [this](int& k) { Text2_KeyPress(k); };
    Text2.KeyDown = [this](int& k, int s) { Text2_KeyDown(k, s); };
    Text2.DblClick = [this] { Text2_DblClick(); };
    Text2.GotFocus = [this] { Text2_GotFocus(); };

    // Customer fields.
    phonenum.KeyPress = [this](int& k) { phonenum_KeyPress(k); };
    phonenum.KeyDown = [this](int& k, int s) { phonenum_KeyDown(k, s); };
    // The number tells the keyboard which field it fills: 1 telephone, 2 name, 3 address, 5 second
    // address. 4 is the comment, which Command1_Click opens after its own check.
    phonenum.DblClick = [this] { OpenAddressKeyboard(prog(*this), 1); };
    nametxt.KeyPress = [this](int& k) { nametxt_KeyPress(k); };
    nametxt.KeyDown = [this](int& k, int s) { nametxt_KeyDown(k, s); };
    nametxt.DblClick = [this] { OpenAddressKeyboard(prog(*this), 2); };
    address.KeyPress = [this](int& k) { address_KeyPress(k); };
    address.KeyDown = [this](int& k, int s) { address_KeyDown(k, s); };
    address.DblClick = [this] { OpenAddressKeyboard(prog(*this), 3); };
    secaddress.KeyPress = [this](int& k) { secaddress_KeyPress(k); };
    secaddress.KeyDown = [this](int& k, int s) { secaddress_KeyDown(k, s); };
    secaddress.DblClick = [this] { OpenAddressKeyboard(prog(*this), 5); };
    Command1.Click = [this] { Command1_Click(); };
    dbpushpic4.Click = [this] { dbpushpic4_Click(); };
    dbpushok.Click = [this] { dbpushok_Click(); };
    picGoogleMaps.Click = [this] { picGoogleMaps_Click(); };
    pcalls.Click = [this] { pcalls_Click(); };

    // Payment.
    for (OptionButton* o : {&Option1, &VISA, &MASTERCARD, &AMEX, &radInterac}) o->Click = [this] { Payment_Click(); };
    // The pictures go through SelectPayment instead of setting the option directly, so the focus
    // also moves when that card is already chosen.
    Picture1.Click = [this] { SelectPayment(VISA); };
    Picture2.Click = [this] { SelectPayment(MASTERCARD); };
    Picture3.Click = [this] { SelectPayment(AMEX); };
    interac.Click = [this] { SelectPayment(radInterac); };

    // Street list.
    List3.MouseDown = [this](int b, int sh, int x, int y) { List3_MouseDown(b, sh, x, y); };
    List3.KeyDown = [this](int& k, int sh) { List3_KeyDown(k, sh); };
    List3.Click = [this] { List3_Click(); };
    lblAddStreetName.Click = [this] { OpenAddStreetName(); };
    lblDotDotDot.Click = [this] { OpenAddStreetName(); };

    TIMETIMER.TimerEvent = [this] { TIMETIMER_Timer(); };
}

// ---- Order type -------------------------------------------------------------------------------

void Form4::dbpush4_Click() {
    // The order type captions must keep this exact spelling: dbpushok_Click compares with "WALK
    // IN" and treats any other non-empty text as an order that needs a telephone number.
    Label17.setCaption("WALK IN");
    nametxt.SetFocus();
}

void Form4::dbpush5_Click() {
    Label17.setCaption("PICK UP");
    // Seven characters count as a number already entered: "5551234" sends the focus on to the
    // name, while "555123" or an empty box sends it back to the telephone field.
    if (phonenum.Text().size() == 7) nametxt.SetFocus();
    else phonenum.SetFocus();
}

void Form4::dbpush6_Click() {
    Label17.setCaption("DELIVERY");
    // The same length test as for a pick-up, but a delivery goes on to the address instead of the
    // name.
    if (phonenum.Text().size() == 7) address.SetFocus();
    else phonenum.SetFocus();
}

// The first focus on the panel after the start-up or the reminder clears the order once. The
// flag is cleared before the reset, whose own focus move comes back here.
void Form4::ArmedReset() {
    Program& p = prog(*this);
    if (p.g.gOrderResetPending != "true") return;
    p.g.gOrderResetPending = "false";
    ResetOrderEntry(p);
}

// Keyboard counterpart of the three order type buttons. Unlike the buttons, 2 and 3 go to the
// telephone field even when it already holds seven digits.
void Form4::txtFocusMonitor_KeyPress(int& keyAscii) {
    switch (keyAscii) {
        case '1':
            Label17.setCaption("WALK IN");
            nametxt.SetFocus();
            break;
        case '2':
            Label17.setCaption("PICK UP");
            phonenum.SetFocus();
            break;
        case '3':
            Label17.setCaption("DELIVERY");
            phonenum.SetFocus();
            break;
        // Return alone is the shortest way through: it chooses walk-in and presses Ok in one step,
        // which closes the panel.
        case keys::Return:
            Label17.setCaption("WALK IN");
            dbpushok_Click();
            break;
        default:
            return;
    }
    // A handled key is set to 0 so that it is not also typed into the box; other keys left through
    // the default branch unchanged.
    keyAscii = 0;
}

// Alt+L anywhere on the panel is Clear.
void Form4::Form_KeyDown(int& keyCode, int shift) {
    // The shift state must equal Alt exactly, so Ctrl+Alt+L or Shift+Alt+L does not clear the
    // order.
    if (keyCode == 'L' && shift == kAltMask) {
        keyCode = 0;
        cancel_Click();
    }
}

void Form4::cancel_Click() { ResetOrderEntry(prog(*this)); }

// ---- Recall -----------------------------------------------------------------------------------

void Form4::Retrieve_Click() {
    Program& p = prog(*this);
    // Any setting other than exactly "yes" recalls at once, without the password window.
    if (p.g.gRetrievePasswordRequired != "yes") {
        RetrieveOrder(p);
        return;
    }
    // Action 7 is recorded before the window is shown, and this handler then ends without
    // recalling anything. The order screen is disabled meanwhile, and the password box is emptied
    // so that no earlier entry remains.
    p.g.gPasswordAction = 7;
    p.form<Form1>().setEnabled(false);
    password& pw = p.form<password>();
    pw.Text1.setText("");
    pw.Show();
    pw.Text1.SetFocus();
}

namespace {
// The telephone and recall boxes take digits and Backspace only.
bool digitOrBackspace(int keyAscii) { return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == keys::Back; }
}  // namespace

void Form4::Text2_KeyPress(int& keyAscii) {
    // Return has to be tested before the digit filter, which would otherwise drop it. Setting it
    // to 0 keeps it out of the box.
    if (keyAscii == keys::Return) {
        keyAscii = 0;
        Retrieve_Click();
        return;
    }
    if (!digitOrBackspace(keyAscii)) keyAscii = 0;
}

void Form4::Text2_KeyDown(int& keyCode, int) {
    if (keyCode == keys::Down) phonenum.SetFocus();
}

void Form4::Text2_DblClick() {
    Program& p = prog(*this);
    // The target is a plain pointer to this form's own box and is set before the pad opens, so
    // that the pad's input has a destination.
    p.g.gKeyboardTarget = &Text2;
    OpenNumPad(p, Text2.Text(), "False");
}

// The calling-back window's Retrieve Order hands a number over through this focus.
void Form4::Text2_GotFocus() {
    Program& p = prog(*this);
    if (p.g.gRetrieveOnFocus != "true") return;
    // Cleared before the recall starts, so that focus returning to this box during it does not
    // start a second one.
    p.g.gRetrieveOnFocus = "false";
    Retrieve_Click();
}

// ---- Customer fields --------------------------------------------------------------------------

void Form4::phonenum_KeyPress(int& keyAscii) {
    if (keyAscii == keys::Return) {
        keyAscii = 0;
        dbpushpic4_Click();
        return;
    }
    if (!digitOrBackspace(keyAscii)) keyAscii = 0;
}

void Form4::phonenum_KeyDown(int& keyCode, int) {
    if (keyCode == keys::Up) Text2.SetFocus();
    else if (keyCode == keys::Down) nametxt.SetFocus();
}

void Form4::nametxt_KeyPress(int& keyAscii) {
    // Since the walk-in button puts the focus here, a walk-in can be finished by Return, with or
    // without a name.
    if (keyAscii == keys::Return) dbpushok_Click();
}

void Form4::nametxt_KeyDown(int& keyCode, int) {
    if (keyCode == keys::Up) phonenum.SetFocus();
    else if (keyCode == keys::Down) address.SetFocus();
}

void Form4::secaddress_KeyPress(int& keyAscii) {
    if (keyAscii == keys::Return) dbpushok_Click();
}

void Form4::secaddress_KeyDown(int& keyCode, int) {
    if (keyCode == keys::Up) address.SetFocus();
}

void Form4::Command1_Click() {
    Program& p = prog(*this);
    // Both conditions must hold for a comment to open: the customer is on file, and no existing
    // order is being edited.
    if (p.g.gCustomerOnFile == kFalse || p.g.gEditingOrder == 1) {
        p.MsgBox("Customer comments can only be viewed when a customer account is retrieved.");
        return;
    }
    OpenAddressKeyboard(p, 4);
}

void Form4::dbpushpic4_Click() { SearchCustomer(prog(*this)); }

void Form4::ClosePanel() {
    // The order screen must be enabled by the time its ENTERORDER takes the focus, because a
    // disabled window cannot receive it; dbpushok_Click sees to that before it calls here.
    Form1& f1 = prog(*this).form<Form1>();
    Hide();
    f1.dbpush_smlpic.setVisible(true);
    f1.ENTERORDER.SetFocus();
}

// Ok: a walk-in goes straight to the order screen; a pick-up or delivery order adds its new
// customer, or saves the changed fields of the known one, first.
void Form4::dbpushok_Click() {
    Program& p = prog(*this);
    W_SERAFO1& g = p.g;
    p.form<Form1>().setEnabled(true);

    // No chosen type counts as a walk-in. This path returns before any customer code, so a name or
    // address typed for a walk-in is not stored.
    if (Label17.Caption().empty() || Label17.Caption() == "WALK IN") {
        Label17.setCaption("WALK IN");
        ClosePanel();
        return;
    }
    const std::string phone = phonenum.Text();
    // With an invalid number nothing is stored and the panel stays open, with the focus back in
    // the telephone field.
    if (!IsValidPhone(phone)) {
        ShowPhoneError(p);
        phonenum.SetFocus();
        return;
    }
    // The telephone number is not counted, so a new number with all four other fields empty adds
    // no customer. Nothing is trimmed here: a single blank counts as filled.
    const bool anyField = !nametxt.Text().empty() || !address.Text().empty() || !secaddress.Text().empty() ||
                          !comment.Caption().empty();
    // Form2's customer search upper-cases its key and then matches exactly, so a name stored in
    // lower case would not be found there.
    std::string name = vb::UCase(nametxt.Text()), addr = vb::UCase(address.Text()),
                addr2 = vb::UCase(secaddress.Text()), note = vb::UCase(comment.Caption());

    if (anyField && g.gCustomerOnFile == kFalse) {
        // A customer that could not be stored (its database was reported) stays not on file.
        if (AddCustomer(p, phone, name, addr, addr2, note)) g.gCustomerOnFile = kTrue;
        ClosePanel();
        return;
    }
    // While an order is being edited the known customer's record is left untouched, and the panel
    // just closes.
    if (g.gCustomerOnFile != kFalse && g.gEditingOrder != 1) {
        // A number marked as on file without its record being current (the calling-back
        // check) is looked up first, so that no other customer's record is written.
        if (CurrentCustomerIs(p, phone) || FindCustomerRecord(p, phone)) UpdateKnownCustomer(p, true);
        else if (anyField) AddCustomer(p, phone, name, addr, addr2, note);
    }
    ClosePanel();
}

// ---- Payment ----------------------------------------------------------------------------------

void Form4::Payment_Click() { address.SetFocus(); }

void Form4::SelectPayment(OptionButton& option) {
    // Setting an option that is already on would bring no new Click, so the focus is moved here
    // directly. Either way it ends in the address field.
    if (option.Value()) address.SetFocus();
    else option.setValue(true);  // its Click moves the focus
}

// ---- Map --------------------------------------------------------------------------------------

void Form4::picGoogleMaps_Click() {
    Program& p = prog(*this);
    // Converted to UTF-8 before the encoding, so that an accented letter is escaped as its UTF-8
    // bytes: é becomes %C3%A9, not the single cp1252 byte %E9.
    const std::string encoded = PercentEncode(cp1252ToUtf8(address.Text()));
    const std::string link = cp1252ToUtf8(ReplaceText(p.g.gMapUrlTemplate, "~~address~~", encoded));
    const std::string command = vb::Trim(p.g.gMapBrowserCommand);
    if (command.empty()) {
        p.MsgBox("No map program is named in the station settings.", Buttons::OK, "MAP");
        return;
    }
    std::string error;
    // The link is one argument of its own; nothing passes through a shell.
    const bool started = p.platform().startProcess &&
                         p.platform().startProcess(cp1252ToUtf8(command), {link}, &error);
    // Reached both when the platform offers no way to start a process and when the start fails. In
    // the first case error is still empty, and the message then has no second line.
    if (!started)
        p.MsgBox("The map program " + command + " cannot be started." + (error.empty() ? "" : "\r\n" + error),
                 Buttons::OK, "MAP");
}

void Form4::pcalls_Click() { CorrectCustomerCount(prog(*this)); }

// The clock above the street list, while the panel waits for an order type.
void Form4::TIMETIMER_Timer() {
    // Once an order type is chosen the clock is no longer renewed, and Label18 keeps whatever text
    // it last had.
    if (Visible() && Label17.Caption().empty()) Label18.setCaption(PanelClockText(app().now()));
}

}  // namespace tav
