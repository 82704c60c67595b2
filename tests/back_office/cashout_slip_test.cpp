// The cash-out (marks and the DRIVER CASHOUT slip) and the unclaim of a cashed-out delivery.
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include "back_office/cashout_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;
namespace user = forms::user;

class CashoutSlip : public CashoutFixture {
protected:
    // Bills 1 and 4 (23.50 + 8.50) in Your Deliveries, driver ANNA.
    void pickTwoBills() {
        writeDay(sampleDay());
        openCashout();
        tap(dc().List2, 1);  // bill 4
        tap(dc().List2, 0);  // bill 1
        chooseDriver(1);
    }
    // The day's bytes with bill n's CashedOut set as the cash-out would.
    std::string expectedBytes(const std::vector<int>& marked, int16_t value = 1) {
        std::string bytes = dayBytes();
        for (int n : marked)
            files::field::putI16(bytes, size_t(n - 1) * OrderRecord::kLength + OrderRecord::kCashedOutAt, value);
        return bytes;
    }
};

TEST_F(CashoutSlip, PrintMarksTheBillsAndPrintsTheSlip) {
    pickTwoBills();
    enterAmount(dc().lesscredit, "5");
    enterAmount(dc().lesspay, "20");
    ASSERT_EQ(dc().AMOUNTDUE.Caption(), "7.00");
    const std::string want = expectedBytes({1, 4});
    p().g.gPrinterFontSize = 12;
    p().g.gPrinterFontName = "Courier New";
    p().g.gPrintTrailer = "\n\n";
    setNow("2026-05-14 17:45");

    host.queueAnswer(Answer::Yes);  // Exit Driver Cashout ?
    touch(dc().Command1);
    EXPECT_EQ(lastMessage()->text, "Exit Driver Cashout ?");
    EXPECT_EQ(dayBytes(), want);  // only the two CashedOut fields changed
    ASSERT_EQ(sink.jobs.size(), 1u);
    EXPECT_EQ(linesOf(lastPrint()),
              (std::vector<std::string>{"", " ", "       DRIVER CASHOUT", "       --------------", " ",
                                        " Time : 05:45 PM 5/14/2026", " Driver Name : ANNA", " 2 Deliveries ", " ",
                                        " Bill#  Address         Amount", " ------------------------------",
                                        " 4     9 OAK AVE        8.50", " 1     12 ELM STREET    23.50",
                                        " ------------------------------", " ", " TOTAL SALES    $ 32.00",
                                        " - CREDIT TIPS  $ 05.00", " - PAY          $ 20.00",
                                         " -----------------------", " AMOUNT DUE     $ 07.00", "", "", " "}));
    EXPECT_EQ(p().printer().FontSize, 12);
    // Yes closed the screen.
    EXPECT_FALSE(dc().Visible());
    EXPECT_TRUE(f1().Enabled());
}

