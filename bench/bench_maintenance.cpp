// The customer maintenance screen on the large demo shop (about 100,000 customers in its four
// customer databases): Search for, Customer Count and Clean Databases, each beside the same work
// done with bare SQLite statements on copies of the same four files (counters "bare" and
// "ratio"). Goal: each within 2x of bare SQLite. The clean is measured twice: against bare
// set-based statements, and against bare SQLite cleaning record by record as the screen does.
// Count and the set-based clean also run at 10,000, 100,000 and 1,000,000 customers: generated
// scale fixtures (made once a run in the station's temporary folder, never committed) laid over
// the four databases.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_station.h"
#include "customers/Form2.h"
#include "platform/forms/user_input.h"
#include "side_by_side.h"

namespace fs = std::filesystem;
using namespace tav;
using bench::BareDb;
using bench::BareStmt;
using bench::SideBySide;

namespace {

// The large demo shop with the maintenance screen open; pristine copies of its four customer
// databases, and a folder where the bare side works on its own copies.
struct Station : bench::Station {
    Station() : bench::Station("tav-bench-maintenance", true) {
        local = program->host(program->g.gLocalDir);
        pristine = root / "pristine";
        bareDir = root / "bare";
        fs::create_directories(pristine);
        fs::create_directories(bareDir);
        for (int i = 0; i < Form2::kDatabaseCount; ++i) {
            files.push_back(Form2::databaseFile(i));
            fs::copy_file(local / files.back(), pristine / files.back());
            fs::copy_file(local / files.back(), bareDir / files.back());
        }
        demoCopies();
        f2().OpenScreen();
    }
    Form2& f2() { return form<Form2>(); }
    forms::ScriptedHost& host() { return machine.host; }
    // The four databases of a scale fixture of n customers (0: the large demo's own), generated
    // once, become the pristine copies.
    void useCustomers(int64_t n) {
        if (n == using_) return;
        form<Form2>().Data1.Close();
        const fs::path from = n == 0 ? demoCopies() : fixture(n);
        for (const auto& f : files) fs::copy_file(from / f, pristine / f, fs::copy_options::overwrite_existing);
        using_ = n;
        restore();
    }
    // Both sides' files as the demo laid them out, on the disk before either side starts (so
    // that neither side's flushes write out the copies).
    void restore() {
        for (const auto& f : files) {
            for (const fs::path& dir : {local, bareDir}) {
                fs::copy_file(pristine / f, dir / f, fs::copy_options::overwrite_existing);
                const int fd = ::open((dir / f).c_str(), O_RDONLY);
                if (fd >= 0) ::fsync(fd), ::close(fd);
            }
        }
    }
    // The text of the one message box a click showed ("" when none or more).
    std::string messageOf(forms::CommandButton& b) {
        host().clear();
        host().queueAnswer(forms::Answer::OK);
        forms::user::click(b);
        return host().messages().size() == 1 ? host().messages()[0].request.text : std::string();
    }

