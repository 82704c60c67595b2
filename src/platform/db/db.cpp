#include "platform/db/db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

// What a database file is before SQLite opens it, from one open of it: missing, a folder, an
// Access (Jet/ACE) database by its first bytes, or anything else.
enum class FileKind { Missing, Folder, Access, Other };
FileKind kindOf(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileKind::Missing;
        std::error_code ec;
        return std::filesystem::is_directory(file, ec) ? FileKind::Folder : FileKind::Other;
    }
    struct stat st {};
    FileKind kind = FileKind::Other;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        kind = FileKind::Folder;
    } else {
        char head[19] = {};
        if (::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head)) {
            const std::string_view sig(head + 4, 15);
            if (sig == "Standard Jet DB" || sig == "Standard ACE DB") kind = FileKind::Access;
        }
    }
    ::close(fd);
    return kind;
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

// true when the text holds no byte of 0x80 or more (eight bytes tested at a time).
bool isAscii(std::string_view u) {
    const char* p = u.data();
    size_t n = u.size();
    uint64_t high = 0;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        high |= w;
    }
    for (; n > 0; ++p, --n) high |= uint64_t(static_cast<unsigned char>(*p));
    return (high & 0x8080808080808080ull) == 0;
}

// Binds a value, its text converted to UTF-8. `kept`: the value outlives the statement's run,
// so SQLite uses it where it is rather than copying it.
void bindValue(sqlite3_stmt* s, int i, const Value& v, bool kept = false) {
    if (!v) {
        sqlite3_bind_null(s, i);
    } else {
        const std::string& t = *v;
        if (isAscii(t)) {
            sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), kept ? SQLITE_STATIC : SQLITE_TRANSIENT);
        } else {
            std::string u = cp1252ToUtf8(t);
            sqlite3_bind_text(s, i, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        }
    }
}

// A stored value as the program reads it, appended to a byte buffer: Null, or text (a number as
// its shortest text: 5, 4.5; text in Windows-1252). Returns the text's length, -1 for Null.
int32_t appendColumn(std::string& out, sqlite3_stmt* s, int i) {
    const size_t at = out.size();
    // The column's value read straight, as the connection is used by one thread only.
    sqlite3_value* v = sqlite3_column_value(s, i);
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return -1;
        case SQLITE_INTEGER: {
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, sqlite3_value_int64(v));
            out.append(buf, r.ptr);
            break;
        }
        case SQLITE_FLOAT:
            out += numberText(sqlite3_value_double(v));
            break;
        case SQLITE_BLOB: {
            auto p = static_cast<const char*>(sqlite3_value_blob(v));
            out.append(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
            break;
        }
        default: {
            auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const std::string_view u(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
            if (isAscii(u)) out.append(u);
            else out += utf8ToCp1252(u);
            break;
        }
    }
    return static_cast<int32_t>(out.size() - at);
}

// The length of the text appendColumn would append, without copying it (-1 for Null).
int32_t columnLength(sqlite3_stmt* s, int i) {
    sqlite3_value* v = sqlite3_column_value(s, i);
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return -1;
        case SQLITE_TEXT: {
            auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const std::string_view u(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
            if (isAscii(u)) return static_cast<int32_t>(u.size());
            break;
        }
        default:
            break;
    }
    std::string text;
    return appendColumn(text, s, i);
}

// Opens an existing SQLite database for reading and writing with the program's journal rules.
// nullptr with *error set when the file is missing, an Access file or no database.
sqlite3* openDatabase(const std::filesystem::path& file, const std::string& name, bool create,
                      std::string* error) {
    const FileKind kind = kindOf(file);
    if (kind == FileKind::Missing && !create) {
        *error = "The database " + name + " was not found.";
        return nullptr;
    }
    if (kind == FileKind::Folder) {
        *error = "The database " + name + " is a folder, not a file.";
        return nullptr;
    }
    if (kind == FileKind::Access) {
        *error = "The database " + name +
                 " is a Microsoft Access file. Convert it to an SQLite database to use it.";
        return nullptr;
    }
    sqlite3* db = nullptr;
    // Each connection is used by the one thread that opened it.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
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

// The table's name as the database spells it, "" when the database holds no such table; and
// whether the table has triggers.
std::string storedTableName(sqlite3* db, std::string_view table, std::string* error, bool* triggers = nullptr) {
    Stmt s(db,
           "SELECT name, EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE) "
           "FROM sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE");
    if (!s) {
        *error = sqlite3_errmsg(db);
        return "";
    }
    sqlite3_bind_text(s.get(), 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        if (triggers) *triggers = sqlite3_column_int(s.get(), 1) != 0;
        return reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    }
    if (rc != SQLITE_DONE) *error = sqlite3_errmsg(db);
    return "";
}

// How a column keeps the text it is given, by its declared type (SQLite's affinity rules).
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity affinityOf(std::string type) {
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](const char* w) { return type.find(w) != std::string::npos; };
    if (has("INT")) return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
    if (has("BLOB") || type.empty()) return Affinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
    return Affinity::Numeric;
}

// The table's column names and their affinities.
std::vector<std::string> columnsOf(sqlite3* db, const std::string& table, std::vector<Affinity>* affinities) {
    // A statement of every column, prepared and never run, names them and their declared types.
    std::vector<std::string> cols;
    Stmt s(db, "SELECT * FROM " + quoteId(table));
    if (!s) return cols;
    for (int i = 0; i < sqlite3_column_count(s.get()); ++i) {
        const char* name = sqlite3_column_name(s.get(), i);
        const char* type = sqlite3_column_decltype(s.get(), i);
        cols.emplace_back(name ? name : "");
        affinities->push_back(affinityOf(type ? type : ""));
    }
    return cols;
}

