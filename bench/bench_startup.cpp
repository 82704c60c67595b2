// The whole start-up (the order screen's load) on the large demo shop: 100,000 customers and
// 5,000 streets. The loading screen's three seconds pass on a clock that jumps a second at
// every event pump, so only the program's own work is measured. Target: under 300 ms.
#include <benchmark/benchmark.h>

#include "bench_station.h"
#include "customers/Form4.h"

namespace fs = std::filesystem;

namespace {

const fs::path& shopRoot() {
    static const fs::path root = tav::bench::layOutShop("tav-bench-startup", true);
    return root;
}

void BM_StartUpLargeShop(benchmark::State& state) {
    for (auto _ : state) {
        tav::bench::Machine machine(shopRoot());  // a fresh clock and host for every start
        auto program = machine.start();
        if (!program->form<tav::Form4>().Visible() || program->g.gStreetCount < 5000) {
            state.SkipWithError("the start-up did not reach the order-type panel with every street");
            break;
        }
    }
}
BENCHMARK(BM_StartUpLargeShop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(shopRoot(), ec);
    return 0;
}
