#pragma once
// Data sources and record sets over SQLite, in place of the Jet engine's bound data controls.
//
// Each ".mdb" of the program is an SQLite database at the same path. A DataSource holds a
// database name and a record source (table) without opening; Refresh()/open() opens it and makes
// the first record current. Stored order is rowid order. Fields are found by name without
// regard to case; values are Null or text (numbers travel as their text). Bound parameters only.
// A file holding an Access database (Jet/ACE signature) is refused with a message naming it.
// Journal: rollback (no WAL), synchronous=FULL.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::db {

// A field value: nullopt is Null.
using Value = std::optional<std::string>;

// The schemas of the program's tables, defined once, by table name: "name" (name*.mdb),
// "streets" (streets.mdb), "scr1" (scr1.mdb), "scr2" (scr2.mdb), "scr3" (SCR3.MDB and scr4.mdb),
// "items" (extra2.mdb to extra4.mdb), "sales" (sales.mdb, sale<yyyy>.mdb). ensureTable creates
// the file and the table (and its index) when missing; an existing table is used as it stands,
// whatever else the file holds. false (with *error) for an unknown table, an Access file or a
// file that is no database.
bool ensureTable(const std::filesystem::path& file, std::string_view table, std::string* error);
// The CREATE TABLE text of a known table ("" when unknown).
std::string schemaOf(std::string_view table);

// A stored value read as a whole number within [lo, hi]: an integer, or a text that is one
// (blanks around it allowed, "5.0" and "1e3" read too); nullopt for Null, a text that is no
// number or has more after it, a fraction, or a number outside the range.
std::optional<int64_t> wholeNumber(const Value& v, int64_t lo, int64_t hi);
// Whether a stored text is a number as a whole: blanks, an optional sign, digits with at most one
// ".", an optional exponent, blanks; nothing else.
bool isNumberText(std::string_view text);

class Recordset;

class DataSource {
public:
    DataSource();
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    // Host path of the database file and the table. Set without opening.
    void setDatabaseName(const std::filesystem::path& file) { file_ = file; }
    const std::filesystem::path& DatabaseName() const { return file_; }
    void setRecordSource(const std::string& table) { table_ = table; }
    const std::string& RecordSource() const { return table_; }
    // The name the program gave (the Windows path), kept for messages and reports.
    void setDisplayName(const std::string& n) { display_ = n; }
    const std::string& displayName() const { return display_; }

    // Opens the file and table; the first record becomes current. false with error() set when
    // the file is missing, not a database, an Access file, or lacks the table.
    bool Refresh();
    void Close();
    bool isOpen() const;
    const std::string& error() const { return error_; }
    // The open table's cursor (valid while open).
    Recordset& recordset();

private:
    std::filesystem::path file_;
    std::string table_, display_, error_;
    std::unique_ptr<Recordset> rs_;
};

// A cursor over a table in stored (rowid) order. Its row set is the table's rows when it was
// opened, kept in step with this cursor's own changes (rows other stations add later are not
// part of it); records are read as the cursor reaches them.
class Recordset {
public:
    virtual ~Recordset() = default;
    // EOF is a macro of <cstdio>, hence the names.
    virtual bool atBOF() const = 0;
    virtual bool atEOF() const = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0;
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    // Past the last record, as a walk to the end leaves the cursor, without reading any.
    virtual void MoveEnd() = 0;
    virtual int64_t RecordCount() const = 0;
    // Field of the current record (case-insensitive name); Null when no current record.
    virtual Value field(std::string_view name) const = 0;
    std::string text(std::string_view name) const { return field(name).value_or(""); }
    // The length of the field's text as field() reads it, without a copy; -1 for Null.
    virtual int64_t fieldLength(std::string_view name) const = 0;
    // Starts a new record (all Null) / edits the current one; set values; Update writes them.
    virtual void AddNew() = 0;
    virtual void Edit() = 0;
    virtual void setField(std::string_view name, Value v) = 0;
    // Writes the pending new or edited record; the written record stays current. false (with
    // error) on failure, the pending change kept.
    virtual bool Update(std::string* error = nullptr) = 0;
    virtual void CancelUpdate() = 0;
    // Deletes the current record; no record is current until a move.
    virtual bool Delete(std::string* error = nullptr) = 0;
    // Makes current the first record (in stored order) whose field equals value, by an index;
    // false (NoMatch) leaves no record current.
    virtual bool FindFirst(std::string_view fieldName, const std::string& value) = 0;
    // Makes current the first record in stored order (the next one after the current record)
    // whose text in one of the fields holds `text` (case-sensitive; Null holds nothing, every
    // other value holds ""). false (NoMatch) leaves the cursor past the last record, as a walk
    // to the end does.
    bool FindFirstContaining(const std::vector<std::string>& fieldNames, const std::string& text) {
        return findContaining(fieldNames, text, true);
    }
    bool FindNextContaining(const std::vector<std::string>& fieldNames, const std::string& text) {
        return findContaining(fieldNames, text, false);
    }
    virtual bool findContaining(const std::vector<std::string>& fieldNames, const std::string& text,
                                bool fromFirst) = 0;
    virtual std::vector<std::string> fieldNames() const = 0;
    // Why the last read failed: a move, a find or a field read that met a damaged file, an I/O
    // error or a lock held too long leaves no record current and says so here (a failure is
    // never the end of the rows). "" when every read since the open, or since the last
    // MoveFirst, MoveLast, FindFirst or FindFirstContaining, succeeded; a walk's MoveNext keeps
    // it, so a loop can ask once at its end.
    virtual const std::string& readError() const = 0;
    // A batch of changes written as one: after BeginTrans the changes of this cursor are held
    // until CommitTrans writes them all to the file (flushed to disk once), or Rollback (or a
    // Close) drops them. false (with error) when the batch cannot be started or saved; a batch
    // that could not be saved is dropped whole.
    virtual bool BeginTrans(std::string* error = nullptr) = 0;
    virtual bool CommitTrans(std::string* error = nullptr) = 0;
    virtual void Rollback() = 0;
};

}  // namespace tav::db
