/*
 * Lets the user key in a number by touch and hands it back through shared state rather than a
 * return value. OpenNumPad fills the display box and the hidden mode box and shows the form;
 * Form_Activate then selects the text, the keys edit it, and OK checks it and writes it out. A
 * gPadEditRow of 0 or more sends the value to that row of Form1.List1, a negative one to the box
 * in gKeyboardTarget, so the opener has to set these before the pad opens. OK and CANCEL both put
 * gPadEditRow back to -1.
 */
#include "order_screen/frmNumPad.h"

#include "order_screen/Form1.h"
#include "order_screen/frmKeyboard.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {
constexpr int kKey = 750, kStep = 780, kLeft = 360;

// Digits with an optional leading "-" and at most one ".", within what an amount can hold.
bool isNumber(const std::string& t) {
    // The parsed amount is thrown away, since only the success of the parse counts; a "+" is
    // refused separately.
    Money ignored;
    return vb::ParseMoney(t, ignored) && t.find('+') == std::string::npos && vb::ValMoneyChecked(t);
}

// A typed number to the nearest cent ("0.00", halfway away from zero). Only the third decimal
// decides, so the digits after it are dropped first: reading them to the ten-thousandth would
// turn 1.23495 into 1.2350 and then into 1.24.
std::string toCents(const std::string& typed) {
    std::string t = vb::Trim(typed);
    const size_t dot = t.find('.');
    // Keeps the point and three decimals: in "1.23495" the point is at 1, so the text is cut to 5
    // characters, "1.234", which gives "1.23".
    if (dot != std::string::npos && t.size() > dot + 4) t.resize(dot + 4);
    return vb::FormatMoney(vb::ValMoney(t));
}
}  // namespace

frmNumPad::frmNumPad(Application& app) : Form(app, "frmNumPad") {
    setCaption("Tavolena 5.0");
    setBorderStyle(3);
    Move(5430, 2400, 4500, 5850);
    setStartUpPosition(2);
    txtText.Move(kLeft, 60, 3495, 855);
    txtText.setFontSize(13.5);
    txtText.setFontBold(true);
    txtFormatNumber.Move(3960, 60, 375, 285);
    txtFormatNumber.setVisible(false);

    // Places a key by grid cell: "7" in column 0, row 1 lands at left 360, top 975 + 780 = 1755.
    auto key = [&](int index, const char* caption, int col, int row, int width = kKey, int height = kKey) {
        CommandButton& b = butLetter.load(index);
        b.Move(kLeft + col * kStep, 975 + row * kStep, width, height);
        b.setCaption(caption);
        b.setFontBold(true);
        b.setFontSize(13.5);
    };
    key(30, "-", 0, 0);
    key(26, "7", 0, 1), key(27, "8", 1, 1), key(28, "9", 2, 1);
    key(23, "4", 0, 2), key(24, "5", 1, 2), key(25, "6", 2, 2);
    key(20, "1", 0, 3), key(21, "2", 1, 3), key(22, "3", 2, 3);
    key(29, "0", 0, 4);
    key(46, ".", 1, 4);
    key(32, "<-BACKSPACE", 2, 4, 1455, 735);
    butLetter(32).setFontSize(8.25);
    Command2.Move(kLeft, 4905, 1455, 435);
    Command2.setCaption("CANCEL");
    Command1.Move(kLeft + 2 * kStep, 4905, 1455, 435);
    Command1.setCaption("OK");
    for (CommandButton* b : {&Command1, &Command2}) b->setFontBold(true);

    butLetter.Click = [this](int i) { butLetter_Click(i); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

void frmNumPad::Form_Activate() {
    if (txtFormatNumber.Text() == "Password") txtText.setPasswordChar('*');
    txtText.SetFocus();
    txtText.setSelStart(0);
    txtText.setSelLength(static_cast<int>(txtText.Text().size()));
}

void frmNumPad::butLetter_Click(int index) {
    const Text& t = txtText.Text();
    // The first key after opening replaces the old value (Activate selects it all).
    if (txtText.SelStart() == 0 && txtText.SelLength() == static_cast<int>(t.size())) txtText.setText("");
    const Text& caption = butLetter(index).Caption();
    // Empties the whole box, so it must be caught before PressKeyOn, which would take away one
    // character only.
    if (caption == "<-BACKSPACE") {
        txtText.setText("");
        return;
    }
    PressKeyOn(txtText, caption);
}

void frmNumPad::Command1_Click() {
    Program& p = prog(*this);
    std::string typed = txtText.Text();
    // The check comes before the mode is looked at, so a "Password" entry must be a number too. On
    // a refusal the pad stays open with its destination unchanged.
    if (!isNumber(typed)) {
        app().MsgBox("Please enter a valid currency/number.", Buttons::OK, "");
        txtText.SetFocus();
        return;
    }
    std::string value = typed;
    if (txtFormatNumber.Text() == "True") value = toCents(typed);
    if (p.g.gPadEditRow < 0) {
        TextBox* target = p.g.gKeyboardTarget;
        // Without a target box the value is dropped, but the pad still closes.
        if (target) target->setText(value);
        txtText.setPasswordChar(0);
        txtText.setText("");
        Hide();
        if (target) target->SetFocus();
    } else {
        Form1& f1 = p.form<Form1>();
        f1.List1.setEnabled(true);
        f1.List2.setEnabled(true);
        int row = p.g.gPadEditRow;
        // A row past the end of the list is skipped, so the pad cannot write to a line that has
        // gone.
        if (row < f1.List1.ListCount()) f1.List1.setList(row, value);
        Hide();
        f1.ENTERORDER.SetFocus();
    }
    p.g.gRightClickMode = false;
    p.g.gPadEditRow = -1;
}

void frmNumPad::Command2_Click() {
    Program& p = prog(*this);
    Hide();
    p.g.gRightClickMode = false;
    txtText.setText("");
    txtText.setPasswordChar(0);
    p.g.gPadEditRow = -1;
}

void frmNumPad::Form_QueryUnload(int& cancel) {
    // Refuses the unload, so closing the window only hides the form, as CANCEL does.
    cancel = 1;
    Command2_Click();
}

void OpenNumPad(Program& p, const std::string& text, const std::string& mode) {
    frmNumPad& pad = p.form<frmNumPad>();
    pad.txtText.setText(text);
    // Set before ShowModal, because Form_Activate reads the mode to decide on masking.
    pad.txtFormatNumber.setText(mode);
    pad.ShowModal();
}

}  // namespace tav