    fs::path local, pristine, bareDir;
    std::vector<std::string> files;

private:
    fs::path demoCopies() {
        const fs::path dir = root / "fixture-demo";
        if (!fs::exists(dir)) {
            fs::create_directories(dir);
            for (const auto& f : files) fs::copy_file(pristine / f, dir / f);
        }
        return dir;
    }
    // n customers spread over the four files by the first three digits of their numbers (744,
    // 748, 749, any other), as the demo's are: one in five without an order count yet, one in
    // 200 without an address, one in 50 with nothing but a number (the clean deletes it), one
    // in 100 named SMITH.
    fs::path fixture(int64_t n) {
        const fs::path dir = root / ("fixture-" + std::to_string(n));
        if (fs::exists(dir)) return dir;
        fs::create_directories(dir);
        const char* prefixes[] = {"555", "744", "748", "749"};
        for (size_t k = 0; k < files.size(); ++k) {
            sqlite3* made = nullptr;
            sqlite3_open_v2((dir / files[k]).c_str(), &made, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            sqlite3_close(made);
            BareDb db(dir / files[k]);
            db.exec("CREATE TABLE \"name\" (\"cusphone\" TEXT, \"cusname\" TEXT, \"cusaddress\" TEXT, "
                    "\"cusaddress2\" TEXT, \"comment\" TEXT, \"good_cust\" SMALLINT)");
            db.exec("CREATE INDEX \"name_cusphone\" ON \"name\" (\"cusphone\")");
            db.exec("BEGIN");
            BareStmt ins(db.get(), "INSERT INTO name VALUES (?1, ?2, ?3, ' ', ?4, ?5)");
            for (int64_t i = int64_t(k); i < n; i += 4) {
                char phone[16];
                std::snprintf(phone, sizeof phone, "%s%04lld", prefixes[k], static_cast<long long>(i / 4 % 10000));
                const bool bare = i % 50 == 7;
                const std::string name = bare ? " " : (i % 100 == 3 ? "SMITH " : "CUSTOMER ") + std::to_string(i);
                const std::string address = bare ? " " : std::to_string(i % 997 + 1) + " MAIN ST";
                sqlite3_bind_text(ins.get(), 1, phone, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ins.get(), 2, name.c_str(), -1, SQLITE_TRANSIENT);
                if (i % 200 == 11) sqlite3_bind_null(ins.get(), 3);
                else sqlite3_bind_text(ins.get(), 3, address.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ins.get(), 4, bare ? " " : "RING TWICE", -1, SQLITE_STATIC);
                if (i % 5 == 0) sqlite3_bind_null(ins.get(), 5);
                else sqlite3_bind_int64(ins.get(), 5, i % 40 + 1);
                sqlite3_step(ins.get());
                sqlite3_reset(ins.get());
            }
            db.exec("COMMIT");
        }
        return dir;
    }
    int64_t using_ = 0;
};

Station& station() {
    static Station s;
    return s;
}

int64_t countOf(sqlite3* db) {
    BareStmt cnt(db, "SELECT count(*) FROM name");
    return sqlite3_step(cnt.get()) == SQLITE_ROW ? sqlite3_column_int64(cnt.get(), 0) : -1;
}

// Every customer whose name or address holds "SMITH", as "cusphone  cusaddress" rows.
void BM_MaintenanceSearch(benchmark::State& state) {
    Station& s = station();
    s.useCustomers(0);
    Form2& f2 = s.f2();
    const std::string key = "SMITH";
    SideBySide sb(state, benchmark::kMillisecond);
    for (auto _ : state) {
        std::vector<std::string> rows;
        std::string message;
        sb.round(
            [&] {
                f2.Text2.setText(key);
                message = s.messageOf(f2.Command2);
            },
            [&] {
                for (const auto& f : s.files) {
                    BareDb db(s.bareDir / f);
                    BareStmt q(db.get(),
                               "SELECT cusphone, cusaddress FROM name WHERE instr(cusname, ?1) > 0 OR "
                               "instr(cusaddress, ?1) > 0 ORDER BY rowid");
                    sqlite3_bind_text(q.get(), 1, key.c_str(), -1, SQLITE_STATIC);
                    while (sqlite3_step(q.get()) == SQLITE_ROW) {
                        auto text = [&](int c) {
                            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), c));
                            return std::string(p ? p : "");
                        };
                        rows.push_back(text(0) + "  " + text(1));
                    }
                }
            });
        const bool same = message.empty() && f2.List2.ListCount() == int(rows.size()) && !rows.empty() &&
                          f2.List2.List(0) == rows.front() && f2.List2.List(f2.List2.ListCount() - 1) == rows.back();
        state.PauseTiming();
        forms::user::click(f2.Command6);  // Ok on the results
        state.ResumeTiming();
        if (!same) {
            state.SkipWithError("ours and bare found different customers");
            break;
        }
        state.counters["matches"] = double(rows.size());
    }
}
BENCHMARK(BM_MaintenanceSearch)->Unit(benchmark::kMillisecond)->UseManualTime();

// The number of customers of the four databases.
void BM_MaintenanceCount(benchmark::State& state) {
    Station& s = station();
    s.useCustomers(state.range(0));
    Form2& f2 = s.f2();
    SideBySide sb(state, benchmark::kMillisecond);
    for (auto _ : state) {
        int64_t total = 0;
        std::string message;
        sb.round([&] { message = s.messageOf(f2.Command3); },
                 [&] {
                     for (const auto& f : s.files) {
                         BareDb db(s.bareDir / f);
                         total += countOf(db.get());
                     }
                 });
        if (message != " " + std::to_string(total) + " customers on file.") {
            state.SkipWithError(("ours and bare counted differently: " + message).c_str());
            break;
        }
        state.counters["customers"] = double(total);
    }
}
BENCHMARK(BM_MaintenanceCount)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(0)->Arg(10000)->Arg(100000)->Arg(1000000);

