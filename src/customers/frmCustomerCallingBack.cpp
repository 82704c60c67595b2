#include "customers/frmCustomerCallingBack.h"

#include <string_view>

#include "bills/bills.h"
#include "bills/day_bills.h"
#include "customers/Form4.h"
#include "customers/customers.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {
// The text of a stored field without its trailing blanks (zero bytes read as blanks).
std::string stored(const std::string& field) {
    std::string s = field;
    for (char& c : s)
        if (c == '\0') c = ' ';
    return vb::RTrim(s);
}

// The leading number of a stored text after its trailing blanks are removed.
double numberOf(const std::string& field) { return vb::Val(stored(field)); }
}  // namespace

frmCustomerCallingBack::frmCustomerCallingBack(Application& app) : Form(app, "frmCustomerCallingBack") {
    setCaption("Customer Calling Back");
    setBorderStyle(1);
    setControlBox(false);
    setShowInTaskbar(false);
    setStartUpPosition(2);
    Move(0, 0, 6000, 3900);
    setBackColor(colors::ButtonFace);

    struct Row {
        Label* caption;
        const char* text;
        Label* value;
    };
    const Row rows[] = {{&Label1, "Phone Number ", &lblPhoneNumber},
                        {&Label2, "Bill Number", &lblBillNumber},
                        {&Label3, "Order Type", &lblOrderType},
                        {&Label4, "Name", &lblCustomerName},
                        {&Label5, "Address", &lblCustomerAddress},
                        {&Label6, "Time Since Order", &lblTimeSince}};
    int top = 180;
    for (const Row& r : rows) {
        r.caption->setCaption(r.text);
        r.caption->Move(180, top, 1815, 315);
        r.caption->setFontBold(true);
        r.caption->setTransparent(true);
        r.value->Move(2100, top, 3615, 315);
        r.value->setBorderStyle(1);
        r.value->setBackColor(colors::White);
        r.value->setFontBold(true);
        r.value->setFontSize(9.75);
        top += 420;
    }
    lblTimeSince.setForeColor(colors::Red);

    cmdRetrieveOrder.setCaption("Retrieve Order");
    cmdRetrieveOrder.Move(1320, 2820, 1815, 615);
    cmdClose.setCaption("Close");
    cmdClose.Move(3360, 2820, 1815, 615);
    for (CommandButton* b : {&cmdRetrieveOrder, &cmdClose}) b->setFontBold(true);

    cmdRetrieveOrder.Click = [this] { RetrieveCallingBackOrder(prog(*this)); };
    cmdClose.Click = [this] { cmdClose_Click(); };
}

// Close: back to the panel, which keeps the number and the type; the number's next lookup
// searches the customer database.
void frmCustomerCallingBack::cmdClose_Click() {
    Program& p = prog(*this);
    p.g.gCallerIdActive = "false";
    Hide();
    p.form<Form4>().SetFocus();
}

std::optional<int> MinutesSinceOrder(std::string_view timeEntered, int nowHour, int nowMinute) {
    const std::optional<int> entered = MinuteOfDay(timeEntered);
    if (!entered) return std::nullopt;
    return (nowHour * 60 + nowMinute) - *entered;
}

std::optional<Color> ElapsedTimeColor(int minutes) {
    if (minutes < 0) return std::nullopt;
    if (minutes <= 35) return colors::Green;
    if (minutes <= 50) return colors::Yellow;
    return colors::Red;
}

bool ShowCustomerCallingBack(Program& p, const std::string& phone) {
    const double wanted = vb::Val(vb::RTrim(phone));
    if (wanted <= 0) return false;
    const std::string path = p.g.gDataDir + "orders.dat";
    if (!p.fs().exists(path)) return false;
    // Read under a shared lock, record by record up to the first bill of the number: a bill that
    // another station is writing is waited for briefly; a file that stays locked or cannot be
    // read shows nothing and the lookup goes on.
    int64_t found = 0;
    OrderRecord order;
    if (!ForEachBill(p, path, [&](int64_t n, const OrderRecordView& bill) {
            if (numberOf(std::string(bill.Phone())) != wanted) return true;
            found = n;
            order = bill.record();
            return false;
        }))
        return false;
    if (found == 0) return false;
    p.g.gCustomerOnFile = kTrue;

    const sys::DateTime now = p.now();
    // A damaged time names the bill; it never shows as minutes nor colours the panel.
    const std::optional<int> minutes = MinutesSinceOrder(order.TimeEntered, now.hour, now.minute);

    frmCustomerCallingBack& w = p.form<frmCustomerCallingBack>();
    w.lblBillNumber.setCaption(vb::Str(found));
    w.lblPhoneNumber.setCaption(stored(order.Phone));
    w.lblOrderType.setCaption(stored(order.OrderType));
    w.lblCustomerName.setCaption(stored(order.CustomerName));
    w.lblCustomerAddress.setCaption(stored(order.Address));
    w.lblTimeSince.setCaption(minutes ? std::to_string(*minutes) + " Minutes" : DamagedTimeText(found));
    if (minutes)
        if (auto c = ElapsedTimeColor(*minutes)) p.form<Form4>().Label4.setForeColor(*c);
    w.Show();
    return true;
}

void RetrieveCallingBackOrder(Program& p) {
    Form4& f4 = p.form<Form4>();
    p.form<frmCustomerCallingBack>().Hide();
    f4.Text2.setText(f4.phonenum.Text());
    f4.phonenum.setText("");
    p.g.gRetrieveOnFocus = "true";
    f4.Text2.SetFocus();
}

}  // namespace tav