TEST_F(CashoutSlip, RefusedCashOutsChangeNothing) {
    struct Case {
        const char* what;
        int picks;
        bool driver;
        std::vector<Answer> answers;
        const char* message;
    };
    const Case cases[] = {
        {"nothing picked", 0, true, {Answer::OK}, "There's nothing to print"},
        {"no driver", 2, false, {Answer::OK}, "Please select/enter a name."},
        {"sub total = amount due, No", 2, true, {Answer::No}, "(Sub Total = Amount Due) is this correct ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeDay(sampleDay());
        openCashout();
        for (int i = 0; i < c.picks; ++i) tap(dc().List2, 0);
        if (c.driver) chooseDriver(0);
        const std::string before = dayBytes();
        for (Answer a : c.answers) host.queueAnswer(a);
        touch(dc().Command1);
        EXPECT_EQ(lastMessage()->text, c.message);
        EXPECT_EQ(lastMessage()->title, " ");
        EXPECT_EQ(dayBytes(), before);
        EXPECT_TRUE(sink.jobs.empty());
        touch(dc().EsCommand1);
    }
}

TEST_F(CashoutSlip, EqualFiguresAskFirstAndNoToExitKeepsTheScreen) {
    pickTwoBills();
    ASSERT_EQ(user::focus(dc().lesspay), "");
    ASSERT_EQ(user::typeText(dc().lesspay, "4"), "");  // typed, not confirmed
    host.queueAnswer(Answer::Yes);  // (Sub Total = Amount Due) is this correct ?
    host.queueAnswer(Answer::No);   // Exit Driver Cashout ?
    touch(dc().Command1);
    EXPECT_EQ(cashedOut(1), 1);
    EXPECT_EQ(cashedOut(4), 1);
    auto lines = linesOf(lastPrint());
    EXPECT_EQ(lines[16], " - CREDIT TIPS  $  0.00");  // the driver choice emptied the box
    EXPECT_EQ(lines[17], " - PAY          $ 04.00");  // the typed Pay beside the unchanged figure
    EXPECT_EQ(lines[19], " AMOUNT DUE     $ 32.00");
    EXPECT_TRUE(dc().Visible());
    EXPECT_EQ(dc().List3.ListCount(), 2);

    // Printing again gives the same slip with a new time and sets the same flags.
    dc().lesscredit.setText("1.5");
    setNow("2026-05-14 18:02");
    host.queueAnswer(Answer::Yes);
    host.queueAnswer(Answer::No);
    touch(dc().Command1);
    ASSERT_EQ(sink.jobs.size(), 2u);
    lines = linesOf(lastPrint());
    EXPECT_EQ(lines[5], " Time : 06:02 PM 5/14/2026");
    EXPECT_EQ(lines[16], " - CREDIT TIPS  $ 01.50");
    EXPECT_EQ(cashedOut(1), 1);
}

TEST_F(CashoutSlip, ABillNoLongerInTheDayFileStopsTheCashOut) {
    pickTwoBills();
    // Another station's day end replaced the file: only three bills now.
    auto day = sampleDay();
    day.resize(3);
    writeDay(day);
    const std::string before = dayBytes();
    host.queueAnswer(Answer::Yes);  // Sub Total = Amount Due
    host.queueAnswer(Answer::OK);
    touch(dc().Command1);
    EXPECT_NE(lastMessage()->text.find("Bill # 4 is no longer in the day's orders"), std::string::npos);
    EXPECT_EQ(lastMessage()->title, "ERROR");
    EXPECT_EQ(dayBytes(), before);  // not lengthened, bill 1 not marked either
    EXPECT_TRUE(sink.jobs.empty());
}

TEST_F(CashoutSlip, AFileHeldByAnotherStationIsWaitedForThenReported) {
    pickTwoBills();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Another station's save holds the file.
        int fd = ::open(hostPath(ordersPath()).c_str(), O_RDWR);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        fcntl(fd, F_SETLK, &l);
        (void)!write(ready[1], "x", 1);
        sleep(5);
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    const std::string before = dayBytes();
    host.queueAnswer(Answer::Yes);
    host.queueAnswer(Answer::OK);
    touch(dc().Command1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_NE(lastMessage()->text.find("in use by another station"), std::string::npos);
    EXPECT_EQ(dayBytes(), before);
    EXPECT_TRUE(sink.jobs.empty());
    EXPECT_EQ(dc().List3.ListCount(), 2);
}

TEST_F(CashoutSlip, AFailedPrintIsReportedAndTheMarksStay) {
    pickTwoBills();
    enterAmount(dc().lesspay, "2");
    sink.failNext = true;
    host.queueAnswer(Answer::OK);  // the print error
    host.queueAnswer(Answer::No);  // Exit Driver Cashout ?
    touch(dc().Command1);
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].request.title, "PRINT ERROR");
    EXPECT_EQ(cashedOut(1), 1);
    EXPECT_EQ(cashedOut(4), 1);
    // The slip can be printed again from the unchanged screen.
    host.queueAnswer(Answer::Yes);
    touch(dc().Command1);
    EXPECT_EQ(sink.jobs.size(), 1u);
}

