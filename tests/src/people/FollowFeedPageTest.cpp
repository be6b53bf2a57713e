// The follow feed page: handed-over entries, paging by time stamp, the stamp kept for the Find tab,
// what a row opens by kind, and the reloads.
#include "FollowFeedFixture.h"
#include "PeopleListsFixture.h"
#include "deal/VZVoucherController.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "people/VZMyFollowVC.h"
#include "people/VZOtherNewestViewController.h"
#include "post/detail/VZContentViewController.h"
#include "service/records/VZPostDetailItem.h"
#include "shop/VZStoreDetailController.h"
#include "support/ScreenCheck.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/routes/VZPeopleRoutes.h"

namespace peopletest {
namespace {

class FollowFeed : public PeopleListTest {
 protected:
  // Without an argument the page starts empty and fetches its first page itself; with entries it
  // shows those.
  std::shared_ptr<VZMyFollowVC> open(std::vector<std::shared_ptr<VZFeedItem>> cached = {}) {
    page = std::dynamic_pointer_cast<VZMyFollowVC>(VZRoutes::myFollow(cached));
    push(page);
    return page;
  }
  std::shared_ptr<VZMyFollowVC> page;
};

TEST_F(FollowFeed, HandedOverEntriesShowWithoutARequestUntilPulled) {
  // A known starting value makes the later change to 300 visible.
  GlobalDataModel::sharedInstance()->setUser_time_stamp(std::string("1"));
  service.onJson("mapi/get_feeds", listAnswer(json::array({feeds::plot(4, "300"), feeds::post("post")})));
  open({feeds::item(feeds::plot(1, "200", "交接的"))});
  lqtest::clock().advance(2);
  EXPECT_EQ(service.requestCount("mapi/get_feeds"), 0u);
  ASSERT_EQ(page->dataArray().size(), 1u);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的关注", "交接的", "小九"}));
  page->startRefresh();
  // The answer holds two entries and one was already shown, so a size of 2 means that the refresh
  // replaced the list; appending would give 3.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->dataArray().size() == 2; }));
  const auto sent = requestsTo("mapi/get_feeds");
  ASSERT_EQ(sent.size(), 1u);
  // A pull starts from stamp 0 with need_news 1, even though the entry on screen has stamp 200: it
  // fetches the newest page and does not continue from what is shown.
  EXPECT_EQ(sent[0].field("time_stamp"), "0");
  EXPECT_EQ(sent[0].field("need_news"), "1");
  EXPECT_EQ(sent[0].field("num"), "15");
  // The stamp kept is that of the first entry, 300, not the 90 of the last.
  EXPECT_EQ(GlobalDataModel::sharedInstance()->user_time_stamp(), "300");
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"春日樱花", "法式美甲", "喜欢数"}));
}

TEST_F(FollowFeed, OneEntryIsKeptAsTheNewestAndTheNextPageContinuesAfterTheLast) {
  GlobalDataModel::sharedInstance()->setUser_time_stamp(std::string("1"));
  service.onJson("mapi/get_feeds", listAnswer(json::array({feeds::plot(9, "500")})));
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->dataArray().size() == 1; }));
  EXPECT_EQ(GlobalDataModel::sharedInstance()->user_time_stamp(), "500");
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的关注", "春日樱花", "喜欢数", "评论"}));

  service.onJson("mapi/get_feeds", listAnswer(json::array({feeds::goods(2, "400")})));
  page->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->dataArray().size() == 2; }));
  service.onJson("mapi/get_feeds", listAnswer(json::array()));
  page->footer()->beginRefreshing();
  // An empty page ends the list: the footer changes to NoMoreData and the two entries stay.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->footer()->state() == lq::RefreshState::NoMoreData; }));
  const auto sent = requestsTo("mapi/get_feeds");
  ASSERT_EQ(sent.size(), 3u);
  // Each further page is asked for with the stamp of the last entry on screen: 500 after the plot,
  // then 400 once the goods have been added. need_news is 0 for a page that continues.
  EXPECT_EQ(sent[1].field("time_stamp"), "500");
  EXPECT_EQ(sent[1].field("need_news"), "0");
  EXPECT_EQ(sent[2].field("time_stamp"), "400");
  EXPECT_EQ(page->dataArray().size(), 2u);
  // Only a first page moves the kept stamp.
  EXPECT_EQ(GlobalDataModel::sharedInstance()->user_time_stamp(), "500");
}

TEST_F(FollowFeed, AnEmptyFirstPageSaysSo) {
  service.onJson("mapi/get_feeds", listAnswer(json::array()));
  open();
  // The label is tested for null first, because polling begins before the empty answer has been
  // handled.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->emptyLabel() && !refreshing(page->header()); }));
  EXPECT_EQ(page->emptyLabel()->text(), "您还没有关注别人的动态哦!~");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"您还没有关注别人的动态哦!~"}));
}

