// The key catcher ENTERORDER and the reset that ends every order.
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "program/program.h"

namespace tav {

using namespace forms;

// F1 to F4 each show one page, after hiding Picture1 and the other three pages. F5, F8 and F9 run
// the same handlers as the matching buttons, so a change to those handlers changes the keys too.
void Form1::ENTERORDER_KeyDown(int& keyCode, int shift) {
    switch (keyCode) {
        case keys::F1:
            for (Control* c : std::initializer_list<Control*>{&Picture1, &pagefour, &Picture2(2), &Picture3})
                c->setVisible(false);
            page1(0).setVisible(true);
            break;
        case keys::F2:
            for (Control* c : std::initializer_list<Control*>{&Picture1, &pagefour, &Picture3, &page1(0)})
                c->setVisible(false);
            Picture2(2).setVisible(true);
            break;
        case keys::F3:
            for (Control* c : std::initializer_list<Control*>{&Picture1, &pagefour, &page1(0), &Picture2(2)})
                c->setVisible(false);
            Picture3.setVisible(true);
            break;
        case keys::F4:
            for (Control* c : std::initializer_list<Control*>{&Picture1, &page1(0), &Picture2(2), &Picture3})
                c->setVisible(false);
            pagefour.setVisible(true);
            break;
        case keys::F5:
            print_Click();
            break;
        case keys::F8:
            // Cleared before the handler runs, so the key is used up here and has no further
            // effect; F10 is swallowed the same way and runs nothing.
            keyCode = 0;
            dbpush_smlpic_Click();
            break;
        case keys::F9:
            keyCode = 0;
            twofor1_Click();
            break;
        case keys::F10:
            keyCode = 0;
            break;
        default:
            break;
    }
}

void Form1::ENTERORDER_KeyPress(int& keyAscii) {
    // Typed characters do nothing here; only digits and Backspace pass, without effect.
    bool digit = keyAscii >= '0' && keyAscii <= '9';
    if (!digit && keyAscii != keys::Back) keyAscii = 0;
}

// Passes the focus on at once, so the function keys go on working after a tap on the order lines.
void Form1::List2_GotFocus() { ENTERORDER.SetFocus(); }

// Puts both forms back to the state before an order: first the shared flags and amounts, then the
// customer fields of Form4, then the order lines and pages of Form1. It ends with Form4 in front
// and Form1 disabled.
void ResetOrderEntry(Program& p) {
    W_SERAFO1& g = p.g;
    Form1& f1 = p.form<Form1>();
    Form4& f4 = p.form<Form4>();

    f4.txtFocusMonitor.setText("");
    // -1 stands for "no row" in both edit rows, as it does in gModifierRow; row 0 is a real line.
    g.gKbdEditRow = -1;
    g.gPadEditRow = -1;
    g.gRightClickMode = false;
    f1.List1.setEnabled(true);
    f1.List2.setEnabled(true);
    // The caller-ID input ignores a text that is not 7 characters long.
    if (auto* callerId = dynamic_cast<TextBox*>(p.findControl("frmCallerID.Text1"))) callerId->setText("");
    g.gCustomerComment.clear();
    // These flags are texts, not booleans, and RunPendingReset compares its own with the exact
    // word "true", so the spelling matters.
    g.gRetrieveOnFocus = "false";
    g.gCallerIdActive = "false";
    f1.lstPage2ExtraItems.setVisible(false);
    f1.lstPage3ExtraItems.setVisible(false);
    f1.lstPage4ExtraItems.setVisible(false);
    g.gSkipPrint = 0;
    g.gTax1Amount = 0;
    g.gTax2Amount = 0;
    g.gModifierRow = -1;
    g.gInsertMode = 0;
    f1.Picture1.setVisible(false);
    g.gAddressDeleteKey = 0;
    g.gCustomerOnFile = 0;

    f4.Label17.setCaption("");
    // Row 0 is selected only when the list has one.
    if (f4.List3.ListCount() > 0) f4.List3.setListIndex(0);
    f4.List3.setTopIndex(0);
    f4.phonenum.setText("");
    f4.nametxt.setText("");
    f4.address.setText("");
    f4.Label2.setVisible(false);
    f4.Label4.setVisible(false);
    f4.comment.setCaption("");
    g.gStreetPrefix.clear();
    f4.Text2.setText("");
    f4.pcalls.setCaption("");
    f4.List3.setEnabled(true);
    f4.Label19.setVisible(false);
    f4.secaddress.setText("");
    g.gLastLookupFound = 0;
    f4.billnumberlabel.setCaption("");

    // A rename or price box still open belonged to the order that is ending: close it, so its
    // Ok cannot act on a row of the next order.
    if (f1.renamepicture.Visible()) f1.closeRenameBox();
    if (f1.Picture8.Visible()) f1.closePriceBox();

    // The two lists are paired row by row, text in List2 and price in List1, so they are always
    // emptied together.
    f1.List2.Clear();
    f1.List1.Clear();
    f1.Combo1.setVisible(false);
    f1.cboDrinks1.setVisible(false);
    f1.Label7.setCaption("0.00");
    f4.Label17.setCaption("");

    // When an earlier order was being edited, both record numbers go back to the value kept in
    // gPrevRetrievedRecNo.
    if (g.gEditingOrder == 1) {
        g.gEditingOrder = 0;
        g.gEditBillNo = g.gPrevRetrievedRecNo;
        g.gRetrievedRecNo = g.gPrevRetrievedRecNo;
    }

    f1.dbpush_smlpic.setVisible(false);
    f1.Picture2(2).setVisible(false);
    f1.Picture3.setVisible(false);
    f1.pagefour.setVisible(false);
    f1.page1(0).setVisible(true);

    // Form4 is enabled and shown before one of its boxes takes the focus, and Form1 is disabled
    // only after the focus has left it.
    f4.setEnabled(true);
    f4.Show();
    f4.Option1.setValue(true);
    f4.txtFocusMonitor.SetFocus();
    f1.setEnabled(false);
}

bool RunPendingReset(Program& p) {
    if (p.g.gOrderResetPending != "true") return false;
    // Cleared before the reset runs, so a call arriving during the reset finds nothing pending and
    // cannot start a second one. The result tells the caller whether a reset took place.
    p.g.gOrderResetPending = "false";
    ResetOrderEntry(p);
    return true;
}

}  // namespace tav
