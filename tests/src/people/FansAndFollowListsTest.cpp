// The fans list, the follow list with its people and shop tabs, and a user's liked posts: titles,
// empty texts, what each sends, the taps and the reloads.
#include "PeopleListsFixture.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBarController.h"
#include "common/SDKCallLog.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "lq/views/SwipeView.h"
#include "lq/views/WaterfallGridView.h"
#include "people/VZOtherNewestViewController.h"
#include "people/VZUserFollowListVC.h"
#include "people/VZUserFollowListViewController.h"
#include "people/VZUserLikeVC.h"
#include "post/detail/VZContentViewController.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "shop/VZStoreDetailController.h"
#include "support/ScreenCheck.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/feed/VZFeedView.h"
#include "ui/routes/VZPeopleRoutes.h"

namespace peopletest {
namespace {

// A missing id models an opener that does not know its user. The route's result is narrowed to the
// list type, so a route that built some other controller would give null here.
std::shared_ptr<VZUserFollowListVC> fansList(std::optional<int64_t> id, bool isOther) {
  return std::dynamic_pointer_cast<VZUserFollowListVC>(VZRoutes::userFans(user(id), isOther));
}

class FansList : public PeopleListTest {};

// Runs the same steps for both values of the flag. The id stays 1024 in both rows, so the change
// of title and of empty text comes from isOther alone.
TEST_F(FansList, TitleAndEmptyTextFollowWhoseListItIs) {
  struct Row {
    bool isOther;
    std::string title, empty;
  };
  const Row rows[] = {{false, "我的粉丝", "您还没有粉丝呢!~"}, {true, "TA的粉丝", "TA还没有粉丝呢!~"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    // The answer has to be in place before the push, because opening the list already sends the
    // first request.
    service.onJson("mapi/get_fans_list", listAnswer(json::array()));
    auto list = fansList(1024, row.isOther);
    push(list);
    // The label is tested for null first, since the polling starts before the list has an answer
    // to show as empty. Waiting for the header as well keeps the refresh below from starting while
    // the first one still runs.
    ASSERT_TRUE(lqtest::runUntil([&] { return list->emptyLabel() && !refreshing(list->header()); }));
    EXPECT_EQ(list->title(), row.title);
    EXPECT_EQ(list->emptyLabel()->text(), row.empty);
    EXPECT_FALSE(list->emptyLabel()->isHidden());
    EXPECT_TRUE(lqtest::showsReadably(*window, {row.title, row.empty}));
    // A refresh that brings fans hides the empty state again.
    service.onJson("mapi/get_fans_list", listAnswer(json::array({fan(7, "小七")})));
    list->startRefresh();
    // The list was empty before, so a size of 1 shows that the refreshed answer has arrived; only
    // then is the label's hidden state worth reading.
    ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 1; }));
    EXPECT_TRUE(list->emptyLabel()->isHidden());
    window->setHidden(true);
  }
  // The requests of both rounds are gathered here, and entry 0 is the opening request of the first
  // round. Pages count from 0 and hold 15 entries. The assertion before it keeps the index valid.
  const auto sent = requestsTo("mapi/get_fans_list");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].field("host_id"), "1024");
  EXPECT_EQ(sent[0].field("page_index"), "0");
  EXPECT_EQ(sent[0].field("page_size"), "15");
}

TEST_F(FansList, ARowAndItsAvatarOpenTheFansPage) {
  // The second name has thirteen characters, and the screen check below looks for its first
  // twelve, without the last one.
  service.onJson("mapi/get_fans_list", listAnswer(json::array({fan(7, "小七"), fan(8, "一二三四五六七八九十甲乙丙")})));
  auto list = fansList(1024, true);
  push(list);
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 2; }));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"TA的粉丝", "小七", "一二三四五六七八九十甲乙", "发帖", "粉丝"}));
  // The index path is section 0, row 1, which is the second fan, user 8.
  list->didSelectRowAtIndexPath(*list->tableView(), {0, 1});
  lqtest::clock().advance(1);
  auto page = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->otherUserInforItem()->user_id, 8);
  // Popping without animation puts the list back on top, so the page found after the next tap must
  // come from that tap.
  nav->popViewControllerAnimated(false);
  // The avatar's tap is played by calling the list's own callback with the record of row 0, so
  // user 7 has to open. Using another row than before shows that the page follows the record it is
  // given.
  list->onUserFansCellHeaderClick(list->dataArray()[0]->userInfo);
  lqtest::clock().advance(1);
  page = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->otherUserInforItem()->user_id, 7);
}

