// The order screen's back-office menu entries. Temporary: they come with the back office.
#include "order_screen/Form1.h"

namespace tav {

void Form1::salesreport_Click() {}
void Form1::mnu_sales_history_Click() {}
void Form1::mnuLoadPreviousDaysSales_Click() {}
void Form1::dayendreport_Click() {}
void Form1::copyfiles_Click() {}
void Form1::driverco_Click() {}

}  // namespace tav
