#pragma once
// The QApplication of the front-end tests. By default it runs on Qt's offscreen platform.
// When TAVOLENA_X_SERVER names the folder of an X server that scripts/xserver.sh started
// (its display number in "display", its window manager, "openbox" or "none", in "wm"), it
// runs in that real X server instead, where the tests drive it with real input.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QThread>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "qt/front_end.h"

namespace tav::test {

inline QString xServerFile(const char* name) {
    const QString dir = qEnvironmentVariable("TAVOLENA_X_SERVER");
    if (dir.isEmpty()) return {};
    QFile f(dir + QLatin1Char('/') + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).trimmed();
}

inline void needApplication() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (!qEnvironmentVariableIsEmpty("TAVOLENA_X_SERVER")) {
        const QString display = xServerFile("display");
        if (display.isEmpty()) {
            // Without its server such a run can test nothing: say so and stop.
            ADD_FAILURE() << "no X server in " << qEnvironmentVariable("TAVOLENA_X_SERVER").toStdString();
            std::abort();
        }
        qputenv("DISPLAY", (QStringLiteral(":") + display).toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    new QApplication(argc, argv);
}

// The tests run in a real X server.
inline bool onRealX() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }
// ... and a window manager runs there.
inline bool withWindowManager() { return onRealX() && xServerFile("wm") != QStringLiteral("none"); }
// "1024x768": the screen's size.
inline std::string screenSize() {
    const QSize s = QGuiApplication::primaryScreen()->geometry().size();
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// Lets events run until pred holds or ms have passed; the last pred.
inline bool waitFor(const std::function<bool()>& pred, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms) return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
inline void settle(int ms = 150) {
    waitFor([] { return false; }, ms);
}

// What the X server shows in a rectangle of the screen.
inline QImage onScreen(const QRect& global) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The screen as the user sees it, saved as a picture: in a real X server with a window manager
// what the server shows, to docs/ with the screen's size in its name (the manual's pictures);
// elsewhere the front end's picture of its windows, to the build folder.
inline void saveScreenShot(qt::FrontEnd& fe, const std::string& name) {
    namespace fs = std::filesystem;
    fe.flush();
    settle(200);
    fs::path out;
    QImage img;
    if (onRealX()) {
        if (!withWindowManager()) return;
        out = fs::path(TAVOLENA_SOURCE_DIR) / "docs" / (name + "-" + screenSize() + ".png");
        img = onScreen(QGuiApplication::primaryScreen()->geometry());
    } else {
        out = fs::path(TAVOLENA_BINARY_DIR) / "screenshots" / (name + ".png");
        img = fe.grabScreen();
    }
    fs::create_directories(out.parent_path());
    EXPECT_TRUE(img.save(QString::fromStdString(out.string()), "PNG")) << out;
}

}  // namespace tav::test
