// The submission screen and the booking form rows as a person sees them at 375 × 667.
#include "SummitOrderFixture.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "order/commit/VZCommitOrderTypeCell.h"
#include "service/orders/AffirExtinfo.h"
#include "service/records/VZCommonAddressItem.h"
#include "support/ScreenCheck.h"
#include "ui/order/VZCommitOrderInfoCell.h"

namespace ordertest {
namespace {

// Renders whole screens and checks that the expected texts can be read on them, rather than asking
// single views for their values. The first two tests open the submission page through the fixture,
// which needs the binding answer set beforehand. The third builds booking rows by hand and stacks
// them in a plain controller. All three end in drawn(), which settles the window, writes a picture
// and then checks the same window.
class SummitOrderDrawn : public SummitOrderTest {
 protected:
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    // Late answers come in first, then the clock moves on and layout runs, so that the picture and
    // the text check see the same finished state.
    settle();
    lqtest::clock().advance(2);
    window->layoutIfNeeded();
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-summit-" + name + ".png");
    return lqtest::showsReadably(*window, expected);
  }
};

TEST_F(SummitOrderDrawn, SignedInWithABoundNumber) {
  signIn();
  bindStatus(1, kBound);
  // The limit of 2 lies below the stock of 40 and is the number the hint names. At quantity 1 the
  // unit price and the total are both ￥59.90.
  open(deal({{"buy_num_limit", 2}, {"coupons_stock", 40}}));
  EXPECT_TRUE(drawn("bound", {"提交订单", "法式渐变美甲双人套餐", "￥59.90", "单价", "数量", "(每人限购2份)",
                              "总价:", "手机号", "138****8000", "合计：", "￥59.90"}));
}

TEST_F(SummitOrderDrawn, SignedOutWithTheCodeRowAndTheHint) {
  bindStatus(0, "");
  open();
  EXPECT_TRUE(drawn("signed-out", {"提交订单", "单价", "数量", "1", "总价:", "输入手机号", "获取验证码",
                                   "请输入短信验证码", "有甲漆坊账号,请登录", "合计：", "提交订单"}));
}

TEST_F(SummitOrderDrawn, BookingFormRowsInTheirConfigurations) {
  auto root = kit::make<kit::ViewController>();
  root->init();
  show(root);
  auto form = kit::make<AffirExtinfo>();
  form->username = "小美";
  form->mobile_phone = "13800138000";
  form->subscribe_time = "2099-01-01 10:00:00+0800";
  auto address = kit::make<VZCommonAddressItem>();
  address->common_title = "西溪银泰城";
  address->common_address = "杭州市余杭区五常街道";
  double y = 64;
  auto add = [&](const std::shared_ptr<kit::TableViewCell>& cell, double height) {
    // The frame must be set before y moves on. The type row sits at 64 with height 50, so the next
    // row starts at 64 + 50 + 1 = 115.
    cell->setFrame({0, y, 375, height});
    root->view()->addSubview(cell);
    y += height + 1;
  };
  auto info = [&] {
    auto c = kit::make<VZCommitOrderInfoCell>();
    c->initWithStyle(kit::TableViewCellStyle::Default, "row");
    return c;
  };
  auto type = kit::make<VZCommitOrderTypeCell>();
  type->initWithStyle(kit::TableViewCellStyle::Default, "type");
  type->configOrderTypeCellWith(3, false);
  add(type, 50);
  for (int64_t row = 0; row < 3; ++row) {
    auto c = info();
    c->configToStoreOrderInfoCellWith(form, nullptr, {1, row});
    add(c, 44);
  }
  auto home = info();
  home->configUnableEditToHomeOrderInfoCell({1, 1}, true, form);
  add(home, 44);
  auto red = info();
  // The count decides the middle text: "3" is drawn as three available, while the row after it
  // passes no count and reads as none available.
  red->configCommitOrderThirdSectionCellWith({2, 2}, std::string("3"), std::string("-￥10"));
  add(red, 44);
  auto none = info();
  none->configCommitOrderThirdSectionCellWith({2, 3}, std::nullopt, std::string("未使用"));
  add(none, 44);
  auto amount = info();
  amount->configCommitOrderThirdSectionCellWith({2, 4}, std::nullopt, std::string("￥48.50"));
  add(amount, 44);
  auto place = info();
  place->configNewEditCommonAddressVCCellWith({0, 2}, address);
  // The height follows the address text but never falls below 51, so a long address gets more room
  // and a short one keeps the minimum.
  add(place, std::max(51.0, VZCommitOrderInfoCell::cellHeight(address)));
  EXPECT_TRUE(drawn("form-rows", {"服务方式：", "预约上门", "预约到店", "预约人：", "小美", "手机号码：", "服务时间",
                                  "选择服务时间", "平台红包", "3张可用", "-￥10", "商家红包", "无可用", "未使用",
                                  "应付金额", "￥48.50", "西溪银泰城", "杭州市余杭区五常街道"}));
}

}  // namespace
}  // namespace ordertest
