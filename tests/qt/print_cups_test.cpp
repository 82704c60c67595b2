// Prints a bill through the Qt sink to a private CUPS daemon and reads the job back.
// The daemon, its queue and its files live in a temporary folder; the machine's own CUPS setup
// is not touched. The queue's backend writes each job to a file of that folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "qt/qt_print_sink.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// QApplication keeps a reference to argc and uses argv for its whole life, so all three are
// static. The instance check lets several tests in one process call this, and the object is never
// deleted.
void needApplication() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// The order of dirs decides: the first directory holding an executable of that name wins, and PATH
// is not consulted.
std::optional<fs::path> findProgram(const char* name, std::initializer_list<const char*> dirs) {
    for (const char* d : dirs) {
        fs::path p = fs::path(d) / name;
        if (::access(p.c_str(), X_OK) == 0) return p;
    }
    return std::nullopt;
}

// Runs a program (no shell); its exit code, or -1.
int run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    // This is also false when the program could not be started, so a missing binary and a hang
    // both come back as -1.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    if (out) *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// libcups remembers the server it first talked to; point it (in this process) at ours.
using SetServerFn = void (*)(const char*);
// The lookup runs once, and a null result, for a missing library or symbol, is remembered too and
// makes the test skip. The handle stays open because the function pointer is good only while the
// library is loaded.
SetServerFn cupsSetServerFn() {
    static SetServerFn fn = [] {
        void* h = dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
        return h ? reinterpret_cast<SetServerFn>(dlsym(h, "cupsSetServer")) : nullptr;
    }();
    return fn;
}

// Owns the cupsd child and its folder. Destruction ends both, so an instance has to outlive
// whatever talks to the socket or reads files under dir().
class PrivateCups {
public:
    ~PrivateCups() { stop(); }

