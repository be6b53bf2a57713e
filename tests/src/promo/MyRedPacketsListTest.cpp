/*
 * Checks the list of the user's red packets: loading and paging, the empty and offline states,
 * opening a packet and the keyboard manager's rest while the page is up. Each test prepares the
 * service's answers, opens the list as a signed-in user and waits until the records have arrived.
 * Answers have to be registered before the page is opened, because opening it already sends the
 * first request.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "kit/lists/TableView.h"
#include "lq/views/KeyboardManager.h"
#include "lq/views/RefreshFooter.h"
#include "promo/redpackets/VZMyRedPackedViewController.h"
#include "promo/redpackets/VZRedCell.h"
#include "promo/redpackets/VZRedPacketDetaildViewController.h"
#include "service/records/VZRedPacketItem.h"
#include "support/ScreenCheck.h"

namespace {

using namespace promotest;

constexpr const char* kList = "/mapi/get_user_red_packets";

// The value and minimum order are written as numbers here, though the record type takes texts for
// them elsewhere, so loading has to accept numbers as well. The root id is derived from the id,
// "1" giving "root1", which keeps the two distinguishable.
json redPacket(const std::string& id, int64_t type, int64_t status, const std::string& name) {
  return {{"red_id", id},
          {"red_root_id", "root" + id},
          {"red_type", type},
          {"red_status", status},
          {"red_value", 5},
          {"red_min_order_val", 50},
          {"red_name", name},
          {"red_end", "2026-12-31 12:00:00.000+0000"},
          {"store_info", {{"store_name", "甲漆坊旗舰店"}}}};
}

json page(json packets) {
  return {{"red_list", std::move(packets)}};
}

class MyRedPacketsList : public PromoPagesTest {
 protected:
  void SetUp() override {
    PromoPagesTest::SetUp();
    signIn();
  }
  std::shared_ptr<VZMyRedPackedViewController> open() {
    auto list = kit::make<VZMyRedPackedViewController>();
    list->initWithShowBackButton(true, true, true);
    return push(list);
  }
};

TEST_F(MyRedPacketsList, PagesThroughThePacketsAndShowsTheEmptyText) {
  // The answers are used in order: the first load finds nothing, the reload brings two packets and
  // the next page brings one more.
  service.onSequence(
      kList, {{200, ok(page(json::array()))},
              {200, ok(page(json::array({redPacket("1", 1, 1, "平台红包"), redPacket("2", 0, 3, "店铺红包")})))},
              {200, ok(page(json::array({redPacket("3", 0, 2, "已用红包")})))}});
  auto list = open();
  // The label may exist before it has its text, so both are awaited.
  until([&] { return list->emptyLabel() && !list->emptyLabel()->text().empty(); });
  settle();
  EXPECT_EQ(formOf(kList), (json{{"page", "0"}}));
  ASSERT_TRUE(list->emptyLabel());
  EXPECT_EQ(list->emptyLabel()->text(), VZMyRedPackedViewController::kEmptyText);
  EXPECT_FALSE(list->emptyLabel()->isHidden());
  EXPECT_TRUE(list->footer()->isHidden());

  list->loadData();
  until([&] { return list->redPacketArray().size() == 2; });
  settle();
  EXPECT_EQ(list->redPacketArray().size(), 2u);
  EXPECT_TRUE(list->emptyLabel()->isHidden());
  EXPECT_FALSE(list->footer()->isHidden());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的红包", "平台红包", "全国店铺通用", "店铺红包", "甲漆坊旗舰店"}));

  // Loading more appends to the two packets already held. Its page number is 1 although two loads
  // came before it, so the reload counted as page 0 again.
  list->loadMoreData();
  until([&] { return list->redPacketArray().size() == 3; });
  settle();
  EXPECT_EQ(formOf(kList), (json{{"page", "1"}}));
  // until() cannot end the test by itself, so the size is asserted again before index 2 is used.
  ASSERT_EQ(list->redPacketArray().size(), 3u);
  EXPECT_EQ(*list->redPacketArray()[2]->red_name, "已用红包");
  auto cell = std::dynamic_pointer_cast<VZRedCell>(
      list->tableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRow(2, 0)));
  ASSERT_TRUE(cell);
  EXPECT_FALSE(cell->isSelected());
}

TEST_F(MyRedPacketsList, OfflineShowsThePlaceholderAndSendsNothing) {
  // The connection is cut before the page opens, so even its first request must not go out.
  setOffline();
  auto list = open();
  settle();
  EXPECT_EQ(service.requestCount(kList), 0u);
  EXPECT_TRUE(list->tableView()->isHidden());
  ASSERT_TRUE(list->noNetView());
  // The table is hidden, so the placeholder has to hang on the page's own view to be seen.
  EXPECT_EQ(list->noNetView()->superview().get(), list->view().get());
}

TEST_F(MyRedPacketsList, ATapOpensThePacketsDetailWhateverItsState) {
  service.onJson(kList, ok(page(json::array({redPacket("1", 0, 3, "过期红包")}))));
  // The packet is of the shop kind, so its detail page may ask for shops; an empty list answers
  // that.
  service.onJson("/mapi/get_one_user_red_packet", ok(json{{"store_scopes", json::array()}}));
  auto list = open();
  until([&] { return list->redPacketArray().size() == 1; });
  settle();
  list->tableView()->tapRowForTests(kit::IndexPath::indexPathForRow(0, 0));
  settle();
  auto detail = std::dynamic_pointer_cast<VZRedPacketDetaildViewController>(nav->topViewController());
  ASSERT_TRUE(detail);
  // These are pointers: the detail page must receive the very record the list holds, not an equal
  // copy.
  EXPECT_EQ(detail->redItem(), list->redPacketArray()[0]);
}

TEST_F(MyRedPacketsList, KeyboardManagerRestsWhileTheListIsShown) {
  service.onJson(kList, ok(page(json::array())));
  auto manager = lq::KeyboardManager::sharedManager();
  // Both settings are switched on first, so that finding them off can only be the list's doing,
  // and finding them on again shows that they were restored.
  manager->setEnable(true);
  manager->setEnableAutoToolbar(true);
  // The returned pointer can be dropped because the navigation controller keeps the page.
  open();
  EXPECT_FALSE(manager->enable());
  EXPECT_FALSE(manager->enableAutoToolbar());
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(manager->enable());
  EXPECT_TRUE(manager->enableAutoToolbar());
}

}  // namespace
