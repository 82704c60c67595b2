#include "platform/db/db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/text_encoding.h"

namespace tav::db {

namespace {

// ---------------------------------------------------------------------------------------------
// Schemas. scr4.mdb holds a table "scr3" like SCR3.MDB; the extras databases each hold "items".

struct FieldDef {
    const char* name;
    const char* type;
};

struct TableDef {
    const char* table;
    std::vector<FieldDef> fields;
    const char* indexField;  // nullptr: no index
};

// Money columns are declared CURRENCY (numeric affinity: 5.00 is kept as 5, 4.50 as 4.5);
// 16-bit integers SMALLINT; every text TEXT.
const std::vector<TableDef>& tableDefs() {
    static const std::vector<TableDef> defs = {
        {"name",
         {{"cusphone", "TEXT"},
          {"cusname", "TEXT"},
          {"cusaddress", "TEXT"},
          {"cusaddress2", "TEXT"},
          {"comment", "TEXT"},
          {"good_cust", "SMALLINT"}},
         "cusphone"},
        {"streets", {{"street", "TEXT"}}, "street"},
        {"scr1", {{"selecnum", "TEXT"}, {"selecnam", "TEXT"}, {"dddd", "TEXT"}}, nullptr},
        {"scr2", {{"secnum", "TEXT"}, {"secnam", "TEXT"}, {"secpri", "TEXT"}}, nullptr},
        {"scr3", {{"TRDNUM", "TEXT"}, {"TRDnam", "TEXT"}, {"TRDpri", "TEXT"}}, nullptr},
        {"items", {{"name", "TEXT"}, {"price", "CURRENCY"}}, nullptr},
        {"sales",
         {{"date", "TEXT"},
          {"sales", "CURRENCY"},
          {"gst", "CURRENCY"},
          {"pst", "CURRENCY"},
          {"num_of_orders", "INTEGER"}},
         "date"},
    };
    return defs;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const TableDef* findDef(std::string_view table) {
    for (const auto& d : tableDefs())
        if (iequals(d.table, table)) return &d;
    return nullptr;
}

// An identifier as SQL text: in double quotes, inner quotes doubled. Only names that were
// checked against the database's own table and column names reach this.
std::string quoteId(std::string_view id) {
    std::string s = "\"";
    for (char c : id) {
        if (c == '"') s += '"';
        s += c;
    }
    s += '"';
    return s;
}

// Shortest text of a number that reads back as the same value: 4.5, 5, 0.13.
std::string numberText(double d) {
    if (d == 0) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// Reads the first bytes of a file: is it an Access (Jet/ACE) database?
bool hasAccessSignature(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[19] = {};
    in.read(head, sizeof head);
    if (in.gcount() < 19) return false;
    std::string_view sig(head + 4, 15);
    return sig == "Standard Jet DB" || sig == "Standard ACE DB";
}

std::string shown(const std::filesystem::path& file, const std::string& display) {
    return display.empty() ? file.string() : display;
}

class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(Stmt&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept {
        if (this != &o) {
            sqlite3_finalize(s_);
            s_ = o.s_;
            o.s_ = nullptr;
        }
        return *this;
    }
    sqlite3_stmt* get() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }

private:
    sqlite3_stmt* s_ = nullptr;
};

void bindValue(sqlite3_stmt* s, int i, const Value& v) {
    if (!v) {
        sqlite3_bind_null(s, i);
    } else {
        std::string u = cp1252ToUtf8(*v);
        sqlite3_bind_text(s, i, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    }
}

Value columnValue(sqlite3_stmt* s, int i) {
    switch (sqlite3_column_type(s, i)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(s, i));
        case SQLITE_FLOAT:
            return numberText(sqlite3_column_double(s, i));
        case SQLITE_BLOB: {
            auto p = static_cast<const char*>(sqlite3_column_blob(s, i));
            return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
        }
        default: {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            return utf8ToCp1252(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, i))));
        }
    }
}

