// The order screen's back-office menu entries: each requests its action of the password prompt.
#include "back_office/drivercash.h"
#include "back_office/password.h"
#include "order_screen/Form1.h"
#include "program/program.h"

namespace tav {

// Sales Report, Sales History, Load Previous Days Sales and Day End Report disable the order
// screen while the prompt (and the screen it opens) stands over it.
void Form1::salesreport_Click() {
    setEnabled(false);
    ShowPasswordPrompt(prog(*this), 1);
}

void Form1::mnu_sales_history_Click() {
    setEnabled(false);
    ShowPasswordPrompt(prog(*this), 6);
}

void Form1::mnuLoadPreviousDaysSales_Click() {
    setEnabled(false);
    ShowPasswordPrompt(prog(*this), 8);
}

void Form1::dayendreport_Click() {
    setEnabled(false);
    ShowPasswordPrompt(prog(*this), 2);
}

// The backup leaves the order screen enabled; it disables it itself once the password is
// accepted.
void Form1::copyfiles_Click() { ShowPasswordPrompt(prog(*this), 3); }

// The driver cash-out screen's own entry (not a password action).
void Form1::driverco_Click() { prog(*this).form<drivercash>().Open(); }

}  // namespace tav
