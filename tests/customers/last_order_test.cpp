// The last order view: opened from the customer panel's "+" and "...", filled from the
// customer's last-order file, printed as edited.
#include "customers/Form4.h"
#include "customers/last_order.h"
#include "platform/forms/user_input.h"
#include "program/fileio.h"
#include "support/program_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;

// Each test gets a freshly started shop and drives the two screens by simulated touches. The
// last-order file on disk is the only link between a phone number and what the view shows.
class LastOrderTest : public ProgramFixture {
protected:
    void SetUp() override {
        layOutMinimalShop();
        // A fatal failure in SetUp makes the test body be skipped, so no test runs against a shop
        // that did not start.
        ASSERT_TRUE(start());
    }
    Form4& f4() { return p().form<Form4>(); }
    frmViewLastOrder& view() { return p().form<frmViewLastOrder>(); }
    // The phone text becomes the file name unchanged, so "555-123" gives 555-123.txt.
    void writeLastOrder(const std::string& phone, const std::string& bytes) {
        writeFile(std::string(kData) + "lastord\\" + phone + ".txt", bytes);
    }
    void touch(forms::Control& c) { ASSERT_EQ(forms::user::click(c), "") << c.fullName(); }
};

TEST_F(LastOrderTest, OpensOnASevenDigitNumberWithItsFile) {
    // The text mixes CR LF pairs with lone line feeds. The closing "\r\n\n\n" holds three breaks,
    // and three are expected in the view.
    writeLastOrder("5551234", "  BILL # 12\r\n LARGE\nPEPPERONI\r\nTOTAL 14.99\r\n\n\n");
    f4().phonenum.setText("5551234");
    touch(f4().lblViewLastOrder);
    ASSERT_TRUE(view().Visible());
    EXPECT_EQ(view().Caption(), "View Customers Last Order");
    // Lone line feeds become line breaks, the file's own breaks stay single.
    EXPECT_EQ(view().Text1.Text(), "  BILL # 12\r\n LARGE\r\nPEPPERONI\r\nTOTAL 14.99\r\n\r\n\r\n");
    EXPECT_TRUE(f4().Enabled());

    // Close empties the view; a new Open reads the file again.
    touch(view().Command1);
    EXPECT_FALSE(view().Visible());
    EXPECT_EQ(view().Text1.Text(), "");
    EXPECT_TRUE(f4().dbpushok.hasFocus());
    writeLastOrder("5551234", "  BILL # 13\r\n");
    touch(f4().Label5);
    // The CR LF that ends this file adds no empty last line.
    EXPECT_EQ(view().Text1.Text(), "  BILL # 13");
}

TEST_F(LastOrderTest, RefusesOtherLengthsNonDigitsAndMissingFiles) {
    for (const std::string phone : {"555123", "55512345", "555-123"}) {
        // A file exists for each refused number, so the refusal can come only from the check of
        // the number and not from a missing file.
        writeLastOrder(phone, "A BILL\r\n");
        f4().phonenum.setText(phone);
        answer(Answer::OK);
        touch(f4().lblViewLastOrder);
        EXPECT_EQ(lastMessage()->title, "ERROR") << phone;
        EXPECT_EQ(lastMessage()->text, "Please enter a valid phone number.") << phone;
        EXPECT_TRUE(f4().phonenum.hasFocus());
        EXPECT_FALSE(view().Visible());
    }
    // Seven digits pass the check of the number, so this case gets as far as looking for the file.
    f4().phonenum.setText("5559999");
    answer(Answer::OK);
    touch(f4().Label5);
    EXPECT_EQ(lastMessage()->text, "The customer's last order record was not found.");
    EXPECT_FALSE(view().Visible());
}

TEST_F(LastOrderTest, PrintsTheEditedTextFramedByTheTrailer) {
    writeLastOrder("5551234", "  BILL # 12\r\n");
    f4().phonenum.setText("5551234");
    touch(f4().lblViewLastOrder);
    g().gUseWindowsPrinter = "no";
    g().gPrintTrailer = "\n\n\n";
    view().Text1.setText("  BILL # 12\r\nDUPLICATE");
    touch(view().cmdPrint);
    // The CR LF of the box goes out as a single line feed. Of the four line feeds after DUPLICATE
    // three are the trailer set above.
    EXPECT_EQ(readFile("LPT1"), "\n \n  BILL # 12\nDUPLICATE\n\n\n\n \r\n");
    EXPECT_TRUE(view().Visible());

    // Blanks alone count as nothing to print. The port still holding just the first print shows
    // that nothing was added.
    view().Text1.setText("   ");
    answer(Answer::OK);
    touch(view().cmdPrint);
    EXPECT_EQ(lastMessage()->title, " ");
    EXPECT_EQ(lastMessage()->text, "There's nothing to print!");
    EXPECT_EQ(readFile("LPT1"), "\n \n  BILL # 12\nDUPLICATE\n\n\n\n \r\n");
}

}  // namespace
}  // namespace tav::test
