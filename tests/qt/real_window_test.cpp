// The program in a real X server, as counter staff use it: taps and keys are real input sent
// through the X server (xdotool), with or without a window manager, and what is checked is what
// the server shows. These tests run only in such a server (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <map>
#include <memory>
#include <string>

#include "customers/Form4.h"
#include "platform/forms/user_input.h"
#include "order_screen/Form1.h"
#include "qt/front_end.h"
#include "qt/qt_host.h"
#include "qt/widgets.h"
#include "qt_app.h"
#include "support/program_fixture.h"

namespace tav::test {
namespace {

// One xdotool command; the X server delivers its input to whatever window it reaches.
void xdo(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(p.waitForFinished(20000)) << "xdotool " << args.join(' ').toStdString();
    ASSERT_EQ(p.exitCode(), 0) << "xdotool " << args.join(' ').toStdString() << ": "
                               << p.readAllStandardError().toStdString();
}

void tapAt(QPoint global) {
    // The server takes the move before the click. (No --sync: it waits in vain when the
    // pointer is there already.)
    xdo({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
    settle(100);
}

void tapOn(QWidget* w, QPoint local) {
    ASSERT_NE(w, nullptr);
    tapAt(w->mapToGlobal(local));
}

void tapOn(QWidget* w) {
    ASSERT_NE(w, nullptr);
    tapOn(w, w->rect().center());
}

void typeKeys(const QString& text) {
    xdo({"type", "--delay", "40", text});
    settle(100);
}

void pressKey(const QString& key) {
    xdo({"key", key});
    settle(100);
}

// The window shows on the screen as it is drawn now: nothing lies over it and its pixels are
// not stale. Waits a little for the window system.
bool showsAsDrawn(QWidget* w) {
    return waitFor([w] {
        if (!w || !w->isVisible()) return false;
        const QImage drawn = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return onScreen(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())) == drawn;
    }, 3000);
}

// The pixels of a text row that are no background: their height and their rightmost column.
struct Ink {
    int height = 0;
    int right = -1;
};
Ink inkOf(const QImage& row) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x) ++counts[row.pixel(x, y)];
    QRgb back = 0;
    int most = -1;
    for (auto [c, n] : counts)
        if (n > most) most = n, back = c;
    auto far = [back](QRgb c) {
        return std::abs(qRed(c) - qRed(back)) + std::abs(qGreen(c) - qGreen(back)) + std::abs(qBlue(c) - qBlue(back)) > 200;
    };
    int top = -1, bottom = -1;
    Ink ink;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x)
            if (far(row.pixel(x, y))) {
                if (top < 0) top = y;
                bottom = y;
                ink.right = std::max(ink.right, x);
            }
    ink.height = top < 0 ? 0 : bottom - top + 1;
    return ink;
}

