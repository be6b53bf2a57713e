// The shop page against the development service: the shop with its packets, a packet taken once,
// and a follow of the shop read back after a restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "amap/MAMapView.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "location/VZShopMapViewController.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"
#include "shop/VZStoreDetailController.h"
#include "shop/VZStoreHeader.h"
#include "support/TestWindow.h"
#include "ui/feed/VZFeedView.h"
#include "ui/promo/redPacketView.h"

namespace {

using nlohmann::json;

class DevServiceShopPage : public devtest::DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  void TearDown() override {
    // The list of presented alerts is shared by the tests. One left over would end the next test's
    // wait for an alert before its own has come.
    for (auto& alert : kit::Alert::presented()) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    if (window) window->setHidden(true);
    DevServiceTest::TearDown();
  }
  // Pushes a new page for the shop over an empty root and waits until its header has the shop's
  // record. With withPackets the wait also covers the packet view, so a shop that shows none must
  // be opened with false or the wait runs out. A wait that runs out is reported, but the page is
  // still returned.
  std::shared_ptr<VZStoreDetailController> open(const std::string& id, bool withPackets = true) {
    if (window) window->setHidden(true);
    auto page = kit::make<VZStoreDetailController>();
    page->initWithShowBackButton(true);
    page->setStore_id(id);
    auto root = kit::make<kit::ViewController>();
    root->init();
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(root);
    window = lqtest::keyWindow(nav);
    nav->pushViewController(page, false);
    EXPECT_TRUE(lqtest::runUntil(
        [&] { return page->hasStoreHeader() && page->storeHeader()->item() && (page->redPV() || !withPackets); }, 10));
    return page;
  }
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

TEST_F(DevServiceShopPage, APacketIsTakenOnceAndAFollowOutlivesARestart) {
  login();
  auto page = open("5");
  EXPECT_FALSE(page->isMyStore());
  EXPECT_EQ(page->storeHeader()->nameLabel()->text(), page->distanceItem()->store_name.value_or("?"));
  ASSERT_EQ(page->redsArray().size(), 2u);
  EXPECT_EQ(page->redsArray()[0]->red_remain_num, "50");

  page->redPackeClickAtIndex(0);
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->loadingRed() && !kit::Alert::presented().empty(); }, 10));
  auto alert = kit::Alert::presented().back();
  EXPECT_EQ(alert->title(), "领取成功");
  // rfind() with position 0 matches at the very start only, so the message must begin with this
  // text and may go on after it.
  EXPECT_EQ(alert->message().rfind("金额：10元（满100元可用）\n有效期：2026.12.01- 2027.03.31", 0), 0u)
      << alert->message();
  alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
  // Asks the service directly, not through the page, so the refusal is shown to be the service's
  // own.
  const auto taken = send("mapi/generate_one_red_packet", {{"root_id", "r501"}});
  EXPECT_EQ(taken.successes, 0) << "taken once";

  // Read before the tap, as the count after the restart is compared with it.
  const int64_t fans = page->distanceItem()->fans_num.value_or(0);
  // The sample account may follow the shop already: the tap turns it the other way.
  auto follow = page->storeHeader()->followBtn();
  const bool before = follow->isSelected();
  page->storeFollow(*follow);
  ASSERT_TRUE(lqtest::runUntil([&] { return follow->isSelected() != before; }, 10));

  // The page is opened anew after the restart, so the follow and the count it shows have to come
  // from what the service kept, not from the old page's state.
  ASSERT_TRUE(restart());
  page = open("5");
  EXPECT_EQ(page->storeHeader()->followBtn()->isSelected(), !before);
  // With 3 fans and no follow before, the tap leads to 4; with a follow before, it leads to 2.
  EXPECT_EQ(page->distanceItem()->fans_num, fans + (before ? -1 : 1));
}

TEST_F(DevServiceShopPage, TheAddressRowOpensTheMapAtTheShop) {
  // The service gives a shop's position in millionths of a degree, as the page's map reads it:
  // 星光美甲 stands at 杨浦区五角场, 31.282 N 121.504 E.
  auto page = open("6", false);
  page->toAddress();
  auto map = std::dynamic_pointer_cast<VZShopMapViewController>(nav->topViewController());
  ASSERT_TRUE(map);
  // Called for its effect alone: the annotation is looked at only once the view has been asked
  // for.
  map->view();
  ASSERT_TRUE(map->shopAnnotation());
  // A latitude of 31282000 millionths is 31.282 degrees. The tolerance of 1e-4 degrees is about 11
  // metres northward, so a position left in millionths fails by far.
  EXPECT_NEAR(map->shopAnnotation()->coordinate().latitude, 31.282, 1e-4);
  EXPECT_NEAR(map->shopAnnotation()->coordinate().longitude, 121.504, 1e-4);
}

}  // namespace
