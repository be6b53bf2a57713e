/*
 * Tests two table screens fed by the service: the posts of a topic with a banner carousel above
 * them, and the slides of a channel. Both take a record that names what to load, which must be set
 * before the screen is shown because showing it starts the requests. The tests then follow rows,
 * authors and banners to the screens they open, and check that paging repeats a failed page and
 * stops at an empty one.
 */
#include <nlohmann/json.hpp>

#include "FeedScreenFixture.h"
#include "album/VZUserCollectVC.h"
#include "feed/VZReferResultVC.h"
#include "feed/VZTopicListVC.h"
#include "kit/controls/Button.h"
#include "kit/core/Notification.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "people/VZOtherNewestViewController.h"
#include "post/detail/VZContentViewController.h"
#include "publish/VZPostNewController.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZTopicEntranceItem.h"
#include "service/records/VZUserInfoItem.h"
#include "shop/VZStoreDetailController.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/lists/VZPlazaCycleView.h"

namespace feedtest {
namespace {

// Ids follow the row: row i holds post i + 1 by user 70 + i. The tests rely on this, so row 1 is
// post 2 and row 2 belongs to user 72.
json topicPosts(int n) {
  json list = json::array();
  for (int i = 0; i < n; ++i)
    list.push_back({{"post_id", i + 1},
                    {"post_content", "话题帖" + std::to_string(i)},
                    {"create_time", "2026-12-17 08:00:00"},
                    {"comment_num", i},
                    {"image_list", json::array({{{"file_id", "p"}, {"width", 10}, {"height", 10}}})},
                    {"user_info", {{"user_id", 70 + i}, {"user_nick", "作者"}, {"user_image", "av"}}}});
  return {{"post_list", list}};
}

// The order matters, since the routing test addresses these banners by position, 0 to 5. They mix
// links that carry a target in their query, a slide with a jump id and a type that the list does
// not know.
json banners() {
  return json::array({{{"banner_type", "link_2"}, {"detail", "x?store=42"}},
                      {{"banner_type", "link_2"}, {"detail", "x?nailartor=5"}},
                      {{"banner_type", "link_2"}, {"detail", "x=1?user"}},
                      {{"banner_type", "slide_3"}, {"jump_id", 9}},
                      {{"banner_type", "link_2"}, {"detail", "a?collect=77"}},
                      {{"banner_type", "other"}}});
}

class TopicList : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    service.onJson("mapi/get_topic_post", answer(topicPosts(3)));
    service.onJson("mapi/get_banners", answer(banners()));
  }
  // Passing nullopt gives a topic without a tag name, which the publishing test needs.
  std::shared_ptr<VZTopicListVC> open(std::optional<std::string> tag = "法式") {
    auto topic = kit::make<VZTopicEntranceItem>();
    topic->toppic_id = 31;
    topic->topic_name = "秋冬美甲";
    topic->topic_channel_id = "ch31";
    topic->tag_name = std::move(tag);
    auto list = kit::make<VZTopicListVC>();
    list->initWithShowBackButton(true, true, true);
    list->setItem(topic);
    // A second list serves as the screen below, so the tested one is pushed and not the root of
    // the stack.
    root = kit::make<VZTopicListVC>();
    root->initWithShowBackButton(false, false, false);
    show(root);
    nav->pushViewController(list, false);
    return list;
  }
  std::shared_ptr<VZTopicListVC> root;
};

