// The database layer over a 100,000-record customer table, each beside the same work done with
// bare SQLite statements on the same file (counters "bare" and "ratio"): a find by telephone
// number, opening the table, a walk through every record reading every field, and the panel's
// Search for a number nobody has as a tap runs it (the database's path, its stamp, the find).
// Goal: each within 2x of bare SQLite.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_station.h"
#include "customers/Form4.h"
#include "platform/db/db.h"
#include "platform/forms/user_input.h"
#include "side_by_side.h"

namespace fs = std::filesystem;
using tav::bench::BareDb;
using tav::bench::BareStmt;
using tav::bench::SideBySide;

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

constexpr std::string_view kFields[] = {"cusphone", "cusname", "cusaddress", "cusaddress2", "comment", "good_cust"};

// The phone number a round looks for: mostly numbers on file, every eighth one not.
std::string phoneToFind(int i) { return (i % 8 == 7) ? "9999999" : phoneOf((i * 7919) % kCustomers); }

// FindFirst on the indexed telephone field and the found customer's name, against one prepared
// SELECT of the first matching row's name.
void BM_FindCustomerByPhone(benchmark::State& state) {
    tav::db::DataSource ds;
    ds.setDatabaseName(customerFile());
    ds.setRecordSource("name");
    if (!ds.Refresh()) {
        state.SkipWithError(ds.error().c_str());
        return;
    }
    auto& rs = ds.recordset();
    BareDb bare(customerFile());
    BareStmt find(bare.get(), "SELECT cusname FROM name WHERE cusphone = ?1 ORDER BY rowid LIMIT 1");
    int i = 0, found = 0, bareFound = 0;
    SideBySide sb(state, benchmark::kMicrosecond);
    for (auto _ : state) {
        const std::string phone = phoneToFind(i++);
        std::string name, bareName;
        sb.round(
            [&] {
                if (rs.FindFirst("cusphone", phone)) ++found;
                name = rs.text("cusname");
            },
            [&] {
                sqlite3_stmt* s = find.get();
                sqlite3_reset(s);
                sqlite3_bind_text(s, 1, phone.data(), int(phone.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(s) == SQLITE_ROW) {
                    ++bareFound;
                    bareName.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                    size_t(sqlite3_column_bytes(s, 0)));
                }
                sqlite3_reset(s);
            });
        if (name != bareName) state.SkipWithError("ours and bare found different customers");
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindCustomerByPhone)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Opening the table (its record count and first record), against a bare open with the same
// journal settings, a count and the first row.
void BM_OpenCustomerTable(benchmark::State& state) {
    const fs::path& f = customerFile();
    SideBySide sb(state, benchmark::kMillisecond);
    for (auto _ : state) {
        int64_t count = 0, bareCount = 0;
        sb.round(
            [&] {
                tav::db::DataSource ds;
                ds.setDatabaseName(f);
                ds.setRecordSource("name");
                if (!ds.Refresh()) return;
                count = ds.recordset().RecordCount();
                benchmark::DoNotOptimize(ds.recordset().text("cusphone"));
            },
            [&] {
                BareDb db(f);
                BareStmt cnt(db.get(), "SELECT count(*) FROM name");
                if (sqlite3_step(cnt.get()) == SQLITE_ROW) bareCount = sqlite3_column_int64(cnt.get(), 0);
                BareStmt first(db.get(), "SELECT rowid, * FROM name ORDER BY rowid LIMIT 1");
                if (sqlite3_step(first.get()) == SQLITE_ROW)
                    benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(sqlite3_column_text(first.get(), 1))));
            });
        if (count != kCustomers || bareCount != kCustomers) {
            state.SkipWithError("the table did not open with every record");
            break;
        }
    }
}
BENCHMARK(BM_OpenCustomerTable)->Unit(benchmark::kMillisecond)->UseManualTime();

// MoveFirst to EOF with MoveNext, every field of every record read, against a bare SELECT of
// every column in rowid order reading each column's text.
void BM_WalkWholeTable(benchmark::State& state) {
    tav::db::DataSource ds;
    ds.setDatabaseName(customerFile());
    ds.setRecordSource("name");
    if (!ds.Refresh()) {
        state.SkipWithError(ds.error().c_str());
        return;
    }
    auto& rs = ds.recordset();
    BareDb bare(customerFile());
    BareStmt walk(bare.get(),
                  "SELECT rowid, cusphone, cusname, cusaddress, cusaddress2, comment, good_cust FROM name ORDER BY rowid");
    SideBySide sb(state, benchmark::kMillisecond);
    for (auto _ : state) {
        int64_t records = 0, bytes = 0, bareRecords = 0, bareBytes = 0;
        sb.round(
            [&] {
                for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext()) {
                    ++records;
                    for (std::string_view f : kFields)
                        if (const tav::db::Value v = rs.field(f)) bytes += int64_t(v->size());
                }
            },
            [&] {
                sqlite3_stmt* s = walk.get();
                sqlite3_reset(s);
                while (sqlite3_step(s) == SQLITE_ROW) {
                    ++bareRecords;
                    for (int c = 1; c <= 6; ++c)
                        if (sqlite3_column_text(s, c)) bareBytes += sqlite3_column_bytes(s, c);
                }
                sqlite3_reset(s);
            });
        if (records != kCustomers || bareRecords != kCustomers || bytes != bareBytes) {
            state.SkipWithError("ours and bare read different records");
            break;
        }
    }
}
BENCHMARK(BM_WalkWholeTable)->Unit(benchmark::kMillisecond)->UseManualTime();

// A tap on the panel's Search for a number nobody has, on the large demo shop's 100,000
// customers, beside one prepared SELECT of that number on an open connection to the same file.
void BM_PanelSearchUnknownNumber(benchmark::State& state) {
    static tav::bench::Station station("tav-bench-db-panel", true);
    tav::Form4& f4 = station.form<tav::Form4>();
    tav::forms::user::click(f4.dbpush6);  // a delivery order: the panel looks customers up
    const fs::path file = station.root / "c" / "tavolena" / "quintaro" / "name.mdb";
    BareDb bare(file);
    BareStmt find(bare.get(), "SELECT cusname FROM name WHERE cusphone = ?1 ORDER BY rowid LIMIT 1");
    const std::string phone = "9990000";
    f4.phonenum.setText(phone);
    bool bareFound = false;
    SideBySide sb(state, benchmark::kMicrosecond);
    for (auto _ : state) {
        sb.round([&] { tav::forms::user::click(f4.dbpushpic4); },
                 [&] {
                     sqlite3_stmt* s = find.get();
                     sqlite3_reset(s);
                     sqlite3_bind_text(s, 1, phone.data(), int(phone.size()), SQLITE_TRANSIENT);
                     bareFound = sqlite3_step(s) == SQLITE_ROW;
                     sqlite3_reset(s);
                 });
    }
    if (f4.Label19.Caption() != "Customer Not Found!!!" || bareFound) state.SkipWithError("a customer was found");
}
BENCHMARK(BM_PanelSearchUnknownNumber)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
