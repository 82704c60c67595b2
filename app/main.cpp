// Tavolena: the program on the station's touch screen.
//
//   tavolena [--screenshot FILE --after-ms N]
//
// The shop lives under $TAVOLENA_ROOT (default ~/.local/share/tavolena). Bills go to the
// default printer, or to PDF files when <root>/printed/ exists or $TAVOLENA_PDF_DIR names a
// folder. With --screenshot the screen is saved as a PNG after N ms and the program ends.
// It needs a graphical display (X or Wayland, or Qt's offscreen platform); without one it
// says so in one line and ends with status 1.

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms.h"
#include "platform/files/paths.h"
#include "platform/forms/forms.h"
#include "platform/print/printer.h"
#include "platform/system/clock.h"
#include "platform/system/system.h"
#include "platform/system/termination.h"
#include "program/program.h"
#include "qt/front_end.h"
#include "qt/qt_host.h"
#include "qt/qt_print_sink.h"
#include "qt/qt_text.h"

#if __has_include("order_screen/Form1.h")
#include "order_screen/Form1.h"
#define TAVOLENA_HAVE_FORM1 1
#endif

namespace fs = std::filesystem;
using namespace tav;

namespace {

struct Options {
    QString screenshot;
    int afterMs = 5000;
};

// The one line a user sees when there is no display to show the screens on.
[[noreturn]] void noDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "tavolena: a graphical display is needed (%s): start Tavolena on a desktop, or "
                 "under Xvfb, e.g. xvfb-run ./scripts/run-demo.sh\n",
                 why.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The display the Qt platform will want, checked before Qt starts (Qt itself aborts when it
// finds none). The platform is -platform NAME, else $QT_QPA_PLATFORM (a list "a;b" tries each),
// else the default, which takes X or Wayland. Platforms that need neither (offscreen, vnc,
// eglfs ...) are left to Qt.
void checkDisplay(int argc, char** argv) {
    std::string platforms = envText("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "-platform") platforms = argv[i + 1];
    const bool x = !envText("DISPLAY").empty();
    const bool wayland = !envText("WAYLAND_DISPLAY").empty();
    if (platforms.empty()) {
        if (!x && !wayland) noDisplay("no DISPLAY or WAYLAND_DISPLAY is set");
        return;
    }
    bool wantsX = false, wantsWayland = false;
    size_t from = 0;
    for (;;) {
        const size_t end = platforms.find(';', from);
        std::string name = platforms.substr(from, end == std::string::npos ? end : end - from);
        name = name.substr(0, name.find(':'));  // "xcb:option"
        const bool isX = name == "xcb", isWayland = name.rfind("wayland", 0) == 0;
        if (isX ? x : isWayland ? wayland : true) return;
        wantsX = wantsX || isX;
        wantsWayland = wantsWayland || isWayland;
        if (end == std::string::npos) break;
        from = end + 1;
    }
    noDisplay("the platform " + platforms + " needs " +
              (wantsX && wantsWayland ? "DISPLAY or WAYLAND_DISPLAY, neither of which is set"
               : wantsX               ? "DISPLAY, which is not set"
                                      : "WAYLAND_DISPLAY, which is not set"));
}

// Qt's messages while it opens the display: kept back, so that a display it cannot reach ends
// in the one line above instead of Qt's abort; handed on when the display opened.
std::vector<std::pair<QtMsgType, QString>> gStartMessages;

void keepStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    QString shown = text;
    if (context.category && std::string(context.category) != "default")
        shown = QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
    if (type != QtFatalMsg) {
        gStartMessages.emplace_back(type, shown);
        return;
    }
    // The display Qt tried: the X display, else the Wayland one (with only WAYLAND_DISPLAY set,
    // the X platform finds no display and the Wayland one was not taken).
    std::string display = envText("DISPLAY");
    if (display.empty()) display = envText("WAYLAND_DISPLAY");
    for (const auto& m : gStartMessages)
        if (m.second.contains(QStringLiteral("could not connect to display")))
            noDisplay("the display " + display + " cannot be reached");
    std::string first = (gStartMessages.empty() ? text : gStartMessages.front().second)
                            .section(QChar('\n'), 0, 0)
                            .toLocal8Bit()
                            .toStdString();
    noDisplay("Qt could not open one: " + first);
}

// Qt wants a private runtime folder ($XDG_RUNTIME_DIR, owner-only) and warns at every start when
// the session gives none: give it one under the temporary folder, made owner-only here.
void ensureRuntimeDir() {
    if (!envText("XDG_RUNTIME_DIR").empty()) return;
    std::string tmp = envText("TMPDIR");
    if (tmp.empty()) tmp = "/tmp";
    const uid_t uid = ::getuid();
    std::string dir = tmp + "/tavolena-runtime-" + std::to_string(uid);
    struct stat st {};
    const bool made = ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
    bool ours = made && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
    if (ours && (st.st_mode & 07777) != 0700) ours = ::chmod(dir.c_str(), 0700) == 0;
    if (!ours) {
        // Someone else's folder, or none can be made there: a new one of our own.
        std::string tmpl = tmp + "/tavolena-runtime-XXXXXX";
        if (!::mkdtemp(tmpl.data())) return;  // Qt warns and uses its own
        dir = tmpl;
    }
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot" && i + 1 < argc) {
            o.screenshot = QString::fromLocal8Bit(argv[++i]);
        } else if (a == "--after-ms" && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 0 || v > 3600000) {
                std::fprintf(stderr, "tavolena: --after-ms takes a number of milliseconds\n");
                return false;
            }
            o.afterMs = static_cast<int>(v);
        } else if (a.rfind("-", 0) == 0 && a.rfind("-platform", 0) != 0) {
            std::fprintf(stderr, "tavolena: unknown option %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

// Where the station prints: PDF files in a folder when the shop asks for it, else the printer.
std::unique_ptr<print::PrintSink> makePrinterSink(const fs::path& root) {
    fs::path pdfDir;
    if (const char* env = std::getenv("TAVOLENA_PDF_DIR"); env && *env) pdfDir = env;
    else if (std::error_code ec; fs::is_directory(root / "printed", ec)) pdfDir = root / "printed";
    if (!pdfDir.empty()) return std::make_unique<qt::PdfFolderSink>(pdfDir);
    return std::make_unique<qt::QtPrintSink>();
}

bool saveScreen(qt::FrontEnd& fe, const QString& file) {
    // Let the windows paint what the model shows before the screen is read.
    fe.flush();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    QPixmap shot;
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        if (QScreen* s = QGuiApplication::primaryScreen()) shot = s->grabWindow(0);
    if (!shot.isNull()) return shot.save(file, "PNG");
    return fe.grabScreen().save(file, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    // The usage needs no display.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::printf("usage: tavolena [--screenshot FILE --after-ms N]\n");
            return 0;
        }
    checkDisplay(argc, argv);
    ensureRuntimeDir();
    const QtMessageHandler qtMessages = qInstallMessageHandler(keepStartMessage);
    QApplication qapp(argc, argv);
    qInstallMessageHandler(qtMessages);
    for (const auto& [type, text] : gStartMessages)
        qt_message_output(type, QMessageLogContext(), text);
    gStartMessages.clear();
    QApplication::setApplicationName(QStringLiteral("Tavolena"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);

    Options opt;
    if (!parseOptions(argc, argv, opt)) return 2;

    const fs::path root = files::PathResolver::defaultRoot();
    files::PathResolver paths(root);
    sys::SystemClock clock;
    qt::QtHost host;
    std::unique_ptr<print::PrintSink> sink = makePrinterSink(root);

    // The station's folder holds the single-copy lock and the caller-ID socket. Both are made
    // only once the start-up has read and accepted system.dat: the start-up asks for the lock
    // after its settings loaders, and the socket follows the start-up.
    const fs::path station = paths.resolve("c:\\tavolena\\quintaro\\");
    std::optional<sys::SingleInstance> single;

    Platform platform;
    platform.clock = &clock;
    platform.host = &host;
    platform.paths = &paths;
    platform.printerSink = sink.get();
    platform.anotherCopyRunning = [&single, &station] {
        if (!single) single.emplace(station);
        return single->anotherIsRunning();
    };
    platform.startProcess = [](const std::string& program, const std::vector<std::string>& args,
                               std::string* error) { return sys::startProcess(program, args, error); };
    platform.powerOff = [] { return sys::requestPowerOff(); };
    // A logout, a service stop or Ctrl+C ends the station as Exit does, from the event loop.
    sys::TerminationSignals endSignals;
    platform.pendingTermination = [&endSignals] { return endSignals.pending(); };

    Program program(platform);
    registerForms(program);

    qt::FrontEnd frontEnd(program);
    host.setFrontEnd(&frontEnd);
    // Pictures named by the screens are files of the shop, by their Windows path.
    frontEnd.setPictureResolver([&program](const std::string& name) -> QString {
        if (name.empty()) return {};
        std::error_code ec;
        fs::path p = program.host(name);
        return fs::is_regular_file(p, ec) ? QString::fromStdString(p.string()) : QString();
    });

    // The one timer of the model runs from the clock; look for due timers four times a second.
    QTimer timers;
    bool inTimers = false;
    QObject::connect(&timers, &QTimer::timeout, [&] {
        // A timer handler waiting in a message box, or a screen being repainted in the middle
        // of a long step: the timers wait.
        if (inTimers || frontEnd.painting()) return;
        inTimers = true;
        qt::program_end::guard([&] { program.fireDueTimers(); });
        frontEnd.flush();
        inTimers = false;
    });
    timers.start(250);

    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (endSignals.installed()) {
        signalNotifier = std::make_unique<QSocketNotifier>(endSignals.fd(), QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated,
                         [&] { qt::program_end::guard([&] { program.checkTermination(); }); });
    }

    if (!opt.screenshot.isEmpty()) {
        QTimer::singleShot(opt.afterMs, [&] {
            if (!saveScreen(frontEnd, opt.screenshot))
                std::fprintf(stderr, "tavolena: cannot write %s\n", opt.screenshot.toLocal8Bit().constData());
            qt::program_end::endNow();
        });
    }

    // The start-up is the load of the main window.
    qt::program_end::guard([&] {
#ifdef TAVOLENA_HAVE_FORM1
        program.form<Form1>();
#else
        if (!program.formByName("Form1"))
            program.MsgBox("The order screen is missing from this build.", forms::Buttons::OK, "UNEXPECTED ERROR");
#endif
    });

    // Caller ID: each number received becomes the text of frmCallerID's text box, as the
    // outside program would write it; nothing happens before that form exists. A second copy
    // leaves the socket to the copy that runs, and a start-up that ended makes none.
    std::unique_ptr<sys::CallerIdEndpoint> callerId;
    std::unique_ptr<QSocketNotifier> callerIdNotifier;
    if (!qt::program_end::ended() && single && !single->anotherIsRunning()) {
        callerId = std::make_unique<sys::CallerIdEndpoint>(sys::callerIdSocketPath(station));
        if (callerId->listening()) {
            callerIdNotifier = std::make_unique<QSocketNotifier>(callerId->fd(), QSocketNotifier::Read);
            QObject::connect(callerIdNotifier.get(), &QSocketNotifier::activated, [&] {
                const std::vector<std::string> numbers = callerId->poll();
                for (const std::string& number : numbers) {
                    qt::program_end::guard([&] {
                        if (!program.isLoaded("frmCallerID")) return;
                        auto* text = dynamic_cast<forms::TextBox*>(program.findControl("frmCallerID.Text1"));
                        if (text) text->setText(number);
                    });
                }
                frontEnd.flush();
            });
        }
    }

    frontEnd.flush();
    if (!qt::program_end::ended()) qapp.exec();
    return 0;
}
