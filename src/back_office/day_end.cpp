// The day end: the business date, the report, the archive of the day's orders, the clearing of
// the day's files, the sales history and the retrieve watch off; then the program ends.
//
// orders.dat is held under its exclusive lock from the moment its records are read for the
// report until it has been archived and deleted, so that no bill another station saves in
// between is deleted without having been counted and archived. While the lock is held the file
// is not opened a second time (closing a second descriptor would drop the lock).
#include "back_office/day_end.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "back_office/dayend_report.h"
#include "back_office/password.h"
#include "bills/bills.h"
#include "bills/retrieved_order_record.h"
#include "order_screen/Form1.h"
#include "order_screen/frmNumPad.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

// ---- The date dialog ------------------------------------------------------------------------

frmDate::frmDate(Application& app) : Form(app, "frmDate") {
    setCaption("DATE FOR DAY END");
    setBorderStyle(3);
    Move(0, 0, 4035, 1635);
    setStartUpPosition(2);
    setBackColor(colors::ButtonFace);

    Label1.setCaption("Enter date . (mm/dd/yyyy)");
    Label1.Move(0, 240, 4095, 255);
    Label1.setForeColor(colors::Blue);
    Label1.setFontSize(9.75);
    Label1.setAlignment(2);
    dayend_month.Move(1320, 600, 375, 285);
    dayend_month.setMaxLength(2);
    dayend_day.Move(1680, 600, 375, 285);
    dayend_day.setMaxLength(2);
    dayend_year.Move(2040, 600, 615, 285);
    dayend_year.setMaxLength(4);
    EsCommand1.setCaption("Ok");
    EsCommand1.Move(2880, 960, 975, 495);
    for (Control* c : controls()) c->setFontBold(true);

    for (TextBox* b : {&dayend_month, &dayend_day, &dayend_year}) {
        b->KeyPress = [this](int& k) { box_KeyPress(k); };
        b->DblClick = [this, b] { box_DblClick(*b); };
    }
    EsCommand1.Click = [this] { EsCommand1_Click(); };
}

void frmDate::Form_QueryUnload(int& /*cancel*/) { confirmed = false; }

void frmDate::box_KeyPress(int& keyAscii) {
    if (keyAscii == keys::Back || (keyAscii >= '0' && keyAscii <= '9')) return;
    keyAscii = 0;
}

void frmDate::box_DblClick(TextBox& box) {
    Program& p = prog(*this);
    p.g.gKeyboardTarget = &box;
    OpenNumPad(p, box.Text(), "False");
}

void frmDate::EsCommand1_Click() {
    const BusinessDate d{dayend_month.Text(), dayend_day.Text(), dayend_year.Text()};
    if (!IsValidBusinessDate(d)) {
        app().MsgBox(d.text() + " is not a valid date", Buttons::OK, "");
        dayend_day.SetFocus();
        return;
    }
    confirmed = true;
    Hide();
}

// ---- The business date ----------------------------------------------------------------------

