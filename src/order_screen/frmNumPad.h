#pragma once
// The number pad: a modal window with a display box, the digits, "-", "." and "<-BACKSPACE".
// Its OK writes the value into a price row of the order screen (gPadEditRow) or into the text
// box its opener named (gKeyboardTarget).

#include <string>

#include "platform/forms/forms.h"

namespace tav {

class Program;

class frmNumPad : public forms::Form {
public:
    explicit frmNumPad(forms::Application& app);

    forms::TextBox txtText{*this, "txtText"};
    forms::TextBox txtFormatNumber{*this, "txtFormatNumber"};  // "True", "False" or "Password"
    forms::ControlArray<forms::CommandButton> butLetter{*this, "butLetter"};
    forms::CommandButton Command1{*this, "Command1"};  // "OK"
    forms::CommandButton Command2{*this, "Command2"};  // "CANCEL"

    void Form_Activate() override;
    void Form_QueryUnload(int& cancel) override;
    void butLetter_Click(int index);
    void Command1_Click();
    void Command2_Click();
};

// Shows the pad modally on the text in the mode "True" (an amount, written "0.00"), "False"
// (the text as typed) or "Password" (shown as "*").
void OpenNumPad(Program& p, const std::string& text, const std::string& mode);

}  // namespace tav