// Whether a text written to a column of this affinity reads back as the same text: text and
// untyped columns keep it; numeric ones turn a number into its value, which reads back the same
// only for an integer in its plain form ("0", "-12").
bool readsBackAs(Affinity a, const Value& v) {
    if (!v || a == Affinity::Text || a == Affinity::Blob) return true;
    if (a == Affinity::Real) return false;
    const std::string& t = *v;
    const size_t from = !t.empty() && t[0] == '-' ? 1 : 0;
    const size_t digits = t.size() - from;
    if (digits == 0 || digits > 18) return false;
    if (t[from] == '0') return t == "0";
    for (size_t i = from; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// ---------------------------------------------------------------------------------------------

// A cursor over a table in rowid order. Nothing but the record count and the highest rowid is
// read at open; records are read in blocks as the cursor reaches them (no statement stays open
// between calls, so the cursor holds no lock on the file while the program waits), so opening a
// large table costs about a millisecond and a walk well under a microsecond a record. The cursor
// sees the rows that existed when it was opened (up to that highest rowid) and the rows it adds
// itself.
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
    void MoveEnd() override {
        clearPending();
        walking_ = false;
        dropCache();
        cur_ = bound_;
        state_ = State::EOF_;
    }
    int64_t RecordCount() const override { return count_; }
    Value field(std::string_view name) const override;
    int64_t fieldLength(std::string_view name) const override;
    void AddNew() override;
    void Edit() override;
    void setField(std::string_view name, Value v) override;
    bool Update(std::string* error) override;
    void CancelUpdate() override { clearPending(); }
    bool Delete(std::string* error) override;
    bool FindFirst(std::string_view fieldName, const std::string& value) override;
    bool findContaining(const std::vector<std::string>& fieldNames, const std::string& text, bool fromFirst) override;
    std::vector<std::string> fieldNames() const override { return cols_; }
    const std::string& readError() const override { return readError_; }
    bool BeginTrans(std::string* error) override;
    bool CommitTrans(std::string* error) override;
    void Rollback() override;

private:
    enum class Mode { None, Add, Edit };
    // Row: cur_ is current. Deleted: cur_ was deleted, no record is current; moves go on from it.
    enum class State { BOF, Row, Deleted, EOF_ };
    // The first block a move reads (the open shows one record); a walk that goes on doubles it
    // up to kMaxBlock.
    static constexpr int kBlock = 16;
    static constexpr int kMaxBlock = 1024;

    bool hasCurrent() const { return db_ && state_ == State::Row; }
    // Names as the program writes them match at once; others without regard to case.
    int column(std::string_view name) const {
        const size_t n = cols_.size();
        // From the last field found on (a record read field by field, in the table's order,
        // finds each at once); a name matches one field at most.
        for (size_t k = 0, i = lastColumn_ < n ? lastColumn_ : 0; k < n; ++k, i = i + 1 < n ? i + 1 : 0)
            if (cols_[i] == name) return static_cast<int>(lastColumn_ = i);
        for (size_t i = 0; i < n; ++i)
            if (iequals(cols_[i], name)) return static_cast<int>(lastColumn_ = i);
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
    // A statement's step ended otherwise than with a row or the end of the rows (a damaged file,
    // an I/O error, a lock held too long): remembered, so that it is never taken for the end.
    // true when rc is such a failure.
    bool stepFailed(int rc) const {
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return false;
        if (readError_.empty())
            readError_ = "The database " + name_ + " cannot be read: " +
                         (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) + ".";
        return true;
    }
    // Rows that come out of the table in another order than asked for (a damaged page holds
    // record numbers out of order): read no further, or a walk could go round for ever.
    void outOfOrder() const {
        if (readError_.empty())
            readError_ = "The database " + name_ + " cannot be read: its records are out of order (the file is damaged).";
    }
    // Reads up to `limit` records into the cache: forward from rowid lo, or backward from hi
    // (both included). false when there are none.
    // A walk that goes on (`onward`) reads only the fields the walk has read so far.
    bool fetch(bool forward, int64_t from, int limit = kBlock, bool onward = false) const;
    // Index of the rowid in the cache, -1 when it is not there. The last answer is kept, as a
    // walk asks for the current record's row again and again.
    int cached(int64_t id) const {
        if (lastCached_ < cacheIds_.size() && cacheIds_[lastCached_] == id) return static_cast<int>(lastCached_);
        auto it = std::lower_bound(cacheIds_.begin(), cacheIds_.end(), id);
        if (it == cacheIds_.end() || *it != id) return -1;
        lastCached_ = size_t(it - cacheIds_.begin());
        return static_cast<int>(lastCached_);
    }
    void dropCache() const {
        cacheIds_.clear();
        cacheCells_.clear();
        cacheBytes_.clear();
        deletedInCache_ = false;
        matches_ = false;
    }
    // A cached value: its text at cacheBytes_[at], len bytes long; len -1 is Null.
    struct Cell {
        size_t at = 0;
        int32_t len = -1;
    };
    // The cells of the current record (cols_.size() of them).
    const Cell* currentRow() const {
        // A walk asks for the same record again and again.
        if (lastCached_ < cacheIds_.size() && cacheIds_[lastCached_] == cur_)
            return cacheCells_.data() + lastCached_ * cols_.size();
        return readCurrentRow();
    }
    const Cell* readCurrentRow() const;
    Value cellValue(const Cell& c) const {
        if (c.len < 0) return std::nullopt;
        return std::string(cacheBytes_.data() + c.at, size_t(c.len));
    }
    // A cell that a walk's block left unread (see wanted).
    static constexpr int32_t kNotRead = -2;
    // The `at` of a cell whose length alone was read (see lengthsOnly).
    static constexpr size_t kNoText = ~size_t(0);
    static bool textMissing(const Cell& c) { return c.len == kNotRead || c.at == kNoText; }
    static uint64_t bit(size_t c) { return c < 64 ? uint64_t(1) << c : 0; }
    // Writes the cells of the row the statement stands on (rowid in column 0): the fields of
    // `wanted` (a bit a field; fields past the 64th always), the others left unread; of the
    // fields of `lengthsOnly` only the length.
    // A `packed` statement selects only the wanted fields, in table order.
    void readCells(sqlite3_stmt* s, Cell* row, uint64_t wanted = ~uint64_t(0), bool packed = false,
                   uint64_t lengthsOnly = 0) const {
        int next = 1;
        for (size_t i = 0; i < cols_.size(); ++i) {
            row[i].at = cacheBytes_.size();
            if (i >= 64 || (wanted & bit(i))) {
                const int col = packed ? next++ : static_cast<int>(i + 1);
                if (lengthsOnly & bit(i)) {
                    row[i].at = kNoText;
                    row[i].len = columnLength(s, col);
                } else {
                    row[i].len = appendColumn(cacheBytes_, s, col);
                }
            } else {
                row[i].len = kNotRead;
            }
        }
    }
    // Appends the row the statement stands on to the cache.
    void cacheRow(sqlite3_stmt* s, int64_t id, uint64_t wanted = ~uint64_t(0), bool packed = false,
                  uint64_t lengthsOnly = 0) const {
        cacheIds_.push_back(id);
        cacheCells_.resize(cacheCells_.size() + cols_.size());
        readCells(s, cacheCells_.data() + cacheCells_.size() - cols_.size(), wanted, packed, lengthsOnly);
    }
    // The forward block statement that selects only the fields of `wanted` (nullptr when the
    // table has more than 64 fields or the statement cannot be made).
    sqlite3_stmt* narrowStmt(uint64_t wanted) const {
        if (cols_.size() > 64) return nullptr;
        for (auto& [m, st] : narrowStmts_)
            if (m == wanted) return st.get();
        std::string cols;
        for (size_t i = 0; i < cols_.size(); ++i)
            if (wanted & bit(i)) cols += ", " + quoteId(cols_[i]);
        const std::string& r = rowidName_;
        Stmt st(db_, "SELECT " + r + cols + " FROM " + quoteId(table_) + " WHERE " + r + " >= ?1 AND " + r +
                         " <= ?2 ORDER BY " + r + " LIMIT ?3");
        if (!st) return nullptr;
        narrowStmts_.emplace_back(wanted, std::move(st));
        return narrowStmts_.back().second.get();
    }
    // The current record with every cell read.
    const Cell* fullRow() const {
        const Cell* row = currentRow();
        for (size_t i = 0; i < cols_.size(); ++i)
            if (textMissing(row[i])) {
                refreshCached(cur_);
                return currentRow();
            }
        return row;
    }
    // Reads the cached record again after this cursor changed it.
    void refreshCached(int64_t id) const;
    // Puts the pending values of the fields `set` into the cached record.
    void updateCached(int64_t id, const std::vector<size_t>& set) const {
        const int i = cached(id);
        if (i < 0) return;
        Cell* row = cacheCells_.data() + size_t(i) * cols_.size();
        for (size_t c : set) {
            const Value& v = pending_[c];
            row[c].at = cacheBytes_.size();
            row[c].len = v ? static_cast<int32_t>(v->size()) : -1;
            if (v) cacheBytes_ += *v;
        }
    }
    // The INSERT or UPDATE statement that writes the fields of `set`: kept for the set of fields
    // it writes (one bit a field, tables of up to 64 fields), else prepared into `once`.
    sqlite3_stmt* writeStmt(bool insert, const std::vector<size_t>& set, uint64_t mask, Stmt& once);

    sqlite3* db_ = nullptr;
    std::string name_, table_, rowidName_;
    std::vector<std::string> cols_;
    std::vector<Affinity> affinities_;
    bool triggers_ = true;  // the table has triggers: a write may change more than it names
    mutable size_t lastColumn_ = 0;
    int64_t count_ = 0;
    int64_t bound_ = 0;  // the highest rowid this cursor sees
    // Rows at or below bound_ that this cursor does not see: added by others before one of
    // this cursor's own additions raised bound_ past them (ascending).
    std::vector<int64_t> hidden_;
    bool isHidden(int64_t id) const {
        return !hidden_.empty() && std::binary_search(hidden_.begin(), hidden_.end(), id);
    }
    State state_ = State::BOF;
    int64_t cur_ = 0;
    Mode mode_ = Mode::None;
    std::vector<Value> pending_;
    std::vector<bool> changed_;
    std::vector<size_t> writeSet_;  // the fields an Update writes (kept for its capacity)
    std::string pendingError_;
    bool inTransaction_ = false;
    // What a dropped batch gives back.
    int64_t savedCount_ = 0, savedBound_ = 0;
    std::vector<int64_t> savedHidden_;
    void undoBatch() {
        count_ = savedCount_;
        bound_ = savedBound_;
        hidden_ = savedHidden_;
        dropCache();
    }
    Stmt fwdStmt_, findStmt_, deleteStmt_;
    mutable Stmt backStmt_;  // made by the first move backwards
    mutable Stmt oneStmt_;  // one record by its rowid, made when first needed
    sqlite3_stmt* one() const {
        if (!oneStmt_ && db_) {
            std::string cols;
            for (const auto& c : cols_) cols += ", " + quoteId(c);
            oneStmt_ = Stmt(db_, "SELECT " + rowidName_ + cols + " FROM " + quoteId(table_) + " WHERE " + rowidName_ +
                                     " = ?1");
        }
        return oneStmt_.get();
    }
    std::vector<std::pair<uint64_t, Stmt>> insertStmts_, updateStmts_;
    mutable std::vector<std::pair<uint64_t, Stmt>> narrowStmts_;
    std::string findField_;
    int block_ = kBlock;      // the next forward block of a walk
    int backBlock_ = kBlock;  // the next block of a walk backwards
    // The fields read since the walk began at MoveFirst (a bit a field): the blocks a walk reads
    // on hold only these; a field read later reads its record again.
    mutable uint64_t walkFields_ = 0;
    // Of those, the ones read as values (field), not only as lengths (fieldLength): the blocks
    // a walk reads on hold only the lengths of the others.
    mutable uint64_t walkTexts_ = 0;
    bool walking_ = false;  // the cursor came here from MoveFirst by MoveNext
    // The records that walk reached, and those of them it deleted: at its end they are checked
    // against the table's count, since a damaged page can hide records without any read failing.
    int64_t walked_ = 0, walkDeleted_ = 0;
    void moveNext();
    void checkWalkComplete();
    mutable std::vector<int64_t> cacheIds_;  // ascending, one contiguous stretch of the table
    mutable std::vector<Cell> cacheCells_;  // cols_.size() cells for each of cacheIds_
    mutable std::string cacheBytes_;        // the cells' texts
    // The current record was deleted out of the cache: the cached rows around cur_ are its
    // neighbours in the table.
    mutable bool deletedInCache_ = false;
    // The cache holds the records a FindNextContaining found for matchKey_, not a stretch.
    mutable bool matches_ = false;
    std::string matchKey_;
    Stmt matchStmt_;
    std::string matchStmtFields_;
    mutable size_t lastCached_ = 0;
    std::vector<Cell> nullRow_;
    // The first read that failed since the cursor was opened or a walk or find began anew.
    mutable std::string readError_;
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
    // The table's names, count and first records are read in one read transaction: one lock of
    // the file and one check of its header instead of one for each statement.
    struct ReadTogether {
        sqlite3*& db;
        explicit ReadTogether(sqlite3*& d) : db(d) { sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); }
        ~ReadTogether() {
            if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    } together(db_);
    std::string why;
    table_ = storedTableName(db_, table, &why, &triggers_);
    if (table_.empty())
        return refuse(why.empty() ? "The database " + name + " holds no table \"" + table + "\"."
                                  : "The database " + name + " cannot be read: " + why + ".");
    affinities_.clear();
    cols_ = columnsOf(db_, table_, &affinities_);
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
    nullRow_.assign(cols_.size(), Cell{});

    const std::string t = quoteId(table_), r = rowidName_;
    std::string cols;
    for (const auto& c : cols_) cols += ", " + quoteId(c);
    fwdStmt_ = Stmt(db_, "SELECT " + r + cols + " FROM " + t + " WHERE " + r + " >= ?1 AND " + r +
                             " <= ?2 ORDER BY " + r + " LIMIT ?3");
    if (!fwdStmt_) return refuse(dbError("The table \"" + table_ + "\" cannot be read"));

    // Count and highest rowid from one statement, so from one read of the file.
    Stmt top(db_, "SELECT (SELECT count(*) FROM " + t + "), (SELECT max(" + r + ") FROM " + t + ")");
    const bool ok = top && sqlite3_step(top.get()) == SQLITE_ROW;
    if (ok) {
        count_ = sqlite3_column_int64(top.get(), 0);
        bound_ = sqlite3_column_type(top.get(), 1) == SQLITE_NULL ? 0 : sqlite3_column_int64(top.get(), 1);
    } else {
        why = dbError("The table \"" + table_ + "\" cannot be read");
    }
    top = Stmt();
    if (!ok) return refuse(why);
    MoveFirst();
    if (!readError_.empty()) return refuse(readError_);
    return true;
}

void SqliteRecordset::close() {
    clearPending();
    fwdStmt_ = Stmt();
    backStmt_ = Stmt();
    oneStmt_ = Stmt();
    findStmt_ = Stmt();
    deleteStmt_ = Stmt();
    insertStmts_.clear();
    updateStmts_.clear();
    narrowStmts_.clear();
    matchStmt_ = Stmt();
    matchStmtFields_.clear();
    matchKey_.clear();
    findField_.clear();
    // Changes of a batch that was never committed are dropped with the connection.
    if (db_ && inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    cols_.clear();
    lastColumn_ = 0;
    count_ = 0;
    bound_ = 0;
    hidden_.clear();
    state_ = State::BOF;
    readError_.clear();
    dropCache();
}

bool SqliteRecordset::fetch(bool forward, int64_t from, int limit, bool onward) const {
    uint64_t wanted = ~uint64_t(0), lengthsOnly = 0;
    sqlite3_stmt* narrow = nullptr;
    if (onward && forward && cols_.size() <= 64) {
        lengthsOnly = walkFields_ & ~walkTexts_;
        const uint64_t all = cols_.size() == 64 ? ~uint64_t(0) : (uint64_t(1) << cols_.size()) - 1;
        if ((walkFields_ & all) != all) {
            wanted = walkFields_ & all;
            narrow = narrowStmt(wanted);
        }
    }
    dropCache();
    if (!db_) return false;
    if (!forward && !backStmt_) {
        // Made when first needed: most cursors never move backwards.
        std::string cols;
        for (const auto& c : cols_) cols += ", " + quoteId(c);
        backStmt_ = Stmt(db_, "SELECT " + rowidName_ + cols + " FROM " + quoteId(table_) + " WHERE " + rowidName_ +
                                  " <= ?1 ORDER BY " + rowidName_ + " DESC LIMIT ?2");
        if (!backStmt_) {
            stepFailed(sqlite3_errcode(db_) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db_));
            return false;
        }
    }
    sqlite3_stmt* s = narrow ? narrow : forward ? fwdStmt_.get() : backStmt_.get();
    from = forward ? from : std::min(from, bound_);
    const size_t width = cols_.size();
    cacheIds_.reserve(size_t(limit));
    cacheCells_.reserve(size_t(limit) * width);
    cacheBytes_.reserve(size_t(limit) * width * 12);
    for (;;) {
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, from);
        if (forward) sqlite3_bind_int64(s, 2, bound_);
        sqlite3_bind_int(s, forward ? 3 : 2, limit);
        int rows = 0;
        int64_t last = from;
        int rc;
        bool ordered = true;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const int64_t id = sqlite3_column_int64(s, 0);
            if (forward ? (id < from || id > bound_ || (rows > 0 && id <= last))
                        : (id > from || (rows > 0 && id >= last))) {
                ordered = false;
                break;
            }
            ++rows;
            last = id;
            if (isHidden(last)) continue;
            cacheRow(s, last, wanted, narrow != nullptr, lengthsOnly);
        }
        if (!ordered) outOfOrder();
        const bool failed = !ordered || stepFailed(rc);
        sqlite3_reset(s);
        // No record past a failed read is current: the cursor stops there, not at the end.
        if (failed) {
            dropCache();
            return false;
        }
        // A block of hidden rows only: read on past it.
        if (!cacheIds_.empty() || rows < limit) break;
        if (forward ? last == INT64_MAX : last == INT64_MIN) break;
        from = forward ? last + 1 : last - 1;
    }
    if (!forward) {
        std::reverse(cacheIds_.begin(), cacheIds_.end());
        const size_t n = cacheIds_.size();
        for (size_t i = 0; i < n / 2; ++i)
            std::swap_ranges(cacheCells_.begin() + std::ptrdiff_t(i * width),
                             cacheCells_.begin() + std::ptrdiff_t((i + 1) * width),
                             cacheCells_.begin() + std::ptrdiff_t((n - 1 - i) * width));
    }
    return !cacheIds_.empty();
}

