// The back-office actions whose screens are not in the program yet. Each gives the station back
// as the prompt's Cancel does for its code, showing nothing; the screen that carries an action
// on replaces its function here with its own.
#include "back_office/password.h"
#include "order_screen/Form1.h"
#include "startup/program.h"

namespace tav {

// BackUpSystemFiles: back_office/backup.cpp.
// ShowSalesHistoryScreen: back_office/saleshis.cpp.
// ShowPreviousDaysSales: back_office/previous_days.cpp.

}  // namespace tav
