// Touch editing of the order lines: taps on List2 (texts) and List1 (prices), the price box,
// the rename box and the one-shot RC mode.
#include "order_screen/Form1.h"
#include "order_screen/frmKeyboard.h"
#include "order_screen/frmNumPad.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {
constexpr int kRowTwips = 295;
// Limits by the number of lines n: the boxes (and RC mode) below 22, zeroing a price below 20,
// a right press on a text below 24 (the text tap then applies its own 22).
constexpr int kBoxLimit = 22, kZeroLimit = 20, kRightTextPressLimit = 24;
constexpr int kTapOpened = 22;  // gListTapButton once a box or pop-up is open for a row
const char* const kBlankLine = "       ";  // seven blanks
}  // namespace

int Form1::RowFromTapY(int y) { return y < 3 ? 0 : (y - 3) / kRowTwips; }

void Form1::selectQuietly(ListBox& list, int row) {
    bool was = tapBusy_;
    tapBusy_ = true;
    list.setListIndex(row);
    tapBusy_ = was;
}

void Form1::List1_MouseDown(int button, int shift, int x, int y) {
    W_SERAFO1& s = g();
    s.gListTapButton = 0;
    if (button == kLeftButton) {
        s.gListTapButton = 1;
        s.gListTapY = static_cast<int16_t>(y);
    } else if (button == kRightButton && LineCount() < kBoxLimit) {
        s.gListTapButton = 2;
        s.gListTapY = static_cast<int16_t>(y);
        List1_Click();  // a right press does not move the selection
    }
}

void Form1::List2_MouseDown(int button, int shift, int x, int y) {
    W_SERAFO1& s = g();
    if (s.gRightClickMode && button == kLeftButton) {
        s.gListTapButton = 1;
        s.gListTapY = static_cast<int16_t>(y);
        return;
    }
    if (button == kLeftButton) {
        s.gListTapButton = 1;  // a left tap on a text uses the list's own selection
    } else if (button == kRightButton && LineCount() < kRightTextPressLimit) {
        s.gListTapButton = 2;
        s.gListTapY = static_cast<int16_t>(y);
        List2_Click();
    }
}

// The price tap. Selection changes that no press started (moves made by other operations, the
// handling's own selections) are not taps.
void Form1::List1_Click() {
    if (tapBusy_) return;
    W_SERAFO1& s = g();
    s.gListHitRow = 0;
    if (renamepicture.Visible()) closeRenameBox();
    const int n = LineCount();
    const int r = RowFromTapY(s.gListTapY);
    const bool onLine = r < n;
    const bool pressed = s.gListTapButton == 1 || s.gListTapButton == 2;
    if (onLine && n < kBoxLimit && pressed && (s.gRightClickMode || s.gListTapButton == 2)) {
        selectQuietly(List1, r);
        s.gListHitRow = static_cast<int16_t>(r);
        List2.setEnabled(false);
        List1.setEnabled(false);
        s.gListTapY = 0;
        s.gListTapButton = kTapOpened;
        s.gPriceEditRow = static_cast<int16_t>(r);
        Picture8.setTop(115 + 300 * r);
        if (!s.gRightClickMode) {
            Text1.setText("");
            Picture8.setVisible(true);
            Text1.SetFocus();
            return;
        }
        s.gPadEditRow = static_cast<int16_t>(r);
        OpenNumPad(p(), List1.List(r), "True");
        List2.setEnabled(true);
        List1.setEnabled(true);
        selectQuietly(List2, -1);
        selectQuietly(List1, -1);
        RefreshOrderTotal();
        ENTERORDER.SetFocus();
        s.gRightClickMode = false;
        s.gListHitRow = 0;
        s.gListTapButton = 0;
        return;
    }
    if (onLine && s.gListTapButton == 1 && n < kZeroLimit) {
        if (Picture8.Visible()) closePriceBox();
        List1.setList(r, "0.00");
        RefreshOrderTotal();
        ENTERORDER.SetFocus();
        selectQuietly(List1, -1);
    }
    // A tap that did nothing (a line limit, RC mode past its limit) leaves no row selected:
    // a later tap on that same row must change the selection again to be a tap at all.
    if (!Picture8.Visible()) selectQuietly(List1, -1);
    s.gListHitRow = 0;
    s.gListTapButton = 0;
}

