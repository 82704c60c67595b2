// The Pizza page: sizes, specialty pizzas, toppings priced by size and count, the gourmet list
// and the "1/2" marker.
#include <cstdint>

#include "order_screen/Form1.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {
constexpr int kPizzaPageLimit = 21;  // the Pizza page buttons refuse from 21 lines
constexpr int kGourmetLimit = 19;

// One more topping on the pizza; the count stops at the top of its range instead of wrapping
// round to a negative count (which would index before the price table).
void countTopping(W_SERAFO1& s) {
    if (s.gToppingCount < INT16_MAX) s.gToppingCount = static_cast<int16_t>(s.gToppingCount + 1);
}
}  // namespace

bool Form1::askPrintAndContinue(int limit) {
    if (LineCount() < limit) return false;
    Answer a = app().MsgBox("List is full. Would you like to print it and continue?", Buttons::YesNo,
                            "Too many items");
    if (a == Answer::Yes) PrintAndContinue();
    ENTERORDER.SetFocus();
    return true;
}

// The price of the next topping of a pizza of size s with c toppings priced so far: elements
// 4s + 1 to 4s + 3 for the first three, then the extra-topping price of the size. Returns the
// element used, -1 for the extra-topping price.
int Form1::pizzaToppingElement(int s, int c, Money& price) {
    W_SERAFO1& st = g();
    if (c >= 0 && c < 3) {
        int e = 4 * s + 1 + c;
        price = st.gPizzaPrices[static_cast<size_t>(e)];
        return e;
    }
    price = st.gExtraToppingPrice[static_cast<size_t>(s)];
    return -1;
}

void Form1::DBPUSH1_Click(int i) {
    if (askPrintAndContinue(kPizzaPageLimit)) return;
    W_SERAFO1& s = g();
    int size = s.gPizzaSize;
    if (size < 0 || size > 3) size = 0;
    std::string price;
    if (i >= 0 && i <= 3) {
        s.gPizzaSize = static_cast<int16_t>(i);
        s.gToppingCount = 0;
        price = vb::FormatMoney(s.gPizzaPrices[static_cast<size_t>(4 * i)]);
    } else if (i >= 4 && i <= 14) {
        price = vb::FormatMoney(s.gPizzaPrices[static_cast<size_t>(4 * i + size)]);
        s.gToppingCount = 1;
    } else if (i >= 15 && i <= 26) {
        price = vb::FormatMoney(s.gPizzaPrices[static_cast<size_t>(4 * (i + 1) + size)]);
        s.gToppingCount = 1;
    } else if (i >= 27 && i <= 44) {
        Money m = 0;
        pizzaToppingElement(size, s.gToppingCount, m);
        price = vb::FormatMoney(m);
        countTopping(s);
    } else if (i == 45) {
        price = vb::FormatMoney(s.gPizzaPrices[static_cast<size_t>(60 + size)]);
    } else if (i >= 46 && i <= 54) {
        // A fixed price text as the start-up read and accepted it; an empty one shows as 0.00.
        price = vb::FormatMoney(vb::ReadPriceText(s.gPizzaItems[static_cast<size_t>(i)][2]).value_or(0));
    } else {
        return;
    }
    const std::string& name = s.gPizzaItems[static_cast<size_t>(i)][1];
    if (AttachToModifierLine(name)) {
        s.gInsertMode = 0;
    } else {
        PlaceOrderLine(name, price);
    }
    RefreshOrderTotal();
    ENTERORDER.SetFocus();
}

void Form1::gourmetlist_Click() {
    const int k = gourmetlist.ListIndex();
    if (k < 0) return;
    if (LineCount() >= kGourmetLimit) {
        app().MsgBox("No more items can be added to this order.", Buttons::OK, "ORDER LIMIT HAS BEEN REACHED");
        return;
    }
    W_SERAFO1& s = g();
    int size = s.gPizzaSize;
    if (size < 0 || size > 3) size = 0;
    Money price = 0;
    if (k <= 2) {
        price = s.gPizzaPrices[static_cast<size_t>(60 + size)];
    } else {
        pizzaToppingElement(size, s.gToppingCount, price);
        countTopping(s);
    }
    AddOrderLine("  " + gourmetlist.List(k), vb::FormatMoney(price));
    RefreshOrderTotal();
}

void Form1::half_Click() {
    W_SERAFO1& s = g();
    s.gRightClickMode = false;
    if (s.gInsertMode == 1 && s.gInsertRow >= 0 && s.gInsertRow < LineCount()) {
        List2.setList(s.gInsertRow, "1/2");
        List1.setList(s.gInsertRow, "");
        s.gInsertMode = 0;
    } else if (OrderHasRoom()) {
        s.gInsertMode = 0;
        AddOrderLine("1/2", "");
    }
    ENTERORDER.SetFocus();
}

}  // namespace tav