// A page that failed must not count as loaded: the fans already shown stay, the footer remains
// usable, and the next pull asks for the same index.
TEST_F(FansList, AFailedNextPageIsAskedForAgain) {
  json first = json::array();
  // Fifteen entries equal the page_size the list sends, so the first page is a full one.
  for (int i = 1; i <= 15; ++i) first.push_back(fan(i, "粉" + std::to_string(i)));
  service.onJson("mapi/get_fans_list", listAnswer(first));
  auto list = fansList(1024, false);
  push(list);
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 15; }));
  // From here the same path answers with status 500, which hits the next page only, as the first
  // has already arrived.
  service.on("mapi/get_fans_list", {500, "{}"});
  list->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return !list->footer()->isRefreshing(); }));
  EXPECT_EQ(list->dataArray().size(), 15u);
  // NoMoreData would tell the user that the list has ended, while in fact its second page was
  // never received.
  EXPECT_NE(list->footer()->state(), lq::RefreshState::NoMoreData);
  service.onJson("mapi/get_fans_list", listAnswer(json::array({fan(99, "新粉")})));
  list->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 16; }));
  const auto sent = requestsTo("mapi/get_fans_list");
  // The three requests are page 0, page 1 that failed, and page 1 again. Had the index moved on
  // with the failure, the third would carry 2, and fans 16 to 30 would never be shown.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].field("page_index"), "1");
  EXPECT_EQ(sent[2].field("page_index"), "1");
}

// Going back from the user's own list shows the tab bar again, while going back from another
// user's list leaves it hidden.
TEST_F(FansList, BackFromTheOwnListBringsTheTabBarBack) {
  for (bool isOther : {false, true}) {
    SCOPED_TRACE(isOther ? "another user's" : "own");
    service.onJson("mapi/get_fans_list", listAnswer(json::array()));
    // This test needs a real tab bar, so it builds a tab controller around a navigation controller
    // with a plain first page, and makes the fixture's window show that instead.
    auto first = kit::make<VZBaseVC>();
    first->initWithShowBackButton(false);
    auto tabNav = kit::make<CustomNavigationCtlViewController>();
    tabNav->initWithRootViewController(first);
    auto tabs = kit::make<TesselTabBarController>();
    tabs->initWithViewControllers({tabNav}, {{{"Default", kit::Image::imageNamed("tishi_bg1")},
                                              {"Seleted", kit::Image::imageNamed("tishi_bg2")}}});
    window = lqtest::keyWindow(tabs);
    auto list = fansList(1024, isOther);
    first->pushVC(list);
    lqtest::clock().advance(1);
    // The push must have hidden the bar; otherwise finding it visible after going back would prove
    // nothing.
    ASSERT_TRUE(tabs->tabBarHidden());
    // The list's own goBack is called rather than a pop on the navigation controller, so that
    // whatever the list does on leaving is part of the check.
    list->goBack();
    lqtest::clock().advance(1);
    EXPECT_EQ(tabNav->topViewController(), first);
    // Hidden equals isOther: false for the own list, whose bar is back, and true for another
    // user's.
    EXPECT_EQ(tabs->tabBarHidden(), isOther);
    window->setHidden(true);
  }
}

