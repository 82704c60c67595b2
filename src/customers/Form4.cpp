#include "customers/Form4.h"

#include "startup/program.h"
#include "startup/startup.h"

namespace tav {

using namespace forms;

namespace {
constexpr Color kPanelColor = 0xFF8080;  // light blue

void place(Control& c, int left, int top, int width, int height, const Text& caption = {}) {
    c.Move(left, top, width, height);
    if (!caption.empty()) c.setCaption(caption);
}

void boldLabel(Label& l, Color back) {
    l.setFontBold(true);
    l.setBackColor(back);
    l.setTransparent(true);
}
}  // namespace

Form4::Form4(Application& app) : Form(app, "Form4") {
    setBorderStyle(0);
    setControlBox(false);
    setCaption("");
    Move(2040, 1650, 8070, 4080);
    setBackColor(kPanelColor);
    setKeyPreview(true);
    setShowInTaskbar(false);

    // Order type buttons with their key labels underneath.
    place(dbpush4, 120, 120, 1335, 615, "Walkin");
    place(dbpush5, 1575, 120, 1335, 615, "Pickup");
    place(dbpush6, 3030, 120, 1335, 615, "Delivery");
    for (CommandButton* b : {&dbpush4, &dbpush5, &dbpush6}) {
        b->setStyle(1);
        b->setFontBold(true);
        b->setFontSize(12);
    }
    dbpush4.setBackColor(colors::Green);
    dbpush5.setBackColor(colors::Yellow);
    dbpush6.setBackColor(colors::Cyan);
    place(walkin(0), 120, 765, 1335, 255, "1");
    place(pckup(1), 1575, 765, 1335, 255, "2");
    place(delivery(2), 3030, 765, 1335, 255, "3");
    for (Label* l : {&walkin(0), &pckup(1), &delivery(2)}) {
        l->setAlignment(2);
        boldLabel(*l, kPanelColor);
    }

    // The focus catcher: tiny and coloured as the panel, but able to take the focus.
    place(txtFocusMonitor, 4470, 120, 180, 285);
    txtFocusMonitor.setBackColor(kPanelColor);
    txtFocusMonitor.setForeColor(kPanelColor);
    txtFocusMonitor.setTabIndex(0);

    place(Label17, 4740, 120, 2115, 375);
    Label17.setFontSize(13.5);
    boldLabel(Label17, kPanelColor);
    Label17.setForeColor(colors::Red);
    place(cancel, 6960, 120, 975, 495, "&Clear");
    cancel.setFontBold(true);

    place(Label8, 4740, 555, 615, 255, "Bill #");
    boldLabel(Label8, kPanelColor);
    place(billnumberlabel, 5400, 555, 735, 255);
    boldLabel(billnumberlabel, kPanelColor);
    place(Label2, 4740, 840, 1215, 255, "Elapsed Time");
    boldLabel(Label2, kPanelColor);
    Label2.setVisible(false);
    place(Label4, 6000, 840, 1935, 255);
    boldLabel(Label4, kPanelColor);
    Label4.setVisible(false);

    // Recall by bill or telephone number.
    place(Retrieve, 120, 1140, 1095, 375, "&Retrieve");
    Retrieve.setFontBold(true);
    place(Text2, 1320, 1140, 1095, 375);
    Text2.setMaxLength(8);
    Text2.setBackColor(colors::White);
    place(Label19, 2520, 1200, 2415, 255, "Customer Found !!!");
    boldLabel(Label19, kPanelColor);
    Label19.setForeColor(colors::Red);
    Label19.setVisible(false);

    // Customer fields.
    place(Label3, 120, 1680, 1095, 285, "Phone #");
    place(phonenum, 1320, 1620, 1575, 375);
    phonenum.setMaxLength(8);
    place(dbpushpic4, 3000, 1620, 1095, 375, "Search");
    dbpushpic4.setFontBold(true);
    place(lblViewLastOrder, 4200, 1620, 180, 375, "+");
    place(Label5, 4380, 1620, 300, 375, "...");
    place(Label14, 120, 2160, 1095, 285, "Name");
    place(nametxt, 1320, 2100, 3000, 375);
    nametxt.setMaxLength(24);
    place(Label20, 4380, 2160, 600, 255, "ORDER #");
    place(pcalls, 4980, 2160, 375, 255);
    place(Label15, 120, 2640, 1095, 285, "Address");
    place(address, 1320, 2580, 3000, 375);
    address.setMaxLength(32);
    place(lblAddStreetName, 4380, 2580, 180, 375, "+");
    place(lblDotDotDot, 4560, 2580, 300, 375, "...");
    place(picGoogleMaps, 4860, 2580, 495, 375);
    picGoogleMaps.setBackColor(colors::White);
    place(Label1, 120, 3120, 1095, 285, "Address");
    place(secaddress, 1320, 3060, 3000, 375);
    secaddress.setMaxLength(32);
    place(Command1, 120, 3540, 1095, 375, "Comment");
    Command1.setFontBold(true);
    place(comment, 1320, 3540, 3000, 375);
    comment.setBorderStyle(1);
    comment.setBackColor(colors::White);
    comment.setForeColor(colors::Red);
    place(dbpushok, 4380, 3060, 975, 855, "Ok");
    dbpushok.setStyle(1);
    dbpushok.setBackColor(colors::Green);
    dbpushok.setFontBold(true);
    dbpushok.setFontSize(13.5);
    for (Label* l : {&Label3, &Label14, &Label15, &Label1, &Label20, &pcalls, &lblViewLastOrder,
                     &Label5, &lblAddStreetName, &lblDotDotDot}) {
        boldLabel(*l, kPanelColor);
    }
    for (TextBox* t : {&phonenum, &nametxt, &address, &secaddress}) {
        t->setFontSize(12);
        t->setFontBold(true);
        t->setBackColor(colors::White);
    }

    // Street list and the clock above it.
    place(Label18, 5400, 1140, 2550, 255);
    boldLabel(Label18, kPanelColor);
    place(List3, 5400, 1440, 2550, 1560);
    List3.setSorted(true);
    List3.setBackColor(colors::White);

    // Payment: CASH and the four cards, each with its picture.
    place(Option1, 5460, 3090, 975, 315, "CASH");
    Option1.setFontBold(true);
    place(radInterac, 6600, 3120, 255, 255);
    place(interac, 6900, 3060, 615, 375);
    place(VISA, 5460, 3570, 255, 255);
    place(Picture1, 5730, 3510, 495, 375);
    place(MASTERCARD, 6300, 3570, 255, 255);
    place(Picture2, 6570, 3510, 495, 375);
    place(AMEX, 7110, 3570, 255, 255);
    place(Picture3, 7380, 3510, 495, 375);
    for (OptionButton* o : {&Option1, &VISA, &MASTERCARD, &AMEX, &radInterac}) o->setBackColor(kPanelColor);
    for (PictureBox* p : {&Picture1, &Picture2, &Picture3, &interac}) {
        p->setBackColor(colors::White);
        p->setBorderStyle(0);
    }

    TIMETIMER.setInterval(65000);
    TIMETIMER.setTimerEnabled(true);

    Option1.Click = [this] { Option1_Click(); };
    TIMETIMER.TimerEvent = [this] { TIMETIMER_Timer(); };
}

void Form4::Option1_Click() {}

// The clock above the street list, while the panel waits for an order type.
void Form4::TIMETIMER_Timer() {
    if (Visible() && Label17.Caption().empty()) Label18.setCaption(PanelClockText(app().now()));
}

}  // namespace tav