// Opens an existing SQLite database for reading and writing with the program's journal rules.
// nullptr with *error set when the file is missing, an Access file or no database.
sqlite3* openDatabase(const std::filesystem::path& file, const std::string& name, bool create,
                      std::string* error) {
    std::error_code ec;
    bool exists = std::filesystem::exists(file, ec);
    if (!exists && !create) {
        *error = "The database " + name + " was not found.";
        return nullptr;
    }
    if (exists && std::filesystem::is_directory(file, ec)) {
        *error = "The database " + name + " is a folder, not a file.";
        return nullptr;
    }
    if (exists && hasAccessSignature(file)) {
        *error = "The database " + name +
                 " is a Microsoft Access file. Convert it to an SQLite database to use it.";
        return nullptr;
    }
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        *error = "The database " + name + " cannot be opened: " +
                 (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ".";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    // Rollback journal and full sync: the data folder may be a network share.
    char* msg = nullptr;
    rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        std::string why = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        if (rc == SQLITE_NOTADB)
            *error = "The file " + name + " is not a database.";
        else
            *error = "The database " + name + " cannot be opened: " + why + ".";
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The table's name as the database spells it, "" when the database holds no such table.
std::string storedTableName(sqlite3* db, std::string_view table, std::string* error) {
    Stmt s(db, "SELECT name FROM sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE");
    if (!s) {
        *error = sqlite3_errmsg(db);
        return "";
    }
    sqlite3_bind_text(s.get(), 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) return reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    if (rc != SQLITE_DONE) *error = sqlite3_errmsg(db);
    return "";
}

std::vector<std::string> columnsOf(sqlite3* db, const std::string& table) {
    std::vector<std::string> cols;
    Stmt s(db, "SELECT name FROM pragma_table_info(?1)");
    if (!s) return cols;
    sqlite3_bind_text(s.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        cols.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    return cols;
}

// ---------------------------------------------------------------------------------------------

// A cursor over a table in rowid order. Nothing but the record count and the highest rowid is
// read at open; records are read in blocks as the cursor reaches them, so opening a large table
// costs about a millisecond and a walk a few microseconds a record. The cursor sees the rows that
// existed when it was opened (up to that highest rowid) and the rows it adds itself.
class SqliteRecordset final : public Recordset {
public:
    SqliteRecordset() = default;
    ~SqliteRecordset() override { close(); }

    bool open(const std::filesystem::path& file, const std::string& table, const std::string& name,
              std::string* error);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    bool atBOF() const override { return count_ == 0 || state_ == State::BOF; }
    bool atEOF() const override { return count_ == 0 || state_ == State::EOF_; }
    void MoveFirst() override;
    void MoveLast() override;
    void MoveNext() override;
    void MovePrevious() override;
    int64_t RecordCount() const override { return count_; }
    Value field(std::string_view name) const override;
    void AddNew() override;
    void Edit() override;
    void setField(std::string_view name, Value v) override;
    bool Update(std::string* error) override;
    void CancelUpdate() override { clearPending(); }
    bool Delete(std::string* error) override;
    bool FindFirst(std::string_view fieldName, const std::string& value) override;
    std::vector<std::string> fieldNames() const override { return cols_; }

private:
    enum class Mode { None, Add, Edit };
    // Row: cur_ is current. Deleted: cur_ was deleted, no record is current; moves go on from it.
    enum class State { BOF, Row, Deleted, EOF_ };
    static constexpr int kBlock = 64;

    bool hasCurrent() const { return db_ && state_ == State::Row; }
    int column(std::string_view name) const {
        for (size_t i = 0; i < cols_.size(); ++i)
            if (iequals(cols_[i], name)) return static_cast<int>(i);
        return -1;
    }
    void clearPending() {
        mode_ = Mode::None;
        pending_.clear();
        changed_.clear();
        pendingError_.clear();
    }
    void setRow(int64_t id) {
        state_ = State::Row;
        cur_ = id;
    }
    bool fail(std::string* error, const std::string& what) const {
        if (error) *error = what;
        return false;
    }
    std::string dbError(const std::string& what) const {
        return what + " in " + name_ + ": " + sqlite3_errmsg(db_) + ".";
    }
    // Reads up to kBlock records into the cache: forward from rowid lo, or backward from hi
    // (both included). false when there are none.
    bool fetch(bool forward, int64_t from) const;
    // Index of the rowid in the cache, -1 when it is not there.
    int cached(int64_t id) const {
        auto it = std::lower_bound(cacheIds_.begin(), cacheIds_.end(), id);
        return it != cacheIds_.end() && *it == id ? static_cast<int>(it - cacheIds_.begin()) : -1;
    }
    void dropCache() const {
        cacheIds_.clear();
        cacheRows_.clear();
    }
    const std::vector<Value>& currentRow() const;

    sqlite3* db_ = nullptr;
    std::string name_, table_, rowidName_;
    std::vector<std::string> cols_;
    int64_t count_ = 0;
    int64_t bound_ = 0;  // the highest rowid this cursor sees
    // Rows at or below bound_ that this cursor does not see: added by others before one of
    // this cursor's own additions raised bound_ past them (ascending).
    std::vector<int64_t> hidden_;
    bool isHidden(int64_t id) const { return std::binary_search(hidden_.begin(), hidden_.end(), id); }
    State state_ = State::BOF;
    int64_t cur_ = 0;
    Mode mode_ = Mode::None;
    std::vector<Value> pending_;
    std::vector<bool> changed_;
    std::string pendingError_;
    Stmt fwdStmt_, backStmt_, oneStmt_, findStmt_;
    std::string findField_;
    mutable std::vector<int64_t> cacheIds_;  // ascending, one contiguous stretch of the table
    mutable std::vector<std::vector<Value>> cacheRows_;
    std::vector<Value> nullRow_;
};

bool SqliteRecordset::open(const std::filesystem::path& file, const std::string& table,
                           const std::string& name, std::string* error) {
    close();
    name_ = name;
    sqlite3* db = openDatabase(file, name, false, error);
    if (!db) return false;
    db_ = db;
    auto refuse = [&](const std::string& why) {
        *error = why;
        close();
        return false;
    };
    std::string why;
    table_ = storedTableName(db_, table, &why);
    if (table_.empty())
        return refuse(why.empty() ? "The database " + name + " holds no table \"" + table + "\"."
                                  : "The database " + name + " cannot be read: " + why + ".");
    cols_ = columnsOf(db_, table_);
    if (const TableDef* def = findDef(table_)) {
        for (const auto& f : def->fields)
            if (column(f.name) < 0)
                return refuse("The table \"" + table_ + "\" of " + name + " has no field \"" + f.name + "\".");
    }
    // The row identity, under a name that no column of the table hides.
    for (const char* r : {"rowid", "_rowid_", "oid"}) {
        if (column(r) < 0) {
            rowidName_ = r;
            break;
        }
    }
    if (rowidName_.empty())
        return refuse("The table \"" + table_ + "\" of " + name + " cannot be read: it hides its row numbers.");
    nullRow_.assign(cols_.size(), std::nullopt);

    const std::string t = quoteId(table_), r = rowidName_;
    std::string cols;
    for (const auto& c : cols_) cols += ", " + quoteId(c);
    fwdStmt_ = Stmt(db_, "SELECT " + r + cols + " FROM " + t + " WHERE " + r + " >= ?1 AND " + r +
                             " <= ?2 ORDER BY " + r + " LIMIT " + std::to_string(kBlock));
    backStmt_ = Stmt(db_, "SELECT " + r + cols + " FROM " + t + " WHERE " + r + " <= ?1 ORDER BY " + r +
                              " DESC LIMIT " + std::to_string(kBlock));
    oneStmt_ = Stmt(db_, "SELECT " + r + cols + " FROM " + t + " WHERE " + r + " = ?1");
    if (!fwdStmt_ || !backStmt_ || !oneStmt_) return refuse(dbError("The table \"" + table_ + "\" cannot be read"));

    // Count and highest rowid from one read transaction.
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    Stmt cnt(db_, "SELECT count(*) FROM " + t), top(db_, "SELECT max(" + r + ") FROM " + t);
    bool ok = cnt && top && sqlite3_step(cnt.get()) == SQLITE_ROW && sqlite3_step(top.get()) == SQLITE_ROW;
    if (ok) {
        count_ = sqlite3_column_int64(cnt.get(), 0);
        bound_ = sqlite3_column_type(top.get(), 0) == SQLITE_NULL ? 0 : sqlite3_column_int64(top.get(), 0);
    } else {
        why = dbError("The table \"" + table_ + "\" cannot be read");
    }
    cnt = Stmt();
    top = Stmt();
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (!ok) return refuse(why);
    MoveFirst();
    return true;
}

void SqliteRecordset::close() {
    clearPending();
    fwdStmt_ = Stmt();
    backStmt_ = Stmt();
    oneStmt_ = Stmt();
    findStmt_ = Stmt();
    findField_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    cols_.clear();
    count_ = 0;
    bound_ = 0;
    hidden_.clear();
    state_ = State::BOF;
    dropCache();
}

bool SqliteRecordset::fetch(bool forward, int64_t from) const {
    dropCache();
    if (!db_) return false;
    sqlite3_stmt* s = forward ? fwdStmt_.get() : backStmt_.get();
    from = forward ? from : std::min(from, bound_);
    for (;;) {
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, from);
        if (forward) sqlite3_bind_int64(s, 2, bound_);
        int rows = 0;
        int64_t last = from;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rows;
            last = sqlite3_column_int64(s, 0);
            if (isHidden(last)) continue;
            cacheIds_.push_back(last);
            std::vector<Value> row(cols_.size());
            for (size_t i = 0; i < cols_.size(); ++i) row[i] = columnValue(s, static_cast<int>(i + 1));
            cacheRows_.push_back(std::move(row));
        }
        sqlite3_reset(s);
        // A block of hidden rows only: read on past it.
        if (!cacheIds_.empty() || rows < kBlock) break;
        if (forward ? last == INT64_MAX : last == INT64_MIN) break;
        from = forward ? last + 1 : last - 1;
    }
    if (!forward) {
        std::reverse(cacheIds_.begin(), cacheIds_.end());
        std::reverse(cacheRows_.begin(), cacheRows_.end());
    }
    return !cacheIds_.empty();
}

const std::vector<Value>& SqliteRecordset::currentRow() const {
    int i = cached(cur_);
    if (i >= 0) return cacheRows_[static_cast<size_t>(i)];
    // Reached by a find or a change, not by a walk: read this record alone.
    dropCache();
    sqlite3_stmt* s = oneStmt_.get();
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, cur_);
    bool found = sqlite3_step(s) == SQLITE_ROW;
    if (found) {
        std::vector<Value> row(cols_.size());
        for (size_t k = 0; k < cols_.size(); ++k) row[k] = columnValue(s, static_cast<int>(k + 1));
        cacheIds_.push_back(cur_);
        cacheRows_.push_back(std::move(row));
    }
    sqlite3_reset(s);
    // A row that another station deleted meanwhile reads as all Null.
    return found ? cacheRows_.front() : nullRow_;
}

