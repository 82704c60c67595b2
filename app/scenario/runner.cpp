/*
 * Runs a parsed scenario script against the program inside this process, with a settable clock,
 * queued answers and a capturing printer around it. Runner takes the commands one by one through
 * execLine and dispatch; the program calls back through Host and Sink, which forward to the same
 * Runner, so a modal form or a message box can run further commands while an earlier one is still
 * on the stack. A LineError fails one line, ProgramEnded limits what may still run, and Abort
 * stops the run. Answers and inputs must be queued before the line that brings up their box.
 */
#include "scenario/runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms.h"
#include "platform/db/db.h"
#include "platform/files/disk.h"
#include "platform/files/paths.h"
#include "platform/forms/forms.h"
#include "platform/forms/user_input.h"
#include "platform/print/printer.h"
#include "platform/system/clock.h"
#include "program/program.h"
#include "program/vb.h"
#include "scenario/codec.h"
#include "scenario/script.h"
#include "scenario/test_form.h"

#if __has_include("order_screen/Form1.h")
#include "order_screen/Form1.h"
// Set only when the header is in the tree, so the runner also builds without the start window;
// cmdStart then turns a start line into a failed line.
#define TAVOLENA_SCENARIO_HAS_FORM1 1
#endif
#if __has_include("demo_shop/demo_shop.h")
#include "demo_shop/demo_shop.h"
// Guards both the layout call in ensureRoot and the "shop demo" branch of cmdShop; the two must
// stay under the same condition, because the branch sets the flag that the layout call acts on.
#define TAVOLENA_SCENARIO_HAS_DEMO 1
#endif

namespace tav::scenario {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Buttons;
using forms::Control;
using forms::Form;
using forms::MessageRequest;
using forms::Text;

// A line that could not be done: the runner reports it and goes on.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The run cannot go on (the program waits for ever). Not a std::exception, so that no handler
// of the program catches it on its way out.
struct Abort {
    // Goes into the report as it stands, followed by "; the run stops here", so it is worded as
    // the first half of a sentence.
    std::string why;
};

// Events let run on one line before the runner gives up (the clock moves 0.25 s each).
constexpr long kMaxPumpsPerLine = 400000;
// Together with the limit above this bounds a wait: 400000 pumps of 0.25 s are 100000 s, nearly 28
// hours of program time, before the run is given up.
constexpr double kPumpSeconds = 0.25;

// The cast to unsigned char comes first because std::tolower is undefined for the negative values
// that bytes from 0x80 up have where char is signed.
std::string lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}
bool ieq(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

// Eight upper-case hexadecimal digits with leading zeros, so 255 becomes &H000000FF&. That is 11
// characters and a terminator, which fits the buffer of 16.
std::string colorText(uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "&H%08X&", c);
    return buf;
}

const char* buttonsName(Buttons b) {
    switch (b) {
        case Buttons::OK: return "OK";
        case Buttons::OKCancel: return "OK/Cancel";
        case Buttons::AbortRetryIgnore: return "Abort/Retry/Ignore";
        case Buttons::YesNoCancel: return "Yes/No/Cancel";
        case Buttons::YesNo: return "Yes/No";
        case Buttons::RetryCancel: return "Retry/Cancel";
    }
    // Reached for a value that no case names, so that the report line still gets a text.
    return "?";
}

// The button a message box preselects: the one Enter presses.
Answer preselectedAnswer(const MessageRequest& r) {
    std::vector<Answer> b;
    switch (r.buttons) {
        case Buttons::OK: b = {Answer::OK}; break;
        case Buttons::OKCancel: b = {Answer::OK, Answer::Cancel}; break;
        case Buttons::AbortRetryIgnore: b = {Answer::Abort, Answer::Retry, Answer::Ignore}; break;
        case Buttons::YesNoCancel: b = {Answer::Yes, Answer::No, Answer::Cancel}; break;
        case Buttons::YesNo: b = {Answer::Yes, Answer::No}; break;
        case Buttons::RetryCancel: b = {Answer::Retry, Answer::Cancel}; break;
    }
    const int i = r.defaultButton;
    // defaultButton counts from 1: for Yes/No/Cancel a 2 picks b[1], which is No. Zero, a negative
    // number or a number past the box's last button falls back to the first button.
    return i >= 1 && size_t(i) <= b.size() ? b[size_t(i - 1)] : b.front();
}

// Message texts are compared with their line ends made alike (CR LF, CR and LF all count as one
// line end): a user sees no difference between them.
std::string unifyLineEnds(std::string_view s) {
    // A CR takes a directly following LF with it, so "a\r\nb\rc" becomes "a\nb\nc" and "\r\r\n"
    // becomes two line ends, not three. Both sides of a comparison have to go through here, or a
    // text with CR LF can't match.
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            r += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            r += s[i];
        }
    }
    return r;
}

// Line feeds stand between the lines and not after the last, so a job of one line equals its plain
// text. flushPorts drops one closing line end for the same reason, which lets printer jobs and
// port jobs be compared alike.
std::string jobText(const print::PrintJob& job) {
    std::string s;
    for (size_t i = 0; i < job.lines.size(); ++i) {
        if (i) s += '\n';
        s += job.lines[i].text;
    }
    return s;
}

// The whole text must be a number: "12" and " 12" parse, while "12x" and "12 " do not, because
// strtod stops before the terminator. Exponents count as well, so "1e3" is 1000. The copy is
// needed because a string_view need not end in a zero byte.
std::optional<double> number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::string t(s);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0') return std::nullopt;
    return v;
}

// Items are Windows-1252, since quoteText converts them on the way out. The closing bracket must
// stay the last character: describe cuts it off to append the number of rows it left out.
std::string listText(const std::vector<std::string>& items) {
    std::string s = "[";
    for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + quoteText(items[i]);
    return s + "]";
}

// N bytes of noise, the same for the same seed (xorshift).
std::string randomBytes(size_t n, uint32_t seed) {
    // A xorshift state of zero would stay zero for ever, so seed 0 is replaced by 1 and both seeds
    // give the same bytes.
    uint32_t x = seed ? seed : 1u;
    std::string out(n, '\0');
    for (auto& b : out) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        // The top byte of each state is the output. From seed 1 the first state is 0x00042021, so
        // the first byte is 0.
        b = static_cast<char>(x >> 24);
    }
    return out;
}

// Host and Sink only hold a reference to Runner, so the name is enough here; their methods call
// into it and are therefore defined after the class.
class Runner;

// Message boxes and input boxes take the queued answers; a modal form runs the following lines
// of the script until it is hidden; letting events run moves the clock a little.
class Host final : public forms::ScriptedHost {
public:
    // The hook only notes the complaint and does not fail at once. Runner::messageBox empties the
    // text before it asks the base class and reads it afterwards, and may drop the complaint when
    // the answer was Enter.
    explicit Host(Runner& r) : r_(r) {
        onUnexpected = [this](const std::string& what) { unexpected = what; };
    }
    std::string unexpected;  // what the queues last found wrong
    Answer messageBox(const MessageRequest& request) override;
    std::optional<Text> inputBox(const Text& prompt, const Text& title, const Text& defaultText) override;
    void runModal(Form& form) override;
    void pumpEvents() override;

private:
    Runner& r_;
};

// The station's printer: keeps every job and prints it in the report.
class Sink final : public print::CaptureSink {
public:
    explicit Sink(Runner& r) : r_(r) {}
    bool printJob(const print::PrintJob& job, std::string* error) override;

private:
    Runner& r_;
};

// Holds all the state of one run, shared by the commands and by the callbacks that reach it in the
// middle of a command. host_ and sink_ refer back to this object and the lambdas in platform_
// capture its address, so it has to stay in one place for as long as the program lives.
class Runner {
public:
    Runner(std::ostream& out, const RunOptions& options) : out_(out), opt_(options) {}
    ~Runner();
    // Meant for one call per object: the position in the script, the counts and the ended flag are
    // not reset at its start. runScript makes a new Runner for each script.
    RunResult run(const Script& script);

    // From the host and the sink.
    Answer messageBox(const MessageRequest& request);
    std::optional<Text> inputBox(const Text& prompt, const Text& title, const Text& defaultText);
    void runModal(Form& form);
    void pumpEvents();
    bool printJob(const print::PrintJob& job, std::string* error);

private:
    // One entry per answered box, in the order in which the answers were given; expect-message
    // looks at the last one and counts the new ones.
    struct Message {
        MessageRequest request;
        Answer answer;
    };
    // source is "printer" for a job that came through the sink and "port NAME" for one found in a
    // port's file. Both kinds share one numbering and one list, so expect-print sees them in the
    // order in which they were recorded.
    struct Job {
        std::string source;
        print::PrintJob job;
    };
    // What stat last told about a port's file. flushPorts takes the file as a new job when it was
    // absent before or when its inode, size or modification time differs from these values.
    struct Port {
        std::string name;
        fs::path path;
        bool present = false;
        ino_t ino = 0;
        off_t size = 0;
        struct timespec mtime {};
    };
    // What resolve found, in one of four shapes: a form alone, a form and its control, a control
    // and one of its properties, or a property of the form itself, where control stays nullptr and
    // formProperty is set. A propertyIndex from 0 up names a row, as in List(3).
    struct Target {
        Form* form = nullptr;
        Control* control = nullptr;  // nullptr: the form itself
        bool formProperty = false;   // property names a property of the form
        std::string property;
        int propertyIndex = -1;
    };

    // line_ is 0 only outside the script's lines, as in the checks that run makes after the last
    // command; those are reported under "end: ".
    std::string at() const { return line_ > 0 ? "line " + std::to_string(line_) + ": " : "end: "; }
    // Counts and reports but does not throw, so the caller goes on. One line can therefore add
    // several failures, for instance one from a message box and one from its own check.
    void fail(const std::string& what) {
        ++failed_;
        out_ << at() << "FAIL " << what << "\n";
    }
    void pass(const Command& c) {
        ++passed_;
        if (opt_.verbose) out_ << at() << "ok\n";
    }
    // The callers word the text as a failure and build it before the outcome is known, so it must
    // be valid to compute in the passing case too.
    void check(const Command& c, bool ok, const std::string& what) {
        if (ok)
            pass(c);
        else
            fail(what);
    }

    void execLine(const Command& c);
    // Does the work of one command without the bookkeeping and error handling of execLine.
    // on-message and repeat call it directly for the command they wrap.
    void dispatch(const Command& c);
    // After the program has ended: the checks, and what happens to the shop before the station
    // starts again (restart and the lines that prepare it).
    static bool runsAfterEnd(const std::string& verb) {
        static const std::set<std::string> between = {"echo",      "restart",   "now",  "answer",    "input",
                                                      "write-file", "write-order", "copy-file", "link",
                                                      "disk-free", "refuse-delete", "read-only", "fifo"};
        // Searching from position 0 tests the start of the verb only. "expect-file" passes, while
        // plain "expect" does not and is skipped after the end, because it reads a form of the
        // running program.
        return verb.rfind("expect-", 0) == 0 || between.count(verb) > 0;
    }

    void ensureRoot();
    Program& ensureProgram();
    void watchPort(const std::string& name);
    void watchPorts();
    void flushPorts();
    void recordJob(const std::string& source, print::PrintJob job);
    void waitSeconds(double seconds);
    std::optional<int64_t> nextTimerDue() const;

    Target resolve(const Arg& a, bool allowProperty);
    Control& control(const Arg& a);
    fs::path shopPath(const std::string& p);
    std::string describe(const Control& c) const;

