// Entering an order: the Print action of the order screen (also F5, CANCEL ORDER and the red
// button) and PrintAndContinue for an order screen that is full. None of them stores a bill
// while a previous day is loaded.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "bills/bills.h"
#include "bills/day_bills.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {

// Entries in progress. The save loop lets events run between tries, so a second Print (or F5)
// can arrive while the retry question of the first is open: it must not enter the order again.
std::set<const Form1*>& entering() {
    static std::set<const Form1*> s;
    return s;
}

struct EntryGuard {
    const Form1* f;
    explicit EntryGuard(const Form1* form) : f(form) { entering().insert(f); }
    ~EntryGuard() { entering().erase(f); }
};

std::string timeEntered(const sys::DateTime& t) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
    return buf;
}

}  // namespace

void Form1::print_Click() {
    if (entering().count(this)) return;
    Program& pr = p();
    W_SERAFO1& s = pr.g;
    Form4& f4 = pr.form<Form4>();

    // 1. Nothing to print.
    const int n = List2.ListCount();
    if (n == 0) {
        app().MsgBox("There is nothing to print", Buttons::OK, "PRINT ERROR");
        return;
    }
    // The record has 40 line rows and the end row; the screen's own limits stay below that.
    if (n > kMaxOrderLines) {
        app().MsgBox("No more items can be added to this order.", Buttons::OK, "ORDER LIMIT HAS BEEN REACHED");
        return;
    }
    // A total that cannot be counted is never saved nor printed as some other figure.
    const std::optional<Money> total = OrderTotalAmount(pr);
    if (!total) {
        TellOrderTooLarge(pr);
        return;
    }
    // Nor a bill that the readers of the day's bills would take for a damaged one.
    if (!IsBillAmount(*total) || !std::all_of(List1.items().begin(), List1.items().end(), [](const std::string& price) {
            const std::optional<Money> m = vb::ValMoneyChecked(price);
            return m && IsBillAmount(*m);
        })) {
        app().MsgBox("A bill's total and each of its prices can be at most 99,999.99. Change the price that is too "
                     "large before the order is entered.",
                     Buttons::OK, "ORDER TOTAL TOO LARGE");
        return;
    }
    // Nothing is stored, not even the calling-back number, while another day is in orders.dat.
    if (RefuseBillWhilePreviousDayLoaded(pr)) return;
    EntryGuard guard(this);

    // 2, 3. The lines and the end row.
    OrderRecord& rec = s.gOrderRec;
    for (int i = 0; i < n; ++i) {
        rec.Lines[i][OrderRecord::kTextColumn] = List2.List(i);
        rec.Lines[i][OrderRecord::kPriceColumn] = List1.List(i);
    }
    rec.Lines[n][OrderRecord::kTextColumn] = "end";
    rec.Lines[n][OrderRecord::kPriceColumn] = "0.00";

    // 4 to 6. Customer, type, total, time.
    rec.Phone = f4.phonenum.Text();
    rec.CustomerName = f4.nametxt.Text();
    rec.Address = f4.address.Text();
    rec.Address2 = f4.secaddress.Text();
    rec.Comment = f4.comment.Caption();
    rec.OrderType = f4.Label17.Caption();
    rec.Total = vb::ValMoney(Label7.Caption());
    rec.TimeEntered = timeEntered(pr.now());
    const std::string phone = f4.phonenum.Text();
    const std::string type = f4.Label17.Caption();

    // 8. Payment.
    if (f4.Option1.Value())
        rec.Payment = "0";
    else if (f4.VISA.Value())
        rec.Payment = "1";
    else if (f4.MASTERCARD.Value())
        rec.Payment = "2";
    else if (f4.AMEX.Value())
        rec.Payment = "3";
    else if (f4.radInterac.Value())
        rec.Payment = "4";

    // 9. Save and print until done.
    // The red button's skip is taken once: a press between tries cannot change this entry.
    const bool recalled = s.gEditingOrder != 0;
    const int16_t skip = s.gSkipPrint;
    SaveAttempt attempt;
    int16_t done = 0;
    // Between tries events run: the order screen takes no touches meanwhile, so the order that
    // is saved and printed stays the one that was entered.
    const bool wasEnabled = Enabled();
    setEnabled(false);
    do {
        app().DoEvents();
        done = SaveAndPrintOrder(pr, recalled ? s.gEditBillNo : 0, skip, &attempt);
    } while (done == 0);
    setEnabled(wasEnabled);

    // 7. The calling-back list, once the bill is stored: an order that was not saved leaves
    // nothing in the day's files.
    if (attempt.writtenBill != 0 && (type == "PICK UP" || type == "DELIVERY")) {
        const std::string path = s.gDataDir + "callback.dat";
        try {
            AppendTextFile(pr, path, phone + ",");
        } catch (const FileError& e) {
            TellFileNotWritten(pr, path,
                               "The bill is stored, but its telephone number is not in the calling-back list.",
                               e.cause);
        }
        try {
            ReadCallbackList(pr, path);
        } catch (const FileError&) {
        }
    }

    // 10. The next order.
    if (s.gAddressDeleteKey == 1) s.gAddressDeleteKey = 0;
    ResetOrderEntry(pr);
}

void Form1::PrintAndContinue() {
    if (entering().count(this)) return;
    Program& pr = p();
    // The order stays on the screen as it is; the customer is not looked up again.
    if (RefuseBillWhilePreviousDayLoaded(pr)) return;
    W_SERAFO1& s = pr.g;
    Form4& f4 = pr.form<Form4>();
    const std::string type = f4.Label17.Caption();
    const std::string phone = f4.phonenum.Text();

    print_Click();

    s.gTax2Amount = 0;
    s.gTax1Amount = 0;
    f4.phonenum.setText(phone);
    f4.Label17.setCaption(vb::Trim(type));
    setEnabled(true);
    if (type != "WALK IN") FindCustomer();
    AcceptCustomer();
    f4.Hide();
}

}  // namespace tav
