// The back office over a day of 999 bills on the demo shop (sales history on, orders archived):
//   BM_DayEnd        from the password's Ok to the program's end: the report, the day in the
//                    sales history, the archive, the day's files cleared. Goal: under 200 ms
//                    besides the flushes to disk (the tmpfs run, where a flush costs nothing).
//   BM_OpenSales     from the password's Ok to the sales screen filled: the delivery list, the
//                    sums and the last bill in the viewer. Goal: under 20 ms.
// Each runs with the shop in the temporary folder (disk) and in /dev/shm (tmpfs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "back_office/day_end.h"
#include "back_office/password.h"
#include "bench_station.h"
#include "program/order_record.h"
#include "bills/sales.h"
#include "customers/Form4.h"
#include "platform/forms/user_input.h"
#include "program/vb.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr int kBills = 999;

// A day's bills: the three order types in turn, pizzas with toppings, drinks and sides.
std::string dayOfBills() {
    std::string bytes;
    static const char* const types[] = {"DELIVERY", "PICK UP", "WALK IN"};
    static const char* const sizes[] = {" SMALL", " MEDIUM", " LARGE", " EXTRA LARGE"};
    for (int n = 1; n <= kBills; ++n) {
        OrderRecord r;
        r.BillNo = vb::Fixed(std::to_string(n % 1000), 3);
        r.Phone = vb::Fixed("555" + std::to_string(1000 + n), 11);
        r.CustomerName = vb::Fixed("CUSTOMER " + std::to_string(n), OrderRecord::kNameWidth);
        r.Address = vb::Fixed(std::to_string(n) + " MAIN ST", OrderRecord::kAddressWidth);
        r.OrderType = vb::Fixed(types[n % 3], 15);
        const int lines = 3 + n % 9;
        Money sub = 0;
        for (int i = 0; i < lines; ++i) {
            const bool size = i % 4 == 0;
            const std::string price = size ? "12.50" : "1.75";
            r.Lines[size_t(i)][OrderRecord::kTextColumn] =
                vb::Fixed(size ? sizes[(n + i) % 4] : "  PEPPERONI", 21);
            r.Lines[size_t(i)][OrderRecord::kPriceColumn] = vb::Fixed(price, 21);
            sub += vb::ValMoney(price);
        }
        r.Lines[size_t(lines)][OrderRecord::kTextColumn] = vb::Fixed("end", 21);
        r.Lines[size_t(lines)][OrderRecord::kPriceColumn] = vb::Fixed("0.00", 21);
        r.Total = sub + sub * 13 / 100;
        r.TimeEntered = vb::Fixed("18:" + std::to_string(10 + n % 50), 10);
        r.Payment = "0";
        bytes += r.encode();
    }
    return bytes;
}

fs::path baseFor(bool tmpfs) {
    return tmpfs && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// A demo shop with its day of bills; the station's sales history kept aside to be put back.
struct Shop {
    explicit Shop(bool tmpfs)
        : root(bench::layOutShop(tmpfs ? "tav-bench-back-office-shm" : "tav-bench-back-office-disk", false,
                                 baseFor(tmpfs))),
          bills(dayOfBills()) {
        bench::Machine m(root);
        data = m.paths.resolve("c:\\tavolena\\data\\");
        local = m.paths.resolve("c:\\tavolena\\quintaro\\");
        fs::copy_file(local / "sales.mdb", root / "sales-pristine.mdb");
    }
    ~Shop() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The day as it stands before its day end.
    void layOutDay() {
        std::ofstream(data / "orders.dat", std::ios::binary | std::ios::trunc) << bills;
        fs::copy_file(root / "sales-pristine.mdb", local / "sales.mdb", fs::copy_options::overwrite_existing);
        std::error_code ec;
        fs::remove(data / "sales" / "20260514.dat", ec);
    }
    fs::path root, data, local;
    std::string bills;
};

// The order screen as it stands while an order is taken, a manager's menu chosen and the
// password typed: the prompt waits for its Ok.
void askPassword(Program& p, forms::Menu& menu) {
    Form1& f1 = p.form<Form1>();
    p.form<Form4>().Hide();
    f1.setEnabled(true);
    f1.ENTERORDER.SetFocus();
    forms::user::chooseMenu(menu);
    forms::user::typeText(p.form<password>().Text1, "1234");
}

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_DayEnd(benchmark::State& state) {
    Shop shop(state.range(0) == 1);
    for (auto _ : state) {
        shop.layOutDay();
        bench::Machine m(shop.root);
        auto program = m.start();
        askPassword(*program, program->form<Form1>().dayendreport);
        m.host.clear();
        m.sink.jobs.clear();
        m.host.queueAnswer(forms::Answer::Yes);  // Do Day End?
        m.host.queueModalStep([&] { forms::user::click(program->form<frmDate>().EsCommand1); });
        m.host.queueAnswer(forms::Answer::No);  // Exit Windows ?
        bool ended = false;
        const auto t0 = std::chrono::steady_clock::now();
        try {
            forms::user::click(program->form<password>().passwordok);
        } catch (const forms::ProgramEnded&) {
            ended = true;
        }
        state.SetIterationTime(seconds(t0));
        if (!ended || m.sink.jobs.size() != 1 || m.host.messages().size() != 2 || fs::exists(shop.data / "orders.dat") ||
            fs::file_size(shop.data / "sales" / "20260514.dat") != shop.bills.size()) {
            state.SkipWithError("the day end did not close the day");
            break;
        }
    }
}
BENCHMARK(BM_DayEnd)->Arg(0)->Arg(1)->ArgName("tmpfs")->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_OpenSales(benchmark::State& state) {
    Shop shop(state.range(0) == 1);
    shop.layOutDay();
    bench::Machine m(shop.root);
    auto program = m.start();
    sales& screen = program->form<sales>();
    for (auto _ : state) {
        askPassword(*program, program->form<Form1>().salesreport);
        m.host.clear();
        const auto t0 = std::chrono::steady_clock::now();
        forms::user::click(program->form<password>().passwordok);
        state.SetIterationTime(seconds(t0));
        if (!screen.Visible() || screen.delivery.ListCount() != kBills / 3 || !m.host.messages().empty() ||
            screen.Label13.Caption() != "BILL # 999") {
            state.SkipWithError("the sales screen did not open on the day's bills");
            break;
        }
        forms::user::click(screen.DBPUSH1);  // Close
    }
}
BENCHMARK(BM_OpenSales)->Arg(0)->Arg(1)->ArgName("tmpfs")->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