void SqliteRecordset::MoveFirst() {
    clearPending();
    if (fetch(true, INT64_MIN)) setRow(cacheIds_.front());
    else state_ = State::EOF_;
}

void SqliteRecordset::MoveLast() {
    clearPending();
    if (fetch(false, bound_)) setRow(cacheIds_.back());
    else state_ = State::BOF;
}

void SqliteRecordset::MoveNext() {
    clearPending();
    switch (state_) {
        case State::BOF: MoveFirst(); return;
        case State::EOF_: return;
        case State::Row: {
            int i = cached(cur_);
            if (i >= 0 && i + 1 < static_cast<int>(cacheIds_.size())) {
                setRow(cacheIds_[static_cast<size_t>(i) + 1]);
                return;
            }
            [[fallthrough]];
        }
        case State::Deleted:
            if (cur_ < INT64_MAX && fetch(true, cur_ + 1)) setRow(cacheIds_.front());
            else state_ = State::EOF_;
            return;
    }
}

void SqliteRecordset::MovePrevious() {
    clearPending();
    switch (state_) {
        case State::EOF_: MoveLast(); return;
        case State::BOF: return;
        case State::Row: {
            int i = cached(cur_);
            if (i > 0) {
                setRow(cacheIds_[static_cast<size_t>(i) - 1]);
                return;
            }
            [[fallthrough]];
        }
        case State::Deleted:
            if (cur_ > INT64_MIN && fetch(false, cur_ - 1)) setRow(cacheIds_.back());
            else state_ = State::BOF;
            return;
    }
}

