// Previous days' sales: list, load and delete archived days, restore the day's own orders.
#include "back_office/previous_days.h"

#include <filesystem>
#include <optional>

#include "bills/bills.h"
#include "order_screen/Form1.h"
#include "platform/files/disk.h"
#include "platform/files/intent.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"
#include "program/order_record.h"
#include "program/program.h"

namespace tav {

using namespace forms;

namespace {

constexpr Color kLightBlue = 0xFF8080;  // &H00FF8080&
constexpr const char* kKeptOrders = "ordersbk.dat";

std::string salesFolder(Program& p) { return p.g.gDataDir + "sales\\"; }

// A name from the sales folder's listing that names exactly that entry when appended to the
// folder's path: no separators or drive colon (a name may hold "\" on this system), no
// trailing blank or dot (which a Windows path drops), and not hidden.
bool isAddressableName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.back() == ' ' || name.back() == '.') return false;
    for (char c : name)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
    return true;
}

// orders.dat opened and held under its exclusive lock, with its bytes as they stand.
struct HeldOrders {
    files::RecordFile file;
    std::string bytes;
};

// false, after a message ending with "Nothing has been changed.", when the file cannot be held.
bool holdOrders(Program& p, HeldOrders& held) {
    const std::string path = p.g.gDataDir + "orders.dat";
    std::string why;
    files::RecordFile file;
    bool read = OpenOrderFileLocked(p, path, OrderRecord::kLength, true, file, &why);
    if (read) {
        held.bytes.clear();
        std::string rec;
        for (int64_t n = 1; read && n <= file.recordCount(); ++n) {
            read = file.get(n, rec);
            held.bytes += rec;
        }
        held.bytes.resize(size_t(file.byteLength()));
        if (!read) why = "The file " + path + " cannot be read.";
    }
    if (!read) {
        p.MsgBox(why + " Nothing has been changed.", Buttons::OK, "ERROR");
        return false;
    }
    held.file = std::move(file);
    return true;
}

// Load and Restore each change two files, orders.dat and the kept copy ordersbk.dat. Before the
// first change the record prevdays.pending in the station's folder names the step and digests
// of the day's own orders and of the day loaded; it goes once both files are in place. Found
// again (the next start, the next Load or Restore), it tells from orders.dat which side the step
// reached: a Load that had not yet put the day in place loses its kept copy again (the day's own
// orders are still in orders.dat), a Restore that had put them back loses the kept copy it
// left; whichever is found, the step is then as not begun or as complete.
std::string pendingPath(Program& p) { return p.g.gLocalDir + "prevdays.pending"; }

void settleLeftStep(Program& p, const files::Intent& in, const std::string& orders) {
    const std::string kept = salesFolder(p) + kKeptOrders;
    const std::string now = files::digestOf(orders);
    const bool load = in.get("step") == "load";
    // The kept copy goes when it is the day's own orders and orders.dat holds them too.
    const bool dropKept = now == in.get("own") && (load ? now != in.get("day") : true);
    if (dropKept && p.fs().exists(kept)) {
        const auto bytes = files::readAll(p.host(kept));
        if (bytes && files::digestOf(*bytes) == in.get("own")) p.fs().removeFile(kept);
    }
    files::Intent::remove(p.host(pendingPath(p)));
}

// Temporary files that a Load or Restore cut short left: of orders.dat in the data folder, and
// of the kept copy in the sales folder.
void removeLeftovers(Program& p) {
    files::removeStaleTemporaries(p.host(p.g.gDataDir), "orders.dat");
    files::removeStaleTemporaries(p.host(salesFolder(p)), kKeptOrders);
    files::removeStaleTemporaries(p.host(p.g.gLocalDir), "prevdays.pending");
}


}  // namespace

bool IsArchivedDayName(std::string_view name) {
    constexpr std::string_view ext = ".dat";
    if (name.size() <= ext.size() || name.size() > 8 + ext.size()) return false;
    const std::string_view digits = name.substr(0, name.size() - ext.size());
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    for (size_t i = 0; i < ext.size(); ++i) {
        const char c = name[digits.size() + i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != ext[i]) return false;
    }
    return true;
}

