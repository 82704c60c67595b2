// The order screen as a user sees it: the demo shop started, an order built by touch, and the
// screen saved (in a real X server to docs/order-screen-<size>.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <filesystem>

#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/forms/user_input.h"
#include "qt/front_end.h"
#include "support/program_fixture.h"
#include "qt_app.h"

namespace tav::test {
namespace {


class OrderScreenShot : public ProgramFixture {};

TEST_F(OrderScreenShot, AnOrderOnTheDemoShop) {
    needApplication();
    layOutDemoShop();
    qt::FrontEnd front(p());
    if (!onRealX()) front.setScreenGeometry(QRect(0, 0, 1024, 768));
    ASSERT_TRUE(start());
    host.clear();

    Form1& f1 = p().form<Form1>();
    p().form<Form4>().Hide();
    f1.setEnabled(true);
    f1.ENTERORDER.SetFocus();
    for (int b : {2, 27, 28, 29}) ASSERT_EQ(forms::user::click(f1.DBPUSH1(b)), "");
    ASSERT_EQ(forms::user::chooseMenu(f1.no), "");
    ASSERT_EQ(forms::user::click(f1.DBPUSH1(30)), "");
    ASSERT_EQ(forms::user::click(f1.drinks), "");
    ASSERT_EQ(forms::user::tapRow(f1.cboDrinks1, 0), "");
    ASSERT_EQ(forms::user::click(f1.drinks), "");
    EXPECT_EQ(f1.LineCount(), 6);
    EXPECT_EQ(f1.Label7.Caption(), "24.57");

    saveScreenShot(front, "order-screen");
}

}  // namespace
}  // namespace tav::test
