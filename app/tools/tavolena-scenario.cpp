// tavolena-scenario FILE [--verbose] [--keep-shop]: runs a scenario script against the whole
// program without a window (see app/scenario/runner.h). Exit code 0 when every expectation was
// met, 1 on any failure, 2 on a wrong command line. SIGTERM, SIGHUP and SIGINT end the program
// under test as they end a station (the rest of the script then checks what it left).

#include <cstring>
#include <iostream>
#include <string>

#include "platform/system/termination.h"
#include "scenario/runner.h"

int main(int argc, char** argv) {
    tav::scenario::RunOptions options;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0 || std::strcmp(argv[i], "-v") == 0) {
            options.verbose = true;
        } else if (std::strcmp(argv[i], "--keep-shop") == 0) {
            options.keepShop = true;
        } else if (argv[i][0] == '-' || file) {
            std::cerr << "usage: tavolena-scenario FILE [--verbose] [--keep-shop]\n";
            return 2;
        } else {
            file = argv[i];
        }
    }
    if (!file) {
        std::cerr << "usage: tavolena-scenario FILE [--verbose] [--keep-shop]\n";
        return 2;
    }
    tav::sys::TerminationSignals signals;
    options.pendingTermination = [&signals] { return signals.pending(); };
    auto result = tav::scenario::runScriptFile(file, std::cout, options);
    std::cout.flush();
    return result.exitCode();
}
