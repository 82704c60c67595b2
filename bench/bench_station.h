#pragma once
// A started program on a freshly laid out demo shop, for the benchmarks: a fixed clock that jumps
// a second at every event pump (so the loading screen's wait costs nothing), a scripted host, a
// captured printer. The shop folder is removed when the station goes.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "forms.h"
#include "demo_shop/demo_shop.h"
#include "order_screen/Form1.h"
#include "platform/files/paths.h"
#include "platform/forms/forms.h"
#include "platform/print/printer.h"
#include "program/program.h"

namespace tav::bench {

// Time passes one second per pump of the events.
class JumpingHost : public forms::ScriptedHost {
public:
    explicit JumpingHost(sys::FixedClock& c) : clock_(c) {}
    void pumpEvents() override {
        clock_.advance(1);
        ScriptedHost::pumpEvents();
    }

private:
    sys::FixedClock& clock_;
};

// Lays out a demo shop under base/<name>-<pid>; returns its root.
inline std::filesystem::path layOutShop(const std::string& name, bool large,
                                        const std::filesystem::path& base =
                                            std::filesystem::temp_directory_path()) {
    std::filesystem::path root = base / (name + "-" + std::to_string(::getpid()));
    demo::Options o;
    o.force = true;
    o.large = large;
    o.year = 2026, o.month = 5, o.day = 14;  // the Machine's day
    std::string err;
    if (!demo::layOutDemoShop(root, o, &err)) std::fprintf(stderr, "demo shop: %s\n", err.c_str());
    return root;
}

// The platform of one program on a shop root, on Thursday 14 May 2026, 14:35.
struct Machine {
    explicit Machine(const std::filesystem::path& root) : paths(root) {
        platform.clock = &clock;
        platform.host = &host;
        platform.paths = &paths;
        platform.printerSink = &sink;
        platform.anotherCopyRunning = [] { return false; };
        platform.startProcess = [](const std::string&, const std::vector<std::string>&,
                                   std::string*) { return true; };
        platform.powerOff = [] { return true; };
    }
    // A new program on this machine, started (the order screen's load).
    std::unique_ptr<Program> start() {
        auto p = std::make_unique<Program>(platform);
        registerForms(*p);
        p->form<Form1>();
        return p;
    }

    files::PathResolver paths;
    sys::FixedClock clock{sys::DateTime{2026, 5, 14, 14, 35, 0, 0}};
    JumpingHost host{clock};
    print::CaptureSink sink;
    Platform platform;
};

// A started program on its own demo shop, removed with the station.
struct Station {
    Station(const std::string& name, bool large) : root(layOutShop(name, large)), machine(root) {
        program = machine.start();
    }
    ~Station() {
        program.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    template <class F>
    F& form() {
        return program->form<F>();
    }

    std::filesystem::path root;
    Machine machine;
    std::unique_ptr<Program> program;
};

}  // namespace tav::bench
