#pragma once
// The running program: the control model's Application with the shared state of the main
// module (W_SERAFO1) and the platform services the screens use. One Program per run (and per
// test); every screen reaches it through prog(form).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/forms/forms.h"
#include "platform/print/printer.h"
#include "program/W_SERAFO1.h"

namespace tav {

// What the program needs of the machine; the Qt main, the scenario runner and tests each fill
// it in their own way.
struct Platform {
    sys::Clock* clock = nullptr;
    forms::ModalHost* host = nullptr;
    files::PathResolver* paths = nullptr;
    print::PrintSink* printerSink = nullptr;  // the station's Windows printer
    // Single running copy per station: true when another copy holds the station.
    std::function<bool()> anotherCopyRunning;
    // Process start with an argument list, no shell.
    std::function<bool(const std::string& program, const std::vector<std::string>& args,
                       std::string* error)>
        startProcess;
    // The shut-down request (ExitWindows).
    std::function<bool()> powerOff;
    // The signal that asked the station to end (SIGTERM, SIGHUP, SIGINT), or 0 while none has
    // come; looked at by the event pump.
    std::function<int()> pendingTermination;
};

class Program : public forms::Application {
public:
    explicit Program(const Platform& platform);
    ~Program() override;

    W_SERAFO1 g;  // the shared state, with its g names
    const Platform& platform() const { return platform_; }
    files::PathResolver& paths() const { return *platform_.paths; }
    files::FileSystem& fs() { return fs_; }
    print::Printer& printer() { return printer_; }
    // Lets pending events run, then ends the station when a signal asked for it.
    void DoEvents() override;
    // When a signal asked the program to end: runs endOnSignal (the start-up sets it to what
    // Exit does without its questions) and ends the program; does nothing otherwise. Every event
    // pump calls it: the program's own (DoEvents), the window's event loop and the scenario
    // runner.
    void checkTermination();
    std::function<void()> endOnSignal;
    // Host path of a Windows path.
    std::filesystem::path host(std::string_view windowsPath) const {
        return platform_.paths->resolve(windowsPath);
    }
    // The way back, for messages: the shop's Windows path of a host path (c:\..., a:\..., LPT1).
    // Every message box also goes through PathResolver::windowsText, so a host path that an
    // error text carries is shown by its Windows path too.
    std::string windowsPath(const std::filesystem::path& hostPath) const {
        return platform_.paths->windowsPath(hostPath);
    }

private:
    Platform platform_;
    files::FileSystem fs_;
    print::Printer printer_;
};

inline Program& prog(forms::Application& a) { return static_cast<Program&>(a); }
inline Program& prog(const forms::Form& f) { return static_cast<Program&>(f.app()); }

}  // namespace tav
