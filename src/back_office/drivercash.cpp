/*
 * Lays out the driver cash-out screen, moves bill lines between its lists and works out what the
 * driver owes. Open and the two refill buttons read the day's file and keep that reading in
 * listed_, which later marking relies on. Each move reads the file again and sums the lines of
 * List3 from it, so no running total is kept. The file is read before a list is changed, so a
 * failed read leaves the lines where they were. busy_ is raised around moves and fills, because
 * writing to a list can raise the same Click handlers.
 */
#include "back_office/drivercash.h"

#include "back_office/cashout.h"
#include "back_office/delivery_reports.h"
#include "back_office/password.h"
#include "order_screen/Form1.h"
#include "order_screen/frmNumPad.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;
using cashout::DayBill;

namespace {

void heading(Label& l, const Text& caption, int left, int top, int width, int height, int alignment = 0) {
    l.setCaption(caption);
    l.Move(left, top, width, height);
    l.setForeColor(colors::Yellow);
    l.setBackColor(colors::Blue);
    l.setAlignment(alignment);
}

void figure(Label& l, int left, int top) {
    l.Move(left, top, 855, 315);
    l.setForeColor(colors::Black);
    l.setBackColor(colors::WindowBackground);
    l.setBorderStyle(1);
}

void rightLabel(Label& l, const Text& caption, int left, int top, Color fore = colors::Black) {
    l.setCaption(caption);
    l.Move(left, top, 1335, 315);
    l.setAlignment(1);
    l.setForeColor(fore);
    l.setBackColor(colors::Blue);
}

void button(CommandButton& b, const Text& caption, int left, int top, int width, int height) {
    b.setCaption(caption);
    b.Move(left, top, width, height);
}

// Width and height are taken from the button itself, so it must have been given its size by a Move
// before this call. Style 1 is the graphical style, which a VB button needs for its back colour to
// show.
void colouredButton(CommandButton& b, const Text& caption, int left, int top, Color back) {
    button(b, caption, left, top, b.Width(), b.Height());
    b.setStyle(1);
    b.setBackColor(back);
}

}  // namespace

