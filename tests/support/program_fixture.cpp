/*
 * Gives each test a throwaway shop in its own temporary folder and a Program whose clock, dialogs,
 * printer output and system actions the test controls. The file helpers resolve paths through the
 * same PathResolver that the Program is given, so a file written by a test is the one the program
 * opens. A test normally lays out its files first; the Program is built on the first call of p(),
 * and start() then runs the start-up by asking for Form1. The Program works through pointers to
 * members of the fixture, so it is destroyed before them.
 */
#include "support/program_fixture.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "forms.h"
#include "demo_shop/demo_shop.h"
#include "order_screen/Form1.h"
#include "platform/db/db.h"
#include "platform/files/disk.h"
#include "platform/files/record_file.h"
#include "startup/startup.h"

namespace tav::test {

namespace fs = std::filesystem;

ProgramFixture::ProgramFixture() {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's folders.
    root = fs::temp_directory_path() / ("tavolena-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root / "c");      // drive C:
    fs::create_directories(root / "ports");  // printer ports as files
    paths = std::make_unique<files::PathResolver>(root);
    setNow("2026-05-14 14:35");  // a Thursday
    host.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
    // The platform holds plain pointers to members of this fixture and owns none of them, so they
    // must outlive the Program.
    platform.clock = &clock;
    platform.host = &host;
    platform.paths = paths.get();
    platform.printerSink = &sink;
    // This and the callbacks below read the fixture's members when they are called, so a test can
    // change the answer in the middle of a run.
    platform.anotherCopyRunning = [this] { return otherCopyRunning; };
    // No process is started. The request is recorded even when it is set to fail, and the error is
    // the program name with processStartError directly after it: " not found" gives "xdg-open not
    // found".
    platform.startProcess = [this](const std::string& prog, const std::vector<std::string>& args, std::string* error) {
        started.push_back({prog, args});
        if (!processStartError.empty() && error) *error = prog + processStartError;
        return processStartError.empty();
    };
    // Counts the requests and reports success; the machine running the tests is left alone.
    platform.powerOff = [this] {
        ++powerOffs;
        return true;
    };
    platform.pendingTermination = [this] { return pendingSignal; };
}

ProgramFixture::~ProgramFixture() {
    // The Program goes first, while the clock, host, paths and sink it points to still exist and
    // before its files are deleted.
    program_.reset();
    // These settings do not belong to the fixture object, so they are cleared here to keep them
    // from reaching the next test.
    files::seams::clearAll();
    std::error_code ec;
    // The error_code form does not throw on a file that cannot be removed, which matters in a
    // destructor.
    fs::remove_all(root, ec);
}

// Building the Program on first use lets a test adjust the platform and write files beforehand.
// The forms are registered once, before anyone can ask for one, and later calls return the same
// Program.
Program& ProgramFixture::p() {
    if (!program_) {
        program_ = std::make_unique<Program>(platform);
        registerForms(*program_);
    }
    return *program_;
}

void ProgramFixture::setNow(const std::string& when) {
    sys::DateTime t;
    // A failed ASSERT leaves just this helper: the test is marked as failed but goes on, with the
    // clock as it was.
    ASSERT_TRUE(sys::DateTime::parse(when, t)) << when;
    clock.set(t);
}

fs::path ProgramFixture::hostPath(const std::string& windowsPath) const { return paths->resolve(windowsPath); }

void ProgramFixture::writeFile(const std::string& windowsPath, const std::string& bytes) {
    const fs::path h = hostPath(windowsPath);
    fs::create_directories(h.parent_path());
    // Binary mode keeps CR LF and zero bytes exactly as given, as the fixed-width records need.
    // The stream is a temporary, so the file is closed by the end of the statement.
    std::ofstream(h, std::ios::binary | std::ios::trunc) << bytes;
}

void ProgramFixture::writeLines(const std::string& windowsPath, const std::vector<std::string>& lines) {
    std::string text;
    // The last line gets its CR LF too: "a" and "b" make six bytes.
    for (const auto& l : lines) text += l + "\r\n";
    writeFile(windowsPath, text);
}

// A file that cannot be opened also reads as empty text; use fileExists() to tell the two apart.
std::string ProgramFixture::readFile(const std::string& windowsPath) const {
    std::ifstream in(hostPath(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ProgramFixture::fileExists(const std::string& windowsPath) const { return fs::exists(hostPath(windowsPath)); }

// Lists everything under the root, a folder as "c/" and a file with its size, so that two listings
// can be compared as text. A change that keeps a file's size does not show.
std::string ProgramFixture::shopTree() const {
    std::vector<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::error_code ec;
        const auto size = e.is_regular_file(ec) ? e.file_size(ec) : 0;
        entries.push_back(fs::relative(e.path(), root).string() + (e.is_directory(ec) ? "/" : " " + std::to_string(size)));
    }
    // Directory iteration has no guaranteed order, so without sorting two equal trees could give
    // different texts.
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (const auto& e : entries) out += e + "\n";
    return out;
}

// Removing a file that does not exist is no error, so tests can call this before the first write.
void ProgramFixture::removeFile(const std::string& windowsPath) { fs::remove(hostPath(windowsPath)); }

// Creates the database and table if needed and adds the rows to those already there; remove the
// file first to replace its contents. A std::nullopt value stands for a null field.
void ProgramFixture::writeTable(const std::string& windowsPath, const std::string& table,
                                const std::vector<Row>& rows) {
    const fs::path h = hostPath(windowsPath);
    fs::create_directories(h.parent_path());
    std::string err;
    ASSERT_TRUE(db::ensureTable(h, table, &err)) << err;
    db::DataSource ds;
    ds.setDatabaseName(h);
    ds.setRecordSource(table);
    ASSERT_TRUE(ds.Refresh()) << ds.error();
    for (const auto& row : rows) {
        ds.recordset().AddNew();
        for (const auto& [field, value] : row) ds.recordset().setField(field, value);
        ASSERT_TRUE(ds.recordset().Update(&err)) << err;
    }
    // Closed before returning, so the fixture has no connection of its own left when the program
    // opens the file.
    ds.Close();
}

// Writes a small shop with one or a few entries per list. rtd.dat, customer.dat and misc.dat are
// left out, because their loaders create them.
void ProgramFixture::layOutMinimalShop() {
    const std::string st = kStation, d = kData;
    writeLines(st + "store.dat", {"[Store]", "Store Name=Test Pizza", "Store Address=1 Main St", "Store Phone=555-0000"});
    // The data directory named here must be the folder the rest of this method writes to, since
    // the program finds its tables through it.
    writeLines(st + "system.dat",
               {"[System]", "Data Directory=" + d, "Station Role=1", "Retrieve Password=no",
                "Save Last Order=no", "Archive Orders=no", "Backup Folder=a:\\", "Sales History=on",
                "Page 1=Pizza", "Page 2=Subs", "Page 3=Misc.", "Page 4=Pasta",
                "Map=https://maps.example/?q=~~address~~", "Browser=xdg-open", "System Reports=yes",
                "Two For One=no", "Mode=normal"});
    writeLines(st + "tmu200.dat", {"[Printer]", "TM-U200", "Font=Courier New", "Size=10", "Windows Printer=yes", "Port=LPT1"});
    writeTable(st + "sales.mdb", "sales", {});
    writeTable(st + "name.mdb", "name", {});

    writeLines(d + "password.dat", {EncodePasswordLine("1234"), EncodePasswordLine("5678")});
    writeLines(d + "redprint.dat", {"[Red]", "unused", "Word1=EXTRA", "Word2=", "Word3="});
    writeLines(d + "drivers.dat", {"Drivers", "BOB", "ANNA"});
    writeLines(d + "discount.dat", {"[Discount]", "1S=8.99"});
    writeLines(d + "special.dat", {"[Specials]", "Lunch Special=9.99"});
    writeLines(d + "241spec.dat", {"[241]", "S=15.99", "M=18.99", "L=21.99", "XL=0", "Delivery=2.00", "Text=DELIVERY CHARGE"});
    writeLines(d + "pizzapri.dat", {"[Toppings]", "S=1.00", "M=1.25", "L=1.50", "XL=1.75"});
    writeLines(d + "drinks1.dat", {"[Drinks]", "COLA=1.25"});
    writeLines(d + "xtra_top.dat", {"[Gourmet]", "GARLIC"});
    writeLines(d + "promo.dat", {"[Promo]", "Walk In=no", "Pick Up=no", "Delivery=no", "[Text]"});
    writeLines(d + "twinsp.dat", {"[Twins]", "Twin One=19.99"});
    writeLines(d + "percent.dat", {"[Percent]", "Rate=0.10", "Label=10% OFF"});
    // No tax and no Pizza page prices: the money files must be there all the same.
    writeFile(d + "taxes.dat", "HST 0   PST 0   ");
    // One full record of 22 zero bytes, which reads as a price of 0; a file of no length would
    // stop the start-up.
    writeFile(d + "page1.dat", std::string(22, '\0'));
    writeTable(d + "streets.mdb", "streets", {});
    writeTable(d + "scr1.mdb", "scr1",
               {{{"selecnum", "1"}, {"selecnam", " SMALL"}, {"dddd", "8.00"}},
                {{"selecnum", "2"}, {"selecnam", " MEDIUM"}, {"dddd", "10.00"}},
                {{"selecnum", "3"}, {"selecnam", " LARGE"}, {"dddd", "12.00"}},
                {{"selecnum", "4"}, {"selecnam", " EXTRA LARGE"}, {"dddd", "14.00"}}});
    writeTable(d + "scr2.mdb", "scr2", {{{"secnum", "1"}, {"secnam", "ITALIAN SUB"}, {"secpri", "6.50"}}});
    writeTable(d + "SCR3.MDB", "scr3", {{{"TRDNUM", "1"}, {"TRDnam", "WINGS"}, {"TRDpri", "7.00"}}});
    // The file is scr4.mdb but its table is called scr3, with the same field names as SCR3.MDB.
    writeTable(d + "scr4.mdb", "scr3", {{{"TRDNUM", "1"}, {"TRDnam", "LASAGNA"}, {"TRDpri", "9.00"}}});
    for (const char* x : {"extra2.mdb", "extra3.mdb", "extra4.mdb"})
        writeTable(d + x, "items", {{{"name", "CHEESE"}, {"price", "0.75"}}});
    writeTable(d + "name.mdb", "name", {});
}

void ProgramFixture::layOutDemoShop(bool large) {
    demo::Options o;
    o.large = large;
    o.force = true;
    // The date comes from the fixture's clock and not from the machine, so a test that needs
    // another day calls setNow() first.
    const sys::DateTime today = clock.now();
    o.year = today.year, o.month = today.month, o.day = today.day;
    std::string err;
    ASSERT_TRUE(demo::layOutDemoShop(root, o, &err)) << err;
}

// True when the start-up ran through, false when it ended the program, for example after an error
// box. The Program is created here if the test has not used p() yet.
bool ProgramFixture::start() {
    return !endsProgram([&] { p().form<Form1>(); });
}

}  // namespace tav::test