TEST_F(CashoutSlip, BillsFromOneThousandOnAreMarkedByTheirRecord) {
    // Bill 1000 keeps "100" in its bill field, as bill 100 does; lists and slip show 1000.
    std::vector<DayBillSpec> day(1000, DayBillSpec{"WALK IN", "", "1.00", "0"});
    day[99] = {"DELIVERY", "100 FIRST ST", "10.00", "0"};
    day[999] = {"DELIVERY", "1000 LAST ST", "20.00", "0"};
    writeDay(day);
    openCashout();
    ASSERT_EQ(dc().List2.ListCount(), 2);
    EXPECT_EQ(dc().List2.List(1), "1000    1000 LAST ST     20.00");
    tap(dc().List2, 1);  // the line of bill 1000
    EXPECT_EQ(dc().subtot.Caption(), "20.00");
    chooseDriver(0);
    host.queueAnswer(Answer::Yes);  // Sub Total = Amount Due
    host.queueAnswer(Answer::No);
    touch(dc().Command1);
    EXPECT_EQ(cashedOut(1000), 1);
    EXPECT_EQ(cashedOut(100), 0);
    EXPECT_NE(lastPrint().find(" 1000   1000 LAST ST     20.00"), std::string::npos);
}

TEST_F(CashoutSlip, UnclaimTakesACashedOutDeliveryBack) {
    writeDay(sampleDay());
    openCashout();
    drivercash& s = dc();
    // Refused while Your Deliveries holds lines.
    tap(s.List2, 0);
    host.queueAnswer(Answer::OK);
    touch(s.Command7);
    EXPECT_EQ(lastMessage()->text, "YOUR DELIVERIES list box must be empty");
    EXPECT_EQ(lastMessage()->title, "ERROR");
    EXPECT_FALSE(s.Picture1.Visible());
    tap(s.List3, 0);

    touch(s.Command7);
    ASSERT_TRUE(s.Picture1.Visible());
    EXPECT_TRUE(s.Text1.hasFocus());
    const std::string before = dayBytes();

    struct Case {
        const char* typed;
        const char* message;  // nullptr: no message at all
    };
    for (const Case& c : {Case{"2", "Can't unclaim bill # 2"},   // a walk-in
                          Case{"4", "Can't unclaim bill # 4"},   // not cashed out
                          Case{"07", nullptr},                   // no bill is stored as "07"
                          Case{"99", nullptr}}) {
        SCOPED_TRACE(c.typed);
        s.Text1.setText("");
        const size_t shown = host.messages().size();
        ASSERT_EQ(user::typeText(s.Text1, c.typed), "");
        if (c.message) host.queueAnswer(Answer::OK);
        ASSERT_EQ(user::key(s.Text1, forms::keys::Return), "");
        if (c.message) {
            EXPECT_EQ(lastMessage()->text, c.message);
            EXPECT_EQ(lastMessage()->title, "ERROR");
        } else {
            EXPECT_EQ(host.messages().size(), shown);
            EXPECT_EQ(s.Text1.Text(), c.typed);
        }
        EXPECT_EQ(dayBytes(), before);
    }
    s.Text1.setText("");
    host.queueAnswer(Answer::OK);
    touch(s.unclaimit);
    EXPECT_EQ(lastMessage()->text, "Please enter a bill #.");

    ASSERT_EQ(user::typeText(s.Text1, "5a"), "");
    EXPECT_EQ(s.Text1.Text(), "5");
    const std::string want = expectedBytes({5}, 0);
    host.queueAnswer(Answer::OK);
    touch(s.unclaimit);
    EXPECT_EQ(lastMessage()->text, "Bill # 5 is now unclaimed");
    EXPECT_EQ(lastMessage()->title, "");
    EXPECT_EQ(dayBytes(), want);
    EXPECT_EQ(s.Text1.Text(), "");
    EXPECT_TRUE(s.Picture1.Visible());
    // The Clear that follows lists it again.
    EXPECT_EQ(s.List2.ListCount(), 3);
    EXPECT_EQ(s.List2.List(2).substr(0, 3), "5  ");

    touch(s.EsCommand3);
    EXPECT_FALSE(s.Picture1.Visible());
}

}  // namespace
}  // namespace tav::test
