/*
 * Opens the page of one tag above another screen and checks how it searches, pages and routes
 * taps. The tag set before the push becomes the search key, and the answers fill the feed view
 * whose rows the tap tests use. Each kind of post leads to its own screen or to none, and a lost
 * network or an empty tag must still end the refresh.
 */
#include <nlohmann/json.hpp>

#include "FeedScreenFixture.h"
#include "feed/VZTagViewController.h"
#include "kit/controls/Label.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "people/VZOtherNewestViewController.h"
#include "post/detail/VZContentViewController.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "src/ui/feed/FeedTestSupport.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/feed/VZFeedView.h"

namespace feedtest {
namespace {

// Puts the posts under "sqs" beside their pool, as the search answer has them. The result is a
// JSON value, so callers dump it to text before registering it.
json searchAnswer(const json& posts) {
  return json::parse(answer({{"pool", "post"}, {"sqs", posts}}));
}

class TagPage : public ScreenTest {
 protected:
  // The tag is set before the page is pushed, because showing the page starts the search with it.
  std::shared_ptr<VZTagViewController> open(const std::optional<std::string>& tag = "法式") {
    auto page = kit::make<VZTagViewController>();
    page->initWithShowBackButton(true);
    page->setTagName(tag);
    root = kit::make<VZTagViewController>();  // the pager's place: a screen below the tag page
    root->initWithShowBackButton(false);
    show(root);
    nav->pushViewController(page, false);
    return page;
  }
  std::shared_ptr<VZTagViewController> root;
};

TEST_F(TagPage, SearchesTheTagPageByPageAndShowsTheEmptyText) {
  json posts = json::array();
  for (int i = 1; i <= 12; ++i) posts.push_back(postJson(i));
  service.onJson("mapi/search", searchAnswer(posts).dump());
  auto page = open();
  EXPECT_EQ(page->title(), "法式");
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->dataArray().size() == 12; }));
  service.onJson("mapi/search", searchAnswer(json::array()).dump());
  page->feedView()->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->feedView()->footer()->isRefreshing(); }));
  EXPECT_EQ(page->feedView()->footer()->stateText(), "没有更多了哦");
  auto requests = requestsTo("mapi/search");
  ASSERT_EQ(requests.size(), 2u);
  // Checks that the fields are present before their values are compared, so a missing one is
  // reported by its name.
  for (const char* key : {"search_key", "order", "page_size", "pool"}) EXPECT_TRUE(requests[0].hasField(key)) << key;
  EXPECT_EQ(requests[0].field("search_key"), "法式");
  EXPECT_EQ(requests[0].field("order"), "post_id");
  EXPECT_EQ(requests[0].field("pool"), "post");
  EXPECT_EQ(requests[0].field("page_index"), "0");
  EXPECT_EQ(requests[1].field("page_index"), "1");

  // A reload starts again at the first page, and the empty answer is still registered. The 12 old
  // posts therefore give way to the empty text, whereas the empty next page above only ended the
  // paging.
  page->feedView()->loadData();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->emptyLabel() != nullptr; }));
  EXPECT_EQ(page->feedView()->emptyLabel()->text(), "还没有秀出自己哦");
}

TEST_F(TagPage, TappedPostsOpenTheirPagesByKind) {
  service.onJson("mapi/search", searchAnswer({postJson(1, "slide"), postJson(2, "post"), postJson(3, "slide"),
                                              postJson(4, "plot"), postJson(5, "topic")})
                                    .dump());
  auto page = open();
  auto feed = page->feedView();
  ASSERT_TRUE(lqtest::runUntil([&] { return feed->dataArray().size() == 5; }));
  // The sixth post, of kind "ad", is handed to the feed as if a next page had brought it, so it
  // lands at index 5 behind the five from the service.
  feed->didLoadMoreDataFinish({feedtest::post(6, 600, 900, "广告", "小美", "img", "ad")});
  lqtest::clock().advance(0.2);
  feed->collectionView()->layoutIfNeeded();
  // The handler wants a cell, but these checks depend on the index alone, so one blank cell serves
  // for all taps.
  auto anyCell = kit::make<lq::WaterfallGridCell>();
  anyCell->initWithFrame({});
  auto tap = [&](int64_t index) { page->didSelectCell(*feed, *anyCell, index); };

  tap(0);
  auto slide = std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->topViewController());
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->jumpId(), "1");
  EXPECT_FALSE(slide->isShowTabbar());
  nav->popToViewController(page, false);

  // The slides are left out of the pager, which then holds posts 2, 4 and 5; index 3 in the feed
  // is post 4, at index 1 there.
  tap(3);  // the plot is the second of the post, plot and topic posts
  auto pager = std::dynamic_pointer_cast<VZContentViewController>(nav->topViewController());
  ASSERT_TRUE(pager);
  EXPECT_EQ(pager->currentIndex(), 1u);
  ASSERT_EQ(pager->dataArray().size(), 3u);
  EXPECT_EQ(pager->dataArray()[0]->post_id, 2);
  EXPECT_EQ(pager->dataArray()[2]->post_id, 5);
  nav->popToViewController(page, false);

  tap(5);  // an unknown kind opens nothing
  EXPECT_EQ(nav->topViewController(), page);

  // Index 1 is post 2, whose author in the test data is user 502.
  page->onFeedViewBottomClick(feed->dataArray()[1]);
  auto author = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(author);
  EXPECT_EQ(author->otherUserInforItem()->user_id, 502);
}

TEST_F(TagPage, WithoutNetworkTheRefreshEndsWithATipAndANextPageIsStillAskedFor) {
  service.onJson("mapi/search", searchAnswer(json::array({postJson(1)})).dump());
  auto page = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->dataArray().size() == 1; }));
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  // The page learns of the lost network with a delay, so the clock is moved on until its own check
  // reports it. Reloading earlier would still send a request.
  ASSERT_TRUE(lqtest::runUntil([&] {
    lqtest::clock().advance(0.5);
    return !page->checkNetWork();
  }));
  page->feedView()->loadData();
  // Checked without a wait: with no network the refresh ends inside loadData() itself, and the
  // request count stays at the 1 from opening.
  EXPECT_FALSE(page->feedView()->header()->isRefreshing());
  EXPECT_EQ(service.requestCount("mapi/search"), 1u);
  EXPECT_EQ(page->feedView()->dataArray().size(), 1u) << "the old list stays";
  page->feedView()->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->feedView()->footer()->isRefreshing(); }));
  EXPECT_EQ(page->feedView()->footer()->state(), lq::RefreshState::Idle) << "a failure, not the end of the list";
}

// With nothing to search for, no answer will ever come to end the refresh, so the page has to end
// it itself.
TEST_F(TagPage, AnEmptyTagSendsNothingAndEndsTheRefresh) {
  auto page = open("");
  // Runs the loop for 0.2 so that a request sent by mistake would be counted.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount("mapi/search"), 0u);
  EXPECT_FALSE(page->feedView()->header()->isRefreshing());
}

}  // namespace
}  // namespace feedtest
