// The unclaimed orders report (action 5) and the delivery report of the cash-out screen.
#include "back_office/cashout_fixture.h"
#include "back_office/delivery_reports.h"
#include "back_office/password.h"

namespace tav::test {
namespace {

using forms::Answer;

using DeliveryReports = CashoutFixture;

// Runs the two reports over a written day of bills and compares the captured print jobs line by
// line. The unclaimed orders report takes its bills from List2, so what was loaded into or moved
// out of that list decides what is printed and marked as cashed out. The delivery report works
// from the day's bills themselves and needs no open screen. Both put up a message first, so its
// answer has to be queued before the call that shows it.
TEST_F(DeliveryReports, UnclaimedOrdersReportPrintsAndMarksTheOutstandingBills) {
    writeDay(sampleDay());
    openCashout();
    touch(dc().Command2);  // Load All: card and cashed-out bills too
    ASSERT_EQ(dc().List2.ListCount(), 6);
    // The report is called directly here, without a click on the prompt's Ok. The prompt is shown
    // and filled by hand so that the checks below can see the report itself hide it and empty the
    // box.
    password& prompt = p().form<password>();
    prompt.Show();
    prompt.Text1.setText("1234");
    // The trailer goes out before the closing line: one newline gives the single empty line at the
    // end of the expected text.
    g().gPrintTrailer = "\n";
    setNow("2026-05-14 21:41");

    host.queueAnswer(Answer::Yes);
    RunUnclaimedOrdersReport(p());
    EXPECT_EQ(lastMessage()->text, "Print OutStanding Delivery Report");
    EXPECT_EQ(lastMessage()->title, "");
    EXPECT_FALSE(prompt.Visible());
    EXPECT_EQ(prompt.Text1.Text(), "");
    // The marked bills are exactly the six listed ones; 2 and 7 were not in the list and keep
    // their 0.
    for (int n : {1, 3, 4, 5, 6, 8}) EXPECT_EQ(cashedOut(n), 1) << n;
    for (int n : {2, 7}) EXPECT_EQ(cashedOut(n), 0) << n;
    EXPECT_EQ(dc().List2.ListCount(), 6);  // the list is not changed
    ASSERT_EQ(sink.jobs.size(), 1u);
    EXPECT_EQ(linesOf(lastPrint()),
              (std::vector<std::string>{"", " ", "        UNCLAIMED ORDERS", "        ----------------", " ",
                                        " Date : 5/14/2026", " Time : 09:41 PM", " ",
                                        " Bill#  Address          Amount", " " + std::string(30, '-'),
                                        " 1     12 ELM STREET    $23.50", " 3     123 MAIN STREET  $31.25",
                                        " 4     9 OAK AVE        $8.50", " 5     77 PINE RD       $40.00",
                                        " 6     5 BIRCH LANE     $12.00", " 8     400 CEDAR CRESC  $19.99", "", " "}));

    // A second run prints the same bills and changes nothing more in the file.
    const std::string after = dayBytes();
    // The list still holds its six lines, so the same bills print again; their marks are already
    // 1, so the file stays the same byte for byte.
    host.queueAnswer(Answer::Yes);
    RunUnclaimedOrdersReport(p());
    EXPECT_EQ(sink.jobs.size(), 2u);
    EXPECT_EQ(dayBytes(), after);
}

TEST_F(DeliveryReports, UnclaimedOrdersReportWithNothingListedOrNo) {
    writeDay(sampleDay());
    openCashout();
    // Taken after the screen has opened, so a difference can only come from the report.
    const std::string before = dayBytes();
    host.queueAnswer(Answer::No);
    RunUnclaimedOrdersReport(p());
    EXPECT_EQ(dayBytes(), before);
    EXPECT_TRUE(sink.jobs.empty());

    // Emptying List2 is enough to leave the report without bills, although the day's file still
    // has them. One message then takes the place of the question.
    touch(dc().Command6);  // every line into Your Deliveries
    host.queueAnswer(Answer::OK);
    RunUnclaimedOrdersReport(p());
    EXPECT_EQ(lastMessage()->text, "There's nothing to print");
    EXPECT_EQ(lastMessage()->title, " ");
    EXPECT_EQ(dayBytes(), before);
    EXPECT_TRUE(sink.jobs.empty());
}

// The button only records the action code and shows the prompt. The cash-out screen stays enabled
// behind it.
TEST_F(DeliveryReports, PrintButtonRequestsActionFive) {
    writeDay(sampleDay());
    openCashout();
    touch(dc().Command5);
    EXPECT_EQ(g().gPasswordAction, 5);
    password& prompt = p().form<password>();
    EXPECT_TRUE(prompt.Visible());
    EXPECT_TRUE(prompt.Text1.hasFocus());
    EXPECT_TRUE(dc().Enabled());
}

TEST_F(DeliveryReports, DeliveryReportListsEveryDeliveryWithCountAndSum) {
    auto day = sampleDay();
    // Bills are numbered by their place in the day: the sample has eight, so these two become 9
    // and 10.
    day.push_back({"DELIVERY   ", "1 ZERO WAY", "0", "0"});     // 9: trailing blanks count; a 0.00 bill too
    day.push_back({"delivery", "2 LOWER CASE ST", "5.00", "0"});  // 10: lower case does not
    writeDay(day);
    openCashout();
    g().gPrinterFontSize = 11;
    g().gPrintTrailer = "\n\n";
    setNow("2026-05-14 09:05");
    host.queueAnswer(Answer::Yes);
    touch(dc().Command4);
    EXPECT_EQ(lastMessage()->text, "Print all delivery orders ?");
    EXPECT_EQ(lastMessage()->title, "PRINT DELIVERIES");
    ASSERT_EQ(sink.jobs.size(), 1u);
    // The total is 23.50 + 31.25 + 8.50 + 40.00 + 12.00 + 19.99 + 0.00 = 135.24 over seven bills.
    // Addresses are cut at 16 characters here, against 15 in the unclaimed orders report, hence
    // CRESCE and CRESC.
    EXPECT_EQ(linesOf(lastPrint()),
              (std::vector<std::string>{"", " ", " DELIVERIES AS OF 5/14/2026 09:05 AM", " ",
                                        " Bill #   ADDRESS               TOTAL", " " + std::string(38, '-'),
                                        " 01      12 ELM STREET       $ 23.50", " 03      123 MAIN STREET     $ 31.25",
                                        " 04      9 OAK AVE           $ 8.50", " 05      77 PINE RD          $ 40.00",
                                        " 06      5 BIRCH LANE        $ 12.00", " 08      400 CEDAR CRESCE    $ 19.99",
                                        " 09      1 ZERO WAY          $ 0.00", " ", " ", " TOTAL # OF DELIVERIES  7",
                                        " TOTAL $ 135.24", " ", " Note: This list includes CREDIT CARD",
                                        "      ORDERS.", " ", "", "", " "}));
    EXPECT_EQ(p().printer().FontSize, 11);

    host.queueAnswer(Answer::No);
    touch(dc().Command4);
    EXPECT_EQ(sink.jobs.size(), 1u);
}

TEST_F(DeliveryReports, LongDeliveryReportsPrintInPiecesOfFifty) {
    struct Case {
        int deliveries;
        std::vector<int> linesPerPiece;  // delivery lines in each print
    };
    // A piece ends after its 50th delivery, at most three times; the fourth piece takes all the
    // rest, so 240 gives 50, 50, 50 and 90. With exactly 50 the cut still happens, and the second
    // piece carries only the totals.
    for (const Case& c : {Case{0, {0}}, Case{49, {49}}, Case{50, {50, 0}}, Case{151, {50, 50, 50, 1}},
                          Case{240, {50, 50, 50, 90}}}) {
        SCOPED_TRACE(c.deliveries);
        std::vector<DayBillSpec> day(size_t(c.deliveries), DayBillSpec{"DELIVERY", "1 LONG ROAD", "2.00", "0"});
        writeDay(day);
        // The sink keeps the jobs of the earlier cases, which would spoil the count of pieces.
        sink.jobs.clear();
        host.queueAnswer(Answer::Yes);
        PrintDeliveryReport(p());
        // Stops the test on a wrong number of pieces, since the loop below indexes linesPerPiece
        // by job.
        ASSERT_EQ(sink.jobs.size(), c.linesPerPiece.size());
        for (size_t i = 0; i < sink.jobs.size(); ++i) {
            const auto lines = linesOf(sink.jobs[i].plainText());
            int deliveryLines = 0;
            for (const auto& l : lines) deliveryLines += l.find("1 LONG ROAD") != std::string::npos;
            EXPECT_EQ(deliveryLines, c.linesPerPiece[i]) << "piece " << i;
            const bool last = i + 1 == sink.jobs.size();
            // The totals belong to the last piece only and the dated heading to the first only; a
            // single piece has both.
            EXPECT_EQ(sink.jobs[i].plainText().find(" TOTAL # OF DELIVERIES ") != std::string::npos, last);
            EXPECT_EQ(sink.jobs[i].plainText().find("DELIVERIES AS OF") != std::string::npos, i == 0);
            if (i > 0) {
                EXPECT_EQ(lines[1], " ");
            }
        }
        const std::string money = vb::FormatMoney(2 * kMoneyScale * c.deliveries);
        // Str puts a blank before a number that is not negative, so two blanks precede the count.
        // Searching for both lines as one text also proves that they follow each other.
        EXPECT_NE(lastPrint().find("\n TOTAL # OF DELIVERIES " + vb::Str(int64_t(c.deliveries)) + "\n TOTAL $ " + money),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace tav::test
