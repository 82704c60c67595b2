// Whole-order prices of the order screen: discounts, coupons, topping deals, specials and the
// two-for-one. Temporary: empty until the prices work is in.
#include "order_screen/Form1.h"

namespace tav {

void Form1::ApplyPercentOff(Money) {}
void Form1::ten_Click() {}
void Form1::fifteen_Click() {}
void Form1::mnu20PercentOff_Click() {}
void Form1::twenty_Click() {}
void Form1::mnu30Percent_Click() {}
void Form1::twodollars_Click() {}
void Form1::THREEDOLLARS_Click() {}
void Form1::FIVEOFF_Click() {}
void Form1::SINGLEPRICE_Click() {}
void Form1::NOTAXDISCOUNT_Click() {}
void Form1::one_topping_single_Click() {}
void Form1::two_topping_single_Click() {}
void Form1::threeitem_Click() {}
void Form1::fouritem_Click() {}
void Form1::fiveitem_Click() {}
void Form1::sixitem_Click() {}
void Form1::one_topping_twins_Click() {}
void Form1::two_topping_twins_Click() {}
void Form1::threetop_Click() {}
void Form1::fourtop_Click() {}
void Form1::fivetop_Click() {}
void Form1::sixtop_Click() {}
void Form1::specialnum_Click(int) {}
void Form1::twofor1_Click() {}
void Form1::cmdTwoForOneSpecial_Click() {}

}  // namespace tav
