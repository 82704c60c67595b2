// The customer databases: the choice of database by exchange prefix, the lookups that fill the
// panel and the address keyboard, the add, the update of a known customer and the count
// correction.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "customers/Form4.h"
#include "customers/customers.h"
#include "customers/frmCustomerCallingBack.h"
#include "customers/frmKeyboardAddress.h"
#include "order_screen/Form1.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {

constexpr const char* kDatabaseErrorTitle = "CUSTOMER DATABASE ERROR";
constexpr int kMaxCount = 32767;  // good_cust is a 16-bit field: the count stops there
constexpr double kHighestPhone = 9990000;

db::DataSource& customerSource(Program& p) { return p.form<Form1>().Data4; }

constexpr const char* kCustomerFields[] = {"cusphone", "cusname", "cusaddress", "cusaddress2", "comment",
                                           "good_cust"};

std::vector<db::Value> fieldsOf(const db::Recordset& rs) {
    std::vector<db::Value> v;
    for (const char* f : kCustomerFields) v.push_back(rs.field(f));
    return v;
}

// The record current in Form1.Data4 becomes the current customer, remembered with its fields.
void rememberCurrentCustomer(Program& p) {
    Form4& f4 = p.form<Form4>();
    f4.customerRecordCurrent = true;
    f4.customerRecordFields = fieldsOf(customerSource(p).recordset());
}

// The database file's change counter (header bytes 24 to 27, raised by every committed write
// of any connection), its file (device and inode: a file put in its place), modification time
// and size. It is taken at every lookup, so the counter is read through a descriptor kept open
// on the file: one status of the path and one read of four bytes. The descriptor is closed only
// when another file has taken the path (or at exit), never between two lookups, so that closing
// it never drops a lock that the database engine holds on the same file.
std::string fileStamp(const std::filesystem::path& file) {
    struct Reader {
        std::string path;
        dev_t dev = 0;
        ino_t ino = 0;
        int fd = -1;
        ~Reader() {
            if (fd >= 0) ::close(fd);
        }
    };
    static Reader reader;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    if (reader.fd < 0 || reader.path != file.native() || reader.dev != st.st_dev || reader.ino != st.st_ino) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat opened {};
        if (fd < 0) return "";
        if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
            ::close(fd);
            return "";
        }
        if (reader.fd >= 0) ::close(reader.fd);
        reader.path = file.native();
        reader.dev = st.st_dev;
        reader.ino = st.st_ino;
        reader.fd = fd;
    }
    char counter[4] = {};
    if (::pread(reader.fd, counter, 4, 24) != 4) return "";
    return std::string(counter, 4) + ":" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
           std::to_string(st.st_size);
}

// After this program's own write to the open customer database.
void noteOwnWrite(Program& p) {
    p.form<Form4>().customerDatabaseStamp = fileStamp(customerSource(p).DatabaseName());
}

// Points Form1.Data4 at the database and opens it afresh (first record current). When it is
// already open on that file and nothing else has changed the file since this program last read
// or wrote it, the open table is used as it stands. A database that cannot be opened is
// reported by name, unless quiet.
bool openCustomerDatabase(Program& p, const std::string& path, bool quiet = false) {
    db::DataSource& ds = customerSource(p);
    Form4& f4 = p.form<Form4>();
    const std::filesystem::path file = p.host(path);
    if (ds.isOpen() && ds.DatabaseName() == file && ds.RecordSource() == "name" &&
        !f4.customerDatabaseStamp.empty() && f4.customerDatabaseStamp == fileStamp(file))
        return true;
    ds.setDatabaseName(file);
    ds.setDisplayName(path);
    ds.setRecordSource("name");
    f4.customerDatabaseStamp.clear();
    if (ds.Refresh()) {
        f4.customerDatabaseStamp = fileStamp(file);
        return true;
    }
    if (!quiet)
        p.MsgBox(ds.error() + "\r\nThe customer could not be looked up or saved.", Buttons::OK,
                 kDatabaseErrorTitle);
    return false;
}

// After a read of the open customer database: a read that failed (a damaged file, an I/O error)
// is remembered for that database, so that nothing is added to it, and named unless quiet.
// true when it failed.
bool readFailed(Program& p, bool quiet = false) {
    db::DataSource& ds = customerSource(p);
    const std::string& error = ds.recordset().readError();
    if (error.empty()) return false;
    Form4& f4 = p.form<Form4>();
    f4.failedCustomerDatabase = ds.displayName();
    f4.failedCustomerDatabaseError = error;
    f4.customerDatabaseStamp.clear();  // opened afresh next time
    if (!quiet)
        p.MsgBox(error + "\r\nThe customer could not be looked up, and nothing is saved in " + ds.displayName() +
                     " until it can be read.",
                 Buttons::OK, kDatabaseErrorTitle);
    return true;
}