    // Commands
    void cmdShop(const Command& c);
    void cmdStart(const Command& c);
    void cmdTouch(const Command& c);
    void cmdKey(const Command& c);
    void cmdType(const Command& c);
    void cmdSet(const Command& c);
    void cmdCallerId(const Command& c);
    void cmdShow(const Command& c);
    void cmdExpect(const Command& c);
    void cmdExpectMessage(const Command& c);
    void cmdExpectPrint(const Command& c);
    void cmdExpectFile(const Command& c);
    void cmdExpectOrder(const Command& c);
    void cmdExpectProcess(const Command& c);
    void cmdExpectTreeUnchanged(const Command& c);
    // Every entry under the shop root: its path, and for a file its size and a digest.
    std::map<std::string, std::string> shopTree() const;
    void idle(double seconds);
    void cmdRestart(const Command& c);
    void cmdExpectDir(const Command& c);
    void cmdExpectRows(const Command& c);

    std::ostream& out_;
    RunOptions opt_;
    // A fixed starting moment, so a script without a "now" line gives the same result on whatever
    // day it runs. Program time moves only when a command or pumpEvents moves it.
    sys::FixedClock clock_{sys::DateTime{2026, 5, 13, 12, 0, 0, 0}};
    Host host_{*this};
    Sink sink_{*this};
    fs::path root_;
    // True when ensureRoot made the folder. The destructor removes the folder only then; a shop
    // folder named by the script is left in place.
    bool tempRoot_ = false;
    bool demoPending_ = false, demoLarge_ = false;
    // platform_ is given the address of this object, so it must outlive program_. The destructor's
    // order sees to that, and cmdShop refuses to replace it once there is a program.
    std::unique_ptr<files::PathResolver> paths_;
    Platform platform_;
    bool otherCopy_ = false;
    bool testProgram_ = false;
    bool started_ = false;
    std::vector<std::string> processes_;
    std::map<std::string, std::string> snapshot_;
    bool haveSnapshot_ = false;
    // Stays set for the rest of the run, also across a restart, so "expect-poweroff no" holds only
    // while no request has been made since the script began.
    bool powerOff_ = false;
    std::vector<Message> messages_;
    // How many entries of messages_ were there at the latest expect-message line. The entries
    // beyond it are the ones that "expect-message none" counts; jobsChecked_ does the same for
    // jobs_.
    size_t messagesChecked_ = 0;
    std::vector<Job> jobs_;
    size_t jobsChecked_ = 0;
    std::vector<Port> ports_;
    // The printer setting as flushPorts last saw it, so the port is looked up again only when the
    // program's value changes.
    std::string portSetting_;
    const Script* script_ = nullptr;
    // Commands that run while the next message boxes are up (on-message), one per box.
    std::deque<Command> onMessage_;
    // For each queued answer, whether it is "Enter": the message box's preselected button.
    std::deque<bool> enterAnswers_;
    // Shared by run and by each nested runModal. Lines that a modal form used up are behind this
    // position, so run does not repeat them once the form is hidden.
    size_t pc_ = 0;  // the next line to run
    int line_ = 0;   // the line running
    // Set once per run of the program, by whichever execLine sees the end first. With nested lines
    // that is the innermost one, and the outer ones leave its number alone. Zero means not yet
    // known.
    int endedAt_ = 0;
    bool ended_ = false;
    long pumps_ = 0;
    // True while pumpEvents is firing timers.
    bool inTimers_ = false;
    int passed_ = 0, failed_ = 0;
    std::unique_ptr<Program> program_;  // declared last: goes first
};

// These forwarders stand after Runner because they need the complete class.
Answer Host::messageBox(const MessageRequest& request) { return r_.messageBox(request); }
std::optional<Text> Host::inputBox(const Text& prompt, const Text& title, const Text& defaultText) {
    return r_.inputBox(prompt, title, defaultText);
}
void Host::runModal(Form& form) { r_.runModal(form); }
void Host::pumpEvents() { r_.pumpEvents(); }
bool Sink::printJob(const print::PrintJob& job, std::string* error) { return r_.printJob(job, error); }

