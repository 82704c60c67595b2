// The start-up over one damaged settings file. A small shop is laid out once in a temporary
// folder; each input replaces one of its settings files, the whole start-up runs headless (every
// message box takes its first button), and the shop is put back as it was. An input starts with
// the file's name and a line end ("page1.dat\n" and the bytes); without a known name its first
// byte chooses the file and the rest is the content.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "forms.h"
#include "fuzz_shop.h"
#include "order_screen/Form1.h"
#include "platform/files/paths.h"
#include "platform/forms/forms.h"
#include "platform/print/printer.h"
#include "platform/system/clock.h"
#include "program/program.h"

namespace {

namespace fs = std::filesystem;

struct SettingsFile {
    const char* name;
    const char* folder;  // under the shop root
};
const SettingsFile kFiles[] = {
    {"store.dat", "c/tavolena/quintaro"},  {"system.dat", "c/tavolena/quintaro"},
    {"tmu200.dat", "c/tavolena/quintaro"}, {"password.dat", "c/tavolena/data"},
    {"print.dat", "c/tavolena/data"},      {"redprint.dat", "c/tavolena/data"},
    {"drivers.dat", "c/tavolena/data"},    {"discount.dat", "c/tavolena/data"},
    {"special.dat", "c/tavolena/data"},    {"241spec.dat", "c/tavolena/data"},
    {"pizzapri.dat", "c/tavolena/data"},   {"drinks1.dat", "c/tavolena/data"},
    {"xtra_top.dat", "c/tavolena/data"},   {"promo.dat", "c/tavolena/data"},
    {"cuscount.dat", "c/tavolena/data"},   {"twinsp.dat", "c/tavolena/data"},
    {"percent.dat", "c/tavolena/data"},    {"rtd.dat", "c/tavolena/data"},
    {"taxes.dat", "c/tavolena/data"},      {"customer.dat", "c/tavolena/data"},
    {"page1.dat", "c/tavolena/data"},      {"misc.dat", "c/tavolena/data"},
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

using tav::fuzz::readAll;
using tav::fuzz::writeAll;

// The shop as laid out: its root, every entry under it, and each settings file's bytes.
struct Shop {
    fs::path root;
    std::set<fs::path> entries;
    std::string original[kFileCount];
};

std::set<fs::path> entriesUnder(const fs::path& root) {
    std::set<fs::path> all;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec))
        all.insert(it->path());
    return all;
}

// The whole start-up; false when the program ended during it. *messages: how many message boxes
// it showed.
bool startUp(const fs::path& root, size_t* messages = nullptr) {
    tav::fuzz::Machine machine(root);
    tav::Program program(machine.platform);
    tav::registerForms(program);
    bool started = true;
    try {
        program.form<tav::Form1>();
    } catch (const tav::forms::ProgramEnded&) {
        started = false;
    }
    if (messages) *messages = machine.host.messages().size();
    return started;
}

Shop& shop() {
    static Shop s = [] {
        Shop laid;
        laid.root = tav::fuzz::layOutShop("tavolena-fuzz-startup-");
        for (size_t i = 0; i < kFileCount; ++i)
            laid.original[i] = readAll(laid.root / kFiles[i].folder / kFiles[i].name);
        // The shop as laid out starts without a word: each input then tries one damaged file
        // against it.
        size_t messages = 0;
        if (!startUp(laid.root, &messages) || messages != 0) {
            std::fprintf(stderr, "the demo shop does not start cleanly\n");
            std::abort();
        }
        laid.entries = entriesUnder(laid.root);
        return laid;
    }();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Shop& s = shop();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t chosen = kFileCount;
    for (size_t i = 0; i < kFileCount; ++i) {
        const std::string head = std::string(kFiles[i].name) + "\n";
        if (input.substr(0, head.size()) == head) {
            chosen = i;
            input.remove_prefix(head.size());
            break;
        }
    }
    if (chosen == kFileCount) {
        chosen = data[0] % kFileCount;
        input.remove_prefix(1);
    }
    const fs::path file = s.root / kFiles[chosen].folder / kFiles[chosen].name;
    writeAll(file, input);

    startUp(s.root);

    // The shop as it was: the file's own bytes, and nothing the start-up made around it.
    writeAll(file, s.original[chosen]);
    const std::set<fs::path> now = entriesUnder(s.root);
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (s.entries.count(*it)) continue;
        std::error_code ec;
        fs::remove_all(*it, ec);
    }
    return 0;
}