class RealWindow : public ProgramFixture {
protected:
    void SetUp() override {
        needApplication();
        if (!onRealX()) GTEST_SKIP() << "needs a real X server";
        qt::program_end::reset();
        QApplication::setCursorFlashTime(0);  // a blinking caret would make two pictures differ
        layOutDemoShop();
        setNow("2026-05-14 18:05");
        platform.host = &qtHost;
        fe = std::make_unique<qt::FrontEnd>(p());
        qtHost.setFrontEnd(fe.get());
        // A message box no test waits for fails the test and is closed, so nothing hangs.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(m); box && !expectingBox) {
                ADD_FAILURE() << "message box: " << box->text().toStdString() << ": "
                              << box->informativeText().toStdString();
                box->done(0);
            } else if (auto* in = qobject_cast<QInputDialog*>(m)) {
                ADD_FAILURE() << "input box: " << in->labelText().toStdString();
                in->reject();
            }
        });
        watchdog.start(300);
        ASSERT_TRUE(start());
        fe->flush();
        ASSERT_TRUE(waitFor([this] { return exposed("Form4"); })) << "the customer panel does not come up";
        settle(300);
    }
    void TearDown() override {
        watchdog.stop();
        if (onRealX()) ProgramFixture::TearDown();
        fe.reset();
        qt::program_end::reset();
    }

    QWidget* window(const char* form) { return fe->window(*p().formByName(form)); }
    bool exposed(const char* form) {
        QWidget* w = window(form);
        return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
    }
    template <class W = QWidget>
    W* find(const char* form, const char* name) {
        QWidget* win = window(form);
        W* w = win ? win->findChild<W*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << form << "." << name;
        return w;
    }
    void tap(const char* form, const char* name) {
        QWidget* w = find(form, name);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible() && w->isEnabled()) << form << "." << name << " cannot be touched";
        tapOn(w);
    }
    // A tap on the order screen where no window lies over it (its bottom right corner).
    void tapTheOrderScreenBeside(QWidget* over) {
        const QRect client = fe->mainClientRect();
        const QPoint at(client.right() - 12, client.bottom() - 12);
        ASSERT_FALSE(over->frameGeometry().contains(at));
        tapAt(at);
    }

    // Runs trigger, which brings up a message box, and act on the box once the server shows it;
    // true when the box came and is gone again.
    bool onMessageBox(const std::function<void()>& trigger, const std::function<void(QMessageBox*)>& act) {
        bool seen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || seen || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
            seen = true;
            watch.stop();
            act(box);
        });
        watch.start(50);
        expectingBox = true;
        trigger();
        const bool done = waitFor([&] { return seen && !QApplication::activeModalWidget(); });
        watch.stop();
        expectingBox = false;
        return done;
    }

    qt::ClockedQtHost qtHost{clock};
    std::unique_ptr<qt::FrontEnd> fe;
    QTimer watchdog;
    bool expectingBox = false;
};

TEST_F(RealWindow, TheStreetListDrawsTheModelsRowsAndATapPicksTheRowShown) {
    Form4& f4 = p().form<Form4>();
    tap("Form4", "dbpush6");
    typeKeys("5569999");
    pressKey("Return");
    ASSERT_TRUE(waitFor([&] { return f4.Label17.Caption() == "DELIVERY"; }));
    tap("Form4", "address");
    ASSERT_TRUE(waitFor([&] { return p().focused() == &f4.address; }));

    auto* list = find<QListWidget>("Form4", "List3");
    ASSERT_NE(list, nullptr);
    const forms::ListBox& model = f4.List3;
    // The letters scroll the list; then the rows the server shows are the model's from its
    // TopIndex on, drawn anew.
    typeKeys("12 ALD");
    ASSERT_TRUE(waitFor([&] { return model.TopIndex() > 0 && model.List(model.TopIndex()).rfind("ALD", 0) == 0; }))
        << "TopIndex " << model.TopIndex();
    EXPECT_TRUE(showsAsDrawn(list->viewport())) << "the street list shows stale rows";
    const int rowPx = list->visualItemRect(list->item(0)).height();
    for (int k = 0; k < model.visibleRows(); ++k) {
        const QModelIndex at = list->indexAt(QPoint(4, k * rowPx + rowPx / 2));
        ASSERT_TRUE(at.isValid()) << "row " << k;
        EXPECT_EQ(at.row(), model.TopIndex() + k);
        EXPECT_EQ(at.data().toString().toStdString(), model.List(model.TopIndex() + k));
    }

    // The second row shown is the one a tap picks.
    const std::string shown = list->indexAt(QPoint(4, rowPx + rowPx / 2)).data().toString().toStdString();
    tapOn(list->viewport(), QPoint(list->viewport()->width() / 2, rowPx + rowPx / 2));
    ASSERT_TRUE(waitFor([&] { return f4.address.Text() != "12 ALD"; }));
    EXPECT_EQ(f4.address.Text(), "12 " + shown + " ");
    EXPECT_EQ(find<QLineEdit>("Form4", "address")->text().toStdString(), "12 " + shown + " ");
}

