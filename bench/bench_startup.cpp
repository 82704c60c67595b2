// The whole start-up (the order screen's load) on the large demo shop: 100,000 customers and
// 5,000 streets. The loading screen's three seconds pass on a clock that jumps a second at
// every event pump, so only the program's own work is measured. Target: under 300 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "customers/Form4.h"
#include "demo_shop/demo_shop.h"
#include "order_screen/Form1.h"
#include "platform/files/paths.h"
#include "platform/forms/forms.h"
#include "platform/print/printer.h"
#include "startup/program.h"

namespace fs = std::filesystem;

namespace {

// Time passes one second per pump of the events.
class JumpingHost : public tav::forms::ScriptedHost {
public:
    explicit JumpingHost(tav::sys::FixedClock& c) : clock_(c) {}
    void pumpEvents() override {
        clock_.advance(1);
        ScriptedHost::pumpEvents();
    }

private:
    tav::sys::FixedClock& clock_;
};

const fs::path& shopRoot() {
    static const fs::path root = [] {
        fs::path r = fs::temp_directory_path() / ("tav-bench-startup-" + std::to_string(::getpid()));
        tav::demo::Options o;
        o.large = true;
        o.force = true;
        o.year = 2026;
        std::string err;
        if (!tav::demo::layOutDemoShop(r, o, &err)) std::fprintf(stderr, "demo shop: %s\n", err.c_str());
        return r;
    }();
    return root;
}

void BM_StartUpLargeShop(benchmark::State& state) {
    tav::files::PathResolver paths(shopRoot());
    for (auto _ : state) {
        tav::sys::FixedClock clock(tav::sys::DateTime{2026, 5, 14, 14, 35, 0, 0});  // a Thursday
        JumpingHost host(clock);
        tav::print::CaptureSink sink;
        tav::Platform platform;
        platform.clock = &clock;
        platform.host = &host;
        platform.paths = &paths;
        platform.printerSink = &sink;
        platform.anotherCopyRunning = [] { return false; };
        tav::Program program(platform);
        tav::registerForms(program);
        program.form<tav::Form1>();
        if (!program.form<tav::Form4>().Visible() || program.g.gStreetCount < 5000) {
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
