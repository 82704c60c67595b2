/*
 * Runs the modal on-screen keyboard on which a customer's phone, name, addresses and comment are
 * typed or looked up. OpenAddressKeyboard copies the panel Form4 into the boxes, remembers the
 * panel's customer state and waits in ShowModal. Keys edit the box that current_ points to, while
 * the street list follows and completes the address. OK copies the boxes back to Form4 and counts
 * the call of a customer that was found. CANCEL leaves accepted_ false, which makes
 * OpenAddressKeyboard restore the remembered state.
 */
#include "customers/frmKeyboardAddress.h"

#include <algorithm>

#include "customers/Form4.h"
#include "customers/customers.h"
#include "order_screen/frmKeyboard.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {
// Doubles as the mark of the phone box: butLetter_Click knows that box by this maximum length, so
// another box given the length 7 would take digits only.
constexpr int kPhoneLength = 7;

// True for an empty text as well, so an edit that leaves the phone box empty is not refused.
bool allDigits(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

frmKeyboardAddress::frmKeyboardAddress(Application& app) : Form(app, "frmKeyboardAddress") {
    setCaption("Tavolena 5.0");
    setBorderStyle(3);
    setStartUpPosition(2);
    setShowInTaskbar(false);
    Move(0, 0, 9540, 7395);

    lblCustomerFound.Move(1320, 60, 4095, 285);
    lblCustomerFound.setForeColor(colors::Yellow);
    lblCustomerFound.setTransparent(true);

    struct Field {
        Label* label;
        const char* caption;
        TextBox* box;
        int maxLength;
    };
    const Field fields[] = {{&Label3, "Phone #", &phonenum, kPhoneLength},
                            {&Label14, "Name", &nametxt, 24},
                            {&Label15, "Address", &address, 32},
                            {&Label1, "Address", &secaddress, 32},
                            {&Label16, "Comment", &comment, 32}};
    // Each row is 540 below the last, so the five boxes start at 360, 900, 1440, 1980 and 2520,
    // and the last one ends at 3000.
    int top = 360;
    for (const Field& f : fields) {
        f.label->setCaption(f.caption);
        f.label->Move(120, top + 60, 1095, 285);
        f.box->Move(1320, top, 4095, 480);
        f.box->setMaxLength(f.maxLength);
        f.box->setFontSize(13.5);
        f.box->setBackColor(colors::White);
        top += 540;
    }
    // Set after the loop, which gives each box the size 13.5 and would otherwise overwrite the
    // smaller font.
    comment.setMultiLine(true);
    comment.setFontSize(8.25);
    comment.setForeColor(colors::Red);
    dbpushpic4.Move(5520, 360, 1095, 495);
    dbpushpic4.setBackColor(colors::ButtonFace);

    lstStreets.Move(6720, 360, 2655, 2700);
    lstStreets.setSorted(true);
    lstStreets.setFontSize(12);
    lstStreets.setBackColor(colors::White);

    // The keys of the on-screen keyboard, with a working ENTER.
    LayOutKeyboardKeys(butLetter, 3180, false);

    Command2.setCaption("CANCEL");
    Command2.Move(5160, 6000, 1695, 555);
    Command1.setCaption("OK");
    Command1.Move(7080, 6000, 1695, 555);

    for (Control* c : controls()) {
        c->setFontName("MS Sans Serif");
        c->setFontBold(true);
    }

    butLetter.Click = [this](int i) { butLetter_Click(i); };
    // Clicking a box makes it the target of the keys. The pointer is captured by value because the
    // loop variable is gone by the time a click arrives.
    for (TextBox* f : {&phonenum, &nametxt, &address, &secaddress, &comment})
        f->Click = [this, f] { current_ = f; };
    address.Change = [this] { address_Change(); };
    lstStreets.Click = [this] { lstStreets_Click(); };
    dbpushpic4.Click = [this] { dbpushpic4_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

void OpenAddressKeyboard(Program& p, int16_t field) {
    p.g.gKeyboardStartField = field;
    Form4& f4 = p.form<Form4>();
    frmKeyboardAddress& k = p.form<frmKeyboardAddress>();
    k.phonenum.setText(f4.phonenum.Text());
    k.nametxt.setText(f4.nametxt.Text());
    k.address.setText(f4.address.Text());
    k.secaddress.setText(f4.secaddress.Text());
    k.comment.setText(f4.comment.Caption());
    // A search on the keyboard finds its customer for the keyboard only: a CANCEL puts back the
    // panel's customer as it was, so the panel's Ok cannot write into the customer searched.
    W_SERAFO1& g = p.g;
    const int16_t onFile = g.gCustomerOnFile;
    const std::string comment = g.gCustomerComment;
    const bool current = f4.customerRecordCurrent;
    const auto fields = f4.customerRecordFields;
    // Both flags can still hold the values of an earlier opening, since CANCEL clears neither. An
    // old accepted_ would skip the restore below, and an old searchFound_ would count a call
    // without a search.
    k.accepted_ = false;
    k.searchFound_ = false;
    k.ShowModal();
    if (k.accepted()) return;
    g.gCustomerOnFile = onFile;
    g.gCustomerComment = comment;
    f4.customerRecordCurrent = current;
    f4.customerRecordFields = fields;
}

void frmKeyboardAddress::Form_Activate() {
    lstStreets.setEnabled(true);
    lstStreets.setListIndex(-1);  // every street can be picked again
    lstStreets.setTopIndex(0);
    TextBox* start = nullptr;
    // The numbers do not follow the boxes' order on screen: 4 is the comment and 5 the second
    // address. Any other number leaves focus and current_ as they were.
    switch (prog(*this).g.gKeyboardStartField) {
        case 1: start = &phonenum; break;
        case 2: start = &nametxt; break;
        case 3: start = &address; break;
        case 4: start = &comment; break;
        case 5: start = &secaddress; break;
        default: return;
    }
    start->SetFocus();
    current_ = start;
}

// The title-bar close box gives up, as CANCEL does.
void frmKeyboardAddress::Form_QueryUnload(int& cancel) {
    // Refuses the unload, so the window is only hidden and its boxes emptied.
    cancel = 1;
    Command2_Click();
}

void frmKeyboardAddress::butLetter_Click(int index) {
    if (!current_) return;
    TextBox& field = *current_;
    const std::string key = butLetter(index).Caption();
    CaretEdit e = ApplyCaretRule(field.Text(), field.SelStart(), key, field.MaxLength());
    // The key is tested as well as the resulting text, so these four are refused even when the
    // text would still be all digits.
    if (field.MaxLength() == kPhoneLength) {
        // The phone field takes digits only; a refused key leaves text and caret as they were.
        const bool refused = key == "-" || key == " " || key == "," || key == "." || !allDigits(e.text);
        if (refused) {
            const int caret = field.SelStart();
            field.SetFocus();
            field.setSelStart(caret);
            return;
        }
    }
    // The caret goes last, because its new place refers to the new text.
    field.setText(e.text);
    field.SetFocus();
    field.setSelStart(e.caret);
}

// Drops digits and blanks wherever they stand and keeps the rest in order: "12 MAI" gives "MAI".
std::string AddressLetters(const std::string& address) {
    std::string letters;
    for (char c : address)
        if (!(c >= '0' && c <= '9') && c != ' ') letters += c;
    return letters;
}

// The street scroll: the first street beginning with the address's letters comes to the top.
void frmKeyboardAddress::address_Change() {
    const std::string letters = vb::UCase(AddressLetters(address.Text()));
    // Without letters every row would match, so a bare house number leaves the list where it is.
    if (letters.empty()) return;
    for (int i = 0; i < lstStreets.ListCount(); ++i) {
        const std::string& row = lstStreets.List(i);
        if (row.size() >= letters.size() && row.compare(0, letters.size(), letters) == 0) {
            lstStreets.setTopIndex(i);
            return;
        }
    }
}

// The street pick: the address's letters give way to the street, its number stays.
void frmKeyboardAddress::lstStreets_Click() {
    if (lstStreets.ListIndex() < 0) return;
    W_SERAFO1& g = prog(*this).g;
    const std::string street = lstStreets.Text();
    std::string text = address.Text();
    // With "12 MAI" typed and MAIN ST picked, three letters are cut from the six characters,
    // leaving "12 ", and the result is "12 MAIN ST ". An empty address, or gAddressDeleteKey at 1,
    // has the street appended without a closing blank.
    if (!text.empty() && g.gAddressDeleteKey != 1) {
        const size_t letters = AddressLetters(text).size();
        text = text.substr(0, text.size() - letters) + street + " ";
    } else {
        text += street;
    }
    address.setText(text);
    g.gStreetPickByUser = 0;
    secaddress.SetFocus();
    // One pick for each activation: Form_Activate enables the list again.
    lstStreets.setEnabled(false);
}

// The latest search decides: one that finds nothing clears the mark of an earlier hit, and OK then
// counts no call.
void frmKeyboardAddress::dbpushpic4_Click() { searchFound_ = LookupCustomerOnKeyboard(prog(*this), phonenum.Text()); }

void frmKeyboardAddress::emptyFields() {
    for (TextBox* f : {&phonenum, &nametxt, &address, &secaddress, &comment}) f->setText("");
}

void frmKeyboardAddress::Command1_Click() {
    Program& p = prog(*this);
    Form4& f4 = p.form<Form4>();
    // Set before Hide, so that OpenAddressKeyboard sees the acceptance once ShowModal returns and
    // keeps the customer state the search left.
    accepted_ = true;
    // The customer a search found is taken: its call is counted now.
    if (searchFound_) RaiseCurrentCustomerCount(p);
    searchFound_ = false;
    Hide();
    f4.phonenum.setText(phonenum.Text());
    f4.nametxt.setText(nametxt.Text());
    f4.address.setText(address.Text());
    f4.secaddress.setText(secaddress.Text());
    f4.comment.setCaption(comment.Text());
    // Must follow the copying above, which reads these same boxes.
    emptyFields();
}

void frmKeyboardAddress::Command2_Click() {
    Hide();
    emptyFields();
}

}  // namespace tav
