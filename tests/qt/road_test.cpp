// The main road through the real windows: a delivery for a known customer taken by touch on the
// demo shop, the order built on the Pizza page, the rename keyboard opened and cancelled, and the
// bill printed as a PDF file. In a real X server the screens are saved to docs/ for the manual.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <vector>

#include "qt/front_end.h"
#include "qt/qt_host.h"
#include "qt/qt_print_sink.h"
#include "support/program_fixture.h"
#include "qt_app.h"

namespace fs = std::filesystem;

namespace tav::test {
namespace {

class RoadTest : public ProgramFixture {
protected:
    void SetUp() override {
        needApplication();
        qt::program_end::reset();
    }
    void TearDown() override {
        ProgramFixture::TearDown();
        qt::program_end::reset();
    }

    template <class W = QWidget>
    W* find(const char* form, const char* name) {
        QWidget* win = fe->window(*p().formByName(form));
        W* w = win ? win->findChild<W*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << form << "." << name;
        return w;
    }
    void tap(const char* form, const char* name) {
        QWidget* w = find(form, name);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible() && w->isEnabled()) << form << "." << name << " cannot be touched";
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void shot(const char* name) { saveScreenShot(*fe, name); }

    qt::ClockedQtHost qtHost{clock};
    qt::PdfFolderSink pdf{root / "printed"};
    std::unique_ptr<qt::FrontEnd> fe;
};

std::vector<fs::path> pdfFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".pdf") out.push_back(e.path());
    return out;
}

TEST_F(RoadTest, ADeliveryForAKnownCustomerByTouchPrintsItsBill) {
    layOutDemoShop();
    setNow("2026-05-14 18:05");
    const fs::path printed = pdf.folder();
    platform.printerSink = &pdf;
    platform.host = &qtHost;

    fe = std::make_unique<qt::FrontEnd>(p());
    qtHost.setFrontEnd(fe.get());
    // The smallest screen a station has; in a real X server, the server's screen.
    if (!onRealX()) fe->setScreenGeometry(QRect(0, 0, 1024, 768));
    // No message box is expected on this road: one that comes fails the test and is closed.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(m)) {
            ADD_FAILURE() << "message box: " << box->windowTitle().toStdString() << ": " << box->text().toStdString();
            box->done(0);
        } else if (auto* in = qobject_cast<QInputDialog*>(m)) {
            ADD_FAILURE() << "input box: " << in->labelText().toStdString();
            in->reject();
        }
    });
    watchdog.start(200);
    ASSERT_TRUE(start());
    fe->flush();

    // The order-type panel: Delivery, the telephone number, Enter finds the customer.
    ASSERT_TRUE(fe->window(*p().formByName("Form4"))->isVisible());
    tap("Form4", "dbpush6");
    auto* phone = find<QLineEdit>("Form4", "phonenum");
    ASSERT_NE(phone, nullptr);
    QTest::keyClicks(phone, "5551234");
    QTest::keyClick(phone, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(phone->text(), "5551234");
    EXPECT_EQ(find<QLineEdit>("Form4", "nametxt")->text(), "MARIA ROSSI");
    EXPECT_EQ(find<QLineEdit>("Form4", "address")->text(), "42 HARBOUR RD");
    EXPECT_EQ(find<QLabel>("Form4", "Label17")->text(), "DELIVERY");
    shot("order-type-panel");
    tap("Form4", "dbpushok");
    EXPECT_FALSE(fe->window(*p().formByName("Form4"))->isVisible());

    // The Pizza page: a large with two toppings.
    for (const char* key : {"DBPUSH1(2)", "DBPUSH1(27)", "DBPUSH1(28)"}) tap("Form1", key);
    auto* lines = find<QListWidget>("Form1", "List2");
    auto* total = find<QLabel>("Form1", "Label7");
    ASSERT_TRUE(lines && total);
    ASSERT_EQ(lines->count(), 3);
    EXPECT_EQ(lines->item(0)->text(), " LARGE");
    const QString shownTotal = total->text();
    EXPECT_NE(shownTotal, "0.00");
    shot("order-built");

    // RC, then a tap on a line: the keyboard comes up with the line's text; Cancel changes nothing.
    tap("Form1", "butRightClick");
    bool keyboardShown = false;
    QTimer::singleShot(50, [&] {
        QWidget* kb = fe->window(*p().formByName("frmKeyboard"));
        keyboardShown = kb && kb->isVisible();
        shot("keyboard");
        tap("frmKeyboard", "Command2");
    });
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(lines->item(1)).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(keyboardShown);
    EXPECT_FALSE(fe->window(*p().formByName("frmKeyboard"))->isVisible());
    ASSERT_EQ(lines->count(), 3);
    EXPECT_EQ(total->text(), shownTotal);

    // Print: a PDF bill with the customer and the total shown.
    ASSERT_TRUE(pdfFiles(printed).empty());
    tap("Form1", "print");
    const std::vector<fs::path> bills = pdfFiles(printed);
    ASSERT_EQ(bills.size(), 1u);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(bills[0].string()), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString bill = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(bill.contains("MARIA ROSSI")) << bill.toStdString();
    EXPECT_TRUE(bill.contains(shownTotal)) << bill.toStdString();

    // Both screens ready for the next order.
    fe->flush();
    EXPECT_EQ(lines->count(), 0);
    EXPECT_EQ(total->text(), "0.00");
    EXPECT_TRUE(fe->window(*p().formByName("Form4"))->isVisible());
    EXPECT_EQ(find<QLabel>("Form4", "Label17")->text(), "");
    EXPECT_EQ(find<QLineEdit>("Form4", "phonenum")->text(), "");
    EXPECT_EQ(find<QLineEdit>("Form4", "nametxt")->text(), "");
    EXPECT_FALSE(p().formByName("Form1")->Enabled());
    watchdog.stop();
}

}  // namespace
}  // namespace tav::test