// The program goes first, while the host, the sink and the paths it was given still exist. The
// file seams are set through free functions and not on this object, so they are cleared here, or
// they would reach a later run in the same process. Removing the folder ignores errors, since a
// destructor has nobody to report them to.
Runner::~Runner() {
    program_.reset();
    files::seams::clearAll();
    paths_.reset();
    if (tempRoot_ && !root_.empty()) {
        if (opt_.keepShop) {
            out_ << "shop kept at " << root_.string() << "\n";
        } else {
            std::error_code ec;
            fs::remove_all(root_, ec);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The modal seam

Answer Runner::messageBox(const MessageRequest& request) {
    // Comes first so that a job the program wrote to a port before it opened this box is reported
    // before the box.
    flushPorts();
    // Runs before the queued answers are counted, so "on-message answer Yes" is still in time for
    // this very box.
    if (!onMessage_.empty()) {
        // What the user does while this box is up, before answering it.
        Command inner = onMessage_.front();
        // Taken off the queue before it runs: if the command brings up a box of its own, that box
        // takes the next command and not this one again.
        onMessage_.pop_front();
        // Uses dispatch and not execLine, so line_ and the pump count stay those of the line that
        // brought up the box. A LineError is caught here, because otherwise it would travel
        // through the program, which is waiting in the middle of its own code.
        try {
            dispatch(inner);
        } catch (const LineError& e) {
            fail(std::string("on-message: ") + e.what());
        }
    }
    const std::string shown = at() + "message " + quoteText(request.title) + " " + quoteText(request.text) +
                              " [" + buttonsName(request.buttons) + "] -> ";
    // Unanswered, the program would go on as if the user had pressed the first button, and a
    // question asked again after that answer (a print retry) comes back for ever: the run stops.
    if (host_.pendingAnswers() == 0) {
        out_ << shown << "no answer queued\n";
        throw Abort{"a message box came with no answer queued"};
    }
    bool enter = false;
    // One flag goes with each queued answer, in the same order, so a flag is taken whenever an
    // answer is about to be taken.
    if (!enterAnswers_.empty()) {
        enter = enterAnswers_.front();
        enterAnswers_.pop_front();
    }
    host_.unexpected.clear();
    // The qualified name calls the base class directly. A plain call would go to Host's override,
    // which comes straight back here and would recurse without end.
    Answer a = host_.ScriptedHost::messageBox(request);
    if (enter) {
        // The stand-in queued for Enter need not be a button of this box.
        a = preselectedAnswer(request);
        // Enter is queued as OK, about which the base class may complain on, say, a Yes/No box.
        // The real choice is the preselected button, so that complaint no longer applies.
        host_.unexpected.clear();
    }
    // Recorded only once the answer is known, after any on-message command has run. An
    // expect-message run through on-message therefore sees the boxes before this one, not this
    // one.
    messages_.push_back({request, a});
    out_ << shown << forms::answerName(a) << "\n";
    if (!host_.unexpected.empty() || !forms::offers(request.buttons, a))
        fail("the queued answer is not a button of this message box; it was answered " +
             std::string(forms::answerName(a)));
    return a;
}

// An empty optional means Cancel, which differs from an empty text that the user confirmed; the
// report shows the latter as a pair of quotes. Like a message box, an input box with nothing
// queued stops the run.
std::optional<Text> Runner::inputBox(const Text& prompt, const Text& title, const Text& defaultText) {
    flushPorts();
    const std::string shown = at() + "input box " + quoteText(title) + " " + quoteText(prompt) + " -> ";
    if (host_.pendingInputs() == 0) {
        out_ << shown << "no input queued\n";
        throw Abort{"an input box came with no input queued"};
    }
    auto answer = host_.ScriptedHost::inputBox(prompt, title, defaultText);
    out_ << shown << (answer ? quoteText(*answer) : std::string("Cancel")) << "\n";
    return answer;
}

// Stands in for a modal message loop: the call returns to the program only when the form is
// hidden, and meanwhile the following script lines are what the user does. If the script ends
// first, the form is hidden and a failure counted, since the program could not go on otherwise.
// Loops nest when a line opens another modal form.
void Runner::runModal(Form& form) {
    out_ << at() << "modal form " << form.name() << " is up\n";
    while (form.Visible()) {
        if (!script_ || pc_ >= script_->commands.size()) {
            fail("the script ended while the modal form " + form.name() + " was up; it was hidden");
            form.Hide();
            break;
        }
        // pc_ moves on before the line runs, because that line may open a further modal form,
        // which reads on from pc_.
        execLine(script_->commands[pc_++]);
    }
}

// Called when the program lets events run, typically inside a loop that waits for time to pass.
// Each call moves the clock, so such a loop ends by itself; one that waits for something else runs
// into the limit and becomes an Abort.
void Runner::pumpEvents() {
    clock_.advance(kPumpSeconds);
    if (++pumps_ > kMaxPumpsPerLine)
        throw Abort{"the program kept waiting: events were let run " + std::to_string(kMaxPumpsPerLine) +
                    " times on one line"};
    // A timer's handler may let events run itself. The flag keeps such inner calls from firing
    // timers inside a timer, while the clock and the count still move.
    if (program_ && !inTimers_) {
        inTimers_ = true;
        try {
            program_->fireDueTimers();
        } catch (...) {
            // Cleared on an exception too. The script can go on after one, with a restart for
            // instance, and with the flag left set pumpEvents would fire no more timers.
            inTimers_ = false;
            throw;
        }
        inTimers_ = false;
    }
}

// failNext refuses one job and then clears itself, so a retry by the program succeeds. A refused
// job is reported but not recorded, and expect-print does not count it.
bool Runner::printJob(const print::PrintJob& job, std::string* error) {
    if (sink_.failNext) {
        sink_.failNext = false;
        if (error) *error = "The printer is not ready.";
        out_ << at() << "print job refused: the printer is not ready (" << job.lines.size() << " lines)\n";
        return false;
    }
    sink_.jobs.push_back(job);
    recordJob("printer", job);
    return true;
}

// The number shown is the job's place in jobs_ counted from 1, so it is worked out before the job
// is added. It matches the number that a failed "expect-print contains" names. The job is taken by
// value, so it can be moved into the list at the end.
void Runner::recordJob(const std::string& source, print::PrintJob job) {
    out_ << at() << "print job " << jobs_.size() + 1 << " (" << source << "):\n";
    std::string style;
    for (auto& l : job.lines) {
        std::string s;
        // flushPorts leaves the font name empty for text read from a port's file, where no font is
        // known.
        if (l.fontName.empty()) {
            s = "raw bytes";
        } else {
            char size[32];
            // %g drops needless zeros: 12 is shown as 12, and 8.25 stays 8.25.
            std::snprintf(size, sizeof size, "%g", l.fontSize);
            s = toUtf8(l.fontName) + " " + size + (l.bold ? " bold" : "") + " " + colorText(l.color);
        }
        // The style is printed only where it changes, so a run of lines in one font has a single
        // heading above it.
        if (s != style) out_ << "  [" << s << "]\n";
        style = s;
        out_ << "  | " << toUtf8(l.text) << "\n";
    }
    jobs_.push_back({source, std::move(job)});
}

// ---------------------------------------------------------------------------------------------
// Printer ports: what the program writes to a port's file is a print job too.

void Runner::watchPort(const std::string& name) {
    Port p;
    p.name = name;
    p.path = paths_->resolve(name);
    // Two names that lead to the same file share one entry. With two entries a single change of
    // the file would be reported as two jobs.
    for (auto& known : ports_)
        if (known.path == p.path) return;
    // What the file holds already was printed before this run.
    struct stat st {};
    if (::stat(p.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        p.present = true;
        p.ino = st.st_ino;
        p.size = st.st_size;
        p.mtime = st.st_mtim;
    }
    ports_.push_back(p);
}

// Runs each time a program is made. After a restart the names already known keep their entries, so
// nothing is watched twice and the state noted earlier stays in force.
void Runner::watchPorts() {
    for (const char* name : {"LPT1", "LPT2", "LPT3", "PRN", "COM1", "COM2"}) watchPort(name);
}

// Port files are polled, not observed: execLine calls this before and after each command, and the
// boxes and the end of the run call it too. The whole content of a changed file counts as one job,
// so two writes between two calls appear as one, and text added to a file comes back with what was
// there before.
void Runner::flushPorts() {
    // The station's printer settings may name any port or file; watch it once they are read.
    if (program_ && program_->g.gPrinterPortPath != portSetting_) {
        portSetting_ = program_->g.gPrinterPortPath;
        if (!portSetting_.empty()) watchPort(portSetting_);
    }
    for (auto& p : ports_) {
        struct stat st {};
        // Only regular files are read. Opening a named pipe that nobody writes to would block the
        // run.
        if (::stat(p.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            // Noting the absence matters: when the file comes back it counts as new, even if its
            // inode and size happen to be the same.
            p.present = false;
            continue;
        }
        if (p.present && p.ino == st.st_ino && p.size == st.st_size &&
            p.mtime.tv_sec == st.st_mtim.tv_sec && p.mtime.tv_nsec == st.st_mtim.tv_nsec)
            continue;
        // The new state is noted before the content is read and also when the file turns out to be
        // empty, so an emptied file is not looked at again until it changes.
        p.present = true;
        p.ino = st.st_ino;
        p.size = st.st_size;
        p.mtime = st.st_mtim;
        std::ifstream in(p.path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty()) continue;
        print::PrintJob job;
        std::string text = unifyLineEnds(bytes);
        // One closing line end ends the last line and does not begin another: "A\r\nB\r\n" gives
        // the two lines A and B. A second line end at the close still gives an empty line.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        size_t pos = 0;
        // Splits at each LF and leaves the loop after the piece that has none behind it, so a job
        // has at least one line.
        while (true) {
            size_t nl = text.find('\n', pos);
            print::PrintedLine line;
            line.fontName.clear();
            line.text = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
            job.lines.push_back(std::move(line));
            if (nl == std::string::npos) break;
            pos = nl + 1;
        }
        recordJob("port " + p.name, std::move(job));
    }
}

// ---------------------------------------------------------------------------------------------
// Running

RunResult Runner::run(const Script& script) {
    // A script with parse errors is not run at all; each error counts as a failure. Otherwise the
    // loop reads from pc_, which runModal also moves, so the next line here is the one after the
    // last that a modal form took.
    RunResult result;
    if (!script.errors.empty()) {
        for (auto& e : script.errors) {
            out_ << "line " << e.line << ": FAIL " << e.message << "\n";
            ++failed_;
        }
        out_ << "the script was not run\n";
    } else {
        script_ = &script;
        const auto& cmds = script.commands;
        while (pc_ < cmds.size()) {
            const Command& c = cmds[pc_++];
            // After the end the remaining lines are listed as skipped, which is not a failure,
            // until a restart clears ended_.
            if (ended_ && !runsAfterEnd(c.verb)) {
                out_ << "line " << c.line << ": skipped, the program has ended: " << toUtf8(c.source) << "\n";
                continue;
            }
            // Kept from before the line, so the end is announced when the state changes and not
            // again after each check that follows.
            const bool wasEnded = ended_;
            try {
                execLine(c);
            } catch (const forms::ProgramEnded&) {
                ended_ = true;
            } catch (const Abort& a) {
                // Leaves the loop only: the checks for unused answers below still run, so the
                // totals are printed for an aborted run as well.
                fail(a.why + "; the run stops here");
                break;
            }
            // The program can also end without an exception reaching this point, when the line
            // returns normally and its ended flag is set.
            if (!ended_ && program_ && program_->ended()) {
                ended_ = true;
                if (!endedAt_) endedAt_ = c.line;
            }
            if (ended_ && !wasEnded) out_ << "line " << endedAt_ << ": the program ended\n";
        }
        // From here on reports are headed "end: ". The last flush catches what was written to the
        // ports after the final line's own flush.
        line_ = 0;
        flushPorts();
        // An answer left over means that a box the script counted on did not come, so each kind of
        // leftover counts as a failure. The three checks are made only when the script was run.
        if (host_.pendingAnswers() > 0)
            fail(std::to_string(host_.pendingAnswers()) + " queued answer(s) were never asked for");
        if (host_.pendingInputs() > 0)
            fail(std::to_string(host_.pendingInputs()) + " queued input(s) were never asked for");
        if (!onMessage_.empty())
            fail(std::to_string(onMessage_.size()) + " on-message command(s) never ran");
    }
    out_ << "scenario: " << passed_ << " passed, " << failed_ << " failed\n";
    result.passed = passed_;
    result.failed = failed_;
    result.programEnded = ended_;
    return result;
}

// Wraps one script line: sets the line number for the report, flushes the ports around it and
// sorts the errors. It is entered again from runModal while an outer line is still running, which
// is why the previous line number is put back at the end.
void Runner::execLine(const Command& c) {
    int saved = line_;
    line_ = c.line;
    // The limit applies per line; a line that runs inside a modal form starts the count afresh,
    // for the outer line as well.
    pumps_ = 0;
    if (opt_.verbose) out_ << "> " << c.line << ": " << toUtf8(c.source) << "\n";
    flushPorts();
    try {
        dispatch(c);
        // A signal that came while the line ran ends the station now, as the window's event
        // loop would once the line's handlers are done.
        if (program_) program_->checkTermination();
    } catch (const forms::ProgramEnded&) {
        // The ports are flushed while line_ still names this line, so a job printed on the way out
        // is reported under it. The exception then goes on, because the program code of outer
        // lines has to be left too.
        if (!endedAt_) endedAt_ = line_;
        flushPorts();
        line_ = saved;
        throw;
    } catch (const Abort&) {
        // line_ is deliberately not put back: run reports the abort through at(), which then names
        // the line that was stuck and not an outer one.
        throw;
    } catch (const LineError& e) {
        // Must come before the handler for std::exception, from which LineError derives; otherwise
        // a mistake in the script would be reported as a run-time error of the program.
        fail(e.what());
    } catch (const std::exception& e) {
        // An exception from the program fails this line only, and the script goes on with the next
        // one.
        fail(std::string("run-time error in the program: ") + e.what());
    }
    flushPorts();
    line_ = saved;
}

// Settles the shop on first use, and calling it again does nothing more. Without a shop line, or
// with "shop demo", the shop is a new temporary folder; a folder named by the script has already
// set root_.
void Runner::ensureRoot() {
    if (root_.empty()) {
        // mkdtemp replaces the six X characters in place, so the path is built in a string whose
        // buffer may be written to.
        std::string tmpl = (fs::temp_directory_path() / "tavolena-scenario-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw LineError("cannot make a temporary shop folder");
        root_ = tmpl;
        tempRoot_ = true;
        // Printer ports are plain files under the shop's ports folder.
        std::error_code ec;
        fs::create_directories(root_ / "ports", ec);
    }
#ifdef TAVOLENA_SCENARIO_HAS_DEMO
    if (demoPending_) {
        // Cleared before the attempt, so a layout that fails is reported once and not tried again
        // by each later line.
        demoPending_ = false;
        demo::Options o;
        o.large = demoLarge_;
        const sys::DateTime today = clock_.now();
        o.year = today.year, o.month = today.month, o.day = today.day;
        std::string error;
        if (!demo::layOutDemoShop(root_, o, &error)) throw LineError("the demo shop could not be laid out: " + error);
        if (opt_.verbose) out_ << at() << "demo shop laid out at " << root_.string() << "\n";
    }
#endif
    // Already there when cmdShop chose a folder, so it is made only for the temporary one.
    if (!paths_) paths_ = std::make_unique<files::PathResolver>(root_);
}

// Makes the program on first need, so a line that merely names a form brings it into being without
// a start line; cmdStart then loads the start window into the same program. The reference stays
// valid until a restart.
Program& Runner::ensureProgram() {
    if (program_) return *program_;
    ensureRoot();
    // The station reads drives.conf when it starts (the script may have written it).
    *paths_ = files::PathResolver(root_);
    // platform_ takes addresses of members of this Runner, and the lambdas below capture this, so
    // all of them have to outlive program_.
    platform_.clock = &clock_;
    platform_.host = &host_;
    platform_.paths = paths_.get();
    platform_.printerSink = &sink_;
    platform_.anotherCopyRunning = [this] { return otherCopy_; };
    platform_.startProcess = [this](const std::string& program, const std::vector<std::string>& args,
                                    std::string*) {
        // Two spellings of the same call: shown, with the arguments quoted, is for the report;
        // plain, joined by single blanks without quotes, is what expect-process compares. A
        // program P with the arguments "a b" and "c" is kept as P a b c.
        std::string shown = toUtf8(program), plain = program;
        for (auto& a : args) {
            shown += " " + quoteText(a);
            plain += " " + a;
        }
        out_ << at() << "process started (not run): " << shown << "\n";
        processes_.push_back(plain);
        // The program is told that the start succeeded, although nothing has been run.
        return true;
    };
    platform_.pendingTermination = opt_.pendingTermination;
    platform_.powerOff = [this] {
        out_ << at() << "power-off requested\n";
        powerOff_ = true;
        return true;
    };
    program_ = std::make_unique<Program>(platform_);
    if (testProgram_) {
        program_->registerForm<TestForm>("TestForm");
        program_->registerForm<TestDialog>("TestDialog");
    } else {
        registerForms(*program_);
    }
    // Done before cmdStart loads the start window, so what the ports hold now counts as old and
    // what the start-up prints counts as new.
    watchPorts();
    return *program_;
}

// The verb itself is not counted. The commands call this before they index args, which is what
// makes their fixed positions valid.
void argCount(const Command& c, size_t min, size_t max, const char* usage) {
    if (c.args.size() < min || c.args.size() > max) throw LineError(std::string("usage: ") + usage);
}

// Takes a bare word and a quoted text alike; commands that tell the two apart look at kind
// themselves. The result refers into the command and lives as long as that does.
const std::string& textOf(const Arg& a) {
    if (a.kind == Arg::List) throw LineError("a list is not wanted here");
    return a.text;
}

// Goes through number, so "3.0" and "1e2" count as whole numbers, while "2.5" does not.
int intOf(const Arg& a) {
    const std::string& t = textOf(a);
    auto v = number(t);
    if (!v || *v != std::floor(*v)) throw LineError("\"" + toUtf8(t) + "\" is not a whole number");
    return static_cast<int>(*v);
}

int buttonOf(const std::string& t) {
    if (ieq(t, "left")) return forms::kLeftButton;
    if (ieq(t, "right")) return forms::kRightButton;
    if (ieq(t, "middle")) return forms::kMiddleButton;
    throw LineError("a button is left, right or middle, not \"" + toUtf8(t) + "\"");
}

// One long comparison in lower case, which is why on-message and repeat lower the verb they wrap
// before they build the inner command. A LineError thrown from here means that the line could not
// be carried out; a check that does not hold goes through fail instead.
void Runner::dispatch(const Command& c) {
    const std::string& v = c.verb;
    if (v == "shop") {
        cmdShop(c);
    } else if (v == "now") {
        argCount(c, 1, 2, "now YYYY-MM-DD [HH:MM[:SS]]");
        std::string text = textOf(c.args[0]);
        if (c.args.size() == 2) text += " " + textOf(c.args[1]);
        sys::DateTime t;
        if (!sys::DateTime::parse(text, t)) throw LineError("\"" + text + "\" is not a date and time");
        // Sets the clock at once without stepping through the timers in between, unlike "wait".
        // Timers that are due by then fire when something next runs them.
        clock_.set(t);
    } else if (v == "wait") {
        argCount(c, 1, 1, "wait SECONDS");
        auto s = number(textOf(c.args[0]));
        if (!s || *s < 0) throw LineError("wait takes a number of seconds");
        waitSeconds(*s);
    } else if (v == "answer") {
        argCount(c, 1, 99, "answer OK|Yes|No|Cancel|Retry|Abort|Ignore|Enter ...");
        for (auto& a : c.args) {
            // Enter takes the button the message box preselects.
            const bool enter = ieq(textOf(a), "enter");
            // Enter goes into the queue as OK, because the box and its preselected button are not
            // known yet; messageBox puts in the right button later.
            auto ans = enter ? std::optional<Answer>(Answer::OK) : forms::parseAnswer(textOf(a));
            if (!ans) throw LineError("\"" + toUtf8(a.text) + "\" is not an answer of a message box");
            while (enterAnswers_.size() < host_.pendingAnswers()) enterAnswers_.push_back(false);
            host_.queueAnswer(*ans);
            enterAnswers_.push_back(enter);
        }
    } else if (v == "input") {
        argCount(c, 1, 99, "input \"TEXT\"|Cancel ...");
        for (auto& a : c.args) {
            // Only the bare word cancels. A quoted "Cancel" is typed into the box as text.
            if (a.kind == Arg::Word && ieq(a.text, "cancel"))
                host_.queueInput(std::nullopt);
            else if (a.kind == Arg::String)
                host_.queueInput(a.text);
            else
                throw LineError("input takes a quoted text or Cancel");
        }
    } else if (v == "other-copy") {
        argCount(c, 1, 1, "other-copy running|none");
        const std::string& t = textOf(c.args[0]);
        if (ieq(t, "running"))
            otherCopy_ = true;
        else if (ieq(t, "none"))
            otherCopy_ = false;
        else
            throw LineError("usage: other-copy running|none");
    } else if (v == "printer") {
        argCount(c, 1, 1, "printer fail|ok");
        const std::string& t = textOf(c.args[0]);
        if (ieq(t, "fail"))
            sink_.failNext = true;
        else if (ieq(t, "ok"))
            sink_.failNext = false;
        else
            throw LineError("usage: printer fail|ok");
    } else if (v == "program") {
        argCount(c, 1, 1, "program test-form");
        if (!ieq(textOf(c.args[0]), "test-form")) throw LineError("the only other program is test-form");
        // ensureProgram registers either the test forms or the real ones when it makes the
        // program, so a later change would have no effect.
        if (program_) throw LineError("program must come before anything touches the program");
        testProgram_ = true;
    } else if (v == "start") {
        cmdStart(c);
    } else if (v == "click" || v == "dblclick" || v == "tap" || v == "select" || v == "menu" ||
               v == "mousedown" || v == "mouseup" || v == "close") {
        cmdTouch(c);
    } else if (v == "key") {
        cmdKey(c);
    } else if (v == "type") {
        cmdType(c);
    } else if (v == "focus") {
        argCount(c, 1, 1, "focus Form.Control");
        Control& ctl = control(c.args[0]);
        // A refused focus is a note and not a failure; a script that depends on the focus has to
        // check it.
        if (!ctl.SetFocus()) out_ << at() << "note: " << ctl.fullName() << " cannot take the focus\n";
    } else if (v == "set") {
        cmdSet(c);
    } else if (v == "callerid") {
        cmdCallerId(c);
    } else if (v == "show") {
        cmdShow(c);
    } else if (v == "echo") {
        std::string s;
        for (auto& a : c.args) s += (s.empty() ? "" : " ") + toUtf8(textOf(a));
        out_ << at() << s << "\n";
    } else if (v == "expect") {
        cmdExpect(c);
    } else if (v == "expect-message") {
        cmdExpectMessage(c);
    } else if (v == "expect-print") {
        cmdExpectPrint(c);
    } else if (v == "expect-file") {
        cmdExpectFile(c);
    } else if (v == "expect-order") {
        cmdExpectOrder(c);
    } else if (v == "expect-process") {
        cmdExpectProcess(c);
    } else if (v == "expect-clock") {
        argCount(c, 1, 2, "expect-clock YYYY-MM-DD [HH:MM[:SS]]");
        std::string text = textOf(c.args[0]);
        if (c.args.size() == 2) text += " " + textOf(c.args[1]);
        sys::DateTime want;
        if (!sys::DateTime::parse(text, want)) throw LineError("\"" + text + "\" is not a date and time");
        sys::DateTime now = clock_.now();
        // The pumps move the clock by quarters of a second, so 12:00:00.750 has to count as
        // 12:00:00. The failure text shows the clock's own reading.
        now.millisecond = 0;
        check(c, now == want, "expect-clock " + want.iso() + ": the clock shows " + clock_.now().iso());
    } else if (v == "expect-poweroff") {
        argCount(c, 1, 1, "expect-poweroff yes|no");
        const std::string& t = textOf(c.args[0]);
        if (!ieq(t, "yes") && !ieq(t, "no")) throw LineError("usage: expect-poweroff yes|no");
        bool want = ieq(t, "yes");
        check(c, powerOff_ == want,
              want ? "expected a power-off request, none was made" : "a power-off was requested");
    } else if (v == "on-message") {
        // on-message COMMAND ...: runs the command while the next message box is up.
        argCount(c, 1, 99, "on-message COMMAND ...");
        Command inner;
        inner.line = c.line;
        inner.verb = textOf(c.args[0]);
        std::transform(inner.verb.begin(), inner.verb.end(), inner.verb.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        if (!isKnownVerb(inner.verb) || inner.verb == "on-message")
            throw LineError("on-message takes a command to run");
        inner.args.assign(c.args.begin() + 1, c.args.end());
        inner.source = c.source;
        // The command is only queued here. Its arguments are looked at when it runs, so a mistake
        // in them is reported at the line that brings up the box.
        onMessage_.push_back(std::move(inner));
    } else if (v == "remove-file") {
        // A shop file taken away before (or while) the program runs: remove-file PATH.
        argCount(c, 1, 1, "remove-file PATH");
        std::error_code ec;
        fs::path p = shopPath(textOf(c.args[0]));
        // A folder is refused. Where the name is a link to a file, the link itself is removed and
        // the file it leads to stays.
        if (!fs::is_regular_file(p, ec) || !fs::remove(p, ec))
            throw LineError("there is no file " + toUtf8(textOf(c.args[0])) + " to remove");
    } else if (v == "repeat") {
        // repeat N COMMAND ...: the command N times over, as N lines of it would run.
        argCount(c, 2, 99, "repeat N COMMAND ...");
        const int n = intOf(c.args[0]);
        if (n < 1 || n > 10000) throw LineError("repeat runs a command 1 to 10000 times");
        Command inner;
        inner.line = c.line;
        inner.verb = lower(textOf(c.args[1]));
        if (!isKnownVerb(inner.verb) || inner.verb == "repeat" || inner.verb == "on-message")
            throw LineError("repeat takes a command to run");
        inner.args.assign(c.args.begin() + 2, c.args.end());
        inner.source = c.source;
        // All rounds belong to one execLine, so they share its limit of pumps, and a LineError or
        // the end of the program in one round drops the rest.
        for (int i = 0; i < n; ++i) dispatch(inner);
    } else if (v == "write-file" || v == "append-file") {
        // A shop file written (or lengthened) before or while the program runs:
        // write-file PATH "bytes" | write-file PATH random N [SEED]; append-file the same.
        argCount(c, 2, 4, "write-file|append-file PATH \"text\" | PATH random N [SEED]");
        fs::path p = shopPath(textOf(c.args[0]));
        std::string bytes;
        // Only the bare word selects noise; a quoted "random" is written as those six letters.
        if (c.args[1].kind == Arg::Word && ieq(c.args[1].text, "random")) {
            argCount(c, 3, 4, "write-file|append-file PATH random N [SEED]");
            const int n = intOf(c.args[2]);
            if (n < 0) throw LineError("random takes a number of bytes");
            bytes = randomBytes(size_t(n), c.args.size() > 3 ? uint32_t(intOf(c.args[3])) : 1u);
        } else {
            argCount(c, 2, 2, "write-file|append-file PATH \"text\"");
            bytes = textOf(c.args[1]);
        }
        std::error_code ec;
        fs::create_directories(p.parent_path(), ec);
        std::ofstream out(p, std::ios::binary | (v == "append-file" ? std::ios::app : std::ios::trunc));
        out << bytes;
        if (!out) throw LineError("cannot write " + toUtf8(textOf(c.args[0])));
    } else if (v == "snapshot") {
        argCount(c, 0, 0, "snapshot");
        // Lays out a pending demo shop first. Otherwise its files would appear after the snapshot
        // and be listed as made.
        ensureRoot();
        snapshot_ = shopTree();
        haveSnapshot_ = true;
    } else if (v == "expect-tree") {
        argCount(c, 1, 1, "expect-tree unchanged");
        if (!ieq(textOf(c.args[0]), "unchanged")) throw LineError("usage: expect-tree unchanged");
        if (!haveSnapshot_) throw LineError("expect-tree unchanged needs a snapshot line before it");
        cmdExpectTreeUnchanged(c);
    } else if (v == "idle") {
        // idle SECONDS: real time passes while the program waits for its user; its events run
        // (a signal that ends the station among them). Ends early when the program ends.
        argCount(c, 1, 1, "idle SECONDS");
        auto s = number(textOf(c.args[0]));
        if (!s || *s < 0) throw LineError("idle takes a number of seconds");
        idle(*s);
    } else if (v == "write-order" || v == "write-orders") {
        // Bills of a day file, written straight into it (the file lengthened with empty records
        // when shorter): write-order PATH N "TYPE" "ADDRESS" TOTAL "PAYMENT" [CASHEDOUT ["PHONE"]],
        // or the same bill for every number from FIRST to LAST:
        // write-orders PATH FIRST LAST "TYPE" "ADDRESS" TOTAL "PAYMENT" [CASHEDOUT ["PHONE"]].
        const bool range = v == "write-orders";
        // write-orders has LAST as an extra argument, so the arguments behind it sit one place
        // further on: TYPE is args[2] for write-order and args[3] for write-orders. k is that
        // shift.
        const size_t k = range ? 1 : 0;
        if (range)
            argCount(c, 7, 9, "write-orders PATH FIRST LAST \"TYPE\" \"ADDRESS\" TOTAL \"PAYMENT\" [CASHEDOUT [\"PHONE\"]]");
        else
            argCount(c, 6, 8, "write-order PATH N \"TYPE\" \"ADDRESS\" TOTAL \"PAYMENT\" [CASHEDOUT [\"PHONE\"]]");
        const int first = intOf(c.args[1]);
        const int last = range ? intOf(c.args[2]) : first;
        if (first < 1) throw LineError(v + ": the bill number starts at 1");
        if (last < first) throw LineError(v + ": LAST comes before FIRST");
        if (last > INT16_MAX) throw LineError(v + ": bill numbers go up to 32767");
        OrderRecord rec;
        rec.Phone = c.args.size() > 7 + k ? textOf(c.args[7 + k]) : "";
        rec.CustomerName = "";
        rec.Address = textOf(c.args[3 + k]);
        rec.Address2 = "";
        rec.Comment = "";
        rec.OrderType = textOf(c.args[2 + k]);
        rec.Total = vb::ValMoney(textOf(c.args[4 + k]));
        rec.Lines[0][OrderRecord::kTextColumn] = "end";
        rec.Lines[0][OrderRecord::kPriceColumn] = "0.00";
        rec.TimeEntered = "12:00";
        rec.CashedOut = static_cast<int16_t>(c.args.size() > 6 + k ? intOf(c.args[6 + k]) : 0);
        rec.Payment = textOf(c.args[5 + k]);
        fs::path p = shopPath(textOf(c.args[0]));
        std::error_code ec;
        fs::create_directories(p.parent_path(), ec);
        // The file is read whole, changed in memory and written back whole, so bills outside the
        // range keep their bytes. A file that does not exist reads as empty.
        std::string bytes;
        {
            std::ifstream in(p, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const size_t end = size_t(last) * OrderRecord::kLength;
        // Only lengthens. Bill n fills the bytes from (n - 1) * kLength up to n * kLength, so
        // writing bill 3 into an empty file leaves two records of zero bytes before it, and bills
        // after LAST stay.
        if (bytes.size() < end) bytes.resize(end, '\0');
        for (int n = first; n <= last; ++n) {
            rec.BillNo = std::to_string(n);  // the field keeps the first three digits
            // encode must give exactly kLength bytes; with any other length this replacement would
            // shift the bills that follow.
            bytes.replace(size_t(n - 1) * OrderRecord::kLength, OrderRecord::kLength, rec.encode());
        }
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) throw LineError("cannot write " + toUtf8(textOf(c.args[0])));
    } else if (v == "restart") {
        cmdRestart(c);
    } else if (v == "copy-file") {
        // A copy of a shop file kept for a later comparison: copy-file PATH TO.
        argCount(c, 2, 2, "copy-file PATH TO");
        const fs::path from = shopPath(textOf(c.args[0])), to = shopPath(textOf(c.args[1]));
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) throw LineError("cannot copy " + toUtf8(textOf(c.args[0])) + ": " + ec.message());
    } else if (v == "link") {
        // link PATH TARGET [hard]: PATH becomes a symbolic (or hard) link to the shop file TARGET.
        argCount(c, 2, 3, "link PATH TARGET [hard]");
        const bool hard = c.args.size() == 3;
        if (hard && !ieq(textOf(c.args[2]), "hard")) throw LineError("usage: link PATH TARGET [hard]");
        const fs::path at = shopPath(textOf(c.args[0])), target = shopPath(textOf(c.args[1]));
        std::error_code ec;
        fs::create_directories(at.parent_path(), ec);
        // A link cannot be created where the name is taken, so an existing file is removed first.
        // If there was none, this does nothing.
        fs::remove(at, ec);
        if (hard)
            fs::create_hard_link(target, at, ec);
        else
            fs::create_symlink(target, at, ec);
        if (ec) throw LineError("cannot link " + toUtf8(textOf(c.args[0])) + ": " + ec.message());
    } else if (v == "disk-free") {
        // disk-free FOLDER N|off: the folder acts as a disk with N bytes of room left.
        argCount(c, 2, 2, "disk-free FOLDER BYTES|off");
        const fs::path folder = shopPath(textOf(c.args[0]));
        if (!fs::is_directory(folder)) throw LineError("there is no folder " + toUtf8(textOf(c.args[0])));
        const bool off = ieq(textOf(c.args[1]), "off");
        // A limit of -1 takes the restriction off again.
        files::seams::setDiskFree(folder, off ? -1 : intOf(c.args[1]));
    } else if (v == "refuse-delete") {
        // refuse-delete PATH: the file cannot be deleted or renamed (held by another station).
        argCount(c, 1, 1, "refuse-delete PATH");
        const fs::path p = shopPath(textOf(c.args[0]));
        // symlink_status looks at the name itself, so a link whose target is gone still counts as
        // being there.
        if (!fs::exists(fs::symlink_status(p))) throw LineError("there is no file " + toUtf8(textOf(c.args[0])));
        files::seams::setUndeletable(p);
    } else if (v == "read-only") {
        // read-only FOLDER [off]: the folder acts as a read-only disk.
        argCount(c, 1, 2, "read-only FOLDER [off]");
        const fs::path folder = shopPath(textOf(c.args[0]));
        if (!fs::is_directory(folder)) throw LineError("there is no folder " + toUtf8(textOf(c.args[0])));
        files::seams::setReadOnly(folder, !(c.args.size() == 2 && ieq(textOf(c.args[1]), "off")));
    } else if (v == "fifo") {
        // fifo PATH: the shop file becomes a named pipe that nobody reads or writes.
        argCount(c, 1, 1, "fifo PATH");
        const fs::path at = shopPath(textOf(c.args[0]));
        std::error_code ec;
        fs::create_directories(at.parent_path(), ec);
        // mkfifo fails on a name in use, so a file of that name makes way first.
        fs::remove(at, ec);
        if (::mkfifo(at.c_str(), 0600) != 0)
            throw LineError("cannot make the pipe " + toUtf8(textOf(c.args[0])) + ": " + std::strerror(errno));
    } else if (v == "port-time-limit") {
        // port-time-limit MS: how long a printer port may take a job (10 s otherwise).
        argCount(c, 1, 1, "port-time-limit MS");
        print::setPortTimeLimitMs(int(intOf(c.args[0])));
    } else if (v == "expect-dir") {
        cmdExpectDir(c);
    } else if (v == "expect-rows") {
        cmdExpectRows(c);
    } else {
        throw LineError("unknown command " + v);
    }
}

void Runner::cmdRestart(const Command& c) {
    argCount(c, 0, 0, "restart");
    if (!ended_) throw LineError("restart comes after the program has ended");
    // The station starts again on the shop as the last run left it.
    program_.reset();
    // The old program is gone before cmdStart makes the new one, and ensureProgram then reads the
    // paths afresh. The recorded messages, jobs and processes are kept along with their counts, so
    // expectations after a restart still see what came before it.
    ended_ = false;
    endedAt_ = 0;
    started_ = false;
    cmdStart(c);
}

void Runner::cmdExpectDir(const Command& c) {
    argCount(c, 2, 2, "expect-dir FOLDER [\"name\", ...]");
    if (c.args[1].kind != Arg::List) throw LineError("expect-dir takes a list of names");
    const fs::path folder = shopPath(textOf(c.args[0]));
    std::vector<std::string> names, want = c.args[1].items;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Both lists are sorted, so the script may name the entries in any order; the names themselves
    // have to match exactly, case included.
    std::sort(names.begin(), names.end());
    std::sort(want.begin(), want.end());
    std::string shown;
    for (const auto& n : names) shown += (shown.empty() ? "" : ", ") + quoteText(n);
    check(c, names == want, "expect-dir " + toUtf8(textOf(c.args[0])) + ": the folder holds [" + shown + "]");
}

void Runner::cmdExpectRows(const Command& c) {
    argCount(c, 5, 5, "expect-rows DATABASE TABLE FIELD \"VALUE\" [\"field|field|...\", ...]");
    if (c.args[4].kind != Arg::List) throw LineError("expect-rows takes a list of rows");
    db::DataSource ds;
    ds.setDatabaseName(shopPath(textOf(c.args[0])));
    ds.setRecordSource(textOf(c.args[1]));
    // A database or table that does not open is a failed check and not a misuse of the command, so
    // it goes through fail.
    if (!ds.Refresh()) {
        fail("expect-rows: " + ds.error());
        return;
    }
    const std::string& field = textOf(c.args[2]);
    const std::string& value = textOf(c.args[3]);
    db::Recordset& rs = ds.recordset();
    const std::vector<std::string> fields = rs.fieldNames();
    std::vector<std::string> rows;
    // Keeps the rows whose field equals the value exactly as text. Each is written with all its
    // fields in the table's order, so the fields 12 and Ann give "12|Ann".
    for (; !rs.atEOF(); rs.MoveNext()) {
        if (rs.text(field) != value) continue;
        std::string row;
        for (size_t i = 0; i < fields.size(); ++i) row += (i ? "|" : "") + rs.text(fields[i]);
        rows.push_back(row);
    }
    ds.Close();
    std::string shown;
    for (const auto& r : rows) shown += (shown.empty() ? "" : ", ") + quoteText(r);
    // The rows are not sorted, so the script has to list them in the order in which the record set
    // yields them.
    check(c, rows == c.args[4].items,
          "expect-rows " + toUtf8(textOf(c.args[1])) + " where " + toUtf8(field) + " = " + quoteText(value) +
              ": the rows are [" + shown + "]");
}

// Moves program time, not real time. Without a program there are no timers, and the clock simply
// jumps to the end.
void Runner::waitSeconds(double seconds) {
    int64_t target = clock_.now().toMillis() + static_cast<int64_t>(std::llround(seconds * 1000));
    if (!program_) {
        clock_.set(sys::DateTime::fromMillis(target));
        return;
    }
    // Step from one due timer to the next, so each fires at its own time.
    while (true) {
        // Read again in each round, because a timer's handler may let events run and so move the
        // clock itself, even past the target.
        int64_t now = clock_.now().toMillis();
        if (now >= target) break;
        int64_t next = target;
        // Stops at the next due timer or at the target, whichever is earlier. With a timer of 400
        // ms and a wait of 1 s the stops are 400, 800 and 1000. now + 1 forces progress: an
        // overdue timer that did not move its due time would otherwise hold the clock still for
        // ever.
        if (auto due = nextTimerDue()) next = std::min(target, std::max(*due, now + 1));
        clock_.set(sys::DateTime::fromMillis(next));
        program_->fireDueTimers();
    }
}

// Real time passes here and clock_ does not move, so this is for things from outside the process,
// such as a signal. The line is flushed with endl before the wait begins, so that whoever follows
// the output sees it in time.
void Runner::idle(double seconds) {
    out_ << at() << "idle for " << seconds << " s" << std::endl;
    // steady_clock is not affected when the machine's time of day is set during the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::llround(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
        if (program_) {
            if (program_->ended()) return;
            program_->checkTermination();
        }
        // A signal is noticed within about 20 ms, without keeping a processor busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::map<std::string, std::string> Runner::shopTree() const {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = fs::relative(it->path(), root_, ec).generic_string();
        if (it->is_directory(ec)) {
            // The slash keeps folders and files apart: a file replaced by a folder of the same
            // name shows up as one entry removed and one made.
            tree[name + "/"] = "folder";
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // std::hash promises equal results only within one run of a process. That is enough here,
        // because the snapshot and the later tree are taken by the same run; the digests are not
        // fit to be stored.
        tree[name] = std::to_string(bytes.size()) + " bytes, digest " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return tree;
}

// Goes through the snapshot for entries that are gone or differ, then through the present tree for
// new ones. A renamed file is therefore listed twice, as removed and as made. The snapshot is left
// as it is, so later lines compare with the same state.
void Runner::cmdExpectTreeUnchanged(const Command& c) {
    const auto now = shopTree();
    std::vector<std::string> changes;
    for (const auto& [name, what] : snapshot_) {
        auto it = now.find(name);
        if (it == now.end())
            changes.push_back("removed " + toUtf8(name));
        else if (it->second != what)
            changes.push_back("changed " + toUtf8(name));
    }
    for (const auto& [name, what] : now)
        if (!snapshot_.count(name)) changes.push_back("made " + toUtf8(name));
    std::string list;
    for (const auto& ch : changes) list += (list.empty() ? "" : ", ") + ch;
    check(c, changes.empty(), "expect-tree unchanged: " + list);
}

// The earliest due time among the timers that can fire at all, which are the enabled ones with an
// interval above 0; empty when there is none. Needs program_, which waitSeconds has checked before
// it calls.
std::optional<int64_t> Runner::nextTimerDue() const {
    std::optional<int64_t> best;
    for (Form* f : program_->forms())
        for (Control* c : f->controls())
            if (auto* t = dynamic_cast<forms::Timer*>(c); t && t->Enabled() && t->Interval() > 0)
                if (!best || t->nextDueMillis() < *best) best = t->nextDueMillis();
    return best;
}

// ---------------------------------------------------------------------------------------------
// Names

Runner::Target Runner::resolve(const Arg& a, bool allowProperty) {
    if (a.kind != Arg::Word) throw LineError("expected the name of a form or control, not a text");
    Ref ref;
    std::string error;
    if (!parseRef(a.text, ref, &error)) throw LineError(error);
    // Naming a form is enough to make the program, so from this line on the choices that must
    // precede it, such as shop and program, are closed.
    Program& p = ensureProgram();
    Target t;
    t.form = p.formByName(ref.form);
    if (!t.form) throw LineError("there is no form named " + ref.form);
    if (ref.parts.empty()) return t;
    const NamePart& first = ref.parts[0];
    // A control is looked for first and a property of the form second, so a control that bears a
    // property's name wins. In Form1.Text1.Text the first part is the control and the second its
    // property; in Form1.Caption, with no such control, the one part is the form's property.
    t.control = t.form->findControl(first.name, first.index);
    if (!t.control) {
        if (allowProperty && first.index < 0 && ref.parts.size() == 1 && t.form->property(first.name)) {
            t.formProperty = true;
            t.property = first.name;
            return t;
        }
        // Explains a common slip: an element of a control array named without its index. The
        // message gives the first element found as a pattern.
        if (first.index < 0)
            for (Control* c : t.form->controls())
                if (ieq(c->name(), first.name) && c->index() >= 0)
                    throw LineError(c->name() + " is a control array: name an element, as " + c->fullName());
        throw LineError(t.form->name() + " has no control " + first.name +
                        (first.index >= 0 ? "(" + std::to_string(first.index) + ")" : ""));
    }
    if (ref.parts.size() == 2) {
        if (!allowProperty) throw LineError("name a control here, not a property");
        t.property = ref.parts[1].name;
        t.propertyIndex = ref.parts[1].index;
    }
    return t;
}

// For commands that act on a control: it refuses both a property and a form alone, and names an
// example in the second case.
Control& Runner::control(const Arg& a) {
    Target t = resolve(a, false);
    if (!t.control) throw LineError("name a control here, as " + t.form->name() + ".Command1");
    return *t.control;
}

// ---------------------------------------------------------------------------------------------
// Commands

void Runner::cmdShop(const Command& c) {
    argCount(c, 1, 2, "shop demo [large] | shop FOLDER");
    // root_ is also set once an earlier line has used a shop path, because that made a temporary
    // shop. A shop line therefore has to stand before such lines too.
    if (program_ || !root_.empty() || demoPending_)
        throw LineError("the shop is chosen once, before the program starts");
    const std::string& what = textOf(c.args[0]);
    if (ieq(what, "demo")) {
#ifdef TAVOLENA_SCENARIO_HAS_DEMO
        if (c.args.size() == 2 && !ieq(textOf(c.args[1]), "large")) throw LineError("usage: shop demo [large]");
        // Laid out when first needed, so that a "now" after this line still gives the shop its year.
        demoPending_ = true;
        demoLarge_ = c.args.size() == 2;
#else
        throw LineError("the demo shop is unavailable in this build");
#endif
    } else {
        if (c.args.size() != 1) throw LineError("usage: shop FOLDER");
        fs::path p = fs::path(toUtf8(what));
        // Relative folders are taken from the script's own folder, so a script finds its shop from
        // whatever directory the runner is started in.
        if (p.is_relative() && !opt_.scriptDir.empty()) p = opt_.scriptDir / p;
        if (!fs::is_directory(p)) throw LineError("there is no shop folder " + p.string());
        root_ = fs::absolute(p);
        // The named folder is used directly and not copied: what the script and the program write
        // stays in it after the run.
        tempRoot_ = false;
        paths_ = std::make_unique<files::PathResolver>(root_);
    }
}

void Runner::cmdStart(const Command& c) {
    argCount(c, 0, 0, "start");
    if (started_) throw LineError("the program has started already");
    Program& p = ensureProgram();
    // Set before the window loads, because the start-up may end the program with an exception; the
    // way back is then restart, which clears the flag.
    started_ = true;
    if (testProgram_) {
        p.form<TestForm>();
        return;
    }
#ifdef TAVOLENA_SCENARIO_HAS_FORM1
    // Form1 is the start window: its Load is the start-up, and the platform shows it afterwards.
    auto& main = p.form<Form1>();
    // Not shown when its Load has shown it already or has ended the program.
    if (!main.Visible() && !p.ended()) main.Show();
#else
    throw LineError("start-up not available in this build");
#endif
}

// Carries out the user's actions through forms::user, which answers with a reason when the action
// was not possible. A reason is a failure of the line, while an empty one means it was done;
// misuse of the command itself throws instead.
void Runner::cmdTouch(const Command& c) {
    const std::string& v = c.verb;
    std::string reason;
    if (v == "close") {
        argCount(c, 1, 1, "close FORM");
        Target t = resolve(c.args[0], false);
        if (t.control) throw LineError("close takes a form, not a control");
        reason = forms::user::closeForm(*t.form);
    } else if (v == "click" || v == "dblclick" || v == "menu") {
        argCount(c, 1, 1, "click|dblclick|menu Form.Control");
        Control& ctl = control(c.args[0]);
        auto* m = dynamic_cast<forms::Menu*>(&ctl);
        if (v == "menu" && !m) throw LineError(ctl.fullName() + " is no menu entry");
        // Both "click" and "menu" choose a menu entry, so a script may use either; "menu" on
        // something else is refused above.
        if (m && v != "dblclick")
            reason = forms::user::chooseMenu(*m);
        else
            reason = v == "dblclick" ? forms::user::dblClick(ctl) : forms::user::click(ctl);
    } else if (v == "tap" || v == "select") {
        argCount(c, 2, v == "tap" ? 3 : 2, "tap LIST ROW [left|right] | select LIST ROW|\"TEXT\"");
        Control& ctl = control(c.args[0]);
        auto* list = dynamic_cast<forms::ListBox*>(&ctl);
        if (!list) throw LineError(ctl.fullName() + " is no list");
        const Arg& r = c.args[1];
        int row;
        // A quoted row is looked up by its text and the first match wins; a bare number is the row
        // counted from 0. So "3" in quotes means the row that reads 3.
        if (r.kind == Arg::String) {
            auto& items = list->items();
            auto it = std::find(items.begin(), items.end(), r.text);
            if (it == items.end()) throw LineError(ctl.fullName() + " has no row " + quoteText(r.text));
            row = static_cast<int>(it - items.begin());
        } else {
            row = intOf(r);
        }
        if (v == "tap") {
            // Only tap checks the range here; select hands the row on and leaves the judgement to
            // forms::user.
            if (row < 0 || row >= list->ListCount())
                throw LineError(ctl.fullName() + " has no row " + std::to_string(row) + " (" +
                                std::to_string(list->ListCount()) + " rows)");
            int button = c.args.size() == 3 ? buttonOf(textOf(c.args[2])) : forms::kLeftButton;
            reason = forms::user::tapRow(*list, row, button);
        } else {
            reason = forms::user::select(*list, row);
        }
    } else {  // mousedown, mouseup
        argCount(c, 3, 4, "mousedown|mouseup Form.Control left|right Y [X]");
        Control& ctl = control(c.args[0]);
        int button = buttonOf(textOf(c.args[1]));
        // The script gives Y before X, because X may be left out and then counts as 0; the calls
        // below take them as x, y.
        int y = intOf(c.args[2]);
        int x = c.args.size() == 4 ? intOf(c.args[3]) : 0;
        reason = v == "mousedown" ? forms::user::mouseDown(ctl, button, 0, x, y)
                                  : forms::user::mouseUp(ctl, button, 0, x, y);
    }
    if (!reason.empty()) fail(v + ": " + reason);
}

void Runner::cmdKey(const Command& c) {
    argCount(c, 1, 2, "key [Form.Control] KEY");
    Control* ctl;
    const Arg* keyArg;
    // With two arguments the first names the control; with one, the key goes to the control that
    // has the focus, as a real keyboard's would. cmdType chooses its control in the same way.
    if (c.args.size() == 2) {
        ctl = &control(c.args[0]);
        keyArg = &c.args[1];
    } else {
        ctl = ensureProgram().focused();
        if (!ctl) throw LineError("no control has the focus to take the key");
        keyArg = &c.args[0];
    }
    forms::user::KeyStroke k;
    if (!forms::user::parseKey(textOf(*keyArg), k)) throw LineError("unknown key \"" + toUtf8(keyArg->text) + "\"");
    std::string reason = forms::user::key(*ctl, k);
    if (!reason.empty()) fail("key: " + reason);
}

void Runner::cmdType(const Command& c) {
    argCount(c, 1, 2, "type [Form.Control] \"TEXT\"");
    Control* ctl;
    const Arg* textArg;
    if (c.args.size() == 2) {
        ctl = &control(c.args[0]);
        textArg = &c.args[1];
    } else {
        ctl = ensureProgram().focused();
        if (!ctl) throw LineError("no control has the focus to take the typing");
        textArg = &c.args[0];
    }
    // Typing goes through forms::user like the other user actions, so it can be refused with a
    // reason; "set" assigns the text directly instead.
    std::string reason = forms::user::typeText(*ctl, textOf(*textArg));
    if (!reason.empty()) fail("type: " + reason);
}

std::optional<bool> boolOf(const std::string& t) {
    // -1 counts as True because that is the number Visual Basic uses for it.
    if (ieq(t, "true") || t == "1" || t == "-1") return true;
    if (ieq(t, "false") || t == "0") return false;
    return std::nullopt;
}

// Assigns directly instead of acting through forms::user as click and type do. Without a property
// the kind of control decides what is set: the text, the selected row, the value or the caption.
void Runner::cmdSet(const Command& c) {
    argCount(c, 2, 2, "set Form.Control[.Property] VALUE");
    Target t = resolve(c.args[0], true);
    const Arg& value = c.args[1];
    std::string what = toUtf8(c.args[0].text);
    if (t.formProperty || (!t.control && !t.property.empty())) {
        if (!t.form->setProperty(t.property, textOf(value))) throw LineError("cannot set " + what);
        return;
    }
    if (!t.control) throw LineError("set names a control or a property");
    Control& ctl = *t.control;
    if (!t.property.empty()) {
        // List(n) replaces one existing row and needs the list's own call, since a plain property
        // takes no index.
        if (ieq(t.property, "List") && t.propertyIndex >= 0) {
            auto* list = dynamic_cast<forms::ListBox*>(&ctl);
            if (!list) throw LineError(ctl.fullName() + " is no list");
            list->setList(t.propertyIndex, textOf(value));
        } else if (!ctl.setProperty(t.property, textOf(value))) {
            throw LineError("cannot set " + what + " to " + quoteText(value.text));
        }
        return;
    }
    if (value.kind == Arg::List) {
        auto* list = dynamic_cast<forms::ListBox*>(&ctl);
        if (!list) throw LineError("only a list takes a list of rows");
        // A list value replaces all rows; adding to the old ones is not offered.
        list->Clear();
        for (auto& item : value.items) list->AddItem(item);
        return;
    }
    const std::string& v = value.text;
    // The order of these tests matters. A combo box also passes the cast to ListBox, as describe
    // shows, so it has to be caught first; otherwise its text would be taken for a row number.
    if (auto* tb = dynamic_cast<forms::TextBox*>(&ctl)) {
        tb->setText(v);
    } else if (auto* cb = dynamic_cast<forms::ComboBox*>(&ctl)) {
        cb->setText(v);
    } else if (auto* lb = dynamic_cast<forms::ListBox*>(&ctl)) {
        lb->setListIndex(intOf(value));
    } else if (auto* ck = dynamic_cast<forms::CheckBox*>(&ctl)) {
        ck->setValue(intOf(value));
    } else if (auto* ob = dynamic_cast<forms::OptionButton*>(&ctl)) {
        auto b = boolOf(v);
        if (!b) throw LineError("an option button takes True or False");
        ob->setValue(*b);
    } else {
        ctl.setCaption(v);
    }
}

void Runner::cmdCallerId(const Command& c) {
    argCount(c, 1, 1, "callerid NUMBER");
    const std::string& n = textOf(c.args[0]);
    // Exactly seven digits, so "5550123" is taken and "555-0123" is not. A rejected number is
    // reported and dropped without counting as a failure.
    bool valid = n.size() == 7 && std::all_of(n.begin(), n.end(), [](unsigned char ch) { return ch >= '0' && ch <= '9'; });
    if (!valid) {
        out_ << at() << "caller-ID line " << quoteText(n) << " dropped: not 7 digits\n";
        return;
    }
    Form* f = ensureProgram().formByName("frmCallerID");
    if (!f) throw LineError("the caller-ID form frmCallerID is not available");
    auto* box = dynamic_cast<forms::TextBox*>(f->findControl("Text1"));
    if (!box) throw LineError("frmCallerID has no text box Text1");
    // The number reaches the program as the text of this box, so whatever the form does when its
    // text changes runs within this call.
    box->setText(n);
}

std::string Runner::describe(const Control& c) const {
    std::ostringstream s;
    s << c.fullName() << " " << forms::kindName(c.kind());
    auto add = [&](const char* name, const std::string& v) { s << " " << name << "=" << v; };
    if (auto* tb = dynamic_cast<const forms::TextBox*>(&c)) {
        // With a password character set, the text as displayed is written to the report in place
        // of the real one.
        add("Text", quoteText(tb->PasswordChar() ? tb->displayText() : tb->Text()));
        add("SelStart", std::to_string(tb->SelStart()));
        if (tb->MaxLength()) add("MaxLength", std::to_string(tb->MaxLength()));
        if (tb->Locked()) add("Locked", "True");
    } else if (auto* lb = dynamic_cast<const forms::ListBox*>(&c)) {
        // Combo boxes come through this branch too, and their text is shown beside the row data.
        if (c.kind() == forms::ControlKind::ComboBox) add("Text", quoteText(lb->Text()));
        add("ListIndex", std::to_string(lb->ListIndex()));
        add("ListCount", std::to_string(lb->ListCount()));
        if (lb->TopIndex()) add("TopIndex", std::to_string(lb->TopIndex()));
        // Long lists show their first rows only.
        constexpr size_t kShownRows = 20;
        const auto& items = lb->items();
        if (items.size() <= kShownRows) {
            s << " " << listText(items);
        } else {
            std::vector<std::string> first(items.begin(), items.begin() + kShownRows);
            std::string t = listText(first);
            // Drops the closing bracket so that the count goes inside it: a list of 25 rows shows
            // the first 20 and then "... 5 more]".
            t.pop_back();
            s << " " << t << ", ... " << items.size() - kShownRows << " more]";
        }
    } else if (auto* ck = dynamic_cast<const forms::CheckBox*>(&c)) {
        add("Caption", quoteText(ck->Caption()));
        add("Value", std::to_string(ck->Value()));
    } else if (auto* ob = dynamic_cast<const forms::OptionButton*>(&c)) {
        add("Caption", quoteText(ob->Caption()));
        add("Value", ob->Value() ? "True" : "False");
    } else if (auto* tm = dynamic_cast<const forms::Timer*>(&c)) {
        add("Interval", std::to_string(tm->Interval()));
    } else if (auto* m = dynamic_cast<const forms::Menu*>(&c)) {
        add("Caption", quoteText(m->Caption()));
        if (m->Checked()) add("Checked", "True");
    } else if (c.kind() != forms::ControlKind::Line) {
        add("Caption", quoteText(c.Caption()));
    }
    add("Visible", c.Visible() ? "True" : "False");
    add("Enabled", c.Enabled() ? "True" : "False");
    // Colours are left out for the three kinds that are named here; the others get both.
    switch (c.kind()) {
        case forms::ControlKind::Timer:
        case forms::ControlKind::Menu:
        case forms::ControlKind::Line:
            break;
        default:
            add("ForeColor", colorText(c.ForeColor()));
            add("BackColor", colorText(c.BackColor()));
    }
    if (c.hasFocus()) s << " (focus)";
    return s.str();
}

void Runner::cmdShow(const Command& c) {
    argCount(c, 1, 1, "show FORM");
    Target t = resolve(c.args[0], false);
    if (t.control) {
        out_ << at() << describe(*t.control) << "\n";
        return;
    }
    Form& f = *t.form;
    out_ << at() << "form " << f.name() << " Caption=" << quoteText(f.Caption())
         << " Visible=" << (f.Visible() ? "True" : "False") << " Enabled=" << (f.Enabled() ? "True" : "False")
         << (f.isModal() ? " (modal)" : "") << "\n";
    for (Control* ctl : f.controls()) out_ << "  " << describe(*ctl) << "\n";
}

// The text a control shows: a text box's or combo box's text, a list's selected row, else the
// caption.
std::string shownText(const Control& c) {
    if (auto* tb = dynamic_cast<const forms::TextBox*>(&c)) return tb->Text();
    // Covers combo boxes as well, so this is the selected row's text for a list and the text for a
    // combo box.
    if (auto* lb = dynamic_cast<const forms::ListBox*>(&c)) return lb->Text();
    return c.Caption();
}

// Properties compare as the platform's values: numbers by value, True/False in any case, colours
// in any of their forms.
bool sameProperty(const std::string& name, const std::string& actual, const std::string& expected) {
    if (actual == expected) return true;
    // Case is ignored only for True and False. Other texts, such as captions, have to match
    // exactly unless one of the rules below applies.
    if (ieq(actual, expected) && (ieq(actual, "true") || ieq(actual, "false"))) return true;
    // Any property whose name ends in "color" qualifies, as ForeColor and BackColor do. If either
    // side is no colour, the comparison goes on as numbers.
    if (name.size() >= 5 && ieq(name.substr(name.size() - 5), "color")) {
        auto a = forms::parseColor(actual), e = forms::parseColor(expected);
        if (a && e) return *a == *e;
    }
    auto a = number(actual), e = number(expected);
    // The tolerance absorbs rounding in decimal texts, so "1.50" equals "1.5". "True" does not
    // equal "-1", because the former is no number.
    return a && e && std::fabs(*a - *e) < 1e-9;
}

void Runner::cmdExpect(const Command& c) {
    argCount(c, 2, 2, "expect Form.Control[.Property] VALUE|[LIST]");
    const Arg& want = c.args[1];
    std::string what = toUtf8(c.args[0].text);
    // The Visible of a form not loaded yet is False; reading it does not load the form.
    Ref ref;
    // Looks at the reference before resolve does, since resolve asks for the form by name. A
    // single part without an index called Visible is taken for the form's property here.
    if (c.args[0].kind == Arg::Word && parseRef(c.args[0].text, ref, nullptr) && ref.parts.size() == 1 &&
        ref.parts[0].index < 0 && ieq(ref.parts[0].name, "Visible")) {
        Program& p = ensureProgram();
        if (!p.isRegistered(ref.form)) throw LineError("there is no form named " + ref.form);
        if (!p.isLoaded(ref.form)) {
            const std::string& e = textOf(want);
            check(c, sameProperty("Visible", "False", e),
                  "expect " + what + ": expected " + quoteText(e) + ", got \"False\" (the form is not loaded)");
            return;
        }
    }
    Target t = resolve(c.args[0], true);
    if (want.kind == Arg::List) {
        auto* list = t.control && t.property.empty() ? dynamic_cast<forms::ListBox*>(t.control) : nullptr;
        if (!list) throw LineError("a list of rows is compared with a list");
        // The rows have to agree in number, order and exact text.
        bool ok = list->items() == want.items;
        check(c, ok, "expect " + what + ": expected " + listText(want.items) + ", got " + listText(list->items()));
        return;
    }
    const std::string& expected = want.text;
    std::string actual;
    bool isProperty = false;
    bool secret = false;
    if (t.formProperty) {
        // resolve sets formProperty only after the form has returned a value for this name, so
        // there is one to read.
        actual = *t.form->property(t.property);
        isProperty = true;
    } else if (!t.control) {
        actual = t.form->Caption();
    } else if (t.property.empty()) {
        actual = shownText(*t.control);
        // Without a property the box's own text is compared, so the password rule applies here and
        // again below for Text and SelText.
        if (auto* tb = dynamic_cast<forms::TextBox*>(t.control)) secret = tb->PasswordChar() != 0;
    } else if (ieq(t.property, "List") && t.propertyIndex >= 0) {
        auto* list = dynamic_cast<forms::ListBox*>(t.control);
        if (!list) throw LineError(t.control->fullName() + " is no list");
        actual = list->List(t.propertyIndex);
    } else {
        auto v = t.control->property(t.property);
        if (!v) throw LineError(t.control->fullName() + " has no property " + t.property);
        actual = *v;
        isProperty = true;
        if (auto* tb = dynamic_cast<forms::TextBox*>(t.control))
            secret = tb->PasswordChar() != 0 && (ieq(t.property, "Text") || ieq(t.property, "SelText"));
    }
    // Properties compare loosely through sameProperty. Shown texts, captions and list rows compare
    // byte for byte, so case and blanks count.
    bool ok = isProperty ? sameProperty(t.property, actual, expected) : actual == expected;
    // A password box's text is never shown, not even when the expectation fails.
    std::string got = secret ? "a different text (hidden: password box)" : quoteText(actual);
    check(c, ok, "expect " + what + ": expected " + (secret ? std::string("its text") : quoteText(expected)) +
                     ", got " + got);
}

void Runner::cmdExpectMessage(const Command& c) {
    argCount(c, 1, 2, "expect-message TITLE|* TEXT | expect-message contains \"TEXT\" | expect-message none");
    const Arg& a0 = c.args[0];
    // Counted and marked as seen before anything else, so each expect-message line, even one that
    // fails, resets what "none" looks at. With 3 boxes so far and 2 of them there at the previous
    // check, "none" fails with 1.
    size_t unseen = messages_.size() - messagesChecked_;
    messagesChecked_ = messages_.size();
    if (a0.kind == Arg::Word && ieq(a0.text, "none") && c.args.size() == 1) {
        check(c, unseen == 0,
              "expect-message none: " + std::to_string(unseen) + " message box(es) came, the last " +
                  (messages_.empty() ? std::string() : quoteText(messages_.back().request.text)));
        return;
    }
    if (messages_.empty()) {
        fail("expect-message: no message box has come");
        return;
    }
    // The forms other than "none" look at the last box of the whole run, also when an earlier line
    // has already checked it.
    const MessageRequest& last = messages_.back().request;
    std::string shown = "the last was " + quoteText(last.title) + " " + quoteText(last.text);
    std::string text = unifyLineEnds(last.text);
    if (a0.kind == Arg::Word && ieq(a0.text, "contains")) {
        if (c.args.size() != 2) throw LineError("usage: expect-message contains \"TEXT\"");
        std::string part = unifyLineEnds(textOf(c.args[1]));
        check(c, text.find(part) != std::string::npos,
              "expect-message contains " + quoteText(part) + ": " + shown);
        return;
    }
    bool anyTitle = a0.kind == Arg::Word && a0.text == "*";
    bool titleOk = anyTitle || last.title == textOf(a0);
    // With a single argument only the title is compared. The title has to match exactly, while the
    // text is compared with its line ends made alike.
    bool textOk = c.args.size() == 1 || text == unifyLineEnds(textOf(c.args[1]));
    std::string want = (anyTitle ? std::string("*") : quoteText(a0.text)) +
                       (c.args.size() == 2 ? " " + quoteText(c.args[1].text) : std::string());
    check(c, titleOk && textOk, "expect-message " + want + ": " + shown);
}

void Runner::cmdExpectPrint(const Command& c) {
    argCount(c, 1, 2, "expect-print contains \"TEXT\" | expect-print \"EXACT\" | expect-print none | expect-print count N");
    const Arg& a0 = c.args[0];
    // As in cmdExpectMessage, "none" covers the jobs since the previous expect-print line, and
    // each such line moves the mark.
    size_t unseen = jobs_.size() - jobsChecked_;
    jobsChecked_ = jobs_.size();
    if (a0.kind == Arg::Word && ieq(a0.text, "none")) {
        check(c, unseen == 0, "expect-print none: " + std::to_string(unseen) + " job(s) were printed");
        return;
    }
    if (a0.kind == Arg::Word && ieq(a0.text, "count")) {
        if (c.args.size() != 2) throw LineError("usage: expect-print count N");
        int n = intOf(c.args[1]);
        // Counts all jobs since the script began, from the printer and the ports together, not
        // just the new ones.
        check(c, static_cast<int>(jobs_.size()) == n,
              "expect-print count " + std::to_string(n) + ": " + std::to_string(jobs_.size()) + " job(s) were printed");
        return;
    }
    if (jobs_.empty()) {
        fail("expect-print: nothing has been printed");
        return;
    }
    std::string text = jobText(jobs_.back().job);
    if (a0.kind == Arg::Word && ieq(a0.text, "contains")) {
        if (c.args.size() != 2) throw LineError("usage: expect-print contains \"TEXT\"");
        std::string part = unifyLineEnds(textOf(c.args[1]));
        check(c, text.find(part) != std::string::npos,
              "expect-print contains " + quoteText(part) + ": the last job " + std::to_string(jobs_.size()) + " does not");
        return;
    }
    // Both expect-print "TEXT" and expect-print exact "TEXT" are taken. In the first form the
    // argument has to be quoted and alone, which the next test checks by seeing which argument was
    // chosen.
    const Arg& exact = (a0.kind == Arg::Word && ieq(a0.text, "exact") && c.args.size() == 2) ? c.args[1] : a0;
    if (exact.kind != Arg::String || (&exact == &a0 && c.args.size() != 1))
        throw LineError("usage: expect-print \"EXACT TEXT\"");
    std::string want = unifyLineEnds(exact.text);
    check(c, text == want, "expect-print " + quoteText(want) + ": the last job is " + quoteText(text));
}

fs::path Runner::shopPath(const std::string& p) {
    ensureRoot();
    // A backslash or a colon marks a path as the program itself would write it, with a drive for
    // instance, and goes through the same resolver. Anything else is a path with forward slashes
    // under the shop root.
    if (p.find('\\') != std::string::npos || p.find(':') != std::string::npos) return paths_->resolve(p);
    // A path under the shop root, each part matched without regard to case.
    fs::path cur = root_;
    std::string rest = p;
    size_t pos = 0;
    // Runs while pos is at most the length, so the part after the last slash is handled too;
    // without a further slash pos is set past the end. "a//b" gives a, an empty part that is
    // skipped, and b.
    while (pos <= rest.size()) {
        size_t slash = rest.find('/', pos);
        std::string part = rest.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = slash == std::string::npos ? rest.size() + 1 : slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") throw LineError("a shop path stays under the shop root");
        std::error_code ec;
        fs::path next = cur / toUtf8(part);
        // The exact name is tried first and the folder is searched only if that fails. A part
        // found in neither way stays as written, so the result can name a file that is still to be
        // made.
        if (!fs::exists(next, ec) && fs::is_directory(cur, ec)) {
            for (auto& e : fs::directory_iterator(cur, ec))
                if (ieq(e.path().filename().string(), toUtf8(part))) {
                    next = e.path();
                    break;
                }
        }
        cur = next;
    }
    return cur;
}

std::optional<std::string> fromHex(const std::string& hex) {
    std::string out, digits;
    for (char ch : hex)
        if (!std::isspace(static_cast<unsigned char>(ch))) digits += ch;
    // Counted after the blanks are taken out, so "0D 0a" is two bytes, 13 and 10, while "0D 0" has
    // an odd digit and is refused.
    if (digits.size() % 2) return std::nullopt;
    for (size_t i = 0; i < digits.size(); i += 2) {
        auto h = [](char x) -> int {
            if (x >= '0' && x <= '9') return x - '0';
            x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
            return x >= 'a' && x <= 'f' ? x - 'a' + 10 : -1;
        };
        int a = h(digits[i]), b = h(digits[i + 1]);
        if (a < 0 || b < 0) return std::nullopt;
        out += static_cast<char>(a * 16 + b);
    }
    return out;
}

std::string toHex(std::string_view bytes, size_t max = 64) {
    std::string s;
    char buf[4];
    // Shows at most max bytes and marks the cut with dots, which keeps a failure about a long file
    // to one short line.
    for (size_t i = 0; i < bytes.size() && i < max; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(bytes[i]));
        s += buf;
    }
    if (bytes.size() > max) s += "...";
    return s;
}

void Runner::cmdExpectFile(const Command& c) {
    argCount(c, 2, 99, "expect-file PATH exists|absent|size N|text \"...\"|contains \"...\"|bytes HEX|same-as PATH...");
    std::string path = textOf(c.args[0]);
    fs::path p = shopPath(path);
    std::string cond = lower(textOf(c.args[1]));
    std::error_code ec;
    bool exists = fs::exists(p, ec);
    std::string label = "expect-file " + toUtf8(path) + " " + cond;
    // Asks only whether the name is there, so a folder satisfies "exists" as well; the conditions
    // further down need a regular file.
    if (cond == "exists" || cond == "absent") {
        argCount(c, 2, 2, "expect-file PATH exists|absent");
        bool want = cond == "exists";
        check(c, exists == want, label + ": the file is " + (exists ? "there" : "not there"));
        return;
    }
    // Each remaining condition takes one value, except same-as, which takes one or more files.
    if (c.args.size() != 3 && !(cond == "same-as" && c.args.size() > 3))
        throw LineError("usage: expect-file PATH " + cond + " VALUE");
    if (!exists || !fs::is_regular_file(p, ec)) {
        fail(label + ": there is no file " + toUtf8(path));
        return;
    }
    std::ifstream in(p, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (cond == "same-as") {
        // Byte for byte the other files one after the other.
        std::string want;
        for (size_t i = 2; i < c.args.size(); ++i) {
            std::ifstream other(shopPath(textOf(c.args[i])), std::ios::binary);
            if (!other) throw LineError("there is no file " + toUtf8(textOf(c.args[i])));
            want.append(std::istreambuf_iterator<char>(other), std::istreambuf_iterator<char>());
            label += " " + toUtf8(textOf(c.args[i]));
        }
        // Ends at the first differing byte counted from 0, or at the length of the shorter side
        // when one is the beginning of the other: "abc" against "abcd" gives 3.
        size_t at = 0;
        while (at < content.size() && at < want.size() && content[at] == want[at]) ++at;
        check(c, content == want,
              label + ": the file holds " + std::to_string(content.size()) + " bytes, " +
                  std::to_string(want.size()) + " wanted, the first difference at byte " + std::to_string(at));
        return;
    }
    const std::string& value = textOf(c.args[2]);
    if (cond == "size") {
        int n = intOf(c.args[2]);
        check(c, content.size() == static_cast<size_t>(n), label + " " + std::to_string(n) + ": the file holds " +
                                                              std::to_string(content.size()) + " bytes");
    } else if (cond == "text") {
        // Files are compared as raw bytes. CR LF and LF differ here, unlike in messages and print
        // jobs.
        check(c, content == value, label + " " + quoteText(value) + ": the file holds " + quoteText(content));
    } else if (cond == "contains") {
        check(c, content.find(value) != std::string::npos, label + " " + quoteText(value) + ": not in the file");
    } else if (cond == "bytes") {
        auto want = fromHex(value);
        if (!want) throw LineError("bytes are pairs of hexadecimal digits");
        check(c, content == *want, label + " " + toHex(*want) + ": the file holds " + toHex(content));
    } else {
        throw LineError("expect-file knows exists, absent, size, text, contains, bytes and same-as");
    }
}

// One field of bill N of a day file: expect-order PATH N FIELD "VALUE". Text fields read as
// stored, zero bytes as blanks, trailing blanks removed; Total in the form 0.00; CashedOut as
// its number.
void Runner::cmdExpectOrder(const Command& c) {
    argCount(c, 4, 4, "expect-order PATH N BillNo|Phone|CustomerName|Address|OrderType|Total|TimeEntered|CashedOut|Payment \"VALUE\"");
    const std::string path = textOf(c.args[0]);
    const int n = intOf(c.args[1]);
    const std::string field = textOf(c.args[2]);
    const std::string& want = textOf(c.args[3]);
    const std::string label = "expect-order " + toUtf8(path) + " " + std::to_string(n) + " " + field;
    std::ifstream in(shopPath(path), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file has to hold bill n completely, so n * kLength bytes are needed. A file that cannot
    // be opened reads as empty and ends here too.
    if (n < 1 || content.size() < size_t(n) * OrderRecord::kLength) {
        fail(label + ": the file holds no bill " + std::to_string(n));
        return;
    }
    const OrderRecord rec =
        OrderRecord::decode(std::string_view(content).substr(size_t(n - 1) * OrderRecord::kLength, OrderRecord::kLength));
    auto text = [](std::string s) {
        // Zero bytes become blanks before the trimming, so a field filled up with zeros and one
        // filled up with blanks read the same. Blanks at the front are kept.
        for (char& ch : s)
            if (ch == '\0') ch = ' ';
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    std::string got;
    if (ieq(field, "BillNo")) got = text(rec.BillNo);
    else if (ieq(field, "Phone")) got = text(rec.Phone);
    else if (ieq(field, "CustomerName")) got = text(rec.CustomerName);
    else if (ieq(field, "Address")) got = text(rec.Address);
    else if (ieq(field, "OrderType")) got = text(rec.OrderType);
    else if (ieq(field, "TimeEntered")) got = text(rec.TimeEntered);
    else if (ieq(field, "Payment")) got = text(rec.Payment);
    else if (ieq(field, "Total")) got = vb::FormatMoney(rec.Total);
    else if (ieq(field, "CashedOut")) got = std::to_string(rec.CashedOut);
    else throw LineError("expect-order knows BillNo, Phone, CustomerName, Address, OrderType, Total, TimeEntered, CashedOut and Payment");
    check(c, got == want, label + " " + quoteText(want) + ": the bill holds " + quoteText(got));
}

void Runner::cmdExpectProcess(const Command& c) {
    argCount(c, 1, 2, "expect-process contains \"TEXT\" | expect-process \"COMMAND LINE\" | expect-process none");
    const Arg& a0 = c.args[0];
    if (a0.kind == Arg::Word && ieq(a0.text, "none")) {
        // Looks at the whole run: unlike messages and jobs, processes have no mark of what an
        // earlier line has checked.
        check(c, processes_.empty(), "expect-process none: " + std::to_string(processes_.size()) + " process(es) were started");
        return;
    }
    if (processes_.empty()) {
        fail("expect-process: no process has been started");
        return;
    }
    const std::string& last = processes_.back();
    if (a0.kind == Arg::Word && ieq(a0.text, "contains") && c.args.size() == 2) {
        check(c, last.find(textOf(c.args[1])) != std::string::npos,
              "expect-process contains " + quoteText(c.args[1].text) + ": the last was " + quoteText(last));
        return;
    }
    // The text to match is the program and its arguments joined by single blanks, without the
    // quotes that the report line shows.
    check(c, last == textOf(a0), "expect-process " + quoteText(a0.text) + ": the last was " + quoteText(last));
}

}  // namespace

RunResult runScript(std::string_view text, std::ostream& out, const RunOptions& options) {
    Script script = parseScript(text);
    Runner runner(out, options);
    // The result is ready before the Runner is destroyed, so the note about a kept shop comes
    // after the totals in the output.
    return runner.run(script);
}

RunResult runScriptFile(const std::filesystem::path& file, std::ostream& out, RunOptions options) {
    std::ifstream in(file, std::ios::binary);
    // A script that cannot be read is reported as one failure and not thrown, with the same
    // closing line that a run prints.
    if (!in) {
        out << "cannot read the scenario " << file.string() << "\n";
        out << "scenario: 0 passed, 1 failed\n";
        RunResult r;
        r.failed = 1;
        return r;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Made absolute, so relative shop folders do not depend on the working directory. A folder the
    // caller has set is left alone; options is a copy, so the caller's own does not change.
    if (options.scriptDir.empty()) options.scriptDir = std::filesystem::absolute(file).parent_path();
    return runScript(text, out, options);
}

}  // namespace tav::scenario
