// Touches on the order screen of a started demo shop, through the control model to the total
// in Label7. Target: a touch under 100 microseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_station.h"
#include "customers/Form4.h"
#include "demo_shop/demo_shop.h"
#include "order_screen/Form1.h"
#include "platform/files/paths.h"
#include "platform/forms/forms.h"
#include "platform/forms/user_input.h"
#include "platform/print/printer.h"
#include "program/program.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

// One started program for all benchmarks, with the order screen open for an order.
struct Station : bench::Station {
    Station() : bench::Station("tav-bench-order", false) {
        Form1& f1 = form<Form1>();
        form<Form4>().Hide();
        f1.setEnabled(true);
        f1.ENTERORDER.SetFocus();
    }
    Form1& f1() { return program->form<Form1>(); }
    void order(int lines) {
        f1().List2.Clear();
        f1().List1.Clear();
        for (int i = 0; i < lines; ++i) f1().AddOrderLine("LINE " + std::to_string(i), "1.25");
        f1().RefreshOrderTotal();
    }
};

Station* gStation = nullptr;

Station& station() {
    if (!gStation) gStation = new Station;
    return *gStation;
}

// A topping button on the Pizza page: the 21st line (the page takes no more), priced by size
// and count, and the total of all lines in Label7. The line is taken off again each round.
void BM_PizzaButtonTouch(benchmark::State& state) {
    Station& s = station();
    s.order(20);
    Form1& f = s.f1();
    for (auto _ : state) {
        forms::user::click(f.DBPUSH1(27));
        f.List2.RemoveItem(20);
        f.List1.RemoveItem(20);
    }
    benchmark::DoNotOptimize(f.Label7.Caption());
    if (f.LineCount() != 20) state.SkipWithError("the button did not add its line");
}
BENCHMARK(BM_PizzaButtonTouch)->Unit(benchmark::kMicrosecond);

// An order of 39 lines (the item buttons refuse from 21): a tap on the last line's text deletes
// it and Label7 shows the total of 38 lines; the line is put back each round.
void BM_DeleteTapOn39Lines(benchmark::State& state) {
    Station& s = station();
    s.order(39);
    Form1& f = s.f1();
    for (auto _ : state) {
        forms::user::tapRow(f.List2, 38);
        f.AddOrderLine("LINE 38", "1.25");
    }
    if (f.LineCount() != 39) state.SkipWithError("the tap did not delete its line");
}
BENCHMARK(BM_DeleteTapOn39Lines)->Unit(benchmark::kMicrosecond);

// The total alone over 39 lines, both taxes, formatted into Label7.
void BM_RefreshTotal39Lines(benchmark::State& state) {
    Station& s = station();
    s.order(39);
    for (auto _ : state) s.f1().RefreshOrderTotal();
    benchmark::DoNotOptimize(s.f1().Label7.Caption());
}
BENCHMARK(BM_RefreshTotal39Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gStation;  // before the statics go
    return 0;
}
