// The confirmation page as a person sees it at 375 × 667, filled from the loopback service.
#include <iostream>
#include "ConfirmPageFixture.h"
#include "kit/controls/Button.h"
#include "kit/graphics/Renderer.h"
#include "support/ScreenCheck.h"
#include "ui/pay/VZBalancePayPasswordView.h"

namespace ordertest {
namespace {

// Draws the confirmation page, and the password sheet over it, to PNG files and checks that the
// expected texts can be read there. Both tests open the page through the fixture, let answers
// arrive, move the test clock on and lay the window out before drawing. The sheet has a window of
// its own, so its test repeats these steps there instead of using the shared helper.
class ConfirmPageDrawn : public ConfirmPageTest {
 protected:
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    // Answers arrive in real time while the test clock moves only by hand, so both must run on
    // before the layout is final.
    settle();
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-confirm-" + name + ".png");
    return lqtest::showsReadably(*window, expected);
  }
};

TEST_F(ConfirmPageDrawn, PayRowsWithTheBalanceAndTheDiscount) {
  open({.paying = "30.00", .total = "40.00", .redValue = "10"});
  for (int r = 0; r < 4; ++r) {
    auto b = row(r)->SelectBtn();
    auto f = b->frame();
    std::cerr << "DBG " << r << " " << f.origin.x << "," << f.origin.y << " " << f.size.width << "x" << f.size.height
              << " sel " << b->isSelected() << " hidden " << b->isHidden() << " img " << bool(b->currentImage())
              << " cw " << row(r)->contentView()->bounds().size.width << std::endl;
  }
  // The 30.00 due is `paying_price` as it came; the page does not take the 10.00 off again.
  EXPECT_TRUE(drawn("rows", {"确认订单", "数量:", "2", "总价:", "￥40.00", "优惠:", "-￥10.00", "支付方式",
                             "支付宝支付", "推荐有支付宝账号的用户使用", "我的余额支付(￥50.00)", "微信支付",
                             "百度支付", "合计：", "30.00", "确认支付", "取消"}));
  // The header starts below the navigation bar, not under it.
  for (const auto& seen : lqtest::seenTexts(*window))
    if (seen.text == "数量:") {
      // On its own the loop would pass with the label missing; the list above already requires it.
      EXPECT_GE(seen.rect.origin.y, 64);
    }
}

TEST_F(ConfirmPageDrawn, ThePasswordSheetOverThePage) {
  open({.paying = "30.00", .total = "30.00"});
  page->payTypeTableView()->tapRowForTests({0, 1});
  page->pay();
  ASSERT_TRUE(page->psdBoard());
  settle();
  lqtest::clock().advance(1);
  auto sheetWindow = page->psdBoard()->window();
  ASSERT_TRUE(sheetWindow);
  sheetWindow->layoutIfNeeded();
  kit::Renderer::writePNG(*sheetWindow, 2, "/tmp/lacquer-confirm-sheet.png");
  EXPECT_TRUE(lqtest::showsReadably(*page->psdBoard(), {"请输入支付密码", "30.00"}));
  page->psdBoard()->cancleAction();
}

}  // namespace
}  // namespace ordertest