const SqliteRecordset::Cell* SqliteRecordset::readCurrentRow() const {
    int i = cached(cur_);
    if (i >= 0) return cacheCells_.data() + size_t(i) * cols_.size();
    // Reached by a change, not by a walk or a find: read this record alone.
    dropCache();
    sqlite3_stmt* s = one();
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, cur_);
    const int rc = s ? sqlite3_step(s) : SQLITE_ERROR;
    const bool found = rc == SQLITE_ROW;
    if (found) cacheRow(s, cur_);
    else stepFailed(rc);
    sqlite3_reset(s);
    // A row that another station deleted meanwhile reads as all Null.
    return found ? cacheCells_.data() : nullRow_.data();
}

void SqliteRecordset::refreshCached(int64_t id) const {
    const int i = cached(id);
    if (i < 0) return;
    sqlite3_stmt* s = one();
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, id);
    const int rc = s ? sqlite3_step(s) : SQLITE_ERROR;
    if (rc == SQLITE_ROW) {
        readCells(s, cacheCells_.data() + size_t(i) * cols_.size());
    } else {
        stepFailed(rc);
        dropCache();
    }
    sqlite3_reset(s);
}

void SqliteRecordset::MoveFirst() {
    clearPending();
    readError_.clear();
    block_ = kBlock;
    walkFields_ = walkTexts_ = 0;
    walking_ = true;
    walked_ = walkDeleted_ = 0;
    if (fetch(true, INT64_MIN)) {
        setRow(cacheIds_.front());
        walked_ = 1;
    } else {
        state_ = State::EOF_;
        if (readError_.empty()) checkWalkComplete();
    }
}

