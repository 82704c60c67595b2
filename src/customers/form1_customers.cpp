// The order screen's customer steps. Temporary: they come with the customers subsystem.
#include "order_screen/Form1.h"

namespace tav {

void Form1::FindCustomer() {}
void Form1::AcceptCustomer() {}
void Form1::dbpush_smlpic_Click() {}
void Form1::addremove_Click() {}

}  // namespace tav