TEST_F(TopicList, LoadsThePostsAndBannersOfTheTopicAndRoutesBanners) {
  auto list = open();
  EXPECT_EQ(list->title(), "秋冬美甲");
  // Posts and banners come from separate requests and may arrive in either order, so the wait
  // covers both.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->sourceArray().size() == 3 && list->cycleView(); }));
  auto posts = requestsTo("mapi/get_topic_post")[0];
  EXPECT_EQ(posts.field("topic_id"), "31");
  EXPECT_EQ(posts.field("page_index"), "0");
  // The post request leaves the page size out, unlike the banner request below, which asks for 5.
  EXPECT_FALSE(posts.hasField("page_size"));
  auto banner = requestsTo("mapi/get_banners")[0];
  EXPECT_EQ(banner.field("channel"), "ch31");
  EXPECT_EQ(banner.field("banner_type"), "banner");
  EXPECT_EQ(banner.field("page_size"), "5");

  // A banner's position and a test on the screen that is on top after the click.
  struct Row {
    long index;
    std::function<bool(const std::shared_ptr<kit::ViewController>&)> opened;
  };
  // When a banner leads nowhere, the list itself is still on top.
  auto nothing = [&](const std::shared_ptr<kit::ViewController>& top) { return top == list; };
  // For a link the word after "?" picks the screen: "store=42" opens shop 42 and "collect=77"
  // album 77, while "nailartor=5" and a bare "user" open nothing. The slide is routed by its jump
  // id 9 and needs no link.
  const std::vector<Row> rows = {
      {0,
       [](auto top) {
         auto shop = std::dynamic_pointer_cast<VZStoreDetailController>(top);
         return shop && shop->distanceItem() && shop->distanceItem()->store_id == 42;
       }},
      {1, nothing},
      {2, nothing},
      {3,
       [](auto top) {
         auto page = std::dynamic_pointer_cast<VZDetailImageTextViewController>(top);
         return page && page->jumpId() == "9";
       }},
      {4,
       [](auto top) {
         auto album = std::dynamic_pointer_cast<VZUserCollectVC>(top);
         return album && album->collectId() == "77";
       }},
      {5, nothing},
  };
  for (const auto& row : rows) {
    list->onPlazaCycleViewClick(row.index);
    EXPECT_TRUE(row.opened(nav->topViewController())) << "banner " << row.index;
    // Returns to the list after each banner, so a screen left by one row cannot pass for the
    // result of the next.
    nav->popToViewController(list, false);
  }

  // A second banner answer replaces the carousel.
  auto first = list->cycleView();
  // The old carousel is kept in a variable, so the wait can tell the new one from it and the last
  // check can see that it has left the table.
  list->loadData();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->cycleView() != first; }));
  EXPECT_EQ(list->tableView()->tableHeaderView(), list->cycleView());
  EXPECT_EQ(first->superview(), nullptr);
}

TEST_F(TopicList, RowsOpenThePagerAndAuthorsAndPublishingJoinsTheTopic) {
  auto list = open(std::nullopt);
  ASSERT_TRUE(lqtest::runUntil([&] { return list->sourceArray().size() == 3; }));
  // Section 0, row 1. The pager gets the tapped post alone, not the whole list, hence a size of 1
  // below.
  list->didSelectRowAtIndexPath(*list->tableView(), {0, 1});
  auto pager = std::dynamic_pointer_cast<VZContentViewController>(nav->topViewController());
  ASSERT_TRUE(pager);
  ASSERT_EQ(pager->dataArray().size(), 1u);
  EXPECT_EQ(pager->dataArray()[0]->post_id, 2);
  nav->popToViewController(list, false);

  list->clickHeaderWith(list->sourceArray()[2]->user_info);
  auto author = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(author);
  EXPECT_EQ(author->otherUserInforItem()->user_id, 72);
  nav->popToViewController(list, false);

  // Sends the button's own touch event, so the test also covers the link between the button and
  // its handler.
  list->postTopicBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto publish = std::dynamic_pointer_cast<VZPostNewController>(nav->topViewController());
  ASSERT_TRUE(publish);
  EXPECT_TRUE(publish->isTopical());
  EXPECT_TRUE(publish->topicalFlags().empty()) << "a topic without a tag name gives an empty tag list";
}

