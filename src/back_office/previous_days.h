#pragma once
// Previous days' sales: the window that puts an archived day (gDataDir & "sales\<yyyymmdd>.dat",
// written by the day end) in place of the day's orders, deletes an archived day, and puts the
// day's own orders back.
//
// While an archived day is loaded the day's own orders are kept in gDataDir &
// "sales\ordersbk.dat"; its presence marks the loaded state (Load and the day end refuse while
// it exists). Load keeps it also when the day had no orders yet (an empty copy), so that the
// loaded state is always recognised and Restore always knows what to put back. Delete never
// removes it: Restore does, once the day's orders are back.
//
// orders.dat is rewritten in place under its exclusive lock, so that a bill another station
// saves at the same moment either comes before the switch (and is kept with the day's orders)
// or after it. Load and Restore end the program: the next start works on the new file.

#include <string>
#include <string_view>

#include "platform/forms/forms.h"

namespace tav {

class Program;

class frmViewPreviousSales : public forms::Form {
public:
    explicit frmViewPreviousSales(forms::Application& app);

    forms::Label Label1{*this, "Label1"};                          // "Previous Sales"
    forms::ListBox lstPreviousSales{*this, "lstPreviousSales"};    // shown, newest first
    forms::ListBox lstPreviousSalesSorted{*this, "lstPreviousSalesSorted"};  // hidden, listing order
    forms::CommandButton cmdLoad{*this, "cmdLoad"};                // "Load"
    forms::CommandButton cmdDelete{*this, "cmdDelete"};            // "Delete"
    forms::CommandButton cmd{*this, "cmd"};                        // "Restore Orders.dat"
    forms::CommandButton Command1{*this, "Command1"};              // "Close"

    void Form_Activate() override;
    // Both lists from the ordinary files of the sales folder, the shown one in reverse order.
    void FillPreviousSalesList();

    void cmdLoad_Click();
    void cmdDelete_Click();
    void cmd_Click();
    void Command1_Click();
};

// Action 8 of the password prompt (the prompt has emptied its box and hidden itself): shows the
// window, modeless; the order screen stays disabled until its Close.
void ShowPreviousDaysSales(Program& p);

// A Load or Restore cut short (its record prevdays.pending in the station's folder) settled as
// not begun or complete, and the temporary files such steps left removed; run at start-up and
// by Load and Restore. false after a message when orders.dat cannot be held now.
bool SettlePendingPreviousDay(Program& p);

// Whether a name is that of an archived day as the day end writes it: digits only (up to eight:
// year, month, day) followed by ".dat", in any letter case. Only such a name is loaded.
bool IsArchivedDayName(std::string_view name);

}  // namespace tav
