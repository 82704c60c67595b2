#include "customers/customer_report.h"

#include "back_office/cashout.h"
#include "back_office/password.h"
#include "customers/Form2.h"
#include "order_screen/Form1.h"
#include "program/fileio.h"
#include "program/program.h"
#include "program/vb.h"

namespace tav {

using namespace forms;

namespace {

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A stored telephone number as a number with its sign place: a blank and its digits, leading
// zeros lost. A text that is not a number (the panel takes only digits, other tools may not)
// is written as it stands after the blank.
std::string phoneText(const std::string& stored) {
    const std::string t = vb::Trim(stored);
    if (!allDigits(t)) return " " + t;
    const size_t nz = t.find_first_not_of('0');
    return " " + (nz == std::string::npos ? std::string("0") : t.substr(nz));
}

// The order count (a 16-bit integer) with its sign place.
std::string countText(const std::string& stored) { return vb::Str(vb::ValInteger(stored)); }

// Where the focus goes when the report ends: Form2's Close button, or the order screen's key
// catcher when the screen was closed meanwhile.
void focusAfterReport(Program& p) {
    Form2& f2 = p.form<Form2>();
    if (f2.Visible()) f2.form2ok.SetFocus();
    else p.form<Form1>().ENTERORDER.SetFocus();
}

void closePrompt(Program& p) {
    password& pw = p.form<password>();
    pw.Text1.setText("");
    pw.Hide();
}

}  // namespace

std::string CustomerReportLine(const db::Value& phone, const db::Value& address, const db::Value& count) {
    if (!phone || vb::Trim(*phone).empty() || !count) return "";
    // An empty address (which Clean Databases turns into one blank) prints as blanks.
    return phoneText(*phone) + std::string(5, ' ') + vb::Fixed(address.value_or(""), 31) +
           std::string(3, ' ') + countText(*count);
}

std::string CustomerDatabaseReportText(Program& p, db::Recordset& rs, const std::string& databaseName,
                                       const std::string& date) {
    std::string text;
    auto line = [&text](const std::string& l) {
        text += '\n';
        text += l;
    };
    line(" ");
    line(std::string(27, ' ') + "CUSTOMER DATABASE REPORT");
    line(std::string(13, ' ') + "FOR DATABASE  " + databaseName + "  " + date);
    line(" ");
    line(" ");
    line(" PHONE #     ADDRESS                        ORDER COUNT");
    line(" " + std::string(55, '-'));
    for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext())
        line(" " + CustomerReportLine(rs.field("CUSPHONE"), rs.field("CUSADDRESS"), rs.field("GOOD_CUST")));
    text += p.g.gPrintTrailer;
    line(" ");
    return text;
}

void PrintCustomerDatabaseReport(Program& p) {
    Form2& f2 = p.form<Form2>();
    if (f2.Label7.Caption().empty()) {
        closePrompt(p);
        p.MsgBox("Please select a database.", Buttons::OK, "NO DATABASE SELECTED");
        focusAfterReport(p);
        return;
    }
    const Answer a = p.MsgBox(
        "This will print a listing of all customer records for the current database.\r\n"
        "Depending on the number of records, you may need lots of paper.\r\n\r\n"
        "              ARE YOU SURE YOU WANT TO PROCEED ?",
        Buttons::YesNo, "");
    closePrompt(p);
    focusAfterReport(p);
    if (a != Answer::Yes) return;

    if (p.g.gUseWindowsPrinter == "yes") {
        p.printer().FontSize = p.g.gPrinterFontSize;
        p.printer().FontName = p.g.gPrinterFontName;
    }
    // The title's date in the station's short date form, as every report writes it.
    const std::string text = CustomerDatabaseReportText(p, f2.Data1.recordset(), f2.OpenDatabaseName(),
                                                        cashout::ShortDateText(p.now()));
    // The walk has left the data source past its last record: the screen shows no customer.
    f2.ShowCurrentRecord();
    std::string error;
    if (!PrintText(p, text, &error))
        p.MsgBox("The customer database report could not be printed." +
                     (error.empty() ? std::string() : "\n" + error),
                 Buttons::OK, "PRINT ERROR");
}

}  // namespace tav
