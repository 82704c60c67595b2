// The order lines of Form1 and their total: the placement rules every item source uses, the
// modifiers, Insert, Clear, CANCEL ORDER and the red button.
#include "bills/bills.h"
#include "order_screen/Form1.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {
constexpr Money kSecondTaxThreshold = 4 * kMoneyScale;  // 4.00
const char* const kNoText = "  ** NO";
const char* const kExtraText = " * EXTRA";
}  // namespace

std::optional<Money> SumOfPrices(const std::vector<std::string>& priceTexts) {
    vb::MoneySum sum;
    for (const std::string& price : priceTexts) sum.addText(price);
    if (!sum.fits()) return std::nullopt;
    return sum.value;
}

std::optional<Money> OrderTotalAmount(Program& p) {
    // The calling-back notice closes as soon as the order's total is computed.
    if (Form* callingBack = p.formByName("frmCustomerCallingBack")) callingBack->Hide();

    Form1& f = p.form<Form1>();
    p.g.gTax1Amount = 0;
    p.g.gTax2Amount = 0;
    const std::optional<Money> subtotal = SumOfPrices(f.List1.items());
    Money tax1 = 0, tax2 = 0, total = 0;
    if (!subtotal || !vb::MulMoneyChecked(*subtotal, p.g.gTax2Rate, tax2) ||
        !vb::MulMoneyChecked(*subtotal, p.g.gTax1Rate, tax1))
        return std::nullopt;
    if (*subtotal < kSecondTaxThreshold) tax2 = 0;
    tax2 = vb::RoundToCents(tax2);
    tax1 = vb::RoundToCents(tax1);
    if (!vb::AddMoney(*subtotal, tax2, total) || !vb::AddMoney(total, tax1, total)) return std::nullopt;
    p.g.gTax2Amount = tax2;
    p.g.gTax1Amount = tax1;
    return total;
}

std::string ComputeOrderTotal(Program& p) {
    const std::optional<Money> total = OrderTotalAmount(p);
    // A plain number: no leading blank, no trailing zeros.
    return total ? vb::Trim(vb::StrMoney(*total)) : std::string();
}

void TellOrderTooLarge(Program& p) {
    p.MsgBox("The prices of this order add up to more than can be counted. Change the price that is "
             "too large before the order is entered.",
             Buttons::OK, "ORDER TOTAL TOO LARGE");
}

bool Form1::RefreshOrderTotal() {
    const std::optional<Money> total = OrderTotalAmount(p());
    if (!total) {
        Label7.setCaption("");
        TellOrderTooLarge(p());
        return false;
    }
    Label7.setCaption(vb::FormatMoney(*total));
    return true;
}

bool Form1::OrderHasRoom(int lines) {
    if (LineCount() + lines <= kMaxOrderLines) return true;
    app().MsgBox("No more items can be added to this order.", Buttons::OK, "ORDER LIMIT HAS BEEN REACHED");
    return false;
}

void Form1::AddOrderLine(const std::string& text, const std::string& price) {
    List2.AddItem(text);
    List1.AddItem(price);
}

void Form1::PlaceOrderLine(const std::string& text, const std::string& price) {
    W_SERAFO1& s = g();
    // The pending row can be gone (a deleting tap after a reset); then the line is appended.
    if (s.gInsertMode == 1 && s.gInsertRow >= 0 && s.gInsertRow < LineCount()) {
        List2.setList(s.gInsertRow, text);
        List1.setList(s.gInsertRow, price);
        s.gInsertMode = 0;
        return;
    }
    s.gInsertMode = 0;
    AddOrderLine(text, price);
}

bool Form1::AttachToModifierLine(const std::string& name) {
    W_SERAFO1& s = g();
    if (s.gModifierRow < 0) return false;
    if (s.gModifierRow >= LineCount()) {  // the modifier line is no longer there
        s.gModifierRow = -1;
        return false;
    }
    List2.setList(s.gModifierRow, List2.List(s.gModifierRow) + " " + vb::LTrim(name));
    s.gModifierRow = -1;
    return true;
}

namespace {
void addModifier(Form1& f, W_SERAFO1& s, const char* text) {
    if (s.gInsertMode == 1 && s.gInsertRow >= 0 && s.gInsertRow < f.LineCount()) {
        f.List2.setList(s.gInsertRow, text);
        f.List1.setList(s.gInsertRow, "0.00");
        s.gInsertMode = 0;
        s.gModifierRow = s.gInsertRow;
        return;
    }
    if (!f.OrderHasRoom()) return;
    s.gInsertMode = 0;
    f.AddOrderLine(text, "0.00");
    s.gModifierRow = static_cast<int16_t>(f.LineCount() - 1);
}
}  // namespace

void Form1::no_Click() { addModifier(*this, g(), kNoText); }
void Form1::extra_Click() { addModifier(*this, g(), kExtraText); }

void Form1::insert_Click() {
    W_SERAFO1& s = g();
    s.gRightClickMode = false;
    if (s.gInsertMode == 1) {
        s.gInsertMode = 0;
        s.gInsertRow = 0;
        return;
    }
    if (LineCount() >= 1) {
        s.gInsertRow = 0;
        s.gInsertMode = 1;
        ENTERORDER.SetFocus();
    }
}

void Form1::clearbutton_Click() {
    W_SERAFO1& s = g();
    s.gKbdEditRow = -1;
    s.gPadEditRow = -1;
    s.gRightClickMode = false;
    s.gModifierRow = -1;
    s.gInsertMode = 0;
    s.gInsertRow = 0;
    List2.Clear();
    List1.Clear();
    Label7.setCaption("0.00");
    // A rename or price box left open would act on a row that is gone.
    if (renamepicture.Visible()) closeRenameBox();
    if (Picture8.Visible()) closePriceBox();
    ENTERORDER.SetFocus();
}

void Form1::CANCELORDER_Click() {
    // The order on the screen stays as it is when no bill can be stored.
    if (RefuseBillWhilePreviousDayLoaded(p())) return;
    List2.Clear();
    List1.Clear();
    AddOrderLine("CANCELLED ORDER", "0.00");
    RefreshOrderTotal();
    print_Click();
}

void Form1::EsCommand4_Click() {
    g().gSkipPrint = 1;
    print_Click();
    g().gSkipPrint = 0;
}

}  // namespace tav
