// The order screen's customer steps: the lookup and acceptance that the print-and-continue
// entry uses, and the small button that brings the customer panel back during an order.
#include "customers/Form2.h"
#include "customers/Form4.h"
#include "customers/customers.h"
#include "order_screen/Form1.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

void Form1::FindCustomer() {
    Program& p = prog(*this);
    Form4& f4 = p.form<Form4>();
    const bool found = LookupCustomer(p, f4.phonenum.Text());
    p.g.gLastLookupFound = found ? kTrue : kFalse;
    if (found) f4.dbpushok.SetFocus();
}

// The panel's Ok in short, for the next bill of the same customer: the customer is added when
// not on file (whatever the boxes hold), or the changed fields of the known one are saved (the
// second address as stored). The caller enables the order screen.
void Form1::AcceptCustomer() {
    Program& p = prog(*this);
    W_SERAFO1& g = p.g;
    Form4& f4 = p.form<Form4>();
    if (f4.Label17.Caption().empty() || f4.Label17.Caption() == "WALK IN") {
        f4.Label17.setCaption("WALK IN");
    } else {
        const std::string phone = f4.phonenum.Text();
        if (!IsValidPhone(phone)) {
            ShowPhoneError(p);
            f4.phonenum.SetFocus();
            return;
        }
        std::string name = vb::UCase(f4.nametxt.Text()), addr = vb::UCase(f4.address.Text()),
                    addr2 = vb::UCase(f4.secaddress.Text()), note = vb::UCase(f4.comment.Caption());
        if (g.gCustomerOnFile == kFalse) {
            AddCustomer(p, phone, name, addr, addr2, note);
        } else if (g.gEditingOrder != 1) {
            if (CurrentCustomerIs(p, phone) || FindCustomerRecord(p, phone)) UpdateKnownCustomer(p, false);
            else AddCustomer(p, phone, name, addr, addr2, note);
        }
    }
    f4.Hide();
    dbpush_smlpic.setVisible(true);
    ENTERORDER.SetFocus();
}

// Back to the customer panel during an order (also F8 on the key catcher).
void Form1::dbpush_smlpic_Click() {
    Form4& f4 = prog(*this).form<Form4>();
    setEnabled(false);
    f4.setEnabled(true);
    dbpush_smlpic.setVisible(false);
    f4.Show();
    const std::string& type = f4.Label17.Caption();
    if (type == "PICK UP" || type == "WALK IN") f4.nametxt.SetFocus();
    else f4.address.SetFocus();
}

// File > Manager > Add/Remove Streets: the customer database maintenance screen.
void Form1::addremove_Click() { prog(*this).form<Form2>().OpenScreen(); }

}  // namespace tav