// The clean of the four databases as the demo laid them out (one customer in five has no order
// count yet): the bare side in one transaction a database, as set-based statements (the
// strongest bare figure). Every change is flushed to the disk on both sides.
void BM_MaintenanceClean(benchmark::State& state) {
    Station& s = station();
    s.useCustomers(state.range(0));
    Form2& f2 = s.f2();
    SideBySide sb(state, benchmark::kMillisecond);
    for (auto _ : state) {
        state.PauseTiming();
        f2.Data1.Close();
        s.restore();
        state.ResumeTiming();
        int64_t visited = 0, deleted = 0, updated = 0;
        std::string message;
        sb.round([&] { message = s.messageOf(f2.Command1); },
                 [&] {
                     for (const auto& f : s.files) {
                         BareDb db(s.bareDir / f);
                         db.exec("BEGIN");
                         visited += countOf(db.get());
                         db.exec("UPDATE name SET good_cust = 0 WHERE good_cust IS NULL");
                         updated += sqlite3_changes(db.get());
                         db.exec("UPDATE name SET cusaddress = ' ' WHERE cusaddress IS NULL");
                         updated += sqlite3_changes(db.get());
                         db.exec("DELETE FROM name WHERE cusphone IS NULL OR (length(cusname) < 2 AND "
                                 "length(cusaddress) < 2 AND length(comment) < 2)");
                         deleted += sqlite3_changes(db.get());
                         db.exec("COMMIT");
                     }
                 });
        if (message != " " + std::to_string(deleted) + " of  " + std::to_string(visited) + " Records were cleaned") {
            state.SkipWithError(("ours and bare cleaned differently: " + message).c_str());
            break;
        }
        state.counters["records"] = double(visited);
        state.counters["changed"] = double(updated + deleted);
    }
}
BENCHMARK(BM_MaintenanceClean)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4)->Arg(0)->Arg(10000)->Arg(100000)->Arg(1000000);

// The same clean beside bare SQLite doing it record by record as the screen does: one
// transaction a database, a SELECT through the table and an UPDATE or DELETE by rowid for each
// record that needs one (the cost of the record set itself, without the set-based statements'
// head start).
void BM_MaintenanceCleanByRecord(benchmark::State& state) {
    Station& s = station();
    s.useCustomers(0);
    Form2& f2 = s.f2();
    SideBySide sb(state, benchmark::kMillisecond);
    for (auto _ : state) {
        state.PauseTiming();
        f2.Data1.Close();
        s.restore();
        state.ResumeTiming();
        int64_t visited = 0, deleted = 0, updated = 0;
        std::string message;
        sb.round([&] { message = s.messageOf(f2.Command1); },
                 [&] {
                     for (const auto& f : s.files) {
                         BareDb db(s.bareDir / f);
                         db.exec("BEGIN IMMEDIATE");
                         BareStmt walk(db.get(),
                                       "SELECT rowid, cusphone, cusname, cusaddress, comment, good_cust FROM name ORDER BY rowid");
                         BareStmt setCount(db.get(), "UPDATE name SET good_cust = 0 WHERE rowid = ?1");
                         BareStmt setAddress(db.get(), "UPDATE name SET cusaddress = ' ' WHERE rowid = ?1");
                         BareStmt drop(db.get(), "DELETE FROM name WHERE rowid = ?1");
                         auto run = [](sqlite3_stmt* st, int64_t id) {
                             sqlite3_bind_int64(st, 1, id);
                             sqlite3_step(st);
                             sqlite3_reset(st);
                         };
                         auto len = [&](int c) { return sqlite3_column_bytes(walk.get(), c); };
                         auto null = [&](int c) { return sqlite3_column_type(walk.get(), c) == SQLITE_NULL; };
                         while (sqlite3_step(walk.get()) == SQLITE_ROW) {
                             const int64_t id = sqlite3_column_int64(walk.get(), 0);
                             if (null(5)) run(setCount.get(), id), ++updated;
                             const bool noAddress = null(3);
                             if (noAddress) run(setAddress.get(), id), ++updated;
                             const int address = noAddress ? 1 : len(3);
                             if (null(1) || (!null(2) && len(2) < 2 && address < 2 && !null(4) && len(4) < 2))
                                 run(drop.get(), id), ++deleted;
                             ++visited;
                         }
                         sqlite3_reset(walk.get());
                         db.exec("COMMIT");
                     }
                 });
        if (message != " " + std::to_string(deleted) + " of  " + std::to_string(visited) + " Records were cleaned") {
            state.SkipWithError(("ours and bare cleaned differently: " + message).c_str());
            break;
        }
        state.counters["records"] = double(visited);
        state.counters["changed"] = double(updated + deleted);
    }
}
BENCHMARK(BM_MaintenanceCleanByRecord)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