void SqliteRecordset::MoveLast() {
    clearPending();
    readError_.clear();
    walking_ = false;
    backBlock_ = kBlock;
    if (fetch(false, bound_)) setRow(cacheIds_.back());
    else state_ = State::BOF;
}

void SqliteRecordset::MoveNext() {
    const State before = state_;
    moveNext();
    if (!walking_ || before == State::BOF || before == State::EOF_) return;
    if (state_ == State::Row) ++walked_;
    else if (state_ == State::EOF_ && readError_.empty()) checkWalkComplete();
}

void SqliteRecordset::checkWalkComplete() {
    if (!db_ || walked_ >= count_ + walkDeleted_) return;
    // Fewer records than the table held: another station may have deleted some meanwhile, so
    // the records up to this cursor's last one are counted again.
    const std::string t = quoteId(table_);
    Stmt c(db_, "SELECT (SELECT count(*) FROM " + t + "), (SELECT count(*) FROM " + t + " WHERE " + rowidName_ + " > ?1)");
    if (!c) return;
    sqlite3_bind_int64(c.get(), 1, bound_);
    const int rc = sqlite3_step(c.get());
    if (rc != SQLITE_ROW) {
        stepFailed(rc);
        return;
    }
    const int64_t now = sqlite3_column_int64(c.get(), 0) - sqlite3_column_int64(c.get(), 1) - int64_t(hidden_.size());
    const int64_t reached = walked_ - walkDeleted_;
    if (reached < now)
        readError_ = "The database " + name_ + " cannot be read: " + std::to_string(now - reached) + " of its " +
                     std::to_string(now) + " records could not be reached (the file is damaged).";
}

