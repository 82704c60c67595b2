#pragma once
// A customer database damaged as a failing disk or a broken copy leaves one: random bytes over
// the second half of one of its pages. SQLite then reads the rows of that page as "database disk
// image is malformed" (PRAGMA integrity_check: "Rowid 82 out of order" and the like), while the
// rows of the other pages still read.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/db/db.h"

namespace tav::test {

// The customers of the fixture: phone 1230000 + i, name "CUSTOMER i", order count i % 7 + 1.
inline std::string damagedFixturePhone(int i) { return std::to_string(1230000 + i); }
constexpr int kDamagedFixtureCustomers = 300;

// Random bytes (a fixed sequence) over the second half of page `page` (counted from 1; pages of
// 4096 bytes, SQLite's default).
inline void scribbleOverPage(const std::filesystem::path& file, int page) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::streamoff at = std::streamoff(page - 1) * 4096 + 2048;
    f.seekp(at);
    uint32_t x = 2463534242u;
    for (int i = 0; i < 2048; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        f.put(static_cast<char>(x & 0xff));
    }
}

// A new database file whose table holds n rows of fields (name, value), written in one batch.
template <class RowOf>
inline bool fillTable(const std::filesystem::path& file, const char* table, int n, RowOf&& rowOf) {
    std::filesystem::remove(file);
    std::string err;
    if (!db::ensureTable(file, table, &err)) return false;
    db::DataSource ds;
    ds.setDatabaseName(file);
    ds.setRecordSource(table);
    if (!ds.Refresh()) return false;
    db::Recordset& rs = ds.recordset();
    if (!rs.BeginTrans(&err)) return false;
    for (int i = 0; i < n; ++i) {
        rs.AddNew();
        for (const auto& [field, value] : rowOf(i)) rs.setField(field, value);
        if (!rs.Update(&err)) return false;
    }
    return rs.CommitTrans(&err);
}

// name.mdb of kDamagedFixtureCustomers customers with its fifth page scribbled over.
inline bool writeDamagedCustomers(const std::filesystem::path& file) {
    const bool ok = fillTable(file, "name", kDamagedFixtureCustomers, [](int i) {
        return std::vector<std::pair<std::string, db::Value>>{
            {"cusphone", damagedFixturePhone(i)}, {"cusname", "CUSTOMER " + std::to_string(i)},
            {"cusaddress", std::to_string(i) + " ELM ST"}, {"cusaddress2", " "}, {"comment", " "},
            {"good_cust", std::to_string(i % 7 + 1)}};
    });
    if (ok) scribbleOverPage(file, 5);
    return ok;
}

// sales.mdb of 300 days of 2025, from 1 January, with its fifth page scribbled over.
inline bool writeDamagedSales(const std::filesystem::path& file) {
    const bool ok = fillTable(file, "sales", 300, [](int i) {
        const int month = i / 28 + 1, day = i % 28 + 1;
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/2025", month, day);
        return std::vector<std::pair<std::string, db::Value>>{
            {"date", std::string(date)}, {"sales", "100.5"}, {"gst", "13.07"}, {"pst", "0"}, {"num_of_orders", "9"}};
    });
    if (ok) scribbleOverPage(file, 5);
    return ok;
}

// streets.mdb of 1500 streets ("STREET 0" ...) with its seventh page (one of the table's, not
// of its index) scribbled over.
inline bool writeDamagedStreets(const std::filesystem::path& file) {
    const bool ok = fillTable(file, "streets", 1500, [](int i) {
        return std::vector<std::pair<std::string, db::Value>>{{"street", "STREET " + std::to_string(i)}};
    });
    if (ok) scribbleOverPage(file, 7);
    return ok;
}

// A menu database ("scr1", "scr2", "scr3" or "items") of 40 items with long names, so that they
// take several pages, with its fourth page (one of the items', past the first) scribbled over.
inline bool writeDamagedMenu(const std::filesystem::path& file, const std::string& table) {
    const std::string number = table == "scr1" ? "selecnum" : table == "scr2" ? "secnum" : "TRDNUM";
    const std::string name = table == "scr1" ? "selecnam" : table == "scr2" ? "secnam" : table == "scr3" ? "TRDnam" : "name";
    const std::string price = table == "scr1" ? "dddd" : table == "scr2" ? "secpri" : table == "scr3" ? "TRDpri" : "price";
    const bool ok = fillTable(file, table.c_str(), 40, [&](int i) {
        std::vector<std::pair<std::string, db::Value>> row{
            {name, "ITEM " + std::to_string(i) + " " + std::string(400, '-')}, {price, "1.50"}};
        if (table != "items") row.emplace_back(number, std::to_string(i));
        return row;
    });
    if (ok) scribbleOverPage(file, 4);
    return ok;
}

// The first line of PRAGMA integrity_check ("ok" for a sound file).
inline std::string integrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string out = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else out = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// The fixture's customers whose own record bare SQLite cannot read (their lookup by number
// fails), and those it reads.
struct DamagedCustomers {
    std::vector<std::string> unreadable, readable;
};
inline DamagedCustomers damagedCustomersOf(const std::filesystem::path& file) {
    DamagedCustomers out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM name WHERE cusphone = ?1 ORDER BY rowid", -1, &s, nullptr);
    for (int i = 0; i < kDamagedFixtureCustomers; ++i) {
        const std::string phone = damagedFixturePhone(i);
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, phone.c_str(), -1, SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        (rc == SQLITE_DONE ? out.readable : out.unreadable).push_back(phone);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

}  // namespace tav::test
