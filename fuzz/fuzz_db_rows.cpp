// Rows of the customer, street and sales-history tables as another tool or a damaged file can
// leave them: any SQLite storage type (integer, real, text, blob, null) in any field. A small
// demo shop is laid out once; each input replaces the rows of one table, starts the program
// headless (every message box takes its first button) and drives what reads that table: the
// panel's lookup, Ok and count correction, and the maintenance screen's count, search, browse,
// clean and report for customers; the start-up's street list and the maintenance screen's
// street delete and add; the sales history's views, month printout and the day end's row.
// Nothing may fault; an order count is shown only as a whole number from 1 to 32767, a day's
// number of orders only as a whole number. The shop's files are put back after each input.
//
// Input: the first byte chooses the table (name, streets, sales); then cells, field by field
// and row by row: a type byte (its value modulo 5: null, integer, real, text, blob) and its
// payload (8 bytes for a number; a length byte and that many bytes for a text or blob).
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "back_office/dayend_report.h"
#include "back_office/saleshis.h"
#include "customers/Form2.h"
#include "customers/Form4.h"
#include "customers/customer_report.h"
#include "customers/customers.h"
#include "forms.h"
#include "fuzz_shop.h"
#include "order_screen/Form1.h"
#include "platform/files/paths.h"
#include "platform/forms/forms.h"
#include "platform/forms/user_input.h"
#include "platform/print/printer.h"
#include "platform/system/clock.h"
#include "program/program.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Table {
    const char* name;
    const char* file;  // under the shop root
    std::vector<const char*> fields;
};
const Table kTables[] = {
    {"name", "c/tavolena/quintaro/name.mdb", {"cusphone", "cusname", "cusaddress", "cusaddress2", "comment", "good_cust"}},
    {"streets", "c/tavolena/data/streets.mdb", {"street"}},
    {"sales", "c/tavolena/quintaro/sales.mdb", {"date", "sales", "gst", "pst", "num_of_orders"}},
};
constexpr size_t kMaxRows = 8;

using tav::fuzz::readAll;
using tav::fuzz::writeAll;

struct Shop {
    fs::path root;
    // Every database of the shop with its bytes as laid out (the clean changes all four
    // customer databases).
    std::vector<std::pair<fs::path, std::string>> databases;
};

Shop& shop() {
    static Shop s = [] {
        Shop laid;
        laid.root = tav::fuzz::layOutShop("tavolena-fuzz-db-");
        for (const auto& e : fs::recursive_directory_iterator(laid.root))
            if (e.is_regular_file() && e.path().extension() == ".mdb")
                laid.databases.emplace_back(e.path(), readAll(e.path()));
        return laid;
    }();
    return s;
}

