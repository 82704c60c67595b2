/*
 * Builds the sales history screen and answers its events. Activation binds Data1 to sales.mdb and
 * fills the month and year lists; a click in the year list then binds Data1 to the file of that
 * year. View reads the bound table through readSales, which stops on a failed read or a damaged
 * row, and hands the rows to the list, month or day view. The month and day views leave their
 * results in the label captions, and the figures printout reads them back from there. Save copies
 * the bound file, so the binding of Data1 is the state these paths share, and the Close button
 * puts it back on sales.mdb.
 */
#include "back_office/saleshis.h"

#include <cstdio>
#include <initializer_list>

#include "back_office/password.h"
#include "back_office/sales_history.h"
#include "order_screen/Form1.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;
namespace sh = saleshistory;

namespace {

constexpr Color kWhite = colors::White;
constexpr Color kBlue = colors::Blue;

// Lays a control out in the screen's bold type.
void placeBold(Control& c, int left, int top, int width, int height) {
    c.Move(left, top, width, height);
    c.setFontBold(true);
}

void yellowLabel(Label& l, const Text& caption, int left, int top, int width, int height) {
    placeBold(l, left, top, width, height);
    l.setCaption(caption);
    l.setForeColor(colors::Yellow);
    l.setBackColor(kBlue);
}

void figureCaption(Label& caption, const Text& text, int left, int top, int width) {
    placeBold(caption, left, top, width, 255);
    caption.setCaption(text);
    caption.setForeColor(colors::Red);
    caption.setBackColor(kBlue);
}

void figure(Label& l, int left, int top, int width, int alignment) {
    placeBold(l, left, top, width, 255);
    l.setAlignment(alignment);
    l.setForeColor(kBlue);
    l.setBackColor(kWhite);
}

void button(CommandButton& b, const Text& caption, int left, int top, int width, int height) {
    placeBold(b, left, top, width, height);
    b.setCaption(caption);
}

// Two characters at most per box, so the parts joined by viewDay can take the form "mm/dd/yy" that
// stored dates are compared in.
void dateBox(TextBox& t, int left) {
    placeBold(t, left, 2160, 400, 285);
    t.setAlignment(2);
    t.setMaxLength(2);
}

// Keeps the last two digits and pads with a zero: 7 gives "07", 2004 gives "04". The remainder has
// at most two digits, so the buffer cannot overflow.
std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

// The system's description of a failure: the part of the error text after its last ": ".
std::string failureDescription(const std::string& error) {
    // An error such as "copy: drive A: Not ready" yields "NOT READY". An error that is empty, or
    // ends in ": ", leaves nothing behind the separator and gets the general text instead.
    const size_t colon = error.rfind(": ");
    std::string d = colon == std::string::npos ? error : error.substr(colon + 2);
    if (d.empty()) d = "The file could not be copied";
    return vb::UCase(d);
}

}  // namespace

