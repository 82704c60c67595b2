// Entering an order from the order screen. Temporary: saving and printing the bill come with
// the bills subsystem.
#include "order_screen/Form1.h"

namespace tav {

void Form1::print_Click() {
    if (List2.ListCount() == 0) {
        app().MsgBox("There is nothing to print", forms::Buttons::OK, "PRINT ERROR");
        return;
    }
}

void Form1::PrintAndContinue() {}

}  // namespace tav
