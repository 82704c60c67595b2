// The sales report: the opening from the password prompt, the type list with its count and sums,
// the money figures' switch and the screen's Close.
#include <algorithm>

#include "back_office/password.h"
#include "bills/bills.h"
#include "bills/day_bills.h"
#include "bills/sales.h"
#include "bills/sales_files.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/files/record_file.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace sales_files {

namespace {
void tellUnreadable(Program& p, const std::string& error) {
    p.MsgBox("Unable to read the day's orders. Please try again in a moment." +
                 (error.empty() ? std::string() : "\n" + error),
             Buttons::OK, "ERROR");
}
}  // namespace

bool readDay(Program& p, BillType only, const SoundBill& each) {
    const std::string path = p.g.gDataDir + "orders.dat";
    DamagedBills damaged;
    std::string error;
    const bool read = ForEachBill(
        p, path,
        [&](int64_t n, const OrderRecordView& bill) {
            const BillType type = TypeOfBill(bill.OrderType());
            if (type == BillType::None || (only != BillType::None && type != only)) return true;
            const BillFigures f = CheckBillFigures(bill);
            if (f.damage.empty())
                each(n, bill, f);
            else
                damaged.add(n, f.damage);
            return true;
        },
        &error);
    if (!read) tellUnreadable(p, error);
    // A damaged bill is named, and none of its figures is counted or shown: the day-end report
    // leaves it out the same way.
    if (!damaged.empty())
        p.MsgBox(damaged.text(path) + "\nThe sales report leaves " + (damaged.bills.size() == 1 ? "it" : "them") +
                     " out of its lists and figures.",
                 Buttons::OK, "DAMAGED BILL");
    return read;
}

namespace {
// The day's order file under the shared lock; a file that cannot be opened is reported.
bool openDay(Program& p, files::RecordFile& f) {
    std::string error;
    if (OpenOrderFileLocked(p, p.g.gDataDir + "orders.dat", OrderRecord::kLength, false, f, &error)) return true;
    tellUnreadable(p, error);
    return false;
}

bool getBill(Program& p, files::RecordFile& f, int64_t n, OrderRecord& rec) {
    std::string bytes;
    if (!f.get(n, bytes)) {
        tellUnreadable(p, "Cannot read the file " + p.g.gDataDir + "orders.dat");
        return false;
    }
    rec = OrderRecord::decode(bytes);
    return true;
}
}  // namespace

bool readBill(Program& p, int64_t n, OrderRecord& rec) {
    files::RecordFile f;
    return openDay(p, f) && getBill(p, f, n, rec);
}

bool readLastBill(Program& p, int64_t& count, OrderRecord& rec) {
    count = 0;
    files::RecordFile f;
    if (!openDay(p, f)) return false;
    // No record past the last bill number is a bill.
    const int64_t whole = std::min(f.byteLength() / int64_t(OrderRecord::kLength), kMaxBillNumber);
    if (whole == 0) return true;
    if (!getBill(p, f, whole, rec)) return false;
    count = whole;
    return true;
}

}  // namespace sales_files

namespace {
// A figure of the sales screen; none for a sum too large to be counted.
void showSum(forms::Label& label, const vb::MoneySum& sum) {
    label.setCaption(sum.fits() ? vb::FormatMoney(sum.value) : std::string());
}

std::string countText(int n, const std::string& orderType) {
    const char* word = orderType == "DELIVERY" ? " DELIVERYS" : orderType == "PICK UP" ? " PICK UPS" : " WALK INS";
    return vb::Str(int64_t(n)) + word;
}
}  // namespace

void OpenSalesReport(Program& p) {
    password& pw = p.form<password>();
    pw.Text1.setText("");
    pw.Hide();

    sales& s = p.form<sales>();
    // The order screen stays disabled, as the request left it.
    s.Show();
    s.Label3.setCaption("DELIVERY");
    if (s.FillOpeningReport()) s.StartBillViewer();
}

bool sales::FillOpeningReport() {
    Program& p = prog(*this);
    delivery.Clear();
    vb::MoneySum typeSum, dayTotal;
    const bool read = sales_files::readDay(p, BillType::None, [&](int64_t n, const OrderRecordView& bill, const BillFigures& f) {
        dayTotal += f.total;
        if (f.type == BillType::Delivery) {
            delivery.AddItem(SalesListLine(bill, n, SalesLineForm::Opening));
            typeSum += f.total;
        }
    });
    showSum(DELIVERYSALES, typeSum);
    showSum(TOTALSALESLABEL, dayTotal);
    if (!typeSum.fits() || !dayTotal.fits()) TellSumTooLarge(p, "The day's sales in " + p.g.gDataDir + "orders.dat");
    Label12.setCaption(countText(delivery.ListCount(), "DELIVERY"));
    if (!read) {
        // Nothing to page through until the report is opened again.
        Text2.setText("");
        Text3.setText("");
        p.g.gViewerBill = 0;
        p.g.gViewerBillLimit = 1;
    }
    return read;
}

void sales::ListOrdersOfType(const std::string& orderType) {
    Program& p = prog(*this);
    delivery.Clear();
    Label3.setCaption(orderType);
    const SalesLineForm form = orderType == "DELIVERY"  ? SalesLineForm::Delivery
                               : orderType == "PICK UP" ? SalesLineForm::PickUp
                                                        : SalesLineForm::WalkIn;
    vb::MoneySum typeSum;
    sales_files::readDay(p, TypeOfBill(orderType), [&](int64_t n, const OrderRecordView& bill, const BillFigures& f) {
        delivery.AddItem(SalesListLine(bill, n, form));
        typeSum += f.total;
    });
    showSum(DELIVERYSALES, typeSum);
    if (!typeSum.fits()) TellSumTooLarge(p, "The day's " + orderType + " sales in " + p.g.gDataDir + "orders.dat");
    Label12.setCaption(countText(delivery.ListCount(), orderType));
}

// Only the two figures are hidden; their captions stay.
void sales::hidesales_Click() {
    if (DELIVERYSALES.Visible()) {
        DELIVERYSALES.setVisible(false);
        TOTALSALESLABEL.setVisible(false);
        hidesales.setCaption("Show Sales");
    } else {
        DELIVERYSALES.setVisible(true);
        TOTALSALESLABEL.setVisible(true);
        hidesales.setCaption("Hide Sales");
    }
}

void sales::DBPUSH1_Click() {
    Program& p = prog(*this);
    txtRetrievedOrder.setText("");
    Command3_Click();
    delivery.Clear();
    Text2.setText("");
    Text3.setText("");

    Form1& f1 = p.form<Form1>();
    f1.setEnabled(true);
    Hide();
    f1.SetFocus();
    // The customer panel's focus box runs the armed reset for the next order.
    Form4& f4 = p.form<Form4>();
    if (f4.Visible())
        f4.txtFocusMonitor.SetFocus();
    else
        f1.ENTERORDER.SetFocus();
}

}  // namespace tav