saleshis::saleshis(Application& app) : Form(app, "saleshis") {
    setBorderStyle(0);
    setControlBox(false);
    Move(0, 585, 11985, 7905);
    setBackColor(kBlue);
    Data1.setRecordSource("sales");

    placeBold(Option1, 1560, 1485, 225, 255);
    Option1.setBackColor(kBlue);
    yellowLabel(Label2, "Sales to date for ", 1800, 1440, 2055, 255);
    Label2.setFontSize(12);
    placeBold(Combo1, 3960, 1440, 1335, 315);
    Combo1.setStyle(2);
    placeBold(Combo2, 5400, 1440, 975, 315);
    Combo2.setStyle(2);

    placeBold(Option2, 1560, 2190, 225, 255);
    Option2.setBackColor(kBlue);
    yellowLabel(Label3, "View sales for", 1800, 2160, 1695, 255);
    Label3.setFontSize(12);
    // The indexes of Label1 do not follow the order on the screen: 1 stands over the month box, 0
    // over the day box and 2 over the year box.
    yellowLabel(Label1(1), "mm", 3840, 1920, 405, 255);
    yellowLabel(Label1(0), "dd", 4320, 1920, 405, 255);
    yellowLabel(Label1(2), "yy", 4800, 1920, 405, 255);
    for (int i = 0; i <= 2; ++i) Label1(i).setAlignment(2);
    dateBox(month_, 3840);
    dateBox(day_, 4320);
    dateBox(year_, 4800);

    button(Command1, "View", 1560, 2520, 1215, 375);
    placeBold(Check1, 2880, 2640, 1695, 255);
    Check1.setCaption(" In List Form");
    Check1.setForeColor(colors::Yellow);
    Check1.setBackColor(kBlue);

    figureCaption(Label4(0), "Sub $", 3120, 3720, 855);
    figure(subt, 4080, 3720, 800, 1);
    figureCaption(Label4(2), "HST $", 3120, 4080, 855);
    figure(gstlabel, 4080, 4080, 795, 1);
    figureCaption(Label4(1), "PST $", 480, 4080, 855);
    figure(pstlabel, 1440, 4080, 795, 1);
    // The PST pair is hidden but still in use: showFigures fills pstlabel, and the total includes
    // PST. With a PST other than zero, the visible Sub and HST therefore do not add up to the
    // TOTAL shown.
    Label4(1).setVisible(false);
    pstlabel.setVisible(false);
    figureCaption(Label4(3), "TOTAL $", 3120, 4440, 855);
    figure(totallabel, 4080, 4440, 795, 1);
    figureCaption(Label4(4), "NUMBER OF ORDERS", 2055, 4800, 1995);
    figure(numof, 4080, 4800, 795, 0);

    button(Command2, "Print", 3960, 5160, 975, 375);
    button(Command5, "Save", 5040, 5160, 975, 375);

    // The list form, hidden until a View in list form.
    placeBold(Picture1, 1080, 720, 7695, 255);
    Picture1.setBackColor(kWhite);
    Picture1.setBorderStyle(0);
    Picture1.setVisible(false);
    const std::pair<const char*, int> headers[] = {{"DATE", 0}, {"#", 1560}, {"SUB", 2280}, {"HST", 3480}, {"TOTAL", 4560}};
    for (int i = 0; i <= 4; ++i) {
        Label& h = Label5(i);
        // Inside Picture1 the offsets 0 to 4560 count from the picture's left edge, and the
        // headers appear and vanish with it, so the handlers switch just Picture1.
        h.setContainer(&Picture1);
        placeBold(h, headers[i].second, 0, 735, 255);
        h.setCaption(headers[i].first);
        h.setForeColor(colors::Red);
        h.setBackColor(kWhite);
    }
    placeBold(Text1, 1080, 960, 7935, 4935);
    Text1.setMultiLine(true);
    Text1.setForeColor(colors::Yellow);
    Text1.setBackColor(kBlue);
    Text1.setFontName("Courier New");
    Text1.setFontSize(9.75);
    Text1.setVisible(false);
    button(Command4, "Print", 1080, 6000, 1095, 375);
    Command4.setVisible(false);
    button(Command3, "Close", 2280, 6000, 1095, 375);
    Command3.setVisible(false);

    button(EsCommand1, "Close", 10560, 7080, 1215, 495);
    EsCommand1.setStyle(1);
    EsCommand1.setBackColor(0x00C000);
    EsCommand1.setFontName("Terminal");
    EsCommand1.setFontSize(9);

    // The handlers are attached after the layout, so no property set above can run one of them on
    // a half-built screen.
    Combo1.Click = [this] { Combo1_Click(); };
    Combo2.Click = [this] { Combo2_Click(); };
    Option1.Click = [this] { Option1_Click(); };
    Option2.Click = [this] { Option2_Click(); };
    month_.KeyPress = [this](int& k) { month__KeyPress(k); };
    day_.KeyPress = [this](int& k) { day__KeyPress(k); };
    year_.GotFocus = [this] { year__GotFocus(); };
    year_.Click = [this] { year__Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    EsCommand1.Click = [this] { EsCommand1_Click(); };
}

Program& saleshis::p() { return prog(*this); }

bool saleshis::BindSales(const std::string& windowsPath) {
    Program& pr = p();
    // The old binding is given up before the new one is tried. After a failure Data1 is closed,
    // and View then answers with its "Database is empty" message.
    Data1.Close();
    Data1.setDatabaseName(pr.host(windowsPath));
    // More than a text for messages: Command5_Click takes this Windows path as the source of its
    // copy, so it must name the file that is really bound.
    Data1.setDisplayName(windowsPath);
    Data1.setRecordSource("sales");
    if (Data1.Refresh()) return true;
    pr.MsgBox("The sales database " + windowsPath + " could not be opened.\n" + Data1.error(), Buttons::OK,
              "ERROR");
    return false;
}

void saleshis::ClearFigures() {
    for (Label* l : {&subt, &gstlabel, &pstlabel, &totallabel, &numof}) l->setCaption("");
}

void saleshis::Form_Activate() {
    Program& pr = p();
    const W_SERAFO1& g = pr.g;
    // The current year's database, also for the next day end.
    if (!BindSales(g.gLocalDir + "sales.mdb")) return;
    db::Recordset& rs = Data1.recordset();
    if (rs.atEOF()) return;  // an empty table: the lists and boxes keep what they had

    const sys::DateTime today = pr.now();
    Combo1.Clear();
    Combo2.Clear();
    for (const std::string& m : sh::MonthNames()) Combo1.AddItem(m);
    // List positions start at 0 and months at 1, so March (3) selects entry 2.
    Combo1.setListIndex(today.month - 1);  // its click empties the figures

    // Selecting a year below would otherwise run Combo2_Click, which may bind Data1 to another
    // file or show a message in the middle of the filling. The flag must be back at 0 before the
    // user can choose a year.
    fillingLists = 1;
    // The year comes from the row the newly opened table stands on, not from the clock, so early
    // in January it can still be last year. Combo2_Click relies on this entry being the first in
    // the list.
    if (auto year = sh::YearOfStoredDate(rs.text("date"))) {
        Combo2.AddItem(*year);
        Combo2.setListIndex(0);  // Data1 stays on sales.mdb
    }
    // The closed years, in the order the listing gives their files.
    saleFiles = pr.fs().list(g.gLocalDir, "sale*.mdb");
    // The pattern sale*.mdb also finds sales.mdb itself, which adds no entry because its fifth
    // character is "s" and not a digit.
    for (const std::string& name : saleFiles)
        if (auto year = sh::YearOfClosedFile(name)) Combo2.AddItem(*year);

    // The proposed day: yesterday, or today on the first of a month.
    day_.setText(today.day == 1 ? "01" : twoDigits(today.day - 1));
    month_.setText(twoDigits(today.month));
    year_.setText(twoDigits(today.year));

    Option1.setValue(true);
    fillingLists = 0;
}

// The figures printout takes the month from this list and the amounts from the labels. Emptying
// the labels on a change keeps it from printing one month's amounts under another month's name.
void saleshis::Combo1_Click() { ClearFigures(); }

void saleshis::Combo2_Click() {
    if (fillingLists == 1) return;
    Program& pr = p();
    const std::string local = pr.g.gLocalDir;
    const std::string entry = vb::Trim(Combo2.Text());
    std::string path;
    // The clock's year means sales.mdb without a look for a closed file. Another four-digit entry
    // such as 2004 leads to sale2004.mdb, and an entry that is no year leaves the path empty,
    // which ends in the message below.
    if (entry == std::to_string(pr.now().year)) {
        path = local + "sales.mdb";
    } else if (sh::IsYearText(entry)) {
        path = local + "sale" + entry + ".mdb";
        // The first entry is the year of sales.mdb's own rows: with no closed file of that year
        // (a year begun without the new-year step) its rows are those of sales.mdb.
        if (Combo2.ListIndex() == 0 && !pr.fs().exists(path)) path = local + "sales.mdb";
    }
    if (path.empty() || !pr.fs().exists(path)) {
        pr.MsgBox("There is no sales database for " + entry + " in " + local + ".", Buttons::OK, "ERROR");
        // Back to the current year's database, shown as the list's first entry.
        BindSales(local + "sales.mdb");
        // Selecting entry 0 would call this handler again from within itself; the flag makes that
        // inner call return at once, so Data1 stays on the file just bound.
        fillingLists = 1;
        if (Combo2.ListCount() > 0) Combo2.setListIndex(0);
        fillingLists = 0;
        return;
    }
    BindSales(path);
    // Positions count from 1, so "2004" gives "04". viewDay builds its date with this box, which
    // makes it look for a day in the year of the chosen database.
    year_.setText(vb::Mid(entry, 3, 2));
}

void saleshis::Option1_Click() {
    Check1.setValue(0);
    Check1.setEnabled(true);
    Command4.setVisible(false);
    Label3.setEnabled(false);
    Label2.setEnabled(true);
    Combo1.setEnabled(true);
    day_.setEnabled(false);
    month_.setEnabled(false);
    year_.setEnabled(false);
    ClearFigures();
}

void saleshis::Option2_Click() {
    // The list form exists for a month only. Command1_Click tests this box before the two options,
    // so a tick left standing would show the month list instead of the day; hence it is cleared as
    // well as disabled.
    Check1.setValue(0);
    Check1.setEnabled(false);
    Label2.setEnabled(false);
    Label3.setEnabled(true);
    Combo1.setEnabled(false);
    day_.setEnabled(true);
    month_.setEnabled(true);
    year_.setEnabled(true);
    ClearFigures();
    month_.SetFocus();
}

// "." refused; Backspace empties the box and is refused; otherwise only "-", "/" and digits.
void saleshis::keyFilter(TextBox& box, int& keyAscii) {
    if (keyAscii == '.') keyAscii = 0;
    if (keyAscii == keys::Back) {
        box.setText("");
        keyAscii = 0;
    }
    // Codes 45 to 57 are "-", ".", "/" and the digits. The point lies inside that range, which is
    // why it is refused separately above.
    if (keyAscii != 0 && (keyAscii < 45 || keyAscii > 57)) keyAscii = 0;
}

void saleshis::month__KeyPress(int& keyAscii) {
    if (keyAscii == keys::Return) {
        day_.SetFocus();
        // The key is used up by the move to the day box; with 0 keyFilter has nothing left to
        // judge.
        keyAscii = 0;
    }
    keyFilter(month_, keyAscii);
}

void saleshis::day__KeyPress(int& keyAscii) { keyFilter(day_, keyAscii); }

// Sends the focus on to the day box, so the year cannot be typed and changes through the year
// list.
void saleshis::year__GotFocus() { day_.SetFocus(); }

void saleshis::year__Click() { app().MsgBox("Use above year list to choose year.", Buttons::OK, ""); }

void saleshis::Command1_Click() {
    if (!Data1.isOpen() || Data1.recordset().RecordCount() == 0) {
        app().MsgBox("Database is empty", Buttons::OK, "");
        return;
    }
    // The order matters: the list form is a variant of the month view, so Option1 is normally set
    // as well when the box is ticked.
    if (Check1.Value() == 1) viewList();
    else if (Option1.Value()) viewMonth();
    else if (Option2.Value()) viewDay();
}

// An empty day asks for the month's rows to be checked, otherwise day is a date in the form
// "mm/dd/yy" and month plays no part. The rows are filled in even when the result is false, so
// callers must not use them then.
bool saleshis::readSales(std::vector<sh::SalesRow>& rows, const std::string& month, const std::string& day) {
    rows = sh::ReadRows(Data1.recordset());
    // A failed read leaves the rows read so far, which look like a complete but shorter table.
    // Without this check a view would show sums that are too low.
    const std::string& error = Data1.recordset().readError();
    if (!error.empty()) {
        app().MsgBox(error + "\nThe sales history cannot be shown.", Buttons::OK, "ERROR");
        return false;
    }
    // The rows a view shows or adds up: the month's, or the first of the day.
    const sh::SalesRow* damaged = nullptr;
    if (day.empty()) {
        damaged = sh::FirstDamaged(rows, [&](const sh::SalesRow& r) { return sh::InMonth(r, month); });
    } else {
        // Stops at the first row of that day, the one OneDay takes its figures from. A damaged
        // second row of the same date therefore does not block the view.
        for (const sh::SalesRow& r : rows)
            if (r.date && sh::ShortForm(*r.date) == day) {
                if (!r.damage.empty()) damaged = &r;
                break;
            }
    }
    if (damaged) {
        app().MsgBox(sh::DamagedRowText(*damaged, Data1.displayName()), Buttons::OK, "ERROR");
        return false;
    }
    return true;
}

void saleshis::viewList() {
    const std::string month = Combo1.Text();
    std::string lines;
    std::vector<sh::SalesRow> rows;
    if (!readSales(rows, month)) return;
    for (const sh::SalesRow& r : rows)
        if (sh::InMonth(r, month)) lines += sh::ListFormLine(r);
    // The lines are added to what the box holds. It is empty at this point because both Close
    // buttons clear it and View is disabled while the list is open.
    Text1.setText(Text1.Text() + lines);
    // The list is still shown after this message; the month printout makes the same test and
    // refuses to print.
    if (!sh::MonthCanBeCounted(rows, month)) TellSumTooLarge(p(), "The sales of a day of " + month + " in " + Data1.displayName());
    if (Text1.Text().empty()) {
        app().MsgBox("There are no sales for " + month, Buttons::OK, "");
        return;
    }
    Picture1.setVisible(true);
    Text1.setVisible(true);
    Command4.setVisible(true);
    Command3.setVisible(true);
    // A second View would append the month's lines again. Command3_Click and EsCommand1_Click
    // enable the button once the box is emptied.
    Command1.setEnabled(false);
}

namespace {
// Puts the figures of a month or a day into the labels. When the total cannot be counted the
// amounts are emptied and just the number of orders is shown; the empty subt then makes
// SalesToDatePrintout answer "Nothing to print."
void showFigures(saleshis& s, const sh::Figures& f) {
    const std::optional<Money> total = f.total();
    if (!total) {
        for (forms::Label* l : {&s.subt, &s.pstlabel, &s.gstlabel, &s.totallabel}) l->setCaption("");
        s.numof.setCaption(vb::Str(f.orders));
        TellSumTooLarge(prog(s), "The sales in " + s.Data1.displayName());
        return;
    }
    s.subt.setCaption(vb::FormatMoney(f.sub));
    s.pstlabel.setCaption(vb::FormatMoney(f.pst));
    s.gstlabel.setCaption(vb::FormatMoney(f.hst));
    s.totallabel.setCaption(vb::FormatMoney(*total));
    s.numof.setCaption(vb::Str(f.orders));
    s.Command2.SetFocus();
}
}  // namespace

void saleshis::viewMonth() {
    std::vector<sh::SalesRow> rows;
    if (!readSales(rows, Combo1.Text())) return;
    const sh::Figures f = sh::MonthToDate(rows, Combo1.Text());
    // The order count decides, not the amounts: a month whose rows add up to 0 orders is reported
    // as having no sales even if a row holds an amount.
    if (f.orders == 0) {
        app().MsgBox("There are no sales for " + Combo1.Text(), Buttons::OK, "");
        return;
    }
    showFigures(*this, f);
}

void saleshis::viewDay() {
    const std::string dateText = month_.Text() + "/" + day_.Text() + "/" + year_.Text();
    // The check comes before the table is read, so a text such as "02/30/04" is reported as a
    // wrong date and not as a day without sales.
    if (!sh::IsCalendarDateText(dateText)) {
        app().MsgBox(dateText + " is not a valid date.", Buttons::OK, "DATE ERROR");
        month_.SetFocus();
        return;
    }
    std::vector<sh::SalesRow> rows;
    if (!readSales(rows, "", dateText)) return;
    const auto f = sh::OneDay(rows, dateText);
    // No row for the date and a row with 0 orders get the same answer.
    if (!f || f->orders == 0) {
        app().MsgBox("There are no sales for " + dateText, Buttons::OK, "");
        return;
    }
    showFigures(*this, *f);
}

void saleshis::Command2_Click() { SalesToDatePrintout(); }
void saleshis::Command4_Click() { MonthSalesPrintout(); }

void saleshis::Command3_Click() {
    Picture1.setVisible(false);
    Command1.setEnabled(true);
    // Must be emptied here, since the next list View appends to this text.
    Text1.setText("");
    Text1.setVisible(false);
    Command4.setVisible(false);
    Command3.setVisible(false);
    Check1.setValue(0);
    ClearFigures();
}

void saleshis::Command5_Click() {
    Program& pr = p();
    const std::string yearText = Combo2.Text();
    // The name on the disk is built from the year's four digits only.
    if (!sh::IsYearText(yearText)) {
        pr.MsgBox("Choose the year to save in the year list.", Buttons::OK, "COPY SALES RECORDS");
        return;
    }
    if (pr.MsgBox("Save Sales for " + yearText + " to disk", Buttons::YesNo, "") != Answer::Yes) return;
    pr.MsgBox("Insert blank disk into drive A:", Buttons::OK, "COPY SALES RECORDS");

    // The source is the file bound now, which the year list chose, and not a path built from the
    // year text.
    const std::string from = Data1.displayName();
    // The year test accepts blanks around the digits, so they are trimmed: " 2004" gives
    // A:\SALE2004.MDB.
    const std::string to = "A:\\SALE" + vb::Trim(yearText) + ".MDB";
    // Data1 lets go of the file before it is copied. From here on each way out has to try to open
    // it again, because the views and the day end work through Data1.
    Data1.Close();
    std::string error;
    bool ok = pr.fs().copyFile(from, to, &error);
    // A copy that worked still counts as failed when the database cannot be opened again, and the
    // message then carries that error.
    if (ok && !Data1.Refresh()) {
        ok = false;
        error = Data1.error();
    }
    if (!ok) {
        // Reached after a failed copy, with Data1 still closed, or after a failed reopening, which
        // gets a second try. The cause was stored in error beforehand, so this attempt does not
        // replace it.
        if (!Data1.isOpen()) Data1.Refresh();
        pr.MsgBox("An error has occured while copying file.\n\rCorrect error and try again.", Buttons::OK,
                  failureDescription(error));
        return;
    }
    pr.MsgBox("Finished.\nPlease remove disk.", Buttons::OK, "DONE COPYING SALES");
}

void saleshis::EsCommand1_Click() {
    Program& pr = p();
    // The next day end writes into the current year's database.
    BindSales(pr.g.gLocalDir + "sales.mdb");
    ClearFigures();
    Command1.setEnabled(true);
    Command4.setVisible(false);
    Picture1.setVisible(false);
    Text1.setText("");
    Text1.setVisible(false);
    Command3.setVisible(false);
    Form1& f1 = pr.form<Form1>();
    // The order screen is disabled while the history is open, and a control on a disabled form
    // cannot take the focus, so enabling comes first.
    f1.setEnabled(true);
    f1.ENTERORDER.SetFocus();
    Hide();
}

void OpenSalesHistory(Program& p) {
    saleshis& s = p.form<saleshis>();
    s.Show();  // its activation binds sales.mdb and fills the lists
    s.SetFocus();
}

}  // namespace tav

namespace tav {

// Action 6 of the password prompt.
void ShowSalesHistoryScreen(Program& p) { OpenSalesHistory(p); }

}  // namespace tav