TEST_F(RealWindow, ThePanelKeepsTheKeyboardWhenTheOrderScreenIsTapped) {
    Form4& f4 = p().form<Form4>();
    QWidget* panel = window("Form4");
    tap("Form4", "dbpush6");
    ASSERT_TRUE(waitFor([&] { return p().focused() == &f4.phonenum; }));

    // The tap lands on the disabled order screen: the panel stays over it and keeps the keys.
    tapTheOrderScreenBeside(panel);
    EXPECT_TRUE(showsAsDrawn(panel)) << "the order screen came over the panel";
    EXPECT_TRUE(waitFor([&] { return panel->isActiveWindow(); })) << "the panel lost the keyboard";
    typeKeys("5551234");
    pressKey("Return");
    EXPECT_TRUE(waitFor([&] { return f4.nametxt.Text() == "MARIA ROSSI"; })) << "phone " << f4.phonenum.Text();
    EXPECT_EQ(f4.address.Text(), "42 HARBOUR RD");
    EXPECT_TRUE(showsAsDrawn(panel));
}

TEST_F(RealWindow, ThePasswordPromptAndItsMessageBoxStayOverTheScreensAndShowTheTitle) {
    Form4& f4 = p().form<Form4>();
    g().gRetrievePasswordRequired = "yes";  // the shop asks the recall password
    tap("Form4", "Retrieve");
    ASSERT_TRUE(waitFor([this] { return exposed("password"); })) << "no password prompt";
    QWidget* prompt = window("password");
    auto* typed = p().findControl("password.Text1");
    ASSERT_NE(typed, nullptr);
    ASSERT_TRUE(waitFor([&] { return p().focused() == typed; }));

    tapTheOrderScreenBeside(prompt);
    EXPECT_TRUE(showsAsDrawn(prompt)) << "the order screen came over the password prompt";
    EXPECT_TRUE(waitFor([&] { return prompt->isActiveWindow(); })) << "the prompt lost the keyboard";

    // A wrong password: the message box, with its title as a heading inside it, stays over the
    // screens when the order screen is tapped, and Enter answers it.
    const bool answered = onMessageBox(
        [&] {
            typeKeys("0000");
            EXPECT_TRUE(waitFor([&] { return static_cast<forms::TextBox*>(typed)->Text() == "0000"; }));
            pressKey("Return");
        },
        [&](QMessageBox* box) {
            EXPECT_EQ(box->text(), "PASSWORD ERROR");
            EXPECT_EQ(box->informativeText(), "Incorrect PassWord");
            auto* heading = box->findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(heading, nullptr);
            EXPECT_TRUE(showsAsDrawn(heading)) << "the title is not seen";
            for (QAbstractButton* b : box->buttons()) EXPECT_GE(b->height(), 60) << "a small button";
            saveScreenShot(*fe, "message-box");
            tapTheOrderScreenBeside(box);
            EXPECT_TRUE(showsAsDrawn(box)) << "the order screen came over the message box";
            EXPECT_TRUE(waitFor([&] { return box->isActiveWindow(); })) << "the message box lost the keyboard";
            pressKey("Return");
            EXPECT_TRUE(waitFor([&] { return !box->isVisible(); })) << "Enter did not answer the box";
        });
    EXPECT_TRUE(answered) << "no message box";

    // Back at the prompt, which has the keyboard again; Cancel leaves it for the panel.
    EXPECT_TRUE(waitFor([&] { return p().focused() == typed && prompt->isActiveWindow(); }));
    EXPECT_EQ(static_cast<forms::TextBox*>(typed)->Text(), "");
    tap("password", "EsCommand2");
    EXPECT_TRUE(waitFor([&] { return !prompt->isVisible() && window("Form4")->isActiveWindow(); }));
    EXPECT_TRUE(f4.Visible());
}

