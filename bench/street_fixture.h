#pragma once
// The street list of a big shop for the benchmarks: the street table of a laid-out shop replaced
// by N distinct street names in random order (a fixed seed, so every run lists the same streets).
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench_station.h"

namespace tav::bench {

// N distinct street names ("BRAMOKEL CRES", "TALVIRA ST N" ...), in random order.
inline std::vector<std::string> randomStreets(int count, unsigned seed = 24) {
    static const char* const syllables[] = {"AL", "BRA", "CO", "DEN", "EL", "FAR", "GLEN", "HOL", "IV", "KEL",
                                            "LAN", "MOR", "NOR", "OAK", "PEL", "QUIN", "RIV", "SAL", "TAL", "VIR",
                                            "WIL", "YOR", "ZAN", "BEL", "CAR", "DAL", "MAR", "TON", "VA", "RO"};
    static const char* const suffixes[] = {"ST", "AVE", "RD", "DR", "CRES", "CRT", "LANE", "BLVD", "WAY", "PL"};
    static const char* const directions[] = {"", " N", " S", " E", " W"};
    std::mt19937 rng(seed);
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    std::set<std::string> seen;
    std::vector<std::string> out;
    out.reserve(size_t(count));
    while (int(out.size()) < count) {
        std::string name;
        for (int s = 2 + pick(3); s > 0; --s) name += syllables[pick(30)];
        name += std::string(" ") + suffixes[pick(10)] + directions[pick(5)];
        if (name.size() <= 20 && seen.insert(name).second) out.push_back(std::move(name));
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

// Replaces the street table of the shop under root by count random streets; false on a failure.
inline bool fillStreets(const std::filesystem::path& root, int count) {
    const std::filesystem::path file = root / "c" / "tavolena" / "data" / "streets.mdb";
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "BEGIN; DELETE FROM streets;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO streets (street) VALUES (?)", -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        for (const std::string& s : randomStreets(count)) {
            sqlite3_bind_text(st, 1, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE) ok = false;
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "streets of %s: %s\n", file.c_str(), db ? sqlite3_errmsg(db) : "cannot open");
    sqlite3_close(db);
    return ok;
}

// A large demo shop whose street table holds count random streets; returns its root.
inline std::filesystem::path layOutStreetShop(const std::string& name, int count) {
    std::filesystem::path root = layOutShop(name, true);
    fillStreets(root, count);
    return root;
}

}  // namespace tav::bench
