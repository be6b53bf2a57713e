// The commit-order page as a person sees it at 375 × 667, filled from the loopback service: a goods
// booked at the shop and at home, from the top of the form to its pay types; and the insurance
// terms row.
#include "CommitOrderFixture.h"
#include "foundation/values/NSDate+Extend.h"
#include "foundation/values/VZTimeParser.h"
#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/ScrollView.h"
#include "kit/text/TextMeasurer.h"
#include "order/commit/VZInsuranceContentCell.h"
#include "service/records/VZCommonAddressItem.h"
#include "support/ScreenCheck.h"
#include "support/TestWindow.h"

namespace ordertest {
namespace {

class CommitOrderDrawn : public CommitOrderBase {
 protected:
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    // Order matters: pending answers are let in first, then the test clock moves on for timed
    // changes, and layout comes last so that the picture and the text check see the same final
    // frames.
    settle();
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-commit-order-" + name + ".png");
    return lqtest::showsReadably(*window, expected);
  }
  void scrollToEnd() {
    auto& scroll = *page->backScrollView();
    // The furthest offset is content height less visible height: 900 in a view of 600 gives 300. A
    // form shorter than the view would give a negative offset, which max turns into 0.
    scroll.setContentOffset({0, std::max(0.0, scroll.contentSize().height - scroll.bounds().size.height)});
  }
  static double tomorrowAt(int64_t hour) {
    // For hour 14 this adds 86400 + 50400 = 136800 seconds to the day given by ymdDate. Starting
    // from the clock's current date keeps the booking ahead of now, where a fixed date would in
    // time have passed.
    return ymdDate(kit::Clock::current().date()) + 86400 + static_cast<double>(hour) * 3600;
  }
};

TEST_F(CommitOrderDrawn, AtTheShopWithTimeRemarksAndRedPackets) {
  logIn();
  // Takes the place of the fixture's empty answer, so it must be registered before open. The value
  // 10.60 is expected on the page as 11, and the total as 88 - 11 = 77.00, not 77.40.
  service.onJson("mapi/get_recommended_red_packet",
                 answer({{"red_type", 1}, {"red_value", "10.60"}, {"red_code", "P"}, {"red_id", "1"}}));
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  // loaded() waits only for the red-packet counts; the recommended packet is awaited separately,
  // or the total could be drawn before the deduction.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->platformRedItem() != nullptr; }));
  type(0, "小美");
  page->selectDate(tomorrowAt(14));
  remarks("请带上色卡");
  // Read back from the row instead of spelled out, so the drawn check follows the page's own time
  // format. The check that it isn't empty keeps that comparison meaningful.
  const std::string time = infoCell(1, 2)->contentTextField()->text();
  EXPECT_EQ(remarksCell()->contentTextView()->text(), "请带上色卡");
  EXPECT_FALSE(time.empty());
  EXPECT_TRUE(drawn("shop-top",
                    {"提交订单", "预约到店", "预约上门", "预约人：", "小美", "手机号码：", "13900002222", "服务时间",
                     time, "服务地址", "朝阳区三里屯路19号", "备注信息：", "合计：", "￥77.00", "提交订单"}));
  scrollToEnd();
  EXPECT_TRUE(drawn("shop-end", {"甲漆坊·三里屯店", "法式渐变", "平台红包", "2张可用", "-￥11", "商家红包", "未使用",
                                 "应付金额", "在线支付", "到店付款"}));
}

TEST_F(CommitOrderDrawn, AtHomeWithTheDefaultAddress) {
  logIn();
  open(2, {2, 0, 0});
  ASSERT_TRUE(loaded());
  // The default address is waited for on its own, since loaded() doesn't look at it and the drawn
  // texts include its name, phone and street.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->selectAddressItem() != nullptr; }));
  page->clickSelectTimeOkWithDate(tomorrowAt(10), "明天", "10:00");
  remarks("家里有猫");
  EXPECT_TRUE(page->payBottomView()->payButton()->isEnabled());
  EXPECT_TRUE(drawn("home-top", {"预约上门", "小美", "13900001111", "朝阳区望京街10号 望京SOHO T1-1201", "选择预约时间",
                                 "备注信息：", "合计：", "￥88.00"}));
  scrollToEnd();
  EXPECT_TRUE(drawn("home-end", {"甲漆坊·三里屯店", "平台红包", "商家红包", "应付金额", "￥88.00", "在线支付"}));
}

// The fixed booking's remark is read-only: with none or a long one, its row holds its caption, which
// the next section does not cover.
TEST_F(CommitOrderDrawn, FixedAtHomeRemarksRowHoldsItsCaptionWithOrWithoutARemark) {
  logIn();
  for (const std::string remark : {"", "请带上色卡，家里有猫，到了小区门口请先打电话，电梯在楼的东侧，按十二层"}) {
    SCOPED_TRACE(remark.empty() ? "no remark" : "a long remark");
    // The order object is shared by both passes of the loop, so the first pass's form has to be
    // cleared before the next is configured.
    VZOrderTypeInfoObject::defaultOrderObject()->reSetInfo();
    auto home = kit::make<VZCommonAddressItem>();
    lq::mapInto(*home, address());
    auto form = kit::make<AffirExtinfo>();
    form->subscribe_time = VZTimeParser::shareInstance()->parserUserSubscribeTime(tomorrowAt(10));
    // Without a remark the field is left unset instead of being given an empty string.
    if (!remark.empty()) form->user_description = remark;
    // Must come before open: the booking is handed to the page through the shared object, not
    // through a setter on the page.
    VZOrderTypeInfoObject::defaultOrderObject()->configureOrderTypeInfo(form, home);
    open(3, {3, 0, 1});
    ASSERT_TRUE(loaded());
    auto cell = remarksCell();
    ASSERT_TRUE(cell);
    ASSERT_TRUE(drawn(remark.empty() ? "fixed-no-remark" : "fixed-remark", {"备注信息："}));
    // This rectangle and the label's below are both converted with nullptr as target, which puts
    // them in one coordinate space and makes their edges comparable.
    const kit::Rect row = cell->convertRect(cell->bounds(), nullptr);
    // The caption's line, centred on its label, lies within the row.
    const auto& caption = *cell->titleLabel();
    const double line = kit::TextMeasurer::current().measure(caption.text(), caption.font(), {}).size.height;
    const kit::Rect label = caption.convertRect(caption.bounds(), nullptr);
    EXPECT_GE(label.midY() - line / 2, row.minY());
    EXPECT_LE(label.midY() + line / 2, row.maxY());
  }
}

TEST_F(CommitOrderDrawn, InsuranceTermsRowReadsWithItsLinks) {
  auto terms = kit::make<VZInsuranceContentCell>();
  terms->initWithStyle(kit::TableViewCellStyle::Default, "insuranceContent");
  terms->setFrame({0, 100, 375, 70});
  terms->setBackgroundColor(kit::Color::whiteColor());
  // Only the window is needed here: the cell is placed on it directly, without logging in or
  // opening the page.
  window = lqtest::keyWindow();
  window->setBackgroundColor(kit::Color::whiteColor());
  window->addSubview(terms);
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-commit-order-terms.png");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"本保险保费由甲漆坊承担，无需消费者额外支付。"}));
}

}  // namespace
}  // namespace ordertest