TEST_F(RealWindow, EveryOrderLineShowsWholeAtOneReadableSize) {
    Form1& f1 = p().form<Form1>();
    tap("Form4", "dbpush4");
    tap("Form4", "dbpushok");
    ASSERT_TRUE(waitFor([&] { return f1.Enabled() && !exposed("Form4"); }));
    tap("Form1", "DBPUSH1(2)");  // LARGE
    tap("Form1", "misc");
    auto* misc = find<QListWidget>("Form1", "Combo1");
    ASSERT_TRUE(waitFor([&] { return misc->isVisible(); }));
    ASSERT_EQ(misc->item(0)->text().trimmed(), "WELL DONE");
    tapOn(misc->viewport(), misc->visualItemRect(misc->item(0)).center());
    ASSERT_TRUE(waitFor([&] { return f1.List2.ListCount() == 2; })) << f1.List2.ListCount();
    auto* lines = find<QListWidget>("Form1", "List2");
    ASSERT_NE(lines, nullptr);
    auto row = [&](int i) {
        // The row less its last pixels, where the price list's frame overlaps it.
        const QRect r = lines->visualItemRect(lines->item(i)).adjusted(0, 0, -3, 0);
        return inkOf(onScreen(QRect(lines->viewport()->mapToGlobal(r.topLeft()), r.size())));
    };
    settle(200);
    const Ink alone = row(0);
    ASSERT_GT(alone.height, 6) << "nothing drawn";

    // Item names as long as the name field, one padded to it, and the texts typed on the
    // keyboard for a line.
    const char* texts[] = {"ROASTED GARLIC PESTO", "GREEN PEPPERS       ", "PLATES & NAPKINS", "CALL ON ARRIVAL"};
    for (const char* t : texts) f1.AddOrderLine(t, "1.25");
    fe->flush();
    ASSERT_EQ(lines->count(), 6);
    settle(300);
    const int edge = lines->visualItemRect(lines->item(0)).width() - 3;
    const Ink large = row(0);
    for (int i = 0; i < lines->count(); ++i) {
        const Ink ink = row(i);
        const std::string text = lines->item(i)->text().toStdString();
        // Whole: the text ends before the list's edge, with background after it.
        EXPECT_LT(ink.right, edge - 2) << text << " is cut at the list's edge (" << screenSize() << ")";
        // One size for every row, and a readable one.
        EXPECT_EQ(ink.height, large.height) << text;
        EXPECT_GE(ink.height, 7) << text << " shrank below a readable size";
    }
    saveScreenShot(*fe, "order-lines");
}

TEST_F(RealWindow, TheBackOfficeScreensCoverTheOrderScreenToItsRightEdge) {
    const QRect client = fe->mainClientRect();
    for (const char* name : {"sales", "drivercash", "saleshis", "Form2"}) {
        forms::Form* f = p().formByName(name);
        ASSERT_NE(f, nullptr) << name;
        f->Show();
        fe->flush();
        ASSERT_TRUE(waitFor([&] { return exposed(name); })) << name;
        settle(200);
        QWidget* w = window(name);
        EXPECT_GE(w->geometry().right(), client.right()) << name << " leaves the order screen's right edge showing";
        // What the server shows there is the screen's own colour, top to bottom.
        const QRect strip(client.right() - 3, w->geometry().top(), 3, w->geometry().height());
        const QImage shown = onScreen(strip);
        const QColor own = w->palette().color(QPalette::Window);
        int others = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) others += QColor(shown.pixel(x, y)) != own;
        EXPECT_EQ(others, 0) << name << ": the order screen shows at its right edge";
        if (std::string(name) == "drivercash") saveScreenShot(*fe, "driver-cash-out");
        f->Hide();
        fe->flush();
    }
}

// Minimises a window through the window manager, as a title-bar button or a key of it does
// (without one, nobody takes the request and the window stays).
void minimise(QWidget* w) {
    ASSERT_NE(w, nullptr);
    xdo({"windowminimize", QString::number(w->winId())});
    settle(300);
}

// The window is up again at once, drawn over what it lay over, and has the keyboard.
void expectBackWithTheKeyboard(QWidget* w, const char* what) {
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(waitFor([w] {
        return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() &&
               !(w->windowState() & Qt::WindowMinimized) && w->isActiveWindow();
    }, 3000)) << what << " stays minimised or without the keyboard";
    EXPECT_TRUE(showsAsDrawn(w)) << what << " is not drawn, or lies below another window";
}

