#pragma once
// The two printed lists of the day's delivery orders, both started from the driver cash-out
// screen: the unclaimed orders report (back-office action 5) and the delivery report.

namespace tav {

class Program;

// Back-office action 5, run by the password prompt once the password is accepted: empties and
// hides the prompt, then prints the bills that stand in drivercash.List2 ("Outstanding
// Deliveries") as UNCLAIMED ORDERS and marks each of them cashed out in orders.dat. The list
// itself is not changed.
void RunUnclaimedOrdersReport(Program& p);

// The Click of drivercash.Command4 ("Print Delivery Report"): every delivery order of the day,
// cash and card, cashed out or not, with their number and sum; printed in pieces of 50.
void PrintDeliveryReport(Program& p);

}  // namespace tav
