// Recalling an order by bill number, telephone number or "0" (the day's last bill), and the
// retrieved-order log of the retrieve watch.
#include <cstdio>
#include <system_error>

#include "bills/bills.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/files/record_file.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {

constexpr Color kGreen = 0x00FF00;   // RGB(0, 255, 0)
constexpr Color kYellow = 0x00FFFF;  // RGB(255, 255, 0)
constexpr Color kRed = 0x0000FF;     // RGB(255, 0, 0)

// Hours and minutes of a stored time ("17:45", also "5:45 PM"); false when it holds none.
bool minutesOfDay(const std::string& stored, int& minutes) {
    const std::string t = vb::UCase(OrderRecord::clean(stored));
    int h = 0, m = 0;
    char rest[8] = {0};
    const int got = std::sscanf(t.c_str(), "%d:%d %7s", &h, &m, rest);
    if (got < 2 || h < 0 || h > 23 || m < 0 || m > 59) return false;
    if (got == 3) {
        const std::string ampm = rest;
        if (ampm == "PM" && h < 12) h += 12;
        if (ampm == "AM" && h == 12) h = 0;
    }
    minutes = h * 60 + m;
    return true;
}

// The plain decimal text of an amount: 12.5, 100, 23.99, 0.5, -3.
std::string plainAmount(Money m) {
    const std::string s = vb::Trim(vb::StrMoney(m));
    if (!s.empty() && s[0] == '.') return "0" + s;
    if (s.size() > 1 && s[0] == '-' && s[1] == '.') return "-0" + s.substr(1);
    return s;
}

void orderFileProblem(Program& p, const std::string& error) {
    p.MsgBox("Unable to read the day's orders. Please try again in a moment.\n" + error, Buttons::OK, "ERROR");
}

}  // namespace

void AppendRetrievedOrder(Program& p, const OrderRecord& order, int64_t recordNo) {
    RetrievedOrderRecord e;
    // The bill number as recall found it (bills past 999 keep all their digits here).
    e.BillNo = recordNo >= 1000 ? std::to_string(recordNo) : OrderRecord::clean(order.BillNo);
    e.Phone = order.Phone;
    e.CustomerName = order.CustomerName;
    e.Address = order.Address;
    e.Address2 = order.Address2;
    e.OrderType = order.OrderType;
    e.TimeEntered = vb::Left(vb::Trim(order.TimeEntered), 8);
    e.Total = vb::Left(plainAmount(order.Total), 6);
    for (int r = 0; r < OrderRecord::kRows - 1; ++r) {
        const std::string text = vb::Trim(order.Lines[r][OrderRecord::kTextColumn]);
        e.Lines[r][1] = text;
        e.Lines[r][2] = order.Lines[r][OrderRecord::kPriceColumn];
        if (text == "end") break;
    }

    const std::string path = p.g.gDataDir + "re.dat";
    const auto host = p.host(path);
    // The entry number: the length in entries, rounded (a half to the even neighbour), plus 1.
    int64_t entry = 1;
    std::error_code ec;
    const auto len = std::filesystem::exists(host, ec) ? std::filesystem::file_size(host, ec) : 0;
    if (!ec && len > 0) {
        const int64_t rl = int64_t(RetrievedOrderRecord::kLength);
        const int64_t whole = int64_t(len) / rl, rest = int64_t(len) % rl;
        const bool up = 2 * rest > rl || (2 * rest == rl && whole % 2 == 1);
        entry = whole + (up ? 1 : 0) + 1;
    }
    if (auto f = files::RecordFile::open(host, RetrievedOrderRecord::kLength)) f->put(entry, e.encode());
}

