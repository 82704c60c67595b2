// tavolena-demo-shop [--large] [--force] [--date YYYY-MM-DD] ROOT
// Lays out the demo shop "Quintaro Pizza" under the shop root ROOT and lists what it wrote.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo_shop/demo_shop.h"

namespace {

// Reads the options and one root folder, has layOutDemoShop write the shop and prints the list it
// returns. The usage function returns 2 so that main can pass it straight on as the exit code for
// a wrong command line; a request for help prints the same text but ends with 0. A failed layout
// ends with 1 and its error on stderr.
int usage() {
    std::fprintf(stderr,
                 "usage: tavolena-demo-shop [--large] [--force] [--date YYYY-MM-DD] ROOT\n"
                 "  --large            100,000 customers and 5,000 streets (for benchmarks)\n"
                 "  --force            lay the shop out again over an existing one (its station\n"
                 "                     and data folders are emptied first)\n"
                 "  --date YYYY-MM-DD  the day the shop is laid out: its sales history holds the\n"
                 "                     days before it (default: today)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tav::demo::Options o;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--large") {
            o.large = true;
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--date" && i + 1 < argc) {
            int y = 0, m = 0, d = 0;
            char tail = 0;
            // The extra %c catches anything after the day: "2024-05-01" fills three fields and
            // passes, "2024-05-01x" fills four and is refused.
            if (std::sscanf(argv[++i], "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || y < 1901)
                return usage();
            o.year = y, o.month = m, o.day = d;
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            // Reached after the known options, so it catches unknown ones and also a final
            // "--date" without a value. A root folder therefore cannot begin with a dash.
            return usage();
        } else if (root.empty()) {
            root = a;
        } else {
            return usage();
        }
    }
    if (root.empty()) return usage();

    std::string error;
    std::vector<std::string> laidOut;
    if (!tav::demo::layOutDemoShop(root, o, &error, &laidOut)) {
        std::fprintf(stderr, "tavolena-demo-shop: %s\n", error.c_str());
        return 1;
    }
    std::printf("Laid out the demo shop Quintaro Pizza%s under %s:\n", o.large ? " (large)" : "",
                root.c_str());
    for (const auto& f : laidOut) std::printf("  %s\n", f.c_str());
    std::printf("Passwords and where the bills appear: %s/README-demo.txt\n", root.c_str());
    return 0;
}