frmViewPreviousSales::frmViewPreviousSales(Application& app) : Form(app, "frmViewPreviousSales") {
    setCaption("View Customers Last Order");
    setBackColor(kLightBlue);
    setBorderStyle(1);
    setControlBox(false);
    Move(1275, 1545, 7365, 5670);

    Label1.setCaption("Previous Sales");
    Label1.Move(960, 360, 2655, 255);
    Label1.setForeColor(colors::Yellow);
    Label1.setBackColor(kLightBlue);
    lstPreviousSales.Move(960, 600, 5295, 3540);
    lstPreviousSalesSorted.Move(6480, 2040, 735, 1395);
    lstPreviousSalesSorted.setVisible(false);
    cmdLoad.setCaption("Load");
    cmdLoad.Move(960, 4200, 855, 495);
    cmdDelete.setCaption("Delete");
    cmdDelete.Move(1920, 4200, 855, 495);
    cmd.setCaption("Restore Orders.dat");
    cmd.Move(2880, 4200, 1815, 495);
    Command1.setCaption("Close");
    Command1.Move(6240, 4920, 855, 495);
    int tab = 0;
    for (Control* c : controls()) {
        c->setFontBold(true);
        c->setTabIndex(tab++);
    }

    cmdLoad.Click = [this] { cmdLoad_Click(); };
    cmdDelete.Click = [this] { cmdDelete_Click(); };
    cmd.Click = [this] { cmd_Click(); };
    Command1.Click = [this] { Command1_Click(); };
}

void frmViewPreviousSales::Form_Activate() { FillPreviousSalesList(); }

void frmViewPreviousSales::FillPreviousSalesList() {
    Program& p = prog(*this);
    lstPreviousSales.Clear();
    lstPreviousSalesSorted.Clear();
    const std::string folder = salesFolder(p);
    for (const std::string& name : p.fs().list(folder, "*.*")) {
        if (!isAddressableName(name)) continue;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p.host(folder + name), ec)) continue;
        lstPreviousSalesSorted.AddItem(name);
    }
    for (int i = lstPreviousSalesSorted.ListCount() - 1; i >= 0; --i)
        lstPreviousSales.AddItem(lstPreviousSalesSorted.List(i));
}

void frmViewPreviousSales::cmdLoad_Click() {
    Program& p = prog(*this);
    if (!SettlePendingPreviousDay(p)) return;
    const std::string folder = salesFolder(p);
    const std::string kept = folder + kKeptOrders;
    // A second load would overwrite the kept copy of the day's own orders.
    if (p.fs().exists(kept)) {
        p.MsgBox("You must restore the current orders.dat file before loading a previous day's sales.", Buttons::OK,
                 "");
        return;
    }
    if (lstPreviousSales.ListIndex() < 0) {
        p.MsgBox("Please select a sales date to load.", Buttons::OK, "");
        return;
    }
    const std::string name = lstPreviousSales.List(lstPreviousSales.ListIndex());
    if (!IsArchivedDayName(name)) {
        p.MsgBox("The file " + name + " is not the sales of a previous day and cannot be loaded.", Buttons::OK,
                 "ERROR");
        return;
    }
    if (p.MsgBox("Load the selected file?\r\nCurrent orders file will be backedup. Click the \"Restore "
                 "Orders.dat\" button to restore when you are finished.",
                 Buttons::YesNo, "CONFIRM") != Answer::Yes)
        return;

    const std::string source = folder + name;
    const auto day = files::readAll(p.host(source));
    if (!day) {
        p.MsgBox("The file " + source + " cannot be read. Nothing has been changed.", Buttons::OK, "ERROR");
        return;
    }
    HeldOrders orders;
    if (!holdOrders(p, orders)) return;
    files::Intent step;
    step.set("step", "load");
    step.set("own", files::digestOf(orders.bytes));
    step.set("day", files::digestOf(*day));
    if (!step.write(p.host(pendingPath(p)))) {
        p.MsgBox("The file " + pendingPath(p) + " could not be written. Nothing has been changed.", Buttons::OK,
                 "ERROR");
        return;
    }
    // The day's own orders are kept first (an empty copy when the day has none yet), while no
    // other station can add a bill.
    if (!files::writeAllAtomic(p.host(kept), orders.bytes)) {
        files::Intent::remove(p.host(pendingPath(p)));
        p.MsgBox("The day's orders cannot be kept in " + kept + ". Nothing has been changed.", Buttons::OK, "ERROR");
        return;
    }
    std::string why;
    if (!orders.file.replaceContent(*day, &why)) {
        settleLeftStep(p, step, orders.bytes);
        if (!p.fs().exists(kept)) {
            p.MsgBox("The selected day could not be loaded (" + why + "). Nothing has been changed.", Buttons::OK,
                     "ERROR");
        } else {
            p.MsgBox("The selected day could not be loaded (" + why + "). The day's orders are kept in " + kept +
                         ": press \"Restore Orders.dat\" to put them back.",
                     Buttons::OK, "ERROR");
        }
        return;
    }
    orders.file.close();
    files::Intent::remove(p.host(pendingPath(p)));
    p.MsgBox("You must now restart tavolena to load the selected previous sales.", Buttons::OK, "");
    p.endProgram();
}

