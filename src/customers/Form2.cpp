#include "customers/Form2.h"

#include "startup/program.h"

namespace tav {

using namespace forms;

namespace {
void place(Control& c, int left, int top, int width, int height, const Text& caption = {}) {
    c.Move(left, top, width, height);
    if (!caption.empty()) c.setCaption(caption);
}
}  // namespace

Form2::Form2(Application& app) : Form(app, "Form2") {
    setBorderStyle(0);
    setControlBox(false);
    Move(0, 570, 11985, 7980);
    setBackColor(colors::Blue);

    place(Label1, 240, 240, 2415, 255, "Database's");
    place(labelname, 240, 600, 1455, 375, "Name.mdb");
    place(Label13, 240, 1080, 1455, 375, "Name744.mdb");
    place(Label14, 240, 1560, 1455, 375, "Name748.mdb");
    place(Label15, 240, 2040, 1455, 375, "Name749.mdb");
    labelname.setBackColor(colors::Cyan);
    for (Label* l : {&Label13, &Label14, &Label15}) l->setBackColor(colors::Blue);
    for (Label* l : {&labelname, &Label13, &Label14, &Label15}) {
        l->setBorderStyle(1);
        l->setFontBold(true);
        l->setAlignment(2);
    }

    place(Label3, 2040, 600, 1095, 285, "Phone #");
    place(Label4, 2040, 960, 1095, 285, "Name");
    place(Label5, 2040, 1320, 1095, 285, "Address");
    place(Label6, 2040, 1680, 1095, 285, "Comment");
    place(Label7, 3240, 600, 3615, 285);
    place(Label8, 3240, 960, 3615, 285);
    place(Label9, 3240, 1320, 3615, 285);
    place(Label10, 3240, 1680, 3615, 285);
    for (Label* l : {&Label3, &Label4, &Label5, &Label6, &Label1}) {
        l->setForeColor(colors::Yellow);
        l->setBackColor(colors::Blue);
        l->setFontBold(true);
    }
    for (Label* l : {&Label7, &Label8, &Label9, &Label10}) {
        l->setBackColor(colors::White);
        l->setBorderStyle(1);
    }

    place(Label11, 2040, 2160, 1455, 285, "# of Customers");
    place(Label12, 3600, 2160, 1095, 285);
    place(butDelete, 2040, 2640, 1335, 495, "Delete");
    place(Command1, 240, 3600, 1935, 495, "Clean Databases");
    place(Command2, 240, 4200, 1935, 495, "Search for");
    place(Text2, 2280, 4305, 2415, 285);
    Text2.setMaxLength(15);
    place(Command3, 240, 4800, 1935, 495, "Customer Count");
    place(Command4, 240, 5400, 1935, 495, "Print Report");

    place(PLEASEWAIT, 4200, 2880, 3615, 2295);
    PLEASEWAIT.setVisible(false);
    waitmessage.setContainer(&PLEASEWAIT);
    place(waitmessage, 120, 960, 3375, 375);
    waitmessage.setForeColor(colors::Red);

    place(searchresults, 2400, 1200, 6975, 5055);
    searchresults.setVisible(false);
    for (Control* c : std::initializer_list<Control*>{&List2, &Label20, &Command5, &Command6})
        c->setContainer(&searchresults);
    place(Label20, 120, 120, 6735, 285, "SEARCH RESULTS");
    place(List2, 120, 480, 6735, 3855);
    List2.setFontName("Courier New");
    place(Command5, 3960, 4440, 1215, 495, "Print");
    place(Command6, 5400, 4440, 1215, 495, "Ok");

    place(Label16, 7920, 240, 1815, 255, "Street List");
    place(Label2, 9840, 240, 1095, 255);
    place(List1, 7920, 600, 3735, 4995);
    List1.setSorted(true);
    List1.setFontName("Courier New");
    place(Label17, 7920, 5760, 2415, 255, "Street name to add");
    place(Text1, 7920, 6060, 2415, 285);
    Text1.setMaxLength(20);
    place(Command8, 10440, 6000, 1215, 375, "Add");
    place(Command7, 10440, 6480, 1215, 375, "Delete");
    place(form2ok, 10440, 7200, 1215, 495, "Close");
}

// The screen opens on the local customer database.
void Form2::Form_Load() {
    Program& p = prog(*this);
    const std::string file = p.g.gLocalDir + "name.mdb";
    Data1.setDatabaseName(p.host(file));
    Data1.setDisplayName(file);
    Data1.setRecordSource("name");
    Data1.Refresh();
}

}  // namespace tav
