#pragma once
// The modal seam on Qt: real message boxes and input boxes, modal forms in a nested event
// loop, and the program's end carried safely across Qt's event loops.

#include <functional>
#include <optional>

#include "platform/forms/forms.h"
#include "platform/system/clock.h"

class QWidget;

namespace tav::qt {

class FrontEnd;

// The program's end as the Qt side sees it. forms::ProgramEnded must never unwind through Qt's
// event loop, so every entry point from Qt runs its model call through guard(): the end is
// remembered here, every event loop is asked to finish, and the model code that is waiting in
// a nested loop (a modal form, a message box, a wait) is unwound by throwIfEnded().
namespace program_end {
bool ended();
// Marks the program as ended and makes every running event loop return.
void endNow();
// Throws forms::ProgramEnded when the program has ended.
void throwIfEnded();
// Runs an action as an entry point from Qt. ProgramEnded ends the program; any other failure
// is shown as "UNEXPECTED ERROR" and ends the program as well, as the platform does with an
// error no handler traps; its text goes through `describe` when one is given (the model's
// message filter). Returns false when the program has ended.
bool guard(const std::function<void()>& action,
           const std::function<std::string(const std::string&)>& describe = {});
// Forgets an earlier end (tests run several programs in one process).
void reset();
}  // namespace program_end

class QtHost : public forms::ModalHost {
public:
    explicit QtHost(FrontEnd* frontEnd = nullptr) : fe_(frontEnd) {}
    void setFrontEnd(FrontEnd* fe) { fe_ = fe; }

    forms::Answer messageBox(const forms::MessageRequest& request) override;
    std::optional<forms::Text> inputBox(const forms::Text& prompt, const forms::Text& title,
                                        const forms::Text& defaultText) override;
    void runModal(forms::Form& form) override;
    void pumpEvents() override;
    void repaint() override;

    // The title of a box that has none (the platform uses the program's name).
    static constexpr const char* kDefaultTitle = "Tavolena";

private:
    QWidget* parentWidget() const;
    FrontEnd* fe_;
};

// The real dialogs and nested loops over a fixed clock that moves on by a second each time the
// program lets events run, as time passes at a counter (tests and benchmarks).
class ClockedQtHost : public QtHost {
public:
    explicit ClockedQtHost(sys::FixedClock& clock) : clock_(clock) {}
    void pumpEvents() override {
        clock_.advance(1);
        QtHost::pumpEvents();
    }

private:
    sys::FixedClock& clock_;
};

}  // namespace tav::qt
