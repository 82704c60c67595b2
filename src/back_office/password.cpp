#include "back_office/password.h"

namespace tav {

using namespace forms;

password::password(Application& app) : Form(app, "password") {
    setCaption("Password");
    setBorderStyle(3);
    Move(2910, 3210, 4200, 1410);
    setBackColor(colors::ButtonFace);

    Label1.setCaption("Enter Password");
    Label1.Move(120, 240, 1455, 285);
    Label1.setBorderStyle(1);
    Text1.Move(1560, 240, 855, 285);
    Text1.setPasswordChar('*');
    passwordok.setCaption("Ok");
    passwordok.Move(3000, 240, 1095, 495);
    passwordok.setStyle(1);
    passwordok.setBackColor(colors::Red);
    EsCommand2.setCaption("Cancel");
    EsCommand2.Move(3000, 840, 1095, 495);
    EsCommand2.setStyle(1);
    EsCommand2.setBackColor(colors::Green);
    for (Control* c : controls()) c->setFontBold(true);
}

}  // namespace tav