// The text tap.
void Form1::List2_Click() {
    if (tapBusy_) return;
    W_SERAFO1& s = g();
    s.gListHitRow = 0;
    if (renamepicture.Visible()) closeRenameBox();
    const int n = LineCount();
    const int r = RowFromTapY(s.gListTapY);
    const bool onLine = r < n;
    const bool pressed = s.gListTapButton == 1 || s.gListTapButton == 2;
    if (onLine && n < kBoxLimit && pressed && (s.gRightClickMode || s.gListTapButton == 2)) {
        selectQuietly(List2, r);
        s.gListHitRow = static_cast<int16_t>(r);
        renamepicture.setTop(480 + 304 * r);
        List2.setEnabled(false);
        List1.setEnabled(false);
        s.gListTapY = 0;
        s.gListTapButton = kTapOpened;
        if (!s.gRightClickMode) {
            renamepicture.setVisible(true);
            Text5.setText(List2.List(r));
            Text5.SetFocus();
            Text5.setSelStart(0);
            Text5.setSelLength(static_cast<int>(Text5.Text().size()));
            return;
        }
        s.gKbdEditRow = static_cast<int16_t>(r);
        OpenKeyboard(p(), List2.List(r), 20);
        List2.setEnabled(true);
        List1.setEnabled(true);
        selectQuietly(List2, -1);
        selectQuietly(List1, -1);
        ENTERORDER.SetFocus();
        s.gRightClickMode = false;
        s.gListHitRow = 0;
        s.gListTapButton = 0;
        return;
    }
    if (s.gListTapButton == 1) {
        const int c = List2.ListIndex();
        if (c >= 0 && c < n) {
            if (s.gInsertMode == 1) {
                if (OrderHasRoom()) {
                    s.gInsertRow = static_cast<int16_t>(c);
                    bool was = tapBusy_;
                    tapBusy_ = true;
                    List2.AddItem(kBlankLine, c);
                    List1.AddItem("0.00", c);
                    // The tapped line moved down; without a selection the next tap on any
                    // line counts again.
                    List2.setListIndex(-1);
                    tapBusy_ = was;
                }
                ENTERORDER.SetFocus();
            } else {
                s.gModifierRow = -1;
                s.gInsertMode = 0;
                bool was = tapBusy_;
                tapBusy_ = true;
                List2.RemoveItem(c);
                List1.RemoveItem(c);
                tapBusy_ = was;
                RefreshOrderTotal();
                ENTERORDER.SetFocus();
            }
        }
    }
    // As for the prices: no row stays selected after a tap that did nothing (an insert refused
    // at the line limit), so that the next tap on it counts.
    if (!renamepicture.Visible()) selectQuietly(List2, -1);
    s.gListTapButton = 0;
}

void Form1::butRightClick_Click() { g().gRightClickMode = true; }

// ---- Price box ------------------------------------------------------------------------------

void Form1::Text1_KeyPress(int& keyAscii) {
    if (keyAscii == keys::Back) Text1.setText("");
    if (keyAscii == keys::Return) {
        keyAscii = 0;
        priceOk(false);
        return;
    }
    if (keyAscii < 45 || keyAscii > 57) keyAscii = 0;
}

// The entry applies its price whenever it loses the focus (a tap on an item button or Print
// enters the typed price first), except to the box's own buttons: Ok applies it itself, and
// Cancel applies nothing.
void Form1::Text1_LostFocus() {
    Control* to = app().focused();
    if (to == &pic8ok || to == &EsCommand3) return;
    priceOk(true);
}

