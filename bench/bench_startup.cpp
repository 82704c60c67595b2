// The whole start-up (the order screen's load) of the core, without a window: on the large demo
// shop (100,000 customers, 5,000 streets) and on the same shop with 100,000 streets in random
// order. The loading screen's three seconds pass on a clock that jumps a second at every event
// pump, so only the program's own work is measured. Target: under 300 ms with 100,000 streets.
//
// BM_WindowStartUp runs the window program itself (tavolena, on a shop laid out for today) in a
// real X server with no window manager (the one DISPLAY names, else an Xvfb of its own) and
// times it from its start to the customer panel shown: the loading screen gone and the last
// repaint landed in the server (XDamage on the root window) before 200 ms without one. The
// loading screen's wait is left out: it runs from the loading screen's map to the clock's third
// whole second after it. Target: under 100 ms on the large demo shop (5,000 streets), under
// 300 ms with 100,000 streets in random order.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>

#include "bench_station.h"
#include "customers/Form4.h"
#include "demo_shop/demo_shop.h"
#include "street_fixture.h"
#include "x_server.h"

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

#ifdef TAVOLENA_PROGRAM
// The window program's start-up as the X server sees it, in seconds of the wall clock.
struct WindowStartUp {
    double loadingMapped = -1;    // the loading screen ("Loading Please Wait...") mapped
    double loadingUnmapped = -1;  // and gone again
    double lastRepaint = -1;      // the last repaint after that, before the screen went quiet
};
// Watches the X server from before the program starts; defined at the end of the file, after
// the X headers. false when there is no X server with XDamage.
bool watchStartUp(const std::function<pid_t()>& start, WindowStartUp& seen);

double wallClock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A shop laid out for today (the program runs on the system's clock), with N random streets
// unless N is the large demo's 5,000.
std::map<int, fs::path> gTodayShops;
const fs::path& todayShop(int streets) {
    auto it = gTodayShops.find(streets);
    if (it == gTodayShops.end()) {
        const fs::path root = fs::temp_directory_path() /
                              ("tav-bench-window-startup-" + std::to_string(streets) + "-" + std::to_string(::getpid()));
        tav::demo::Options o;
        o.force = true;
        o.large = true;
        std::string err;
        if (!tav::demo::layOutDemoShop(root, o, &err)) std::fprintf(stderr, "demo shop: %s\n", err.c_str());
        if (streets != 5000) tav::bench::fillStreets(root, streets);
        it = gTodayShops.emplace(streets, root).first;
        gShops.push_back(root);
    }
    return it->second;
}

void BM_WindowStartUp(benchmark::State& state) {
    const fs::path& root = todayShop(int(state.range(0)));
    for (auto _ : state) {
        double started = 0;
        pid_t pid = -1;
        WindowStartUp seen;
        const bool watched = watchStartUp(
            [&] {
                started = wallClock();
                pid = fork();
                if (pid == 0) {
                    setenv("TAVOLENA_ROOT", root.c_str(), 1);
                    setenv("TAVOLENA_NO_POWEROFF", "1", 1);
                    setenv("QT_QPA_PLATFORM", "xcb", 1);
                    execl(TAVOLENA_PROGRAM, TAVOLENA_PROGRAM, static_cast<char*>(nullptr));
                    _exit(127);
                }
                return pid;
            },
            seen);
        if (pid > 0) {
            kill(pid, SIGTERM);  // the station ends as Exit ends it
            waitpid(pid, nullptr, 0);
        }
        if (!watched || seen.loadingMapped < 0 || seen.loadingUnmapped < 0 || seen.lastRepaint < 0) {
            state.SkipWithError("the program did not show the loading screen and then the panel");
            break;
        }
        // The wait: from the loading screen's map until the clock has moved on three whole seconds.
        const double waitEnds = std::floor(seen.loadingMapped) + 3;
        state.SetIterationTime(seen.lastRepaint - started - (waitEnds - seen.loadingMapped));
        state.counters["wait_s"] = waitEnds - seen.loadingMapped;
    }
}
BENCHMARK(BM_WindowStartUp)->Arg(5000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef TAVOLENA_PROGRAM
    std::string own;
    pid_t xvfb = -1;
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        xvfb = tav::bench::startXvfb(own);
        if (xvfb > 0) setenv("DISPLAY", own.c_str(), 1);
    }
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    for (const fs::path& root : gShops) fs::remove_all(root, ec);
#ifdef TAVOLENA_PROGRAM
    tav::bench::stopXvfb(xvfb);
#endif
    return 0;
}

#ifdef TAVOLENA_PROGRAM
// ---- The X side, after everything else: the X headers' macros stay out of the code above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

namespace {

bool watchStartUp(const std::function<pid_t()>& start, WindowStartUp& seen) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
        XCloseDisplay(d);
        return false;
    }
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    const Damage damage = XDamageCreate(d, root, XDamageReportNonEmpty);
    XSync(d, True);  // what came before the start is not the program's
    XDamageSubtract(d, damage, None, None);
    XSync(d, True);

    const pid_t pid = start();
    Window loading = 0;
    const double began = wallClock();
    // Until the screen has been quiet for 200 ms after the loading screen went (a text box's
    // caret blinks every 500 ms), or 60 s in all.
    while (wallClock() - began < 60) {
        if (seen.loadingUnmapped >= 0 && wallClock() - std::max(seen.lastRepaint, seen.loadingUnmapped) > 0.2) break;
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) break;  // it ended
        if (!XPending(d)) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 10);
            if (!XPending(d)) continue;
        }
        XEvent ev;
        XNextEvent(d, &ev);
        const double now = wallClock();
        if (ev.type == damageEvent + XDamageNotify) {
            if (seen.loadingUnmapped >= 0) seen.lastRepaint = now;
            XDamageSubtract(d, damage, None, None);
        } else if (ev.type == MapNotify && !loading) {
            // The loading screen is the window that carries its caption (named as it maps).
            char* name = nullptr;
            if (XFetchName(d, ev.xmap.window, &name) && name) {
                if (std::string(name) == "Loading Please Wait...") {
                    loading = ev.xmap.window;
                    seen.loadingMapped = now;
                }
                XFree(name);
            }
        } else if (ev.type == UnmapNotify && loading && ev.xunmap.window == loading && seen.loadingUnmapped < 0) {
            seen.loadingUnmapped = now;
        }
    }
    XDamageDestroy(d, damage);
    XCloseDisplay(d);
    return true;
}

}  // namespace
#endif
