#pragma once
// A tiny program of two forms that exercises every kind of command of the runner: buttons,
// a text box whose KeyPress makes capitals, a list, a check box and option buttons, a message
// box, an input box, a modal dialog, a print job, a port write, a process start, a wait that
// lets events run, a timer and a menu that ends the program. The runner registers it only
// when a script says "program test-form"; "start" then loads TestForm.

#include "platform/forms/forms.h"

namespace tav::scenario {

class TestDialog : public forms::Form {
public:
    explicit TestDialog(forms::Application& app);
    void Form_Load() override;

    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton Command1{*this, "Command1"};  // "OK": hides the dialog
};

class TestForm : public forms::Form {
public:
    explicit TestForm(forms::Application& app);
    void Form_Load() override;
    void Form_QueryUnload(int& cancel) override;

    forms::TextBox Text1{*this, "Text1"};
    forms::Label Label1{*this, "Label1"};  // results of the buttons
    forms::Label Label2{*this, "Label2"};  // timer ticks
    forms::Label Label3{*this, "Label3"};  // list events
    forms::ListBox List1{*this, "List1"};
    forms::CheckBox Check1{*this, "Check1"};  // ticked: the close box is refused
    forms::OptionButton Option1{*this, "Option1"};
    forms::OptionButton Option2{*this, "Option2"};
    forms::CommandButton Command1{*this, "Command1"};  // "Greet": Yes/No question
    forms::CommandButton Command2{*this, "Command2"};  // "Dialog": modal TestDialog
    forms::CommandButton Command3{*this, "Command3"};  // "Print"
    forms::CommandButton Command4{*this, "Command4"};  // "Ask": input box
    forms::CommandButton Command5{*this, "Command5"};  // disabled
    forms::CommandButton Command6{*this, "Command6"};  // "Wait": three seconds of events
    forms::CommandButton Command7{*this, "Command7"};  // "Port": bytes to LPT1
    forms::CommandButton Command8{*this, "Command8"};  // "Map": starts a process
    forms::ControlArray<forms::CommandButton> Digit{*this, "Digit", 0, 2};
    forms::Timer Timer1{*this, "Timer1"};
    forms::Menu mnuFile{*this, "mnuFile", "&File"};
    forms::Menu mnuExit{*this, "mnuExit", "E&xit", &mnuFile};

private:
    int ticks_ = 0;
};

}  // namespace tav::scenario
