#include "customers/frmKeyboardAddress.h"

namespace tav {

using namespace forms;

namespace {
struct Key {
    int index;
    const char* caption;
    int width;
};
// The keys row by row, as on the on-screen keyboard (the ENTER key works here).
const std::vector<std::vector<Key>>& keyRows() {
    static const std::vector<std::vector<Key>> rows = {
        {{20, "1", 495}, {21, "2", 495}, {22, "3", 495}, {23, "4", 495}, {24, "5", 495},
         {25, "6", 495}, {26, "7", 495}, {27, "8", 495}, {28, "9", 495}, {29, "0", 495},
         {30, "-", 495}, {31, "=", 495}, {32, "<-BACKSPACE", 1455}},
        {{0, "Q", 495}, {1, "W", 495}, {2, "E", 495}, {3, "R", 495}, {4, "T", 495},
         {5, "Y", 495}, {6, "U", 495}, {7, "I", 495}, {10, "O", 495}, {9, "P", 495},
         {33, "[", 495}, {34, "]", 495}, {35, "\\", 495}, {49, "DELETE", 975}},
        {{8, "A", 495}, {11, "S", 495}, {12, "D", 495}, {13, "F", 495}, {14, "G", 495},
         {15, "H", 495}, {16, "J", 495}, {17, "K", 495}, {18, "L", 495}, {36, ";", 495},
         {37, "'", 495}, {19, "ENTER", 1215}},
        {{38, "Z", 495}, {39, "X", 495}, {40, "C", 495}, {41, "V", 495}, {42, "B", 495},
         {43, "N", 495}, {44, "M", 495}, {45, ",", 495}, {46, ".", 495}, {47, "?", 495}},
        {{48, " ", 3015}},
    };
    return rows;
}
}  // namespace

frmKeyboardAddress::frmKeyboardAddress(Application& app) : Form(app, "frmKeyboardAddress") {
    setCaption("Tavolena 5.0");
    setBorderStyle(3);
    setStartUpPosition(2);
    Move(0, 0, 9540, 7395);

    lblCustomerFound.Move(1320, 60, 4095, 285);
    lblCustomerFound.setForeColor(colors::Yellow);
    lblCustomerFound.setTransparent(true);

    struct Field {
        Label* label;
        const char* caption;
        TextBox* box;
        int maxLength;
    };
    const Field fields[] = {{&Label3, "Phone #", &phonenum, 7},
                            {&Label14, "Name", &nametxt, 24},
                            {&Label15, "Address", &address, 32},
                            {&Label1, "Address", &secaddress, 32},
                            {&Label16, "Comment", &comment, 32}};
    int top = 360;
    for (const Field& f : fields) {
        f.label->setCaption(f.caption);
        f.label->Move(120, top + 60, 1095, 285);
        f.box->Move(1320, top, 4095, 420);
        f.box->setMaxLength(f.maxLength);
        f.box->setFontSize(13.5);
        top += 540;
    }
    comment.setMultiLine(true);
    comment.setFontSize(8.25);
    comment.setForeColor(colors::Red);
    dbpushpic4.Move(5520, 360, 1095, 495);
    dbpushpic4.setBackColor(colors::ButtonFace);

    lstStreets.Move(6720, 360, 2655, 2700);
    lstStreets.setSorted(true);
    lstStreets.setFontSize(12);

    int y = 3240;
    for (const auto& row : keyRows()) {
        int x = 120;
        for (const Key& k : row) {
            CommandButton& b = butLetter(k.index);
            b.setCaption(k.caption);
            b.Move(x, y, k.width, 495);
            x += k.width + 60;
        }
        y += 555;
    }
    butLetter(48).setLeft(2160);

    Command2.setCaption("CANCEL");
    Command2.Move(5160, y, 1695, 555);
    Command1.setCaption("OK");
    Command1.Move(7080, y, 1695, 555);

    for (Control* c : controls()) {
        c->setFontName("MS Sans Serif");
        c->setFontBold(true);
    }
}

}  // namespace tav