// Both notifications make the list load again from page 0, so that a new post appears and a
// deleted one goes.
TEST_F(TopicList, PublishedOrDeletedPostsReloadTheFirstPage) {
  auto list = open();
  // The load caused by opening has to be counted first; otherwise it could be taken for the reload
  // that the first notification should cause.
  ASSERT_TRUE(waitFor("mapi/get_topic_post", 1));
  for (const char* name : {"PostSuccessNotificationName", "PostDeleteSuccessNotificationName"}) {
    const size_t before = service.requestCount("/mapi/get_topic_post");
    kit::NotificationCenter::defaultCenter().post(name);
    ASSERT_TRUE(waitFor("mapi/get_topic_post", before + 1)) << name;
    EXPECT_EQ(requestsTo("mapi/get_topic_post").back().field("page_index"), "0") << name;
  }
}

// Has no default answers: each test registers its own sequence before open(), because the first
// page is requested as soon as the list is shown.
class ChannelList : public ScreenTest {
 protected:
  std::shared_ptr<VZReferResultVC> open(const std::string& channel, const std::string& title) {
    auto item = kit::make<VZBannerItem>();
    item->channel = channel;
    item->channel_title = title;
    auto list = kit::make<VZReferResultVC>();
    list->initWithShowBackButton(true, true, true);
    list->setBannerItem(item);
    show(list);
    return list;
  }
};

// Row i jumps to 100 + i, which lets a test tell from the opened page which row was used.
json slides(int n) {
  json list = json::array();
  for (int i = 0; i < n; ++i)
    list.push_back({{"banner_type", "slide_3"},
                    {"title", "精彩" + std::to_string(i)},
                    {"jump_id", 100 + i},
                    {"ext_info", {{"belike_num", 123456}, {"comment_num", 3}}},
                    {"image_list", json::array({{{"imageid", "s"}, {"width", 600}, {"height", 300}}})}});
  return list;
}

TEST_F(ChannelList, PagesTheChannelUntilAnEmptyPage) {
  // The answers are used up in order, one for each request: ten slides for page 0, then an empty
  // page 1 that ends the paging.
  service.onSequence("mapi/get_banners", {{200, answer(slides(10))}, {200, answer(json::array())}});
  auto list = open("channel_5", "精彩活动");
  EXPECT_EQ(list->title(), "精彩活动");
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 10; }));
  list->footer()->beginRefreshing();
  // Waits for the end state itself, not just for the footer to stop, since a failed page would
  // stop it too. The ten slides must survive the empty answer.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->footer()->state() == lq::RefreshState::NoMoreData; }));
  EXPECT_EQ(list->dataArray().size(), 10u);
  auto requests = requestsTo("mapi/get_banners");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].field("channel"), "channel_5");
  EXPECT_EQ(requests[0].field("banner_type"), "slide");
  EXPECT_EQ(requests[0].field("page_size"), "10");
  EXPECT_EQ(requests[1].field("page_index"), "1");

  // Row 3 carries jump id 103, and the tutorial page takes it as text.
  list->didSelectRowAtIndexPath(*list->tableView(), {0, 3});
  auto page = std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->jumpId(), "103");
}

TEST_F(ChannelList, AFailedNextPageCanBeAskedForAgainAndAChannelWithoutKeyStillLoads) {
  // Page 0 brings ten slides, the next request fails through code "0" although its status is 200,
  // and the retry brings two more: 10 + 2 = 12 rows.
  service.onSequence("mapi/get_banners",
                     {{200, answer(slides(10))}, {200, R"({"code":"0","msg":"busy"})"}, {200, answer(slides(2))}});
  auto list = open("", "频道");
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 10; }));
  // An empty channel is left out of the request and not sent as an empty field; the list loads all
  // the same.
  EXPECT_FALSE(requestsTo("mapi/get_banners")[0].hasField("channel"));
  list->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return !list->footer()->isRefreshing(); }));
  // After a failure the footer is idle and not at its end state, so the second pull below can
  // start.
  EXPECT_EQ(list->footer()->state(), lq::RefreshState::Idle);
  list->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 12; }));
  EXPECT_EQ(requestsTo("mapi/get_banners")[2].field("page_index"), "1") << "the failed page again";
}

}  // namespace
}  // namespace feedtest
