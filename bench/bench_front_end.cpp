// The front end from a tap to the screen, and the window program's start-up to the panel shown.
//
// In a real X server a tap is a press and release sent through the X server (XTest) at the row's
// or button's place on the screen; it is timed until the last repaint it causes has landed in the
// server (XDamage on the root window), the program idle again. Taps: a line near the end of a
// 39-line order (deleted; the total changes), a button of the Pizza page (a line added), and a
// street of the customer panel's list (the address takes it, the list is disabled, the focus moves
// on) with the large demo's 5,000 streets and with 20,000 and 100,000 streets in random order.
// Goal: under 2 ms each. On the offscreen platform the same taps go to the widgets (QTest).
//
// The start-up builds the program and its front end, runs the order screen's load and times it
// to the customer panel painted in the server, less the loading screen's wait (a clock that
// jumps a second at every event pump; the time spent pumping is left out). Goal: under 100 ms on
// the large demo shop, under 300 ms with 100,000 streets.
//
// And the sales screen opened from the password's Ok on a day of 32,767 bills (the scale fixture
// of day_of_bills.h) until the window system has the screen with its 10,922 delivery lines.
// Goal: under 100 ms; the counters peak_MB and after_MB are the resident memory above the
// station's before the opening, at its highest and after Close (goal: under 50 MB).
//
// Run without QT_QPA_PLATFORM, the program runs its benchmarks twice, in child processes: on the
// offscreen platform and in a real X server (the one DISPLAY names, else an Xvfb of its own).
// With QT_QPA_PLATFORM set it runs them on that platform only.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "back_office/password.h"
#include "bench_station.h"
#include "bills/sales.h"
#include "day_of_bills.h"
#include "program/vb.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/forms/user_input.h"
#include "qt/front_end.h"
#include "qt/qt_host.h"
#include "street_fixture.h"
#include "x_server.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

// Our own connection to the X server: taps sent through XTest, repaints seen through XDamage on
// the root window (every window's repaints). Defined at the end of the file, after the X headers.
class XProbe {
public:
    ~XProbe();
    bool open();  // false when there is no X server or it lacks XTest or XDamage
    void tap(QPoint global);
    // Forgets the repaints seen so far.
    void drain();
    // True when a repaint landed since the last look (the server is asked, not guessed).
    bool damaged();

private:
    void* display_ = nullptr;
    unsigned long damage_ = 0;
    int damageEvent_ = 0;
};

XProbe* gX = nullptr;  // set in a real X server

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// One round of the program's events, and the window system in step.
void round() {
    QCoreApplication::processEvents();
    QGuiApplication::sync();
}

// Runs rounds until done() holds, a repaint has landed after it began and two rounds in a row
// brought no further one; returns the time from t0 to the last repaint seen (-1 after 5 s).
double untilPainted(Clock::time_point t0, const std::function<bool()>& done) {
    double last = -1;
    int quiet = 0;
    const auto called = Clock::now();
    while (seconds(called, Clock::now()) < 5) {
        round();
        const bool ready = done();
        if (ready && gX->damaged()) {
            last = seconds(t0, Clock::now());
            quiet = 0;
        } else if (last >= 0 && ++quiet >= 2) {
            return last;
        }
    }
    return -1;
}

// The loading screen's wait costs nothing: the clock jumps a second at every pump, and the time
// spent pumping is counted apart.
class PumpTimingHost : public qt::ClockedQtHost {
public:
    using ClockedQtHost::ClockedQtHost;
    void pumpEvents() override {
        const auto t0 = Clock::now();
        ClockedQtHost::pumpEvents();
        pumped += seconds(t0, Clock::now());
    }
    double pumped = 0;
};

// A started program on a shop, mirrored by the front end on a 1024x768 screen.
struct ShopScreen {
    explicit ShopScreen(const fs::path& shop) : machine(shop), host(machine.clock) {
        machine.platform.host = &host;
        const auto t0 = Clock::now();
        program = std::make_unique<Program>(machine.platform);
        registerForms(*program);
        fe = std::make_unique<qt::FrontEnd>(*program);
        host.setFrontEnd(fe.get());
        fe->setScreenGeometry(QRect(0, 0, 1024, 768));
        program->form<Form1>();
        fe->flush();
        // To the customer panel painted in the server (in X), less the loading screen's wait.
        if (gX) {
            QWidget* panel = fe->window(program->form<Form4>());
            const double painted = untilPainted(t0, [panel] {
                return panel && panel->isVisible() && panel->windowHandle() && panel->windowHandle()->isExposed();
            });
            startUp = painted < 0 ? -1 : painted - host.pumped;
        }
        settle();
    }
    ~ShopScreen() {
        fe.reset();
        program.reset();
    }
    // Everything the model changed on the screen, and every paint it asks for, done.
    void settle() {
        fe->flush();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QGuiApplication::sync();
        if (gX) gX->drain();
    }
    QListWidget* list(forms::ListBox& l) { return static_cast<QListWidget*>(fe->widget(l)); }

