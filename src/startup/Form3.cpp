#include "startup/Form3.h"

namespace tav {

using namespace forms;

Form3::Form3(Application& app) : Form(app, "Form3") {
    setCaption("Loading Please Wait...");
    setBorderStyle(0);
    setShowInTaskbar(false);
    setStartUpPosition(2);
    setControlBox(false);
    Move(0, 0, 4215, 2775);
    setBackColor(colors::Black);

    Label3.setCaption("Tavolena Pro 5.0");
    Label3.Move(120, 480, 3975, 615);
    Label3.setAlignment(2);
    Label3.setFontName("MS Sans Serif");
    Label3.setFontSize(24);
    Label3.setFontBold(true);
    Label3.setForeColor(colors::Blue);
    Label3.setBackColor(colors::Black);

    Label1.setCaption("Loading Please Wait...");
    Label1.Move(120, 1320, 3975, 375);
    Label1.setAlignment(2);
    Label1.setFontSize(12);
    Label1.setFontBold(true);
    Label1.setForeColor(colors::Yellow);
    Label1.setBackColor(colors::Black);

    Label2.Move(120, 2400, 3975, 255);
    Label2.setAlignment(2);
    Label2.setForeColor(colors::White);
    Label2.setBackColor(colors::Black);

    // Four red lines along the edges.
    const int w = 4215 - 15, h = 2775 - 15;
    Line1.setPoints(0, 0, w, 0);
    Line2.setPoints(w, 0, w, h);
    Line3.setPoints(0, h, w, h);
    Line4.setPoints(0, 0, 0, h);
    for (Line* l : {&Line1, &Line2, &Line3, &Line4}) {
        l->setBorderColor(colors::Red);
        l->setBorderWidth(10);
    }
}

}  // namespace tav