// A lookup that read the database without failure.
void readSucceeded(Program& p) {
    Form4& f4 = p.form<Form4>();
    if (f4.failedCustomerDatabase == customerSource(p).displayName()) {
        f4.failedCustomerDatabase.clear();
        f4.failedCustomerDatabaseError.clear();
    }
}

// The stored order count (good_cust), a whole number from 0 to 32767; nullopt when the value
// is damaged (a text, a fraction, a number out of range): it is then named, never shown as a
// figure nor written back.
std::optional<int> storedCount(Program& p, const db::Value& v, const std::string& phone) {
    if (const std::optional<int64_t> n = db::wholeNumber(v, 0, kMaxCount)) return int(*n);
    p.MsgBox("The order count of the customer " + phone + " in " + customerSource(p).displayName() +
                 " is damaged (\"" + v.value_or("") + "\"). It is not shown and not changed.",
             Buttons::OK, kDatabaseErrorTitle);
    return std::nullopt;
}

void reportWriteError(Program& p, const std::string& error) {
    p.MsgBox("The customer record could not be saved: " + error, Buttons::OK, kDatabaseErrorTitle);
}

// Stores the record being added or edited; a failed write is cancelled and reported. true when
// stored.
bool storeRecord(Program& p, db::Recordset& rs) {
    std::string error;
    if (!rs.Update(&error)) {
        rs.CancelUpdate();
        reportWriteError(p, error);
        return false;
    }
    noteOwnWrite(p);
    return true;
}

// The comment as the panel shows it: its first line (before the first CR LF).
std::string firstLine(const std::string& comment) {
    size_t at = comment.find("\r\n");
    return at == std::string::npos ? comment : comment.substr(0, at);
}

std::string orBlank(const std::string& s) { return s.empty() ? std::string(" ") : s; }

// Where a lookup writes what it found.
struct LookupTarget {
    TextBox* phoneBox;
    Label* resultLabel;
    TextBox* name;
    TextBox* address;
    TextBox* address2;
    Control* comment;   // a label on the panel, a text box on the keyboard
    Label* count;       // nullptr: the count is raised but not shown
    bool focusByType;   // the panel moves the focus by order type when nobody is found
    bool countNow;      // the found customer's order count is raised at once
};

// The order count of the current record raised by one; shown on `count` when given.
// A damaged stored count is named (storedCount) and left as it is: the label stays empty and
// nothing is written back.
void raiseCount(Program& p, Label* countLabel) {
    db::Recordset& rs = customerSource(p).recordset();
    const db::Value old = rs.field("good_cust");
    int count = 1;
    if (old) {
        const std::optional<int> kept = storedCount(p, old, rs.text("cusphone"));
        if (!kept) {
            if (countLabel) countLabel->setCaption("");
            return;
        }
        count = std::min(*kept + 1, kMaxCount);
    }
    if (countLabel) countLabel->setCaption(std::to_string(count));
    rs.Edit();
    rs.setField("good_cust", std::to_string(count));
    storeRecord(p, rs);
}

bool lookupInto(Program& p, const std::string& phone, const LookupTarget& t) {
    W_SERAFO1& g = p.g;
    // A caller-ID number that already ordered today shows that order instead.
    if (!g.gCallbackList.empty() && g.gCallerIdActive == "true" && InCallbackList(g.gCallbackList, phone)) {
        ForgetCurrentCustomer(p);
        if (ShowCustomerCallingBack(p, phone)) return false;
        // No order of the day carries the number after all: look the customer up as usual.
    }
    if (!IsValidPhone(phone)) {
        ShowPhoneError(p);
        t.phoneBox->SetFocus();
        return false;
    }
    ForgetCurrentCustomer(p);
    if (!openCustomerDatabase(p, CustomerDatabaseFor(p, phone))) return false;
    db::Recordset& rs = customerSource(p).recordset();

    const bool found = rs.FindFirst("cusphone", phone);
    if (readFailed(p)) {
        // No answer either way: the database is named, the lookup stops.
        t.resultLabel->setVisible(false);
        return false;
    }
    readSucceeded(p);
    if (!found) {
        t.resultLabel->setCaption("Customer Not Found!!!");
        t.resultLabel->setVisible(true);
        if (t.focusByType) {
            Form4& f4 = p.form<Form4>();
            if (f4.Label17.Caption() == "PICK UP") f4.nametxt.SetFocus();
            else if (f4.Label17.Caption() == "DELIVERY") f4.address.SetFocus();
        }
        return false;
    }

    t.resultLabel->setCaption("Customer Found !!!");
    t.resultLabel->setVisible(true);
    g.gCustomerOnFile = kTrue;
    // Every field comes from the record found: an empty or Null field empties its box, so no
    // text of an earlier customer stays on the screen (and goes into this one's record at Ok).
    t.name->setText(rs.text("cusname"));
    t.address->setText(rs.text("cusaddress"));
    t.address2->setText(rs.text("cusaddress2"));
    g.gCustomerComment = vb::Trim(rs.text("comment"));
    t.comment->setCaption(firstLine(g.gCustomerComment));

    if (t.countNow) raiseCount(p, t.count);
    rememberCurrentCustomer(p);
    return true;
}

}  // namespace