void Form1::pic8ok_Click() { priceOk(false); }

void Form1::priceOk(bool fromFocusLoss) {
    W_SERAFO1& s = g();
    const Text entry = Text1.Text();
    const int row = s.gPriceEditRow;
    if (!entry.empty() && row >= 0 && row < LineCount()) {
        // The entry's leading number ("12.5" -> "12.50"; "." or "/" -> "0.00").
        List1.setList(row, vb::FormatMoney(vb::ValMoney(entry)));
    }
    closePriceBox();
    RefreshOrderTotal();
    // A focus loss is already a focus move: it must not start another one.
    if (!fromFocusLoss) ENTERORDER.SetFocus();
}

void Form1::closePriceBox() {
    if (!Text1.Text().empty()) Text1.setText("");
    Picture8.setVisible(false);
    List1.setEnabled(true);
    List2.setEnabled(true);
    selectQuietly(List1, -1);
}

void Form1::EsCommand3_Click() {
    closePriceBox();
    ENTERORDER.SetFocus();
}

// ---- Rename box -------------------------------------------------------------------------------

void Form1::Text5_KeyPress(int& keyAscii) {
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    const bool enter = keyAscii == keys::Return;
    if (!digit && !enter && Check1.Enabled()) Check1.setEnabled(false);
    if (keyAscii == '-' || keyAscii == '.') keyAscii = 0;
    if (enter) {
        keyAscii = 0;
        renameok_Click();
    }
}

void Form1::Check1_Click() {
    if (tapBusy_) return;  // the closing steps clearing the tick
    if (renamepicture.Visible()) Text5.SetFocus();
    else ENTERORDER.SetFocus();
}

void Form1::renameok_Click() {
    W_SERAFO1& s = g();
    const Text entry = Text5.Text();
    const int row = s.gListHitRow;
    Money quantity = 0;
    const bool numeric = vb::ParseMoney(entry, quantity);
    const bool rename = entry.find(' ') != Text::npos || entry == "1" || entry == "0" || !numeric;
    if (row >= 0 && row < LineCount()) {
        if (rename) {
            if (!entry.empty()) List2.setList(row, vb::UCase(entry));
        } else {
            if (quantity > 99 * kMoneyScale) {
                app().MsgBox("Increase amount must be less than 100.", Buttons::OK, "AMOUNT TOO HIGH");
                Text5.SetFocus();
                return;
            }
            const int last = Check1.Value() == 1 ? LineCount() - 1 : row;
            // Every product first: a price that the quantity takes past what can be counted
            // changes no line.
            std::vector<Money> prices;
            for (int i = row; i <= last; ++i) {
                Money price = 0;
                const std::optional<Money> was = vb::ValMoneyChecked(List1.List(i));
                if (!was || !vb::MulMoneyChecked(*was, quantity, price)) {
                    TellOrderTooLarge(p());
                    prices.clear();
                    break;
                }
                prices.push_back(price);
            }
            for (int i = row; !prices.empty() && i <= last; ++i) {
                List2.setList(i, entry + " X " + List2.List(i));
                List1.setList(i, vb::FormatMoney(vb::RoundToCents(prices[size_t(i - row)])));
            }
            RefreshOrderTotal();
        }
    }
    closeRenameBox();
    ENTERORDER.SetFocus();
}

void Form1::EsCommand2_Click() {
    closeRenameBox();
    ENTERORDER.SetFocus();
}

void Form1::closeRenameBox() {
    Check1.setEnabled(true);
    List2.setEnabled(true);
    List1.setEnabled(true);
    selectQuietly(List2, -1);
    renamepicture.setVisible(false);
    if (Check1.Value() != 0) {
        bool was = tapBusy_;
        tapBusy_ = true;
        Check1.setValue(0);
        tapBusy_ = was;
    }
    g().gListHitRow = 0;
    Text5.setText("");
}

}  // namespace tav