    bench::Machine machine;
    PumpTimingHost host;
    std::unique_ptr<Program> program;
    std::unique_ptr<qt::FrontEnd> fe;
    double startUp = -1;  // seconds, in X
};

// The shops: the large demo (5,000 streets), and the same with N streets in random order.
std::map<int, fs::path> gShops;
const fs::path& shop(int streets) {
    auto it = gShops.find(streets);
    if (it == gShops.end()) {
        const std::string name = "tav-bench-front-end-" + std::to_string(streets);
        it = gShops.emplace(streets, streets == 5000 ? bench::layOutShop(name, true)
                                                     : bench::layOutStreetShop(name, streets)).first;
    }
    return it->second;
}

// One program on the screen at a time, so that no other window lies under a tap.
std::unique_ptr<ShopScreen> gScreen;
int gScreenStreets = 0;
ShopScreen& screen(int streets = 5000) {
    if (!gScreen || gScreenStreets != streets) {
        gScreen.reset();
        gScreen = std::make_unique<ShopScreen>(shop(streets));
        gScreenStreets = streets;
    }
    return *gScreen;
}

bool gTapping = false;  // between a tap's press and the window system's taking the screen

// Counts the paints a widget gets from the taps.
struct PaintCounter : QObject {
    long paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && gTapping) ++paints;
        return false;
    }
};

// A left tap at a point of a widget and the time to its repaint: in X through the server, until
// done() holds and the repaint has landed; elsewhere through the widget's events.
double tapAt(QWidget* w, QPoint at, const std::function<bool()>& done) {
    gTapping = true;
    double t = -1;
    // Taps in turn a little left and right of the point: two taps at one place in quick
    // succession would be a double click.
    static bool left = false;
    left = !left;
    at += QPoint(left ? -12 : 12, 0);
    if (gX) {
        gX->drain();
        const auto t0 = Clock::now();
        gX->tap(w->mapToGlobal(at));
        t = untilPainted(t0, done);
    } else {
        const auto t0 = Clock::now();
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        round();
        t = seconds(t0, Clock::now());
    }
    gTapping = false;
    return t;
}

double tapRow(QListWidget* lw, int row, const std::function<bool()>& done) {
    return tapAt(lw->viewport(), lw->visualItemRect(lw->item(row)).center(), done);
}

// The order screen takes input, with no order lines.
void orderScreen(ShopScreen& s) {
    Form1& f1 = s.program->form<Form1>();
    s.program->form<Form4>().Hide();
    f1.setEnabled(true);
    f1.ENTERORDER.SetFocus();
    f1.List2.Clear();
    f1.List1.Clear();
    f1.RefreshOrderTotal();
}

void BM_TapOrderLine39(benchmark::State& state) {
    constexpr int kRow = 30;  // on the screen with the order's end
    ShopScreen& s = screen();
    Form1& f1 = s.program->form<Form1>();
    orderScreen(s);
    for (int i = 0; i < 39; ++i) f1.AddOrderLine("LINE " + std::to_string(i), "1.25");
    f1.RefreshOrderTotal();
    s.settle();
    QListWidget* lw = s.list(f1.List2);
    PaintCounter paints;
    lw->viewport()->installEventFilter(&paints);
    for (auto _ : state) {
        f1.List2.setTopIndex(std::max(0, 39 - f1.List2.visibleRows()));
        s.settle();
        if (!lw->viewport()->rect().contains(lw->visualItemRect(lw->item(kRow)).center())) {
            state.SkipWithError("the line is not on the screen");
            break;
        }
        const std::string total = f1.Label7.Caption();
        const double t = tapRow(lw, kRow, [&] { return f1.LineCount() == 38 && f1.Label7.Caption() != total; });
        if (t < 0 || f1.LineCount() != 38 || lw->count() != 38 || f1.Label7.Caption() == total) {
            state.SkipWithError("the tap did not delete the line");
            break;
        }
        state.SetIterationTime(t);
        f1.AddOrderLine("LINE " + std::to_string(kRow), "1.25");
        f1.RefreshOrderTotal();
    }
    lw->viewport()->removeEventFilter(&paints);
    state.counters["paints"] = benchmark::Counter(double(paints.paints), benchmark::Counter::kAvgIterations);
}

