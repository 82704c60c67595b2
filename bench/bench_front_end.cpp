// The front end from a tap to the screen: a left press and release delivered to a list's widget,
// the model's handlers, the changed widgets mirrored, and the windows repainted and handed to the
// window system (which has taken them when the round ends). Two taps: a line near the end of a 39-line
// order (deleted; the total changes), and a street of the customer panel's list of 5,000 streets
// (the address takes it, the list is disabled, the focus moves on). Goal: under 2 ms each.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

namespace fs = std::filesystem;
using namespace tav;

namespace {

// A started program on the large demo shop, mirrored by the front end on a 1024x768 screen.
struct Screen {
    Screen() : root(bench::layOutShop("tav-bench-front-end", true)), machine(root), host(machine.clock) {
        machine.platform.host = &host;
        program = std::make_unique<Program>(machine.platform);
        registerForms(*program);
        fe = std::make_unique<qt::FrontEnd>(*program);
        host.setFrontEnd(fe.get());
        fe->setScreenGeometry(QRect(0, 0, 1024, 768));
        program->form<Form1>();
        settle();
    }
    ~Screen() {
        fe.reset();
        program.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Everything the model changed on the screen, and every paint it asks for, done.
    void settle() {
        fe->flush();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QGuiApplication::sync();
    }
    QListWidget* list(forms::ListBox& l) { return static_cast<QListWidget*>(fe->widget(l)); }

    fs::path root;
    bench::Machine machine;
    qt::ClockedQtHost host;
    std::unique_ptr<Program> program;
    std::unique_ptr<qt::FrontEnd> fe;
};

Screen* gScreen = nullptr;
Screen& screen() {
    if (!gScreen) gScreen = new Screen;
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

// A left tap on a row of a list widget, the events it causes, and the window system in step.
double tapRow(QListWidget* lw, int row) {
    const QPoint at = lw->visualItemRect(lw->item(row)).center();
    gTapping = true;
    const auto t0 = std::chrono::steady_clock::now();
    QTest::mousePress(lw->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(lw->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    QGuiApplication::sync();
    gTapping = false;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_TapOrderLine39(benchmark::State& state) {
    constexpr int kRow = 30;  // on the screen with the order's end
    Screen& s = screen();
    Form1& f1 = s.program->form<Form1>();
    s.program->form<Form4>().Hide();
    f1.setEnabled(true);
    f1.ENTERORDER.SetFocus();
    f1.List2.Clear();
    f1.List1.Clear();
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
        state.SetIterationTime(tapRow(lw, kRow));
        if (f1.LineCount() != 38 || lw->count() != 38 || f1.Label7.Caption() == total) {
            state.SkipWithError("the tap did not delete the line");
            break;
        }
        f1.AddOrderLine("LINE " + std::to_string(kRow), "1.25");
        f1.RefreshOrderTotal();
    }
    lw->viewport()->removeEventFilter(&paints);
    state.counters["paints"] = benchmark::Counter(double(paints.paints), benchmark::Counter::kAvgIterations);
}

void BM_TapStreet5000(benchmark::State& state) {
    Screen& s = screen();
    Form1& f1 = s.program->form<Form1>();
    Form4& f4 = s.program->form<Form4>();
    if (s.program->g.gStreetCount < 5000 || f4.List3.ListCount() < 5000) {
        state.SkipWithError("the large street list is missing");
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
    static int top = 2400;
    for (auto _ : state) {
        f4.List3.setListIndex(-1);
        f4.List3.setEnabled(true);
        f4.address.setText("12 ");
        f4.address.SetFocus();
        s.program->g.gStreetPrefix.clear();
        top = (top + 37) % 4900;
        f4.List3.setTopIndex(top);
        s.settle();
        const std::string street = f4.List3.List(top + 1);
        state.SetIterationTime(tapRow(lw, top + 1));
        if (f4.address.Text() != "12 " + street + " " || lw->isEnabled()) {
            state.SkipWithError(("the tap did not pick the street: " + f4.address.Text()).c_str());
            break;
        }
    }
    lw->viewport()->removeEventFilter(&paints);
    state.counters["paints"] = benchmark::Counter(double(paints.paints), benchmark::Counter::kAvgIterations);
}

void BM_OpenSales32767(benchmark::State& state) {
    constexpr int kBills = 32767;
    Screen& s = screen();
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

// An Xvfb of our own: its pid, and the display it took.
pid_t startXvfb(std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    ssize_t n = pid > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    if (n <= 0) {
        if (pid > 0) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
        return -1;
    }
    display = ":" + std::string(buf, size_t(n));
    while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
    return pid;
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
            xvfb = startXvfb(own);
            if (xvfb < 0) {
                std::fprintf(stderr, "bench_front_end: no X server (DISPLAY is not set and Xvfb did not start)\n");
                return 1;
            }
            display = own.c_str();
        }
        ok = runChild(argv, "xcb", display) && ok;
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
        return ok ? 0 : 1;
    }

    QApplication app(argc, argv);
    const std::string on = QGuiApplication::platformName().toStdString();
    benchmark::RegisterBenchmark(("BM_TapOrderLine39/" + on).c_str(), BM_TapOrderLine39)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark(("BM_TapStreet5000/" + on).c_str(), BM_TapStreet5000)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark(("BM_OpenSales32767/" + on).c_str(), BM_OpenSales32767)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gScreen;  // before the application goes
    return 0;
}
