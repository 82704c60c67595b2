// The text-file helpers and the print routine.

#include "program/fileio.h"
#include "support/program_fixture.h"

namespace tav::test {
namespace {

class FileIo : public ProgramFixture {};

TEST_F(FileIo, ReadTextFileJoinsLinesAndDropsTheLastBreakOfLongerTexts) {
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"7\r\n", "7\r\n"},          // 3 characters: the final CR LF stays
        {"12\r\n", "12"},
        {"a\r\nb\r\n", "a\r\nb"},
        {"a\rb", "a\r\nb"},          // a lone CR ends a line; a last line without end counts
        {"a\nb\r\n", "a\nb"},        // a lone LF stays inside its line
        {"", ""},
        {"\r\n", "\r\n"},            // one empty line
    };
    for (const auto& c : cases) {
        writeFile("c:\\t.txt", c.bytes);
        EXPECT_EQ(ReadTextFile(p(), "c:\\t.txt"), c.text) << testing::PrintToString(c.bytes);
    }
    EXPECT_THROW(ReadTextFile(p(), "c:\\missing.txt"), FileError);
}

TEST_F(FileIo, WriteAndAppend) {
    WriteTextFile(p(), "c:\\out.txt", "one");
    EXPECT_EQ(readFile("c:\\out.txt"), "one\r\n");
    WriteTextFile(p(), "c:\\out.txt", "two");
    EXPECT_EQ(readFile("c:\\out.txt"), "two\r\n");
    // A folder that does not exist: nothing happens, nothing is created.
    WriteTextFile(p(), "c:\\nofolder\\out.txt", "x");
    EXPECT_FALSE(fileExists("c:\\nofolder"));

    AppendTextFile(p(), "c:\\cb.dat", "5551234,");
    AppendTextFile(p(), "c:\\cb.dat", "5559999,");
    EXPECT_EQ(readFile("c:\\cb.dat"), "5551234,\r\n5559999,\r\n");
    EXPECT_THROW(AppendTextFile(p(), "c:\\nofolder\\cb.dat", "x"), FileError);
}

TEST_F(FileIo, ReplaceText) {
    const struct {
        std::string text, find, repl, out;
    } cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"},
        {"aXa", "a", "a", "aXa"},
        {"121", "1", "11", "11211"},
        {"", "a", "b", ""},
        {"12 MAIN", "1", "", "2 MAIN"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceText(c.text, c.find, c.repl), c.out) << c.text;
    std::string s = "12 MAIN";
    for (const char* d : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", " "}) s = ReplaceText(s, d, "");
    EXPECT_EQ(s, "MAIN");
}

TEST_F(FileIo, PrintTextGoesToTheWindowsPrinterOrThePort) {
    g().gUseWindowsPrinter = "yes";
    g().gPrinterPortPath = "LPT1";
    ASSERT_TRUE(PrintText(p(), "LINE 1\nLINE 2\n\n"));
    ASSERT_EQ(sink.jobs.size(), 1u);
    EXPECT_EQ(sink.jobs[0].lines.front().text, "LINE 1");
    EXPECT_FALSE(fileExists("LPT1"));

    g().gUseWindowsPrinter = "no";
    ASSERT_TRUE(PrintText(p(), "BILL\r\nTOTAL"));
    EXPECT_EQ(sink.jobs.size(), 1u);
    EXPECT_EQ(readFile("LPT1"), "BILL\r\nTOTAL\r\n");

    // A port that cannot be written is reported, never passed off as printed.
    g().gPrinterPortPath = "c:\\nofolder\\port.txt";
    std::string err;
    EXPECT_FALSE(PrintText(p(), "BILL", &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace tav::test
