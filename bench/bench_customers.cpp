// The customer panel on the large demo shop (100,000 customers, 5,000 streets): a telephone
// lookup through the panel's Search, and the street completion of one typed letter.
// Target: under 1 ms each.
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

// One started program on the large demo shop, the panel open for a delivery order.
struct Station : bench::Station {
    Station() : bench::Station("tav-bench-customers", true) { forms::user::click(f4().dbpush6); }
    Form4& f4() { return form<Form4>(); }
};

Station& station() {
    static Station s;
    return s;
}

// A customer of name.mdb, deep in its 100,000 rows: found, counted and saved.
void BM_PhoneLookupFound(benchmark::State& state) {
    Station& s = station();
    Form4& f4 = s.f4();
    for (auto _ : state) {
        f4.phonenum.setText("9212908");
        forms::user::click(f4.dbpushpic4);
        benchmark::DoNotOptimize(f4.pcalls.Caption());
    }
    if (f4.Label19.Caption() != "Customer Found !!!") state.SkipWithError("the customer was not found");
}
BENCHMARK(BM_PhoneLookupFound)->Unit(benchmark::kMicrosecond);

// A number nobody has: the whole lookup without the count's write.
void BM_PhoneLookupNotFound(benchmark::State& state) {
    Station& s = station();
    Form4& f4 = s.f4();
    for (auto _ : state) {
        f4.phonenum.setText("9990000");
        forms::user::click(f4.dbpushpic4);
    }
    if (f4.Label19.Caption() != "Customer Not Found!!!") state.SkipWithError("a customer was found");
}
BENCHMARK(BM_PhoneLookupNotFound)->Unit(benchmark::kMicrosecond);

// The count's save alone (edit and update of the found record, flushed to disk): the part of a
// found lookup that the disk sets.
void BM_CountSave(benchmark::State& state) {
    Station& s = station();
    Form4& f4 = s.f4();
    f4.phonenum.setText("9212908");
    forms::user::click(f4.dbpushpic4);
    db::Recordset& rs = s.program->form<Form1>().Data4.recordset();
    int n = 0;
    for (auto _ : state) {
        rs.Edit();
        rs.setField("good_cust", std::to_string(++n % 100 + 1));
        if (!rs.Update()) state.SkipWithError("the record was not saved");
    }
}
BENCHMARK(BM_CountSave)->Unit(benchmark::kMicrosecond);

// One letter typed into the address, matching no street: the completion runs over all 5,000.
void BM_StreetCompletionKey(benchmark::State& state) {
    Station& s = station();
    Form4& f4 = s.f4();
    if (s.program->g.gStreetCount < 5000) state.SkipWithError("the large street list is missing");
    for (auto _ : state) {
        s.program->g.gStreetPrefix = "ZZ";
        forms::user::key(f4.address, 'Q');
        state.PauseTiming();
        f4.address.setText("12 ");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StreetCompletionKey)->Unit(benchmark::kMicrosecond);

// A key that finds its street near the end of the list.
void BM_StreetCompletionFound(benchmark::State& state) {
    Station& s = station();
    Form4& f4 = s.f4();
    for (auto _ : state) {
        state.PauseTiming();
        f4.address.setText("12 ");
        f4.List3.setTopIndex(0);
        s.program->g.gStreetPrefix = "WINDSO";
        state.ResumeTiming();
        forms::user::key(f4.address, 'R');
    }
    if (f4.List3.List(f4.List3.TopIndex()).rfind("WINDSOR", 0) != 0) state.SkipWithError("WINDSOR not reached");
}
BENCHMARK(BM_StreetCompletionFound)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