void SqliteRecordset::moveNext() {
    clearPending();
    switch (state_) {
        case State::BOF: MoveFirst(); return;
        case State::EOF_: return;
        case State::Row: {
            int i = matches_ ? -1 : cached(cur_);
            if (i >= 0 && i + 1 < static_cast<int>(cacheIds_.size())) {
                lastCached_ = static_cast<size_t>(i) + 1;
                setRow(cacheIds_[lastCached_]);
                return;
            }
            break;
        }
        case State::Deleted:
            if (deletedInCache_) {
                auto it = std::upper_bound(cacheIds_.begin(), cacheIds_.end(), cur_);
                if (it != cacheIds_.end()) {
                    setRow(*it);
                    return;
                }
            }
            break;
    }
    // On past the cache: the walk goes on, so read a larger block.
    block_ = std::min(block_ * 2, kMaxBlock);
    if (cur_ < INT64_MAX && fetch(true, cur_ + 1, block_, walking_)) setRow(cacheIds_.front());
    else state_ = State::EOF_;
}

void SqliteRecordset::MovePrevious() {
    clearPending();
    switch (state_) {
        case State::EOF_: MoveLast(); return;
        case State::BOF: return;
        case State::Row: {
            int i = matches_ ? -1 : cached(cur_);
            if (i > 0) {
                setRow(cacheIds_[static_cast<size_t>(i) - 1]);
                return;
            }
            break;
        }
        case State::Deleted:
            if (deletedInCache_) {
                auto it = std::lower_bound(cacheIds_.begin(), cacheIds_.end(), cur_);
                if (it != cacheIds_.begin()) {
                    setRow(*(it - 1));
                    return;
                }
            }
            break;
    }
    walking_ = false;
    backBlock_ = std::min(backBlock_ * 2, kMaxBlock);
    if (cur_ > INT64_MIN && fetch(false, cur_ - 1, backBlock_)) setRow(cacheIds_.back());
    else state_ = State::BOF;
}

