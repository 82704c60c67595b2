// The day end: the business date, the report, the archive of the day's orders, the clearing of
// the day's files, the sales history and the retrieve watch off; then the program ends.
//
// orders.dat is held under its exclusive lock from the moment its records are read for the
// report until it has been archived and deleted, so that no bill another station saves in
// between is deleted without having been counted and archived. While the lock is held the file
// is not opened a second time (closing a second descriptor would drop the lock).
#include "back_office/day_end.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "back_office/dayend_report.h"
#include "back_office/password.h"
#include "bills/bills.h"
#include "bills/day_bills.h"
#include "bills/retrieved_order_record.h"
#include "order_screen/Form1.h"
#include "order_screen/frmNumPad.h"
#include "platform/files/disk.h"
#include "platform/files/intent.h"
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

std::string errnoText() {
    return errno ? std::string(std::strerror(errno)) : std::string("Path/File access error");
}

}  // namespace

bool password::ArchiveDayOrders(const std::string& dayKey, const files::RecordFile& day) {
    Program& pr = p();
    const std::string source = pr.g.gDataDir + "orders.dat";
    const std::string target = pr.g.gDataDir + "sales\\" + dayKey + ".dat";
    auto failed = [&](const std::string& why) {
        app().MsgBox("An unexpected error " + why + " has occurred. Click OK to continue.", Buttons::OK,
                     "UNEXPECTED ERROR");
        return false;
    };
    // An earlier day end of the same date: its bills stay, the day's follow them. Only whole
    // records are bills: a last record cut short (of either) is no bill and is left out, so the
    // day's bills keep their record boundaries and no torn record ever passes for one. Of the
    // day's file only records up to the highest bill number are read, as every reader of it does.
    std::optional<files::RecordFile> old;
    if (pr.fs().exists(target)) {
        old = files::RecordFile::open(pr.host(target), OrderRecord::kLength);
        if (!old) return failed("The file " + target + " cannot be read.");
    }
    // Both are copied a block of records at a time into the new archive.
    std::string unread;
    auto copy = [&](const files::RecordFile& from, int64_t last, const std::string& name,
                    const files::PieceWriter& write) {
        bool wrote = true;
        if (!ForEachRecordBlock(from, last, [&](int64_t, std::string_view block) { return wrote = write(block); }))
            unread = name;
        return wrote && unread.empty();
    };
    errno = 0;
    const bool written = files::writeAtomicInPieces(pr.host(target), [&](const files::PieceWriter& write) {
        return (!old || copy(*old, INT64_MAX, target, write)) && copy(day, kMaxBillNumber, source, write);
    });
    if (!written) return failed(unread.empty() ? errnoText() : "The file " + unread + " cannot be read.");
    return true;
}

// ---- The step that a kill cannot split ---------------------------------------------------------
//
// Once the report is out, the day end writes its intent record (dayend.pending in the station's
// folder) naming the date, the archive as it stood and the sales-history row as it stood, and
// flushes it. Then it appends the day to the archive, adds the day to the sales history, moves
// the small day files aside and, as the one change that closes the day, renames orders.dat
// aside. The record is then marked closed, the moved files are deleted, the retrieve watch set
// off and the record removed. Whoever finds the record (the next start, the next day end) reads
// it back: a day whose orders.dat was moved aside is finished; any other is undone, the archive,
// the sales history and the small files put back as they stood, so the day is still open.

namespace {

constexpr const char* kSmallDayFiles[] = {"callback.dat", "re.dat", "cuscount.dat"};

std::string asidePath(const std::string& dataDir, const std::string& name) { return dataDir + "." + name + ".dayend"; }

// An aside file put back where the target was written again meanwhile (another station's bill,
// its Exit): the append logs keep both, the count the sum.
bool putBackOver(Program& pr, const std::string& name, const std::string& aside, const std::string& target) {
    const auto kept = files::readAll(pr.host(aside));
    const auto now = files::readAll(pr.host(target));
    if (!kept || !now) return false;
    std::string merged;
    if (name == std::string("cuscount.dat"))
        merged = std::to_string(vb::ValInteger(vb::Trim(*kept)) + vb::ValInteger(vb::Trim(*now))) + "\r\n";
    else
        merged = *kept + *now;
    return files::writeAllAtomic(pr.host(target), merged) && pr.fs().removeFile(aside);
}

// Temporary files of an archive or record write cut short.
void removeDayEndLeftovers(Program& pr) {
    files::removeStaleTemporaries(pr.host(pr.g.gDataDir + "sales\\"));
    files::removeStaleTemporaries(pr.host(pr.g.gLocalDir), "dayend.pending");
}

}  // namespace

std::string password::dayEndIntentPath() { return p().g.gLocalDir + "dayend.pending"; }

