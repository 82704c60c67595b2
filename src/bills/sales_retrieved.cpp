// The retrieved-orders panel: lists the retrieved-order log re.dat, shows one entry laid out
// like a bill, prints it, and clears the log.
#include "bills/sales.h"
#include "customers/Form4.h"
#include "platform/files/record_file.h"
#include "program/fileio.h"
#include "program/program.h"

namespace tav {

using namespace forms;

namespace {
std::string logPath(Program& p) { return p.g.gDataDir + "re.dat"; }
}  // namespace

void sales::Command1_Click() {
    Program& p = prog(*this);
    txtRetrievedOrder.setText("");
    List1.Clear();
    const std::string path = logPath(p);
    if (!p.fs().exists(path)) {
        p.MsgBox("No orders were retrieved.", Buttons::OK, "");
        return;
    }
    auto f = files::RecordFile::open(p.host(path), RetrievedOrderRecord::kLength);
    if (!f) return;
    // The length is measured again before every entry, so a partly written last entry shows too.
    std::string bytes;
    for (int64_t n = 1; (n - 1) * int64_t(RetrievedOrderRecord::kLength) < f->byteLength(); ++n) {
        if (!f->get(n, bytes)) return;  // the panel stays hidden with what was listed so far
        List1.AddItem(RetrievedListLine(RetrievedOrderRecord::decode(bytes)));
    }
    f->close();
    Picture1.setVisible(true);
}

void sales::List1_Click() {
    if (List1.ListIndex() < 0) return;  // the selection was cleared: no entry
    ShowRetrievedOrder(int16_t(List1.ListIndex() + 1));
}

void sales::ShowRetrievedOrder(int16_t n) {
    Program& p = prog(*this);
    txtRetrievedOrder.setText("");
    const std::string path = logPath(p);
    // Another station may have cleared the log since it was listed: then there is nothing to show
    // (and the log is not created again).
    if (n < 1 || !p.fs().exists(path)) return;
    auto f = files::RecordFile::open(p.host(path), RetrievedOrderRecord::kLength);
    std::string bytes;
    if (!f || !f->get(n, bytes)) return;
    f->close();

    // The total's label follows the payment chosen on the customer panel now.
    Form4& f4 = p.form<Form4>();
    std::string label = std::string(26, ' ') + "TOTAL$";
    if (f4.VISA.Value()) label = "* VISA CARD ORDER *       TOTAL$";
    else if (f4.MASTERCARD.Value()) label = "* MASTERCARD ORDER *      TOTAL$";
    else if (f4.AMEX.Value()) label = "* AMEX CARD ORDER *       TOTAL$";
    else if (f4.radInterac.Value()) label = "* INTERAC ORDER *         TOTAL$";
    txtRetrievedOrder.setText(RetrievedOrderText(p.g, RetrievedOrderRecord::decode(bytes), label));
}

void sales::Command2_Click() {
    Program& p = prog(*this);
    if (p.g.gUseWindowsPrinter == "yes") {
        p.printer().FontSize = p.g.gPrinterFontSize;
        p.printer().FontName = p.g.gPrinterFontName;
    }
    std::string error;
    if (!PrintText(p, "\n \n" + txtRetrievedOrder.Text() + p.g.gPrintTrailer + "\n ", &error))
        p.MsgBox("The retrieved order could not be printed." + (error.empty() ? std::string() : "\n" + error),
                 Buttons::OK, "PRINT ERROR");
}

// The shown entry's text stays until the next View or show.
void sales::Command3_Click() {
    List1.Clear();
    Picture1.setVisible(false);
}

void sales::Command4_Click() {
    Program& p = prog(*this);
    if (List1.ListCount() == 0) {
        p.MsgBox("Nothing to clear!", Buttons::OK, "");
        return;
    }
    if (p.MsgBox("Are you sure?", Buttons::YesNo, "CLEAR ALL RETRIEVED ORDERS") != Answer::Yes) return;
    const std::string path = logPath(p);
    // Already gone (cleared by another station) is as good as cleared.
    if (p.fs().exists(path) && !p.fs().removeFile(path)) {
        p.MsgBox("The retrieved orders could not be cleared: " + path + " cannot be deleted.", Buttons::OK, "ERROR");
        return;
    }
    List1.Clear();
    txtRetrievedOrder.setText("");
}

}  // namespace tav