// The LARGE button of the Pizza page: a size line added to an empty order.
void BM_TapMenuButton(benchmark::State& state) {
    ShopScreen& s = screen();
    Form1& f1 = s.program->form<Form1>();
    forms::CommandButton& button = f1.DBPUSH1(2);
    for (auto _ : state) {
        orderScreen(s);
        s.settle();
        QWidget* w = s.fe->widget(button);
        if (!w || !w->isVisible()) {
            state.SkipWithError("the Pizza page's button is not on the screen");
            break;
        }
        const double t = tapAt(w, w->rect().center(), [&] { return f1.LineCount() == 1; });
        if (t < 0 || f1.LineCount() != 1) {
            state.SkipWithError("the tap did not add the line");
            break;
        }
        state.SetIterationTime(t);
    }
}

void BM_TapStreet(benchmark::State& state) {
    const int streets = int(state.range(0));
    ShopScreen& s = screen(streets);
    Form1& f1 = s.program->form<Form1>();
    Form4& f4 = s.program->form<Form4>();
    if (s.program->g.gStreetCount < streets || f4.List3.ListCount() < streets) {
        state.SkipWithError("the street list is missing");
        return;
    }
    f1.List2.Clear();
    f1.List1.Clear();
    f1.RefreshOrderTotal();
    f1.setEnabled(false);
    f4.Show();
    forms::user::click(f4.dbpush6);  // a delivery
    s.settle();
    QListWidget* lw = s.list(f4.List3);
    PaintCounter paints;
    lw->viewport()->installEventFilter(&paints);
    int top = streets / 2;
    for (auto _ : state) {
        f4.List3.setListIndex(-1);
        f4.List3.setEnabled(true);
        f4.address.setText("12 ");
        f4.address.SetFocus();
        s.program->g.gStreetPrefix.clear();
        top = (top + 37) % (streets - 100);
        f4.List3.setTopIndex(top);
        s.settle();
        const std::string street = f4.List3.List(top + 1);
        const double t = tapRow(lw, top + 1, [&] { return f4.address.Text() == "12 " + street + " " && !lw->isEnabled(); });
        if (t < 0 || f4.address.Text() != "12 " + street + " " || lw->isEnabled()) {
            state.SkipWithError(("the tap did not pick the street: " + f4.address.Text()).c_str());
            break;
        }
        state.SetIterationTime(t);
    }
    lw->viewport()->removeEventFilter(&paints);
    state.counters["paints"] = benchmark::Counter(double(paints.paints), benchmark::Counter::kAvgIterations);
}

void BM_OpenSales32767(benchmark::State& state) {
    constexpr int kBills = 32767;
    ShopScreen& s = screen();
    Program& p = *s.program;
    std::ofstream(p.host(p.g.gDataDir + "orders.dat"), std::ios::binary | std::ios::trunc) << bench::dayOfBills(kBills);
    Form1& f1 = p.form<Form1>();
    sales& screen = p.form<sales>();
    f1.List2.Clear();
    f1.List1.Clear();
    f1.RefreshOrderTotal();
    s.settle();
    const double idle = bench::residentMB();
    double peak = 0, after = 0;
    for (auto _ : state) {
        p.form<Form4>().Hide();
        f1.setEnabled(true);
        f1.ENTERORDER.SetFocus();
        forms::user::chooseMenu(f1.salesreport);
        forms::user::typeText(p.form<password>().Text1, "1234");
        s.settle();
        bench::resetPeakMemory();
        const auto t0 = std::chrono::steady_clock::now();
        forms::user::click(p.form<password>().passwordok);
        s.settle();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        peak = std::max(peak, bench::peakResidentMB() - idle);
        if (!screen.Visible() || screen.delivery.ListCount() != kBills / 3 || s.list(screen.delivery)->count() != kBills / 3 ||
            screen.Label13.Caption() != "BILL #" + vb::Str(int64_t(kBills))) {
            state.SkipWithError("the sales screen did not open on the day's bills");
            break;
        }
        forms::user::click(screen.DBPUSH1);  // Close
        s.settle();
        after = std::max(after, bench::residentMB() - idle);
    }
    state.counters["peak_MB"] = peak;
    state.counters["after_MB"] = after;
    std::filesystem::remove(p.host(p.g.gDataDir + "orders.dat"));
}

