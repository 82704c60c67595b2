// The Qt mirror of the control model: widgets follow the model, touches and keys go through it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/forms/forms.h"
#include "platform/forms/user_input.h"
#include "qt/front_end.h"
#include "qt/qt_host.h"
#include "qt/widgets.h"
#include "support/forms_fixture.h"
#include "support/program_fixture.h"
#include "qt_app.h"

namespace fs = std::filesystem;
using namespace tav;
using namespace tav::forms;

namespace {

using tav::test::needApplication;

// A small screen: a total label, a button that adds a line, a name box that takes capitals
// only, an order list, and a two-key array.
class TestForm : public Form {
public:
    explicit TestForm(Application& a) : Form(a, "TestForm") {
        setCaption("Test");
        Move(1500, 1500, 6000, 4500);
        setBackColor(0xFF0000);  // blue
        lblTotal.Move(150, 150, 2400, 300);
        lblTotal.setCaption("0.00");
        lblTotal.setForeColor(colors::Yellow);
        cmdAdd.Move(150, 600, 1500, 600);
        cmdAdd.setCaption("&Add");
        txtName.Move(150, 1350, 3000, 375);
        txtName.setMaxLength(5);
        lstLines.Move(150, 1800, 3000, 2000);
        lstLines.setFontSize(12);
        keyPad(0).Move(3300, 600, 600, 600);
        keyPad(1).Move(3900, 600, 600, 600);
        cmdAdd.Click = [this] {
            lstLines.AddItem(" LARGE");
            lstLines.AddItem("PEPPERONI");
            lblTotal.setCaption("14.68");
        };
        txtName.KeyPress = [](int& k) {
            if (k >= 'a' && k <= 'z') k -= 32;
        };
        lstLines.Click = [this] { lblTotal.setCaption(lstLines.Text()); };
        lstLines.MouseDown = [this](int button, int, int, int y) {
            lastButton = button;
            lastY = y;
        };
    }
    Label lblTotal{*this, "lblTotal"};
    CommandButton cmdAdd{*this, "cmdAdd"};
    TextBox txtName{*this, "txtName"};
    ListBox lstLines{*this, "lstLines"};
    ControlArray<CommandButton> keyPad{*this, "keyPad", 0, 1};
    int lastButton = 0, lastY = -1;
};

// A modal pad: OK hides it, END ends the program.
class PadForm : public Form {
public:
    explicit PadForm(Application& a) : Form(a, "PadForm") {
        Move(0, 0, 3000, 2000);
        setStartUpPosition(2);
        cmdOk.setCaption("OK");
        cmdEnd.Move(1500, 0, 1200, 500);
        cmdEnd.setCaption("END");
        cmdOk.Click = [this] { Hide(); };
        cmdEnd.Click = [this] { app().endProgram(); };
    }
    CommandButton cmdOk{*this, "cmdOk"};
    CommandButton cmdEnd{*this, "cmdEnd"};
};

template <class W>
W* child(QWidget* win, const char* name) {
    return win ? win->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

class FrontEndTest : public test::FormsTest {
protected:
    void SetUp() override {
        needApplication();
        qt::program_end::reset();
    }
    void TearDown() override {
        qt::program_end::reset();
        test::FormsTest::TearDown();
    }
};

TEST_F(FrontEndTest, MirrorsTheFormAndRunsTheModelOnATouch) {
    auto& f = app.form<TestForm>();
    qt::FrontEnd fe(app);
    f.Show();
    fe.flush();

    QWidget* win = fe.window(f);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->objectName(), "TestForm");
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), "Test");
    auto* label = child<QLabel>(win, "lblTotal");
    auto* button = child<QPushButton>(win, "cmdAdd");
    auto* list = child<QListWidget>(win, "lstLines");
    ASSERT_TRUE(label && button && list);
    EXPECT_NE(child<QPushButton>(win, "keyPad(1)"), nullptr);
    // 15 twips to a pixel (no main window here, so the scale stays 1); colours from &H00BBGGRR&.
    EXPECT_EQ(label->geometry(), QRect(10, 10, 160, 20));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(win->palette().color(QPalette::Window), QColor(0, 0, 255));

    button->click();
    EXPECT_EQ(label->text(), "14.68");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), " LARGE");

    // A tap on the second row: MouseDown with the row's Y in twips, then the selection's Click.
    const QRect row1 = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row1.center());
    EXPECT_EQ(f.lstLines.ListIndex(), 1);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(label->text(), "PEPPERONI");
    EXPECT_EQ(f.lastButton, kLeftButton);
    EXPECT_GT(f.lastY, f.lstLines.rowHeightTwips());
    // A right tap presses and releases but selects nothing.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(f.lastButton, kRightButton);
    EXPECT_EQ(f.lstLines.ListIndex(), 1);

    // Writes by code show at once; a hidden control hides its widget.
    f.lstLines.Clear();
    f.cmdAdd.setVisible(false);
    fe.flush();
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(button->isVisible());

    // A disabled form takes no touch.
    f.cmdAdd.setVisible(true);
    f.setEnabled(false);
    fe.flush();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(f.lstLines.ListCount(), 0);

    const fs::path dir = fs::path(TAVOLENA_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    f.setEnabled(true);
    button->click();
    EXPECT_TRUE(win->grab().save(QString::fromStdString((dir / "front_end.png").string()), "PNG"));
}

