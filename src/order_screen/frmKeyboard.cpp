/*
 * Shows an on-screen keyboard as a modal dialog for editing the text of one order line.
 * OpenKeyboard fills the text box and shows the form; each key press then runs through PressKeyOn
 * and ApplyCaretRule, which work out the new text and caret. OK writes the result to the List2 row
 * in gKbdEditRow, so that row must be set before the dialog opens. OK, CANCEL and the close box
 * all clear the edit state and return focus to ENTERORDER.
 */
#include "order_screen/frmKeyboard.h"

#include <vector>

#include "order_screen/Form1.h"
#include "program/program.h"

namespace tav {

using namespace forms;

namespace {
// A key's position here is its control index, and its caption is also the text it types.
// ApplyCaretRule matches "ENTER", "DELETE" and "<-BACKSPACE" literally, so a changed caption there
// would be typed as ordinary text.
const char* const kKeyCaptions[50] = {
    "Q", "W", "E", "R", "T", "Y", "U", "I", "A", "P",             // 0-9
    "O", "S", "D", "F", "G", "H", "J", "K", "L", "ENTER",         // 10-19
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",             // 20-29
    "-", "=", "<-BACKSPACE", "[", "]", "\\", ";", "'", "Z", "X",  // 30-39
    "C", "V", "B", "N", "M", ",", ".", "?", " ", "DELETE"};       // 40-49

// The rows of keys from the digits down, left to right (index, width in key units).
const std::vector<std::vector<int>> kRows = {
    {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32},
    {0, 1, 2, 3, 4, 5, 6, 7, 10, 9, 33, 34, 35, 49},
    {8, 11, 12, 13, 14, 15, 16, 17, 18, 36, 37, 19},
    {38, 39, 40, 41, 42, 43, 44, 45, 46, 47},
    {48}};
// Left edge of each row, in step with kRows: a new row needs an entry here too.
const int kRowIndent[] = {120, 360, 480, 720, 2340};
constexpr int kKey = 495, kStep = 555;
}  // namespace

CaretEdit ApplyCaretRule(const std::string& text, int caret, const std::string& key, int maxLength) {
    CaretEdit r{text, caret};
    int len = static_cast<int>(text.size());
    if (r.caret < 0) r.caret = 0;
    if (r.caret > len) r.caret = len;
    if (key == "<-BACKSPACE") {
        if (r.caret > 0) {
            r.text.erase(static_cast<size_t>(r.caret - 1), 1);
            --r.caret;
        }
    } else if (key == "DELETE") {
        if (r.caret < len) r.text.erase(static_cast<size_t>(r.caret), 1);
    } else {
        std::string ins = key == "ENTER" ? std::string("\r\n") : key;
        r.text.insert(static_cast<size_t>(r.caret), ins);
        r.caret += static_cast<int>(ins.size());
    }
    // The limit cuts the end of the text, not the new key: with "ABCD", caret 1, key "X" and limit
    // 4, "AXBCD" becomes "AXBC" with the caret at 2. A limit of 0 means none.
    if (maxLength > 0 && static_cast<int>(r.text.size()) > maxLength) r.text.resize(static_cast<size_t>(maxLength));
    if (r.caret > static_cast<int>(r.text.size())) r.caret = static_cast<int>(r.text.size());
    return r;
}

void PressKeyOn(TextBox& field, const std::string& key) {
    CaretEdit e = ApplyCaretRule(field.Text(), field.SelStart(), key, field.MaxLength());
    field.setText(e.text);
    field.SetFocus();
    // The caret is set last, once the new text is in place and the focus is back from the clicked
    // key.
    field.setSelStart(e.caret);
}

void LayOutKeyboardKeys(ControlArray<CommandButton>& keys, int top, bool hideEnter) {
    for (size_t row = 0; row < kRows.size(); ++row) {
        int x = kRowIndent[row];
        for (int i : kRows[row]) {
            CommandButton& b = keys.load(i);
            int width = kKey;
            if (i == 32 || i == 49 || i == 19) width = 1455;
            if (i == 48) width = 3015;
            b.Move(x, top + static_cast<int>(row) * kStep, width, kKey);
            b.setCaption(kKeyCaptions[i]);
            b.setFontBold(true);
            b.setFontSize(i == 32 || i == 49 || i == 19 ? 8.25 : 12);
            x += width + (kStep - kKey);
        }
    }
    // Hidden only after loading, so index 19 still exists.
    if (hideEnter) keys(19).setVisible(false);
}

frmKeyboard::frmKeyboard(Application& app) : Form(app, "frmKeyboard") {
    setCaption("Tavolena 5.0");
    setBorderStyle(3);  // fixed dialog: no minimise or maximise button
    Move(1245, 3000, 9510, 4950);
    setStartUpPosition(2);
    txtText.Move(360, 120, 8655, 855);
    txtText.setFontSize(13.5);
    txtText.setFontBold(true);
    LayOutKeyboardKeys(butLetter, 1080, true);
    Command2.Move(2280, 3900, 2055, 495);
    Command2.setCaption("CANCEL");
    Command1.Move(5160, 3900, 2055, 495);
    Command1.setCaption("OK");
    for (CommandButton* b : {&Command1, &Command2}) b->setFontBold(true);

    butLetter.Click = [this](int i) { butLetter_Click(i); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

void frmKeyboard::Form_Activate() {
    txtText.SetFocus();
    txtText.setSelStart(static_cast<int>(txtText.Text().size()));
}

void frmKeyboard::butLetter_Click(int index) { PressKeyOn(txtText, butLetter(index).Caption()); }

void frmKeyboard::Command1_Click() {
    Program& p = prog(*this);
    Form1& f1 = p.form<Form1>();
    f1.List1.setEnabled(true);
    f1.List2.setEnabled(true);
    int row = p.g.gKbdEditRow;
    // A row of -1, or one beyond the list, writes nothing. The price and the total stay untouched.
    if (row >= 0 && row < f1.List2.ListCount()) f1.List2.setList(row, txtText.Text());
    Hide();
    f1.ENTERORDER.SetFocus();
    p.g.gKbdEditRow = -1;
    p.g.gPadEditRow = -1;
    p.g.gRightClickMode = false;
}

void frmKeyboard::Command2_Click() {
    Program& p = prog(*this);
    Form1& f1 = p.form<Form1>();
    p.g.gKbdEditRow = -1;
    p.g.gPadEditRow = -1;
    p.g.gRightClickMode = false;
    Hide();
    f1.List1.setEnabled(true);
    f1.List2.setEnabled(true);
    f1.ENTERORDER.SetFocus();
}

// Cancelling the unload keeps the form loaded; it is only hidden.
void frmKeyboard::Form_QueryUnload(int& cancel) {
    // The close box gives up like CANCEL: nothing is written back.
    cancel = 1;
    Command2_Click();
}

void OpenKeyboard(Program& p, const std::string& text, int16_t maxLength) {
    frmKeyboard& kb = p.form<frmKeyboard>();
    // A maxLength of 0 becomes 2000 here, so this dialog always has a limit.
    kb.txtText.setMaxLength(maxLength == 0 ? 2000 : maxLength);
    kb.txtText.setText(text);
    kb.ShowModal();
}

}  // namespace tav
