#include "customers/Form2.h"

#include <filesystem>

#include "back_office/password.h"
#include "order_screen/Form1.h"
#include "program/program.h"
#include "program/vb.h"
#include "startup/startup.h"  // LoadStreets: the start-up's street loader, run again for a new street

namespace tav {

using namespace forms;

namespace {
constexpr const char* kDatabaseErrorTitle = "DATABASE ERROR";
constexpr int kStreetRowWidth = 18;

}  // namespace

Form2::Form2(Application& app) : Form(app, "Form2") {
    setBorderStyle(0);
    setControlBox(false);
    Move(0, 570, 11985, 7980);
    setBackColor(colors::Blue);

    place(Label1, 240, 240, 2415, 255, "Database's");
    place(labelname, 240, 600, 1455, 375, "Name.mdb");
    place(Label13, 240, 1080, 1455, 375, "Name744.mdb");
    place(Label14, 240, 1560, 1455, 375, "Name748.mdb");
    place(Label15, 240, 2040, 1455, 375, "Name749.mdb");
    labelname.setBackColor(colors::Cyan);
    for (Label* l : {&Label13, &Label14, &Label15}) l->setBackColor(colors::Blue);
    for (Label* l : {&labelname, &Label13, &Label14, &Label15}) {
        l->setBorderStyle(1);
        l->setFontBold(true);
        l->setAlignment(2);
    }

    place(Label3, 2040, 600, 1095, 285, "Phone #");
    place(Label4, 2040, 960, 1095, 285, "Name");
    place(Label5, 2040, 1320, 1095, 285, "Address");
    place(Label6, 2040, 1680, 1095, 285, "Comment");
    place(Label7, 3240, 600, 3615, 285);
    place(Label8, 3240, 960, 3615, 285);
    place(Label9, 3240, 1320, 3615, 285);
    place(Label10, 3240, 1680, 3615, 285);
    for (Label* l : {&Label3, &Label4, &Label5, &Label6, &Label1}) {
        l->setForeColor(colors::Yellow);
        l->setBackColor(colors::Blue);
        l->setFontBold(true);
    }
    for (Label* l : {&Label7, &Label8, &Label9, &Label10}) {
        l->setBackColor(colors::White);
        l->setBorderStyle(1);
    }

    place(Label11, 2040, 2400, 1455, 285, "# of Customers");
    place(Label12, 3600, 2400, 1095, 285);
    place(butDelete, 2040, 2880, 1335, 495, "Delete");
    place(Command1, 240, 3600, 1935, 495, "Clean Databases");
    place(Command2, 240, 4200, 1935, 495, "Search for");
    place(Text2, 2280, 4305, 2415, 285);
    Text2.setMaxLength(15);
    place(Command3, 240, 4800, 1935, 495, "Customer Count");
    place(Command4, 240, 5400, 1935, 495, "Print Report");

    place(PLEASEWAIT, 4200, 2880, 3615, 2295);
    PLEASEWAIT.setVisible(false);
    waitmessage.setContainer(&PLEASEWAIT);
    place(waitmessage, 120, 960, 3375, 375);
    waitmessage.setForeColor(colors::Red);
    lblWaitTitle.setContainer(&PLEASEWAIT);
    place(lblWaitTitle, 0, 0, 3615, 255, "PLEASE WAIT");

    place(searchresults, 2400, 1200, 6975, 5055);
    searchresults.setVisible(false);
    for (Control* c : std::initializer_list<Control*>{&lblResultsTitle, &List2, &Label20, &Command5, &Command6})
        c->setContainer(&searchresults);
    place(lblResultsTitle, 0, 0, 6975, 255, "SEARCH RESULTS");
    for (Label* t : {&lblWaitTitle, &lblResultsTitle}) {
        t->setForeColor(colors::White);
        t->setBackColor(0x800000);  // dark blue title bar
        t->setFontBold(true);
        t->setAlignment(2);
    }
    // Label20 shows the number of matches ("Found  3 matches.").
    place(Label20, 120, 300, 6735, 255);
    place(List2, 120, 600, 6735, 3735);
    List2.setFontName("Courier New");
    place(Command5, 3960, 4440, 1215, 495, "Print");
    place(Command6, 5400, 4440, 1215, 495, "Ok");

    place(Label16, 7920, 240, 1815, 255, "Street List");
    place(Label2, 9840, 240, 1095, 255);
    place(List1, 7920, 600, 3735, 4995);
    List1.setSorted(true);
    List1.setFontName("Courier New");
    place(Label17, 7920, 5760, 2415, 255, "Street name to add");
    place(Text1, 7920, 6060, 2415, 285);
    Text1.setMaxLength(20);
    place(Command8, 10440, 6000, 1215, 375, "Add");
    place(Command7, 10440, 6480, 1215, 375, "Delete");
    place(form2ok, 10440, 7200, 1215, 495, "Close");

    place(cmdFirst, 3240, 2040, 435, 285, "|<");
    place(cmdPrevious, 3675, 2040, 435, 285, "<");
    place(cmdNext, 4110, 2040, 435, 285, ">");
    place(cmdLast, 4545, 2040, 435, 285, ">|");

    labelname.Click = [this] { SelectDatabase(0); };
    Label13.Click = [this] { SelectDatabase(1); };
    Label14.Click = [this] { SelectDatabase(2); };
    Label15.Click = [this] { SelectDatabase(3); };
    cmdFirst.Click = [this] { Navigate(0); };
    cmdPrevious.Click = [this] { Navigate(1); };
    cmdNext.Click = [this] { Navigate(2); };
    cmdLast.Click = [this] { Navigate(3); };
    butDelete.Click = [this] { butDelete_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Text2.KeyPress = [this](int& k) { Text2_KeyPress(k); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    form2ok.Click = [this] { form2ok_Click(); };
}

const char* Form2::databaseFile(int i) {
    static const char* const files[kDatabaseCount] = {"name.mdb", "name744.mdb", "name748.mdb",
                                                      "name749.mdb"};
    return i >= 0 && i < kDatabaseCount ? files[i] : "";
}

Label& Form2::selector(int i) {
    Label* const labels[kDatabaseCount] = {&labelname, &Label13, &Label14, &Label15};
    return *labels[i];
}

// The screen opens on the local customer database. The start-up loads the screen; a database
// that cannot be opened then leaves no record shown (a selector names the file later).
void Form2::Form_Load() {
    Program& p = prog(*this);
    const std::string file = p.g.gLocalDir + "name.mdb";
    Data1.setDatabaseName(p.host(file));
    Data1.setDisplayName(file);
    Data1.setRecordSource("name");
    Data1.Refresh();
    ShowCurrentRecord();
}

// ---- The customer side ------------------------------------------------------------------------

void Form2::ShowCurrentRecord() {
    Label* const bound[] = {&Label7, &Label8, &Label9, &Label10};
    const char* const fields[] = {"cusphone", "cusname", "cusaddress", "comment"};
    const bool current = Data1.isOpen() && !Data1.recordset().atEOF() && !Data1.recordset().atBOF();
    for (size_t i = 0; i < 4; ++i)
        bound[i]->setCaption(current ? Data1.recordset().text(fields[i]) : std::string());
}

bool Form2::openDatabase(const std::string& path) {
    return openDatabase(path, prog(*this).host(path));
}

bool Form2::openDatabase(const std::string& path, const std::filesystem::path& host) {
    Program& p = prog(*this);
    Data1.setDatabaseName(host);
    Data1.setDisplayName(path);
    Data1.setRecordSource("name");
    if (Data1.Refresh()) return true;
    ShowCurrentRecord();
    PLEASEWAIT.setVisible(false);
    p.MsgBox(Data1.error(), Buttons::OK, kDatabaseErrorTitle);
    return false;
}

void Form2::SelectDatabase(int i) {
    for (int k = 0; k < kDatabaseCount; ++k) selector(k).setBackColor(k == i ? colors::Cyan : colors::Blue);
    if (!openDatabase(prog(*this).g.gLocalDir + databaseFile(i))) {
        Label12.setCaption("");
        return;
    }
    ShowCurrentRecord();
    Label12.setCaption(std::to_string(Data1.recordset().RecordCount()));
}

// The data source's buttons never leave it before the first or past the last record.
void Form2::Navigate(int how) {
    if (!Data1.isOpen()) return;
    db::Recordset& rs = Data1.recordset();
    switch (how) {
        case 0: rs.MoveFirst(); break;
        case 1:
            rs.MovePrevious();
            if (rs.atBOF() && rs.readError().empty()) rs.MoveFirst();
            break;
        case 2:
            rs.MoveNext();
            if (rs.atEOF() && rs.readError().empty()) rs.MoveLast();
            break;
        default: rs.MoveLast(); break;
    }
    ShowCurrentRecord();
    if (!rs.readError().empty()) prog(*this).MsgBox(rs.readError(), Buttons::OK, kDatabaseErrorTitle);
}

void Form2::butDelete_Click() {
    Program& p = prog(*this);
    if (!Data1.isOpen()) {
        Label12.setCaption("0");
        return;
    }
    db::Recordset& rs = Data1.recordset();
    if (!rs.atEOF() && !rs.atBOF()) {
        std::string error;
        if (!rs.Delete(&error)) {
            p.MsgBox(error, Buttons::OK, kDatabaseErrorTitle);
            return;
        }
        rs.MoveNext();
        ShowCurrentRecord();
        if (!rs.readError().empty()) p.MsgBox(rs.readError(), Buttons::OK, kDatabaseErrorTitle);
        if (rs.atEOF()) return;
    }
    Label12.setCaption(std::to_string(rs.RecordCount()));
}

void Form2::showWait(const std::string& message) {
    waitmessage.setCaption(message);
    PLEASEWAIT.setVisible(true);
    Refresh();
}

template <class F>
bool Form2::forEachDatabase(F&& f) {
    Program& p = prog(*this);
    for (int i = 0; i < kDatabaseCount; ++i) {
        const std::string path = p.g.gLocalDir + databaseFile(i);
        const std::filesystem::path host = p.host(path);
        std::error_code ec;
        if (!std::filesystem::exists(host, ec)) {
            // A station need not have every file: it is named, and the others are gone through.
            p.MsgBox("The customer database " + path + " is missing. It is left out; the other databases are gone through.",
                     Buttons::OK, kDatabaseErrorTitle);
            continue;
        }
        if (!openDatabase(path, host)) return false;
        std::string error;
        // A read that failed is never the end of a database's records: the run stops there.
        const bool done = f(Data1.recordset(), error);
        if (done && !Data1.recordset().readError().empty()) error = Data1.recordset().readError();
        if (!done || !error.empty()) {
            ShowCurrentRecord();
            PLEASEWAIT.setVisible(false);
            p.MsgBox(error, Buttons::OK, kDatabaseErrorTitle);
            return false;
        }
    }
    ShowCurrentRecord();
    return true;
}

// Clean Databases: an empty order count becomes 0, an empty address one blank; a record without
// a telephone number, or whose name, address and comment are each shorter than 2 characters, is
// deleted. An empty name or comment never counts as short.
void Form2::Command1_Click() {
    Program& p = prog(*this);
    showWait("Cleaning databases.");
    Label12.setCaption("");
    int64_t deleted = 0, visited = 0;
    const bool ok = forEachDatabase([&](db::Recordset& rs, std::string& error) {
        // A database's changes are written together, flushed to disk once. A change that fails
        // stops the clean; the ones before it are kept unless the failure undid them all.
        if (!rs.BeginTrans(&error)) return false;
        auto clean = [&] {
            for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext()) {
                // Lengths only (-1 Null): the fields are not copied. Read in the table's order,
                // which the record set finds fastest.
                const bool noPhone = rs.fieldLength("cusphone") < 0;
                const int64_t name = rs.fieldLength("cusname"), address = rs.fieldLength("cusaddress");
                const int64_t comment = rs.fieldLength("comment");
                const bool noCount = rs.fieldLength("good_cust") < 0;
                // An empty address counts as the blank it becomes.
                const bool allShort = name >= 0 && name < 2 && (address < 0 || address < 2) && comment >= 0 &&
                                      comment < 2;
                if (noPhone || allShort) {
                    // Deleted: the count and address it would have been given go with it.
                    if (!rs.Delete(&error)) return false;
                    ++deleted;
                } else if (noCount || address < 0) {
                    // An empty count becomes 0 and an empty address one blank, in one write.
                    rs.Edit();
                    if (noCount) rs.setField("good_cust", "0");
                    if (address < 0) rs.setField("cusaddress", " ");
                    if (!rs.Update(&error)) return false;
                }
                ++visited;
            }
            return true;
        };
        const bool cleaned = clean();
        if (!rs.readError().empty()) {
            // Nothing is written into a database that could not be read to its end.
            rs.Rollback();
            error = rs.readError() + "\r\nThe clean stopped; nothing in " + Data1.displayName() + " was changed.";
            return false;
        }
        std::string commitError;
        if (!rs.CommitTrans(&commitError) && cleaned) {
            error = commitError;
            return false;
        }
        return cleaned;
    });
    PLEASEWAIT.setVisible(false);
    if (!ok) return;
    p.MsgBox(vb::Str(deleted) + " of " + vb::Str(visited) + " Records were cleaned", Buttons::OK,
             "CLEANED DATABASES");
}

// Search for: every record whose name or address holds the search text (upper case, an exact
// search: the panel stores both in upper case) gives a row "cusphone  cusaddress"; an empty
// text finds every record.
void Form2::Command2_Click() {
    Program& p = prog(*this);
    showWait("Searching...");
    List2.Clear();
    const std::string key = vb::UCase(Text2.Text());
    const bool ok = forEachDatabase([&](db::Recordset& rs, std::string&) {
        if (key.empty()) {
            for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext())
                List2.AddItem(rs.text("cusphone") + "  " + rs.text("cusaddress"));
            return true;
        }
        // The database finds the records; the cursor ends past the last one, as a walk does.
        const std::vector<std::string> fields = {"cusname", "cusaddress"};
        for (bool found = rs.FindFirstContaining(fields, key); found; found = rs.FindNextContaining(fields, key))
            List2.AddItem(rs.text("cusphone") + "  " + rs.text("cusaddress"));
        return true;
    });
    PLEASEWAIT.setVisible(false);
    if (!ok) return;
    if (List2.ListCount() > 0) {
        Label20.setCaption("Found " + vb::Str(int64_t(List2.ListCount())) + " matches.");
        searchresults.setVisible(true);
        Command6.SetFocus();
    } else {
        p.MsgBox("No matches found.", Buttons::OK, "Finished Searching");
        List2.Clear();
    }
}

void Form2::Text2_KeyPress(int& keyAscii) {
    if (keyAscii != keys::Return) return;
    keyAscii = 0;
    Command2_Click();
}

void Form2::Command6_Click() {
    searchresults.setVisible(false);
    List2.Clear();
    form2ok.SetFocus();
}

// The search results go to the Windows printer, whatever printer the station uses for bills.
void Form2::Command5_Click() {
    Program& p = prog(*this);
    print::Printer& printer = p.printer();
    if (p.g.gUseWindowsPrinter == "yes") {
        printer.FontName = p.g.gPrinterFontName;
        printer.FontSize = p.g.gPrinterFontSize;
    }
    printer.PrintLine("");
    printer.PrintLine(" SEARCH RESULTS");
    printer.PrintLine(" " + std::string(29, '-'));
    printer.PrintLine("");
    for (int i = 0; i < List2.ListCount(); ++i) printer.PrintLine(List2.List(i));
    printer.PrintLine(" ");
    printer.CurrentY += 13 * p.g.gPrintFeedLines;
    printer.PrintLine(" ");
    std::string error;
    if (!printer.EndDoc(&error))
        p.MsgBox("The search results could not be printed." + (error.empty() ? std::string() : "\n" + error),
                 Buttons::OK, "PRINT ERROR");
}

void Form2::Command3_Click() {
    Program& p = prog(*this);
    showWait("Counting customer records.");
    int64_t total = 0;
    const bool ok = forEachDatabase([&](db::Recordset& rs, std::string&) {
        total += rs.RecordCount();
        rs.MoveEnd();  // past the last record, as a walk through the table leaves it
        return true;
    });
    PLEASEWAIT.setVisible(false);
    if (!ok) return;
    p.MsgBox(vb::Str(total) + " customers on file.", Buttons::OK, "CUSTOMER COUNT");
}

// Print Report: the customer database report runs behind the password (action 4).
void Form2::Command4_Click() {
    Program& p = prog(*this);
    p.MsgBox("Always clean databases before printing.", Buttons::OK, "NOTE");
    ShowPasswordPrompt(p, 4, true);
}

// ---- The street list --------------------------------------------------------------------------

void Form2::fillStreetList() {
    const W_SERAFO1& g = prog(*this).g;
    List1.Clear();
    std::vector<std::string> rows;
    std::vector<int> data;  // each row's street number in gStreets
    for (int32_t k = 0; k < g.gStreetCount && size_t(k) < g.gStreets.size(); ++k) {
        rows.push_back(vb::Fixed(g.gStreets[size_t(k)][0], kStreetRowWidth));
        data.push_back(k);
    }
    List1.AddItems(rows, &data);
    Label2.setCaption(std::to_string(List1.ListCount()));
}

bool Form2::reloadStreets() {
    Program& p = prog(*this);
    try {
        LoadStreets(p, p.form<Form1>().Data5);
    } catch (const std::exception& e) {
        p.MsgBox(e.what(), Buttons::OK, kDatabaseErrorTitle);
        return false;
    }
    return true;
}

void Form2::OpenScreen() {
    Program& p = prog(*this);
    p.form<Form1>().setEnabled(false);
    Show();
    fillStreetList();
    ShowCurrentRecord();
    Text1.SetFocus();
}

// Add: the typed name in upper case, as it stands (an empty box adds an empty name).
void Form2::Command8_Click() {
    Program& p = prog(*this);
    db::DataSource& data5 = p.form<Form1>().Data5;
    if (!data5.isOpen() && !data5.Refresh()) {
        p.MsgBox(data5.error(), Buttons::OK, kDatabaseErrorTitle);
        return;
    }
    db::Recordset& rs = data5.recordset();
    rs.AddNew();
    rs.setField("street", vb::UCase(Text1.Text()));
    std::string error;
    if (!rs.Update(&error)) {
        rs.CancelUpdate();
        p.MsgBox(error, Buttons::OK, kDatabaseErrorTitle);
        return;
    }
    if (!reloadStreets()) return;
    fillStreetList();
    Text1.setText("");
}

// Delete: the first stored street that is the selected row's name (the full name, also when
// the row shows only its first 18 characters); no selection means the empty name.
void Form2::Command7_Click() {
    Program& p = prog(*this);
    const W_SERAFO1& g = p.g;
    std::string key;
    if (List1.ListIndex() >= 0) {
        const int k = List1.ItemData(List1.ListIndex());
        key = k >= 0 && size_t(k) < g.gStreets.size() ? g.gStreets[size_t(k)][0] : vb::Trim(List1.Text());
    }
    db::DataSource& data5 = p.form<Form1>().Data5;
    if (!data5.Refresh()) {
        p.MsgBox(data5.error(), Buttons::OK, kDatabaseErrorTitle);
        return;
    }
    db::Recordset& rs = data5.recordset();
    bool found = false;
    for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext()) {
        const db::Value street = rs.field("street");
        if (street && vb::UCase(*street) == key) {
            found = true;
            break;
        }
    }
    if (!rs.readError().empty()) {
        p.MsgBox(rs.readError() + "\r\nNo street was deleted.", Buttons::OK, kDatabaseErrorTitle);
        return;
    }
    if (!found) return;
    std::string error;
    if (!rs.Delete(&error)) {
        p.MsgBox(error, Buttons::OK, kDatabaseErrorTitle);
        return;
    }
    if (!reloadStreets()) return;
    fillStreetList();
    Text1.SetFocus();
}

// Close: back to the order screen.
void Form2::form2ok_Click() {
    Program& p = prog(*this);
    searchresults.setVisible(false);
    List2.Clear();
    p.MsgBox("You must exit Tavolena & restart to update databases.", Buttons::OK, "NOTE");
    Text2.setText("");
    Text1.setText("");
    Label12.setCaption("");
    Form1& f1 = p.form<Form1>();
    f1.setEnabled(true);
    Hide();
    f1.ENTERORDER.SetFocus();
}

}  // namespace tav
