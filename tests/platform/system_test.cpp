/*
 * Runs the station's system helpers against the real operating system: the folder lock, child
 * processes, the power-off request and the socket that takes phone numbers. Tests built on the
 * fixture get a temporary folder of their own, so lock, socket and output files of different tests
 * never meet. Started programs run beside the test, so their effects are polled for with a time
 * limit.
 */
#include "platform/system/system.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace tav::sys;

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the template must be a writable string
        // and not a literal.
        std::string t = (fs::temp_directory_path() / "tav_sys_XXXXXX").string();
        ASSERT_NE(::mkdtemp(t.data()), nullptr);
        dir = t;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Waits up to two seconds for a file to hold text.
    std::string waitForFile(const fs::path& p) {
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(p, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            // The shell creates the file empty before printf fills it; the closing line feed tells
            // that the text is complete.
            if (!ss.str().empty() && ss.str().back() == '\n') return ss.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    fs::path dir;
};

TEST_F(SystemTest, SingleInstanceHoldsTheStation) {
    {
        SingleInstance first(dir);
        EXPECT_FALSE(first.anotherIsRunning());
        EXPECT_TRUE(fs::exists(dir / "tavolena.lock"));
        SingleInstance second(dir);
        EXPECT_TRUE(second.anotherIsRunning());
        // A started program does not inherit the lock.
        ASSERT_TRUE(startProcess("sleep", {"2"}, nullptr, 0));
    }
    // The sleep started above is still running here. Had it inherited the lock's descriptor, the
    // lock would outlive both objects and this check would fail.
    SingleInstance again(dir);
    EXPECT_FALSE(again.anotherIsRunning());
    SingleInstance elsewhere(dir / "missing");
    EXPECT_FALSE(elsewhere.anotherIsRunning());
}

TEST_F(SystemTest, StartProcessPassesArgumentsWithoutAShellAndReapsTheChild) {
    fs::path out = dir / "out.txt";
    std::string tricky = "a b; rm -rf / $(id) `x` \"q\" 'q'";
    std::string err;
    // After -c and the script, "sh" becomes $0, the tricky text $1 and the output path $2. The
    // script writes its own process id on the first line and the text on the second.
    ASSERT_TRUE(startProcess("sh", {"-c", "printf '%s\\n%s\\n' \"$$\" \"$1\" > \"$2\"", "sh", tricky, out.string()},
                             &err))
        << err;
    std::string text = waitForFile(out);
    ASSERT_FALSE(text.empty());
    // With the id "4321" the text starts at offset 5, past four digits and the line feed.
    std::string pid = text.substr(0, text.find('\n'));
    EXPECT_EQ(text.substr(pid.size() + 1), tricky + "\n");
    // Once it has ended, the child is collected: no zombie remains.
    // A zombie keeps its /proc entry.
    bool gone = false;
    // Collection happens some time after the child ends, so it is given up to 300 rounds of 10 ms.
    for (int i = 0; i < 300 && !gone; ++i) {
        gone = !fs::exists("/proc/" + pid);
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "process " << pid << " left as a zombie";

    EXPECT_FALSE(startProcess("no-such-program-tavolena", {"x"}, &err));
    EXPECT_NE(err.find("no-such-program-tavolena"), std::string::npos);
    EXPECT_FALSE(startProcess("", {}, &err));
}

TEST_F(SystemTest, StartProcessReportsAProgramThatGivesUpAtOnce) {
    // A viewer that finds nothing to show ends at once with a failure; one that shows what it
    // opened ends well or keeps running.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* error;
    };
    // $$ is the shell's own process id, so the second case makes the shell kill itself; SIGTERM is
    // signal 15.
    const Case cases[] = {
        {{"-c", "exit 2"}, false, "sh ended with exit status 2"},
        {{"-c", "kill -TERM $$"}, false, "sh ended by signal 15"},
        {{"-c", "exit 0"}, true, ""},
        {{"-c", "sleep 5"}, true, ""},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(startProcess("sh", c.args, &err, 300), c.ok) << c.args[1];
        EXPECT_EQ(err, c.error) << c.args[1];
    }
}

TEST(PowerOff, SwitchedOffByTheEnvironment) {
    // Must be set before the request, which could otherwise really switch off the machine running
    // the tests.
    setenv("TAVOLENA_NO_POWEROFF", "1", 1);
    std::string err;
    EXPECT_TRUE(requestPowerOff(&err));
}

TEST(CallerId, NumberIsExactlySevenDigits) {
    for (const char* yes : {"5551234", "0000000", "9990000"}) EXPECT_TRUE(isCallerIdNumber(yes)) << yes;
    for (const char* no : {"", "555123", "55512345", "555-123", "555123a", " 555123", "5551234\n", "555 1234"})
        EXPECT_FALSE(isCallerIdNumber(no)) << no;
    // The literal is split because "\0123" would be read as the octal escape \012 and a 3. The
    // explicit length 7 keeps the NUL, so the length is right and only the check of each character
    // can refuse it.
    EXPECT_FALSE(isCallerIdNumber(std::string("555\0" "123", 7)));
}

TEST_F(SystemTest, CallerIdEndpointTakesOnlyValidNumbers) {
    fs::path sock = callerIdSocketPath(dir);
    EXPECT_EQ(sock, dir / "callerid.sock");
    std::string err;
    EXPECT_FALSE(sendCallerId(sock, "5551234", &err));  // nobody listening
    EXPECT_NE(err.find("callerid.sock"), std::string::npos);

    // A stale socket file from an earlier run is replaced.
    {
        // bind creates the socket file and close does not remove it, which leaves a path that
        // nobody serves.
        int s = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strcpy(a.sun_path, sock.c_str());
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::close(s);
    }
    {
        CallerIdEndpoint ep(sock);
        ASSERT_TRUE(ep.listening());
        struct stat st;
        ASSERT_EQ(::stat(sock.c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // With nothing waiting, poll returns an empty list instead of blocking.
        EXPECT_TRUE(ep.poll().empty());

        EXPECT_TRUE(sendCallerId(sock, "5551234", &err)) << err;
        // Refused on the sending side, so neither text turns up in the list polled below.
        EXPECT_FALSE(sendCallerId(sock, "555123", &err));
        EXPECT_FALSE(sendCallerId(sock, "5551234; rm", &err));
        // Raw messages as another source might send them: lines are checked one by one.
        int s = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strcpy(a.sun_path, sock.c_str());
        // Sends past the check in sendCallerId, so that the endpoint's own check is what is
        // tested.
        auto raw = [&](const std::string& m) {
            ::sendto(s, m.data(), m.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        };
        // One message may hold several lines: this one yields 7654321 and 1112222, drops the 12,
        // and needs no line end after the last number.
        raw("7654321\r\n12\r\n1112222");
        raw("abcdefg");
        raw(std::string(1000, '5'));
        raw("3334444");
        ::close(s);
        // One poll drains all waiting messages in the order sent. The bad ones in between neither
        // stop it nor leave a trace.
        EXPECT_EQ(ep.poll(), (std::vector<std::string>{"5551234", "7654321", "1112222", "3334444"}));
        EXPECT_TRUE(ep.poll().empty());
    }
    EXPECT_FALSE(fs::exists(sock));  // removed with the endpoint
}

TEST_F(SystemTest, CallerIdWorksInADeepFolder) {
    // Longer than a socket address can hold.
    fs::path deep = dir / std::string(60, 'd') / std::string(60, 'e');
    fs::create_directories(deep);
    fs::path sock = callerIdSocketPath(deep);
    // Guards the premise: on Linux the address holds 108 bytes, so with a shorter path the test
    // would prove nothing.
    ASSERT_GT(sock.string().size(), 108u);
    CallerIdEndpoint ep(sock);
    ASSERT_TRUE(ep.listening());
    std::string err;
    EXPECT_TRUE(sendCallerId(sock, "5550001", &err)) << err;
    EXPECT_EQ(ep.poll(), (std::vector<std::string>{"5550001"}));
}

}  // namespace