bool password::undoDayEnd(const files::Intent& in, std::string& why) {
    Program& pr = p();
    const std::string& dir = pr.g.gDataDir;
    for (const char* name : kSmallDayFiles) {
        const std::string aside = asidePath(dir, name), target = dir + name;
        if (!pr.fs().exists(aside)) continue;
        const bool back = pr.fs().exists(target) ? putBackOver(pr, name, aside, target) : pr.fs().renameFile(aside, target);
        if (!back) {
            why = "the file " + aside + " could not be put back as " + target + ".";
            return false;
        }
    }
    if (in.get("history") == "1") {
        SalesDayRow before;
        before.exists = in.get("history.exists") == "1";
        before.sales = in.get("history.sales");
        before.gst = in.get("history.gst");
        before.pst = in.get("history.pst");
        before.orders = in.get("history.orders");
        std::string error;
        if (!RestoreSalesDay(salesHistorySource(), in.get("date"), before, &error)) {
            why = "the sales history " + pr.g.gLocalDir + "sales.mdb could not be put back (" + error + ").";
            return false;
        }
    }
    const std::string archive = in.get("archive");
    if (!archive.empty()) {
        bool ok = true;
        if (in.get("archive.existed") == "1") {
            const int64_t length = in.number("archive.length");
            if (pr.fs().fileLength(archive) > length) {
                std::error_code ec;
                std::filesystem::resize_file(pr.host(archive), uintmax_t(length), ec);
                ok = !ec;
            }
        } else if (pr.fs().exists(archive)) {
            ok = pr.fs().removeFile(archive);
        }
        if (!ok) {
            why = "the archive " + archive + " could not be put back as it was.";
            return false;
        }
    }
    if (!files::Intent::remove(pr.host(dayEndIntentPath()))) {
        why = "the file " + dayEndIntentPath() + " could not be removed.";
        return false;
    }
    return true;
}

bool password::finishDayEnd(std::string& why) {
    Program& pr = p();
    const std::string& dir = pr.g.gDataDir;
    for (const char* name : kSmallDayFiles) {
        const std::string aside = asidePath(dir, name);
        if (pr.fs().exists(aside) && !pr.fs().removeFile(aside)) {
            why = "the file " + aside + " could not be deleted.";
            return false;
        }
    }
    const std::string ordersAside = asidePath(dir, "orders.dat");
    if (pr.fs().exists(ordersAside) && !pr.fs().removeFile(ordersAside)) {
        why = "the file " + ordersAside + " could not be deleted.";
        return false;
    }
    // The retrieve watch off, for the next day.
    const std::string rtd = dir + "rtd.dat";
    std::string error;
    auto f = files::RecordFile::open(pr.host(rtd), RetrieveWatchRecord::kLength, &error);
    if (!f || !f->put(1, vb::Fixed("0", RetrieveWatchRecord::kLength), &error)) {
        why = "the file " + rtd + " could not be written (" + error + ").";
        return false;
    }
    f->close();
    if (!files::Intent::remove(pr.host(dayEndIntentPath()))) {
        why = "the file " + dayEndIntentPath() + " could not be removed.";
        return false;
    }
    // The day's new customers were counted in its report; none is added at the end.
    pr.g.gCustomerCountOpen = false;
    return true;
}

password::Settled password::settlePendingDayEnd() {
    Program& pr = p();
    removeDayEndLeftovers(pr);
    const auto in = files::Intent::read(pr.host(dayEndIntentPath()));
    if (!in) return Settled::Nothing;
    const bool closed = in->get("phase") == "closed" || pr.fs().exists(asidePath(pr.g.gDataDir, "orders.dat"));
    std::string why;
    if (closed ? finishDayEnd(why) : undoDayEnd(*in, why)) return closed ? Settled::Finished : Settled::Undone;
    app().MsgBox("The day end of " + in->get("date") + " was cut short and cannot be " +
                     (closed ? "finished" : "undone") + " now: " + why +
                     " Nothing else has been changed; it is tried again at the next day end and the next start.",
                 Buttons::OK, "ERROR");
    return Settled::Failed;
}

password::Settled SettlePendingDayEnd(Program& p) {
    if (!p.fs().exists(p.g.gLocalDir + "dayend.pending")) {
        removeDayEndLeftovers(p);
        return password::Settled::Nothing;
    }
    return p.form<password>().settlePendingDayEnd();
}

