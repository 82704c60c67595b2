// The day's files as a damaged or foreign file can hold them, through the screens that read them:
// the sales screen with its type lists, bill viewer and retrieved-orders panel, the recall by
// bill and by telephone number, the calling-back window, and the day-end report's counting and
// text. A small shop is laid out and started once; each input becomes orders.dat, re.dat and
// callback.dat (its parts split by a line "|||"), and the screens run over them headless (every
// message box takes its first button). Whatever the bytes: nothing faults, the sales report's
// figures are the checked figures of its bills, and no damaged time shows as minutes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "back_office/dayend_report.h"
#include "bills/bills.h"
#include "bills/day_bills.h"
#include "bills/sales.h"
#include "customers/Form4.h"
#include "customers/customers.h"
#include "customers/frmCustomerCallingBack.h"
#include "demo_shop/demo_shop.h"
#include "forms.h"
#include "order_screen/Form1.h"
#include "platform/files/paths.h"
#include "platform/forms/forms.h"
#include "platform/forms/user_input.h"
#include "platform/print/printer.h"
#include "platform/system/clock.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace {

namespace fs = std::filesystem;
using namespace tav;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Letting events run moves the clock on.
class Host final : public forms::ScriptedHost {
public:
    explicit Host(sys::FixedClock& c) : clock_(c) {}
    void pumpEvents() override { clock_.advance(1); }

private:
    sys::FixedClock& clock_;
};

struct Station {
    fs::path root;
    sys::FixedClock clock{sys::DateTime{2026, 5, 14, 18, 35, 0, 0}};
    Host host{clock};
    std::unique_ptr<files::PathResolver> paths;
    print::CaptureSink sink;
    Platform platform;
    std::unique_ptr<Program> program;
};

Station& station() {
    static Station* s = [] {
        auto* st = new Station;
        char tmpl[] = "/tmp/tavolena-fuzz-day-files-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made) std::abort();
        st->root = made;
        demo::Options o;
        o.force = true;
        o.year = 2026, o.month = 5, o.day = 14;
        std::string error;
        if (!demo::layOutDemoShop(st->root, o, &error)) {
            std::fprintf(stderr, "the demo shop could not be laid out: %s\n", error.c_str());
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(s->root, ec);
        });
        st->paths = std::make_unique<files::PathResolver>(st->root);
        st->platform.clock = &st->clock;
        st->platform.host = &st->host;
        st->platform.paths = st->paths.get();
        st->platform.printerSink = &st->sink;
        st->platform.anotherCopyRunning = [] { return false; };
        st->platform.startProcess = [](const std::string&, const std::vector<std::string>&, std::string*) { return true; };
        st->platform.powerOff = [] { return true; };
        st->program = std::make_unique<Program>(st->platform);
        registerForms(*st->program);
        st->program->form<Form1>();
        return st;
    }();
    return *s;
}

void writeAll(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The part of the input before the next "|||" line (or all of the rest).
std::string_view nextPart(std::string_view& input) {
    static constexpr std::string_view kSplit = "\n|||\n";
    const size_t at = input.find(kSplit);
    const std::string_view part = input.substr(0, at);
    input.remove_prefix(at == std::string_view::npos ? input.size() : at + kSplit.size());
    return part;
}

void click(forms::CommandButton& b) { (void)forms::user::click(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Station& st = station();
    Program& p = *st.program;
    W_SERAFO1& g = p.g;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string orders = g.gDataDir + "orders.dat", re = g.gDataDir + "re.dat",
                      callback = g.gDataDir + "callback.dat";
    writeAll(p.host(orders), nextPart(input));
    writeAll(p.host(re), nextPart(input));
    writeAll(p.host(callback), input);
    st.host.clear();

    // The figures as both reports must take them.
    vb::MoneySum all, deliveries;
    int soundDeliveries = 0;
    std::string firstPhone;
    ForEachBill(p, orders, [&](int64_t, const OrderRecordView& bill) {
        const BillFigures f = CheckBillFigures(bill);
        if (firstPhone.empty()) firstPhone = vb::Trim(OrderRecord::clean(bill.Phone()));
        if (f.type == BillType::None || !f.damage.empty()) return true;
        check(f.total >= -kMaxBillAmount && f.total <= kMaxBillAmount);
        all += f.total;
        if (f.type == BillType::Delivery) deliveries += f.total, ++soundDeliveries;
        return true;
    });

    // The sales screen: the opening, the type lists, the viewer's arrows, the retrieved orders.
    Form1& f1 = p.form<Form1>();
    f1.setEnabled(false);
    OpenSalesReport(p);
    sales& s = p.form<sales>();
    check(s.delivery.ListCount() == soundDeliveries);
    check(s.DELIVERYSALES.Caption() == vb::FormatMoney(deliveries.value));
    check(s.TOTALSALESLABEL.Caption() == vb::FormatMoney(all.value));
    for (forms::CommandButton* b : {&s.walkin, &s.pickup, &s.deliverybutton, &s.EsCommand1, &s.EsCommand1,
                                    &s.EsCommand2, &s.EsCommand2, &s.Command1})
        click(*b);
    for (int i = 0; i < s.List1.ListCount() && i < 4; ++i) s.List1.setListIndex(i);
    click(s.DBPUSH1);

    // The day-end report's figures and text.
    DayEndFigures day;
    ForEachBill(p, orders, [&](int64_t n, const OrderRecordView& bill) {
        CountDayEndBill(day, n, bill, g.gTax1Rate, g.gTax2Rate);
        return true;
    });
    if (day.fits) (void)DayEndReportText(day, DayEndReportInputs{});
    (void)GoOnWithDamagedBills(p, day);

    // The calling-back list, the calling-back window and the recall.
    try {
        ReadCallbackList(p, callback);
    } catch (const FileError&) {
    }
    (void)InCallbackList(g.gCallbackList, firstPhone);
    if (!firstPhone.empty() && ShowCustomerCallingBack(p, firstPhone)) {
        const std::string shown = p.form<frmCustomerCallingBack>().lblTimeSince.Caption();
        if (shown.size() > 8 && shown.compare(shown.size() - 8, 8, " Minutes") == 0) {
            const int64_t minutes = vb::ValInteger(shown);
            check(minutes > -1440 && minutes < 1440);
        }
        p.form<frmCustomerCallingBack>().Hide();
    }
    Form4& f4 = p.form<Form4>();
    for (const std::string& request : {std::string("0"), std::string("1"), firstPhone}) {
        if (request.empty()) continue;
        f4.Text2.setText(request);
        RetrieveOrder(p);
        ResetOrderEntry(p);
    }
    return 0;
}