// Each list that cannot name its user ends the refresh it started and sends nothing.
TEST_F(FansList, ListsWithoutAUserIdSendNothingAndStopRefreshing) {
  auto fans = fansList(std::nullopt, false);
  push(fans);
  EXPECT_TRUE(lqtest::runUntil([&] { return !refreshing(fans->header()); }));

  auto follows =
      std::dynamic_pointer_cast<VZUserFollowListViewController>(VZRoutes::userFollows(user(std::nullopt), false));
  push(follows);
  // The page itself has no refresh header to ask; the refresh belongs to the people list inside
  // it, which must exist as soon as the page is pushed.
  ASSERT_TRUE(follows->followUser());
  EXPECT_TRUE(lqtest::runUntil([&] { return !refreshing(follows->followUser()->header()); }));

  auto likes = std::dynamic_pointer_cast<VZUserLikeVC>(VZRoutes::userLikes(user(std::nullopt), false));
  push(likes);
  EXPECT_TRUE(lqtest::runUntil([&] { return !refreshing(likes->feedView()->header()); }));

  // One more second gives a late request time to show up before the counts are compared with zero.
  lqtest::clock().advance(1);
  EXPECT_EQ(service.requestCount("mapi/get_fans_list"), 0u);
  EXPECT_EQ(service.requestCount("mapi/get_follow_list"), 0u);
  EXPECT_EQ(service.requestCount("mapi/get_user_like_list"), 0u);
}

// Opens the two-tab page with one followed person as the answer and keeps it in a member, which
// each further open replaces.
class FollowList : public PeopleListTest {
 protected:
  std::shared_ptr<VZUserFollowListViewController> open(bool isOther) {
    service.onJson("mapi/get_follow_list", listAnswer(json::array({fan(7, "小七")})));
    page = std::dynamic_pointer_cast<VZUserFollowListViewController>(VZRoutes::userFollows(user(1024), isOther));
    push(page);
    return page;
  }
  // Both tabs ask the same path and differ only in list_type, so the plain request count cannot
  // tell them apart. Each comparison adds 1 when the kind matches and 0 when it does not.
  size_t sentOfKind(const std::string& kind) const {
    size_t n = 0;
    for (const auto& r : requestsTo("mapi/get_follow_list")) n += r.field("list_type") == kind;
    return n;
  }
  std::shared_ptr<VZUserFollowListViewController> page;
};

TEST_F(FollowList, OpensOnPeopleAndAsksForShopsOnlyWhenThatTabIsShown) {
  // The own page comes first and another user's second, so after the loop the member holds the
  // latter, and the rest of the test works on that one.
  for (bool isOther : {false, true}) {
    open(isOther);
    EXPECT_EQ(page->title(), isOther ? "TA的关注" : "我的关注");
  }
  EXPECT_EQ(page->pageIndex(), 0);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->followUser()->userDataArray().size() == 1; }));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"TA的关注", "个人", "店铺", "小七"}));
  lqtest::clock().advance(2);
  // The shops list is not even created while the people tab is shown, so this accessor is still
  // null after two seconds.
  EXPECT_FALSE(page->followStore());
  EXPECT_EQ(sentOfKind("store"), 0u);
  EXPECT_EQ(requestsTo("mapi/get_follow_list").back().field("host_id"), "1024");

  // The answer is swapped before the tab changes, because the shops list sends its request to the
  // same path and would otherwise receive the person.
  service.onJson("mapi/get_follow_list", listAnswer(json::array({shopEntry(77, "甲漆坊天河店")})));
  page->didSelectedItemIndex(1);
  EXPECT_EQ(page->pageIndex(), 1);
  ASSERT_TRUE(page->followStore());
  ASSERT_TRUE(lqtest::runUntil([&] { return page->followStore()->userDataArray().size() == 1; }));
  EXPECT_EQ(sentOfKind("store"), 1u);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"甲漆坊天河店"}));

  // A shop row opens the shop page with the row's record, a person row the person's page.
  auto store = page->followStore();
  store->didSelectRowAtIndexPath(*store->tableView(), {0, 0});
  lqtest::clock().advance(1);
  auto shopPage = std::dynamic_pointer_cast<VZStoreDetailController>(nav->topViewController());
  ASSERT_TRUE(shopPage);
  // This compares pointers: the shop page must hold the very record of the row, not an equal copy.
  EXPECT_EQ(shopPage->distanceItem(), store->userDataArray()[0]);
  nav->popViewControllerAnimated(false);
  // The people list kept its entry while the shops tab was in front, so its row can still be
  // tapped.
  auto people = page->followUser();
  people->didSelectRowAtIndexPath(*people->tableView(), {0, 0});
  lqtest::clock().advance(1);
  auto userPage = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(userPage);
  EXPECT_EQ(userPage->otherUserInforItem()->user_id, 7);
}

