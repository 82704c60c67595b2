// The street list beside the panel's address: completion as the address is typed, the pick
// that puts the street into the address, and the window that adds a street.
#include <algorithm>

#include "customers/Form4.h"
#include "customers/frmAddStreetName.h"
#include "order_screen/Form1.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {
bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

// Typing in the address collects its letters and scrolls the list; no character is swallowed.
void Form4::address_KeyPress(int& keyAscii) {
    W_SERAFO1& g = prog(*this).g;
    if (keyAscii == keys::Back) {
        if (!g.gStreetPrefix.empty()) g.gStreetPrefix.pop_back();
    } else if (isLetter(keyAscii)) {
        g.gStreetPrefix += static_cast<char>(keyAscii);
        ScrollStreetListToPrefix(g.gStreetPrefix, static_cast<int>(g.gStreetPrefix.size()));
    } else if (keyAscii == keys::Return) {
        dbpushok_Click();
    }
}

void Form4::address_KeyDown(int& keyCode, int) {
    W_SERAFO1& g = prog(*this).g;
    switch (keyCode) {
        case keys::Escape:
            // Into the list at the row on top, which a later Enter picks.
            if (!List3.Enabled()) return;
            List3.setListIndex(List3.TopIndex());
            List3.SetFocus();
            keyCode = 0;
            break;
        case keys::Delete:
            g.gAddressDeleteKey = 1;
            break;
        case keys::Up:
            nametxt.SetFocus();
            break;
        case keys::Down:
            secaddress.SetFocus();
            break;
        default:
            break;
    }
}

void Form4::ScrollStreetListToPrefix(const std::string& letters, int count) {
    if (!List3.Enabled() || count <= 0) return;
    const std::string wanted = vb::UCase(letters.substr(0, size_t(count)));
    // The rows the street table held at the start, and never past the list's last row.
    const int rows = std::min<int>(prog(*this).g.gStreetCount, List3.ListCount());
    for (int i = 0; i < rows; ++i) {
        const std::string& row = List3.List(i);
        if (row.size() >= wanted.size() && row.compare(0, wanted.size(), wanted) == 0) {
            List3.setTopIndex(i);
            return;
        }
    }
}

void Form4::List3_MouseDown(int, int, int, int) { prog(*this).g.gStreetPickByUser = 1; }

void Form4::List3_KeyDown(int& keyCode, int) {
    if (keyCode == keys::Escape) {
        keyCode = 0;
        address.SetFocus();
    } else if (keyCode == keys::Return) {
        keyCode = 0;
        prog(*this).g.gStreetPickByUser = 1;
        List3_Click();
    }
}

// The pick: the typed letters give way to the street, the house number before them stays.
void Form4::List3_Click() {
    W_SERAFO1& g = prog(*this).g;
    if (g.gStreetPickByUser == 0 || Label17.Caption().empty()) return;
    if (List3.ListIndex() < 0) return;
    const std::string street = List3.Text();
    std::string text = address.Text();
    if (!text.empty() && g.gAddressDeleteKey != 1) {
        if (!g.gStreetPrefix.empty()) {
            // More letters collected than the address holds (typed over a selection, or the
            // box rewritten meanwhile): the whole address gives way.
            const size_t n = std::min(g.gStreetPrefix.size(), text.size());
            text = text.substr(0, text.size() - n) + street;
        } else {
            text += street;
        }
        text += " ";
        g.gStreetPrefix.clear();
    } else {
        text += street;
    }
    address.setText(text);
    g.gStreetPickByUser = 0;
    secaddress.SetFocus();
    List3.setEnabled(false);
}

void Form4::OpenAddStreetName() {
    frmAddStreetName& w = prog(*this).form<frmAddStreetName>();
    w.Show();
    w.txtStreetName.SetFocus();
}

// ---- frmAddStreetName ---------------------------------------------------------------------------

frmAddStreetName::frmAddStreetName(Application& app) : Form(app, "frmAddStreetName") {
    setCaption("Add Street Name");
    setBorderStyle(1);
    setControlBox(false);
    setShowInTaskbar(false);
    setStartUpPosition(2);
    Move(0, 0, 4980, 1950);
    Label1.setCaption("Street Name: ");
    Label1.Move(180, 300, 1215, 285);
    Label1.setFontBold(true);
    txtStreetName.Move(1440, 240, 3255, 375);
    txtStreetName.setMaxLength(20);
    txtStreetName.setFontSize(12);
    txtStreetName.setBackColor(colors::White);
    cmdAdd.setCaption("Add");
    cmdAdd.Move(1440, 840, 1455, 495);
    cmdCancel.setCaption("Cancel");
    cmdCancel.Move(3240, 840, 1455, 495);
    for (CommandButton* b : {&cmdAdd, &cmdCancel}) b->setFontBold(true);
    cmdAdd.Click = [this] { cmdAdd_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

std::string ProposedStreetName(const std::string& address) {
    const size_t length = address.size();
    size_t at = 0;  // 0-based: the last character is never examined
    while (at + 1 < length && address[at] >= '0' && address[at] <= '9') ++at;
    if (at + 1 < length) return vb::Trim(address.substr(at));
    return "";
}

void frmAddStreetName::Form_Activate() {
    const std::string& address = prog(*this).form<Form4>().address.Text();
    if (!address.empty()) txtStreetName.setText(ProposedStreetName(address));
}

void frmAddStreetName::cmdAdd_Click() {
    Program& p = prog(*this);
    const std::string name = txtStreetName.Text();
    if (name.size() <= 1) {
        p.MsgBox("Please enter a valid street name.", Buttons::OK, "Add Street Name");
        txtStreetName.SetFocus();
        return;
    }
    if (p.MsgBox("Add new street name?", Buttons::YesNo, "Add Street Name") != Answer::Yes) return;

    const std::string street = vb::UCase(name);
    const std::string path = p.g.gDataDir + "streets.mdb";
    db::DataSource& ds = p.form<Form1>().datGeneral;
    ds.setDatabaseName(p.host(path));
    ds.setDisplayName(path);
    ds.setRecordSource("streets");
    std::string error;
    bool stored = ds.Refresh();
    if (!stored) {
        error = ds.error();
    } else {
        db::Recordset& rs = ds.recordset();
        rs.AddNew();
        rs.setField("street", street);
        stored = rs.Update(&error);
        if (!stored) rs.CancelUpdate();
    }
    ds.Close();
    if (!stored) {
        // The window stays open with the name, so nothing typed is lost.
        p.MsgBox("The street name could not be added: " + error, Buttons::OK, "Add Street Name");
        return;
    }
    p.form<Form4>().List3.AddItem(street);
    p.MsgBox("Street name has been successfully added.\n", Buttons::OK, "Add Street Name");
    cmdCancel_Click();
}

void frmAddStreetName::cmdCancel_Click() {
    txtStreetName.setText("");
    Hide();
    prog(*this).form<Form4>().dbpushok.SetFocus();
}

}  // namespace tav
