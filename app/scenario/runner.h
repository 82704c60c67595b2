#pragma once
// The scenario runner: runs the whole program without Qt against a shop folder and a fixed
// clock, driven by a script (scenario/script.h). It prints every message box with its answer,
// every print job with its font and colour, and every failed expectation with its line, and
// ends with the summary line "scenario: N passed, M failed" (N counts the expectations met, M
// every failure: expectations not met, commands that could not be done). A message or input box
// that no answer was queued for fails the run and stops it at that line.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>

namespace tav::scenario {

struct RunOptions {
    bool verbose = false;            // echo every line as it runs
    bool keepShop = false;           // keep a temporary shop folder after the run
    std::filesystem::path scriptDir;  // relative shop folders are taken from here
    // The signal that asked the run to end (tavolena-scenario watches SIGTERM, SIGHUP and
    // SIGINT), or 0: the program then ends its station as it does under the window.
    std::function<int()> pendingTermination;
};

struct RunResult {
    int passed = 0;
    int failed = 0;
    bool programEnded = false;
    int exitCode() const { return failed > 0 ? 1 : 0; }
};

RunResult runScript(std::string_view text, std::ostream& out, const RunOptions& options = {});
// A file that cannot be read counts as one failure.
RunResult runScriptFile(const std::filesystem::path& file, std::ostream& out, RunOptions options = {});

}  // namespace tav::scenario
