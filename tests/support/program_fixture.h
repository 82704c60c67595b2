#pragma once
// A whole Program for tests: a fixed clock that moves one second per event pump, a scripted
// modal host, a shop root in a temporary folder, a capturing printer, and recorded process
// starts and power-off requests. Helpers write fixture files in the files' own formats, lay out
// a minimal or the demo shop, and run the start-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/forms/forms.h"
#include "platform/print/printer.h"
#include "platform/system/clock.h"
#include "program/program.h"

namespace tav::test {

// A scripted host whose event pump moves the clock on by one second, as time passes while
// the program lets events run.
class PumpingHost : public forms::ScriptedHost {
public:
    explicit PumpingHost(sys::FixedClock& c) : clock_(c) {}
    void pumpEvents() override {
        clock_.advance(1);
        ++pumps;
        ScriptedHost::pumpEvents();
    }
    int pumps = 0;

private:
    sys::FixedClock& clock_;
};

class ProgramFixture : public ::testing::Test {
public:
    ProgramFixture();
    ~ProgramFixture() override;
    // A test that queues an answer expects the message box to come.
    void TearDown() override {
        EXPECT_EQ(host.pendingAnswers(), 0u) << "queued message box answers were not used";
        EXPECT_EQ(host.pendingInputs(), 0u) << "queued input box answers were not used";
    }

    // The Program, created on first use (after the test has laid out its files).
    Program& p();
    W_SERAFO1& g() { return p().g; }
    // "2026-05-14 14:35"
    void setNow(const std::string& when);

    // Files of the shop by Windows path.
    std::filesystem::path hostPath(const std::string& windowsPath) const;
    void writeFile(const std::string& windowsPath, const std::string& bytes);
    // Lines joined with CR LF, each ended by CR LF.
    void writeLines(const std::string& windowsPath, const std::vector<std::string>& lines);
    std::string readFile(const std::string& windowsPath) const;
    bool fileExists(const std::string& windowsPath) const;
    // Every entry under the shop root with its size, one "path size" a line, sorted: compared
    // before and after a step that must create or change nothing.
    std::string shopTree() const;
    void removeFile(const std::string& windowsPath);
    // A database file with one table and its rows (field name -> value; nullopt = Null).
    using Row = std::vector<std::pair<std::string, std::optional<std::string>>>;
    void writeTable(const std::string& windowsPath, const std::string& table, const std::vector<Row>& rows);

    // Every file the start-up needs, small: station "c:\tavolena\quintaro\", data directory
    // "c:\tavolena\data\", passwords "1234" and "5678", no streets unless given.
    void layOutMinimalShop();
    // The demo shop of the demo generator, laid out on the clock's day.
    void layOutDemoShop(bool large = false);

    // Runs the start-up (the order screen's load). false when the program ended during it.
    bool start();
    // Runs f; true when it ended the program.
    template <class F>
    bool endsProgram(F&& f) {
        try {
            f();
        } catch (const forms::ProgramEnded&) {
            return true;
        }
        return false;
    }
    // Queues the answer to a message box the test expects.
    void answer(forms::Answer a = forms::Answer::OK) { host.queueAnswer(a); }
    const forms::MessageRequest* lastMessage() const { return host.lastMessage(); }

    static constexpr const char* kStation = "c:\\tavolena\\quintaro\\";
    static constexpr const char* kData = "c:\\tavolena\\data\\";

    std::filesystem::path root;
    sys::FixedClock clock;
    PumpingHost host{clock};
    std::unique_ptr<files::PathResolver> paths;
    print::CaptureSink sink;
    bool otherCopyRunning = false;
    struct Started {
        std::string program;
        std::vector<std::string> args;
    };
    std::vector<Started> started;
    // When not empty, every process start fails with this text (the program's name before it).
    std::string processStartError;
    int powerOffs = 0;
    // The signal the platform reports as having asked the station to end (0: none).
    int pendingSignal = 0;
    Platform platform;

private:
    std::unique_ptr<Program> program_;
};

}  // namespace tav::test
