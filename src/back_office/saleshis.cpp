#include "back_office/saleshis.h"

namespace tav {

using namespace forms;

saleshis::saleshis(Application& app) : Form(app, "saleshis") {
    setBorderStyle(0);
    setControlBox(false);
    Move(0, 585, 11985, 7905);
    setBackColor(colors::Blue);
    Data1.setRecordSource("sales");
}

}  // namespace tav