// Goes through the kinds in one table. Each row pairs an entry with a check on the page that its
// tap must bring to the top.
TEST_F(FollowFeed, ARowOpensThePageOfItsKind) {
  using Check = std::function<bool(const std::shared_ptr<kit::ViewController>&)>;
  auto tutorial = [](const char* id) -> Check {
    return [id](const auto& vc) {
      auto t = std::dynamic_pointer_cast<VZDetailImageTextViewController>(vc);
      return t && t->jumpId() == id;
    };
  };
  // The pager must hold exactly the tapped post, so the row's neighbours in the feed are not
  // pageable from here.
  auto pager = [](int64_t id, const char* type) -> Check {
    return [id, type](const auto& vc) {
      auto p = std::dynamic_pointer_cast<VZContentViewController>(vc);
      return p && p->dataArray().size() == 1 && p->dataArray()[0]->post_id == id &&
             p->dataArray()[0]->post_type == type;
    };
  };
  struct Row {
    json entry;
    // An empty function marks an entry whose tap must leave the feed on top; the loop tests for it
    // before calling.
    Check opened;  // none: nothing opens
  };
  const Row rows[] = {
      {feeds::post("post"), pager(41, "post")},
      {feeds::post("plot"), pager(41, "plot")},
      {feeds::post("video"), tutorial("41")},
      {feeds::post("slide"), tutorial("41")},
      {feeds::post("topic"), nullptr},
      {[] {
         // Here the feed_type itself is "slide" too, unlike the entry above, where only the
         // post_type is. Both must lead to the tutorial.
         auto e = feeds::post("slide");
         e["feed_type"] = "slide";
         return e;
       }(),
       tutorial("41")},
      {feeds::plot(2),
       [](const auto& vc) {
         auto p = std::dynamic_pointer_cast<VZContentViewController>(vc);
         // The author is checked as well: the post handed to the pager must still have its user,
         // not just its id.
         return p && p->dataArray().size() == 1 && p->dataArray()[0]->post_id == 31 && p->dataArray()[0]->user &&
                p->dataArray()[0]->user->user_id == 9;
       }},
      {feeds::goods(1),
       [](const auto& vc) {
         auto g = std::dynamic_pointer_cast<VZOrderGoodsDetailVC>(vc);
         return g && g->goodsID() == "51" && g->storeID() == "77";
       }},
      {feeds::coupons(),
       [](const auto& vc) {
         auto v = std::dynamic_pointer_cast<VZVoucherController>(vc);
         return v && v->couponsID() == 61;
       }},
  };
  // All entries are handed over at once, so no request is needed and row i of the page is row i of
  // the table. The size check below makes sure that none was lost, which would shift the rows
  // after it.
  std::vector<std::shared_ptr<VZFeedItem>> cached;
  for (const auto& row : rows) cached.push_back(feeds::item(row.entry));
  open(cached);
  ASSERT_EQ(page->dataArray().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].entry.dump());
    page->didSelectRowAtIndexPath(*page->tableView(), {0, static_cast<int64_t>(i)});
    lqtest::clock().advance(1);
    if (!rows[i].opened) {
      EXPECT_EQ(nav->topViewController(), page);
      continue;
    }
    EXPECT_TRUE(rows[i].opened(nav->topViewController()));
    // Returns to the feed so that the next tap starts from there and an old page cannot pass for a
    // new one.
    nav->popToViewController(page, false);
  }
  // The avatar opens the source: a user's page or a shop's.
  page->onFollowCellHeaderClick(page->dataArray()[0]->feedSourceUserInfo);
  lqtest::clock().advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController()));
  nav->popToViewController(page, false);
  // Index 7 is the goods entry, the first in the table with a shop as its source. Adding a row
  // above it moves this index.
  page->onFollowCellShopHeaderClick(page->dataArray()[7]->shopProfileItem);
  lqtest::clock().advance(1);
  auto shop = std::dynamic_pointer_cast<VZStoreDetailController>(nav->topViewController());
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->distanceItem(), page->dataArray()[7]->shopProfileItem);
}

TEST_F(FollowFeed, FourNotificationsReloadTheNewestPage) {
  service.onJson("mapi/get_feeds", listAnswer(json::array({feeds::plot(1, "500")})));
  open();
  ASSERT_TRUE(waitFor("mapi/get_feeds", 1));
  // The opening refresh must be over before the first notification, so that each reload counted
  // below has a notification as its cause.
  ASSERT_TRUE(lqtest::runUntil([&] { return !refreshing(page->header()); }));
  size_t count = 1;
  for (const char* name : {"PostDeleteSuccessNotificationName", "FollowNotificationName",
                           "CancleSelectMoreImageNotificationName", "CancelFollowSuccessNotifiactionName"}) {
    SCOPED_TRACE(name);
    kit::NotificationCenter::defaultCenter().post(name);
    // The count goes up before the wait, so the four notifications wait for requests 2, 3, 4 and
    // 5.
    ASSERT_TRUE(waitFor("mapi/get_feeds", ++count));
    // Stamp 0 shows a reload from the top; continuing after the entry on screen would send 500.
    EXPECT_EQ(requestsTo("mapi/get_feeds").back().field("time_stamp"), "0");
  }
}

}  // namespace
}  // namespace peopletest
