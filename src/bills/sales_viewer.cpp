// The bill viewer: one bill of the day at a time, its texts in Text2 and its amounts beside them
// in Text3, paged with "<--" and "-->" between bill 1 and the last bill counted at the opening.
#include "bills/sales.h"
#include "bills/sales_files.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

void sales::ShowViewerBill(const OrderRecord& rec) {
    const W_SERAFO1& g = prog(*this).g;
    const ViewerColumns v = ViewerBillText(rec, g.gTax1Rate, g.gTax2Rate);
    Text2.setText(Text2.Text() + v.texts);
    Text3.setText(Text3.Text() + v.amounts);
}

void sales::StartBillViewer() {
    Program& p = prog(*this);
    Text2.setText("");
    Text3.setText("");
    // The day's last bill: its number is the count of whole records.
    int64_t n = 0;
    OrderRecord last;
    const bool read = sales_files::readLastBill(p, n, last);
    p.g.gViewerBillLimit = int32_t(n + 1);
    p.g.gViewerBill = int32_t(n);
    // No bill: the boxes stay empty and the bill label keeps its text.
    if (!read || n == 0) return;
    Label13.setCaption("BILL #" + vb::Str(n));
    ShowViewerBill(last);
}

// Reads bill n and shows it; nothing changes when the file cannot be read.
void sales::showBillAt(int64_t n) {
    Program& p = prog(*this);
    OrderRecord rec;
    if (!sales_files::readBill(p, n, rec)) return;
    p.g.gViewerBill = int32_t(n);
    Text2.setVisible(false);
    Text3.setVisible(false);
    Text2.setText("");
    Text3.setText("");
    Label13.setCaption("BILL #" + vb::Str(n));
    ShowViewerBill(rec);
    Text2.setVisible(true);
    Text3.setVisible(true);
}

void sales::EsCommand1_Click() {
    const int64_t n = int64_t(prog(*this).g.gViewerBill) - 1;
    if (n < 1) return;
    showBillAt(n);
}

void sales::EsCommand2_Click() {
    const W_SERAFO1& g = prog(*this).g;
    const int64_t n = int64_t(g.gViewerBill) + 1;
    if (n > int64_t(g.gViewerBillLimit) - 1) return;
    showBillAt(n);
}

}  // namespace tav