bool password::closeDay(const std::string& dayKey, const std::string& dateText, const DayEndFigures& f,
                        const files::RecordFile& day) {
    Program& pr = p();
    W_SERAFO1& g = pr.g;
    const std::string& dir = g.gDataDir;
    const int64_t record = int64_t(OrderRecord::kLength);

    // What the step changes, as it stands now.
    files::Intent in;
    in.set("date", dateText);
    in.set("phase", "open");
    const bool archiving = g.gArchiveOrders == "yes";
    if (archiving) {
        const std::string archive = dir + "sales\\" + dayKey + ".dat";
        const int64_t length = pr.fs().fileLength(archive);
        in.set("archive", archive);
        in.set("archive.existed", length >= 0 ? "1" : "0");
        in.set("archive.length", std::to_string(length >= 0 ? length / record * record : 0));
    }
    const bool history = g.gSalesHistory == "on";
    if (history) {
        SalesDayRow before;
        std::string error;
        if (!ReadSalesDay(salesHistorySource(), dateText, before, &error)) {
            app().MsgBox("The sales history " + g.gLocalDir + "sales.mdb cannot be read: " + error, Buttons::OK,
                         "UNEXPECTED ERROR");
            return false;
        }
        in.set("history", "1");
        in.set("history.exists", before.exists ? "1" : "0");
        in.set("history.sales", before.sales);
        in.set("history.gst", before.gst);
        in.set("history.pst", before.pst);
        in.set("history.orders", before.orders);
    }
    const auto intent = pr.host(dayEndIntentPath());
    if (!in.write(intent)) {
        app().MsgBox("The file " + dayEndIntentPath() + " could not be written.", Buttons::OK, "UNEXPECTED ERROR");
        return false;
    }
    // A part that fails has said why (what); the parts done are undone.
    auto undo = [&](const std::string& what) {
        if (!what.empty()) app().MsgBox(what, Buttons::OK, "UNEXPECTED ERROR");
        std::string again;
        if (!undoDayEnd(in, again))
            app().MsgBox("The day end cut short could not be put back all at once: " + again +
                             " It is put back at the next start.",
                         Buttons::OK, "UNEXPECTED ERROR");
        return false;
    };

    if (archiving && !ArchiveDayOrders(dayKey, day)) return undo("");
    bool merged = false;
    if (history && !recordDayInSalesHistory(f, &merged)) return undo("");
    // The small day files go aside (a rename can be undone), then orders.dat: the change that
    // closes the day.
    for (const char* name : kSmallDayFiles) {
        const std::string path = dir + name, aside = asidePath(dir, name);
        if (!pr.fs().exists(path)) continue;
        if (pr.fs().exists(aside)) pr.fs().removeFile(aside);
        if (!pr.fs().renameFile(path, aside)) return undo("The file " + path + " could not be deleted.");
    }
    const std::string orders = dir + "orders.dat", ordersAside = asidePath(dir, "orders.dat");
    if (pr.fs().exists(ordersAside)) pr.fs().removeFile(ordersAside);
    if (!pr.fs().renameFile(orders, ordersAside)) return undo("The file " + orders + " could not be deleted.");
    in.set("phase", "closed");
    (void)in.write(intent);  // the file moved aside tells it as well
    if (merged) app().MsgBox("Sales were added to previous sales for " + dateText + ".", Buttons::OK, "NOTE");
    std::string why;
    if (!finishDayEnd(why))
        app().MsgBox("The day end has been completed, but " + why + " It is done again at the next start.", Buttons::OK,
                     "UNEXPECTED ERROR");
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

    // 11. The program ends, with the system shut down when asked.
    auto endTheDay = [&] {
        if (app().MsgBox("Exit Windows ?", Buttons::YesNo, " EXIT WINDOWS", forms::Icon::None, 2) == Answer::Yes &&
            pr.platform().powerOff)
            pr.platform().powerOff();
        app().endProgram();
    };

    // A day end cut short before is finished or undone first; one that had closed its day is
    // the day end asked for.
    switch (settlePendingDayEnd()) {
        case Settled::Failed:
            giveUp();
            return;
        case Settled::Finished:
            app().MsgBox("The day end that was cut short has now been completed.", Buttons::OK, "NOTE");
            endTheDay();
            return;
        case Settled::Nothing:
        case Settled::Undone:
            break;
    }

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
    // The day's figures, bill by bill through the descriptor that holds the lock.
    DayEndFigures counted;
    const bool held = OpenOrderFileLocked(pr, ordersPath, OrderRecord::kLength, true, orders, &why);
    if (!held || !ForEachBill(orders, [&](int64_t n, const OrderRecordView& bill) {
            CountDayEndBill(counted, n, bill, g.gTax1Rate, g.gTax2Rate);
            return true;
        })) {
        if (held) why = "The file " + ordersPath + " cannot be read.";
        app().MsgBox("The day end cannot be done now: " + why + " Nothing has been changed.", Buttons::OK,
                     "ERROR");
        giveUp();
        return;
    }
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

    // 9-10. The archive, the sales history and the clearing of the day's files, as one step
    // (above): when a part fails, the parts done are undone and the day stays open.
    const bool done = closeDay(dayKey, date.text(), figures, orders);
    orders.close();
    if (!done)
        app().MsgBox("The day end has not been completed. The day's orders are kept in " + ordersPath +
                         ", and the sales history and the archive are as they were.",
                     Buttons::OK, "UNEXPECTED ERROR");

    endTheDay();
}

}  // namespace tav
