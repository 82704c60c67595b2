#pragma once
// Our code and the same work done with bare SQLite statements, measured side by side in one
// benchmark: each round runs both (in turns, first ours then bare, then the other way round, so
// neither always finds the caches warmer), the benchmark's own time is ours, and two counters
// stand beside it: "bare" (the bare figure, in the benchmark's time unit) and "ratio" (ours over
// bare). Register such benchmarks with ->UseManualTime().
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tav::bench {

class SideBySide {
public:
    // unit: the benchmark's own time unit, for the "bare" counter.
    SideBySide(benchmark::State& state, benchmark::TimeUnit unit) : state_(state), unit_(unit) {}
    ~SideBySide() { report(); }

    // One round: ours and bare, each timed on its own; the round's time is ours.
    template <class Ours, class Bare>
    void round(Ours&& ours, Bare&& bare) {
        double o = 0, b = 0;
        if (rounds_++ % 2 == 0) {
            o = timed(ours);
            b = timed(bare);
        } else {
            b = timed(bare);
            o = timed(ours);
        }
        ours_ += o;
        bare_ += b;
        state_.SetIterationTime(o);
    }

private:
    template <class F>
    static double timed(F& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    void report() {
        if (rounds_ == 0 || bare_ <= 0) return;
        double perUnit = 1e9;  // seconds to the benchmark's unit
        switch (unit_) {
            case benchmark::kSecond: perUnit = 1; break;
            case benchmark::kMillisecond: perUnit = 1e3; break;
            case benchmark::kMicrosecond: perUnit = 1e6; break;
            default: break;
        }
        state_.counters["bare"] = benchmark::Counter(bare_ / double(rounds_) * perUnit);
        state_.counters["ratio"] = benchmark::Counter(ours_ / bare_);
    }

    benchmark::State& state_;
    benchmark::TimeUnit unit_;
    long rounds_ = 0;
    double ours_ = 0, bare_ = 0;
};

// A bare SQLite connection with the program's journal rules (rollback journal, full sync).
class BareDb {
public:
    explicit BareDb(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "bare open %s: %s\n", file.c_str(), sqlite3_errmsg(db_));
        sqlite3_exec(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }
    ~BareDb() { sqlite3_close(db_); }
    BareDb(const BareDb&) = delete;
    BareDb& operator=(const BareDb&) = delete;
    sqlite3* get() const { return db_; }
    void exec(const char* sql) const {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            std::fprintf(stderr, "bare exec %s: %s\n", sql, msg ? msg : "?");
            sqlite3_free(msg);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement of a bare connection.
class BareStmt {
public:
    BareStmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "bare prepare %s: %s\n", sql, sqlite3_errmsg(db));
    }
    ~BareStmt() { sqlite3_finalize(s_); }
    BareStmt(const BareStmt&) = delete;
    BareStmt& operator=(const BareStmt&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

}  // namespace tav::bench
