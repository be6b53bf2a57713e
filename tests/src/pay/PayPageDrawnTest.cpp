// The booking pay page as a person sees it at 375 × 667, filled from the loopback service: each
// origin, the time-out look and the pay-password sheet over the page.
#include "PayPageFixture.h"
#include "kit/controls/TextField.h"
#include "kit/graphics/Renderer.h"
#include "support/ScreenCheck.h"
#include "ui/pay/VZBalancePayPasswordView.h"

namespace paytest {
namespace {

// Opens the page in a given state, lets drawn() lay out and render the key window, and checks that
// the expected texts can be read on it. The amounts and times expected follow from the fixture's
// answers and the clock step in drawn(). The PNG is written for a person to look at; the check
// itself works on the window.
class PayPageDrawn : public PayPageTest {
 protected:
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    // One second off the countdown: 900 s reads 14:59 and 600 s reads 09:59.
    lqtest::clock().advance(1);
    auto shown = kit::Window::keyWindow();
    shown->layoutIfNeeded();
    kit::Renderer::writePNG(*shown, 2, "/tmp/lacquer-pay-" + name + ".png");
    return lqtest::showsReadably(*shown, expected);
  }
};

TEST_F(PayPageDrawn, EachOriginWithItsRowsBalanceBarAndCountdown) {
  const std::vector<std::string> payTypes = {"支付宝支付",
                                             "推荐有支付宝账号的用户使用",
                                             "我的余额支付(￥1234.56)",
                                             "微信支付",
                                             "推荐有微信账号的用户使用",
                                             "百度支付",
                                             "合计：",
                                             "付款"};
  for (int64_t origin : {0, 1, 2}) {
    open(origin);
    // Origin 2 takes its order from the service, so the bar can come later than the balance open()
    // waits for.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->payBar() != nullptr; }));
    std::vector<std::string> expected = payTypes;
    if (origin == 2) {
      // 88.00 less the 8.50 saved leaves 79.50 due.
      expected.insert(expected.end(), {"在线支付", "订单名称：", "猫眼美甲", "￥88.00", "应付金额：", "￥79.50",
                                       "支付剩余时间：09:59"});
    } else {
      expected.insert(expected.end(),
                      {"在线支付", "法式渐变美甲", "订单金额：", "￥30.00", "￥25.00", "支付剩余时间：14:59"});
    }
    EXPECT_TRUE(drawn("origin" + std::to_string(origin), expected)) << origin;
    window->setHidden(true);
  }
}

TEST_F(PayPageDrawn, TheTimedOutPageAndTheFreeOrder) {
  // 30.00 less a 30.00 red packet leaves nothing due.
  open(0, bookingOrder({{"pay_time_left", 0}, {"red_price", "30.00"}}));
  EXPECT_TRUE(drawn("timeout", {"订单支付超时", "应付金额：", "￥0.00", "确认"}));
}

TEST_F(PayPageDrawn, ThePasswordSheetOverThePage) {
  open(0);
  choose(1, 2);
  tapPay();
  ASSERT_TRUE(page->balancePasswordView());
  // Two digits of six, so no payment is sent and the sheet stays up to be drawn.
  ASSERT_TRUE(page->balancePasswordView()->passwordField()->insertText("12"));
  EXPECT_TRUE(drawn("password", {"请输入支付密码", "取消", "我的余额: ￥1234.56", "应付金额: ￥25.00"}));
  page->balancePasswordView()->cancleAction();
}

}  // namespace
}  // namespace paytest
