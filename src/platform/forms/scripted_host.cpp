// The modal seam for tests and the scenario runner: every answer comes from a queue, and
// anything nobody queued for is reported.

#include "platform/forms/forms.h"

namespace tav::forms {

namespace {

// The answer a box gives when nobody queued one: its first button.
Answer firstButton(Buttons b) {
    switch (b) {
        case Buttons::OK:
        case Buttons::OKCancel: return Answer::OK;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        case Buttons::YesNoCancel:
        case Buttons::YesNo: return Answer::Yes;
        case Buttons::RetryCancel: return Answer::Retry;
    }
    return Answer::OK;
}


std::string describe(const MessageRequest& r) { return "\"" + r.title + "\": \"" + r.text + "\""; }

}  // namespace

Answer ScriptedHost::messageBox(const MessageRequest& request) {
    Answer a;
    if (answers_.empty()) {
        a = firstButton(request.buttons);
        if (onUnexpected) onUnexpected("message box with no answer queued: " + describe(request));
    } else {
        a = answers_.front();
        answers_.erase(answers_.begin());
        if (!offers(request.buttons, a)) {
            if (onUnexpected)
                onUnexpected(std::string("queued answer ") + answerName(a) +
                             " is not a button of the message box " + describe(request));
            a = firstButton(request.buttons);
        }
    }
    shown_.push_back({request, a});
    if (onMessage) onMessage(request, a);
    return a;
}

std::optional<Text> ScriptedHost::inputBox(const Text& prompt, const Text& title, const Text& defaultText) {
    if (inputs_.empty()) {
        if (onUnexpected) onUnexpected("input box with no input queued: \"" + title + "\": \"" + prompt + "\"");
        return std::nullopt;
    }
    std::optional<Text> t = std::move(inputs_.front());
    inputs_.erase(inputs_.begin());
    return t;
}

void ScriptedHost::runModal(Form& form) {
    while (form.Visible()) {
        if (modalSteps_.empty()) {
            if (onUnexpected) onUnexpected("modal form " + form.name() + " is up with no steps left; hidden by force");
            form.Hide();
            return;
        }
        std::function<void()> step = std::move(modalSteps_.front());
        modalSteps_.erase(modalSteps_.begin());
        step();  // a step may open a further modal form, which takes the steps after it
    }
}

void ScriptedHost::pumpEvents() {
    if (pumpSteps_.empty()) return;
    std::function<void()> step = std::move(pumpSteps_.front());
    pumpSteps_.erase(pumpSteps_.begin());
    step();
}

void ScriptedHost::clear() {
    answers_.clear();
    inputs_.clear();
    modalSteps_.clear();
    pumpSteps_.clear();
    shown_.clear();
}

}  // namespace tav::forms
