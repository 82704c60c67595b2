/*
 * Two small forms whose constructors attach the event handlers and whose Form_Load sets captions,
 * positions and starting values. Most handlers leave their outcome in a label, so the effect of an
 * event can be read from the form afterwards. The forms meet in Command2, which shows TestDialog
 * modally and then reads the text left in it.
 */
#include "scenario/test_form.h"

#include <string>

#include "platform/print/printer.h"
#include "program/program.h"

namespace tav::scenario {

using namespace tav::forms;

TestDialog::TestDialog(Application& app) : Form(app, "TestDialog") {
    // The dialog is only hidden, since TestForm still reads Text1 after ShowModal returns.
    Command1.Click = [this] { Hide(); };
}

void TestDialog::Form_Load() {
    setCaption("Test Dialog");
    Command1.setCaption("OK");
    Command1.setTop(600);
}

TestForm::TestForm(Application& app) : Form(app, "TestForm") {
    Command1.Click = [this] {
        Answer a = this->app().MsgBox("Hello " + Text1.Text() + "?", Buttons::YesNo, "GREETING");
        Label1.setCaption(a == Answer::Yes ? "YES" : "NO");
    };
    Command2.Click = [this] {
        auto& d = this->app().form<TestDialog>();
        // Cleared before showing, so the label reports only what was entered this time.
        d.Text1.setText("");
        d.ShowModal();
        Label1.setCaption("dialog: " + d.Text1.Text());
    };
    Command3.Click = [this] {
        auto& p = prog(*this).printer();
        p.FontName = "Courier New";
        p.FontSize = 10;
        // Weight and colour are set for the first line too, because this handler changes both for
        // the second; a repeated click then does not depend on the previous one.
        p.FontBold = false;
        p.ForeColor = colors::Black;
        p.PrintLine(Text1.Text());
        p.FontBold = true;
        p.ForeColor = colors::Red;
        p.PrintLine("TOTAL $ 1.00");
        std::string error;
        if (!p.EndDoc(&error))
            this->app().MsgBox("The bill was not printed: " + error, Buttons::OK, "PRINT ERROR");
    };
    Command4.Click = [this] { Label1.setCaption(this->app().InputBox("Your name?", "NAME")); };
    Command6.Click = [this] {
        // Compares whole seconds, so the wait can be shorter than three: begun at 10.9 s it counts
        // from 10 and ends at 13.0, after 2.1 s. DoEvents inside the loop lets other events run
        // meanwhile.
        int64_t start = this->app().now().toMillis() / 1000;
        while (this->app().now().toMillis() / 1000 - start < 3) this->app().DoEvents();
        Label1.setCaption(this->app().now().iso());
    };
    Command7.Click = [this] {
        std::string error;
        if (!print::writeToPort(prog(*this).host("LPT1").string(), "PORT BILL\r\n" + Text1.Text() + "\r\n",
                                &error))
            this->app().MsgBox(error, Buttons::OK, "PORT ERROR");
    };
    Command8.Click = [this] {
        std::string error;
        if (!prog(*this).platform().startProcess("xdg-open", {"https://maps.example/?q=" + Text1.Text()},
                                                 &error))
            this->app().MsgBox(error, Buttons::OK, "MAP");
    };
    Digit.Click = [this](int i) { Text1.setText(Text1.Text() + std::to_string(i)); };
    // The key code comes by reference, so the handler can replace it: 'e' (101) becomes 101 - 32 =
    // 69, 'E'. Letters outside a to z stay as they are.
    Text1.KeyPress = [](int& k) {
        if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
        if (k == '!') k = 0;
    };
    List1.Click = [this] { Label3.setCaption("click " + List1.Text()); };
    List1.MouseDown = [this](int button, int, int, int y) {
        Label3.setCaption("down " + std::to_string(button) + " " + std::to_string(y) + " at " +
                          std::to_string(List1.ListIndex()));
    };
    Option2.Click = [this] { Label1.setCaption("VISA chosen"); };
    // Incremented before it is shown, so the first tick reads 1.
    Timer1.TimerEvent = [this] { Label2.setCaption(std::to_string(++ticks_)); };
    mnuExit.Click = [this] { this->app().endProgram(); };
}

void TestForm::Form_Load() {
    setCaption("Runner Test");
    Move(0, 0, 9000, 7000);
    Text1.Move(120, 120, 3000, 360);
    List1.Move(120, 600, 3000, 1950);
    Check1.setCaption("Keep open");
    Option1.setCaption("CASH");
    Option2.setCaption("VISA");
    Option1.setValue(true);
    const char* captions[] = {"Greet", "Dialog", "Print", "Ask", "Never", "Wait", "Port", "Map"};
    CommandButton* buttons[] = {&Command1, &Command2, &Command3, &Command4,
                                &Command5, &Command6, &Command7, &Command8};
    // Both arrays must keep eight entries in the same order. The tops step by 500 with a height of
    // 450, leaving gaps of 50: the last button starts at 120 + 7 * 500 = 3620.
    for (int i = 0; i < 8; ++i) {
        buttons[i]->setCaption(captions[i]);
        buttons[i]->Move(3600, 120 + i * 500, 1500, 450);
    }
    Command5.setEnabled(false);
    for (const char* item : {"CHEESE", "PEPPERONI", "MUSHROOM"}) List1.AddItem(item);
    Timer1.setInterval(1000);
    mnuExit.setShortcut(keys::F12);
    // Comes last, once captions, positions and list items are set.
    Show();
}

void TestForm::Form_QueryUnload(int& cancel) {
    if (Check1.Value() == 1) cancel = 1;
}

}  // namespace tav::scenario
