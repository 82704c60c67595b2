// The tavolena program as the README's run command starts it, in a process of its own: without a
// display it says in one line what it needs and ends with status 1 instead of Qt's abort; with
// Qt's offscreen platform and no XDG_RUNTIME_DIR it starts on the demo shop without Qt's
// runtime-folder warning, in a private folder it made owner-only.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "demo_shop/demo_shop.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;  // the exit status; 128 + n after signal n; -1 when it did not end in time
    std::string output;  // stdout and stderr together
};

// Runs the program with this process's environment less the display variables, plus `set`.
Outcome runTavolena(const std::vector<std::string>& args, const std::map<std::string, std::string>& set,
                const fs::path& dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        const std::string name = var.substr(0, var.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
            name == "XDG_RUNTIME_DIR" || name == "TMPDIR" || name == "TAVOLENA_ROOT" || set.count(name))
            continue;
        env.push_back(var);
    }
    for (const auto& [k, v] : set) env.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string program = std::string(TAVOLENA_BINARY_DIR) + "/tavolena";
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    const fs::path out = dir / "output.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    Outcome r;
    const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        r.output = std::string("cannot start ") + program + ": " + std::strerror(rc);
        return r;
    }
    int ws = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(pid, &ws, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &ws, 0);
            ws = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ws != -1) r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    std::ifstream in(out, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    r.output = text.str();
    return r;
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tav-start-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "tmp");
        // An empty shop root: a start without a display never gets as far as the shop.
        fs::create_directories(dir_ / "root");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::map<std::string, std::string> base() const {
        return {{"TAVOLENA_ROOT", (dir_ / "root").string()}, {"TMPDIR", (dir_ / "tmp").string()},
                {"TAVOLENA_NO_POWEROFF", "1"}};
    }
    fs::path dir_;
};

TEST_F(ProgramStart, WithoutADisplayItSaysWhatItNeedsInOneLine) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        const char* why;
    };
    const Case cases[] = {
        {"no display variable", {}, "(no DISPLAY or WAYLAND_DISPLAY is set)"},
        {"an X display nobody serves", {{"DISPLAY", ":98765"}},
         "(the display :98765 cannot be reached)"},
        {"only a Wayland display nobody serves", {{"WAYLAND_DISPLAY", "wayland-98765"}},
         "(the display wayland-98765 cannot be reached)"},
        {"the X platform asked for, no DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}},
         "(the platform xcb needs DISPLAY, which is not set)"},
    };
    for (const auto& c : cases) {
        auto env = base();
        env.insert(c.env.begin(), c.env.end());
        const Outcome r = runTavolena({}, env, dir_);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.output;
        EXPECT_EQ(r.output,
                  std::string("tavolena: a graphical display is needed ") + c.why +
                      ": start Tavolena on a desktop, or under Xvfb, e.g. xvfb-run "
                      "./scripts/run-demo.sh\n")
            << c.what;
    }
    // Its usage needs no display.
    const Outcome help = runTavolena({"--help"}, base(), dir_);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, "usage: tavolena [--screenshot FILE --after-ms N]\n");
}

TEST_F(ProgramStart, StartsWithoutARuntimeFolderOfTheSession) {
    tav::demo::Options o;
    std::string err;
    ASSERT_TRUE(tav::demo::layOutDemoShop(dir_ / "root", o, &err)) << err;
    auto env = base();
    env["QT_QPA_PLATFORM"] = "offscreen";
    const fs::path shot = dir_ / "shot.png";
    const Outcome r = runTavolena({"--screenshot", shot.string(), "--after-ms", "200"}, env, dir_);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(shot)) << r.output;
    EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << r.output;

    struct stat st {};
    const fs::path runtime = dir_ / "tmp" / ("tavolena-runtime-" + std::to_string(::getuid()));
    ASSERT_EQ(::lstat(runtime.c_str(), &st), 0) << runtime;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // A folder left open to others is made owner-only again.
    ASSERT_EQ(::chmod(runtime.c_str(), 0755), 0);
    const Outcome again = runTavolena({"--screenshot", shot.string(), "--after-ms", "200"}, env, dir_);
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("XDG_RUNTIME_DIR"), std::string::npos) << again.output;
    ASSERT_EQ(::lstat(runtime.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// Nothing is made in the station folder before system.dat has been read and accepted: a damaged
// one ends the start-up leaving neither the single-copy lock nor the caller-ID socket; a sound
// one makes the lock (the socket goes when the program ends).
TEST_F(ProgramStart, NothingIsMadeBeforeTheSystemSettingsAreAccepted) {
    tav::demo::Options o;
    std::string err;
    ASSERT_TRUE(tav::demo::layOutDemoShop(dir_ / "root", o, &err)) << err;
    const fs::path station = dir_ / "root" / "c" / "tavolena" / "quintaro";
    std::string sound;
    {
        std::ifstream in(station / "system.dat", std::ios::binary);
        sound.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* what;
        std::string systemDat;
        bool lock;
    } cases[] = {
        {"an empty system.dat", "", false},
        {"a data directory that does not exist", "[System]\r\nData=c:\\nowhere\\\r\n", false},
        {"the shop's own", sound, true},
    };
    auto env = base();
    env["QT_QPA_PLATFORM"] = "offscreen";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(station / "tavolena.lock");
        std::ofstream(station / "system.dat", std::ios::binary | std::ios::trunc) << c.systemDat;
        // The screenshot's timer ends the program, also while the start-up's message is up.
        const Outcome r = runTavolena({"--screenshot", (dir_ / "shot.png").string(), "--after-ms", "300"}, env, dir_);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(fs::exists(station / "tavolena.lock"), c.lock);
        EXPECT_FALSE(fs::exists(fs::symlink_status(station / "callerid.sock")));
    }
}

}  // namespace