// Page views belong to the list in front rather than to the page around it, so changing tabs ends
// one view and begins another.
TEST_F(FollowList, TheListOnScreenReportsItsPageViews) {
  // Reduces the recorded MobClick calls to the page views of this page, each as operation and name
  // in one string. Keeping them in order lets the test compare the whole sequence, so a doubled or
  // missing event fails too.
  auto pageViews = [] {
    std::vector<std::string> seen;
    for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
      if (call.operation.find("LogPageView") != std::string::npos && !call.arguments.empty() &&
          call.arguments[0].find("关注页面") != std::string::npos)
        seen.push_back(call.operation + " " + call.arguments[0]);
    return seen;
  };
  const std::string enter = "beginLogPageView 进入关注页面", leave = "endLogPageView 离开关注页面";
  open(false);
  lqtest::clock().advance(1);
  EXPECT_EQ(pageViews(), std::vector<std::string>{enter}) << "the people list, on screen with the page";
  service.onJson("mapi/get_follow_list", listAnswer(json::array()));
  page->didSelectedItemIndex(1);
  // Choosing the tab already shown must report nothing, so the second call leaves the sequence at
  // three: people enter, people leave, shops enter.
  page->didSelectedItemIndex(1);
  EXPECT_EQ(pageViews(), (std::vector<std::string>{enter, leave, enter})) << "the shops list, once";
  // Leaving the page ends the view of the shops list alone; the people list ended its own when the
  // tab changed, so a single leave is added.
  nav->popViewControllerAnimated(false);
  lqtest::clock().advance(1);
  EXPECT_EQ(pageViews(), (std::vector<std::string>{enter, leave, enter, leave}));
}

TEST_F(FollowList, EmptyTabsSayTheSameAndFollowChangesReloadEachListOnce) {
  open(false);
  service.onJson("mapi/get_follow_list", listAnswer(json::array()));
  page->didSelectedItemIndex(1);
  // Both headers must be at rest before the notifications are posted, so that no request left from
  // the opening slips into the counts below.
  ASSERT_TRUE(lqtest::runUntil([&] {
    return page->followStore()->emptyLabel() && !refreshing(page->followStore()->header()) &&
           !refreshing(page->followUser()->header());
  }));
  // The page was opened with isOther false, and the shops tab still shows the wording with TA.
  EXPECT_EQ(page->followStore()->emptyLabel()->text(), "TA还没关注任何内容哦!~");
  // Notifications are matched by their string, so these spellings must equal, letter for letter,
  // the ones the lists observe.
  for (const char* name :
       {"FollowNotificationName", "CancelFollowSuccessNotifiactionName", "CancleSelectMoreImageNotificationName"}) {
    SCOPED_TRACE(name);
    const auto users = sentOfKind("user"), stores = sentOfKind("store");
    kit::NotificationCenter::defaultCenter().post(name);
    // Waits until both lists have asked again, then lets another second pass before comparing
    // exact numbers. A list that reacted twice to one notification would show up as two more
    // requests.
    ASSERT_TRUE(lqtest::runUntil([&] { return sentOfKind("user") > users && sentOfKind("store") > stores; }));
    lqtest::clock().advance(1);
    EXPECT_EQ(sentOfKind("user"), users + 1);
    EXPECT_EQ(sentOfKind("store"), stores + 1);
  }
}

