/*
 * Builds the yellow reminder window and, on OK, gives control back to the customer panel.
 */
#include "customers/reminder.h"

#include "customers/Form4.h"
#include "program/program.h"

namespace tav {

using namespace forms;

reminder::reminder(Application& app) : Form(app, "reminder") {
    setCaption("REMINDER");
    setBorderStyle(3);
    setStartUpPosition(2);
    setShowInTaskbar(false);
    Move(0, 0, 4800, 2400);
    setBackColor(colors::Yellow);

    Label1.setCaption("   Don't forget to back up        your files once a week.");
    Label1.Move(360, 240, 3975, 855);
    Label1.setWordWrap(true);
    Label1.setAlignment(2);
    Label1.setFontSize(13.5);
    Label1.setFontBold(true);
    Label1.setBackColor(colors::Yellow);

    Command1.setCaption("OK");
    Command1.Move(1800, 1320, 1095, 495);
    Command1.setFontBold(true);
    Command1.Click = [this] { Command1_Click(); };
}

// OK: back to the panel, whose first focus then runs the armed reset.
void reminder::Command1_Click() {
    Program& p = prog(*this);
    Form4& panel = p.form<Form4>();
    // The panel must be enabled before the focus moves to it, since a disabled form cannot take
    // the focus.
    panel.setEnabled(true);
    Hide();
    // Set before SetFocus, because that focus change is what acts on it. The flag is the text
    // "true", not a bool.
    p.g.gOrderResetPending = "true";
    panel.txtFocusMonitor.SetFocus();
}

}  // namespace tav