// Reads the cells of the input into the table's rows with bare SQLite, each with its own type.
// The texts of the first field of each row (the customer's number, the street, the date).
std::vector<std::string> writeRows(const fs::path& file, const Table& t, std::string_view in) {
    std::vector<std::string> firsts;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, ("DELETE FROM \"" + std::string(t.name) + "\"").c_str(), nullptr, nullptr, nullptr);
    std::string sql = "INSERT INTO \"" + std::string(t.name) + "\" (";
    for (size_t i = 0; i < t.fields.size(); ++i) sql += std::string(i ? ", " : "") + "\"" + t.fields[i] + "\"";
    sql += ") VALUES (";
    for (size_t i = 0; i < t.fields.size(); ++i) sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) std::abort();
    size_t at = 0;
    auto take = [&](size_t n) {
        std::string_view v = in.substr(std::min(at, in.size()), n);
        at += n;
        return v;
    };
    for (size_t row = 0; row < kMaxRows && at < in.size(); ++row) {
        sqlite3_reset(s);
        for (size_t f = 0; f < t.fields.size(); ++f) {
            const int i = int(f + 1);
            const std::string_view type = take(1);
            switch (type.empty() ? 0 : uint8_t(type[0]) % 5) {
                case 0: sqlite3_bind_null(s, i); break;
                case 1: {
                    int64_t v = 0;
                    const std::string_view b = take(8);
                    std::memcpy(&v, b.data(), b.size());
                    sqlite3_bind_int64(s, i, v);
                    if (f == 0) firsts.push_back(std::to_string(v));
                    break;
                }
                case 2: {
                    double v = 0;
                    const std::string_view b = take(8);
                    std::memcpy(&v, b.data(), b.size());
                    sqlite3_bind_double(s, i, v);
                    break;
                }
                default: {
                    const std::string_view n = take(1);
                    const std::string_view b = take(n.empty() ? 0 : uint8_t(n[0]) % 48);
                    if (uint8_t(type[0]) % 5 == 3) sqlite3_bind_text(s, i, b.data(), int(b.size()), SQLITE_TRANSIENT);
                    else sqlite3_bind_blob(s, i, b.data(), int(b.size()), SQLITE_TRANSIENT);
                    if (f == 0) firsts.emplace_back(b);
                    break;
                }
            }
        }
        sqlite3_step(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return firsts;
}

bool wholeNumberText(const std::string& t, bool leadingBlank) {
    if (leadingBlank) {
        if (t.size() < 2 || t[0] != ' ') return false;
    } else if (t.empty()) {
        return false;
    }
    for (size_t i = leadingBlank ? 1 : 0; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

void customers(tav::Program& p, const std::vector<std::string>& phones) {
    using namespace tav;
    Form4& f4 = p.form<Form4>();
    std::vector<std::string> tries = phones;
    tries.push_back("5551234");
    for (const std::string& phone : tries) {
        forms::user::click(f4.dbpush6);  // Delivery
        f4.phonenum.setText(phone);
        const bool found = LookupCustomer(p, phone);
        p.g.gLastLookupFound = found ? kTrue : kFalse;
        const std::string shown = f4.pcalls.Caption();
        check(shown.empty() || (wholeNumberText(shown, false) && std::stoi(shown) >= 1 && std::stoi(shown) <= 32767));
        CorrectCustomerCount(p);
        f4.nametxt.setText("FUZZ");
        f4.dbpushok_Click();
        f4.cancel_Click();
    }
    Form2& f2 = p.form<Form2>();
    f2.OpenScreen();
    for (int how : {0, 2, 2, 3, 1}) f2.Navigate(how);
    f2.Command3_Click();
    for (const char* key : {"", "A", "1"}) {
        f2.Text2.setText(key);
        f2.Command2_Click();
        f2.Command6_Click();
    }
    f2.SelectDatabase(0);
    (void)CustomerDatabaseReportText(p, f2.Data1.recordset(), "NAME.MDB", "05/14/2026");
    f2.butDelete_Click();
    f2.Command1_Click();
    f2.form2ok_Click();
}

void streets(tav::Program& p) {
    using namespace tav;
    Form2& f2 = p.form<Form2>();
    f2.OpenScreen();
    if (f2.List1.ListCount() > 0) f2.List1.setListIndex(0);
    f2.Command7_Click();
    f2.Text1.setText("NEW ST");
    f2.Command8_Click();
    f2.form2ok_Click();
}

void sales(tav::Program& p, const std::vector<std::string>& dates) {
    using namespace tav;
    saleshis& s = p.form<saleshis>();
    s.Show();
    auto checkFigures = [&] { check(s.numof.Caption().empty() || wholeNumberText(s.numof.Caption(), true)); };
    for (int month = 0; month < 12 && month < s.Combo1.ListCount(); ++month) {
        s.Combo1.setListIndex(month);
        s.Option1.setValue(true);
        s.Check1.setValue(0);
        s.Command1_Click();
        checkFigures();
        s.Check1.setValue(1);
        s.Command1_Click();
        s.Command4_Click();
        s.Command3_Click();
    }
    for (const std::string& d : dates) {
        s.Option2.setValue(true);
        s.month_.setText(d.substr(0, 2));
        s.day_.setText(d.size() >= 5 ? d.substr(3, 2) : "");
        s.year_.setText(d.size() >= 10 ? d.substr(8, 2) : "");
        s.Command1_Click();
        checkFigures();
        s.Command2_Click();
    }
    DayEndFigures f;
    f.walkInCount = 1;
    std::string error;
    for (const std::string& d : dates) (void)RecordSalesDay(s.Data1, d, f, &error);
    s.EsCommand1_Click();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Shop& shopped = shop();
    const size_t which = data[0] % 3;
    const Table& t = kTables[which];
    const fs::path file = shopped.root / t.file;
    const std::vector<std::string> firsts =
        writeRows(file, t, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    {
        tav::fuzz::Machine machine(shopped.root);
        tav::Program program(machine.platform);
        tav::registerForms(program);
        try {
            program.form<tav::Form1>();
            if (which == 0) customers(program, firsts);
            else if (which == 1) streets(program);
            else sales(program, firsts);
        } catch (const tav::forms::ProgramEnded&) {
        }
    }
    for (const auto& [path, bytes] : shopped.databases) {
        writeAll(path, bytes);
        std::error_code ec;
        fs::remove(fs::path(path.string() + "-journal"), ec);
    }
    return 0;
}