class LikedPosts : public PeopleListTest {
 protected:
  // The id and the flag are passed separately so that a test can let them disagree.
  std::shared_ptr<VZUserLikeVC> open(int64_t id, bool isOtherUser) {
    page = std::dynamic_pointer_cast<VZUserLikeVC>(VZRoutes::userLikes(user(id), isOtherUser));
    push(page);
    return page;
  }
  std::shared_ptr<VZUserLikeVC> page;
};

// The title follows the opener's flag, the empty text whose likes they are.
TEST_F(LikedPosts, TitleFromTheOpenerAndEmptyTextFromTheIds) {
  struct Row {
    int64_t id;
    bool isOtherUser;
    std::string title, empty;
  };
  // The second row is the one that separates the two rules: the flag says another user, but 501
  // counts as the own id, so the title speaks of TA while the empty text says 我.
  const Row rows[] = {{501, false, "我喜欢的", "我还没有喜欢任何内容哦"},
                      {501, true, "TA喜欢的", "我还没有喜欢任何内容哦"},
                      {1024, true, "TA喜欢的", "TA还没有喜欢任何内容哦"}};
  service.onJson("mapi/get_user_like_list", listAnswer(json::array()));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title + " " + std::to_string(row.id));
    open(row.id, row.isOtherUser);
    ASSERT_TRUE(lqtest::runUntil([&] { return !refreshing(page->feedView()->header()); }));
    EXPECT_EQ(page->title(), row.title);
    EXPECT_EQ(page->feedView()->emptyText(), row.empty);
    EXPECT_TRUE(lqtest::showsReadably(*window, {row.title, row.empty}));
    // Requests add up over the rounds, so the newest one is the one sent for this row.
    EXPECT_EQ(requestsTo("mapi/get_user_like_list").back().field("user_id"), std::to_string(row.id));
    window->setHidden(true);
  }
}

// Slides and videos open a tutorial page of their own. Other posts open in a pager that holds only
// posts of the pageable kinds, so a post's place in the pager differs from its place in the feed.
TEST_F(LikedPosts, TutorialsOpenTheirPageAndOtherPostsPageAmongThePageablePosts) {
  auto post = [](int64_t id, const std::string& type) {
    return json{{"post_id", id},
                {"post_type", type},
                {"user_id", 9},
                {"image_info", {{"imageid", "p" + std::to_string(id)}, {"width", 600}, {"height", 800}}},
                {"user_info", {{"user_id", 9}, {"user_nick", "作者"}}}};
  };
  service.onJson("mapi/get_user_like_list",
                 listAnswer(json::array({post(1, "slide"), post(2, "video"), post(3, "post"), post(4, "plot")})));
  open(1024, true);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->dataArray().size() == 4; }));
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"TA喜欢的"}));
  // The callback wants a cell, but a bare one is enough here: the index decides which post opens.
  auto cell = kit::make<lq::WaterfallGridCell>();
  cell->initWithFrame({});
  page->didSelectCell(*page->feedView(), *cell, 1);
  auto tutorial = std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->topViewController());
  ASSERT_TRUE(tutorial);
  // Index 1 is the video with post_id 2, which the tutorial page carries as text.
  EXPECT_EQ(tutorial->jumpId(), "2");
  nav->popToViewController(page, false);
  page->didSelectCell(*page->feedView(), *cell, 2);
  auto pager = std::dynamic_pointer_cast<VZContentViewController>(nav->topViewController());
  ASSERT_TRUE(pager);
  // Feed index 2 is post 3. With the slide and the video left out the pager holds posts 3 and 4,
  // so post 3 is at index 0. Passing the feed's index on unchanged would point past the end of
  // those two.
  EXPECT_EQ(pager->currentIndex(), 0u);
  ASSERT_EQ(pager->dataArray().size(), 2u);
  EXPECT_EQ(pager->dataArray()[1]->post_id, 4);
  nav->popToViewController(page, false);
  // The strip below a picture leads to the author instead of the post. Index 3 is post 4, written
  // by user 9.
  page->onFeedViewBottomClick(page->feedView()->dataArray()[3]);
  auto author = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(author);
  EXPECT_EQ(author->otherUserInforItem()->user_id, 9);
}

}  // namespace
}  // namespace peopletest
