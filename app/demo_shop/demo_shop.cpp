/*
 * Lays out a complete demo shop on disk below one root: settings files, fixed-length record files,
 * SQLite databases and a readme. layOutDemoShop checks the root and the date, then runs
 * stationFiles, dataFiles and readme with one shared Writer, which resolves Windows paths, does
 * the writing, lists what was written and keeps the first error. The steps are joined by &&, so
 * the first failure ends the run. Lists from demo_content become rows or fixed-width records just
 * before writing. stationFiles must come before dataFiles, because serverCopies copies two of its
 * files.
 */
#include "demo_shop/demo_shop.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <optional>

#include "demo_shop/demo_content.h"
#include "platform/db/db.h"
#include "platform/files/paths.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"
#include "platform/system/clock.h"
#include "platform/text_encoding.h"
#include "startup/startup.h"

namespace tav::demo {

namespace fs = std::filesystem;
using namespace content;

namespace {

// The total of a large shop, with the demo customers included.
constexpr int kLargeCustomers = 100000;
// Within the 6,300 combinations that streets can form, so the list comes out full.
constexpr int kLargeStreets = 5000;
constexpr int kStreets = 320;

// Everything the writers share: the root, the resolver and the list of what was written.
class Writer {
  public:
    // laidOut may be null when no list is wanted; otherwise it stays the caller's, grows with each
    // thing written and has to outlive the Writer.
    Writer(const fs::path& root, std::vector<std::string>* laidOut)
        : root_(root), paths_(root), laidOut_(laidOut) {}

    fs::path host(const std::string& windowsPath) const { return paths_.resolve(windowsPath); }
    const std::string& error() const { return error_; }

    // Keeps the first message, so a later failure cannot hide the cause, and returns false so that
    // a writer can report and leave in one statement.
    bool fail(const std::string& message) {
        if (error_.empty()) error_ = message;
        return false;
    }

    // Called after a successful write, so that is_directory can recognise a folder, which is
    // listed with a trailing slash. Paths are shown relative to the root, or as given when no
    // relative form is found.
    void note(const fs::path& p) {
        if (!laidOut_) return;
        std::error_code ec;
        fs::path rel = fs::relative(p, root_, ec);
        std::string shown = ec || rel.empty() ? p.string() : rel.string();
        if (fs::is_directory(p) && (shown.empty() || shown.back() != '/')) shown += '/';
        laidOut_->push_back(shown);
    }

    // The outcome is judged by is_directory and not by the result of create_directories, which is
    // false for a folder that already exists.
    bool folder(const fs::path& p) {
        std::error_code ec;
        fs::create_directories(p, ec);
        if (!fs::is_directory(p)) return fail("The folder " + p.string() + " cannot be made.");
        note(p);
        return true;
    }

    // A text file of CR LF lines: the header, then the lines.
    bool text(const fs::path& p, const std::string& header, const std::vector<std::string>& lines) {
        // With no lines the file consists of the header alone, which is how cuscount.dat comes to
        // hold "0" and a line end.
        std::string bytes = header + "\r\n";
        for (const auto& l : lines) bytes += l + "\r\n";
        if (!files::writeAllAtomic(p, bytes))
            return fail("The file " + p.string() + " cannot be written.");
        note(p);
        return true;
    }

    // A fixed-record file holding exactly these records.
    bool records(const fs::path& p, size_t length, const std::vector<std::string>& recs) {
        std::error_code ec;
        // Opening over an older, longer file could leave its surplus records behind the new ones,
        // so it is removed first. A file that is not there is no error.
        fs::remove(p, ec);
        std::string err;
        auto f = files::RecordFile::open(p, length, &err);
        if (!f) return fail("The file " + p.string() + " cannot be made: " + err);
        for (size_t i = 0; i < recs.size(); ++i)
            if (!f->put(static_cast<int64_t>(i + 1), recs[i], &err))
                return fail("The file " + p.string() + " cannot be written: " + err);
        f->close();
        note(p);
        return true;
    }

