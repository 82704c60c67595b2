#include "bills/sales.h"

#include "platform/files/record_file.h"
#include "startup/program.h"

namespace tav {

using namespace forms;

sales::sales(Application& app) : Form(app, "sales") {
    setCaption("SALES REPORT");
    setBorderStyle(0);
    setControlBox(false);
    Move(0, 555, 11985, 8355);
    setBackColor(colors::Blue);

    Check1.Move(1560, 6000, 375, 255);
    Check1.setBackColor(colors::Blue);
    Label2.setCaption("Retrieve Watch");
    Label2.Move(120, 6050, 1335, 255);
    Label2.setForeColor(colors::Yellow);
    Label2.setBackColor(colors::Blue);
    Label2.setFontBold(true);

    Check1.Click = [this] { Check1_Click(); };
}

void sales::Form_Load() { loaded = true; }

// The switch is kept in record 1 of rtd.dat ("1" or "0", 3 characters) for every station.
void sales::Check1_Click() {
    Program& p = prog(*this);
    const bool on = Check1.Value() == 1;
    if (auto f = files::RecordFile::open(p.host(p.g.gDataDir + "rtd.dat"), 3)) {
        std::string rec(3, ' ');
        files::field::putText(rec, 0, 3, on ? "1" : "0");
        f->put(1, rec);
    }
    p.g.gRetrieveWatch = on ? 1 : 0;
}

}  // namespace tav