void RetrieveOrder(Program& p) {
    W_SERAFO1& g = p.g;
    Form1& f1 = p.form<Form1>();
    Form4& f4 = p.form<Form4>();

    // 1. An order in progress.
    if (f1.List2.ListCount() >= 1) {
        p.MsgBox("Unable to retrieve order while ordering in progress.", Buttons::OK, "ERROR");
        return;
    }
    // 2. "0": the day's last bill.
    if (f4.Text2.Text() == "0") {
        std::string error;
        int16_t next = 0;
        // Another station's save holds the file only for a moment: ask again a few times.
        for (int tries = 0; tries < 3 && (next = NextBillNumber(p, int16_t(OrderRecord::kLength), &error)) == 0; ++tries)
            p.DoEvents();
        if (next == 0) {
            orderFileProblem(p, error);
            return;
        }
        if (next > 1) f4.Text2.setText(std::to_string(next - 1));
    }
    // 3. Refusal.
    if (vb::Val(f4.Text2.Text()) <= 0 || g.gEditingOrder == 1) {
        p.MsgBox("Unable to retrieve order.\nInvalid Phone/Bill number or order already in retrieve mode.", Buttons::OK);
        return;
    }

    // 4. Search: the lowest record whose bill number or telephone number is the request. The
    // bill number is the record number (BillNo holds only three digits of bills past 999).
    g.gEditingOrder = 1;
    const double request = vb::Val(vb::Trim(f4.Text2.Text()));
    std::vector<OrderRecord> records;
    std::string error;
    if (!ReadOrderFile(p, g.gDataDir + "orders.dat", records, &error)) {
        g.gEditingOrder = 0;
        orderFileProblem(p, error);
        return;
    }
    int64_t found = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const OrderRecord& r = records[i];
        if (r.isEmpty()) continue;
        const int64_t recordNo = int64_t(i) + 1;
        if (double(recordNo) == request || vb::Val(OrderRecord::clean(r.Phone)) == request) {
            found = recordNo;
            break;
        }
    }
    // 6. Not found.
    if (found == 0) {
        g.gEditingOrder = 0;
        // A bill whose record is cut short (the file ends inside it) is damaged, not missing.
        const std::string path = g.gDataDir + "orders.dat";
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(p.host(path), ec);
        if (!ec && bytes % OrderRecord::kLength != 0 && request == double(records.size() + 1))
            p.MsgBox("Unable to retrieve bill " + f4.Text2.Text() + ": its record in " + path +
                         " is short (damaged). The other bills are kept.",
                     Buttons::OK, "ERROR");
        f4.Text2.setText("");
        return;
    }
    const OrderRecord& rec = records[size_t(found - 1)];

    // 5. Found: the customer is on file; the watch logs the recall.
    g.gCustomerOnFile = -1;
    if (g.gRetrieveWatch == 1) AppendRetrievedOrder(p, rec, found);

    // 7. Record numbers.
    g.gPrevRetrievedRecNo = g.gRetrievedRecNo;
    g.gRetrievedRecNo = int32_t(found);

    // 8. Order lines, up to the "end" row.
    for (int r = 0; r < OrderRecord::kRows - 1; ++r) {
        const std::string text = OrderRecord::clean(rec.Lines[r][OrderRecord::kTextColumn]);
        if (text == "end") break;
        f1.List2.AddItem(text);
        f1.List1.AddItem(OrderRecord::clean(rec.Lines[r][OrderRecord::kPriceColumn]));
    }

    // 9. Payment.
    f4.Option1.setValue(true);
    const std::string pay = rec.Payment.substr(0, 1);
    if (pay == "1")
        f4.VISA.setValue(true);
    else if (pay == "2")
        f4.MASTERCARD.setValue(true);
    else if (pay == "3")
        f4.AMEX.setValue(true);
    else if (pay == "4")
        f4.radInterac.setValue(true);

    // 10. Bill number and customer.
    g.gEditBillNo = int32_t(found);
    g.gEditBillAsRead = rec;
    f4.billnumberlabel.setCaption(std::to_string(found));
    f4.phonenum.setText(OrderRecord::clean(rec.Phone));
    f4.nametxt.setText(OrderRecord::clean(rec.CustomerName));
    f4.address.setText(OrderRecord::clean(rec.Address));
    f4.secaddress.setText(OrderRecord::clean(rec.Address2));
    f4.comment.setCaption(OrderRecord::clean(rec.Comment));
    f4.Label17.setCaption(OrderRecord::clean(rec.OrderType));

    // 11. Minutes since the order was entered (by the clock only: past midnight it is negative
    // and the colour stays).
    int entered = 0;
    if (minutesOfDay(rec.TimeEntered, entered)) {
        const sys::DateTime now = p.now();
        const int m = now.hour * 60 + now.minute - entered;
        if (m >= 0 && m <= 35)
            f4.Label4.setForeColor(kGreen);
        else if (m >= 35 && m <= 50)
            f4.Label4.setForeColor(kYellow);
        else if (m > 50)
            f4.Label4.setForeColor(kRed);
        f4.Label4.setCaption(std::to_string(m) + " Minutes");
    } else {
        f4.Label4.setCaption("");
    }

    // 12. Total (none, with a message, when the recalled prices add up to more than can be
    // counted).
    f1.RefreshOrderTotal();

    // 13. Finish.
    f4.Text2.setText("");
    f4.Label2.setVisible(true);
    f4.Label4.setVisible(true);
    const std::string type = OrderRecord::clean(rec.OrderType);
    if (type == "PICK UP" || type == "WALK IN")
        f4.nametxt.SetFocus();
    else
        f4.address.SetFocus();
}

}  // namespace tav
