// Whole-order prices of the order screen: percentage discounts, coupons, the single price and
// the tax-included price (menu "D&iscounts % Off"), the topping deals ("Discount &Prices"),
// the specials ("&Specials"), the two-for-one (F9) and the 2-4-1 button. None of them asks
// anything: where its condition is not met the order stays as it was. Each ends with the
// total refreshed. No operation takes the order past its 40 lines.
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "order_screen/prices_rules.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {
const char* const kTwoForOneMarker = " (2 - 4 - 1)";
const char* const kTwoForOneSpecial = "< 2-4-1 SPECIAL >";
const char* const kTaxIncluded = "< TAX INCLUDED >";
const char* const kMixedSizesNote = "DIFFERENT SIZED PIZZA'S. YOU MUST ADJUST PRICES MANUALLY.";
const char* const kSizeWords[3] = {"SMALL", "MEDIUM", "LARGE"};

// Sets every price of rows [first, end) to "0.00".
void zeroRows(Form1& f, int first, int end) {
    for (int r = first; r < end; ++r) f.List1.setList(r, "0.00");
}
}  // namespace

// ---- Percentage discounts and coupons -----------------------------------------------------

void Form1::ApplyPercentOff(Money rate) {
    if (LineCount() == 0) return;
    if (!OrderHasRoom()) return;
    // Every line counts, the negative lines of earlier discounts and coupons included.
    const std::optional<Money> sum = prices::PercentOffSum(List1.items(), rate);
    if (!sum) {
        TellOrderTooLarge(p());
        return;
    }
    AddOrderLine(prices::PercentOffText(rate), vb::FormatMoney(-*sum));
    RefreshOrderTotal();
    ENTERORDER.SetFocus();
}

void Form1::ten_Click() { ApplyPercentOff(1000); }
void Form1::fifteen_Click() { ApplyPercentOff(1500); }
void Form1::mnu20PercentOff_Click() { ApplyPercentOff(2000); }
void Form1::twenty_Click() { ApplyPercentOff(2500); }  // "25 % OFF"
void Form1::mnu30Percent_Click() { ApplyPercentOff(3000); }

namespace {
void applyCoupon(Form1& f, const char* text, const char* price) {
    // A coupon goes on an order of 1 to 39 lines; on a full order it does nothing, silently.
    if (f.LineCount() == 0 || f.LineCount() >= Form1::kMaxOrderLines) return;
    f.AddOrderLine(text, price);
    f.RefreshOrderTotal();
}
}  // namespace

void Form1::twodollars_Click() { applyCoupon(*this, "$2.00 OFF COUPON", "-2.00"); }
void Form1::THREEDOLLARS_Click() { applyCoupon(*this, "$3.00 OFF COUPON", "-3.00"); }
void Form1::FIVEOFF_Click() { applyCoupon(*this, "$5.00 OFF COUPON", "-5.00"); }

// ---- Single price and tax included --------------------------------------------------------

namespace {
// Sums every price and sets each to "0.00"; a sum that would not fit changes nothing.
std::optional<Money> collectPrices(Form1& f) {
    std::vector<std::string> prices;
    for (int i = 0; i < f.List2.ListCount(); ++i) prices.push_back(f.List1.List(i));
    const std::optional<Money> sum = SumOfPrices(prices);
    if (!sum) {
        TellOrderTooLarge(prog(f));
        return sum;
    }
    for (int i = 0; i < f.List2.ListCount(); ++i) f.List1.setList(i, "0.00");
    return sum;
}
}  // namespace

void Form1::SINGLEPRICE_Click() {
    if (LineCount() == 0) return;
    const std::optional<Money> sum = collectPrices(*this);
    if (!sum) return;
    List1.setList(0, vb::FormatMoney(*sum));  // the first line, whatever it holds
    RefreshOrderTotal();
}

void Form1::NOTAXDISCOUNT_Click() {
    if (LineCount() == 0) return;
    if (!OrderHasRoom()) return;
    const std::optional<Money> sum = collectPrices(*this);
    if (!sum) return;
    AddOrderLine(kTaxIncluded, prices::TaxIncludedPrice(*sum, g().gTax1Rate, g().gTax2Rate));
    RefreshOrderTotal();
}

// ---- Topping deals ------------------------------------------------------------------------

namespace {
void applyToppingDeal(Form1& f, W_SERAFO1& s, int toppings, bool twins) {
    // The first size line of the order decides; later pizzas play no part.
    const int size = prices::ToppingDealSize(f.List2.items());
    if (size == 0) return;
    const Money deal = s.gDiscountPrices[static_cast<size_t>(prices::ToppingDealElement(toppings, twins, size))];
    zeroRows(f, 0, f.List1.ListCount());
    f.List1.setList(0, vb::FormatMoney(deal));
    f.RefreshOrderTotal();
}
}  // namespace