TEST_F(RealWindow, AMinimisedWindowComesBackAtOnceWithTheKeyboard) {
    Form4& f4 = p().form<Form4>();
    Form1& f1 = p().form<Form1>();

    // The panel, waiting for a number.
    tap("Form4", "dbpush6");
    ASSERT_TRUE(waitFor([&] { return p().focused() == &f4.phonenum; }));
    minimise(window("Form4"));
    expectBackWithTheKeyboard(window("Form4"), "the panel");
    typeKeys("555123");
    EXPECT_TRUE(waitFor([&] { return f4.phonenum.Text() == "555123"; })) << "phone " << f4.phonenum.Text();
    // The window manager's key that shows the desktop takes every window off the screen.
    pressKey("super+d");
    expectBackWithTheKeyboard(window("Form4"), "the panel after the desktop key");
    EXPECT_TRUE(exposed("Form1")) << "the order screen stays off the screen";
    typeKeys("4");
    EXPECT_TRUE(waitFor([&] { return f4.phonenum.Text() == "5551234"; })) << "phone " << f4.phonenum.Text();

    // A modal form: the address keyboard, whose Search button shows its caption.
    bool keyboardSeen = false;
    QTimer keyboardWatch;
    QObject::connect(&keyboardWatch, &QTimer::timeout, [&] {
        if (keyboardSeen || !exposed("frmKeyboardAddress")) return;
        keyboardSeen = true;
        keyboardWatch.stop();
        QWidget* k = window("frmKeyboardAddress");
        settle(200);
        minimise(k);
        expectBackWithTheKeyboard(k, "the address keyboard");
        auto* search = find<qt::PanelWidget>("frmKeyboardAddress", "dbpushpic4");
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->caption(), "Search");
        const QRect box(search->mapToGlobal(QPoint(0, 0)), search->size());
        EXPECT_GT(inkOf(onScreen(box.adjusted(3, 3, -3, -3))).height, 6) << "a blank search button";
        tapOn(search);
        EXPECT_TRUE(waitFor([&] { return p().findControl("frmKeyboardAddress.lblCustomerFound")->Caption() ==
                                         "Customer Found !!!"; }));
        tap("frmKeyboardAddress", "Command2");  // CANCEL
    });
    keyboardWatch.start(50);
    xdo({"mousemove", QString::number(find("Form4", "phonenum")->mapToGlobal(QPoint(8, 8)).x()),
         QString::number(find("Form4", "phonenum")->mapToGlobal(QPoint(8, 8)).y()), "click", "--repeat", "2",
         "--delay", "60", "1"});
    EXPECT_TRUE(waitFor([&] { return keyboardSeen && !exposed("frmKeyboardAddress"); }, 10000))
        << "no address keyboard";
    keyboardWatch.stop();

    // The order screen.
    pressKey("Return");
    ASSERT_TRUE(waitFor([&] { return f4.nametxt.Text() == "MARIA ROSSI"; }));
    tap("Form4", "dbpushok");
    ASSERT_TRUE(waitFor([&] { return f1.Enabled() && !exposed("Form4"); }));
    minimise(window("Form1"));
    expectBackWithTheKeyboard(window("Form1"), "the order screen");

    // A message box: Print with no lines.
    const bool answered = onMessageBox([&] { tap("Form1", "print"); },
                                       [&](QMessageBox* box) {
                                           settle(200);
                                           minimise(box);
                                           expectBackWithTheKeyboard(box, "the message box");
                                           pressKey("Return");
                                           EXPECT_TRUE(waitFor([&] { return !box->isVisible(); }))
                                               << "Enter did not answer the box";
                                       });
    EXPECT_TRUE(answered) << "no message box";
    expectBackWithTheKeyboard(window("Form1"), "the order screen after the box");

    // The password prompt over the disabled order screen.
    ASSERT_EQ(forms::user::chooseMenu(f1.salesreport), "");
    fe->flush();
    ASSERT_TRUE(waitFor([this] { return exposed("password"); })) << "no password prompt";
    settle(200);
    QWidget* prompt = window("password");
    minimise(prompt);
    expectBackWithTheKeyboard(prompt, "the password prompt");
    typeKeys("12");
    EXPECT_TRUE(waitFor([&] { return p().findControl("password.Text1")->property("Text") == std::optional<std::string>("12"); }));
    tap("password", "EsCommand2");
    EXPECT_TRUE(waitFor([&] { return !prompt->isVisible(); }));
}

}  // namespace
}  // namespace tav::test
