// The shop followers list: pages of 15 for "store_<id>", the empty text, the no-network view, the
// signed-in user's own row and a failed page.
#include <gtest/gtest.h>

#include "ShopListFixture.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "people/VZOtherNewestViewController.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZStoreFollowListVC.h"
#include "ui/lists/VZUserFansCell.h"
#include "ui/routes/VZShopRoutes.h"

namespace shoptest {
namespace {

class StoreFollowers : public ListScreenTest {
 protected:
  // Goes through the route rather than making the list itself, so the hand-over of the shop is
  // under test too; the route's result has to be cast to the list's own type.
  std::shared_ptr<VZStoreFollowListVC> open(int64_t storeId = 5) {
    auto shop = kit::make<VZShopProfileItem>();
    shop->store_id = storeId;
    auto list = std::dynamic_pointer_cast<VZStoreFollowListVC>(VZRoutes::storeFollowers(shop));
    pushOverRoot(list);
    return list;
  }
};

TEST_F(StoreFollowers, PagesOfFifteenForTheShopThenNoMore) {
  // onSequence, onJson and requestsTo take the path without a leading slash, requestCount and
  // waitFor with one. The second, empty page is what ends the list: a full page of fifteen leaves
  // room for more.
  service.onSequence("mapi/get_fans_list", {{200, answer(fansPage(1, 15))}, {200, answer(json::array())}});
  auto list = open();
  EXPECT_EQ(list->title(), "关注");
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 15 && !list->header()->isRefreshing(); }));
  EXPECT_FALSE(list->footer()->isHidden()) << "a full page shows the load-more footer";
  list->footer()->beginRefreshing();
  ASSERT_TRUE(waitFor("/mapi/get_fans_list", 2));
  ASSERT_TRUE(lqtest::runUntil([&] { return list->footer()->state() == lq::RefreshState::NoMoreData; }));
  EXPECT_EQ(list->dataArray().size(), 15u);
  const auto pages = requestsTo("mapi/get_fans_list");
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i].field("host_id"), "store_5");
    EXPECT_EQ(pages[i].field("page_size"), "15");
    // The index counts pages from 0, not rows: the two requests carry 0 and 1.
    EXPECT_EQ(pages[i].field("page_index"), std::to_string(i));
  }
  // Section 0, row 2 is the third row, and the fans were numbered from 1, so its name ends in 3.
  auto cell = std::dynamic_pointer_cast<VZUserFansCell>(list->cellForRowAtIndexPath(*list->tableView(), {0, 2}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->lblUserName()->text(), "粉丝3");
}

TEST_F(StoreFollowers, AnEmptyFirstPageShowsTheEmptyText) {
  service.onJson("mapi/get_fans_list", answer(json::array()));
  auto list = open();
  // The label may not exist yet while the answer is on its way, so it is tested before it is asked
  // anything.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->emptyLabel() && !list->emptyLabel()->isHidden(); }));
  EXPECT_EQ(list->emptyLabel()->text(), VZStoreFollowListVC::kEmptyText);
  EXPECT_FALSE(list->header()->isRefreshing());
}

TEST_F(StoreFollowers, WithoutANetworkTheEmptyListShowsTheNoNetworkViewUntilTheNextLoad) {
  service.onJson("mapi/get_fans_list", answer(fansPage(1, 3)));
  // Set before open(), because pushing the list starts its first load.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  auto list = open();
  // The condition can't come true, so this spends the full 0.3 s and gives a request sent by
  // mistake time to arrive before the count.
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(service.requestCount("/mapi/get_fans_list"), 0u);
  EXPECT_FALSE(list->header()->isRefreshing());
  auto placeholder = list->noNetView();
  EXPECT_EQ(placeholder->superview().get(), list->view().get());

  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  list->header()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 3; }));
  EXPECT_FALSE(placeholder->superview()) << "gone with the next load";
}

TEST_F(StoreFollowers, TheSignedInUsersOwnRowOnlyShowsATip) {
  service.onJson("mapi/get_fans_list", answer(fansPage(1, 4)));
  auto session = GlobalDataModel::sharedInstance();
  // Fan 3 stands in row 2, so that row is the user's own. The id alone is not enough: further down
  // the session is cleared while the id stays 3, and the same row opens a page.
  session->setUserId(std::string("3"));
  session->setUserSession(std::string("s"));
  auto list = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 4; }));
  list->didSelectRowAtIndexPath(*list->tableView(), {0, 2});
  EXPECT_EQ(tip(), VZStoreFollowListVC::kOwnRowTip);
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(nav->topViewController(), list);

  session->setUserSession(std::nullopt);  // signed out: every row opens the user's page
  list->didSelectRowAtIndexPath(*list->tableView(), {0, 2});
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != list; }));
  auto page = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->otherUserInforItem()->user_id, 3);
}

TEST_F(StoreFollowers, AFailedPageKeepsTheRowsAndStopsItsRefresh) {
  // The second answer fails by its body, code "3", though its HTTP status is 200. The third
  // carries fans 16 and 17, so a successful retry gives 15 + 2 = 17 rows.
  service.onSequence(
      "mapi/get_fans_list",
      {{200, answer(fansPage(1, 15))}, {200, R"({"code": "3", "msg": "忙"})"}, {200, answer(fansPage(16, 2))}});
  auto list = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 15; }));
  list->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil(
      [&] { return service.requestCount("/mapi/get_fans_list") == 2 && !list->footer()->isRefreshing(); }));
  EXPECT_EQ(list->dataArray().size(), 15u);
  list->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 17; }));
  // Had the index moved on after the failure, the retry would ask for page 2 and the list would
  // miss page 1.
  EXPECT_EQ(requestsTo("mapi/get_fans_list").back().field("page_index"), "1") << "the failed page is asked again";
}

TEST_F(StoreFollowers, AShopWithoutAnIdAsksNothingAndStopsRefreshing) {
  // open() can't serve here: it sets an id on the shop, and this one must have none.
  auto list = std::dynamic_pointer_cast<VZStoreFollowListVC>(VZRoutes::storeFollowers(kit::make<VZShopProfileItem>()));
  pushOverRoot(list);
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(service.requestCount("/mapi/get_fans_list"), 0u);
  EXPECT_FALSE(list->header()->isRefreshing());
}

}  // namespace
}  // namespace shoptest
