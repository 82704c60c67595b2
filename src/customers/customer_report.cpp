#include "customers/customer_report.h"

#include <optional>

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

// The order count with its sign place: a whole number from 0 to 32767 (the 16-bit field raised
// by one a find); nullopt for a damaged value, which is never printed as a figure.
std::optional<std::string> countText(const db::Value& stored) {
    const std::optional<int64_t> n = db::wholeNumber(stored, 0, 32767);
    if (!n) return std::nullopt;
    return vb::Str(*n);
}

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
    const std::string line = phoneText(*phone) + std::string(5, ' ') + vb::Fixed(address.value_or(""), 31);
    const std::optional<std::string> c = countText(count);
    return c ? line + std::string(3, ' ') + *c : line;
}

std::string CustomerDatabaseReportText(Program& p, db::Recordset& rs, const std::string& databaseName,
                                       const std::string& date, std::vector<std::string>* damaged) {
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
    for (rs.MoveFirst(); !rs.atEOF(); rs.MoveNext()) {
        const db::Value phone = rs.field("CUSPHONE"), count = rs.field("GOOD_CUST");
        line(" " + CustomerReportLine(phone, rs.field("CUSADDRESS"), count));
        if (damaged && count && !countText(count)) damaged->push_back(phone.value_or(""));
    }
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
    std::vector<std::string> damaged;
    const std::string text = CustomerDatabaseReportText(p, f2.Data1.recordset(), f2.OpenDatabaseName(),
                                                        cashout::ShortDateText(p.now()), &damaged);
    // The walk has left the data source past its last record: the screen shows no customer.
    f2.ShowCurrentRecord();
    if (const std::string& failed = f2.Data1.recordset().readError(); !failed.empty()) {
        p.MsgBox(failed + "\nThe customer database report is not printed.", Buttons::OK, "DATABASE ERROR");
        return;
    }
    std::string error;
    if (!PrintText(p, text, &error))
        p.MsgBox("The customer database report could not be printed." +
                     (error.empty() ? std::string() : "\n" + error),
                 Buttons::OK, "PRINT ERROR");
    if (!damaged.empty())
        p.MsgBox("The order count of " + std::to_string(damaged.size()) + " customer record(s) in " +
                     f2.Data1.displayName() + " is damaged and not printed (the first: the customer " +
                     damaged.front() + ").",
                 Buttons::OK, "DATABASE ERROR");
}

}  // namespace tav
