#pragma once
// The on-screen keyboard: a modal window with one text box and the letter, digit and
// punctuation keys, with which one order line's text is edited by touch.

#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace tav {

class Program;

// One key press on a field by the caret rule: the key's text inserted at the caret (CR LF for
// "ENTER"), "<-BACKSPACE" removing the character before the caret, "DELETE" the one after it;
// the result cut to maxLength (0: no limit), losing its end.
struct CaretEdit {
    std::string text;
    int caret = 0;
};
CaretEdit ApplyCaretRule(const std::string& text, int caret, const std::string& key, int maxLength);
// Applies a key to a text box by the caret rule: the box receives the new text, then the
// focus, then the caret.
void PressKeyOn(forms::TextBox& field, const std::string& key);

// Lays out the 50 keys of the keyboards (indexes and captions shared by the keyboards and the
// number pad). top is the top of the digit row; hideEnter hides "ENTER" (index 19).
void LayOutKeyboardKeys(forms::ControlArray<forms::CommandButton>& keys, int top, bool hideEnter);

class frmKeyboard : public forms::Form {
public:
    explicit frmKeyboard(forms::Application& app);

    forms::TextBox txtText{*this, "txtText"};
    forms::ControlArray<forms::CommandButton> butLetter{*this, "butLetter", 0, 49};
    forms::CommandButton Command1{*this, "Command1"};  // "OK"
    forms::CommandButton Command2{*this, "Command2"};  // "CANCEL"

    void Form_Activate() override;
    void Form_QueryUnload(int& cancel) override;
    void butLetter_Click(int index);
    void Command1_Click();
    void Command2_Click();
};

// Shows the keyboard modally on the text (cut to maxLength, 0 meaning 2000); its OK writes the
// text back into row gKbdEditRow of Form1.List2.
void OpenKeyboard(Program& p, const std::string& text, int16_t maxLength);

}  // namespace tav
