// The group-deal list against the development service: the recommended order groups the sample
// deals by shop and a shop with more than two folds them; the sales order lists single deals with
// their shops; and the sample account's voucher codes come grouped by order.
#include "DevServiceFixture.h"
#include "deal/VZGetGrouponController.h"
#include "kit/controls/Button.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/couponContentItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/ScreenCheck.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"
#include "ui/search/VZSelectionView.h"

namespace devtest {
namespace {

class DealList : public DevServiceTest {
 protected:
  void TearDown() override {
    if (window) window->setHidden(true);
    DevServiceTest::TearDown();
  }
  void settle() {
    lqtest::runUntil([] { return false; }, 0.3);
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
    window->layoutIfNeeded();
  }
  std::shared_ptr<kit::Window> window;
};

TEST_F(DealList, RecommendedDealsComeByShopAndSalesAsSingleDeals) {
  auto gdm = GlobalDataModel::sharedInstance();
  gdm->setUser_selected_city("上海市");
  gdm->setLast_location_city("上海市");
  auto page = kit::make<VZGetGrouponController>();
  page->initWithShowBackButton(true, true, true);
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(page);
  window = lqtest::keyWindow(nav);
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->groupItem()->coupons.empty(); }, 10));
  settle();
  EXPECT_EQ(page->content_type(), 1);
  // Every section is a shop with its deals; the flagship shop sells its own deal and the platform's.
  const auto& shops = page->groupItem()->coupons;
  bool flagship = false;
  for (const auto& shop : shops) {
    ASSERT_TRUE(shop->store_info);
    EXPECT_FALSE(shop->coupons_list.empty());
    if (shop->store_info->store_name == "甲漆坊旗舰店") flagship = shop->coupons_list.size() >= 2;
  }
  EXPECT_TRUE(flagship);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"推荐", "甲漆坊旗舰店"}));

  // Sales: single deals, each under its own shop's name.
  lqtest::clock().advance(1);
  page->headV()->buttons()[2]->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->content_type() == 2; }, 10));
  settle();
  ASSERT_FALSE(page->groupItem()->coupons.empty());
  for (const auto& deal : page->groupItem()->coupons) EXPECT_TRUE(deal->store_info) << deal->coupons_name.value_or("");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"销量", "99.00"}));
}

TEST_F(DealList, TheSampleAccountsCodesComeGroupedByPaidOrder) {
  EXPECT_EQ(codeOf(send("mapi/get_user_coupons_instance_list")), "1000");
  login();
  auto o = send("mapi/get_user_coupons_instance_list");
  ASSERT_EQ(o.successes, 1) << o.response.dump();
  const json& content = o.response["content"];
  // The paid, completed and refund orders, newest first; the unpaid and cancelled ones have no codes.
  ASSERT_EQ(content.size(), 5u) << content.dump();
  auto section = VZCouponsItem::codesSection(content[0]);
  EXPECT_EQ(section->store_info->store_name, "甲漆坊旗舰店");
  EXPECT_EQ(section->coupons_name, "甲漆坊旗双人套餐");
  EXPECT_EQ(section->coupons_list.size(), 4u);
  std::vector<std::string> states;
  for (const auto& c : content[0]["coupons_list"]) states.push_back(c["instance_status"]);
  EXPECT_EQ(states, (std::vector<std::string>{"1", "1", "2", "8"}));
}

}  // namespace
}  // namespace devtest