Value SqliteRecordset::field(std::string_view name) const {
    int c = column(name);
    if (c < 0) return std::nullopt;
    if (mode_ != Mode::None) return pending_[static_cast<size_t>(c)];
    if (!hasCurrent()) return std::nullopt;
    return currentRow()[static_cast<size_t>(c)];
}

void SqliteRecordset::AddNew() {
    if (!db_) return;
    clearPending();
    mode_ = Mode::Add;
    pending_.assign(cols_.size(), std::nullopt);
    changed_.assign(cols_.size(), false);
}

void SqliteRecordset::Edit() {
    if (!hasCurrent()) return;
    clearPending();
    mode_ = Mode::Edit;
    pending_ = currentRow();
    changed_.assign(cols_.size(), false);
}

void SqliteRecordset::setField(std::string_view name, Value v) {
    if (mode_ == Mode::None) Edit();  // a write to the current record edits it
    if (mode_ == Mode::None) return;
    int c = column(name);
    if (c < 0) {
        if (pendingError_.empty())
            pendingError_ = "The table \"" + table_ + "\" of " + name_ + " has no field \"" + std::string(name) + "\".";
        return;
    }
    pending_[static_cast<size_t>(c)] = std::move(v);
    changed_[static_cast<size_t>(c)] = true;
}

