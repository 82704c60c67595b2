// Forms in the Application: first-touch loading, names, focus and activation, modal showing,
// the message box seam and the timer.

#include <string>
#include <vector>

#include "support/forms_fixture.h"

namespace tav::forms {
namespace {

using Log = std::vector<std::string>;
// One list shared by both forms, so a test can compare the order of events across forms. It
// outlives each test, which is why the fixture's constructor clears it.
Log gLog;  // events of the test forms, in order

struct Second;

// The controls are built by their member initializers before the constructor body runs, so the
// body can already hook their handlers. Their declaration order (btn, txt, keys) also fixes the
// order of controls(), and btn is expected at its front.
struct First : Form {
    explicit First(Application& a) : Form(a, "First") {
        gLog.push_back("First.ctor");
        txt.GotFocus = [] { gLog.push_back("txt.GotFocus"); };
        txt.LostFocus = [] { gLog.push_back("txt.LostFocus"); };
        btn.GotFocus = [] { gLog.push_back("btn.GotFocus"); };
        btn.LostFocus = [] { gLog.push_back("btn.LostFocus"); };
    }
    // Defined further down, since form<Second>() needs the complete type Second.
    void Form_Load() override;
    void Form_Activate() override { gLog.push_back("First.Activate"); }
    void Form_Deactivate() override { gLog.push_back("First.Deactivate"); }
    CommandButton btn{*this, "btn"};
    TextBox txt{*this, "txt"};
    // Elements 0 to 4. Lookup by name goes by "DBPUSH1" and an index, not by the member name, so
    // keys(3) is found as First.DBPUSH1(3).
    ControlArray<CommandButton> keys{*this, "DBPUSH1", 0, 4};
};

struct Second : Form {
    explicit Second(Application& a) : Form(a, "Second") {
        box.GotFocus = [] { gLog.push_back("box.GotFocus"); };
        box.LostFocus = [] { gLog.push_back("box.LostFocus"); };
        // Hiding the form is also what makes ShowModal return, so a scripted click on ok ends the
        // modal test.
        ok.Click = [this] { Hide(); };
    }
    void Form_Load() override {
        gLog.push_back("Second.Load");
        // Touching the form that is loading this one finds it, without a second Load.
        app().form<First>().txt.setText("from Second");
    }
    void Form_Activate() override { gLog.push_back("Second.Activate"); }
    void Form_Deactivate() override { gLog.push_back("Second.Deactivate"); }
    TextBox box{*this, "box"};
    CommandButton ok{*this, "ok"};
};

// The two touches run while First is still loading. form<Second>() loads Second, whose own
// Form_Load writes to First, and form<First>() has to return the form in progress; a second load
// here would recurse without end.
void First::Form_Load() {
    gLog.push_back("First.Load");
    app().form<Second>();
    app().form<First>();
}

class FormsApp : public test::FormsTest {
protected:
    // Registration ties a name to a type, so formByName and findControl can load a form that no
    // code has touched. form<T>() by type does not depend on it: the FormsSeam test uses Second
    // without registering it.
    FormsApp() {
        gLog.clear();
        app.registerForm<First>("First");
        app.registerForm<Second>("Second");
    }
    // Leaves Second active with the focus on box and First visible behind it, and drops the events
    // of getting there, so a test's log starts with its own first step.
    void showBoth() {
        app.form<First>().Show();
        app.form<Second>().Show();
        gLog.clear();
    }
};

TEST_F(FormsApp, FormLoadRunsOnceOnFirstTouchAlsoFromAnotherFormsLoad) {
    // Asking whether a form is loaded must not load it; the log checked next would otherwise be
    // filled before the touch under test.
    EXPECT_FALSE(app.isLoaded("first"));
    First& f = app.form<First>();
    EXPECT_EQ(gLog, (Log{"First.ctor", "First.Load", "Second.Load"}));
    EXPECT_EQ(f.txt.Text(), "from Second");
    EXPECT_EQ(&app.form<First>(), &f);
    EXPECT_EQ(app.formByName("FIRST"), &f);
    // Still three entries: the later lookups by type and by name returned the loaded form without
    // constructing or loading anything.
    EXPECT_EQ(gLog.size(), 3u);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(app.formByName("Nobody"), nullptr);
}

TEST_F(FormsApp, ControlsAreFoundByFullNameWithoutRegardToCase) {
    Control* c = app.findControl("first.dbpush1(3)");  // loads the form
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, &app.form<First>().keys(3));
    EXPECT_EQ(c->fullName(), "First.DBPUSH1(3)");
    EXPECT_EQ(app.findControl("Second.BOX"), &app.form<Second>().box);
    // The array ends at index 4, so 9 finds nothing. An array name without an index, and a form
    // name alone, are not controls either.
    EXPECT_EQ(app.findControl("First.DBPUSH1(9)"), nullptr);
    EXPECT_EQ(app.findControl("First.DBPUSH1"), nullptr);
    EXPECT_EQ(app.findControl("First"), nullptr);
    EXPECT_EQ(app.form<First>().controls().front()->name(), "btn");  // declaration order
}

// Crossing from one form to another runs four events in a fixed order: the old control's
// LostFocus, the old form's Deactivate, the new form's Activate, the new control's GotFocus. First
// had btn as its active control after Show, yet going straight to txt runs no event of btn.
TEST_F(FormsApp, SetFocusRunsLostFocusThenActivateThenGotFocus) {
    showBoth();
    First& f = app.form<First>();
    Second& s = app.form<Second>();
    EXPECT_EQ(app.activeForm(), &s);
    EXPECT_TRUE(f.txt.SetFocus());
    EXPECT_TRUE(s.box.SetFocus());
    EXPECT_TRUE(s.box.SetFocus());  // already there: nothing
    EXPECT_EQ(gLog, (Log{"box.LostFocus", "Second.Deactivate", "First.Activate", "txt.GotFocus", "txt.LostFocus",
                         "First.Deactivate", "Second.Activate", "box.GotFocus"}));
    EXPECT_TRUE(s.box.hasFocus());
    // A form remembers its own active control while another form holds the focus, so First still
    // reports txt although the focus is on box.
    EXPECT_EQ(f.activeControl(), &f.txt);
}

TEST_F(FormsApp, SetFocusOnAControlThatCannotTakeItDoesNothing) {
    showBoth();
    First& f = app.form<First>();
    // Built on the form after its load and destroyed at the end of the test, before the
    // application that owns the form.
    Label label{f, "label"};
    f.btn.setVisible(false);
    f.keys(0).setEnabled(false);
    EXPECT_FALSE(f.btn.SetFocus());
    EXPECT_FALSE(f.keys(0).SetFocus());
    EXPECT_FALSE(label.SetFocus());
    // The form's own state counts too: txt is enabled and visible, but it is refused while its
    // form is disabled and again once the form is hidden.
    f.setEnabled(false);
    EXPECT_FALSE(f.txt.SetFocus());
    f.setEnabled(true);
    f.Hide();
    EXPECT_FALSE(f.txt.SetFocus());
    // Neither the refusals nor hiding the inactive First may leave an event behind; a refused
    // SetFocus must return before any LostFocus has run.
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(app.focused(), &app.form<Second>().box);
}

// A LostFocus handler that moves the focus elsewhere wins; the control it was heading for gets
// no GotFocus (and so no LostFocus later).
TEST_F(FormsApp, AFocusMoveFromLostFocusWins) {
    showBoth();
    First& f = app.form<First>();
    f.txt.SetFocus();
    // The nested SetFocus completes inside the outer one: keys(1) gets its GotFocus first, then
    // control returns to the move towards btn, which has to notice that the focus has gone
    // elsewhere and stop. txt.LostFocus must run once, or this handler would call itself again.
    f.txt.LostFocus = [&] {
        gLog.push_back("txt.LostFocus");
        f.keys(1).SetFocus();
    };
    f.keys(1).GotFocus = [] { gLog.push_back("key1.GotFocus"); };
    gLog.clear();
    f.btn.SetFocus();
    EXPECT_EQ(gLog, (Log{"txt.LostFocus", "key1.GotFocus"}));
    EXPECT_EQ(app.focused(), &f.keys(1));
}

TEST_F(FormsApp, ShowPutsTheFocusOnTheFirstControlInTabOrder) {
    First& f = app.form<First>();
    f.btn.setTabIndex(5);
    f.txt.setTabIndex(1);
    // The keys get 2 to 6 and btn got 5, so txt with 1 comes first although btn is declared before
    // it.
    for (int i = 0; i <= 4; ++i) f.keys(i).setTabIndex(2 + i);
    gLog.clear();
    f.Show();
    EXPECT_EQ(gLog, (Log{"First.Activate", "txt.GotFocus"}));
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(app.activeForm(), &f);
}

// Hiding the form with the focus gives it back, silently, to the form active before it; a
// SetFocus on that control then still runs its GotFocus (an armed GotFocus handler works).
TEST_F(FormsApp, HideReturnsTheFocusToTheFormActiveBefore) {
    First& f = app.form<First>();
    Second& s = app.form<Second>();
    f.Show();
    f.txt.SetFocus();
    s.Show();
    gLog.clear();
    // No box.LostFocus and no txt.GotFocus are expected here, just the two form events, although
    // focused() already reports txt afterwards.
    s.Hide();
    EXPECT_EQ(gLog, (Log{"Second.Deactivate", "First.Activate"}));
    EXPECT_EQ(app.focused(), &f.txt);
    EXPECT_EQ(app.activeForm(), &f);
    // The first call completes the silent return by running GotFocus, the third entry in the log.
    // The second finds nothing left to do, so the size stays at 3.
    f.txt.SetFocus();
    EXPECT_EQ(gLog.back(), "txt.GotFocus");
    f.txt.SetFocus();
    EXPECT_EQ(gLog.size(), 3u);
}

TEST_F(FormsApp, ShowModalReturnsWhenTheFormIsHidden) {
    First& f = app.form<First>();
    Second& s = app.form<Second>();
    f.Show();
    bool belowDuringModal = true;
    // Queued steps run inside ShowModal, in the order queued. This one looks at the state while
    // the form is up; the next clicks ok, whose handler hides the form and lets ShowModal return.
    host.queueModalStep([&] {
        EXPECT_EQ(app.modalStack(), (std::vector<Form*>{&s}));
        belowDuringModal = !f.acceptsInput() && s.acceptsInput();
        s.box.setText("typed");
    });
    host.queueModalStep([&] { s.ok.Click(); });
    s.ShowModal();
    EXPECT_TRUE(belowDuringModal);
    EXPECT_FALSE(s.Visible());
    EXPECT_TRUE(app.modalStack().empty());
    EXPECT_FALSE(s.isModal());
    EXPECT_EQ(s.box.Text(), "typed");
    EXPECT_EQ(app.activeForm(), &f);
}

TEST_F(FormsApp, ProgramEndedInsideAModalFormPropagates) {
    bool ran = false;
    app.onEnd = [&] { ran = true; };
    // endProgram throws ProgramEnded from within the modal loop. On its way out through ShowModal
    // the form must leave the modal stack, and onEnd must have run.
    host.queueModalStep([&] { app.endProgram(); });
    EXPECT_THROW(app.form<Second>().ShowModal(), ProgramEnded);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(app.ended());
    EXPECT_TRUE(app.modalStack().empty());
}

TEST_F(FormsApp, MessageBoxesTakeTheQueuedAnswers) {
    // Answers for MsgBox and inputs for InputBox are queued separately, and inputs are used up in
    // order. A nullopt input stands for Cancel, which does not fall back to the default "555".
    host.queueAnswer(Answer::No);
    host.queueInput(Text("5551234"));
    host.queueInput(std::nullopt);
    EXPECT_EQ(app.MsgBox("Exit?", Buttons::YesNo, "EXIT", Icon::Question), Answer::No);
    EXPECT_EQ(app.InputBox("Phone", "FIND"), "5551234");
    EXPECT_EQ(app.InputBox("Phone", "FIND", "555"), "");  // Cancel
    // Two input boxes were shown as well, but messages() records the MsgBox alone.
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(lastMessage().text, "Exit?");
    EXPECT_EQ(lastMessage().title, "EXIT");
    EXPECT_EQ(host.messages()[0].answer, Answer::No);
    EXPECT_EQ(parseAnswer("yes"), Answer::Yes);
    EXPECT_EQ(parseAnswer("Maybe"), std::nullopt);
}

// The seam reports what nobody queued for: a box with no answer, an answer that is none of the
// box's buttons, and a modal form with no steps (which is hidden so the test goes on).
TEST(FormsSeam, UnexpectedBoxesAndModalFormsAreReported) {
    // Built without the fixture so that onUnexpected can collect reports. The clock and host are
    // declared before the application that refers to them, so they outlive it.
    sys::FixedClock clock;
    ScriptedHost host;
    std::vector<std::string> reports;
    host.onUnexpected = [&](const std::string& what) { reports.push_back(what); };
    Application app(clock, host);
    EXPECT_EQ(app.MsgBox("Saved", Buttons::OK, "NOTE"), Answer::OK);
    host.queueAnswer(Answer::Yes);
    // The queued Yes is not on a Retry/Cancel box, so it is reported and the box's first button is
    // returned instead.
    EXPECT_EQ(app.MsgBox("Retry?", Buttons::RetryCancel), Answer::Retry);
    EXPECT_EQ(app.InputBox("Name"), "");
    app.form<Second>().ShowModal();
    EXPECT_FALSE(app.form<Second>().Visible());
    // One report per call: the unanswered message, the answer that did not fit, the input box
    // without input, and the modal form without steps.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_NE(reports[0].find("Saved"), std::string::npos);
    EXPECT_NE(reports[1].find("not a button"), std::string::npos);
    EXPECT_NE(reports[3].find("Second"), std::string::npos);
}

TEST_F(FormsApp, TimersFireFromTheClockAtMostOncePerCall) {
    First& f = app.form<First>();
    Timer t{f, "TIMETIMER"};
    int fired = 0;
    t.TimerEvent = [&] { ++fired; };
    // The interval is in milliseconds while the clock advances in seconds, so 64.9 falls just
    // short and another 0.1 reaches the first due time exactly.
    t.setInterval(65000);
    clock.advance(64.9);
    EXPECT_EQ(app.fireDueTimers(), 0);
    clock.advance(0.1);
    EXPECT_EQ(app.fireDueTimers(), 1);
    EXPECT_EQ(app.fireDueTimers(), 0);
    // The clock now stands at 260 s with the beats at 130, 195 and 260 all passed. They fire as
    // one event, and the next is due at 325 s, a full interval from now.
    clock.advance(65 * 3);  // late: once, then back on its beat
    EXPECT_EQ(app.fireDueTimers(), 1);
    EXPECT_EQ(t.nextDueMillis(), clock.now().toMillis() + 65000);
    t.setEnabled(false);
    clock.advance(100);
    EXPECT_EQ(app.fireDueTimers(), 0);
    // Enabled at 360 s, the timer is next due at 425 s: nothing at 424, one event at 425. The beat
    // missed at 325 while disabled is not made up.
    t.setEnabled(true);  // enabling starts the count again
    clock.advance(64);
    EXPECT_EQ(app.fireDueTimers(), 0);
    clock.advance(1);
    EXPECT_EQ(app.fireDueTimers(), 1);
    EXPECT_EQ(fired, 3);
}

// Turns notifications into text so they can be compared as a list; properties other than Visible
// and Text are lumped together as "other".
struct Recorder : ModelObserver {
    Log events;
    void formCreated(Form& f) override { events.push_back("created " + f.name()); }
    void controlChanged(Control& c, Prop p) override {
        events.push_back(c.name() + (p == Prop::Visible ? " Visible" : p == Prop::Text ? " Text" : " other"));
    }
};

TEST_F(FormsApp, TheObserverHearsOnlyOfChanges) {
    Recorder r;
    app.setObserver(&r);
    First& f = app.form<First>();
    // Creating and loading the forms sends notifications of its own, which are dropped here.
    r.events.clear();
    // btn is visible already, so this write changes nothing and is not reported, like the second
    // write of "A" below.
    f.btn.setVisible(true);
    f.btn.setVisible(false);
    f.txt.setText("A");
    f.txt.setText("A");
    EXPECT_EQ(r.events, (Log{"btn Visible", "txt Text"}));
    // The recorder is a local and is destroyed before the fixture's application, which must not
    // keep a pointer to it.
    app.setObserver(nullptr);
}

}  // namespace
}  // namespace tav::forms