// In X: the start-up to the panel painted, a new program and front end every time.
void BM_StartUp(benchmark::State& state) {
    const int streets = int(state.range(0));
    const fs::path& root = shop(streets);
    gScreen.reset();
    for (auto _ : state) {
        auto s = std::make_unique<ShopScreen>(root);
        if (s->startUp < 0 || s->program->form<Form4>().List3.ListCount() < streets) {
            state.SkipWithError("the start-up did not paint the customer panel with every street");
            break;
        }
        state.SetIterationTime(s->startUp);
    }
}

// Runs this program again with the platform set; true when it ran and succeeded.
bool runChild(char** argv, const char* platform, const char* display) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", platform, 1);
        if (display) setenv("DISPLAY", display, 1);
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform) {
        bool ok = runChild(argv, "offscreen", nullptr);
        const char* display = std::getenv("DISPLAY");
        std::string own;
        pid_t xvfb = -1;
        if (!display || !*display) {
            xvfb = bench::startXvfb(own);
            if (xvfb < 0) {
                std::fprintf(stderr, "bench_front_end: no X server (DISPLAY is not set and Xvfb did not start)\n");
                return 1;
            }
            display = own.c_str();
        }
        ok = runChild(argv, "xcb", display) && ok;
        bench::stopXvfb(xvfb);
        return ok ? 0 : 1;
    }

    QApplication app(argc, argv);
    const std::string on = QGuiApplication::platformName().toStdString();
    XProbe x;
    if (on == "xcb") {
        if (!x.open()) {
            std::fprintf(stderr, "bench_front_end: the X server has no XTest or XDamage\n");
            return 1;
        }
        gX = &x;
    }
    auto add = [&on](const char* name, void (*run)(benchmark::State&), benchmark::TimeUnit unit) {
        return benchmark::RegisterBenchmark((std::string(name) + "/" + on).c_str(), run)->Unit(unit)->UseManualTime();
    };
    add("BM_TapOrderLine39", BM_TapOrderLine39, benchmark::kMicrosecond);
    add("BM_TapMenuButton", BM_TapMenuButton, benchmark::kMicrosecond);
    add("BM_TapStreet", BM_TapStreet, benchmark::kMicrosecond)->Arg(5000)->Arg(20000)->Arg(100000);
    if (gX) add("BM_StartUp", BM_StartUp, benchmark::kMillisecond)->Arg(5000)->Arg(100000)->Iterations(3);
    add("BM_OpenSales32767", BM_OpenSales32767, benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gScreen.reset();  // before the application goes
    std::error_code ec;
    for (const auto& [streets, root] : gShops) fs::remove_all(root, ec);
    return 0;
}

// ---- The X side, after everything else: the X headers' macros (None, Bool, KeyPress ...) stay
// out of the code above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

namespace {

XProbe::~XProbe() {
    if (!display_) return;
    Display* d = static_cast<Display*>(display_);
    if (damage_) XDamageDestroy(d, damage_);
    XCloseDisplay(d);
}

bool XProbe::open() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    display_ = d;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor) || !XDamageQueryExtension(d, &damageEvent_, &error))
        return false;
    XDamageQueryVersion(d, &major, &minor);
    damage_ = XDamageCreate(d, DefaultRootWindow(d), XDamageReportNonEmpty);
    XSync(d, False);
    return damage_ != 0;
}

void XProbe::tap(QPoint global) {
    Display* d = static_cast<Display*>(display_);
    XTestFakeMotionEvent(d, DefaultScreen(d), global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

bool XProbe::damaged() {
    Display* d = static_cast<Display*>(display_);
    XSync(d, False);
    bool any = false;
    while (XPending(d)) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type == damageEvent_ + XDamageNotify) any = true;
    }
    if (any) XDamageSubtract(d, damage_, None, None);
    return any;
}

void XProbe::drain() {
    while (damaged()) {
    }
}

}  // namespace
