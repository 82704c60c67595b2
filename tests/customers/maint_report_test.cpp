// The customer database report (Print Report on the maintenance screen, then the password).
#include "customers/customer_report.h"
#include "maint_fixture.h"
#include "program/fileio.h"
#include "support/damaged_database.h"

namespace tav::test {
namespace {

using forms::Answer;

// The address is cut or padded to 31 characters, and four blanks stand between it and the count.
// The phone column is not padded: "0123456" is printed as the number 123456, so the rest of that
// line moves one place to the left.
TEST(CustomerReportLine, ColumnsSignPlacesAndEmptyFields) {
    // A whole count from 0 to 32767 is printed. For other texts, such as "-1", "2.5" or "32768",
    // the line ends after the padded address: "1 ELM" plus 26 blanks is 31 characters. A Null
    // phone or a Null count makes the whole line empty.
    struct Case {
        db::Value phone, address, count;
        std::string line;
    } cases[] = {
        {"7310418", "12 MAIN ST", "3", " 7310418     12 MAIN ST" + std::string(25, ' ') + "3"},
        {"0123456", "12 MAIN ST", "3", " 123456     12 MAIN ST" + std::string(25, ' ') + "3"},
        {"7310418", std::string(40, 'A'), "12", " 7310418     " + std::string(31, 'A') + "    12"},
        {"7310418", " ", "0", " 7310418     " + std::string(31, ' ') + "    0"},
        {"7310418", std::nullopt, "1", " 7310418     " + std::string(31, ' ') + "    1"},
        {"555-12AB", "1 ELM", "2", " 555-12AB     1 ELM" + std::string(29, ' ') + " 2"},
        {"7310418", "1 ELM", "32767", " 7310418     1 ELM" + std::string(29, ' ') + " 32767"},
        // A count no shop has (a damaged or foreign database) is never printed as a figure.
        {"7310418", "12 MAIN ST", "-1", " 7310418     12 MAIN ST" + std::string(21, ' ')},
        {"7310418", "1 ELM", "1e300", " 7310418     1 ELM" + std::string(26, ' ')},
        {"7310418", "1 ELM", "-1e999", " 7310418     1 ELM" + std::string(26, ' ')},
        {"7310418", "1 ELM", "abc", " 7310418     1 ELM" + std::string(26, ' ')},
        {"7310418", "1 ELM", "2.5", " 7310418     1 ELM" + std::string(26, ' ')},
        {"7310418", "1 ELM", "32768", " 7310418     1 ELM" + std::string(26, ' ')},
        {"7310418", "12 MAIN ST", std::nullopt, ""},
        {std::nullopt, "12 MAIN ST", "3", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CustomerReportLine(c.phone, c.address, c.count), c.line) << c.line;
    // The example line: 50 characters after the leading blank, the count from column 50.
    const std::string full = " " + CustomerReportLine("7310418", "12 MAIN ST", "3");
    // The sum is 1 blank added here, 13 for the phone with its blanks, 31 for the address, 4
    // blanks and 1 digit.
    EXPECT_EQ(full.size(), 50u);
    EXPECT_EQ(full.substr(2, 7), "7310418");
    EXPECT_EQ(full.substr(14, 10), "12 MAIN ST");
    // Index 49 counts from zero and is therefore column 50.
    EXPECT_EQ(full[49], '3');
}

// The tests share the way from the Print Report button through the note and the password, so each
// one differs only in its records, its printer settings and the last answer.
class ReportTest : public MaintTest {
protected:
    // Print Report, then the manager's password; then comes the question (or the refusal) that
    // `then` answers.
    void requestReport(Answer then) {
        // Both replies are queued before the touch because the messages come up while a touch is
        // being handled. They are used in order: OK goes to the note, and `then` waits until the
        // password has been accepted.
        answer(Answer::OK);
        answer(then);
        touch(f2().Command4);
        // The note has to be checked before the password is confirmed, since the next message then
        // takes its place as the last one.
        EXPECT_EQ(lastMessage()->title, "NOTE");
        EXPECT_EQ(lastMessage()->text, "Always clean databases before printing.");
        password& pw = p().form<password>();
        EXPECT_TRUE(pw.Visible());
        EXPECT_EQ(g().gPasswordAction, 4);
        EXPECT_TRUE(pw.Text1.hasFocus());
        EXPECT_TRUE(f1().Enabled() == false);
        forms::user::typeText(pw.Text1, "1234");
        touch(pw.passwordok);
    }
    // Holds after Yes, after No and after the refusal alike: the typed password is gone from the
    // box and the focus is back on the maintenance screen.
    void expectPromptClosed() {
        password& pw = p().form<password>();
        EXPECT_FALSE(pw.Visible());
        EXPECT_EQ(pw.Text1.Text(), "");
        EXPECT_TRUE(f2().form2ok.hasFocus());
    }
    std::string port() { return readFile("LPT1"); }
};

TEST_F(ReportTest, PrintsEveryRowFromTheFirstUnderTheDatabasesName) {
    // The second row has a phone with a leading zero and a blank address, the third a Null count.
    // Both return in the expected text below.
    startWith({{}, {customer("7440001", "A", "12 MAIN ST", " ", "3"), customer("0744002", "B", " ", " ", "1"),
                    customer("7440003", "C", "9 ELM", " ", std::nullopt), customer("7440004", "D", "4 OAK", " ", "2"),
                    customer("7440005", "E", "5 OAK", " ", "7")}});
    g().gUseWindowsPrinter = "no";  // to the port: the exact text
    g().gPrintTrailer = "\n\n";
    touch(f2().Label13);
    // Four steps from the first of five records reach the last one. A report that began at the
    // record shown would print a single row.
    for (int i = 0; i < 4; ++i) touch(f2().cmdNext);
    ASSERT_EQ(f2().Label7.Caption(), "7440005");

    requestReport(Answer::Yes);
    // A printing without trouble raises no further message, so the last one is still the question.
    const auto* m = lastMessage();
    EXPECT_EQ(m->title, "");
    EXPECT_EQ(m->buttons, forms::Buttons::YesNo);
    EXPECT_EQ(m->text,
              "This will print a listing of all customer records for the current database.\r\n"
              "Depending on the number of records, you may need lots of paper.\r\n\r\n"
              "              ARE YOU SURE YOU WANT TO PROCEED ?");
    expectPromptClosed();

    // Every row starts with a line feed and a blank, to which the line adds its own leading blank;
    // hence two blanks before 7440001. The row with the Null count has an empty line and leaves
    // only "\n ". The phone 0744002 comes out as 744002, one place shorter.
    const std::string expected =
        "\n \n" + std::string(27, ' ') + "CUSTOMER DATABASE REPORT\n" + std::string(13, ' ') +
        "FOR DATABASE  c:\\tavolena\\quintaro\\name744.mdb  5/14/2026\n \n \n"
        " PHONE #     ADDRESS                        ORDER COUNT\n " + std::string(55, '-') +
        "\n  7440001     12 MAIN ST" + std::string(25, ' ') + "3" +
        "\n  744002     " + std::string(31, ' ') + "    1" +
        "\n " +
        "\n  7440004     4 OAK" + std::string(30, ' ') + "2" +
        "\n  7440005     5 OAK" + std::string(30, ' ') + "7" +
        "\n\n\n \r\n";
    EXPECT_EQ(port(), expected);
    // The walk leaves no record shown, so a second request needs a database chosen again.
    EXPECT_EQ(f2().Label7.Caption(), "");
}

TEST_F(ReportTest, NoRecordShownOrNoPrintsNothing) {
    startWith({{customer("7310001", "A", "1 OAK", " ", "1")}, {}});
    g().gUseWindowsPrinter = "no";
    requestReport(Answer::No);
    expectPromptClosed();
    // With No the port is not even opened, so there is no heading either.
    EXPECT_FALSE(fileExists("LPT1"));

    touch(f2().Label13);  // an empty database: no phone shown
    // With no record shown, the refusal takes the place of the question, so the second reply is OK
    // instead of Yes.
    requestReport(Answer::OK);
    EXPECT_EQ(lastMessage()->title, "NO DATABASE SELECTED");
    EXPECT_EQ(lastMessage()->text, "Please select a database.");
    expectPromptClosed();
    EXPECT_FALSE(fileExists("LPT1"));
    // The port file alone would not reveal a job that went to the Windows printer.
    EXPECT_TRUE(sink.jobs.empty());
}

TEST_F(ReportTest, TheWindowsPrinterTakesTheStationsFont) {
    startWith({{customer("7310001", "A", "1 OAK", " ", "1")}});
    g().gUseWindowsPrinter = "yes";
    g().gPrinterFontName = "Lucida Console";
    g().gPrinterFontSize = 12;
    requestReport(Answer::Yes);
    // Fatal on purpose, as the lines below index the first job.
    ASSERT_EQ(sink.jobs.size(), 1u);
    const auto& lines = sink.jobs[0].lines;
    EXPECT_EQ(lines.front().fontName, "Lucida Console");
    EXPECT_EQ(lines.front().fontSize, 12);
    EXPECT_NE(sink.jobs[0].plainText().find("  7310001     1 OAK"), std::string::npos);
}

// A damaged database (random bytes over one of its pages) is named and nothing is printed; a
// damaged order count is left out of its line and named after the printing.
TEST_F(ReportTest, ADamagedDatabaseOrCountIsNamedNotPrinted) {
    // The second count is a readable number, but far outside the range a line prints.
    startWith({{}, {customer("7440001", "A", "12 MAIN ST", " ", "3"), customer("7440002", "B", "1 ELM", " ", "-1e300")}});
    g().gUseWindowsPrinter = "no";
    touch(f2().Label13);
    // The note, the question, then the message that names the damage.
    auto report = [&] {
        // The shared helper queues two replies, and this path raises a third message, so the steps
        // are repeated here with three.
        for (Answer a : {Answer::OK, Answer::Yes, Answer::OK}) answer(a);
        touch(f2().Command4);
        forms::user::typeText(p().form<password>().Text1, "1234");
        touch(p().form<password>().passwordok);
    };
    report();
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "DATABASE ERROR");
    EXPECT_NE(lastMessage()->text.find("7440002"), std::string::npos) << lastMessage()->text;
    // The row itself is kept: phone and address are printed, and the line ends where the address
    // field does, 5 + 26 = 31 characters.
    EXPECT_NE(port().find("\n  7440002     1 ELM" + std::string(26, ' ') + "\n"), std::string::npos) << port();
    EXPECT_EQ(port().find("-9007199254740992"), std::string::npos);

    ASSERT_TRUE(writeDamagedCustomers(hostPath(db("name.mdb"))));
    // The first report left its output here. Without the removal the last check could not tell
    // whether the second report printed.
    removeFile("LPT1");
    touch(f2().labelname);
    // The first record can still be read, so the report gets past its check for a selected
    // database and meets the damage only on its walk.
    ASSERT_EQ(f2().Label7.Caption(), damagedFixturePhone(0));
    report();
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "DATABASE ERROR");
    EXPECT_NE(lastMessage()->text.find(db("name.mdb")), std::string::npos) << lastMessage()->text;
    // Not even the heading is out, so the damage has to be found before the first line is sent.
    EXPECT_FALSE(fileExists("LPT1"));
}

}  // namespace
}  // namespace tav::test
