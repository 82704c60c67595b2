// Costs of the control model's hot paths: a text write that runs a Change handler, and a list
// selection through the model, by code and by a user's tap.

#include <benchmark/benchmark.h>

#include "platform/forms/forms.h"
#include "platform/forms/user_input.h"

namespace {

using namespace tav;

// The members are built before the constructor body runs, so the handlers set there can safely
// refer to them. Click also writes Label7, so a selection's cost includes that second control's
// update.
struct OrderScreen : forms::Form {
    explicit OrderScreen(forms::Application& a) : Form(a, "Form1") {
        Label7.setCaption("0.00");
        List2.setFontSize(12);
        List2.setFontBold(true);
        List2.setHeight(6330);
        // Rows 0 to 20; the benchmarks' i++ % 21 relies on this count to stay in range.
        for (int i = 0; i < 21; ++i) List2.AddItem("LARGE PEPPERONI " + std::to_string(i));
        ENTERORDER.Change = [this] { ++changes; };
        List2.MouseDown = [this](int button, int, int, int y) { tapY = y; };
        List2.Click = [this] {
            ++clicks;
            Label7.setCaption(List2.Text());
        };
    }
    forms::TextBox ENTERORDER{*this, "ENTERORDER"};
    forms::ListBox List2{*this, "List2"};
    forms::Label Label7{*this, "Label7"};
    long changes = 0, clicks = 0;
    int tapY = 0;
};

// Members are initialised in the order declared: app needs clock and host, and screen is a
// reference obtained from app, so the order must stay.
struct Bench {
    sys::FixedClock clock;
    forms::ScriptedHost host;
    forms::Application app{clock, host};
    OrderScreen& screen = app.form<OrderScreen>();
    Bench() { screen.Show(); }
};

void BM_TextWriteWithChange(benchmark::State& state) {
    Bench b;
    // Two texts alternate, so each write differs from the one before it and is a real change.
    const forms::Text texts[2] = {"5551234", "5551235"};
    int i = 0;
    for (auto _ : state) b.screen.ENTERORDER.setText(texts[i++ & 1]);
    benchmark::DoNotOptimize(b.screen.changes);
}
BENCHMARK(BM_TextWriteWithChange);

void BM_ListIndexClick(benchmark::State& state) {
    Bench b;
    int i = 0;
    // Consecutive indexes always differ, also at the wrap from 20 to 0, so no iteration selects
    // the row already selected.
    for (auto _ : state) b.screen.List2.setListIndex(i++ % 21);
    benchmark::DoNotOptimize(b.screen.clicks);
}
BENCHMARK(BM_ListIndexClick);

void BM_UserTapRow(benchmark::State& state) {
    Bench b;
    int i = 0;
    for (auto _ : state) {
        auto r = forms::user::tapRow(b.screen.List2, i++ % 21);
        benchmark::DoNotOptimize(r);
    }
    benchmark::DoNotOptimize(b.screen.clicks);
}
BENCHMARK(BM_UserTapRow);

}  // namespace

BENCHMARK_MAIN();