// The list's rows on the screen follow every kind of change of the model's rows, also changes
// that come between a selection or a scroll and the next repaint.
TEST_F(FrontEndTest, ListRowsFollowEveryChangeOfTheModel) {
    auto& f = app.form<TestForm>();
    ListBox& l = f.lstLines;
    qt::FrontEnd fe(app);
    f.Show();
    fe.flush();
    auto* list = child<QListWidget>(fe.window(f), "lstLines");
    ASSERT_NE(list, nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"rows added", [&] { l.AddItems({"ELM", "ASH", "OAK", "PINE", "BIRCH"}); }},
        {"a row selected", [&] { l.setListIndex(3); }},
        {"a row inserted", [&] { l.AddItem("MAPLE", 1); }},
        {"a row rewritten", [&] { l.setList(0, "CEDAR"); }},
        {"scrolled", [&] { l.setTopIndex(2); }},
        {"a row removed", [&] { l.RemoveItem(2); }},
        {"the last row removed", [&] { l.RemoveItem(l.ListCount() - 1); }},
        {"sorted rows added", [&] {
             l.setSorted(true);
             l.AddItems({"aspen", "YEW"});
         }},
        {"cleared", [&] { l.Clear(); }},
        {"added again", [&] { l.AddItem("ELM"); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        fe.flush();
        std::vector<std::string> shown;
        for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text().toStdString());
        EXPECT_EQ(shown, l.items()) << what;
        EXPECT_EQ(list->currentRow(), l.ListIndex()) << what;
    }
}

