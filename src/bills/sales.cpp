// The sales screen: its controls as laid out, the handlers' wiring, and the retrieve watch's
// switch. The report, the viewer and the retrieved-orders panel live in sales_report.cpp,
// sales_viewer.cpp and sales_retrieved.cpp.
#include "bills/sales.h"

#include "platform/files/record_file.h"
#include "program/program.h"

namespace tav {

using namespace forms;

namespace {
constexpr Color kScreenGreen = 0x00C000;  // the Close button
constexpr Color kLightGrey = 0xC0C0C0;    // the retrieved-orders panel
// The lowest byte is red and the highest blue, so 0x800000 is a dark blue and not a dark red.
constexpr Color kDarkBlue = 0x800000;     // the panel's title bar

// Sets only the look that the bordered labels share; position, alignment and any larger font are
// set by the caller afterwards.
void boxedLabel(Label& l, const Text& caption, Color fore, Color back) {
    l.setCaption(caption);
    l.setForeColor(fore);
    l.setBackColor(back);
    l.setBorderStyle(1);
    l.setFontBold(true);
}
}  // namespace

// Order matters here: the bold font goes to all controls first, so that a later line can take it
// back for one of them, and the Click handlers are attached last, when the layout is complete.
sales::sales(Application& app) : Form(app, "sales") {
    setCaption("SALES REPORT");
    setBorderStyle(0);
    setControlBox(false);
    Move(0, 555, 11985, 8355);
    setBackColor(colors::Blue);

    // Every control takes the screen's font, "MS Sans Serif" 8.25 bold.
    for (Control* c : controls()) c->setFontBold(true);

    // The report.
    DBPUSH1.setCaption("Close");
    DBPUSH1.setStyle(1);
    DBPUSH1.setBackColor(kScreenGreen);
    DBPUSH1.Move(10440, 7440, 1215, 495);
    boxedLabel(Label3, "DELIVERY", colors::Yellow, colors::Blue);
    Label3.setAlignment(2);
    // Move takes left, top, width and height. This heading has the left edge and width of the
    // delivery list below it and must move with it.
    Label3.Move(4680, 960, 4695, 255);
    boxedLabel(Label10, "Bill #", colors::Yellow, colors::Blue);
    Label10.Move(4680, 600, 495, 255);
    boxedLabel(Label12, "Total # of deliveries", colors::Yellow, colors::Blue);
    Label12.Move(7080, 600, 2205, 255);
    delivery.Move(4680, 1200, 4695, 3540);
    boxedLabel(Label6, "SALES $", colors::White, colors::Magenta);
    Label6.Move(4680, 4800, 855, 255);
    boxedLabel(DELIVERYSALES, "", colors::White, colors::Magenta);
    DELIVERYSALES.setAlignment(1);
    // Starts 15 before Label6 ends (4680 + 855 = 5535), so the two borders overlap and the pair
    // looks like one box. Label7 and TOTALSALESLABEL meet in the same way.
    DELIVERYSALES.Move(5520, 4800, 735, 255);
    // Both amounts start hidden, so no sales figure shows when the screen first comes up.
    DELIVERYSALES.setVisible(false);
    hidesales.setCaption("Show Sales");
    hidesales.Move(4680, 5115, 1335, 375);
    walkin.setCaption("Walk in");
    walkin.Move(6120, 5115, 975, 375);
    pickup.setCaption("Pick up");
    pickup.Move(7080, 5115, 975, 375);
    deliverybutton.setCaption("Delivery");
    deliverybutton.Move(8040, 5115, 975, 375);
    boxedLabel(Label7, "TOTAL SALES $", colors::White, colors::Magenta);
    Label7.setFontSize(12);
    Label7.Move(4680, 5640, 2055, 375);
    boxedLabel(TOTALSALESLABEL, "", colors::White, colors::Magenta);
    TOTALSALESLABEL.setFontSize(12);
    TOTALSALESLABEL.setAlignment(1);
    TOTALSALESLABEL.Move(6720, 5640, 1215, 375);
    TOTALSALESLABEL.setVisible(false);

    // The bill viewer. Its boxes are disabled: the user can neither type in them nor focus them.
    boxedLabel(Label1, "BILL VIEWER", colors::Yellow, colors::Blue);
    Label1.setAlignment(2);
    Label1.Move(600, 0, 1815, 255);
    EsCommand1.setCaption("<--");
    EsCommand1.Move(480, 360, 735, 375);
    EsCommand2.setCaption("-->");
    EsCommand2.Move(1560, 360, 735, 375);
    boxedLabel(Label13, "Bill #", colors::Yellow, colors::Blue);
    Label13.setFontSize(9.75);
    Label13.Move(960, 840, 1215, 255);
    Text2.setMultiLine(true);
    Text2.setEnabled(false);
    Text2.Move(120, 1200, 3015, 4695);
    Text3.setMultiLine(true);
    Text3.setAlignment(1);
    Text3.setEnabled(false);
    // The same top and height as Text2 keep the rows of the two boxes level; change them together.
    Text3.Move(3240, 1200, 735, 4695);

    // The retrieve watch and the retrieved-orders panel.
    Check1.Move(1560, 6000, 375, 255);
    Check1.setBackColor(colors::Blue);
    Label2.setCaption("Retrieve Watch");
    Label2.Move(120, 6050, 1335, 255);
    Label2.setForeColor(colors::Yellow);
    Label2.setBackColor(colors::Blue);
    Command1.setCaption("View");
    Command1.Move(1920, 6000, 735, 255);
    Picture1.setBackColor(kLightGrey);
    Picture1.Move(4320, 600, 6255, 5775);
    // The panel spans 4320 to 10575 across and 600 to 6375 down, so once visible it lies over the
    // whole report area. The screen's own Close button, at 7440, stays clear below it.
    Picture1.setVisible(false);
    // Inside the container, positions count from the panel's corner: Label4 at 0, 0 is the panel's
    // top left, not the screen's. These controls also hide and show with Picture1.
    for (Control* c : std::initializer_list<Control*>{&Label4, &List1, &txtRetrievedOrder, &Command4,
                                                      &Command2, &Command3})
        c->setContainer(&Picture1);
    Label4.setCaption(" RETRIEVED ORDERS");
    Label4.setForeColor(colors::White);
    Label4.setBackColor(kDarkBlue);
    Label4.Move(0, 0, 6375, 255);
    List1.Move(120, 360, 6015, 1785);
    txtRetrievedOrder.setMultiLine(true);
    txtRetrievedOrder.setFontName("Courier");
    txtRetrievedOrder.setFontSize(9.75);
    // Undoes the bold given to every control at the top; it has no effect if moved above that
    // loop.
    txtRetrievedOrder.setFontBold(false);
    txtRetrievedOrder.Move(120, 2280, 6015, 2775);
    Command4.setCaption("Clear");
    Command4.Move(3480, 5280, 735, 375);
    Command2.setCaption("Print");
    Command2.Move(4320, 5280, 735, 375);
    Command3.setCaption("Close");
    Command3.Move(5400, 5280, 735, 375);

    // The focus lands on Close when the screen comes up, never on the watch's switch.
    int tab = 0;
    // The list order is the tab order: DBPUSH1 gets 0 and Check1 gets 8. A control inserted here
    // shifts those after it, and DBPUSH1 must stay first to receive the opening focus.
    for (Control* c : std::initializer_list<Control*>{&DBPUSH1, &EsCommand1, &EsCommand2, &hidesales,
                                                      &walkin, &pickup, &deliverybutton, &delivery,
                                                      &Check1, &Command1, &List1, &txtRetrievedOrder,
                                                      &Command4, &Command2, &Command3})
        c->setTabIndex(tab++);

    // The handlers capture this, so they are valid only while this form object exists at the same
    // address.
    DBPUSH1.Click = [this] { DBPUSH1_Click(); };
    hidesales.Click = [this] { hidesales_Click(); };
    // The text must equal the order type as the bills carry it, blank included: the order entry
    // and recall code compare with the same "WALK IN", "PICK UP" and "DELIVERY".
    walkin.Click = [this] { ListOrdersOfType("WALK IN"); };
    pickup.Click = [this] { ListOrdersOfType("PICK UP"); };
    deliverybutton.Click = [this] { ListOrdersOfType("DELIVERY"); };
    EsCommand1.Click = [this] { EsCommand1_Click(); };
    EsCommand2.Click = [this] { EsCommand2_Click(); };
    Check1.Click = [this] { Check1_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    List1.Click = [this] { List1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
}

void sales::Form_Load() { loaded = true; }

// The switch is kept in record 1 of rtd.dat ("1" or "0", 3 characters) for every station.
void sales::Check1_Click() {
    Program& p = prog(*this);
    // Any value of the box other than 1 counts as off.
    const bool on = Check1.Value() == 1;
    // The record length 3 is RetrieveWatchRecord::kLength; the buffer below has to be the same
    // size.
    if (auto f = files::RecordFile::open(p.host(p.g.gDataDir + "rtd.dat"), 3)) {
        std::string rec(3, ' ');
        files::field::putText(rec, 0, 3, on ? "1" : "0");
        f->put(1, rec);
    }
    // Set whether or not the file could be opened, so this station follows the box at once:
    // RetrieveOrder logs a recall only while this is 1.
    p.g.gRetrieveWatch = on ? 1 : 0;
}

}  // namespace tav
