#pragma once
// The back-office password prompt. A requester stores an action code in gPasswordAction and
// shows the prompt without waiting (ShowPasswordPrompt); Ok (or Enter in the box) tests the
// typed text against the stored passwords for that code and, when it holds, runs the action.
//
// Action codes: 1 sales report, 2 day end, 3 backup, 4 customer database report, 5 unclaimed-
// delivery report, 6 sales history, 7 order recall, 8 previous days' sales. 0 (the value at
// start-up) has no action: every entry is refused.
//
// The day end (day_end.cpp) and its report (dayend_report.cpp) are procedures of this form.

#include <cstdint>
#include <string>

#include <vector>

#include "platform/db/db.h"
#include "platform/files/intent.h"
#include "platform/files/record_file.h"
#include "platform/forms/forms.h"
#include "program/W_SERAFO1.h"
#include "program/order_record.h"

namespace tav {

class Program;
struct DayEndFigures;

class password : public forms::Form {
public:
    explicit password(forms::Application& app);

    forms::Label Label1{*this, "Label1"};  // "Enter Password"
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton passwordok{*this, "passwordok"};  // "Ok"
    forms::CommandButton EsCommand2{*this, "EsCommand2"};  // "Cancel"

    // The title-bar close box counts as Cancel, so that no screen is left disabled behind it.
    void Form_QueryUnload(int& cancel) override;

    void passwordok_Click();
    void EsCommand2_Click();
    void Text1_KeyPress(int& keyAscii);
    void Text1_DblClick();

    // ---- The day end (day_end.cpp) ---------------------------------------------------------
    // The whole day end, run by Ok for action 2. Ends the program unless it was refused or
    // declined before anything changed. The archive, the clearing of the day's files and the
    // sales history go together: a day end that cannot archive or clear the day leaves all three
    // as they were (the report may then print again at the next day end).
    void RunDayEnd();
    // Adds the day's orders to gDataDir & "sales\" & dayKey & ".dat": the archive becomes the
    // records it held followed by the day's orders.dat, so a second day end of a date keeps the
    // first one's bills. The day's orders are read through `day`, the descriptor that holds their
    // lock. Shows its own failure message; true when the archive is in place.
    bool ArchiveDayOrders(const std::string& dayKey, const files::RecordFile& day);

    // ---- The day-end report (dayend_report.cpp) --------------------------------------------
    // Counts the day's orders, prints the report, hides the order screen and, with sales history
    // on, records the day in table sales. Reads the business date from frmDate.
    void PrintDayEndReport();

    // A day end cut short (its record dayend.pending in the station's folder) finished when it
    // had closed the day, else undone; the temporary files it left removed. Failed after a
    // message when it cannot be settled now.
    enum class Settled { Nothing, Finished, Undone, Failed };
    Settled settlePendingDayEnd();

private:
    Program& p();
    // Wrong password: the message, then an empty box with the focus.
    void refuse();
    // The report of figures already counted (the day end counts them under the file's lock);
    // hides the order screen. The day's figures.
    DayEndFigures printDayEndReport(const DayEndFigures& f);
    // With sales history on, the day into table sales (added to the row of its date); false,
    // after a message, when it could not be written. A merge is told by its NOTE message, or in
    // *merged when given (the day end tells it once the day is closed).
    bool recordDayInSalesHistory(const DayEndFigures& f, bool* merged = nullptr);
    // saleshis.Data1, bound to this station's sales.mdb when nothing bound it yet.
    db::DataSource& salesHistorySource();
    // The day end's step from the archive to the clearing of the day's files (day_end.cpp):
    // complete, or undone after a message naming what failed.
    bool closeDay(const std::string& dayKey, const std::string& dateText, const DayEndFigures& f,
                  const files::RecordFile& day);
    std::string dayEndIntentPath();
    bool undoDayEnd(const files::Intent& in, std::string& why);
    bool finishDayEnd(std::string& why);
};

// Makes the prompt serve `action`: stores the code, shows the prompt (modeless) and puts the
// focus in its box; emptyBox empties the box first (the customer maintenance screen's request).
// The requester disables the order screen itself where its protocol says so.
void ShowPasswordPrompt(Program& p, int16_t action, bool emptyBox = false);

// The password test of Ok: whether `entry` opens `action` with the stored passwords.
//   codes 1-6: entry without trailing blanks, upper case == gPassword1 upper case;
//   code 7:    entry without trailing blanks, upper case == gPassword1 as stored, or
//              entry trimmed, upper case == gPassword2 as stored;
//   code 8:    entry without trailing blanks, upper case == gPassword1 as stored;
//   any other code: never.
bool PasswordOpens(const W_SERAFO1& g, int16_t action, const std::string& entry);

// ---- Actions carried on by other screens ------------------------------------------------------
// (1, the sales report, is OpenSalesReport of bills/sales.h; 4, the customer database report,
// PrintCustomerDatabaseReport of customers/customer_report.h; 5, the unclaimed-delivery report,
// RunUnclaimedOrdersReport of back_office/delivery_reports.h.)
// Each runs after a correct password and finishes the prompt's own steps as its screen's
// protocol says (emptying the box and hiding the prompt among them).
void BackUpSystemFiles(Program& p);            // 3: the backup of the system files
// 6 and 8: the prompt has already emptied its box and hidden itself; these show their screen.
void ShowSalesHistoryScreen(Program& p);       // 6: the sales history screen
void ShowPreviousDaysSales(Program& p);        // 8: the previous days' sales window

// At start-up: settles a day end that was cut short (password::settlePendingDayEnd); Failed
// after a message when it could not be settled.
password::Settled SettlePendingDayEnd(Program& p);

}  // namespace tav
