// Forms and the Application: first-touch loading, showing and hiding, the modal stack, the one
// focus of the program, the modal seam and the timer.

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/forms/forms.h"

namespace tav::forms {

namespace {

// The comparison ignores case. The casts to unsigned char are needed because std::tolower is
// undefined for negative values, which a plain char above 127 may have.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

Text boolText(bool b) { return b ? "True" : "False"; }

// The view is copied because strtoll needs a terminated string. The whole text must be used up:
// "12" gives 12, while "12x", "1.5" and an empty string give nullopt. Leading spaces and a sign
// are accepted, as strtoll takes them.
std::optional<long long> parseInt(std::string_view s) {
    std::string str(s);
    if (str.empty()) return std::nullopt;
    char* end = nullptr;
    long long v = std::strtoll(str.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return v;
}

// Both -1 and 1 count as true. Other numbers, such as 2, give nullopt, so setProperty refuses them
// instead of guessing.
std::optional<bool> parseBool(std::string_view s) {
    if (sameName(s, "true") || s == "-1" || s == "1") return true;
    if (sameName(s, "false") || s == "0") return false;
    return std::nullopt;
}

// The control that takes the focus when a form is shown or activated: the one it last had,
// else its first focusable control in TabIndex order (declaration order among equals).
Control* focusTarget(const Form& f) {
    // The remembered control needs no TabStop; only the search below asks for one.
    Control* last = f.activeControl();
    if (last && last->canHoldFocus() && last->isReachable()) return last;
    Control* best = nullptr;
    for (Control* c : f.controls()) {
        if (!c->canHoldFocus() || !c->TabStop() || !c->isReachable()) continue;
        // The strict comparison keeps the earlier control on a tie: with TabIndex 2, 1, 1 the
        // second control wins.
        if (!best || c->TabIndex() < best->TabIndex()) best = c;
    }
    return best;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Answers

const char* answerName(Answer a) {
    switch (a) {
        case Answer::OK: return "OK";
        case Answer::Cancel: return "Cancel";
        case Answer::Abort: return "Abort";
        case Answer::Retry: return "Retry";
        case Answer::Ignore: return "Ignore";
        case Answer::Yes: return "Yes";
        case Answer::No: return "No";
    }
    return "?";
}

// Tells whether a message box with this set of buttons can give that answer. With YesNo, for
// instance, Cancel is not on offer.
bool offers(Buttons b, Answer a) {
    switch (b) {
        case Buttons::OK: return a == Answer::OK;
        case Buttons::OKCancel: return a == Answer::OK || a == Answer::Cancel;
        case Buttons::AbortRetryIgnore: return a == Answer::Abort || a == Answer::Retry || a == Answer::Ignore;
        case Buttons::YesNoCancel: return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
        case Buttons::YesNo: return a == Answer::Yes || a == Answer::No;
        case Buttons::RetryCancel: return a == Answer::Retry || a == Answer::Cancel;
    }
    return false;
}

// Goes through answerName, so the spellings live in one place; case is ignored, and "yes" gives
// Answer::Yes.
std::optional<Answer> parseAnswer(std::string_view name) {
    for (Answer a : {Answer::OK, Answer::Cancel, Answer::Abort, Answer::Retry, Answer::Ignore, Answer::Yes,
                     Answer::No})
        if (sameName(name, answerName(a))) return a;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Form

Form::Form(Application& app, std::string name) : app_(app), name_(std::move(name)) {}

// The application keeps plain pointers to its forms, so a dying form takes itself out of them
// here. This needs the application's members still alive, which is why ~Application empties owned_
// in its body.
Form::~Form() {
    if (app_.activeForm_ == this) app_.activeForm_ = nullptr;
    auto& order = app_.activation_;
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
}

void Form::addControl(Control* c) { controls_.push_back(c); }

void Form::removeControl(Control* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    // Without this, focusTarget and Hide would follow a pointer to a control that has left the
    // form.
    if (activeControl_ == c) activeControl_ = nullptr;
}

void Form::notify(Prop p) {
    // Changes made before adopt has registered the form go unreported; the observer first hears of
    // the form through formCreated.
    if (!adopted_) return;
    if (auto* o = app_.observer()) o->formChanged(*this, p);
}

void Form::setCaption(const Text& c) {
    if (c == caption_) return;
    caption_ = c;
    notify(Prop::Caption);
}

void Form::Move(int left, int top, int width, int height) {
    // A negative width or height keeps the present one: on a form of 300 by 200, Move(10, 20, -1,
    // 250) gives 300 by 250.
    if (width < 0) width = width_;
    if (height < 0) height = height_;
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(Prop::Geometry);
}

void Form::setBackColor(Color c) {
    if (c == backColor_) return;
    backColor_ = c;
    notify(Prop::Colors);
}

void Form::setBorderStyle(int b) {
    if (b == borderStyle_) return;
    borderStyle_ = b;
    notify(Prop::Other);
}

void Form::setWindowState(int s) {
    if (s == windowState_) return;
    windowState_ = s;
    notify(Prop::Geometry);
}

// Goes through Show and Hide so that setting the property also moves the focus and the activation,
// not just the flag.
void Form::setVisible(bool v) {
    if (v) Show();
    else Hide();
}

void Form::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    notify(Prop::Enabled);
}

void Form::Show() {
    if (!visible_) {
        visible_ = true;
        notify(Prop::Visible);
    }
    // A form that already holds the focus keeps it on the same control and is only activated if it
    // was not.
    Control* f = app_.focused_;
    if (f && &f->form() == this) {
        app_.activate(this);
        return;
    }
    // The focus comes into the form with the platform's events: LostFocus of the control that
    // had it, Activate of this form, GotFocus of the new one.
    if (Control* target = focusTarget(*this)) app_.moveFocus(target);
    else app_.activate(this);
}

// A hidden form is refused, not shown. For a visible one Show skips the Visible notice and does
// only the focus and activation part.
bool Form::SetFocus() {
    if (!visible_) return false;
    Show();
    return true;
}

void Form::Refresh() { app_.host().repaint(); }

void Form::ShowModal() {
    modal_ = true;
    // Pushed before Show, so handlers that run while the form appears already find it on top of
    // the stack, where acceptsInput looks.
    app_.pushModal(this);
    try {
        Show();
        app_.host().runModal(*this);
    } catch (...) {
        // Exceptions such as the ProgramEnded of endProgram pass through here; the entry must go
        // first, or the stack would go on blocking input to the other forms.
        app_.popModal(this);
        modal_ = false;
        throw;
    }
    app_.popModal(this);
    modal_ = false;
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    notify(Prop::Visible);

    Application& a = app_;
    bool heldFocus = a.focused_ && &a.focused_->form() == this;
    // A form that is neither active nor holding the focus has nothing to hand over.
    if (a.activeForm_ != this && !heldFocus) return;

    // The form that was active before this one, the latest one still shown.
    Form* next = nullptr;
    // activate keeps the latest form at the end, so the walk runs backwards. With A, B, C in the
    // list, C being hidden and B already hidden, A is next.
    for (auto it = a.activation_.rbegin(); it != a.activation_.rend(); ++it)
        if (*it != this && (*it)->visible_) {
            next = *it;
            break;
        }
    if (heldFocus) {
        Control* back = next ? next->activeControl_ : nullptr;
        // There is no fallback to another control here: if the remembered one cannot take the
        // focus, nobody has it.
        if (back && !(back->canHoldFocus() && back->isReachable())) back = nullptr;
        a.focused_ = back;
        // No LostFocus or GotFocus runs on this path. The flag records that the control still
        // lacks its GotFocus, which moveFocus reads later.
        a.focusQuiet_ = back != nullptr;
        a.focusPending_ = nullptr;
        if (a.observer_) a.observer_->focusChanged(back);
    }
    // Comes after the focus change, so the Deactivate and Activate handlers see the new focus.
    // When next is null only Form_Deactivate runs.
    if (a.activeForm_ == this) a.activate(next);
}

// While modal forms are open only the topmost takes input: with A and then B on the stack, A waits
// until B is popped.
bool Form::acceptsInput() const {
    if (!visible_ || !enabled_) return false;
    const auto& stack = app_.modalStack();
    return stack.empty() || stack.back() == this;
}

// The index must match exactly. Application::findControl passes -1 for a name without brackets, so
// such a name finds only a control whose index is -1.
Control* Form::findControl(std::string_view name, int index) const {
    for (Control* c : controls_)
        if (c->index() == index && sameName(c->name(), name)) return c;
    return nullptr;
}

// Collects the menus without a parent, in the order they were added to the form.
std::vector<Menu*> Form::menuBar() const {
    std::vector<Menu*> bar;
    for (Control* c : controls_)
        if (c->kind() == ControlKind::Menu) {
            auto* m = static_cast<Menu*>(c);
            if (!m->parent()) bar.push_back(m);
        }
    return bar;
}

Menu* Form::findShortcut(int keyCode) const {
    // Without this guard, code 0 would match a choosable menu whose Shortcut is 0.
    if (keyCode == 0) return nullptr;
    for (Control* c : controls_)
        if (c->kind() == ControlKind::Menu) {
            auto* m = static_cast<Menu*>(c);
            if (m->Shortcut() == keyCode && m->isChoosable()) return m;
        }
    return nullptr;
}

// An unknown name gives nullopt, which differs from an empty caption. BorderStyle and Name can be
// read here but not written through setProperty.
std::optional<Text> Form::property(std::string_view n) const {
    if (sameName(n, "Visible")) return boolText(visible_);
    if (sameName(n, "Enabled")) return boolText(enabled_);
    if (sameName(n, "Caption")) return caption_;
    if (sameName(n, "Left")) return std::to_string(left_);
    if (sameName(n, "Top")) return std::to_string(top_);
    if (sameName(n, "Width")) return std::to_string(width_);
    if (sameName(n, "Height")) return std::to_string(height_);
    if (sameName(n, "BackColor")) return colorText(backColor_);
    if (sameName(n, "BorderStyle")) return std::to_string(borderStyle_);
    if (sameName(n, "KeyPreview")) return boolText(keyPreview_);
    if (sameName(n, "WindowState")) return std::to_string(windowState_);
    if (sameName(n, "Name")) return name_;
    return std::nullopt;
}

// Returns false for an unknown name and for text that does not parse, and changes nothing then.
// Accepted values go through the ordinary setters, so notifications and focus moves happen as they
// do from code.
bool Form::setProperty(std::string_view n, const Text& v) {
    auto setBool = [&](auto setter) {
        auto b = parseBool(v);
        if (!b) return false;
        setter(*b);
        return true;
    };
    auto setInt = [&](auto setter) {
        auto i = parseInt(v);
        if (!i) return false;
        setter(static_cast<int>(*i));
        return true;
    };
    if (sameName(n, "Visible")) return setBool([this](bool b) { setVisible(b); });
    if (sameName(n, "Enabled")) return setBool([this](bool b) { setEnabled(b); });
    if (sameName(n, "Caption")) {
        setCaption(v);
        return true;
    }
    if (sameName(n, "Left")) return setInt([this](int i) { Move(i, top_); });
    if (sameName(n, "Top")) return setInt([this](int i) { Move(left_, i); });
    if (sameName(n, "Width")) return setInt([this](int i) { Move(left_, top_, i, height_); });
    if (sameName(n, "Height")) return setInt([this](int i) { Move(left_, top_, width_, i); });
    if (sameName(n, "BackColor")) {
        auto c = parseColor(v);
        if (!c) return false;
        setBackColor(*c);
        return true;
    }
    if (sameName(n, "KeyPreview")) return setBool([this](bool b) { setKeyPreview(b); });
    if (sameName(n, "WindowState")) return setInt([this](int i) { setWindowState(i); });
    return false;
}

// ---------------------------------------------------------------------------------------------
// Application

Application::Application(sys::Clock& clock, ModalHost& host) : clock_(clock), host_(host) {}

Application::~Application() {
    // Cleared first, so nothing that happens while the forms are destroyed is reported through it.
    observer_ = nullptr;
    focused_ = nullptr;
    focusPending_ = nullptr;
    activeForm_ = nullptr;
    modalStack_.clear();
    // Forms go in the reverse order of their creation; their controls unregister themselves.
    while (!owned_.empty()) owned_.pop_back();
    order_.clear();
    byType_.clear();
}

// formByName looks up factories_ with this spelling, so the keys have to be stored in it too.
std::string Application::lowerName(std::string_view n) {
    std::string s(n);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

Form& Application::adopt(std::unique_ptr<Form> f, std::type_index t) {
    // The form itself stays put on the heap when the pointer moves or owned_ grows, so this
    // reference and the plain pointers below remain valid while owned_ holds it.
    Form& form = *f;
    owned_.push_back(std::move(f));
    order_.push_back(&form);
    byType_.emplace(t, &form);
    // Findable before its Load runs, so a Load that touches its own form (or a form whose Load
    // touches this one) does not load it twice.
    form.adopted_ = true;
    // Told before Form_Load, so changes that Load makes reach the observer after the form's
    // creation.
    if (observer_) observer_->formCreated(form);
    form.Form_Load();
    return form;
}

Form* Application::formByName(std::string_view name) {
    for (Form* f : order_)
        if (sameName(f->name(), name)) return f;
    // Not loaded yet: the registered factory supplies the form, so a mere lookup by name can load
    // it.
    auto it = factories_.find(lowerName(name));
    if (it == factories_.end()) return nullptr;
    return &it->second();
}

// Looks only at loaded forms and, unlike formByName, never calls a factory, so asking does not
// load the form.
bool Application::isLoaded(std::string_view name) const {
    for (Form* f : order_)
        if (sameName(f->name(), name)) return true;
    return false;
}

// Takes "Form.Control" or "Form.Control(3)". For "Main.Items(3)" the rest is "Items(3)", the
// bracket is at 5, the number has 8 - 5 - 2 = 1 character, and Items is sought with index 3. The
// form part goes through formByName and may load the form.
Control* Application::findControl(std::string_view fullName) {
    size_t dot = fullName.find('.');
    Form* f = formByName(fullName.substr(0, dot));
    if (!f || dot == std::string_view::npos) return nullptr;
    std::string_view rest = fullName.substr(dot + 1);
    int index = -1;
    size_t open = rest.find('(');
    if (open != std::string_view::npos) {
        // With a closing bracket at the end, rest has at least two characters from open on, so the
        // length computed below cannot wrap under zero.
        if (rest.back() != ')') return nullptr;
        auto i = parseInt(rest.substr(open + 1, rest.size() - open - 2));
        if (!i || *i < 0) return nullptr;
        index = static_cast<int>(*i);
        rest = rest.substr(0, open);
    }
    return f->findControl(rest, index);
}

// The one focus move of the program. The new control counts as focused before the old one's
// LostFocus runs, so a handler that asks sees the new state. A handler on the way (LostFocus,
// Deactivate, Activate) that moves the focus elsewhere wins: this move then stops, and the
// control it was heading for gets neither GotFocus nor, later, a LostFocus it never earned.
void Application::moveFocus(Control* to) {
    Control* old = focused_;
    if (old == to) {
        if (to && focusQuiet_) {
            // The focus came back to it by a Hide, silently: code setting it now completes it.
            focusQuiet_ = false;
            if (to->GotFocus) to->GotFocus();
        }
        return;
    }
    // LostFocus is owed only to a control that was given its GotFocus. It is worked out here
    // because the lines below overwrite both flags.
    bool oldHadGotFocus = old && !focusQuiet_ && old != focusPending_;
    focused_ = to;
    focusQuiet_ = false;
    focusPending_ = to;
    if (to) to->form().activeControl_ = to;
    if (observer_) observer_->focusChanged(to);

    if (oldHadGotFocus && old->LostFocus) old->LostFocus();
    // Suppose the focus goes from A to B and A's LostFocus moves it to C. The inner call finds B
    // still pending, gives it no LostFocus and completes C; back here focused_ is C, so the outer
    // move stops.
    if (focused_ != to) return;
    if (to && activeForm_ != &to->form()) {
        activate(&to->form());
        if (focused_ != to) return;
    }
    // Cleared before GotFocus runs, so if that handler moves the focus on, this control does get
    // its LostFocus.
    focusPending_ = nullptr;
    if (to && to->GotFocus) to->GotFocus();
}

void Application::activate(Form* f) {
    if (activeForm_ == f) return;
    Form* old = activeForm_;
    activeForm_ = f;
    if (f) {
        // Removing the form before appending keeps it in the list once, with the latest at the
        // end; Hide relies on that order.
        activation_.erase(std::remove(activation_.begin(), activation_.end(), f), activation_.end());
        activation_.push_back(f);
    }
    if (old) old->Form_Deactivate();
    // Form_Deactivate may have activated another form, in which case f gets no Form_Activate. A
    // null f only deactivates the old form.
    if (activeForm_ != f || !f) return;
    f->Form_Activate();
}

void Application::pushModal(Form* f) { modalStack_.push_back(f); }

void Application::popModal(Form* f) {
    auto it = std::find(modalStack_.rbegin(), modalStack_.rend(), f);
    // Searches from the top and removes one entry; a form not on the stack is ignored. The base of
    // a reverse iterator lies one element further on, hence the next: in A, B, C, a hit on B has
    // its base at C, and next brings it back to B.
    if (it != modalStack_.rend()) modalStack_.erase(std::next(it).base());
}

void Application::registerTimer(Timer* t) { timers_.push_back(t); }

void Application::unregisterTimer(Timer* t) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

// Runs no handlers and tells no observer. Clearing focused_ also stops a moveFocus under way to
// this control at its next check.
void Application::forgetControl(Control* c) {
    if (focused_ == c) {
        focused_ = nullptr;
        focusQuiet_ = false;
    }
    if (focusPending_ == c) focusPending_ = nullptr;
}

Answer Application::MsgBox(const Text& text, Buttons buttons, const Text& title, Icon icon,
                           int defaultButton) {
    MessageRequest r;
    r.text = messageFilter ? messageFilter(text) : text;
    r.title = messageFilter ? messageFilter(title) : title;
    r.buttons = buttons;
    r.icon = icon;
    r.defaultButton = defaultButton;
    return host_.messageBox(r);
}

// When the host returns no value the result is an empty Text, so callers cannot tell that from
// empty input. The default text does not pass through messageFilter.
Text Application::InputBox(const Text& prompt, const Text& title, const Text& defaultText) {
    if (messageFilter) return host_.inputBox(messageFilter(prompt), messageFilter(title), defaultText).value_or(Text());
    return host_.inputBox(prompt, title, defaultText).value_or(Text());
}

int Application::fireDueTimers() {
    int64_t now = clock_.now().toMillis();
    int fired = 0;
    // A handler may create forms (and timers): walk a copy and skip timers that went away.
    std::vector<Timer*> timers = timers_;
    for (Timer* t : timers) {
        // The pointer is looked up in the live list before it is followed, since an earlier
        // handler may have destroyed the timer.
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        if (!t->Enabled() || t->Interval() <= 0 || !t->form().isLoaded()) continue;
        if (t->nextDue_ > now) continue;
        // Catch up to now: a late timer fires once, not once per missed interval.
        int64_t late = now - t->nextDue_;
        // With interval 1000, due at 5000 and now 7300, late is 2300 and the step is (2 + 1) *
        // 1000, so the next due time is 8000. It is set before the handler runs, so a nested call
        // does not fire the timer again for the same due time.
        t->nextDue_ += (late / t->interval_ + 1) * t->interval_;
        ++fired;
        if (t->TimerEvent) t->TimerEvent();
    }
    return fired;
}

void Application::endProgram() {
    // Set before onEnd, so the callback already sees the program as ended. This function does not
    // return: the exception unwinds the callers, including any open ShowModal.
    ended_ = true;
    if (onEnd) onEnd();
    throw ProgramEnded();
}

}  // namespace tav::forms