bool IsValidPhone(const std::string& phone) {
    const double v = vb::Val(phone);
    return v >= 1 && v <= kHighestPhone;
}

void ShowPhoneError(Program& p) {
    p.MsgBox("Cant do search !!! Error in phone number", Buttons::OK, "PHONE # ERROR");
}

std::string CustomerDatabaseFor(const Program& p, const std::string& phone) {
    const std::string first3 = vb::Left(phone, 3);
    // The prefix becomes part of a file name: only a prefix of three digits chooses a database.
    auto digits = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (const std::string& prefix : p.g.gExchangePrefixes.Prefix) {
        const std::string fixed = vb::Fixed(prefix, 3);
        if (first3 == fixed && digits(fixed)) return p.g.gLocalDir + "name" + fixed + ".mdb";
    }
    return p.g.gLocalDir + "name.mdb";
}

bool InCallbackList(const std::string& callbackList, const std::string& phone) {
    // One entry per line: the number and a comma. Only a whole entry matches, so "5551234,"
    // is not found inside "15551234,".
    const std::string entry = phone + ",";
    size_t start = 0;
    while (start <= callbackList.size()) {
        size_t end = callbackList.find("\r\n", start);
        if (end == std::string::npos) end = callbackList.size();
        std::string line = callbackList.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == entry) return true;
        start = end + 2;
    }
    return false;
}

bool LookupCustomer(Program& p, const std::string& phone) {
    Form4& f4 = p.form<Form4>();
    return lookupInto(p, phone,
                      {&f4.phonenum, &f4.Label19, &f4.nametxt, &f4.address, &f4.secaddress, &f4.comment,
                       &f4.pcalls, true, true});
}

bool LookupCustomerOnKeyboard(Program& p, const std::string& phone) {
    p.g.gCustomerOnFile = kFalse;
    frmKeyboardAddress& k = p.form<frmKeyboardAddress>();
    return lookupInto(p, phone,
                      {&k.phonenum, &k.lblCustomerFound, &k.nametxt, &k.address, &k.secaddress, &k.comment,
                       nullptr, false, false});
}

void RaiseCurrentCustomerCount(Program& p) {
    if (!HasCurrentCustomer(p)) return;
    raiseCount(p, nullptr);
    rememberCurrentCustomer(p);
}

bool AddCustomer(Program& p, const std::string& phone, std::string& name, std::string& address,
                 std::string& address2, std::string& comment) {
    for (std::string* s : {&name, &address, &address2, &comment})
        if (s->empty()) *s = " ";
    ForgetCurrentCustomer(p);
    const std::string database = CustomerDatabaseFor(p, phone);
    if (const Form4& f4 = p.form<Form4>(); f4.failedCustomerDatabase == database) {
        p.MsgBox(f4.failedCustomerDatabaseError + "\r\nThe customer is not added to " + database +
                     ", which could not be read.",
                 Buttons::OK, kDatabaseErrorTitle);
        return false;
    }
    if (!openCustomerDatabase(p, database)) return false;
    db::Recordset& rs = customerSource(p).recordset();
    rs.AddNew();
    rs.setField("cusphone", phone);
    rs.setField("cusname", name);
    rs.setField("cusaddress", address);
    rs.setField("cusaddress2", address2);
    rs.setField("comment", comment);
    if (!storeRecord(p, rs)) return false;
    // Counted only once the record is stored.
    ++p.g.gNewCustomerCount;
    p.g.gCustomerOnFile = kTrue;
    rememberCurrentCustomer(p);
    return true;
}

void SearchCustomer(Program& p) {
    p.g.gCustomerOnFile = kFalse;
    Form4& f4 = p.form<Form4>();
    const bool found = LookupCustomer(p, f4.phonenum.Text());
    p.g.gLastLookupFound = found ? kTrue : kFalse;
    if (found) f4.dbpushok.SetFocus();
}