void Form1::one_topping_single_Click() { applyToppingDeal(*this, g(), 1, false); }
void Form1::two_topping_single_Click() { applyToppingDeal(*this, g(), 2, false); }
void Form1::threeitem_Click() { applyToppingDeal(*this, g(), 3, false); }
void Form1::fouritem_Click() { applyToppingDeal(*this, g(), 4, false); }
void Form1::fiveitem_Click() { applyToppingDeal(*this, g(), 5, false); }
void Form1::sixitem_Click() { applyToppingDeal(*this, g(), 6, false); }
void Form1::one_topping_twins_Click() { applyToppingDeal(*this, g(), 1, true); }
void Form1::two_topping_twins_Click() { applyToppingDeal(*this, g(), 2, true); }
void Form1::threetop_Click() { applyToppingDeal(*this, g(), 3, true); }
void Form1::fourtop_Click() { applyToppingDeal(*this, g(), 4, true); }
void Form1::fivetop_Click() { applyToppingDeal(*this, g(), 5, true); }
void Form1::sixtop_Click() { applyToppingDeal(*this, g(), 6, true); }

// ---- Specials -----------------------------------------------------------------------------

void Form1::specialnum_Click(int index) {
    W_SERAFO1& s = g();
    // The design's item stands alone when no special is loaded; it has no price and does nothing.
    if (index < 0 || static_cast<size_t>(index) >= s.gSpecialPrices.size() || !specialnum.exists(index)) return;
    if (!OrderHasRoom()) return;
    for (int r = 0; r < LineCount(); ++r) {
        const std::string& t = List2.List(r);
        if (!prices::IsSpecialLine(t, s.gSpecialNames) && !prices::IsSpecialLine(t, s.gTwinSpecialNames))
            List1.setList(r, "0.00");
    }
    AddOrderLine(vb::Trim(specialnum(index).Caption()), vb::FormatMoney(s.gSpecialPrices[static_cast<size_t>(index)]));
    RefreshOrderTotal();
}

// ---- Two-for-one --------------------------------------------------------------------------

void Form1::twofor1_Click() {
    W_SERAFO1& s = g();
    const int n = LineCount();
    if (n == 0) return;
    const bool marker = s.gTwoForOneBusy == 0;
    if (marker && !OrderHasRoom()) return;
    selectQuietly(List1, -1);

    // The pizzas by their size lines, at most four: each is the rows from its size line to the
    // next one (the 4th's end at the 5th), priced by their sum. With fewer than two nothing is free.
    const std::vector<prices::RowRange> pizzas = prices::TwoForOnePizzas(List2.items());
    std::vector<Money> sums;
    for (const prices::RowRange& pizza : pizzas) {
        vb::MoneySum sum;
        for (int r = pizza.first; r < pizza.end; ++r) sum.addText(List1.List(r));
        if (!sum.fits()) {
            TellOrderTooLarge(p());
            return;
        }
        sums.push_back(sum.value);
    }
    for (int k : prices::TwoForOneFreePizzas(sums))
        zeroRows(*this, pizzas[static_cast<size_t>(k)].first, pizzas[static_cast<size_t>(k)].end);

    selectQuietly(List1, -1);
    RefreshOrderTotal();
    if (marker) AddOrderLine(kTwoForOneMarker, "0.00");
    ENTERORDER.SetFocus();
}

void AddTwoForOneLines(Program& p, const std::string& size, double count) {
    Form1& f = p.form<Form1>();
    std::string price;
    for (size_t s = 0; s < 3; ++s)
        if (size == kSizeWords[s]) price = vb::FormatMoney(p.g.gTwoForOnePrice[s]);
    if (count == 1.5 || count == 2.5) count -= 0.5;
    for (int k = 0; k < count; ++k) f.AddOrderLine(kTwoForOneSpecial, price);
    f.RefreshOrderTotal();
}

void Form1::cmdTwoForOneSpecial_Click() {
    W_SERAFO1& s = g();
    if (LineCount() == 0) return;
    const prices::SizeCounts counts = prices::CountPizzasBySize(List2.items());
    const bool mixed = counts.sizesWithPizzas() > 1;
    const bool delivery = !mixed && p().form<Form4>().Label17.Caption() == "DELIVERY" && s.gTwoForOneDeliveryPrice > 0;

    // Room for every line this adds, before anything changes.
    int added = delivery ? 1 : 0;
    for (int c : counts.count) added += prices::TwoForOneSpecialLines(c);
    if (added > 0 && !OrderHasRoom(added)) {
        ENTERORDER.SetFocus();
        return;
    }

    auto addSpecialLines = [&] {
        for (size_t k = 0; k < 3; ++k)
            if (counts.count[k] > 0) AddTwoForOneLines(p(), kSizeWords[k], counts.count[k] / 2.0);
    };
    if (mixed) {
        addSpecialLines();
        app().MsgBox(kMixedSizesNote, Buttons::OK, "NOTE");
        ENTERORDER.SetFocus();
        return;
    }
    s.gTwoForOneBusy = 1;
    twofor1_Click();
    addSpecialLines();
    s.gTwoForOneBusy = 0;
    if (delivery) AddOrderLine(s.gTwoForOneDeliveryText, vb::FormatMoney(s.gTwoForOneDeliveryPrice));
    RefreshOrderTotal();
    ENTERORDER.SetFocus();
}

}  // namespace tav
