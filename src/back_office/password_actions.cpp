// The back-office actions whose screens are not in the program yet. Each gives the station back
// as the prompt's Cancel does for its code, showing nothing; the screen that carries an action
// on replaces its function here with its own.
#include "back_office/password.h"
#include "order_screen/Form1.h"
#include "startup/program.h"

namespace tav {

namespace {
void cancelPrompt(Program& p) { p.form<password>().EsCommand2_Click(); }

// For the actions whose prompt has already hidden itself.
void backToOrderScreen(Program& p) {
    Form1& f1 = p.form<Form1>();
    f1.setEnabled(true);
    f1.SetFocus();
}
}  // namespace

void BackUpSystemFiles(Program& p) { cancelPrompt(p); }
// PrintCustomerDatabaseReport: customers/customer_report.cpp.
void ShowSalesHistoryScreen(Program& p) { backToOrderScreen(p); }
void ShowPreviousDaysSales(Program& p) { backToOrderScreen(p); }

}  // namespace tav
