/*
 * Checks a scenario script language at two levels, with scripts held as string literals. The
 * parsing tests call parseScript and parseRef and look at the commands, arguments and errors that
 * come back. The runner tests send whole scripts through the helper run, which hands them to
 * runScript and keeps both the counts and the printed text. Expected output is searched for by
 * script line number, so adding or removing a line in a script shifts the numbers in the
 * expectations below it. No state is shared between tests apart from the constant opening kStart.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scenario/runner.h"
#include "scenario/script.h"

using namespace tav::scenario;

namespace {

// Keeps the counts beside the printed text, because a count alone does not show which script line
// failed. Many expectations also stream the text, so a broken test prints the whole run.
struct Outcome {
    RunResult result;
    std::string out;
};

// The stream is local to the call, so the output of one run cannot satisfy a search meant for
// another. The text is taken out only after runScript has returned, which includes what it reports
// once the last script line is done.
Outcome run(const std::string& script) {
    std::ostringstream out;
    Outcome r;
    r.result = runScript(script, out);
    r.out = out.str();
    return r;
}

const char* kStart = "program test-form\nstart\n";

}  // namespace

TEST(ScenarioScript, StringsListsAndEscapes) {
    Script s = parseScript(
        "# comment line\n"
        "type Form4.phonenum \"a\\\"b\\\\c\\r\\n\\t\\x41\"   # trailing comment\n"
        "expect Form1.List2 [\" LARGE\", \"PEP, PERONI\"]\n"
        "expect Form1.List2 []\n"
        "  EXPECT-message * \"#not a comment\"\n");
    // Must come before the commands are indexed. The streamed errors[0] is evaluated only when the
    // assertion fails, so it is not read from an empty list.
    ASSERT_TRUE(s.errors.empty()) << s.errors[0].message;
    ASSERT_EQ(s.commands.size(), 4u);
    // The comment on the first script line yields no command but still counts as a line, so the
    // first command carries number 2.
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[0].verb, "type");
    EXPECT_EQ(s.commands[0].args[0].kind, Arg::Word);
    EXPECT_EQ(s.commands[0].args[1].kind, Arg::String);
    // The script holds a\"b\\c\r\n\t\x41 after C++ has removed its own level of escaping. The
    // parser turns that into a quote, one backslash, CR, LF, tab and the letter A for hexadecimal
    // 41.
    EXPECT_EQ(s.commands[0].args[1].text, "a\"b\\c\r\n\tA");
    EXPECT_EQ(s.commands[1].args[1].kind, Arg::List);
    // The leading blank of " LARGE" is kept, and the comma inside "PEP, PERONI" does not split the
    // item, so the list has two items and not three.
    EXPECT_EQ(s.commands[1].args[1].items, (std::vector<std::string>{" LARGE", "PEP, PERONI"}));
    EXPECT_TRUE(s.commands[2].args[0].kind == Arg::Word && s.commands[2].args[1].items.empty());
    // The script writes EXPECT-message after two blanks: indentation is dropped and the verb is
    // stored in lower case.
    EXPECT_EQ(s.commands[3].verb, "expect-message");
    EXPECT_EQ(s.commands[3].args[1].text, "#not a comment");
    // UTF-8 in the script becomes the program's Windows-1252 bytes.
    EXPECT_EQ(parseScript("set F.T \"caf\xC3\xA9 \xE2\x82\xAC\"").commands[0].args[1].text, "caf\xE9 \x80");
}

TEST(ScenarioScript, ErrorsNameTheLine) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"type F.T \"open", "no closing quote"},
        {"type F.T \"bad \\q\"", "unknown escape"},
        {"frobnicate F.T", "unknown command"},
        {"expect F.L [\"a\" \"b\"]", "list"},
        {"expect F.L \"a\"\"b\"", "blank"},
        {"type F.T \"\\x4\"", "hexadecimal"},
    };
    for (auto& c : cases) {
        Script s = parseScript(std::string("start\n") + c.line + "\n");
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_EQ(s.errors[0].line, 2) << c.line;
        EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos) << s.errors[0].message;
    }
    // A script with errors is not run, and each error counts as a failure.
    Outcome r = run("program test-form\nstart\nclick \"x\n");
    EXPECT_EQ(r.result.failed, 1);
    EXPECT_NE(r.out.find("line 3: FAIL"), std::string::npos) << r.out;
}

TEST(ScenarioScript, Names) {
    Ref r;
    ASSERT_TRUE(parseRef("Form1.DBPUSH1(3)", r, nullptr));
    EXPECT_EQ(r.form, "Form1");
    ASSERT_EQ(r.parts.size(), 1u);
    EXPECT_EQ(r.parts[0].name, "DBPUSH1");
    EXPECT_EQ(r.parts[0].index, 3);
    ASSERT_TRUE(parseRef("Form1.List2.List(0)", r, nullptr));
    // Writing the parsed name back gives the same text, including the index 0.
    EXPECT_EQ(refText(r), "Form1.List2.List(0)");
    ASSERT_TRUE(parseRef("reminder.Visible", r, nullptr));
    // A part without parentheses gets index -1, which keeps it apart from an explicit (0).
    EXPECT_EQ(r.parts[0].index, -1);
    // The refused forms are an empty name, an empty part after the dot, an index on the form
    // itself, an unclosed parenthesis, an index that is no number, a form starting with a digit,
    // and three parts after the form. Two parts, as in Form1.List2.List(0), are still accepted.
    for (const char* bad : {"", "Form1.", "Form1(2).X", "Form1.X(", "Form1.X(a)", "1Form.X", "F.a.b.c"})
        EXPECT_FALSE(parseRef(bad, r, nullptr)) << bad;
}

TEST(ScenarioRunner, WrongExpectationFailsWithItsLine) {
    Outcome r = run(std::string(kStart) +
                "type TestForm.Text1 \"abc\"\n"
                "expect TestForm.Text1 \"ABD\"\n"
                "expect TestForm.Text1 \"ABC\"\n"
                "expect TestForm.Option1.Value False\n"
                "expect TestForm.Nothing \"x\"\n");
    EXPECT_EQ(r.result.passed, 1);
    EXPECT_EQ(r.result.failed, 3);
    EXPECT_EQ(r.result.exitCode(), 1);
    EXPECT_NE(r.out.find("line 4: FAIL expect TestForm.Text1: expected \"ABD\", got \"ABC\""), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("line 6: FAIL expect TestForm.Option1.Value: expected \"False\", got \"True\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("line 7: FAIL TestForm has no control Nothing"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scenario: 1 passed, 3 failed\n"), std::string::npos) << r.out;
}

TEST(ScenarioRunner, UnansweredBoxesStopTheRun) {
    // A message box or an input box that nobody queued an answer for fails the run there and
    // stops it: no line after it runs.
    const struct {
        const char* script;
        const char* shown;
        const char* failure;
    } cases[] = {
        {"click TestForm.Command1\nclick TestForm.Command4\n", "line 3: message \"GREETING\" \"Hello ?\" [Yes/No] -> no answer queued",
         "line 3: FAIL a message box came with no answer queued; the run stops here"},
        {"click TestForm.Command4\nclick TestForm.Command1\n", "line 3: input box \"NAME\" \"Your name?\" -> no input queued",
         "line 3: FAIL an input box came with no input queued; the run stops here"},
    };
    for (const auto& c : cases) {
        Outcome r = run(std::string(kStart) + c.script + "expect TestForm.Label1 \"never checked\"\n");
        EXPECT_EQ(r.result.failed, 1) << r.out;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.failure), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("line 4"), std::string::npos) << r.out;
    }
    // An answer that is no button of its box, and an answer never asked for, fail as well.
    Outcome r = run(std::string(kStart) + "answer OK\nclick TestForm.Command1\nanswer No\n");
    EXPECT_EQ(r.result.failed, 2) << r.out;
    EXPECT_NE(r.out.find("line 4: FAIL the queued answer is not a button of this message box; it was answered Yes"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("end: FAIL 1 queued answer(s) were never asked for"), std::string::npos) << r.out;
}

TEST(ScenarioRunner, AnUnansweredRetryQuestionStopsAtOnce) {
    // The bill's print retry comes back after every Yes; unanswered it would come for ever.
    Outcome r = run(
        "shop demo\nnow 2026-05-14 19:00\n"
        "write-file c/tavolena/quintaro/tmu200.dat \"P\\r\\nP\\r\\nFont Name=Courier New\\r\\nFont Size=10\\r\\n"
        "Windows Printer=no\\r\\nPrinter Port=c:\\\\spool\\\\lpt1.prn\\r\\n\"\n"
        "start\nclick Form4.dbpush4\nclick Form4.dbpushok\nclick Form1.DBPUSH1(46)\nclick Form1.print\n"
        "expect Form1.List2 []\n");
    EXPECT_EQ(r.result.failed, 1) << r.out;
    EXPECT_NE(r.out.find("line 8: FAIL a message box came with no answer queued; the run stops here"), std::string::npos)
        << r.out;
    // Equal first and last positions mean the text was not printed twice, so the question did not
    // come round again.
    EXPECT_EQ(r.out.find("PRINT ERROR OR NETWORK IS BUSY"), r.out.rfind("PRINT ERROR OR NETWORK IS BUSY")) << r.out;
}

TEST(ScenarioRunner, ShopTreeSnapshotsAndRandomFiles) {
    // The same seed gives the same bytes; a snapshot's tree compares equal until a file is made,
    // lengthened or removed.
    Outcome r = run(std::string(kStart) +
                    "write-file c/a.dat random 40 9\n"
                    "write-file c/b.dat random 40 9\n"
                    "snapshot\n"
                    "expect-tree unchanged\n"
                    "append-file c/a.dat \"x\"\n"
                    "write-file c/new/c.dat \"\"\n"
                    "expect-tree unchanged\n"
                    "expect-file c/a.dat size 41\n");
    EXPECT_EQ(r.result.failed, 1) << r.out;
    EXPECT_NE(r.out.find("line 9: FAIL expect-tree unchanged: changed c/a.dat, made c/new/, made c/new/c.dat"),
              std::string::npos)
        << r.out;
    Outcome same = run(std::string(kStart) + "write-file c/a.dat random 40 9\nsnapshot\n"
                                             "write-file c/a.dat random 40 9\nexpect-tree unchanged\n");
    // The file is written again after the snapshot with equal bytes, and the tree still counts as
    // unchanged, so rewriting a file is not in itself a difference.
    EXPECT_EQ(same.result.failed, 0) << same.out;
}

TEST(ScenarioRunner, UntouchableControlsAndModalLeftOpen) {
    Outcome r = run(std::string(kStart) +
                "click TestForm.Command5\n"   // disabled
                "click TestForm.Command2\n"   // the dialog: TestForm is below it now
                "click TestForm.Command1\n");
    EXPECT_EQ(r.result.failed, 3) << r.out;
    EXPECT_NE(r.out.find("line 3: FAIL click: TestForm.Command5 is disabled"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 5: FAIL click: TestForm is below the modal form TestDialog"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("the script ended while the modal form TestDialog was up"), std::string::npos) << r.out;
}

TEST(ScenarioRunner, AfterTheEndOnlyExpectationsRun) {
    Outcome r = run(std::string(kStart) +
                "menu TestForm.mnuExit\n"
                "click TestForm.Command1\n"
                "expect TestForm.Label1 \"never checked\"\n"
                "expect-message none\n"
                "expect-file ports/LPT1 absent\n");
    EXPECT_TRUE(r.result.programEnded);
    EXPECT_EQ(r.result.failed, 0) << r.out;
    // Three expectations follow the end of the program, but only the two on messages and files are
    // counted as passed. The one on TestForm.Label1 counts neither as passed nor as failed, and
    // the skipped click is no failure either.
    EXPECT_EQ(r.result.passed, 2) << r.out;
    EXPECT_NE(r.out.find("line 3: the program ended"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 4: skipped, the program has ended: click TestForm.Command1"), std::string::npos)
        << r.out;
}

TEST(ScenarioRunner, ManyBillsAtOnceAndTheirFieldsChecked) {
    // Bills 1 to 1002 in one line, then one bill over them; a field that differs fails with the
    // value the bill holds; repeat runs its command the given number of times.
    Outcome r = run(std::string(kStart) +
                "write-orders data/orders.dat 1 1002 \"WALK IN\" \"\" 1.00 \"0\"\n"
                "write-order data/orders.dat 1001 \"DELIVERY\" \"9 OAK AVE\" 8.50 \"1\" 1 \"5551234\"\n"
                "expect-file data/orders.dat size 3617220\n"
                "expect-order data/orders.dat 1002 BillNo \"100\"\n"
                "expect-order data/orders.dat 1001 OrderType \"DELIVERY\"\n"
                "expect-order data/orders.dat 1001 Phone \"5551234\"\n"
                "expect-order data/orders.dat 1001 CashedOut \"1\"\n"
                "expect-order data/orders.dat 1001 Total \"8.50\"\n"
                "expect-order data/orders.dat 1000 Total \"8.50\"\n"
                "expect-order data/orders.dat 1003 Total \"1.00\"\n"
                "repeat 3 type TestForm.Text1 \"ab\"\n"
                "expect TestForm.Text1 \"ABABAB\"\n");
    // The size of 3617220 is 1002 bills of 3610 bytes, so writing bill 1001 again replaced it in
    // place and did not lengthen the file. Bill 1002 is looked up by that number although its
    // BillNo field reads "100". Bill 1000 still holds 1.00, which shows that the rewrite left it
    // alone.
    EXPECT_EQ(r.result.failed, 2) << r.out;
    EXPECT_NE(r.out.find("line 11: FAIL expect-order data/orders.dat 1000 Total \"8.50\": the bill holds \"1.00\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("line 12: FAIL expect-order data/orders.dat 1003 Total: the file holds no bill 1003"),
              std::string::npos)
        << r.out;
}

// Between two runs of the station: the shop's files are prepared and compared, and restart
// starts the program again on them. Enter answers a box with its preselected button.
TEST(ScenarioRunner, TheShopBetweenRunsAndRestart) {
    Outcome r = run(std::string(kStart) +
                "write-file kept/a.dat \"ab\"\n"
                "menu TestForm.mnuExit\n"
                "write-file kept/b.dat \"cd\"\n"
                "copy-file kept/a.dat kept/c.dat\n"
                "write-file kept/d.dat \"abcd\"\n"
                "expect-file kept/d.dat same-as kept/c.dat kept/b.dat\n"
                "expect-file kept/d.dat same-as kept/b.dat\n"
                "expect-dir kept [\"a.dat\", \"b.dat\", \"c.dat\", \"d.dat\"]\n"
                "expect-dir kept [\"a.dat\"]\n"
                "restart\n"
                "answer Enter\n"
                "click TestForm.Command1\n"
                "expect-message \"GREETING\" \"Hello ?\"\n"
                "restart\n");
    EXPECT_FALSE(r.result.programEnded);
    EXPECT_EQ(r.result.failed, 3) << r.out;
    EXPECT_NE(r.out.find("line 9: FAIL expect-file kept/d.dat same-as kept/b.dat: the file holds 4 bytes, 2 wanted, "
                         "the first difference at byte 0"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("line 11: FAIL expect-dir kept: the folder holds [\"a.dat\", \"b.dat\", \"c.dat\", \"d.dat\"]"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("line 14: message \"GREETING\" \"Hello ?\" [Yes/No] -> Yes"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 16: FAIL restart comes after the program has ended"), std::string::npos) << r.out;
}
