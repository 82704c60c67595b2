#pragma once
// What the fuzz targets that run the whole program share: a demo shop laid out in a temporary
// folder on a fixed day, the headless platform the program runs on there (every message box
// takes its first button; letting events run moves the clock on a second, so the start-up's
// wait ends), and whole-file reads and writes to put the shop's files back after an input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "../bench/bench_station.h"
#include "demo_shop/demo_shop.h"
#include "platform/system/clock.h"

namespace tav::fuzz {

// The day the shop is laid out and started on: a Thursday in May, the benchmarks' machine's.
inline const sys::DateTime kToday{2026, 5, 14, 14, 35, 0, 0};

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeAll(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Removes the folder when the fuzzer ends.
inline void removeAtExit(const std::filesystem::path& root) {
    static std::vector<std::filesystem::path> roots;
    static const bool registered = [] {
        std::atexit([] {
            for (const auto& r : roots) {
                std::error_code ec;
                std::filesystem::remove_all(r, ec);
            }
        });
        return true;
    }();
    (void)registered;
    roots.push_back(root);
}

// The demo shop laid out on kToday in a new folder /tmp/<prefix>XXXXXX, removed when the
// fuzzer ends; aborts when it cannot be laid out.
inline std::filesystem::path layOutShop(const char* prefix) {
    std::string tmpl = std::string("/tmp/") + prefix + "XXXXXX";
    const char* made = ::mkdtemp(tmpl.data());
    if (!made) std::abort();
    removeAtExit(made);
    demo::Options o;
    o.force = true;
    o.year = kToday.year, o.month = kToday.month, o.day = kToday.day;
    std::string error;
    if (!demo::layOutDemoShop(made, o, &error)) {
        std::fprintf(stderr, "the demo shop could not be laid out: %s\n", error.c_str());
        std::abort();
    }
    return made;
}

// The platform of one program on a shop root, on kToday (the benchmarks' machine).
using Machine = bench::Machine;

}  // namespace tav::fuzz