void frmViewPreviousSales::cmdDelete_Click() {
    Program& p = prog(*this);
    if (lstPreviousSales.ListIndex() < 0) {
        p.MsgBox("Please select a sales date to delete.", Buttons::OK, "");
        return;
    }
    const std::string name = lstPreviousSales.List(lstPreviousSales.ListIndex());
    const std::string path = salesFolder(p) + name;
    // While a previous day is loaded the kept copy is the only one of the day's own orders: only
    // Restore takes it away, after putting them back.
    if (isAddressableName(name) && files::sameFile(p.host(path), p.host(salesFolder(p) + kKeptOrders))) {
        p.MsgBox("ordersbk.dat holds the current day's orders while a previous day's sales are loaded and cannot "
                 "be deleted.\r\nClick the \"Restore Orders.dat\" button to put them back.",
                 Buttons::OK, "");
        return;
    }
    if (p.MsgBox("Delete the selected file?", Buttons::YesNo, "CONFIRM") == Answer::Yes) {
        if (!isAddressableName(name) || !p.fs().removeFile(path))
            p.MsgBox("The file " + path + " could not be deleted.", Buttons::OK, "ERROR");
    }
    FillPreviousSalesList();
}

void frmViewPreviousSales::cmd_Click() {
    Program& p = prog(*this);
    if (!SettlePendingPreviousDay(p)) return;
    if (p.MsgBox("Restore Orders.dat file?", Buttons::YesNo, "CONFIRM") != Answer::Yes) return;
    const std::string kept = salesFolder(p) + kKeptOrders;
    // Without the kept copy nothing tells the day's own orders from a loaded day: orders.dat is
    // left as it is, never deleted.
    if (!p.fs().exists(kept)) {
        p.MsgBox("There is no kept copy of the day's orders (" + kept +
                     ") to restore. The current orders.dat file has not been changed.",
                 Buttons::OK, "");
        return;
    }
    const auto own = files::readAll(p.host(kept));
    if (!own) {
        p.MsgBox("The file " + kept + " cannot be read. Nothing has been changed.", Buttons::OK, "ERROR");
        return;
    }
    HeldOrders orders;
    if (!holdOrders(p, orders)) return;
    files::Intent step;
    step.set("step", "restore");
    step.set("own", files::digestOf(*own));
    if (!step.write(p.host(pendingPath(p)))) {
        p.MsgBox("The file " + pendingPath(p) + " could not be written. Nothing has been changed.", Buttons::OK,
                 "ERROR");
        return;
    }
    std::string why;
    if (!orders.file.replaceContent(*own, &why)) {
        files::Intent::remove(p.host(pendingPath(p)));
        p.MsgBox("The day's orders could not be restored (" + why + "). They are still kept in " + kept + ".",
                 Buttons::OK, "ERROR");
        return;
    }
    orders.file.close();
    const bool keptGone = p.fs().removeFile(kept);
    files::Intent::remove(p.host(pendingPath(p)));
    if (!keptGone)
        p.MsgBox("The day's orders have been put back, but the file " + kept +
                     " could not be deleted. Delete it before the next day end.",
                 Buttons::OK, "ERROR");
    p.MsgBox("Restore Orders.dat file has been successfully restored.\r\nTavolena must be restarted.", Buttons::OK,
             "");
    p.endProgram();
}

void frmViewPreviousSales::Command1_Click() {
    Form1& f1 = prog(*this).form<Form1>();
    f1.setEnabled(true);
    Hide();
    f1.SetFocus();
}

bool SettlePendingPreviousDay(Program& p) {
    removeLeftovers(p);
    const auto in = files::Intent::read(p.host(pendingPath(p)));
    if (!in) return true;
    HeldOrders orders;
    if (!holdOrders(p, orders)) return false;
    settleLeftStep(p, *in, orders.bytes);
    return true;
}

void ShowPreviousDaysSales(Program& p) { p.form<frmViewPreviousSales>().Show(); }

}  // namespace tav
