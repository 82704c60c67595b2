// The password prompt: the password test of each action code, a wrong password, Enter, Cancel
// and the close box, and the order recall with the second password.

#include "back_office/password.h"
#include "back_office/previous_days.h"

#include "customers/Form2.h"
#include "day_end_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;
namespace user = forms::user;

TEST(PasswordOpens, TestsEachCodeAsStored) {
    W_SERAFO1 g;
    g.gPassword1 = "Ab12";
    g.gPassword2 = "9Z";
    struct Case {
        int16_t code;
        const char* entry;
        bool opens;
    } cases[] = {
        {1, "AB12", true},    {2, "ab12", true},  {6, "aB12   ", true},  // case and trailing blanks
        {3, " ab12", false},                                             // a leading blank counts
        {4, "9Z", false},     {5, "9z", false},                          // password 2 is for recall only
        {7, "ab12", false},   {8, "AB12", false},  // a stored lower-case letter never matches 7 or 8
        {7, " 9z ", true},    {7, "9Z", true},     {7, "9", false},
        {0, "AB12", false},   {9, "AB12", false},  // no action
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordOpens(g, c.code, c.entry), c.opens) << c.code << " '" << c.entry << "'";

    g.gPassword1 = "AB12";
    EXPECT_TRUE(PasswordOpens(g, 7, "ab12  "));
    EXPECT_TRUE(PasswordOpens(g, 8, "ab12"));
    EXPECT_FALSE(PasswordOpens(g, 8, " ab12"));

    // An empty stored password is matched by an empty or blank entry under its test's trimming.
    g.gPassword1 = "";
    g.gPassword2 = "";
    EXPECT_TRUE(PasswordOpens(g, 1, "   "));
    EXPECT_TRUE(PasswordOpens(g, 8, ""));
    EXPECT_TRUE(PasswordOpens(g, 7, "  "));
}

TEST_F(BackOffice, WrongPasswordIsRefusedAndTheBoxEmptied) {
    request(f1().salesreport);
    EXPECT_FALSE(f1().Enabled());
    EXPECT_TRUE(pw().Visible());
    EXPECT_TRUE(pw().Text1.hasFocus());
    EXPECT_EQ(g().gPasswordAction, 1);

    typePassword("5678");  // the recall password opens nothing else
    answer();
    clickOk();
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->text, "Incorrect PassWord");
    EXPECT_EQ(lastMessage()->title, "PASSWORD ERROR");
    EXPECT_EQ(pw().Text1.Text(), "");
    EXPECT_TRUE(pw().Text1.hasFocus());
    EXPECT_TRUE(pw().Visible());
    EXPECT_EQ(g().gPasswordAction, 1);
    EXPECT_FALSE(f1().Enabled());

    // Enter in the box is Ok.
    typePassword("0000");
    answer();
    ASSERT_EQ(user::key(pw().Text1, forms::keys::Return), "");
    EXPECT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(lastMessage()->text, "Incorrect PassWord");

    // With code 0 every entry is refused.
    g().gPasswordAction = 0;
    typePassword("1234");
    answer();
    clickOk();
    EXPECT_EQ(lastMessage()->title, "PASSWORD ERROR");
}

TEST_F(BackOffice, TheRightPasswordHandsTheRequestToItsScreen) {
    request(f1().mnuLoadPreviousDaysSales);
    typePassword("1234");
    clickOk();
    EXPECT_FALSE(pw().Visible());
    EXPECT_EQ(pw().Text1.Text(), "");
    EXPECT_TRUE(p().form<frmViewPreviousSales>().Visible());
}

TEST_F(BackOffice, CancelGivesTheFocusBackByCode) {
    // Any menu code: the order screen enabled and active.
    request(f1().dayendreport);
    typePassword("12");
    ASSERT_EQ(user::click(pw().EsCommand2), "");
    EXPECT_FALSE(pw().Visible());
    EXPECT_EQ(pw().Text1.Text(), "");
    EXPECT_TRUE(f1().Enabled());
    EXPECT_EQ(p().activeForm(), &f1());

    // Code 7: nothing but the prompt changes; the order-type panel stays in front.
    f1().setEnabled(false);
    f4().Show();
    f4().txtFocusMonitor.SetFocus();
    ShowPasswordPrompt(p(), 7);
    typePassword("1");
    ASSERT_EQ(user::click(pw().EsCommand2), "");
    EXPECT_FALSE(pw().Visible());
    EXPECT_EQ(pw().Text1.Text(), "");
    EXPECT_FALSE(f1().Enabled());

    // Code 4: back to the customer maintenance screen.
    Form2& f2 = p().form<Form2>();
    f2.Show();
    ShowPasswordPrompt(p(), 4, true);
    ASSERT_EQ(user::click(pw().EsCommand2), "");
    EXPECT_FALSE(pw().Visible());
    EXPECT_EQ(p().activeForm(), &f2);
}

TEST_F(BackOffice, CloseBoxIsCancel) {
    request(f1().mnuLoadPreviousDaysSales);
    typePassword("99");
    ASSERT_EQ(user::closeForm(pw()), "");
    EXPECT_FALSE(pw().Visible());
    EXPECT_EQ(pw().Text1.Text(), "");
    EXPECT_TRUE(f1().Enabled());
}

TEST_F(BackOffice, TheLastRequestIsServed) {
    // Back Up Files leaves the order screen enabled, so Day End Report can follow.
    f4().Hide();
    f1().setEnabled(true);
    ASSERT_EQ(user::chooseMenu(f1().copyfiles), "");
    EXPECT_TRUE(f1().Enabled());
    EXPECT_EQ(g().gPasswordAction, 3);
    ASSERT_EQ(user::chooseMenu(f1().dayendreport), "");
    EXPECT_EQ(g().gPasswordAction, 2);
    EXPECT_FALSE(f1().Enabled());
    // Ok with password 1 starts the day end, not the backup: its question comes.
    typePassword("1234");
    answer(Answer::No);
    clickOk();
    EXPECT_EQ(lastMessage()->text, "Do Day End?");
}

TEST_F(BackOffice, RecallTakesTheSecondPassword) {
    writeBills({makeBill(1, "WALK IN", {{" LARGE", "12.00"}, {"PEPPERONI", "1.50"}}, 152600)});
    // The order-type panel's recall box names bill 1; its Retrieve asks for the password.
    f4().Text2.setText("1");
    ShowPasswordPrompt(p(), 7);
    typePassword(" 5678 ");
    clickOk();
    EXPECT_FALSE(pw().Visible());
    EXPECT_EQ(pw().Text1.Text(), "");
    ASSERT_EQ(f1().List2.ListCount(), 2);
    EXPECT_EQ(f1().List2.List(1), "PEPPERONI");
    EXPECT_EQ(f1().List1.List(1), "1.50");
    EXPECT_EQ(g().gEditingOrder, 1);
}

}  // namespace
}  // namespace tav::test
