#include "back_office/drivercash.h"

namespace tav {

using namespace forms;

drivercash::drivercash(Application& app) : Form(app, "drivercash") {
    setBorderStyle(0);
    setControlBox(false);
    Move(0, 570, 11985, 7980);
    setBackColor(colors::Blue);
    setEnabled(false);  // loaded hidden and disabled

    Combo1.Move(5160, 4800, 1695, 315);
    Combo1.setStyle(2);
    Combo1.setFontBold(true);
}

}  // namespace tav