    bool start(const fs::path& cupsd, const fs::path& serverBin, std::string* why) {
        dir_ = fs::temp_directory_path() / ("tav-cups-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        for (const char* d : {"root", "spool", "cache", "state", "log", "temp", "out", "bin/backend"})
            fs::create_directories(dir_ / d);
        // cupsd runs filters under an unprivileged account, which must be able to enter the folder
        // whatever the umask is.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        // The daemon's programs, with our own backend beside the installed filters.
        for (const auto& e : fs::directory_iterator(serverBin))
            if (e.path().filename() != "backend") fs::create_directory_symlink(e.path(), dir_ / "bin" / e.path().filename());
        fs::path backend = dir_ / "bin" / "backend" / "tavfile";
        // cupsd calls a backend without arguments to list its devices; for a job, the sixth
        // argument, if given, is the file to print, else the data comes on stdin. A DEVICE_URI of
        // tavfile:/tmp/x/out/bill.out gives the path /tmp/x/out/bill.out. Writing to .part and
        // renaming makes the final name appear only when the copy is complete, which the test
        // relies on when it waits for that name. The temporary stream closes at the end of this
        // statement, so the script is complete before its mode is set.
        std::ofstream(backend) << "#!/bin/sh\n"
                                  "if [ $# -eq 0 ]; then echo 'direct tavfile \"Unknown\" \"Job to a file\"'; exit 0; fi\n"
                                  "out=\"${DEVICE_URI#tavfile:}\"\n"
                                  "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi "
                                  "&& mv \"$out.part\" \"$out\"\n";
        fs::permissions(backend, fs::perms::owner_all);  // run as root, as cupsd wants it

        socket_ = dir_ / "cups.sock";
        // The socket is the one address listened on, and the open policy lets lpadmin set up the
        // queue without a password.
        std::ofstream(dir_ / "cupsd.conf") << "LogLevel warn\nListen " << socket_.string()
                                           << "\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                              "    Allow all\n  </Limit>\n</Policy>\n";
        std::ofstream(dir_ / "cups-files.conf")
            << "ServerRoot " << (dir_ / "root").string() << "\nServerBin " << (dir_ / "bin").string()
            << "\nRequestRoot " << (dir_ / "spool").string() << "\nCacheDir " << (dir_ / "cache").string()
            << "\nStateDir " << (dir_ / "state").string() << "\nTempDir " << (dir_ / "temp").string()
            << "\nErrorLog " << (dir_ / "log/error_log").string() << "\nAccessLog "
            << (dir_ / "log/access_log").string() << "\nPageLog " << (dir_ / "log/page_log").string() << "\n";

        const std::string conf = (dir_ / "cupsd.conf").string(), files = (dir_ / "cups-files.conf").string();
        const std::string prog = cupsd.string();
        // The array points into prog, conf and files, which must stay alive until posix_spawn
        // returns. With -f cupsd stays in the foreground, so pid_ is the daemon itself and not a
        // parent that exits at once.
        std::vector<char*> argv = {const_cast<char*>(prog.c_str()), const_cast<char*>("-f"),
                                   const_cast<char*>("-c"),         const_cast<char*>(conf.c_str()),
                                   const_cast<char*>("-s"),         const_cast<char*>(files.c_str()),
                                   nullptr};
        if (posix_spawn(&pid_, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            *why = "cupsd cannot be started";
            return false;
        }
        // Polls every 50 ms for up to 15 s and watches the child as well, so a daemon that rejects
        // its configuration is reported without the full wait.
        for (auto until = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < until;) {
            if (fs::exists(socket_)) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // The child has been reaped and its number may be reused; -1 keeps stop() from
                // signalling another process.
                pid_ = -1;
                *why = "cupsd ended at once";
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        *why = "cupsd did not open its socket";
        // pid_ is still set here, so stop() ends the daemon that was too slow.
        return false;
    }

    // Ends the daemon before removing the folder, since a running cupsd could still write there. A
    // second call does nothing, because pid_ is then -1 and dir_ is empty.
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            auto until = std::chrono::steady_clock::now() + 5s;
            while (waitpid(pid_, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > until) {
                    ::kill(pid_, SIGKILL);
                    waitpid(pid_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(20ms);
            }
            pid_ = -1;
        }
        if (!dir_.empty()) {
            // With an error_code a file system error does not throw, which matters because the
            // destructor comes through here.
            std::error_code ec;
            fs::remove_all(dir_, ec);
            dir_.clear();
        }
    }

    const fs::path& dir() const { return dir_; }
    const fs::path& socket() const { return socket_; }

private:
    fs::path dir_, socket_;
    pid_t pid_ = -1;
};

// Points this process and its children at the private daemon while it lives.
class ServerScope {
public:
    explicit ServerScope(const fs::path& socket) {
        // LPDEST and PRINTER would pick a default queue ahead of the server's own, so they are
        // cleared too.
        for (const char* v : {"CUPS_SERVER", "LPDEST", "PRINTER"}) {
            const char* old = std::getenv(v);
            // An empty optional marks a variable that was not set, as opposed to one set to an
            // empty string. The value is copied because later changes to the environment may
            // invalidate getenv's pointer.
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
            ::unsetenv(v);
        }
        ::setenv("CUPS_SERVER", socket.c_str(), 1);
        if (auto fn = cupsSetServerFn()) fn(socket.c_str());
    }
    ~ServerScope() {
        for (auto& [name, value] : saved_) {
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
        if (auto fn = cupsSetServerFn()) fn(nullptr);  // back to the environment's choice
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(PrintCups, BillReachesTheDefaultPrinter) {
    if (::geteuid() != 0) GTEST_SKIP() << "a private CUPS daemon needs root";
    auto cupsd = findProgram("cupsd", {"/usr/sbin", "/usr/local/sbin", "/sbin"});
    if (!cupsd) GTEST_SKIP() << "cupsd is not installed";
    auto lpadmin = findProgram("lpadmin", {"/usr/sbin", "/usr/bin", "/usr/local/sbin"});
    auto pdftotext = findProgram("pdftotext", {"/usr/bin", "/usr/local/bin"});
    if (!lpadmin || !pdftotext) GTEST_SKIP() << "lpadmin or pdftotext is not installed";
    std::optional<fs::path> serverBin;
    for (const char* d : {"/usr/lib/cups", "/usr/libexec/cups"})
        if (fs::is_directory(fs::path(d) / "filter")) serverBin = d;
    if (!serverBin) GTEST_SKIP() << "the CUPS filters are not installed";
    if (!cupsSetServerFn()) GTEST_SKIP() << "libcups is not installed";
    needApplication();

    PrivateCups cups;
    std::string why;
    ASSERT_TRUE(cups.start(*cupsd, *serverBin, &why)) << why;
    // Declared after cups and so destroyed before it: the environment and libcups are put back
    // while the daemon still runs.
    ServerScope scope(cups.socket());

    const fs::path out = cups.dir() / "out" / "bill.out";
    const QString sock = QString::fromStdString(cups.socket().string());
    // After -p, -E enables the queue and makes it accept jobs; ahead of -p it would ask for
    // encryption instead.
    ASSERT_EQ(run(QString::fromStdString(lpadmin->string()),
                  {"-h", sock, "-p", "tavolena_test", "-E", "-v", QString::fromStdString("tavfile:" + out.string())}),
              0);
    ASSERT_EQ(run(QString::fromStdString(lpadmin->string()), {"-h", sock, "-d", "tavolena_test"}), 0);

    tav::qt::QtPrintSink sink;  // the station's default printer
    tav::print::Printer p(&sink);
    p.FontName = "Courier New";
    p.FontSize = 10;
    p.PrintLine(" TAVOLENA PIZZA\r\n 555-0199\r\n BILL # 007\r\n");
    p.ForeColor = 0x000000FF;
    p.FontBold = true;
    p.PrintLine(" DELIVERY");
    p.ForeColor = 0;
    p.FontBold = false;
    p.PrintLine(" LARGE PEPPERONI      14.99\r\n HST  $ 1.95\r\n TOTAL  $ 16.94");
    std::string err;
    ASSERT_TRUE(p.EndDoc(&err)) << err;

    // EndDoc can return before the backend has run, so the file is waited for.
    auto until = std::chrono::steady_clock::now() + 30s;
    while (!fs::exists(out) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::exists(out)) << "no job arrived at the private queue within 30 s";
    QByteArray text;
    ASSERT_EQ(run(QString::fromStdString(pdftotext->string()), {"-layout", QString::fromStdString(out.string()), "-"},
                  &text),
              0);
    const std::string t = text.toStdString();
    // Item and price are looked up separately, so the width of the gap between the columns does
    // not matter.
    for (const char* word : {"TAVOLENA PIZZA", "BILL # 007", "DELIVERY", "LARGE PEPPERONI", "14.99", "TOTAL", "16.94"})
        EXPECT_NE(t.find(word), std::string::npos) << word << " not in:\n" << t;

    // A printer that is not set up is reported, not printed to.
    tav::qt::QtPrintSink missing("no_such_queue");
    tav::print::Printer q(&missing);
    q.PrintLine("lost");
    EXPECT_FALSE(q.EndDoc(&err));
    EXPECT_NE(err.find("no_such_queue"), std::string::npos) << err;
}

}  // namespace
