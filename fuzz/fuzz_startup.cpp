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

#include "demo_shop/demo_shop.h"
#include "forms.h"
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

// The day the shop is laid out and started on: a Thursday in May.
const tav::sys::DateTime kToday{2026, 5, 14, 14, 35, 0, 0};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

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

// Message boxes answered with their first button; letting events run moves the clock on, so
// the start-up's wait ends.
class Host final : public tav::forms::ScriptedHost {
public:
    explicit Host(tav::sys::FixedClock& c) : clock_(c) {}
    void pumpEvents() override { clock_.advance(1); }

private:
    tav::sys::FixedClock& clock_;
};

// The whole start-up; false when the program ended during it. *messages: how many message boxes
// it showed.
bool startUp(const fs::path& root, size_t* messages = nullptr) {
    tav::sys::FixedClock clock(kToday);
    Host host(clock);
    tav::files::PathResolver paths(root);
    tav::print::CaptureSink sink;
    tav::Platform platform;
    platform.clock = &clock;
    platform.host = &host;
    platform.paths = &paths;
    platform.printerSink = &sink;
    platform.anotherCopyRunning = [] { return false; };
    platform.startProcess = [](const std::string&, const std::vector<std::string>&, std::string*) { return true; };
    platform.powerOff = [] { return true; };
    tav::Program program(platform);
    tav::registerForms(program);
    bool started = true;
    try {
        program.form<tav::Form1>();
    } catch (const tav::forms::ProgramEnded&) {
        started = false;
    }
    if (messages) *messages = host.messages().size();
    return started;
}

Shop& shop() {
    static Shop s = [] {
        char tmpl[] = "/tmp/tavolena-fuzz-startup-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made) std::abort();
        Shop laid;
        laid.root = made;
        tav::demo::Options o;
        o.force = true;
        o.year = kToday.year, o.month = kToday.month, o.day = kToday.day;
        std::string error;
        if (!tav::demo::layOutDemoShop(laid.root, o, &error)) {
            std::fprintf(stderr, "the demo shop could not be laid out: %s\n", error.c_str());
            std::abort();
        }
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
    static const bool cleanUp = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(s.root, ec);
        });
        return true;
    }();
    (void)cleanUp;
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