bool HasCurrentCustomer(Program& p) {
    Form4& f4 = p.form<Form4>();
    if (!f4.customerRecordCurrent) return false;
    db::DataSource& ds = customerSource(p);
    if (ds.isOpen()) {
        db::Recordset& rs = ds.recordset();
        if (!rs.atEOF() && !rs.atBOF() && fieldsOf(rs) == f4.customerRecordFields) return true;
        // The database was opened again meanwhile (the backup closes and reopens it, which makes
        // its first record current): the customer's own record is made current again, found by
        // its number and fields, so that no other customer's record is written.
        const db::Value phone = f4.customerRecordFields.empty() ? db::Value() : f4.customerRecordFields[0];
        if (phone && rs.FindFirst("cusphone", *phone)) {
            for (; !rs.atEOF(); rs.MoveNext())
                if (fieldsOf(rs) == f4.customerRecordFields) return true;
        }
        readFailed(p);
    }
    f4.customerRecordCurrent = false;
    return false;
}

void ForgetCurrentCustomer(Program& p) { p.form<Form4>().customerRecordCurrent = false; }

bool CurrentCustomerIs(Program& p, const std::string& phone) {
    if (!HasCurrentCustomer(p)) return false;
    db::DataSource& ds = customerSource(p);
    const db::Value stored = ds.recordset().field("cusphone");
    return ds.DatabaseName() == p.host(CustomerDatabaseFor(p, phone)) && stored && *stored == phone;
}

bool FindCustomerRecord(Program& p, const std::string& phone) {
    ForgetCurrentCustomer(p);
    if (!IsValidPhone(phone)) return false;
    if (!openCustomerDatabase(p, CustomerDatabaseFor(p, phone), true)) return false;
    const bool found = customerSource(p).recordset().FindFirst("cusphone", phone);
    if (readFailed(p, true) || !found) return false;
    rememberCurrentCustomer(p);
    return true;
}

void UpdateKnownCustomer(Program& p, bool withAddress2) {
    Form4& f4 = p.form<Form4>();
    if (!CurrentCustomerIs(p, f4.phonenum.Text())) return;
    db::Recordset& rs = customerSource(p).recordset();
    const std::string& phone = f4.phonenum.Text();
    const std::string& name = f4.nametxt.Text();
    const std::string& address = f4.address.Text();
    const std::string& address2 = f4.secaddress.Text();
    const std::string& comment = f4.comment.Caption();

    // The boxes as typed against the record; a stored Null never counts as a difference.
    auto differs = [&](const char* field, const std::string& typed) {
        const db::Value v = rs.field(field);
        return v && *v != typed;
    };
    bool changed = differs("cusphone", phone) || differs("cusname", name) ||
                   differs("cusaddress", address) || differs("comment", comment);
    if (withAddress2) changed = changed || differs("cusaddress2", address2);
    if (!changed) return;

    // The panel shows a comment's first line only: the lines after it are kept.
    std::string newComment = orBlank(vb::UCase(comment));
    if (const db::Value stored = rs.field("comment"); stored && comment.find("\r\n") == std::string::npos) {
        const std::string whole = vb::Trim(*stored);
        const size_t at = whole.find("\r\n");
        if (at != std::string::npos) newComment += whole.substr(at);
    }

    rs.Edit();
    rs.setField("cusphone", phone);
    rs.setField("cusname", orBlank(vb::UCase(name)));
    rs.setField("cusaddress", orBlank(vb::UCase(address)));
    if (withAddress2) rs.setField("cusaddress2", orBlank(vb::UCase(address2)));
    rs.setField("comment", newComment);
    if (!storeRecord(p, rs)) return;
    rememberCurrentCustomer(p);
}

void CorrectCustomerCount(Program& p) {
    if (p.g.gLastLookupFound == kFalse || !HasCurrentCustomer(p)) return;
    db::Recordset& rs = customerSource(p).recordset();
    const db::Value v = rs.field("good_cust");
    if (!v) return;
    const std::optional<int> kept = storedCount(p, v, rs.text("cusphone"));
    if (!kept || *kept <= 1) return;
    const int count = *kept;
    rs.Edit();
    rs.setField("good_cust", std::to_string(count - 1));
    if (!storeRecord(p, rs)) return;
    rememberCurrentCustomer(p);
    Form4& f4 = p.form<Form4>();
    f4.pcalls.setCaption(std::to_string(count - 1));
    if (const db::Value name = rs.field("cusname")) f4.nametxt.setText(*name);
}

std::string PercentEncode(const std::string& utf8) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() * 3);
    for (unsigned char c : utf8) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace tav
