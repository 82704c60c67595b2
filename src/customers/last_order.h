#pragma once
// The last order view: the last bill saved for the telephone number in the customer panel's
// phone box (gDataDir & "lastord\<phone>.txt", written by the bills), shown in an editable box
// and printed again as it stands in the box.

#include <string>

#include "platform/forms/forms.h"

namespace tav {

class Program;

class frmViewLastOrder : public forms::Form {
public:
    explicit frmViewLastOrder(forms::Application& app);

    forms::TextBox Text1{*this, "Text1"};            // the bill text, editable
    forms::CommandButton cmdPrint{*this, "cmdPrint"};  // "Print"
    forms::CommandButton Command1{*this, "Command1"};  // "Close"

    // Filled from the file each time the window becomes active.
    void Form_Activate() override;
    void cmdPrint_Click();
    void Command1_Click();
};

// The Windows path of the last-order file of a telephone text, "" when the text is not a
// telephone number of exactly 7 digits (only such a text becomes part of a file name).
std::string LastOrderPath(const Program& p, const std::string& phone);

// Opening the view from the panel (the "+" and "..." beside the phone box).
void OpenLastOrderView(Program& p);

}  // namespace tav
