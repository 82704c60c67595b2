// The start-up tables: fixed-record settings (retrieve watch, taxes, exchange prefixes, Pizza
// page prices, misc list) and the menu, extras and street databases.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/record_file.h"
#include "program/vb.h"
#include "startup/startup.h"

namespace tav {

namespace {

// Each caller passes only the end of the sentence, beginning with its verb: "is missing" for
// taxes.dat gives "the file ...taxes.dat is missing." Since this never returns, callers may use an
// optional straight after testing it.
[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw StartupError("Unable to start Tavolena: the file " + path + " " + problem + ".");
}

// Opens a fixed-record file of the data directory. A missing one is created empty, unless it
// holds money (the tax rates, the Pizza page prices): without it every bill would go out at 0.00
// or without tax, so a missing or empty one stops the start-up.
files::RecordFile openRecords(Program& p, const std::string& name, size_t length, bool holdsMoney = false) {
    const std::string path = p.g.gDataDir + name;
    if (holdsMoney) {
        // Must come before the open, which would create the absent file and so hide that it was
        // missing. Only ENOENT stops here; after any other lstat error the open is still tried.
        struct stat st {};
        const auto host = p.host(path);
        if (::lstat(host.c_str(), &st) != 0 && errno == ENOENT) fail(path, "is missing");
    }
    std::string err;
    auto f = files::RecordFile::open(p.host(path), length, &err);
    if (!f) fail(path, "cannot be opened (" + err + ")");
    if (holdsMoney && f->byteLength() == 0) fail(path, "is empty");
    return std::move(*f);
}

std::string record(Program& p, const files::RecordFile& f, const std::string& name, int64_t n) {
    std::string rec;
    if (!f.get(n, rec)) fail(p.g.gDataDir + name, "cannot be read");
    return rec;
}

// A price in its shortest form with "." as the decimal point: 4.50 -> "4.5", 5.00 -> "5",
// 0.75 -> "0.75".
std::string shortestPrice(Money m) {
    // The text of an amount below 1 has no digit before its point, so a zero is put in, after the
    // sign if there is one: ".75" becomes "0.75" and "-.5" becomes "-0.5".
    std::string s = vb::Trim(vb::StrMoney(m));
    if (s.rfind(".", 0) == 0) s.insert(0, "0");
    if (s.rfind("-.", 0) == 0) s.insert(1, "0");
    return s;
}

}  // namespace

int16_t LoadRetrieveWatch(Program& p) {
    auto f = openRecords(p, "rtd.dat", 3);
    const std::string rec = record(p, f, "rtd.dat", 1);
    f.close();
    const double v = vb::Val(files::field::getText(rec, 0, 3));
    // Tested as a double, before the narrowing: ".5" is refused here, where the cast alone would
    // turn it into 0.
    if (v != 0 && v != 1) fail(p.g.gDataDir + "rtd.dat", "holds an unknown retrieve-watch value");
    p.g.gRetrieveWatch = static_cast<int16_t>(v);
    return p.g.gRetrieveWatch;
}

void LoadTaxRates(Program& p) {
    auto f = openRecords(p, "taxes.dat", 8, true);
    const std::string path = p.g.gDataDir + "taxes.dat";
    // The rate is the last four characters of the 8-byte record; the first four are not read.
    // Record 1 holds the first rate and record 2 the second.
    p.g.gTax1Rate = ShopTaxRate(path, "in record 1", files::field::getText(record(p, f, "taxes.dat", 1), 4, 4));
    p.g.gTax2Rate = ShopTaxRate(path, "in record 2", files::field::getText(record(p, f, "taxes.dat", 2), 4, 4));
}

void LoadExchangePrefixes(Program& p) {
    auto f = openRecords(p, "customer.dat", ExchangePrefixRecord::kLength);
    const std::string rec = record(p, f, "customer.dat", 1);
    // The six prefixes stand side by side in the one record, three characters each: k = 2 reads
    // characters 6 to 8.
    for (size_t k = 0; k < 6; ++k) p.g.gExchangePrefixes.Prefix[k] = files::field::getText(rec, 3 * k, 3);
}

void LoadPizzaPagePrices(Program& p) {
    auto f = openRecords(p, "page1.dat", 22, true);
    const std::string path = p.g.gDataDir + "page1.dat";
    for (size_t i = 0; i < p.g.gPizzaPrices.size(); ++i) {
        const std::string rec = record(p, f, "page1.dat", int64_t(i) + 1);
        // A 22-byte record is a 14-character name followed by the price as an 8-byte integer in
        // ten-thousandths, so 45000 is 4.50. Records count from 1 and the price table from 0.
        const Money price = files::field::getI64(rec, 14);
        CheckShopAmount(path, "in record " + std::to_string(i + 1) + " (" + MessageQuote(vb::RTrim(rec.substr(0, 14))) + ")",
                        price);
        p.g.gPizzaPrices[i] = price;
    }
}

std::vector<std::string> LoadMiscList(Program& p) {
    auto f = openRecords(p, "misc.dat", 20);
    std::vector<std::string> entries;
    // Records 1 to 24 become entries 0 to 23; the twentieth character of each record is dropped.
    for (int n = 1; n <= 24; ++n)
        entries.push_back(vb::Left(files::field::getText(record(p, f, "misc.dat", n), 0, 20), 19));
    return entries;
}

namespace {
// Wording of the limit kMaxShopPrice for the messages; the two must change together.
constexpr const char* kPriceRange = "-99,999.99 to 99,999.99";

// An amount exactly as held, for a message ("902441709537254.9008").
std::string exactText(Money m) {
    std::string s = vb::Trim(vb::StrMoney(m));
    if (s.rfind(".", 0) == 0) s.insert(0, "0");
    if (s.rfind("-.", 0) == 0) s.insert(1, "0");
    return s;
}

}  // namespace

Money ShopPrice(const std::string& path, const std::string& where, std::string_view text) {
    const std::optional<Money> m = vb::ReadPriceText(text);
    if (!m) fail(path, "holds the price " + MessageQuote(text) + " " + where + ", which is no number");
    // Both limits are themselves allowed: "99999.99" is 999,999,900 and passes, "100000" is
    // 1,000,000,000 and stops the start-up.
    if (*m > kMaxShopPrice || *m < -kMaxShopPrice)
        fail(path, "holds the price " + MessageQuote(text) + " " + where + ", outside " + kPriceRange);
    return *m;
}

Money ShopTaxRate(const std::string& path, const std::string& where, std::string_view text) {
    const std::optional<Money> rate = vb::ReadPriceText(text);
    if (!rate) fail(path, "holds the tax rate " + MessageQuote(text) + " " + where + ", which is no number");
    const Money m = *rate;
    // kMoneyScale is the amount 1, so a rate typed as a percentage is caught: ".13" is 1,300 and
    // passes, "13" is 130,000 and is refused. Exactly 0 and exactly 1 pass.
    if (m < 0 || m > kMoneyScale)
        fail(path, "holds the tax rate " + MessageQuote(text) + " " + where + ", outside 0 to 1 (13% is written .13)");
    return m;
}

void CheckShopAmount(const std::string& path, const std::string& where, Money amount) {
    if (amount > kMaxShopPrice || amount < -kMaxShopPrice)
        fail(path, "holds the price " + exactText(amount) + " " + where + ", outside " + kPriceRange);
}

// ---- Databases -----------------------------------------------------------------------------

void BindDataSource(Program& p, db::DataSource& ds, const std::string& path, const std::string& table) {
    // The database is reached by its host path, while the display name keeps the Windows path,
    // which later failures quote. Nothing is opened until Refresh.
    ds.setDatabaseName(p.host(path));
    ds.setDisplayName(path);
    ds.setRecordSource(table);
}

void OpenDataSource(Program& p, db::DataSource& ds, const std::string& path, const std::string& table) {
    BindDataSource(p, ds, path, table);
    if (!ds.Refresh()) fail(path, "cannot be opened as a database with the table " + table + " (" + ds.error() + ")");
}

// Relies on an earlier BindDataSource for the path and table, and for the name shown in the
// message.
void ReopenDataSource(db::DataSource& ds) {
    if (!ds.Refresh())
        fail(ds.displayName(), "cannot be opened as a database with the table " + ds.RecordSource() +
                                   " (" + ds.error() + ")");
}

namespace {

// A walk that stopped on a read error, or reached fewer records than the table holds (a damaged
// page), stops the start-up naming the database rather than starting with part of its rows.
void FailUnlessReadToItsEnd(db::DataSource& ds) {
    // Asked once the loop is over, because the loops test only atEOF and their own row limit and
    // would otherwise take a broken walk for a complete one.
    const std::string& err = ds.recordset().readError();
    if (!err.empty()) fail(ds.displayName(), "cannot be read to its end (" + err + ")");
}

}  // namespace

void LoadStreets(Program& p, db::DataSource& data5) {
    W_SERAFO1& g = p.g;
    ReopenDataSource(data5);
    db::Recordset& rs = data5.recordset();
    g.gStreetCount = static_cast<int32_t>(rs.RecordCount());
    // One row more than there are streets, so a blank row follows the last one; an empty table
    // still gives one row.
    g.gStreets.assign(size_t(g.gStreetCount) + 1, {});
    int32_t k = 0;
    for (rs.MoveFirst(); !rs.atEOF() && k < g.gStreetCount; rs.MoveNext(), ++k) {
        // A record without a street leaves its row blank but still uses it up, so row k always
        // belongs to record k + 1.
        if (auto v = rs.field("street")) g.gStreets[size_t(k)][0] = vb::UCase(*v);
    }
    FailUnlessReadToItsEnd(data5);
}

std::vector<std::string> LoadExtras(Program& p, db::DataSource& ds, const std::string& database,
                                    W_SERAFO1::ExtraTable& table) {
    const std::string path = p.g.gDataDir + database;
    OpenDataSource(p, ds, path, "items");
    db::Recordset& rs = ds.recordset();
    const int64_t n = rs.RecordCount();
    // Row n stays blank after the last item, while the returned names have no such extra entry;
    // names[k] and table[k] are the same item.
    table.assign(size_t(n) + 1, {});
    std::vector<std::string> names;
    size_t k = 0;
    for (rs.MoveFirst(); !rs.atEOF() && k < size_t(n); rs.MoveNext(), ++k) {
        auto name = rs.field("name");
        auto price = rs.field("price");
        // The name is tested first because the message about a missing price quotes it.
        if (!name) fail(path, "holds an item without a name");
        if (!price) fail(path, "holds an item without a price (" + *name + ")");
        // The stored text is rebuilt from the amount read, so "2.50 each" ends up in the table as
        // "2.5".
        const Money m = ShopPrice(path, "in record " + std::to_string(k + 1) + " (" + MessageQuote(*name) + ")", *price);
        table[k][0] = *name;
        // The price in its shortest form, "." as the decimal point: 4.50 -> "4.5".
        table[k][1] = shortestPrice(m);
        names.push_back(*name);
    }
    FailUnlessReadToItsEnd(ds);
    return names;
}

void LoadItemTable(Program& p, db::DataSource& ds, W_SERAFO1::ItemTable& table,
                   const char* numberField, const char* nameField, const char* priceField,
                   const std::string& blankValue) {
    // The data source must already be open. The table keeps its size, and rows beyond the last
    // record keep what they held before.
    db::Recordset& rs = ds.recordset();
    size_t r = 0;
    for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext(), ++r) {
        // Tested before the row is written, so a surplus record cannot write past the table's end.
        if (r >= table.size())
            fail(ds.displayName(), "holds more than " + std::to_string(table.size()) + " items");
        auto number = rs.field(numberField);
        if (!number) fail(ds.displayName(), "holds an item without its number (record " + std::to_string(r + 1) + ")");
        table[r][0] = *number;
        table[r][1] = rs.field(nameField).value_or(blankValue);
        table[r][2] = rs.field(priceField).value_or(blankValue);
        // Called only for its check; the result is dropped and the table keeps the price as
        // written, "4.50" staying "4.50". A blankValue standing in for a missing price passes
        // through here too, so it must be blank or read as a price within the range.
        ShopPrice(ds.displayName(), "in record " + std::to_string(r + 1) + " (" + MessageQuote(vb::Trim(table[r][1])) + ")",
                  table[r][2]);
    }
    FailUnlessReadToItsEnd(ds);
}

}  // namespace tav
