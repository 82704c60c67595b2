#include "forms.h"

#include "back_office/day_end.h"
#include "back_office/drivercash.h"
#include "back_office/password.h"
#include "back_office/previous_days.h"
#include "back_office/saleshis.h"
#include "bills/sales.h"
#include "customers/Form2.h"
#include "customers/Form4.h"
#include "customers/frmAddStreetName.h"
#include "customers/frmCallerID.h"
#include "customers/frmCustomerCallingBack.h"
#include "customers/frmKeyboardAddress.h"
#include "customers/last_order.h"
#include "customers/reminder.h"
#include "order_screen/Form1.h"
#include "order_screen/frmKeyboard.h"
#include "order_screen/frmNumPad.h"
#include "startup/Form3.h"

namespace tav {

// Every form of the program, by the name the design gives it. A form is created only when
// something touches it; registering it only makes it reachable by name.
void registerForms(Program& p) {
    p.registerForm<Form1>("Form1");
    p.registerForm<Form2>("Form2");
    p.registerForm<Form3>("Form3");
    p.registerForm<Form4>("Form4");
    p.registerForm<reminder>("reminder");
    p.registerForm<frmKeyboardAddress>("frmKeyboardAddress");
    p.registerForm<frmCallerID>("frmCallerID");
    p.registerForm<frmCustomerCallingBack>("frmCustomerCallingBack");
    p.registerForm<frmAddStreetName>("frmAddStreetName");
    p.registerForm<frmViewLastOrder>("frmViewLastOrder");
    p.registerForm<sales>("sales");
    p.registerForm<drivercash>("drivercash");
    p.registerForm<saleshis>("saleshis");
    p.registerForm<password>("password");
    p.registerForm<frmDate>("frmDate");
    p.registerForm<frmViewPreviousSales>("frmViewPreviousSales");
    p.registerForm<frmKeyboard>("frmKeyboard");
    p.registerForm<frmNumPad>("frmNumPad");
}

}  // namespace tav