bool SqliteRecordset::Update(std::string* error) {
    if (!db_) return fail(error, "The database is not open.");
    if (mode_ == Mode::None) return fail(error, "There is no new or edited record to save.");
    if (!pendingError_.empty()) return fail(error, pendingError_);
    const std::string t = quoteId(table_);
    std::vector<size_t> set;
    for (size_t i = 0; i < cols_.size(); ++i)
        if (changed_[i]) set.push_back(i);

    if (mode_ == Mode::Add) {
        std::string sql = "INSERT INTO " + t;
        if (set.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (size_t k = 0; k < set.size(); ++k) {
                names += (k ? ", " : "") + quoteId(cols_[set[k]]);
                marks += (k ? ", ?" : "?") + std::to_string(k + 1);
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        Stmt s(db_, sql);
        if (!s) return fail(error, dbError("The record cannot be added"));
        for (size_t k = 0; k < set.size(); ++k) bindValue(s.get(), static_cast<int>(k + 1), pending_[set[k]]);
        if (sqlite3_step(s.get()) != SQLITE_DONE) return fail(error, dbError("The record cannot be added"));
        int64_t id = sqlite3_last_insert_rowid(db_);
        if (id > bound_) {
            // Rows others added since the open stay out of this cursor.
            Stmt others(db_, "SELECT " + rowidName_ + " FROM " + t + " WHERE " + rowidName_ + " > ?1 AND " +
                                 rowidName_ + " < ?2 ORDER BY " + rowidName_);
            if (others) {
                sqlite3_bind_int64(others.get(), 1, bound_);
                sqlite3_bind_int64(others.get(), 2, id);
                while (sqlite3_step(others.get()) == SQLITE_ROW) hidden_.push_back(sqlite3_column_int64(others.get(), 0));
            }
            bound_ = id;
        }
        ++count_;
        clearPending();
        dropCache();
        setRow(id);
        return true;
    }

    // Edit
    if (!hasCurrent()) return fail(error, "There is no current record.");
    if (!set.empty()) {
        std::string sql = "UPDATE " + t + " SET ";
        for (size_t k = 0; k < set.size(); ++k)
            sql += (k ? ", " : "") + quoteId(cols_[set[k]]) + " = ?" + std::to_string(k + 1);
        sql += " WHERE " + rowidName_ + " = ?" + std::to_string(set.size() + 1);
        Stmt s(db_, sql);
        if (!s) return fail(error, dbError("The record cannot be saved"));
        for (size_t k = 0; k < set.size(); ++k) bindValue(s.get(), static_cast<int>(k + 1), pending_[set[k]]);
        sqlite3_bind_int64(s.get(), static_cast<int>(set.size() + 1), cur_);
        if (sqlite3_step(s.get()) != SQLITE_DONE) return fail(error, dbError("The record cannot be saved"));
        if (sqlite3_changes(db_) == 0)
            return fail(error, "The record was deleted by another user; it cannot be saved in " + name_ + ".");
    }
    clearPending();
    dropCache();
    return true;
}

bool SqliteRecordset::Delete(std::string* error) {
    if (!db_) return fail(error, "The database is not open.");
    clearPending();
    if (!hasCurrent()) return fail(error, "There is no current record.");
    Stmt s(db_, "DELETE FROM " + quoteId(table_) + " WHERE " + rowidName_ + " = ?1");
    if (!s) return fail(error, dbError("The record cannot be deleted"));
    sqlite3_bind_int64(s.get(), 1, cur_);
    if (sqlite3_step(s.get()) != SQLITE_DONE) return fail(error, dbError("The record cannot be deleted"));
    if (sqlite3_changes(db_) > 0 && count_ > 0) --count_;
    dropCache();
    state_ = State::Deleted;
    return true;
}

bool SqliteRecordset::FindFirst(std::string_view fieldName, const std::string& value) {
    clearPending();
    int c = db_ ? column(fieldName) : -1;
    if (c >= 0 && (!findStmt_ || findField_ != cols_[static_cast<size_t>(c)])) {
        findField_ = cols_[static_cast<size_t>(c)];
        findStmt_ = Stmt(db_, "SELECT " + rowidName_ + " FROM " + quoteId(table_) + " WHERE " + quoteId(findField_) +
                                  " = ?1 AND " + rowidName_ + " <= ?2 ORDER BY " + rowidName_);
        if (!findStmt_) findField_.clear();
    }
    if (c < 0 || !findStmt_) {
        state_ = State::EOF_;
        return false;
    }
    sqlite3_stmt* s = findStmt_.get();
    sqlite3_reset(s);
    bindValue(s, 1, value);
    sqlite3_bind_int64(s, 2, bound_);
    bool found = false;
    int64_t id = 0;
    while (!found && sqlite3_step(s) == SQLITE_ROW) {
        id = sqlite3_column_int64(s, 0);
        found = !isHidden(id);
    }
    sqlite3_reset(s);
    if (found) setRow(id);
    else state_ = State::EOF_;
    return found;
}

}  // namespace

// -------------------------------------------------------------------------------------------------

std::string schemaOf(std::string_view table) {
    const TableDef* def = findDef(table);
    if (!def) return "";
    std::string sql = "CREATE TABLE " + quoteId(def->table) + " (";
    for (size_t i = 0; i < def->fields.size(); ++i)
        sql += (i ? ", " : "") + quoteId(def->fields[i].name) + " " + def->fields[i].type;
    sql += ")";
    return sql;
}

bool ensureTable(const std::filesystem::path& file, std::string_view table, std::string* error) {
    std::string err;
    const TableDef* def = findDef(table);
    if (!def) {
        if (error) *error = "No table \"" + std::string(table) + "\" is known to the program.";
        return false;
    }
    sqlite3* db = openDatabase(file, file.string(), true, &err);
    if (!db) {
        if (error) *error = err;
        return false;
    }
    bool ok = true;
    std::string stored = storedTableName(db, def->table, &err);
    if (stored.empty() && err.empty()) {
        std::string sql = "BEGIN; " + schemaOf(def->table) + ";";
        if (def->indexField)
            sql += " CREATE INDEX " + quoteId(std::string(def->table) + "_" + def->indexField) + " ON " +
                   quoteId(def->table) + " (" + quoteId(def->indexField) + ");";
        sql += " COMMIT;";
        char* msg = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            err = "The table \"" + std::string(def->table) + "\" cannot be made in " + file.string() + ": " +
                  (msg ? msg : "unknown error") + ".";
            sqlite3_free(msg);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            ok = false;
        }
    } else if (!err.empty()) {
        err = "The database " + file.string() + " cannot be read: " + err + ".";
        ok = false;
    }
    sqlite3_close(db);
    if (!ok && error) *error = err;
    return ok;
}

DataSource::DataSource() : rs_(std::make_unique<SqliteRecordset>()) {}
DataSource::~DataSource() = default;

bool DataSource::Refresh() {
    auto* rs = static_cast<SqliteRecordset*>(rs_.get());
    error_.clear();
    if (file_.empty()) {
        rs->close();
        error_ = "No database is named for the table \"" + table_ + "\".";
        return false;
    }
    if (!rs->open(file_, table_, shown(file_, display_), &error_)) return false;
    return true;
}

void DataSource::Close() { static_cast<SqliteRecordset*>(rs_.get())->close(); }

bool DataSource::isOpen() const { return static_cast<const SqliteRecordset*>(rs_.get())->isOpen(); }

Recordset& DataSource::recordset() { return *rs_; }

}  // namespace tav::db
