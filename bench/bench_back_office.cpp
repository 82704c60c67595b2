// The back office over a day of bills on the demo shop (sales history on, orders archived), at
// 999 bills and at 32,767 (the most a day can number, the scale fixture of bench/day_of_bills.h):
//   BM_DayEnd        from the password's Ok to the program's end: the report, the day in the
//                    sales history, the archive, the day's files cleared. Goal: under 200 ms
//                    besides the flushes to disk (the tmpfs run, where a flush costs nothing).
//   BM_OpenSales     from the password's Ok to the sales screen filled: the delivery list, the
//                    sums and the last bill in the viewer. Goal: under 20 ms at 999 bills, under
//                    100 ms at 32,767.
// Each runs with the shop in the temporary folder (disk) and in /dev/shm (tmpfs). The counters
// peak_MB and after_MB are the resident memory above the started program's (idle), at its
// highest during the step and after it (the sales screen closed, the ended program gone).
// Goal: both under 50 MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "back_office/day_end.h"
#include "back_office/password.h"
#include "bench_station.h"
#include "day_of_bills.h"
#include "program/order_record.h"
#include "bills/sales.h"
#include "customers/Form4.h"
#include "platform/forms/user_input.h"
#include "program/vb.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

fs::path baseFor(bool tmpfs) {
    return tmpfs && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// A demo shop with its day of bills; the station's sales history kept aside to be put back.
struct Shop {
    Shop(bool tmpfs, int count)
        : root(bench::layOutShop(tmpfs ? "tav-bench-back-office-shm" : "tav-bench-back-office-disk", false,
                                 baseFor(tmpfs))),
          bills(bench::dayOfBills(count)) {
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
    Shop shop(state.range(1) == 1, int(state.range(0)));
    double peak = 0, after = 0;
    for (auto _ : state) {
        shop.layOutDay();
        bench::Machine m(shop.root);
        auto program = m.start();
        const double idle = bench::residentMB();
        askPassword(*program, program->form<Form1>().dayendreport);
        m.host.clear();
        m.sink.jobs.clear();
        m.host.queueAnswer(forms::Answer::Yes);  // Do Day End?
        m.host.queueModalStep([&] { forms::user::click(program->form<frmDate>().EsCommand1); });
        m.host.queueAnswer(forms::Answer::No);  // Exit Windows ?
        bool ended = false;
        bench::resetPeakMemory();
        const auto t0 = std::chrono::steady_clock::now();
        try {
            forms::user::click(program->form<password>().passwordok);
        } catch (const forms::ProgramEnded&) {
            ended = true;
        }
        state.SetIterationTime(seconds(t0));
        peak = std::max(peak, bench::peakResidentMB() - idle);
        program.reset();
        after = std::max(after, bench::residentMB() - idle);
        if (!ended || m.sink.jobs.size() != 1 || m.host.messages().size() != 2 || fs::exists(shop.data / "orders.dat") ||
            fs::file_size(shop.data / "sales" / "20260514.dat") != shop.bills.size()) {
            state.SkipWithError("the day end did not close the day");
            break;
        }
    }
    state.counters["peak_MB"] = peak;
    state.counters["after_MB"] = after;
}
BENCHMARK(BM_DayEnd)
    ->ArgsProduct({{999, 32767}, {0, 1}})
    ->ArgNames({"bills", "tmpfs"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_OpenSales(benchmark::State& state) {
    const int bills = int(state.range(0));
    Shop shop(state.range(1) == 1, bills);
    shop.layOutDay();
    bench::Machine m(shop.root);
    auto program = m.start();
    sales& screen = program->form<sales>();
    const double idle = bench::residentMB();
    double peak = 0, after = 0;
    for (auto _ : state) {
        askPassword(*program, program->form<Form1>().salesreport);
        m.host.clear();
        bench::resetPeakMemory();
        const auto t0 = std::chrono::steady_clock::now();
        forms::user::click(program->form<password>().passwordok);
        state.SetIterationTime(seconds(t0));
        peak = std::max(peak, bench::peakResidentMB() - idle);
        if (!screen.Visible() || screen.delivery.ListCount() != bills / 3 || !m.host.messages().empty() ||
            screen.Label13.Caption() != "BILL #" + vb::Str(int64_t(bills))) {
            state.SkipWithError("the sales screen did not open on the day's bills");
            break;
        }
        forms::user::click(screen.DBPUSH1);  // Close
        after = std::max(after, bench::residentMB() - idle);
    }
    state.counters["peak_MB"] = peak;
    state.counters["after_MB"] = after;
}
BENCHMARK(BM_OpenSales)
    ->ArgsProduct({{999, 32767}, {0, 1}})
    ->ArgNames({"bills", "tmpfs"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