TEST_F(FrontEndTest, TypedKeysGoThroughTheModel) {
    auto& f = app.form<TestForm>();
    qt::FrontEnd fe(app);
    f.Show();
    fe.flush();
    auto* edit = child<QLineEdit>(fe.window(f), "txtName");
    ASSERT_NE(edit, nullptr);

    // The tap puts the model's focus in the box; each key then runs KeyPress, which makes it
    // a capital, and the edit is the model's (MaxLength 5 holds).
    QTest::mouseClick(edit, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(app.focused(), &f.txtName);
    QTest::keyClicks(edit, "pizzas");
    EXPECT_EQ(f.txtName.Text(), "PIZZA");
    EXPECT_EQ(edit->text(), "PIZZA");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(f.txtName.Text(), "PIZZ");
    EXPECT_EQ(edit->text(), "PIZZ");
    // The caret the user places is where the next key goes.
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(f.txtName.Text(), "XPIZZ");
    EXPECT_EQ(edit->cursorPosition(), 1);
}

TEST_F(FrontEndTest, ModalFormRunsInANestedLoopAndTheEndUnwindsSafely) {
    qt::QtHost qtHost;
    Application qtApp(clock, qtHost);
    auto& main = qtApp.form<TestForm>();
    auto& pad = qtApp.form<PadForm>();
    qt::FrontEnd fe(qtApp);
    qtHost.setFrontEnd(&fe);
    main.Show();
    int returned = 0;
    main.cmdAdd.Click = [&] {
        pad.ShowModal();
        ++returned;
        main.lblTotal.setCaption("back");
    };
    fe.flush();
    auto* open = child<QPushButton>(fe.window(main), "cmdAdd");
    auto* ok = child<QPushButton>(fe.window(pad), "cmdOk");
    auto* end = child<QPushButton>(fe.window(pad), "cmdEnd");
    ASSERT_TRUE(open && ok && end);

    // OK on the pad, touched while the nested loop runs, returns from ShowModal.
    QTimer::singleShot(20, ok, [&] {
        EXPECT_TRUE(fe.window(pad)->isVisible());
        EXPECT_EQ(fe.window(pad)->windowModality(), Qt::ApplicationModal);
        ok->click();
    });
    open->click();
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(fe.window(pad)->isVisible());
    EXPECT_EQ(child<QLabel>(fe.window(main), "lblTotal")->text(), "back");

    // The program ending inside the pad unwinds ShowModal without crossing Qt's loop.
    QTimer::singleShot(20, end, [&] { end->click(); });
    EXPECT_NO_THROW(open->click());
    EXPECT_EQ(returned, 1);
    EXPECT_TRUE(qt::program_end::ended());
    // After the end no touch reaches the model.
    EXPECT_NO_THROW(open->click());
    EXPECT_EQ(returned, 1);
}

TEST_F(FrontEndTest, RefreshShowsTheFormNowAndRunsNoTimer) {
    qt::QtHost qtHost;
    Application qtApp(clock, qtHost);
    auto& f = qtApp.form<TestForm>();
    qt::FrontEnd fe(qtApp);
    qtHost.setFrontEnd(&fe);
    f.Show();
    fe.flush();
    // A wait notice painted before a long step: the screen shows it; a timer that comes due
    // meanwhile can tell that the screen is only being repainted (the program's timer pump
    // then waits), and runs once the event loop goes on.
    int fired = 0, firedInRefresh = 0, sawPainting = 0;
    bool inRefresh = false;
    QTimer due;
    due.setSingleShot(true);
    QObject::connect(&due, &QTimer::timeout, [&] {
        ++fired;
        if (inRefresh) ++firedInRefresh;
        if (inRefresh && fe.painting()) ++sawPainting;
    });
    due.start(1);
    QTest::qWait(0);
    QThread::msleep(20);
    f.lblTotal.setCaption("PLEASE WAIT");
    EXPECT_FALSE(fe.painting());
    inRefresh = true;
    f.Refresh();
    inRefresh = false;
    EXPECT_EQ(child<QLabel>(fe.window(f), "lblTotal")->text(), "PLEASE WAIT");
    EXPECT_FALSE(fe.painting());
    EXPECT_EQ(sawPainting, firedInRefresh) << "a timer run by the repaint can tell";
    QTest::qWait(20);
    EXPECT_EQ(fired, 1);
}

TEST_F(FrontEndTest, MessageBoxShowsTitleTextAndReturnsTheButtonPressed) {
    qt::QtHost qtHost;
    QString title, heading, text, preselected;
    QTimer::singleShot(20, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        // The title stands inside the box too, as its heading over the text: a station without
        // a window manager shows no title bar.
        heading = box->text();
        text = box->informativeText();
        auto* headingLabel = box->findChild<QLabel*>("qt_msgbox_label");
        auto* textLabel = box->findChild<QLabel*>("qt_msgbox_informativelabel");
        ASSERT_TRUE(headingLabel && textLabel);
        EXPECT_TRUE(headingLabel->isVisible());
        EXPECT_LT(headingLabel->geometry().bottom(), textLabel->geometry().top());
        EXPECT_GT(headingLabel->font().pixelSize(), textLabel->font().pixelSize());
        EXPECT_TRUE(headingLabel->font().bold());
        if (box->defaultButton()) preselected = box->defaultButton()->text();
        for (QAbstractButton* b : box->buttons()) {
            EXPECT_GE(b->minimumSizeHint().height(), 60);
            if (b->text() == "No") b->click();
        }
    });
    MessageRequest r;
    r.text = "Caf\xE9 closed?\rReally";  // Windows-1252, a CR line break
    r.title = "EXIT WINDOWS?";
    r.buttons = Buttons::YesNoCancel;
    r.defaultButton = 2;
    EXPECT_EQ(qtHost.messageBox(r), Answer::No);
    EXPECT_EQ(title, "EXIT WINDOWS?");
    EXPECT_EQ(heading, "EXIT WINDOWS?");
    EXPECT_EQ(preselected, "No");
    EXPECT_EQ(text, QString::fromUtf8("Caf\u00e9 closed?\nReally"));
}

