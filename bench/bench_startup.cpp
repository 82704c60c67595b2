// The whole start-up (the order screen's load) of the core, without a window: on the large demo
// shop (100,000 customers, 5,000 streets) and on the same shop with 100,000 streets in random
// order. The loading screen's three seconds pass on a clock that jumps a second at every event
// pump, so only the program's own work is measured. Target: under 300 ms with 100,000 streets.
// The window program's start-up to the panel shown is bench_front_end's BM_StartUp.
#include <benchmark/benchmark.h>

#include "bench_station.h"
#include "customers/Form4.h"
#include "street_fixture.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> gShops;  // laid out by the benchmarks that ran, removed at the end

const fs::path& largeShop() {
    static const fs::path root = gShops.emplace_back(tav::bench::layOutShop("tav-bench-startup", true));
    return root;
}

const fs::path& streetShop() {
    static const fs::path root =
        gShops.emplace_back(tav::bench::layOutStreetShop("tav-bench-startup-streets", 100000));
    return root;
}

void startUp(benchmark::State& state, const fs::path& root, int streets) {
    for (auto _ : state) {
        tav::bench::Machine machine(root);  // a fresh clock and host for every start
        auto program = machine.start();
        if (!program->form<tav::Form4>().Visible() || program->g.gStreetCount < streets ||
            program->form<tav::Form4>().List3.ListCount() < streets) {
            state.SkipWithError("the start-up did not reach the order-type panel with every street");
            break;
        }
    }
}

void BM_StartUpLargeShop(benchmark::State& state) { startUp(state, largeShop(), 5000); }
BENCHMARK(BM_StartUpLargeShop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StartUpStreets100k(benchmark::State& state) { startUp(state, streetShop(), 100000); }
BENCHMARK(BM_StartUpStreets100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    for (const fs::path& root : gShops) fs::remove_all(root, ec);
    return 0;
}
