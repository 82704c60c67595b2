// Entering a bill (the Print action: record under the lock, the bill text to the printer port,
// the calling-back list, the last-order file, the reset) into a day that already holds 100 or
// 32,000 bills (orders.dat and callback.dat of the scale fixture, bench/day_of_bills.h), on the
// demo shop. Target: under 5 ms besides the flush to disk, and the same at both sizes.
//   BM_EnterBill/disk   the shop in the temporary folder: every write is flushed to the disk
//   BM_EnterBill/tmpfs  the shop in /dev/shm, where a flush costs nothing: the program's own work
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench_station.h"
#include "day_of_bills.h"
#include "bills/bills.h"
#include "customers/Form4.h"

namespace fs = std::filesystem;

namespace {

void BM_EnterBill(benchmark::State& state) {
    const int bills = int(state.range(0));
    const bool tmpfs = state.range(1) == 1;
    const fs::path base = tmpfs && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path root = tav::bench::layOutShop(tmpfs ? "tav-bench-bills-shm" : "tav-bench-bills-disk", false, base);
    {
        tav::bench::Machine machine(root);
        auto started = machine.start();
        tav::Program& program = *started;
        auto& host = machine.host;
        auto& f1 = program.form<tav::Form1>();
        auto& f4 = program.form<tav::Form4>();
        auto& g = program.g;
        g.gUseWindowsPrinter = "no";
        g.gPrinterPortPath = "LPT1";
        g.gSaveLastOrder = "yes";

        // The day's bills, and its calling-back list.
        const fs::path orders = program.host(g.gDataDir + "orders.dat");
        const fs::path callback = program.host(g.gDataDir + "callback.dat");
        std::ofstream(orders, std::ios::binary | std::ios::trunc) << tav::bench::dayOfBills(bills);
        // The list only grows, as it does all day: each entry adds its line.
        std::ofstream(callback, std::ios::binary | std::ios::trunc) << tav::bench::callbackListOf(bills);
        const auto full = fs::file_size(orders);

        for (auto _ : state) {
            state.PauseTiming();
            fs::resize_file(orders, full);
            f4.Label17.setCaption("DELIVERY");
            f4.phonenum.setText("5551234");
            f4.nametxt.setText("Ann Lee");
            f4.address.setText("12 Elm St");
            f4.Hide();
            f1.setEnabled(true);
            for (int i = 0; i < 12; ++i) f1.AddOrderLine(i % 3 ? "  PEPPERONI" : " LARGE", i % 3 ? "1.50" : "12.50");
            f1.RefreshOrderTotal();
            state.ResumeTiming();

            f1.print_Click();

            state.PauseTiming();
            if (fs::file_size(orders) != full + tav::OrderRecord::kLength || !host.messages().empty()) {
                state.SkipWithError("the bill was not saved as the day's next bill");
                break;
            }
            state.ResumeTiming();
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_EnterBill)
    ->ArgsProduct({{100, 32000}, {0, 1}})
    ->ArgNames({"bills", "tmpfs"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
