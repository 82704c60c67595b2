// The Subs, Misc. and Pasta pages, the drinks, misc and extras lists, and Help.
#include "order_fixture.h"

namespace tav::test {
namespace {

using forms::Answer;
namespace user = forms::user;

// Results are read through texts() and prices(), two parallel lists: row n of one belongs to row n
// of the other, so most tests compare both.
class MenuPages : public OrderFixture {};

TEST_F(MenuPages, ItemButtonsPlaceByTheirPagesRule) {
    g().gMiscItems[1] = {"2", "FRIES", "", ""};
    addLines(1);
    touch(f1().insert);
    // The insert button only prepares; the tap on the row puts the blank line above LINE0.
    ASSERT_EQ(user::tapRow(f1().List2, 0), "");  // a blank line waits at row 0
    touch(f1().page3button);
    touch(f1().dbpush(0));  // Misc. appends even with an inserted line pending
    touch(f1().dbpush(1));  // an empty price text gives 0.00
    touch(f1().page2button);
    touch(f1().dbpush2(0));  // Subs fills the inserted line
    // Starts a "  ** NO " line that takes the name of the next item. It is used up by one item:
    // the second touch of the same pasta button below adds an ordinary line at 9.00.
    f1().no_Click();
    touch(f1().page4);
    touch(f1().pg4(0));  // Pasta: onto the modifier line, no price line
    EXPECT_EQ(texts(), (std::vector<std::string>{"ITALIAN SUB", "LINE0", "WINGS", "FRIES", "  ** NO LASAGNA"}));
    EXPECT_EQ(prices(), (std::vector<std::string>{"6.50", "1.00", "7.00", "0.00", "0.00"}));
    touch(f1().pg4(0));
    EXPECT_EQ(prices().back(), "9.00");
}

TEST_F(MenuPages, ItemButtonsAskFromNineteenLines) {
    // From 18 lines the next item goes on without a question and makes 19. The question comes when
    // 19 lines are already there, and No leaves the count as it is.
    addLines(18);
    touch(f1().page2button);
    touch(f1().dbpush2(0));
    EXPECT_EQ(f1().LineCount(), 19);
    answerNext(Answer::No);
    touch(f1().dbpush2(0));
    EXPECT_EQ(lastMessage()->title, "Too many items");
    EXPECT_EQ(f1().LineCount(), 19);
}

TEST_F(MenuPages, DrinksListAddsOnlyWhenArmedAndRefusesFromTwentyOneLines) {
    g().gDrinkPrices[0] = "1.25   ";
    // Opening the list arms it for one choice. The choice that adds COLA sets gListChoiceArmed
    // back to 0.
    touch(f1().drinks);
    ASSERT_TRUE(f1().cboDrinks1.Visible());
    EXPECT_TRUE(f1().cboDrinks1.hasFocus());
    ASSERT_EQ(user::key(f1().cboDrinks1, forms::keys::Down), "");  // arrows alone add nothing
    EXPECT_EQ(f1().LineCount(), 0);
    f1().cboDrinks1.setListIndex(-1);
    ASSERT_EQ(user::tapRow(f1().cboDrinks1, 0), "");
    EXPECT_EQ(texts(), (std::vector<std::string>{"COLA"}));
    EXPECT_EQ(prices(), (std::vector<std::string>{"1.25"}));
    EXPECT_EQ(g().gListChoiceArmed, 0);
    addLines(20);
    // The reply must be queued before the index is set, because setting it from code already runs
    // the list's handler. The list is not armed at this point and the message still comes, so the
    // check for a full order goes before the one for an armed list.
    answerNext(Answer::OK);
    f1().cboDrinks1.setListIndex(-1);
    EXPECT_EQ(lastMessage()->title, "NO MORE ORDER SPACE AVAILABLE");
    EXPECT_EQ(lastMessage()->text, "Order list is full, clear a space & try again.");
    EXPECT_EQ(f1().LineCount(), 21);
    touch(f1().misc);
    EXPECT_FALSE(f1().cboDrinks1.Visible()) << "each list button hides the other list";
    EXPECT_TRUE(f1().Combo1.Visible());
}

// The price texts of the shop's files go on the order as the start-up read them: the number up
// to the first blank, nothing after it (no exponent, no further digits).
TEST_F(MenuPages, ShopPriceTextsGoOnTheOrderAsTheStartUpReadThem) {
    // "1.50 e2" gives 1.50 and not 150, and "1 2" gives 1.00 and not 12. A leading blank is
    // skipped, so " 4.5 " is 4.50.
    const struct {
        const char* text;
        const char* price;
    } cases[] = {{"2.25 each", "2.25"}, {"1.50 e2", "1.50"}, {"1 2", "1.00"}, {" 4.5 ", "4.50"}, {"", "0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Texts and prices are cleared together, or the rows of the two lists would no longer
        // match.
        f1().List2.Clear();
        f1().List1.Clear();
        // One text goes into three tables, as drinks, subs and pizza items each keep their own
        // price texts. The three equal prices expected below show that all of them are read by the
        // same rule.
        g().gDrinkPrices[0] = c.text;
        g().gSubsItems[0][2] = c.text;
        g().gPizzaItems[46][2] = c.text;
        if (!f1().cboDrinks1.Visible()) touch(f1().drinks);
        f1().cboDrinks1.setListIndex(-1);
        ASSERT_EQ(user::tapRow(f1().cboDrinks1, 0), "");
        touch(f1().page2button);
        touch(f1().dbpush2(0));
        touch(f1().page1button);
        touch(f1().DBPUSH1(46));
        EXPECT_EQ(prices(), (std::vector<std::string>{c.price, c.price, c.price}));
    }
}

TEST_F(MenuPages, MiscListAddsOnEnterAtNoPriceAndEscGoesHome) {
    touch(f1().misc);
    // Selecting an entry adds nothing here; the line is added by Enter.
    f1().Combo1.setListIndex(2);
    EXPECT_EQ(f1().LineCount(), 0);
    ASSERT_EQ(user::key(f1().Combo1, forms::keys::Return), "");
    ASSERT_EQ(f1().LineCount(), 1);
    EXPECT_EQ(prices()[0], "0.00");
    EXPECT_EQ(texts()[0], f1().Combo1.List(2));
    ASSERT_EQ(user::key(f1().Combo1, forms::keys::Escape), "");
    EXPECT_TRUE(f1().ENTERORDER.hasFocus());
}

TEST_F(MenuPages, ExtrasListsAddEveryEntryUpToTwentyTwoLines) {
    // The list box is refilled to match the table, because the row chosen in the box picks the
    // entry of the table: row 1 is HAM at 2.00. Name and price text are both trimmed.
    g().gExtraItems2 = {{" BACON ", " 4.5 ", ""}, {"HAM", "2", ""}, {"", "", ""}};
    f1().lstPage2ExtraItems.Clear();
    f1().lstPage2ExtraItems.AddItem(" BACON ");
    f1().lstPage2ExtraItems.AddItem("HAM");
    touch(f1().page2button);
    touch(f1().cmdPage2Extra);
    ASSERT_EQ(user::tapRow(f1().lstPage2ExtraItems, 0), "");
    ASSERT_EQ(user::key(f1().lstPage2ExtraItems, forms::keys::Down), "");  // arrows add too
    EXPECT_EQ(texts(), (std::vector<std::string>{"BACON", "HAM"}));
    EXPECT_EQ(prices(), (std::vector<std::string>{"4.50", "2.00"}));
    addLines(20);  // 22 lines: nothing, no message
    // The selection moves back to row 0, which would add BACON again if there were room.
    ASSERT_EQ(user::key(f1().lstPage2ExtraItems, forms::keys::Up), "");
    EXPECT_EQ(f1().LineCount(), 22);
}

TEST_F(MenuPages, HelpStartsTheViewerWithAnArgumentListOrSaysItCannot) {
    ASSERT_EQ(user::chooseMenu(f1().mnu_help_with_tavolena), "");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, "xdg-open");
    ASSERT_EQ(started[0].args.size(), 1u);
    // The whole path is one element of the argument list, so a blank in it could not split it.
    EXPECT_EQ(started[0].args[0], hostPath(std::string(kData) + "TAVOLENA.HLP").string());

    // The starter now reports a failure, and the message has to carry both the help file's name
    // and the reason.
    processStartFails = true;
    answerNext(Answer::OK);
    ASSERT_EQ(user::chooseMenu(f1().mnu_help_with_tavolena), "");
    EXPECT_EQ(lastMessage()->title, "HELP");
    EXPECT_NE(lastMessage()->text.find("TAVOLENA.HLP"), std::string::npos);
    EXPECT_NE(lastMessage()->text.find("cannot start xdg-open"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
