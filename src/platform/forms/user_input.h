#pragma once
// What a user does to the model: touches, keys, typing. The Qt front end and the scenario runner
// both come through here, so a touch in a test runs exactly the events a touch on the screen does.
//
// Every call returns an empty string when the action took place, else the reason a user could
// not do it ("Form4.phonenum is disabled", "Form1 is below the modal form frmNumPad", ...).
// A control is touchable when it and all its containers are visible and enabled and its form is
// visible, enabled and not below a modal form.
//
// Event order (Tab, Enter with a Default button and Escape with a Cancel button are taken by the
// platform first: the focus moves, or that button's Click runs, and no key event runs):
//  click:    (focus moves to the control when it can hold the focus: LostFocus, GotFocus)
//            MouseDown, MouseUp, then the kind's action: CommandButton/Label/PictureBox/Image
//            Click; CheckBox toggles Value (Click); OptionButton Value = true (Click).
//  key:      form KeyDown (KeyPreview) -> menu shortcut (runs the menu, ends) -> control KeyDown
//            -> for keys that make a character (letters, digits, Space, Enter 13, Backspace 8,
//            Escape 27): form KeyPress (KeyPreview), control KeyPress (may change or drop it)
//            -> the control's default action (text box edit; Enter/Space on a button = Click;
//            Enter on the form clicks its Default button, Escape its Cancel button; Up/Down/
//            Home/End/PageUp/PageDown move a list's ListIndex; Space toggles a check box;
//            Tab moves the focus in TabIndex order; Alt+letter runs the access key) -> KeyUp.
//            A key goes to the control given; it does not move the focus there first.
//  type:     a key per character, inserted at the caret replacing the selection, cut to
//            MaxLength, nothing on a Locked box; Change after each character that changed it.

#include <string>

#include "platform/forms/forms.h"

namespace tav::forms::user {

std::string click(Control& c);
std::string dblClick(Control& c);  // click, then DblClick (lists: on the selected row)
std::string key(Control& c, int keyCode, int shift = 0);
std::string typeText(Control& c, const Text& chars);
// Sets the focus as a tap into the control would (no click).
std::string focus(Control& c);
std::string mouseDown(Control& c, int button, int shift, int x, int y);
std::string mouseUp(Control& c, int button, int shift, int x, int y);
// A tap on a row of a list: MouseDown at that row's Y (centre of the row, from TopIndex), the
// selection (Click) for the left button, MouseUp. A right tap: MouseDown and MouseUp only.
std::string tapRow(ListBox& list, int row, int button = kLeftButton);
// A selection change by the user (list or combo box).
std::string select(ListBox& list, int row);
std::string chooseMenu(Menu& m);
// The title-bar close box: Form_QueryUnload, then hidden unless cancelled.
std::string closeForm(Form& f);

// "F5", "Enter", "Escape", "Space", "Tab", "Delete", "Backspace", "Up", ..., one character, with
// modifiers "Alt+L", "Shift+Tab", "Ctrl+C". Returns false when unknown. For one character,
// keyCode is the upper-case letter or digit code and ascii the character itself.
struct KeyStroke {
    int keyCode = 0;
    int shift = 0;
    int ascii = 0;  // the character it makes, 0 when none
};
bool parseKey(const std::string& text, KeyStroke& out);
std::string key(Control& c, const KeyStroke& k);

}  // namespace tav::forms::user
