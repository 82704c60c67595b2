// tavolena-callerid NUMBER [--socket PATH]
// Hands a caller's 7-digit telephone number to the running station's caller-ID input.

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/paths.h"
#include "platform/system/system.h"

namespace {

// Takes one telephone number from the command line, checks it, works out the socket path and sends
// the number there. The exit code tells the outcome: 0 for sent or help, 2 for a wrong command
// line or number, 1 when sending failed. The usage text goes to the stream the caller names, so
// requested help lands on stdout and complaints on stderr.
void usage(FILE* out) {
    std::fprintf(out,
                 "Usage: tavolena-callerid NUMBER [--socket PATH]\n"
                 "Sends a 7-digit telephone number to the station's caller-ID input.\n"
                 "The socket is the station folder's callerid.sock unless --socket names one.\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string number, socket;
    bool haveNumber = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            usage(stdout);
            return 0;
        } else if (a == "--socket") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tavolena-callerid: --socket needs a path\n");
                return 2;
            }
            socket = argv[++i];
        } else if (a.rfind("--socket=", 0) == 0) {
            // 9 is the length of "--socket=", so "--socket=/tmp/x" leaves "/tmp/x".
            socket = a.substr(9);
        } else if (!haveNumber) {
            // The first argument that is no known option lands here, even a mistyped one such as
            // "--sock"; the digit check below then refuses it.
            number = a;
            haveNumber = true;
        } else {
            std::fprintf(stderr, "tavolena-callerid: unexpected argument \"%s\"\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    if (!haveNumber) {
        usage(stderr);
        return 2;
    }
    if (!tav::sys::isCallerIdNumber(number)) {
        std::fprintf(stderr, "tavolena-callerid: \"%s\" is not a telephone number of exactly 7 digits\n",
                     number.c_str());
        return 2;
    }
    std::filesystem::path path;
    // "--socket=" with nothing after it counts as not given and falls back to the station's own
    // path.
    if (!socket.empty()) {
        path = socket;
    } else {
        tav::files::PathResolver resolver(tav::files::PathResolver::defaultRoot());
        path = tav::sys::callerIdSocketPath(resolver.resolve("c:\\tavolena\\quintaro\\"));
    }
    std::string error;
    if (!tav::sys::sendCallerId(path, number, &error)) {
        std::fprintf(stderr, "tavolena-callerid: %s (is the station running?)\n", error.c_str());
        return 1;
    }
    return 0;
}
