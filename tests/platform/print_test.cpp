#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/print/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/system/termination.h"

namespace fs = std::filesystem;
using namespace tav::print;

namespace {

TEST(PrinterObject, LinesKeepTheirStateAndPosition) {
    CaptureSink sink;
    Printer p(&sink);
    p.FontName = "Courier New";
    p.FontSize = 10;
    p.PrintLine("TAVOLENA PIZZA");
    p.ForeColor = 0x000000FF;  // red
    p.FontBold = true;
    p.FontSize = 15;
    p.CurrentY = 1000;
    p.PrintLine("DELIVERY\r\nline two\rline three\nlast");
    p.FontBold = false;
    p.ForeColor = 0;
    p.PrintLine("");
    ASSERT_TRUE(p.hasPending());
    EXPECT_EQ(p.CurrentY, 1000 + 5 * 360);  // 15 points: 360 twips a line
    ASSERT_TRUE(p.EndDoc());
    EXPECT_FALSE(p.hasPending());
    EXPECT_EQ(p.CurrentY, 0);

    ASSERT_EQ(sink.jobs.size(), 1u);
    const auto& lines = sink.jobs[0].lines;
    ASSERT_EQ(lines.size(), 6u);
    struct Want {
        const char* text;
        double size;
        uint32_t color;
        bool bold;
        int y;
    };
    const Want want[] = {
        {"TAVOLENA PIZZA", 10, 0, false, 0},      {"DELIVERY", 15, 0xFF, true, 1000},
        {"line two", 15, 0xFF, true, 1360},       {"line three", 15, 0xFF, true, 1720},
        {"last", 15, 0xFF, true, 2080},           {"", 15, 0, false, 2440},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].text, want[i].text);
        EXPECT_EQ(lines[i].fontName, "Courier New");
        EXPECT_EQ(lines[i].fontSize, want[i].size);
        EXPECT_EQ(lines[i].color, want[i].color);
        EXPECT_EQ(lines[i].bold, want[i].bold);
        EXPECT_EQ(lines[i].y, want[i].y);
    }
    EXPECT_EQ(sink.jobs[0].plainText(), "TAVOLENA PIZZA\nDELIVERY\nline two\nline three\nlast\n");

    // A text ending in a line end gives the empty line after it, as the printer would.
    p.PrintLine("a\n");
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(sink.jobs[1].plainText(), "a\n");
    EXPECT_EQ(sink.jobs[1].lines.size(), 2u);
}

TEST(PrinterObject, FailuresAreReportedAndTheJobIsNotKept) {
    CaptureSink sink;
    Printer p(&sink);
    EXPECT_TRUE(p.EndDoc());  // nothing printed: no job
    EXPECT_TRUE(sink.jobs.empty());

    sink.failNext = true;
    p.PrintLine("BILL 7");
    std::string err;
    EXPECT_FALSE(p.EndDoc(&err));
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(sink.jobs.empty());
    EXPECT_FALSE(p.hasPending());
    // The retry prints the same text again and succeeds.
    p.PrintLine("BILL 7");
    EXPECT_TRUE(p.EndDoc());
    ASSERT_EQ(sink.jobs.size(), 1u);
    EXPECT_EQ(sink.jobs[0].plainText(), "BILL 7");

    Printer none;
    none.PrintLine("x");
    EXPECT_FALSE(none.EndDoc(&err));
    EXPECT_FALSE(err.empty());

    p.PrintLine("dropped");
    p.CurrentY = 500;
    p.KillDoc();
    EXPECT_FALSE(p.hasPending());
    EXPECT_EQ(p.CurrentY, 0);
    EXPECT_TRUE(p.EndDoc());
    EXPECT_EQ(sink.jobs.size(), 1u);
}

TEST(PrinterPort, WritesBytesAndReportsFailures) {
    fs::path dir = fs::temp_directory_path() / ("tav-port-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto read = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    fs::path port = dir / "lpt1";
    std::string err;
    const std::string bill = std::string("BILL \x80 12\r\n\0end\r\n", 18);
    ASSERT_TRUE(writeToPort(port.string(), bill, &err)) << err;  // created when missing
    EXPECT_EQ(read(port), bill);
    ASSERT_TRUE(writeToPort(port.string(), "second\r\n", &err)) << err;  // a file is replaced
    EXPECT_EQ(read(port), "second\r\n");

    // A port that is a link to a file writes that file; the link stays.
    fs::create_symlink(port, dir / "lpt2");
    ASSERT_TRUE(writeToPort((dir / "lpt2").string(), "third\r\n", &err)) << err;
    EXPECT_TRUE(fs::is_symlink(dir / "lpt2"));
    EXPECT_EQ(read(port), "third\r\n");

    // A device takes the bytes without being emptied or replaced.
    ASSERT_TRUE(writeToPort("/dev/null", bill, &err)) << err;

    struct Case {
        std::string path;
    };
    const Case bad[] = {{(dir / "no-folder" / "lpt1").string()}, {dir.string()}, {""}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.path);
        err.clear();
        EXPECT_FALSE(writeToPort(c.path, "x", &err));
        EXPECT_FALSE(err.empty());
        if (!c.path.empty()) {
            EXPECT_NE(err.find(c.path), std::string::npos) << err;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "no-folder"));
    fs::remove_all(dir);
}

}  // namespace

namespace {

// A port that blocks (a pipe nobody reads, one whose reader takes nothing) fails the job within
// the time limit instead of holding the station; a signal that asks the station to end while
// the job waits ends the wait at once.
TEST(PrinterPort, APortThatTakesNothingFailsWithinItsTimeLimit) {
    fs::path dir = fs::temp_directory_path() / ("tav-port-block-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path fifo = dir / "lpt1";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big(1 << 20, 'x');  // more than a pipe holds

    struct Case {
        const char* what;
        bool reader;  // a reader that holds the pipe open and reads nothing
        const char* says;
    } cases[] = {
        {"nobody reads", false, "Cannot open the printer port LPT1: it did not take the job within 200 ms."},
        {"the reader takes nothing", true, "Cannot write to the printer port LPT1: it did not take the job within 200 ms."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int r = c.reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        std::string err;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(writeToPort(fifo.string(), big, &err, "LPT1", 200));
        const auto took = std::chrono::steady_clock::now() - t0;
        EXPECT_EQ(err, c.says);
        EXPECT_LT(took, std::chrono::seconds(5));  // never the 10 s of a real station, nor for good
        if (r >= 0) ::close(r);
    }

    // A pipe with a reader that reads is a port like a device: the job goes through in place.
    {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int r = ::open(fifo.c_str(), O_RDONLY);
            size_t got = 0;
            char buf[65536];
            for (ssize_t n; (n = ::read(r, buf, sizeof buf)) > 0;) got += size_t(n);
            _exit(got == big.size() ? 0 : 1);
        }
        std::string err;
        EXPECT_TRUE(writeToPort(fifo.string(), big, &err, "LPT1", 20000)) << err;
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(fs::is_fifo(fifo));
    }

    // SIGTERM while the job waits: the wait ends and the job fails, long before the limit.
    {
        tav::sys::TerminationSignals signals;
        ASSERT_TRUE(signals.installed());
        const int r = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        std::thread killer([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::kill(::getpid(), SIGTERM);
        });
        std::string err;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(writeToPort(fifo.string(), big, &err, "LPT1", 60000));
        killer.join();
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
        EXPECT_EQ(err, "Cannot write to the printer port LPT1: the station is ending.");
        EXPECT_EQ(signals.pending(), SIGTERM);
        ::close(r);
    }
    fs::remove_all(dir);
}

}  // namespace