Value SqliteRecordset::field(std::string_view name) const {
    int c = column(name);
    if (c < 0) return std::nullopt;
    // A new record is its pending values; an edited one its changes over the current record.
    if (mode_ == Mode::Add || (mode_ == Mode::Edit && changed_[static_cast<size_t>(c)]))
        return pending_[static_cast<size_t>(c)];
    if (!hasCurrent()) return std::nullopt;
    walkFields_ |= bit(size_t(c));
    walkTexts_ |= bit(size_t(c));
    const Cell* row = currentRow();
    if (textMissing(row[c])) row = fullRow();
    return cellValue(row[static_cast<size_t>(c)]);
}

int64_t SqliteRecordset::fieldLength(std::string_view name) const {
    int c = column(name);
    if (c < 0) return -1;
    if (mode_ == Mode::Add || (mode_ == Mode::Edit && changed_[static_cast<size_t>(c)])) {
        const Value& v = pending_[static_cast<size_t>(c)];
        return v ? int64_t(v->size()) : -1;
    }
    if (!hasCurrent()) return -1;
    walkFields_ |= bit(size_t(c));
    const Cell* row = currentRow();
    if (row[c].len == kNotRead) row = fullRow();
    return row[static_cast<size_t>(c)].len;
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
    pending_.assign(cols_.size(), std::nullopt);  // the changed fields' values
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

sqlite3_stmt* SqliteRecordset::writeStmt(bool insert, const std::vector<size_t>& set, uint64_t mask, Stmt& once) {
    const bool keep = cols_.size() <= 64;
    auto& stmts = insert ? insertStmts_ : updateStmts_;
    if (keep)
        for (auto& [m, st] : stmts)
            if (m == mask) {
                sqlite3_reset(st.get());
                sqlite3_clear_bindings(st.get());
                return st.get();
            }
    const std::string t = quoteId(table_);
    std::string sql;
    if (insert) {
        sql = "INSERT INTO " + t;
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
    } else {
        sql = "UPDATE " + t + " SET ";
        for (size_t k = 0; k < set.size(); ++k)
            sql += (k ? ", " : "") + quoteId(cols_[set[k]]) + " = ?" + std::to_string(k + 1);
        sql += " WHERE " + rowidName_ + " = ?" + std::to_string(set.size() + 1);
    }
    Stmt st(db_, sql);
    if (!st) return nullptr;
    if (!keep) {
        once = std::move(st);
        return once.get();
    }
    stmts.emplace_back(mask, std::move(st));
    return stmts.back().second.get();
}

bool SqliteRecordset::Update(std::string* error) {
    if (!db_) return fail(error, "The database is not open.");
    if (mode_ == Mode::None) return fail(error, "There is no new or edited record to save.");
    if (!pendingError_.empty()) return fail(error, pendingError_);
    std::vector<size_t>& set = writeSet_;
    set.clear();
    uint64_t mask = 0;
    for (size_t i = 0; i < cols_.size(); ++i)
        if (changed_[i]) {
            set.push_back(i);
            if (i < 64) mask |= uint64_t(1) << i;
        }

    if (mode_ == Mode::Add) {
        Stmt once;
        sqlite3_stmt* s = writeStmt(true, set, mask, once);
        if (!s) return fail(error, dbError("The record cannot be added"));
        for (size_t k = 0; k < set.size(); ++k) bindValue(s, static_cast<int>(k + 1), pending_[set[k]], true);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return fail(error, dbError("The record cannot be added"));
        int64_t id = sqlite3_last_insert_rowid(db_);
        if (id > bound_) {
            // Rows others added since the open stay out of this cursor.
            Stmt others(db_, "SELECT " + rowidName_ + " FROM " + quoteId(table_) + " WHERE " + rowidName_ + " > ?1 AND " +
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
        walking_ = false;  // no longer a walk from the first record
        return true;
    }

    // Edit
    if (!hasCurrent()) return fail(error, "There is no current record.");
    if (!set.empty()) {
        Stmt once;
        sqlite3_stmt* s = writeStmt(false, set, mask, once);
        if (!s) return fail(error, dbError("The record cannot be saved"));
        for (size_t k = 0; k < set.size(); ++k) bindValue(s, static_cast<int>(k + 1), pending_[set[k]], true);
        sqlite3_bind_int64(s, static_cast<int>(set.size() + 1), cur_);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return fail(error, dbError("The record cannot be saved"));
        if (sqlite3_changes(db_) == 0)
            return fail(error, "The record was deleted by another user; it cannot be saved in " + name_ + ".");
    }
    // The record as the database now holds it: the written texts when they read back as they
    // were written, else the record read again.
    bool same = !triggers_;
    for (size_t k = 0; same && k < set.size(); ++k) same = readsBackAs(affinities_[set[k]], pending_[set[k]]);
    if (same) updateCached(cur_, set);
    else refreshCached(cur_);
    clearPending();
    return true;
}

bool SqliteRecordset::Delete(std::string* error) {
    if (!db_) return fail(error, "The database is not open.");
    clearPending();
    if (!hasCurrent()) return fail(error, "There is no current record.");
    if (!deleteStmt_) deleteStmt_ = Stmt(db_, "DELETE FROM " + quoteId(table_) + " WHERE " + rowidName_ + " = ?1");
    sqlite3_stmt* s = deleteStmt_.get();
    if (!s) return fail(error, dbError("The record cannot be deleted"));
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, cur_);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return fail(error, dbError("The record cannot be deleted"));
    if (sqlite3_changes(db_) > 0 && count_ > 0) {
        --count_;
        if (walking_) ++walkDeleted_;
    }
    // The record leaves the cache; its neighbours there are still the next and previous ones.
    const int i = matches_ ? -1 : cached(cur_);
    if (i >= 0) {
        const size_t w = cols_.size();
        cacheIds_.erase(cacheIds_.begin() + i);
        cacheCells_.erase(cacheCells_.begin() + std::ptrdiff_t(size_t(i) * w),
                          cacheCells_.begin() + std::ptrdiff_t((size_t(i) + 1) * w));
        deletedInCache_ = true;
    } else {
        dropCache();
    }
    state_ = State::Deleted;
    return true;
}

bool SqliteRecordset::FindFirst(std::string_view fieldName, const std::string& value) {
    clearPending();
    readError_.clear();
    walking_ = false;
    int c = db_ ? column(fieldName) : -1;
    if (c >= 0 && (!findStmt_ || findField_ != cols_[static_cast<size_t>(c)])) {
        findField_ = cols_[static_cast<size_t>(c)];
        std::string cols;
        for (const auto& col : cols_) cols += ", " + quoteId(col);
        findStmt_ = Stmt(db_, "SELECT " + rowidName_ + cols + " FROM " + quoteId(table_) + " WHERE " +
                                  quoteId(findField_) + " = ?1 AND " + rowidName_ + " <= ?2 ORDER BY " + rowidName_);
        if (!findStmt_) findField_.clear();
    }
    if (c < 0 || !findStmt_) {
        if (c >= 0) stepFailed(sqlite3_errcode(db_) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db_));
        state_ = State::EOF_;
        return false;
    }
    sqlite3_stmt* s = findStmt_.get();
    sqlite3_reset(s);
    bindValue(s, 1, value);
    sqlite3_bind_int64(s, 2, bound_);
    bool found = false;
    int64_t id = 0;
    int rc = SQLITE_DONE;
    while (!found && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        id = sqlite3_column_int64(s, 0);
        found = !isHidden(id);
    }
    // A failed read is no "no match": the cursor stands on no record and says why.
    if (!found && stepFailed(rc)) {
        dropCache();
        sqlite3_reset(s);
        state_ = State::EOF_;
        return false;
    }
    // The found record is read with the find.
    dropCache();
    if (found) cacheRow(s, id);
    sqlite3_reset(s);
    if (found) setRow(id);
    else state_ = State::EOF_;
    return found;
}

bool SqliteRecordset::findContaining(const std::vector<std::string>& fieldNames, const std::string& text,
                                     bool fromFirst) {
    clearPending();
    walking_ = false;
    if (fromFirst) readError_.clear();
    if (!db_ || (!fromFirst && state_ == State::EOF_)) {
        state_ = State::EOF_;
        return false;
    }
    const bool fromStart = fromFirst || state_ == State::BOF;
    const int64_t after = fromStart ? INT64_MIN : cur_;
    std::vector<size_t> fields;
    bool textOnly = true;  // fields whose values SQLite compares as the program reads them
    for (const auto& f : fieldNames) {
        const int c = column(f);
        if (c < 0) continue;
        fields.push_back(size_t(c));
        textOnly = textOnly && affinities_[size_t(c)] == Affinity::Text;
    }
    std::string key;
    for (size_t c : fields) key += std::to_string(c) + ",";
    key += "|" + text;
    // The next of the matches already read.
    if (matches_ && matchKey_ == key && !fromStart) {
        auto it = std::upper_bound(cacheIds_.begin(), cacheIds_.end(), after);
        if (it != cacheIds_.end()) {
            setRow(*it);
            return true;
        }
    }
    if (fields.empty()) {
        state_ = State::EOF_;
        return false;
    }
    if (!textOnly) {
        // Numbers may read otherwise than SQLite writes them: test each record as it reads.
        if (fromStart) MoveFirst();
        else MoveNext();
        for (; !atEOF(); MoveNext())
            for (size_t c : fields)
                if (const Value v = field(cols_[c]); v && v->find(text) != std::string::npos) return true;
        return false;
    }
    // Text fields: SQLite finds the matches, a block at a time.
    std::string fieldsKey;
    for (size_t c : fields) fieldsKey += std::to_string(c) + ",";
    if (!matchStmt_ || matchStmtFields_ != fieldsKey) {
        std::string cols, where;
        for (const auto& c : cols_) cols += ", " + quoteId(c);
        for (size_t k = 0; k < fields.size(); ++k)
            where += (k ? " OR instr(" : "instr(") + quoteId(cols_[fields[k]]) + ", ?3) > 0";
        const std::string& r = rowidName_;
        matchStmt_ = Stmt(db_, "SELECT " + r + cols + " FROM " + quoteId(table_) + " WHERE " + r + " > ?1 AND " + r +
                                   " <= ?2 AND (" + where + ") ORDER BY " + r + " LIMIT ?4");
        matchStmtFields_ = matchStmt_ ? fieldsKey : std::string();
    }
    if (!matchStmt_) {
        stepFailed(sqlite3_errcode(db_) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db_));
        state_ = State::EOF_;
        return false;
    }
    dropCache();
    sqlite3_stmt* s = matchStmt_.get();
    int64_t from = after;
    for (;;) {
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, from);
        sqlite3_bind_int64(s, 2, bound_);
        bindValue(s, 3, text);
        sqlite3_bind_int(s, 4, kMaxBlock);
        int rows = 0;
        int rc;
        bool ordered = true;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const int64_t id = sqlite3_column_int64(s, 0);
            if (id <= from || id > bound_) {
                ordered = false;
                break;
            }
            ++rows;
            from = id;
            if (!isHidden(from)) cacheRow(s, from);
        }
        if (!ordered) outOfOrder();
        const bool failed = !ordered || stepFailed(rc);
        sqlite3_reset(s);
        if (failed) {
            dropCache();
            state_ = State::EOF_;
            return false;
        }
        if (!cacheIds_.empty() || rows < kMaxBlock) break;
    }
    if (cacheIds_.empty()) {
        state_ = State::EOF_;
        return false;
    }
    matches_ = true;
    matchKey_ = key;
    setRow(cacheIds_.front());
    return true;
}

