/*
 * Shows the bill saved for the phone number in the customer panel and prints whatever the box then
 * holds. OpenLastOrderView checks number and file and shows the window; Form_Activate then reads
 * the phone box afresh, so the path is derived twice and nothing is handed over between them.
 * Text1 is the only copy of the bill in memory: printing takes it from there and closing empties
 * it.
 */
#include "customers/last_order.h"

#include <filesystem>

#include "customers/Form4.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

frmViewLastOrder::frmViewLastOrder(Application& app) : Form(app, "frmViewLastOrder") {
    setCaption("View Customers Last Order");
    setBorderStyle(1);
    setControlBox(false);
    Move(1275, 1545, 7365, 6840);

    Text1.Move(120, 120, 7005, 5535);
    Text1.setMultiLine(true);
    Text1.setFontName("Courier New");
    Text1.setFontSize(7.5);
    Text1.setFontBold(true);
    cmdPrint.setCaption("Print");
    cmdPrint.Move(3960, 5805, 1455, 495);
    Command1.setCaption("Close");
    Command1.Move(5640, 5805, 1455, 495);

    cmdPrint.Click = [this] { cmdPrint_Click(); };
    Command1.Click = [this] { Command1_Click(); };
}

// The digit test keeps separators and dots out of the file name. "5551234" gives gDataDir followed
// by "lastord\5551234.txt", while "555-1234" has eight characters and gives "". No separator is
// added after gDataDir, so it must already end in one.
std::string LastOrderPath(const Program& p, const std::string& phone) {
    if (phone.size() != 7) return "";
    for (char c : phone)
        if (c < '0' || c > '9') return "";
    return p.g.gDataDir + "lastord\\" + phone + ".txt";
}

void OpenLastOrderView(Program& p) {
    Form4& panel = p.form<Form4>();
    const std::string path = LastOrderPath(p, panel.phonenum.Text());
    if (path.empty()) {
        p.MsgBox("Please enter a valid phone number.", Buttons::OK, "ERROR");
        panel.phonenum.SetFocus();
        return;
    }
    // With the error code passed in, a missing folder or drive counts as "no file" instead of
    // throwing, so every such failure ends in the message below.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p.host(path), ec)) {
        p.MsgBox("The customer's last order record was not found.", Buttons::OK, "ERROR");
        return;
    }
    p.form<frmViewLastOrder>().Show();
}

// The file named by the panel's phone box as it stands now, with every lone line feed made a
// line break (CR LF pairs stay single breaks). A number without a file (the box changed
// meanwhile) shows an empty box.
void frmViewLastOrder::Form_Activate() {
    Program& p = prog(*this);
    const std::string path = LastOrderPath(p, p.form<Form4>().phonenum.Text());
    std::string text;
    if (!path.empty()) {
        try {
            // Pairs are folded to "\n" first; expanding directly would turn "\r\n" into "\r\r\n".
            // So "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
            text = ReplaceText(ReplaceText(ReadTextFile(p, path), "\r\n", "\n"), "\n", "\r\n");
        } catch (const FileError&) {
            text.clear();
        }
    }
    Text1.setText(text);
}

// Print: the box's text as it stands, framed as every report is.
void frmViewLastOrder::cmdPrint_Click() {
    Program& p = prog(*this);
    if (vb::Trim(Text1.Text()).empty()) {
        p.MsgBox("There's nothing to print!", Buttons::OK, " ");
        return;
    }
    if (p.g.gUseWindowsPrinter == "yes") {
        p.printer().FontSize = p.g.gPrinterFontSize;
        p.printer().FontName = p.g.gPrinterFontName;
    }
    // The box's line breaks go back to plain line feeds here: "A\r\nB" is sent as "\n \nA\nB", the
    // trailer and "\n ".
    const std::string text =
        "\n \n" + ReplaceText(Text1.Text(), "\r\n", "\n") + p.g.gPrintTrailer + "\n ";
    std::string error;
    if (!PrintText(p, text, &error))
        p.MsgBox("The last order could not be printed." + (error.empty() ? std::string() : "\n" + error),
                 Buttons::OK, "PRINT ERROR");
}

// Edits made in the box are never written to the file, so closing drops them.
void frmViewLastOrder::Command1_Click() {
    Program& p = prog(*this);
    Hide();
    Text1.setText("");
    p.form<Form4>().dbpushok.SetFocus();
}

// The panel's "+" and "..." beside the phone box.
void Form4::lblViewLastOrder_Click() { OpenLastOrderView(prog(*this)); }
void Form4::Label5_Click() { OpenLastOrderView(prog(*this)); }

bool Form4::bindLastOrderView() {
    lblViewLastOrder.Click = [this] { lblViewLastOrder_Click(); };
    Label5.Click = [this] { Label5_Click(); };
    return true;
}

}  // namespace tav
