#include "customers/frmCallerID.h"

#include "customers/Form4.h"
#include "customers/customers.h"
#include "program/program.h"

namespace tav {

using namespace forms;

frmCallerID::frmCallerID(Application& app) : Form(app, "frmCallerID") {
    setCaption("frmCallerID");
    setBorderStyle(0);
    setControlBox(false);
    setShowInTaskbar(false);
    Move(0, 0, 1500, 500);
    Text1.Move(0, 0, 1455, 285);
    Text1.Change = [this] { Text1_Change(); };
}

// A caller's number, while no order is started: a delivery call, looked up at once. A text of
// exactly seven characters is a number (the lookup tests it); anything else stays in the box
// until the reset.
void frmCallerID::Text1_Change() {
    Program& p = prog(*this);
    const Text& number = Text1.Text();
    if (number.size() != 7) return;
    Form4& f4 = p.form<Form4>();
    if (!f4.Label17.Caption().empty()) return;
    f4.phonenum.setText(number);
    f4.Label17.setCaption("DELIVERY");
    p.g.gCallerIdActive = "true";
    SearchCustomer(p);
}

}  // namespace tav