bool SqliteRecordset::BeginTrans(std::string* error) {
    if (!db_) return fail(error, "The database is not open.");
    if (inTransaction_) return true;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(error, dbError("The changes cannot be started"));
    inTransaction_ = true;
    savedCount_ = count_;
    savedBound_ = bound_;
    savedHidden_ = hidden_;
    return true;
}

bool SqliteRecordset::CommitTrans(std::string* error) {
    if (!db_) return fail(error, "The database is not open.");
    if (!inTransaction_) return true;
    inTransaction_ = false;
    // A failure that already undid the batch leaves nothing to commit.
    if (sqlite3_get_autocommit(db_)) {
        undoBatch();
        return fail(error, "The changes could not be saved in " + name_ + ".");
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string why = dbError("The changes cannot be saved");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        undoBatch();
        return fail(error, why);
    }
    return true;
}

void SqliteRecordset::Rollback() {
    if (!db_ || !inTransaction_) return;
    inTransaction_ = false;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    undoBatch();
}

}  // namespace

// -------------------------------------------------------------------------------------------------

bool isNumberText(std::string_view t) {
    size_t i = 0;
    const size_t n = t.size();
    auto digits = [&] {
        const size_t from = i;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
        return i - from;
    };
    while (i < n && t[i] == ' ') ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < n && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    while (i < n && t[i] == ' ') ++i;
    return i == n;
}

std::optional<int64_t> wholeNumber(const Value& v, int64_t lo, int64_t hi) {
    if (!v || !isNumberText(*v)) return std::nullopt;
    std::string_view t = *v;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double d = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    if (!(d >= double(lo) && d <= double(hi)) || d != static_cast<double>(static_cast<int64_t>(d)))
        return std::nullopt;
    return static_cast<int64_t>(d);
}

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