drivercash::drivercash(Application& app) : Form(app, "drivercash") {
    setBorderStyle(0);
    setControlBox(false);
    Move(0, 570, 11985, 7980);
    setBackColor(colors::Blue);
    setEnabled(false);  // loaded hidden and disabled

    button(Command4, "Print Delivery Report", 600, 120, 2175, 375);
    heading(credit, "Credit/Interact Orders", 555, 720, 2580, 255);
    creditcard.Move(555, 960, 2580, 3345);

    heading(Label2(1), "Your Deliveries", 3840, 360, 2895, 255, 2);
    heading(Label10(0), "Bill #", 3840, 720, 600, 255);
    heading(Label8(0), "Address", 4440, 720, 1680, 255);
    heading(Label9(1), "$$$", 6120, 720, 735, 255);
    List3.Move(3840, 960, 3015, 3345);
    heading(countlabel, "", 3840, 4320, 3015, 255);

    rightLabel(Label6(0), "Driver name :", 3840, 4800, colors::Yellow);
    Combo1.Move(5160, 4800, 1695, 315);
    Combo1.setStyle(2);
    rightLabel(Label6(1), "Sub Total $", 3840, 5160, colors::Red);
    figure(subtot, 5160, 5160);
    rightLabel(Label7(1), "- Credit Tips $", 3840, 5520, colors::Yellow);
    lesscredit.Move(5160, 5520, 855, 315);
    rightLabel(Label7(2), "- Pay $", 3840, 5880, colors::Yellow);
    lesspay.Move(5160, 5880, 855, 315);
    rightLabel(Label7(0), "Amount Due $", 3840, 6240, colors::Red);
    figure(AMOUNTDUE, 5160, 6240);
    button(Command1, "Print", 5160, 6720, 1695, 495);

    heading(Label2(0), "Outstanding Deliveries", 8160, 360, 2895, 255, 2);
    heading(Label10(1), "Bill #", 8160, 720, 600, 255);
    heading(Label8(1), "Address", 8760, 720, 1680, 255);
    heading(Label9(0), "$$$", 10440, 720, 735, 255);
    List2.Move(8160, 960, 3015, 3345);
    button(Command2, "Load All", 8160, 4320, 975, 375);
    button(Command3, "Clear", 9120, 4320, 975, 375);
    button(Command5, "Print", 10080, 4320, 975, 375);
    button(Command6, "Select All", 8160, 4800, 975, 375);
    button(Command7, "Unclaim", 9120, 4800, 975, 375);
    EsCommand1.Move(10320, 7080, 1215, 495);
    colouredButton(EsCommand1, "Close", 10320, 7080, colors::Green);

    // The unclaim panel, hidden until Unclaim opens it.
    Picture1.Move(3720, 2040, 3255, 2055);
    Picture1.setBackColor(colors::ButtonFace);
    Picture1.setVisible(false);
    // The container is set before the controls are placed, since their positions count from the
    // corner of Picture1: Label3 at 0, 0 with width 3255 spans the panel's top edge. Being inside
    // it, they also appear and vanish with the panel.
    for (Control* c : std::initializer_list<Control*>{&Label3, &Label1, &Text1, &unclaimit, &EsCommand3})
        c->setContainer(&Picture1);
    Label3.setCaption("Unclaim Deliveries");
    Label3.Move(0, 0, 3255, 255);
    Label3.setForeColor(colors::White);
    Label3.setBackColor(0xC00000);
    Label1.setCaption("Enter bill # to unclaim");
    Label1.Move(120, 480, 1935, 285);
    Label1.setBorderStyle(1);
    Text1.Move(2040, 480, 615, 285);
    Text1.setMaxLength(5);  // a bill number as the lists show it, 1 to 32767
    unclaimit.Move(1320, 1320, 855, 495);
    colouredButton(unclaimit, "Ok", 1320, 1320, colors::Red);
    EsCommand3.Move(2280, 1320, 855, 495);
    colouredButton(EsCommand3, "Close", 2280, 1320, colors::Green);

    for (Control* c : controls()) {
        c->setFontName("MS Sans Serif");
        c->setFontSize(8.25);
        c->setFontBold(true);
    }

    List2.Click = [this] { List2_Click(); };
    // Keys are swallowed in List2, because an arrow key that changes the selected row would raise
    // Click and so move a bill across.
    List2.KeyDown = [](int& keyCode, int) { keyCode = 0; };
    List2.KeyPress = [](int& keyAscii) { keyAscii = 0; };
    List3.Click = [this] { List3_Click(); };
    creditcard.Click = [this] { creditcard_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Combo1.Click = [this] { Combo1_Click(); };
    // Both amount boxes share one set of handlers. The box pointer is captured by value, as the
    // loop variable is gone by the time an event fires.
    for (TextBox* box : {&lesscredit, &lesspay}) {
        box->GotFocus = [this, box] { amountBox_GotFocus(*box); };
        box->KeyPress = [this, box](int& k) { amountBox_KeyPress(*box, k); };
        box->DblClick = [this, box] { amountBox_DblClick(*box); };
    }
    EsCommand1.Click = [this] { EsCommand1_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    Text1.KeyPress = [this](int& k) { Text1_KeyPress(k); };
    unclaimit.Click = [this] { unclaimit_Click(); };
    EsCommand3.Click = [this] { EsCommand3_Click(); };
}

Program& drivercash::p() { return prog(*this); }

std::string drivercash::CountCaption(int lines) { return " " + std::to_string(lines) + " DELIVERIES"; }

void drivercash::ShowCount() { countlabel.setCaption(CountCaption(List3.ListCount())); }

// Amount due is Sub Total less pay less credit tips: 85.50 with 20.00 pay and 12.25 tips gives
// 53.25. The two optionals are tested first, so neither is dereferenced when its text gave no
// amount. Any step that fails blanks the caption, so that no stale figure stays on screen beside
// the message.
void drivercash::ShowAmountDue(Money subTotal) {
    Money due = 0;
    const std::optional<Money> pay = vb::ValMoneyChecked(lesspay.Text()), tips = vb::ValMoneyChecked(lesscredit.Text());
    if (!pay || !tips || !vb::SubMoney(subTotal, *pay, due) || !vb::SubMoney(due, *tips, due)) {
        AMOUNTDUE.setCaption("");
        TellSumTooLarge(p(), "The amounts of the driver cash-out");
        return;
    }
    AMOUNTDUE.setCaption(vb::FormatMoney(due));
}

// An empty Sub Total has two meanings, told apart by List3: with lines present the sum could not
// be counted, and with no lines there is nothing to add up, so the calculation goes on.
void drivercash::ShowAmountDueFromTexts() {
    // A Sub Total that could not be counted gives no amount due either.
    if (subtot.Caption().empty() && List3.ListCount() > 0) {
        AMOUNTDUE.setCaption("");
        return;
    }
    ShowAmountDue(vb::ValMoney(subtot.Caption()));
}

// Looks up each line of List3 in bills, so the caller passes a reading of the file made just
// before. Pay and tips come from their boxes either way; dueFromTexts only chooses whether the Sub
// Total is taken from the caption just written or straight from the sum.
void drivercash::ShowSubTotal(const std::vector<DayBill>& bills, bool dueFromTexts) {
    const std::optional<Money> sum = cashout::SumOfLines(List3, bills);
    if (!sum) {
        subtot.setCaption("");
        AMOUNTDUE.setCaption("");
        TellSumTooLarge(p(), "The totals of YOUR DELIVERIES in " + p().g.gDataDir + "orders.dat");
        return;
    }
    subtot.setCaption(vb::FormatMoney(*sum));
    if (dueFromTexts)
        ShowAmountDueFromTexts();
    else
        ShowAmountDue(*sum);
}

// The caller's keep decides which records are listed, and false means the file could not be read
// and List2 is unchanged. List3, the amounts and creditcard are left alone, so the callers reset
// what they need to.
template <class Keep>
bool drivercash::RefillOutstanding(Keep keep) {
    std::vector<DayBill> bills;
    if (!cashout::ReadDayBills(p(), bills)) return false;
    busy_ = true;
    List2.Clear();
    for (const DayBill& b : bills)
        if (keep(b.rec)) cashout::AddBillLine(List2, cashout::DeliveryLine(b.rec, b.recordNo), b.recordNo);
    busy_ = false;
    // Moved only after the loop, which still reads from bills. From here listed_ matches the lines
    // now in List2.
    listed_ = std::move(bills);
    return true;
}

// ---- Opening ----------------------------------------------------------------------------------

void drivercash::Open() {
    // A failed read returns here with the screen still hidden and the order screen still enabled.
    std::vector<DayBill> bills;
    if (!cashout::ReadDayBills(p(), bills)) return;
    busy_ = true;
    // Only List2 is emptied here. List3 and creditcard are expected to be empty already, as
    // EsCommand1_Click leaves them; card lines left in place would otherwise be listed twice.
    List2.Clear();
    for (const DayBill& b : bills) {
        const OrderRecord& r = b.rec;
        if (!cashout::IsDeliveryTrimmed(r) || r.CashedOut != 0) continue;
        // A blank payment code reads as 0: cash.
        if (vb::Val(cashout::Shown(r.Payment)) == 0)
            cashout::AddBillLine(List2, cashout::DeliveryLine(r, b.recordNo), b.recordNo);
        else
            cashout::AddBillLine(creditcard, cashout::CardLine(r, b.recordNo), b.recordNo);
    }
    busy_ = false;
    listed_ = std::move(bills);
    lesscredit.setText("0.00");
    lesspay.setText("0.00");
    // The form is loaded disabled, so it is enabled before it is shown. The order screen is
    // disabled last, once this one stands over it.
    setEnabled(true);
    Show();
    p().form<Form1>().setEnabled(false);
}

// ---- Moves between the lists ------------------------------------------------------------------

bool drivercash::SumYourDeliveries(std::optional<Money>& sum) {
    // Two failures are kept apart: a false return means the file could not be read, while true
    // with an empty sum means the totals were too large to count.
    std::vector<DayBill> bills;
    if (!cashout::ReadDayBills(p(), bills)) return false;
    sum = cashout::SumOfLines(List3, bills);
    return true;
}

// A row below 0 means that no line is selected. Without the busy_ test, a Click raised by the move
// itself would start a second move.
void drivercash::List2_Click() {
    const int row = List2.ListIndex();
    if (busy_ || row < 0) return;
    busy_ = true;
    std::vector<DayBill> bills;
    if (!cashout::ReadDayBills(p(), bills)) {
        // The selection is dropped so that the same line can be tapped again, and busy_ is still
        // raised in case this raises Click.
        List2.setListIndex(-1);
        busy_ = false;
        return;
    }
    cashout::MoveLine(List2, row, List3);
    ShowSubTotal(bills, false);
    ShowCount();
    busy_ = false;
}

// The way back for a bill tapped by mistake; it mirrors List2_Click with the lists exchanged.
void drivercash::List3_Click() {
    const int row = List3.ListIndex();
    if (busy_ || row < 0) return;
    busy_ = true;
    std::vector<DayBill> bills;
    if (!cashout::ReadDayBills(p(), bills)) {
        List3.setListIndex(-1);
        busy_ = false;
        return;
    }
    cashout::MoveLine(List3, row, List2);
    ShowSubTotal(bills, true);
    ShowCount();
    busy_ = false;
}

// The busy_ test keeps the message from appearing while closing the screen empties this list.
void drivercash::creditcard_Click() {
    if (busy_ || creditcard.ListIndex() < 0) return;
    p().MsgBox("Credit Card Orders Can't Be Added To Driver Cashout", Buttons::OK, "");
}

void drivercash::Command6_Click() {
    std::vector<DayBill> bills;
    if (!cashout::ReadDayBills(p(), bills)) return;
    // Row 0 is moved until List2 is empty, as each move shifts the later rows up. One reading and
    // one sum at the end serve the whole batch.
    busy_ = true;
    while (List2.ListCount() > 0) cashout::MoveLine(List2, 0, List3);
    ShowSubTotal(bills, false);
    ShowCount();
    busy_ = false;
}

// Lists each delivery of the day, including those cashed out or paid by card. List3 is emptied as
// well, since its bills are back in List2 and would otherwise stand in both lists.
void drivercash::Command2_Click() {
    if (!RefillOutstanding([](const OrderRecord& r) { return cashout::IsDeliveryRTrimmed(r); })) return;
    lesscredit.setText("0.00");
    lesspay.setText("0.00");
    List3.Clear();
    AMOUNTDUE.setCaption("");
    subtot.setCaption("");
    countlabel.setCaption(CountCaption(0));
}

void drivercash::Command3_Click() {
    // Both lists are emptied only once the day's file has been read.
    auto keep = [](const OrderRecord& r) {
        return cashout::IsDeliveryRTrimmed(r) && r.CashedOut == 0 && r.Payment == "0";
    };
    if (!RefillOutstanding(keep)) return;
    List3.Clear();
    AMOUNTDUE.setCaption("");
    subtot.setCaption("");
    lesspay.setText("0.00");
    lesscredit.setText("0.00");
    countlabel.setCaption(CountCaption(0));
}

// ---- Driver and amounts -----------------------------------------------------------------------

void drivercash::Combo1_Click() {
    // Closing the screen sets the index to -1, and a Click from that must not pull the focus into
    // the amounts.
    if (Combo1.ListIndex() < 0) return;
    lesscredit.SetFocus();
}

// Only the untouched default is cleared, so typing starts in an empty box while an amount already
// entered stays for editing.
void drivercash::amountBox_GotFocus(TextBox& box) {
    if (box.Text() == "0.00") box.setText("");
}

// Enter works out the amount due and leads from credit tips to pay and on to the Print button.
// Typing alone does not refresh the amount due.
void drivercash::amountBox_KeyPress(TextBox& box, int& keyAscii) {
    if (keyAscii == 13) {
        keyAscii = 0;
        ShowAmountDueFromTexts();
        if (&box == &lesscredit)
            lesspay.SetFocus();
        else
            Command1.SetFocus();
        return;
    }
    // Lets through the decimal point (46), Backspace (8) and the digits 0 to 9 (48 to 57); setting
    // the code to 0 drops any other key.
    const bool passes = keyAscii == 46 || keyAscii == 8 || (keyAscii >= 48 && keyAscii <= 57);
    if (!passes) keyAscii = 0;
}

void drivercash::amountBox_DblClick(TextBox& box) {
    // No order-line price is being edited while the cash-out stands over the order screen.
    p().g.gPadEditRow = -1;
    // The target is set before the pad opens, so that the pad's entry goes to the box that was
    // double-clicked.
    p().g.gKeyboardTarget = &box;
    OpenNumPad(p(), box.Text(), "True");
    ShowAmountDueFromTexts();
    if (&box == &lesscredit)
        lesspay.SetFocus();
    else
        Command1.SetFocus();
}

// ---- Reports ----------------------------------------------------------------------------------

void drivercash::Command5_Click() {
    // The cash-out screen stays enabled under the prompt.
    ShowPasswordPrompt(p(), 5);
}

void drivercash::Command4_Click() { PrintDeliveryReport(p()); }

// ---- Close ------------------------------------------------------------------------------------

void drivercash::EsCommand1_Click() {
    // Puts the screen back to its starting state, which the next Open builds on. The lists are
    // cleared under busy_, so no Click handler acts on them meanwhile.
    Text1.setText("");
    Picture1.setVisible(false);
    busy_ = true;
    List2.Clear();
    List3.Clear();
    creditcard.Clear();
    busy_ = false;
    countlabel.setCaption("");
    AMOUNTDUE.setCaption("");
    subtot.setCaption("");
    lesspay.setText("0.00");
    lesscredit.setText("0.00");
    Combo1.setListIndex(-1);
    Form1& f1 = p().form<Form1>();
    // The order screen is enabled before this one hides, because a disabled window cannot take the
    // focus that ENTERORDER is given at the end.
    f1.setEnabled(true);
    Hide();
    f1.ENTERORDER.SetFocus();
}

}  // namespace tav
