// Customer lookups in a 100,000-record customer table: find by telephone number, and opening.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/db/db.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCustomers = 100000;
std::string gDir;  // removed at exit

std::string phoneOf(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%07d", 2000000 + i * 37 % 7000000);
    return buf;
}

// A name.mdb with kCustomers records, made once per run.
const fs::path& customerFile() {
    static const fs::path file = [] {
        fs::path dir = fs::temp_directory_path() / ("tav-bench-db-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::path f = dir / "name.mdb";
        std::string err;
        if (!tav::db::ensureTable(f, "name", &err)) std::fprintf(stderr, "%s\n", err.c_str());
        sqlite3* db = nullptr;
        sqlite3_open(f.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO name (cusphone, cusname, cusaddress, cusaddress2, comment, good_cust) "
                           "VALUES (?1, ?2, ?3, ' ', ' ', ?4)",
                           -1, &s, nullptr);
        for (int i = 0; i < kCustomers; ++i) {
            std::string phone = phoneOf(i), name = "CUSTOMER " + std::to_string(i),
                        addr = std::to_string(i % 500) + " MAIN ST";
            sqlite3_bind_text(s, 1, phone.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 3, addr.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 4, i % 40);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        gDir = dir.string();
        std::atexit([] { fs::remove_all(gDir); });
        return f;
    }();
    return file;
}

void BM_FindCustomerByPhone(benchmark::State& state) {
    tav::db::DataSource ds;
    ds.setDatabaseName(customerFile());
    ds.setRecordSource("name");
    if (!ds.Refresh()) {
        state.SkipWithError(ds.error().c_str());
        return;
    }
    auto& rs = ds.recordset();
    int i = 0, found = 0;
    for (auto _ : state) {
        // Mostly numbers on file, every eighth one not.
        std::string phone = (i % 8 == 7) ? "9999999" : phoneOf((i * 7919) % kCustomers);
        found += rs.FindFirst("cusphone", phone) ? 1 : 0;
        benchmark::DoNotOptimize(rs.text("cusname"));
        ++i;
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindCustomerByPhone)->Unit(benchmark::kMicrosecond);

void BM_OpenCustomerTable(benchmark::State& state) {
    const fs::path& f = customerFile();
    for (auto _ : state) {
        tav::db::DataSource ds;
        ds.setDatabaseName(f);
        ds.setRecordSource("name");
        if (!ds.Refresh()) {
            state.SkipWithError(ds.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(ds.recordset().RecordCount());
    }
}
BENCHMARK(BM_OpenCustomerTable)->Unit(benchmark::kMillisecond);

// The record walk a lookup without an index would make, for comparison.
void BM_WalkWholeTable(benchmark::State& state) {
    tav::db::DataSource ds;
    ds.setDatabaseName(customerFile());
    ds.setRecordSource("name");
    if (!ds.Refresh()) {
        state.SkipWithError(ds.error().c_str());
        return;
    }
    auto& rs = ds.recordset();
    for (auto _ : state) {
        int64_t n = 0;
        for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext()) n += rs.field("cusphone").has_value();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_WalkWholeTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