namespace {

std::string twoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

bool allDigits(const std::string& s, size_t minLen, size_t maxLen) {
    if (s.size() < minLen || s.size() > maxLen) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

bool calendarDay(int year, int month, int day) {
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

// The year a typed year stands for: one or two digits fall in 1930-2029.
int fullYear(const std::string& y) {
    const int n = std::stoi(y);
    if (y.size() <= 2) return n < 30 ? 2000 + n : 1900 + n;
    return n;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return parts;
}

}  // namespace

BusinessDate ProposedBusinessDate(const sys::DateTime& now) {
    BusinessDate d;
    d.month = twoDigits(now.month);
    const bool sunday = now.weekday() == 0;
    const bool morning = now.hour < 12;  // the time's text holds "AM"
    d.day = twoDigits(now.day - 1 != 0 && (sunday || morning) ? now.day - 1 : now.day);
    d.year = std::to_string(now.year);
    while (d.year.size() < 4) d.year = "0" + d.year;
    return d;
}

bool ReadBusinessDate(const std::string& text, int& year, int& month, int& day) {
    const std::string t = vb::Trim(text);
    auto slash = split(t, '/');
    if (slash.size() == 3) {
        if (!allDigits(slash[0], 1, 2) || !allDigits(slash[1], 1, 2) || !allDigits(slash[2], 1, 4)) return false;
        month = std::stoi(slash[0]);
        day = std::stoi(slash[1]);
        year = fullYear(slash[2]);
        return calendarDay(year, month, day);
    }
    auto dash = split(t.substr(0, t.find(' ')), '-');  // "2026-05-14" or "2026-05-14 00:00:00"
    if (dash.size() == 3 && allDigits(dash[0], 4, 4) && allDigits(dash[1], 1, 2) && allDigits(dash[2], 1, 2)) {
        year = std::stoi(dash[0]);
        month = std::stoi(dash[1]);
        day = std::stoi(dash[2]);
        return calendarDay(year, month, day);
    }
    return false;
}

bool IsValidBusinessDate(const BusinessDate& d) {
    int y, m, dd;
    return ReadBusinessDate(d.text(), y, m, dd);
}

bool SameBusinessDay(const std::string& stored, const std::string& entered) {
    if (stored == entered) return true;
    int y1, m1, d1, y2, m2, d2;
    return ReadBusinessDate(stored, y1, m1, d1) && ReadBusinessDate(entered, y2, m2, d2) &&
           y1 == y2 && m1 == m2 && d1 == d2;
}

// ---- The flow -------------------------------------------------------------------------------

namespace {

// The whole file as it stands, through the descriptor that holds the lock.
bool readHeldBytes(const files::RecordFile& f, std::string& out) {
    out.clear();
    const int64_t length = f.byteLength();
    std::string rec;
    for (int64_t n = 1; n <= f.recordCount(); ++n) {
        if (!f.get(n, rec)) return false;
        out += rec;
    }
    out.resize(size_t(length));
    return true;
}

std::string errnoText() {
    return errno ? std::string(std::strerror(errno)) : std::string("Path/File access error");
}

}  // namespace

bool password::ArchiveDayOrders(const std::string& dayKey) {
    Program& pr = p();
    const std::string source = pr.g.gDataDir + "orders.dat";
    const std::string target = pr.g.gDataDir + "sales\\" + dayKey + ".dat";
    archiveBefore_ = {};
    auto failed = [&](const std::string& why) {
        app().MsgBox("An unexpected error " + why + " has occurred. Click OK to continue.", Buttons::OK,
                     "UNEXPECTED ERROR");
        return false;
    };
    std::optional<std::string> read;
    const std::string* day = heldOrderBytes_;
    if (!day) {
        read = files::readAll(pr.host(source));
        if (!read) return failed("The file " + source + " cannot be read.");
        day = &*read;
    }
    // An earlier day end of the same date: its bills stay, the day's follow them. Only whole
    // records are bills: a last record cut short (of either) is no bill and is left out, so the
    // day's bills keep their record boundaries and no torn record ever passes for one.
    std::string bytes;
    ArchiveBefore before;
    if (pr.fs().exists(target)) {
        auto old = files::readAll(pr.host(target));
        if (!old) return failed("The file " + target + " cannot be read.");
        before.existed = true;
        bytes = std::move(*old);
        bytes.resize(bytes.size() / OrderRecord::kLength * OrderRecord::kLength);
        before.length = int64_t(bytes.size());
    }
    bytes.append(*day, 0, day->size() / OrderRecord::kLength * OrderRecord::kLength);
    errno = 0;
    if (!files::writeAllAtomic(pr.host(target), bytes)) return failed(errnoText());
    before.path = target;
    archiveBefore_ = before;
    return true;
}

bool password::restoreArchive() {
    Program& pr = p();
    const ArchiveBefore before = archiveBefore_;
    archiveBefore_ = {};
    if (before.path.empty()) return true;
    bool ok;
    if (before.existed) {
        // The archive begins with the bytes it held: it goes back to their length.
        std::error_code ec;
        std::filesystem::resize_file(pr.host(before.path), uintmax_t(before.length), ec);
        ok = !ec;
    } else {
        ok = pr.fs().removeFile(before.path);
    }
    if (!ok)
        app().MsgBox("The archive " + before.path + " could not be put back as it was: it holds the day's orders too.",
                     Buttons::OK, "UNEXPECTED ERROR");
    return ok;
}

bool password::clearDayFiles() {
    Program& pr = p();
    const std::string& dir = pr.g.gDataDir;
    // The small day files are moved aside first (a rename can be undone), then orders.dat is
    // deleted, and only then the moved files: a file that cannot go leaves every one in place.
    std::vector<std::pair<std::string, std::string>> aside;
    auto putBack = [&] {
        for (auto it = aside.rbegin(); it != aside.rend(); ++it) pr.fs().renameFile(it->second, it->first);
    };
    auto cannotDelete = [&](const std::string& path) {
        app().MsgBox("The file " + path + " could not be deleted.", Buttons::OK, "UNEXPECTED ERROR");
        putBack();
        return false;
    };
    for (const char* name : {"callback.dat", "re.dat", "cuscount.dat"}) {
        const std::string path = dir + name;
        if (!pr.fs().exists(path)) continue;
        const std::string moved = dir + "." + name + ".dayend";
        if (pr.fs().exists(moved)) pr.fs().removeFile(moved);  // left by a day end cut short
        if (!pr.fs().renameFile(path, moved)) return cannotDelete(path);
        aside.emplace_back(path, moved);
    }
    const std::string orders = dir + "orders.dat";
    if (!pr.fs().removeFile(orders)) return cannotDelete(orders);
    for (const auto& m : aside) pr.fs().removeFile(m.second);
    // The day's new customers are counted in the report; nothing is added at the end.
    pr.g.gCustomerCountOpen = false;
    return true;
}

void password::RunDayEnd() {
    Program& pr = p();
    W_SERAFO1& g = pr.g;
    Form1& f1 = pr.form<Form1>();

    // 1. Back from the prompt.
    f1.setEnabled(true);
    Hide();
    Text1.setText("");
    auto giveUp = [&] {
        Text1.setText("");
        f1.ENTERORDER.SetFocus();
    };

    // 2. Not while a previous day is loaded in place of the day's orders.
    if (pr.fs().exists(g.gDataDir + "sales\\ordersbk.dat")) {
        app().MsgBox("You are currently viewing a previous days sales.\r\nYou must restore or delete the "
                     "current orders.dat file before doing a day end report.",
                     Buttons::OK, "");
        giveUp();
        return;
    }

    // 3. Confirmation.
    if (app().MsgBox("Do Day End?", Buttons::YesNo, " PRINT DAY END REPORT", forms::Icon::None, 2) != Answer::Yes) {
        giveUp();
        return;
    }

    // 4-5. The business date. Closing the dialog by its title bar cancels the day end: nothing
    // has changed yet.
    frmDate& dlg = pr.form<frmDate>();
    const BusinessDate proposed = ProposedBusinessDate(pr.now());
    dlg.dayend_month.setText(proposed.month);
    dlg.dayend_day.setText(proposed.day);
    dlg.dayend_year.setText(proposed.year);
    dlg.confirmed = false;
    dlg.ShowModal();
    if (!dlg.confirmed) {
        giveUp();
        return;
    }

    // 6. The archive key: only the digits the date's boxes hold (the dialog accepts no other).
    const BusinessDate date{dlg.dayend_month.Text(), dlg.dayend_day.Text(), dlg.dayend_year.Text()};
    const std::string dayKey = date.key();

    // The day's orders, held for the rest of the day end.
    const std::string ordersPath = g.gDataDir + "orders.dat";
    std::string why;
    files::RecordFile orders;
    std::string bytes;
    const bool held = OpenOrderFileLocked(pr, ordersPath, OrderRecord::kLength, true, orders, &why);
    if (!held || !readHeldBytes(orders, bytes)) {
        if (held) why = "The file " + ordersPath + " cannot be read.";
        app().MsgBox("The day end cannot be done now: " + why + " Nothing has been changed.", Buttons::OK,
                     "ERROR");
        giveUp();
        return;
    }
    // The day's figures, bill by bill through the descriptor that holds the lock.
    DayEndFigures counted;
    ForEachBill(orders, [&](int64_t n, const OrderRecordView& bill) {
        CountDayEndBill(counted, n, bill, g.gTax1Rate, g.gTax2Rate);
        return true;
    });
    // Figures that cannot be counted would print and keep wrong sales: the day stays open.
    if (!counted.fits) {
        app().MsgBox("The day end cannot be done: the day's sales in " + ordersPath +
                         " add up to more than can be counted, so one of its bills is damaged. Nothing has been "
                         "changed.",
                     Buttons::OK, "AMOUNT TOO LARGE");
        giveUp();
        return;
    }

    if (!GoOnWithDamagedBills(pr, counted)) {
        giveUp();
        return;
    }

    // 8. The report. It is printed before anything of the day changes; a day end that does not
    // complete prints it again the next time.
    const DayEndFigures figures = printDayEndReport(counted);

    // 9-10. The archive and the clearing of the day's files, together: when either fails, the
    // archive goes back to what it was and the day's files stay. The sales history takes the day
    // only once it is closed, so a day is counted once, by the day end that completed.
    bool done = true;
    if (g.gArchiveOrders == "yes") {
        heldOrderBytes_ = &bytes;
        done = ArchiveDayOrders(dayKey);
        heldOrderBytes_ = nullptr;
    }
    if (done && !clearDayFiles()) {
        done = false;
        restoreArchive();
    }
    orders.close();
    archiveBefore_ = {};
    if (!done) {
        app().MsgBox("The day end has not been completed. The day's orders are kept in " + ordersPath +
                         ", and the sales history and the archive are as they were.",
                     Buttons::OK, "UNEXPECTED ERROR");
    } else {
        recordDayInSalesHistory(figures);
        // 7. The retrieve watch off, for the next day.
        const std::string rtd = g.gDataDir + "rtd.dat";
        auto f = files::RecordFile::open(pr.host(rtd), RetrieveWatchRecord::kLength, &why);
        if (!f || !f->put(1, vb::Fixed("0", RetrieveWatchRecord::kLength), &why))
            app().MsgBox("The file " + rtd + " could not be written (" + why + ").", Buttons::OK,
                         "UNEXPECTED ERROR");
    }

    // 11. The program ends, with the system shut down when asked.
    if (app().MsgBox("Exit Windows ?", Buttons::YesNo, " EXIT WINDOWS", forms::Icon::None, 2) == Answer::Yes &&
        pr.platform().powerOff)
        pr.platform().powerOff();
    app().endProgram();
}

}  // namespace tav