    // A file only its owner may read or write (password.dat), written in place with that mode
    // from its first byte.
    bool privateFile(const fs::path& p, const std::string& bytes) {
        // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link, so the
        // bytes cannot land in another file through one. The mode given here counts just when the
        // file is created.
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return fail("The file " + p.string() + " cannot be written: " + std::strerror(errno) +
                        ".");
        // An existing file keeps its old mode through open, so it is set here, before the first
        // byte is written; if that fails, nothing is written.
        bool ok = ::fchmod(fd, 0600) == 0;
        const char* d = bytes.data();
        size_t n = bytes.size();
        // write may take fewer bytes than offered, so d and n advance until nothing is left. A
        // call interrupted by a signal is repeated; a return of 0 counts as a failure, since
        // repeating it might never end.
        while (ok && n > 0) {
            ssize_t w = ::write(fd, d, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                ok = false;
            else
                d += w, n -= static_cast<size_t>(w);
        }
        ok = ok && ::fsync(fd) == 0;
        // close stands on the left of &&, so the descriptor is released after a failure too, and
        // an error from close itself still makes the result false.
        ok = (::close(fd) == 0) && ok;
        if (!ok) return fail("The file " + p.string() + " cannot be written.");
        note(p);
        return true;
    }

    // A database holding one table of the program, filled in one transaction.
    bool table(const fs::path& p, const std::string& tableName,
               const std::vector<std::string>& columns,
               const std::vector<std::vector<std::optional<std::string>>>& rows);

  private:
    fs::path root_;
    files::PathResolver paths_;
    std::vector<std::string>* laidOut_;
    // Empty until the first failure; layOutDemoShop passes it on as the reason.
    std::string error_;
};

// Builds the database from scratch: the old file goes, ensureTable makes the table, one prepared
// INSERT runs once for each row, and COMMIT makes the rows valid together. A failing row ends the
// loop, and the rollback then takes back the rows before it.
bool Writer::table(const fs::path& p, const std::string& tableName,
                   const std::vector<std::string>& columns,
                   const std::vector<std::vector<std::optional<std::string>>>& rows) {
    std::error_code ec;
    // Without this, rows of an earlier layout could stay in the table beside the new ones.
    fs::remove(p, ec);
    std::string err;
    if (!db::ensureTable(p, tableName, &err)) return fail(err);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it has to be closed.
        sqlite3_close(db);
        return fail("The database " + p.string() + " cannot be opened.");
    }
    // The column and table names are the program's own; the values are bound.
    std::string sql = "INSERT INTO \"" + tableName + "\" (";
    for (size_t i = 0; i < columns.size(); ++i) sql += (i ? ", \"" : "\"") + columns[i] + "\"";
    sql += ") VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
    for (size_t r = 0; ok && r < rows.size(); ++r) {
        // A statement that has run must be reset before new values can be bound. Old bindings
        // survive the reset, but the loop below binds each column again.
        sqlite3_reset(st);
        for (size_t c = 0; c < columns.size(); ++c) {
            // A row shorter than the column list is filled up with Null.
            const auto& v = c < rows[r].size() ? rows[r][c] : std::nullopt;
            if (!v) {
                sqlite3_bind_null(st, static_cast<int>(c + 1));
            } else {
                // Texts are taken as Windows-1252 and stored as UTF-8. SQLITE_TRANSIENT makes
                // SQLite copy the bytes, which is needed because u is gone before sqlite3_step
                // runs.
                std::string u = cp1252ToUtf8(*v);
                sqlite3_bind_text(st, static_cast<int>(c + 1), u.data(), static_cast<int>(u.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    // Finalizing a null statement, as after a failed prepare, does nothing; one left open would
    // keep sqlite3_close from closing the connection.
    sqlite3_finalize(st);
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // The message is copied before ROLLBACK, which would replace it.
        err = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    if (!ok) return fail("The database " + p.string() + " cannot be written: " + err + ".");
    note(p);
    return true;
}

using Row = std::vector<std::optional<std::string>>;

// Numbers the rows from 0 by position, in the order number, name, price of the menu columns. A
// missing price passes through as Null.
std::vector<Row> menuRows(const std::vector<MenuItem>& items) {
    std::vector<Row> rows;
    for (size_t i = 0; i < items.size(); ++i)
        rows.push_back({std::to_string(i), items[i].name, items[i].price});
    return rows;
}

std::vector<Row> extrasRows(const std::vector<MenuItem>& items) {
    std::vector<Row> rows;
    for (const auto& it : items) rows.push_back({it.name, it.price});
    return rows;
}

// The order of the values must match kCustomerColumns, as table pairs them by position. An unset
// goodCust becomes Null and not 0.
std::vector<Row> customerRows(const std::vector<Customer>& list) {
    std::vector<Row> rows;
    rows.reserve(list.size());
    for (const auto& c : list)
        rows.push_back(
            {c.phone, c.name, c.address, c.address2, c.comment,
             c.goodCust ? std::optional<std::string>(std::to_string(*c.goodCust)) : std::nullopt});
    return rows;
}

// Paired by position with kSalesColumns. Amounts go in as decimal text, so 90000 cents become
// "900.00".
std::vector<Row> salesRows(const std::vector<SalesDay>& days) {
    std::vector<Row> rows;
    for (const auto& d : days)
        rows.push_back({d.date, cents(d.salesCents), cents(d.gstCents), cents(d.pstCents),
                        std::to_string(d.orders)});
    return rows;
}

const std::vector<std::string> kCustomerColumns = {"cusphone",    "cusname", "cusaddress",
                                                   "cusaddress2", "comment", "good_cust"};
// Shared by the two sales databases and the empty C:\temp.mdb, which therefore have the same
// columns.
const std::vector<std::string> kSalesColumns = {"date", "sales", "gst", "pst", "num_of_orders"};

// Cuts or pads with blanks to an exact width, on which the fixed-length records rely: "HST" at
// width 4 becomes "HST ", and a text of 25 characters at width 20 loses 5.
std::string fixedText(const std::string& s, size_t width) {
    std::string r = s.substr(0, width);
    r.resize(width, ' ');
    return r;
}

// Days from 1 January to the given date: 0 on 1 January.
int dayOfYear(const sys::DateTime& d) {
    using namespace std::chrono;
    // Subtracting day counts takes care of leap years: 1 March gives 59, or 60 in a leap year.
    const sys_days day = sys_days(std::chrono::year(d.year) / d.month / d.day);
    const sys_days first = sys_days(std::chrono::year(d.year) / January / 1);
    return static_cast<int>((day - first).count());
}

// True when the folder holds anything.
bool hasEntries(const fs::path& p) {
    std::error_code ec;
    // A missing path counts as empty, while a plain file in the folder's place counts as something
    // there.
    if (!fs::is_directory(p, ec)) return fs::exists(p, ec);
    return fs::directory_iterator(p, ec) != fs::directory_iterator();
}

// Fills the station folder: three settings files, two sales databases, then the customer
// databases. today decides how far the sales history reaches, and o.large whether generated
// customers join the demo ones.
bool stationFiles(Writer& w, const Options& o, const sys::DateTime& today) {
    const int year = today.year;
    fs::path st = w.host(kStationDir);
    if (!w.folder(st)) return false;
    const std::string dataDir = kDataDir;
    // The data directory is written in its Windows form, not as the resolved host path.
    bool ok = w.text(st / "system.dat", "Tavolena Pro 5.0 station settings",
                     {"Data Directory=" + dataDir, "Station Role (1 server, 2 client)=1",
                      "Password To Recall Orders=no", "Save Last Order=yes", "Archive Orders=yes",
                      "Backup Folder=a:\\", "Sales History=on", "Page 1 Caption=Pizza",
                      "Page 2 Caption=Subs", "Page 3 Caption=Misc.", "Page 4 Caption=Pasta",
                      "Map Link=https://www.openstreetmap.org/search?query=~~address~~",
                      "Map Program=xdg-open", "System Reports=yes", "2-4-1 Button=yes",
                      "Mode=production"}) &&
              w.text(st / "tmu200.dat", "Tavolena Pro 5.0 printer settings",
                     {"Receipt printer Epson TM-U200", "Font Name=Courier New", "Font Size=10",
                      "Windows Printer=yes", "Printer Port=LPT1"}) &&
              w.text(st / "store.dat", "Tavolena Pro 5.0 store identity",
                     {"Store Name=Quintaro Pizza", "Store Address=1250 Harbour Road",
                      "Store Phone=555-0142"});
    if (!ok) return false;

    // Sales history: this year's business days from 2 January up to yesterday (today's day end
    // is still to come), and last year's closing months.
    const int daysThisYear = std::max(dayOfYear(today) - 1, 0);
    // The 61 days of last year's file are 30 + 31, from 1 November to 31 December.
    if (!w.table(st / "sales.mdb", "sales", kSalesColumns,
                 salesRows(salesDays(year, 1, 2, daysThisYear))) ||
        !w.table(st / ("sale" + std::to_string(year - 1) + ".mdb"), "sales", kSalesColumns,
                 salesRows(salesDays(year - 1, 11, 1, 61))))
        return false;

    // Customer databases: one for each exchange that customer.dat names (the shop's own 744,
    // 748 and 749, the files the maintenance screen reaches) and name.mdb for every other.
    std::vector<std::pair<std::string, std::vector<Customer>>> databases = demoCustomers();
    if (o.large) {
        int demoCount = 0;
        // Adds up 19 + 5 + 5 + 4 = 33 demo customers, so 99,967 are generated.
        for (const auto& [prefix, list] : databases) demoCount += static_cast<int>(list.size());
        std::vector<std::string> streetNames = streets(kLargeStreets);
        for (auto& c : bulkCustomers(kLargeCustomers - demoCount, streetNames)) {
            // The search begins at the second entry because the first, name.mdb, takes whatever
            // matches no exchange: 7480017 goes to the 748 list, 7010017 to the front one.
            auto home = std::find_if(databases.begin() + 1, databases.end(), [&](const auto& f) {
                return c.phone.compare(0, 3, f.first) == 0;
            });
            (home == databases.end() ? databases.front() : *home).second.push_back(std::move(c));
        }
    }
    // The empty key gives name.mdb, and "744" gives name744.mdb.
    for (const auto& [prefix, list] : databases)
        if (!w.table(st / ("name" + prefix + ".mdb"), "name", kCustomerColumns, customerRows(list)))
            return false;
    return true;
}

// What the backup copies from the data directory besides the shop's own files: the server's
// copies of the station settings, the four customer databases the maintenance screen names
// (empty: the stations keep their customers in their own folders; the maintenance screen's
// data source also names the data directory's name.mdb after the start-up), and the program
// and setup files, here placeholders.
bool serverCopies(Writer& w, const fs::path& d) {
    fs::path st = w.host(kStationDir);
    for (const char* f : {"system.dat", "tmu200.dat"}) {
        std::error_code ec;
        fs::copy_file(st / f, d / f, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return w.fail("The file " + (d / f).string() + " cannot be written: " + ec.message() +
                          ".");
        w.note(d / f);
    }
    // An empty row list still creates the table, so the files can be queried like filled ones.
    for (const char* f : {"name.mdb", "name744.mdb", "name748.mdb", "name749.mdb"})
        if (!w.table(d / f, "name", kCustomerColumns, {})) return false;
    return w.text(d / "tavolena.exe",
                  "Tavolena Pro 5.0 program file (placeholder of the demo shop)", {}) &&
           w.text(d / "setup.exe", "Tavolena Pro 5.0 setup program (placeholder of the demo shop)",
                  {});
}

// Prepares the record contents in memory, writes the settings files in one chain and the databases
// in a second, and ends with serverCopies. The folders come first, since the files are created
// inside them.
bool dataFiles(Writer& w, const Options& o) {
    fs::path d = w.host(kDataDir);
    if (!w.folder(d) || !w.folder(d / "lastord") || !w.folder(d / "sales")) return false;

    // Passwords, owner-readable only.
    std::string pw = scramblePasswordLine(kManagerPassword) + "\r\n" +
                     scramblePasswordLine(kRecallPassword) + "\r\n";
    if (!w.privateFile(d / "password.dat", pw)) return false;

    // print.dat: bill header lines, footer and the line feeds after every print job.
    std::string print(119, '\0');
    // Three text fields of 39 bytes at 0, 39 and 78 and a 16-bit number at 117 fill the 119-byte
    // record.
    files::field::putText(print, 0, 39, "    Fresh dough made every morning");
    files::field::putText(print, 39, 39, "  Open daily 11 AM - 1 AM  Delivery");
    files::field::putText(print, 78, 39, "     Thank you for choosing Quintaro!");
    files::field::putI16(print, 117, 5);

    // taxes.dat: tax 1, the one tax of the shop, printed as HST; tax 2 at 0.00. The bill prints
    // no line of the second tax, so only without one do SUB and HST add up to the TOTAL.
    std::vector<std::string> taxes = {fixedText("HST", 4) + fixedText("0.13", 4),
                                      fixedText("PST", 4) + fixedText("0.00", 4)};

    // customer.dat: the six exchange prefixes.
    std::string prefixes;
    // Six places of three characters give 18 bytes, the record length of customer.dat. Blank
    // places keep their width, so the positions do not shift.
    for (const auto& p : exchangePrefixes()) prefixes += fixedText(p, 3);

    // page1.dat: the Pizza page's 112 prices.
    std::vector<std::string> page1;
    for (const auto& pp : pizzaPrices()) {
        std::string rec(22, '\0');
        files::field::putText(rec, 0, 14, pp.label);
        // The price is stored with four decimal places, hence cents times 100: 8.99 is 899 cents
        // and becomes 89900. It takes the 8 bytes behind the 14-byte label.
        files::field::putI64(rec, 14, static_cast<int64_t>(pp.cents) * 100);
        // The order carries over from pizzaPrices: element 16, DELUXE in small, becomes record 17.
        page1.push_back(rec);
    }

    std::vector<std::string> misc;
    for (const auto& m : miscList()) misc.push_back(fixedText(m, 20));

    std::array<int, 4> xt = extraToppingCents();
    std::vector<std::string> gourmet = gourmetToppings();

    // The lengths given to records repeat the widths of the strings prepared above, such as 4 + 4
    // = 8 for taxes.dat and 14 + 8 = 22 for page1.dat; a changed layout has to change both places.
    bool ok =
        w.records(d / "print.dat", 119, {print}) &&
        w.text(d / "redprint.dat", "Red print words",
               {"Lines holding one of these words print in red", "Word 1=** NO", "Word 2=* EXT",
                "Word 3=HOT P"}) &&
        w.text(d / "drivers.dat", "Drivers", {"MARCO", "SOFIA", "DEV", "LIAM", "ROSA"}) &&
        w.text(d / "discount.dat", "Topping deal prices", discountLines()) &&
        w.text(d / "special.dat", "Specials", specials()) &&
        w.text(d / "241spec.dat", "2-4-1 special prices",
               {"Small=2.00", "Medium=3.00", "Large=4.00", "Extra Large=5.00",
                "Delivery Charge=2.50", "Delivery Text=DELIVERY CHARGE"}) &&
        w.text(d / "pizzapri.dat", "Price of each topping after the third",
               {"Small=" + cents(xt[0]), "Medium=" + cents(xt[1]), "Large=" + cents(xt[2]),
                "Extra Large=" + cents(xt[3])}) &&
        w.text(d / "drinks1.dat", "Drinks", drinks()) &&
        w.text(d / "xtra_top.dat", "Gourmet toppings", gourmet) &&
        w.text(d / "promo.dat", "Promotion on bills",
               {"Walk In=no", "Pick Up=yes", "Delivery=yes",
                "Promotion text:", "  TUESDAYS: 2-4-1 ON ALL PIZZAS", "  ORDER AGAIN: 555-0142"}) &&
        w.text(d / "percent.dat", "Percent off", {"Rate=0.10", "Label=10 % OFF"}) &&
        w.text(d / "twinsp.dat", "Twin pizza specials", twinSpecials()) &&
        // No customer added since the last day end: the one line "0".
        w.text(d / "cuscount.dat", "0", {}) && w.records(d / "taxes.dat", 8, taxes) &&
        w.records(d / "customer.dat", 18, {prefixes}) && w.records(d / "page1.dat", 22, page1) &&
        w.records(d / "misc.dat", 20, misc) && w.records(d / "rtd.dat", 3, {fixedText("0", 3)});
    if (!ok) return false;

    // Menu, extras and street databases.
    std::vector<Row> streetRows;
    // A large shop uses the same list from which stationFiles took the generated addresses, so
    // their streets are found in streets.mdb.
    for (const auto& s : streets(o.large ? kLargeStreets : kStreets)) streetRows.push_back({s});
    // The column counts follow the row builders, three for menuRows and two for extrasRows. Table
    // and file names are given separately because they can differ: scr4.mdb holds a table scr3
    // with the column names of SCR3.MDB.
    return w.table(d / "scr1.mdb", "scr1", {"selecnum", "selecnam", "dddd"},
                   menuRows(pizzaPage())) &&
           w.table(d / "scr2.mdb", "scr2", {"secnum", "secnam", "secpri"}, menuRows(subsPage())) &&
           w.table(d / "SCR3.MDB", "scr3", {"TRDNUM", "TRDnam", "TRDpri"}, menuRows(miscPage())) &&
           w.table(d / "scr4.mdb", "scr3", {"TRDNUM", "TRDnam", "TRDpri"}, menuRows(pastaPage())) &&
           w.table(d / "extra2.mdb", "items", {"name", "price"}, extrasRows(subsExtras())) &&
           w.table(d / "extra3.mdb", "items", {"name", "price"}, extrasRows(miscExtras())) &&
           w.table(d / "extra4.mdb", "items", {"name", "price"}, extrasRows(pastaExtras())) &&
           w.table(d / "streets.mdb", "streets", {"street"}, streetRows) && serverCopies(w, d);
}

// year must be the one stationFiles worked with, because the text names the sales file of the year
// before.
bool readme(Writer& w, const fs::path& root, int year) {
    std::vector<std::string> l = {
        "",
        "This shop root holds a ready demo shop, Quintaro Pizza, of invented data.",
        "",
        "Passwords (File, Manager, and the password prompt):",
        std::string("  manager password  ") + kManagerPassword +
            "   every back-office action (day end, reports, backup)",
        std::string("  recall password   ") + kRecallPassword + "   recalling a saved order only",
        "",
        "Printed bills and reports appear as PDF files in the folder printed/ beside this file.",
        "Bills sent to the printer port (LPT1) are written to ports/LPT1.",
        "The backup disk (drive A:) is the folder a/.",
        "",
        "Station folder c:\\tavolena\\quintaro\\ is c/tavolena/quintaro/ (settings, customers, "
        "sales).",
        "Data directory c:\\tavolena\\data\\ is c/tavolena/data/ (shop settings, menu, streets, "
        "the day's files).",
        std::string("A known customer: ") + kKnownCustomerPhone +
            " (MARIA ROSSI, 42 HARBOUR RD), in name.mdb; more in name744.mdb, name748.mdb and "
            "name749.mdb.",
        "Sales history: " + std::to_string(year) + " in sales.mdb, " + std::to_string(year - 1) +
            " in sale" + std::to_string(year - 1) + ".mdb.",
    };
    return w.text(root / "README-demo.txt", "Tavolena demo shop", l);
}

}  // namespace

// Gives one line of password.dat without its line end; dataFiles adds the CR LF.
std::string scramblePasswordLine(const std::string& password) {
    return EncodePasswordLine(password);
}

// On a failure it returns false and sets *error, unless error is null. What was written until then
// stays on disk, so the next run needs o.force once something lies in the station or data folder.
bool layOutDemoShop(const fs::path& root, const Options& o, std::string* error,
                    std::vector<std::string>* laidOut) {
    auto failWith = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    // With an empty root, paths such as root / "printed" would land in the current directory.
    if (root.empty()) return failWith("No shop root was given.");
    std::error_code ec;
    fs::create_directories(root, ec);
    if (!fs::is_directory(root))
        return failWith("The shop root " + root.string() + " cannot be made.");

    Writer w(root, laidOut);
    fs::path station = w.host(kStationDir), data = w.host(kDataDir);
    // Empty folders do not count as a shop; one entry in either is enough to refuse.
    if (hasEntries(station) || hasEntries(data)) {
        if (!o.force)
            return failWith("A shop already exists under " + root.string() +
                            " (c/tavolena/); give --force to lay the demo shop out over it.");
        // Clears the station and data folders and leaves a/, printed/ and ports/ as they are. The
        // second removal waits for the first to succeed, so that it cannot overwrite the error in
        // ec.
        fs::remove_all(station, ec);
        if (!ec) fs::remove_all(data, ec);
        if (ec)
            return failWith("The old shop under " + root.string() +
                            " cannot be removed: " + ec.message() + ".");
    }

    sys::DateTime today = sys::SystemClock().now();
    // A given year replaces the clock's date, so the sales history can be repeated on another day.
    if (o.year > 0) {
        today.year = o.year, today.month = o.month, today.day = o.day;
        using namespace std::chrono;
        // The three numbers are checked together, so 30 February is refused before dayOfYear and
        // salesDays calculate with it.
        if (!year_month_day(std::chrono::year(o.year) / o.month / o.day).ok())
            return failWith("The date " + std::to_string(o.year) + "-" + std::to_string(o.month) +
                            "-" + std::to_string(o.day) + " is no calendar date.");
    }
    const int year = today.year;
    // The readme is written last, after the other steps have succeeded.
    bool ok = stationFiles(w, o, today) && dataFiles(w, o) &&
              // The empty sales database that the new-year step takes ("C:\temp.mdb").
              w.table(w.host("c:\\temp.mdb"), "sales", kSalesColumns, {}) &&
              w.folder(w.host("a:\\")) && w.folder(root / "printed") && w.folder(root / "ports") &&
              readme(w, root, year);
    if (!ok) return failWith(w.error());
    return true;
}

}  // namespace tav::demo