// The start-up on the demo shop, on the smallest screen a station has: the order screen fills
// it, the order-type panel lies over it, and no control sits off its window or reads too small.
class FrontEndProgramTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        needApplication();
        qt::program_end::reset();
    }
};

TEST_F(FrontEndProgramTest, StartUpScreensFitAndReadOn1024x768) {
    layOutDemoShop();
    const QRect screen(0, 0, 1024, 768);
    qt::FrontEnd fe(p());
    fe.setScreenGeometry(screen);
    ASSERT_TRUE(start());
    fe.flush();

    QWidget* main = fe.window(*p().formByName("Form1"));
    QWidget* panel = fe.window(*p().formByName("Form4"));
    ASSERT_TRUE(main && panel);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(main->geometry(), screen);
    EXPECT_TRUE(screen.contains(panel->geometry())) << "Form4 at " << panel->geometry().x() << ","
                                                    << panel->geometry().y();
    EXPECT_GT(fe.scale(), 1.0);

    for (QWidget* win : {main, panel}) {
        for (QWidget* w : win->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(win) || w->objectName().isEmpty() || w->objectName() == "client") continue;
            if (qobject_cast<QMenuBar*>(w) || w->inherits("QScrollBar") || !w->parentWidget()) continue;
            // A page panel runs a little past the screen's edge, as the screen is laid out; the
            // buttons it holds are checked.
            if (dynamic_cast<qt::PanelWidget*>(w)) continue;
            const QRect r(w->mapTo(win, QPoint(0, 0)), w->size());
            EXPECT_TRUE(win->rect().adjusted(-8, -8, 8, 8).contains(r))
                << win->objectName().toStdString() << "." << w->objectName().toStdString() << " lies off its window";
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) {
                EXPECT_GE(w->font().pixelSize(), 11) << w->objectName().toStdString() << " reads too small";
            }
        }
    }
    const fs::path dir = fs::path(TAVOLENA_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    EXPECT_TRUE(fe.grabScreen().save(QString::fromStdString((dir / "start_up.png").string()), "PNG"));
}

// On a wide screen the order screen, scaled to the screen's height, lies in its middle, and the
// windows over it keep their places on it. Its menus are drawn disabled while it takes no input.
TEST_F(FrontEndProgramTest, OnAWideScreenTheScreensAreCentredAndADisabledScreensMenusAreDisabled) {
    layOutDemoShop();
    const QRect screen(0, 0, 1920, 1080);
    qt::FrontEnd fe(p());
    fe.setScreenGeometry(screen);
    ASSERT_TRUE(start());
    fe.flush();

    Form1& f1 = p().form<Form1>();
    Form4& f4 = p().form<Form4>();
    QWidget* main = fe.window(f1);
    QWidget* panel = fe.window(f4);
    ASSERT_TRUE(main && panel && panel->isVisible());
    EXPECT_EQ(main->geometry(), screen);
    const QRect client = fe.mainClientRect();
    EXPECT_GT(client.height(), 1000);
    EXPECT_GT(client.left(), 200) << "drawn at the left edge";
    EXPECT_LE(std::abs(client.left() - (screen.right() - client.right())), 1) << "not centred";
    EXPECT_EQ(panel->geometry().left(), client.left() + fe.toPixels(f4.Left()));
    auto* button = main->findChild<QWidget*>("print");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mapTo(main, QPoint(0, 0)).x(), client.left() + fe.toPixels(f1.print.Left()));

    auto* menus = main->findChild<QMenuBar*>("menuBar");
    ASSERT_NE(menus, nullptr);
    EXPECT_FALSE(f1.Enabled());
    EXPECT_FALSE(menus->isEnabled()) << "the menus of the disabled order screen look live";
    ASSERT_EQ(user::click(f4.dbpush4), "");
    ASSERT_EQ(user::click(f4.dbpushok), "");
    fe.flush();
    ASSERT_TRUE(f1.Enabled());
    EXPECT_TRUE(menus->isEnabled());
}

}  // namespace
