#include "back_office/password.h"

#include "back_office/delivery_reports.h"
#include "bills/bills.h"
#include "bills/sales.h"
#include "customers/customer_report.h"
#include "order_screen/Form1.h"
#include "order_screen/frmNumPad.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

password::password(Application& app) : Form(app, "password") {
    setCaption("Password");
    setBorderStyle(3);
    Move(2910, 3210, 4200, 1410);
    setBackColor(colors::ButtonFace);

    Label1.setCaption("Enter Password");
    Label1.Move(120, 240, 1455, 285);
    Label1.setBorderStyle(1);
    Text1.Move(1560, 240, 855, 285);
    Text1.setPasswordChar('*');
    passwordok.setCaption("Ok");
    passwordok.Move(3000, 240, 1095, 495);
    passwordok.setStyle(1);
    passwordok.setBackColor(colors::Red);
    EsCommand2.setCaption("Cancel");
    EsCommand2.Move(3000, 840, 1095, 495);
    EsCommand2.setStyle(1);
    EsCommand2.setBackColor(colors::Green);
    for (Control* c : controls()) c->setFontBold(true);

    passwordok.Click = [this] { passwordok_Click(); };
    EsCommand2.Click = [this] { EsCommand2_Click(); };
    Text1.KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Text1.DblClick = [this] { Text1_DblClick(); };
}

Program& password::p() { return prog(*this); }

void password::Form_QueryUnload(int& cancel) {
    cancel = 1;
    EsCommand2_Click();
}

bool PasswordOpens(const W_SERAFO1& g, int16_t action, const std::string& entry) {
    const std::string typed = vb::UCase(vb::RTrim(entry));
    switch (action) {
        case 1: case 2: case 3: case 4: case 5: case 6:
            return typed == vb::UCase(g.gPassword1);
        case 7:
            return typed == g.gPassword1 || vb::UCase(vb::Trim(entry)) == g.gPassword2;
        case 8:
            return typed == g.gPassword1;
        default:
            return false;
    }
}

void ShowPasswordPrompt(Program& p, int16_t action, bool emptyBox) {
    p.g.gPasswordAction = action;
    password& pw = p.form<password>();
    pw.Show();
    if (emptyBox) pw.Text1.setText("");
    pw.Text1.SetFocus();
}

void password::refuse() {
    app().MsgBox("Incorrect PassWord", Buttons::OK, "PASSWORD ERROR");
    Text1.setText("");
    Text1.SetFocus();
}

void password::passwordok_Click() {
    Program& pr = p();
    const int16_t action = pr.g.gPasswordAction;
    if (!PasswordOpens(pr.g, action, Text1.Text())) {
        refuse();
        return;
    }
    switch (action) {
        case 1: OpenSalesReport(pr); break;
        case 2: RunDayEnd(); break;
        case 3: BackUpSystemFiles(pr); break;
        case 4: PrintCustomerDatabaseReport(pr); break;
        case 5: RunUnclaimedOrdersReport(pr); break;
        case 6:
            Text1.setText("");
            Hide();
            ShowSalesHistoryScreen(pr);
            break;
        case 7:
            RetrieveOrder(pr);
            Text1.setText("");
            Hide();
            break;
        case 8:
            Text1.setText("");
            Hide();
            ShowPreviousDaysSales(pr);
            break;
    }
}

void password::EsCommand2_Click() {
    Program& pr = p();
    switch (pr.g.gPasswordAction) {
        case 4: {
            Hide();
            Text1.setText("");
            Form* f2 = pr.formByName("Form2");
            if (f2) f2->SetFocus();
            break;
        }
        case 5: {
            Form* dc = pr.formByName("drivercash");
            if (dc) dc->SetFocus();
            Text1.setText("");
            Hide();
            break;
        }
        case 7:
            Text1.setText("");
            Hide();
            break;
        default: {
            Form1& f1 = pr.form<Form1>();
            f1.setEnabled(true);
            Hide();
            Text1.setText("");
            f1.SetFocus();
            break;
        }
    }
}

void password::Text1_KeyPress(int& keyAscii) {
    if (keyAscii == keys::Return) passwordok_Click();
}

void password::Text1_DblClick() {
    Program& pr = p();
    pr.g.gKeyboardTarget = &Text1;
    OpenNumPad(pr, Text1.Text(), "Password");
}

}  // namespace tav
