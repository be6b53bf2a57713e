/*
 * Runs the whole Find tab against the loopback service and checks what it requests, what it keeps
 * and how its three sections are filled: the follow entry in section 0, channels in section 1 and
 * topics in section 2. The fixture answers with seven channels, seven topics and one feed entry
 * stamped 500, and most tests open the tab and wait for the first load before looking at anything.
 * Sign-in state and the last seen stamp live in the shared GlobalDataModel, so they have to be
 * written before the tab opens. Screen size and network status are also process-wide settings
 * here.
 */
#include <nlohmann/json.hpp>

#include "FeedScreenFixture.h"
#include "feed/VZFeedItem.h"
#include "feed/VZFindSecondSectionCell.h"
#include "feed/VZFindVC.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Notification.h"
#include "kit/system/Device.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZTopicEntranceItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"

namespace feedtest {
namespace {

json feedEntry(const std::string& stamp, int64_t posterId) {
  // Six keys on purpose: the converter test in FollowFeedTest.cpp shows an entry whose feed_info
  // has only five being dropped.
  json info = {{"id", 1},
               {"create_time", "t"},
               {"like_num", 1},
               {"post_type", "post"},
               {"post_content", "x"},
               {"image_info", {{"imageid", "i"}, {"width", 1}, {"height", 1}}}};
  return {{"feed_type", "post"},
          {"time_stamp", stamp},
          {"source_type", "user"},
          {"feed_info", info},
          {"source_info", {{"user_id", posterId}, {"user_nick", "她"}, {"user_image", "av"}}}};
}

json channels(int n) {
  json list = json::array();
  // The second channel gets the name channel_course in place of channel_1; the others are numbered
  // by position.
  for (int i = 0; i < n; ++i)
    list.push_back({{"channel", i == 1 ? "channel_course" : "channel_" + std::to_string(i)},
                    {"channel_title", "频道" + std::to_string(i)},
                    {"image_info", {{"imageid", "c" + std::to_string(i)}}}});
  return list;
}

json topics(int n) {
  json list = json::array();
  // Ids start at 10, so an id can't be confused with a position in the list. Only the first topic
  // is hot.
  for (int i = 0; i < n; ++i)
    list.push_back({{"id", 10 + i},
                    {"topic_name", "话题" + std::to_string(i)},
                    {"is_hot", i == 0 ? 1 : 0},
                    {"topic_image", json::object()},
                    {"topic_tag", {{"tag_name", "标签"}, {"creat_time", "c"}}},
                    {"extinfo", {{"topic_channel_id", "ch"}}}});
  return list;
}

class FindTab : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    service.onJson("mapi/get_channels_image", answer(channels(7)));
    service.onJson("mapi/get_topic_list", answer(topics(7)));
    service.onJson("mapi/get_feeds", answer(json::array({feedEntry("500", 42)})));
  }
  // Leaving out the stamp clears the stored one, which stands for a user who has never looked at
  // the follow feed.
  static void signIn(const std::string& id, std::optional<std::string> stamp = std::nullopt) {
    auto s = GlobalDataModel::sharedInstance();
    s->setUserId(id);
    s->setUserSession("sess-" + id);
    s->setUser_time_stamp(stamp);
  }
  std::shared_ptr<VZFindVC> open() {
    auto tab = kit::make<VZFindVC>();
    tab->initWithShowBackButton(false, true, true);
    show(tab);
    return tab;
  }
  void waitLoaded(const std::shared_ptr<VZFindVC>& tab) {
    // Both conditions are needed: the topics are requested after the channels, and the header may
    // still be refreshing when they arrive. The feed request is not covered, so tests that depend
    // on it wait for it separately.
    ASSERT_TRUE(lqtest::runUntil([&] { return tab->topicArray().size() == 7 && !tab->header()->isRefreshing(); }, 10));
  }
};

TEST_F(FindTab, SignedOutThereIsNoFollowEntryButChannelsThenTopicsLoad) {
  auto tab = open();
  waitLoaded(tab);
  EXPECT_EQ(tab->numberOfItemsInSection(*tab->collectionView(), 0), 0);
  EXPECT_EQ(tab->nailFashionArray().size(), 7u);
  EXPECT_EQ(service.requestCount("mapi/get_feeds"), 0u);
  auto order = service.requests();
  auto pos = [&](const std::string& p) {
    // A path that was never requested gives the length of the list, the largest possible position,
    // so a missing channels request fails the comparison below.
    return std::find_if(order.begin(), order.end(), [&](const auto& r) { return r.path == "/" + p; }) - order.begin();
  };
  EXPECT_LT(pos("mapi/get_channels_image"), pos("mapi/get_topic_list"));
  EXPECT_EQ(requestsTo("mapi/get_topic_list")[0].field("page_size"), "12");
  EXPECT_EQ(tab->title(), "发现");
}

TEST_F(FindTab, TheNewsMarkFollowsTheStoredStampAndThePoster) {
  struct Row {
    std::optional<std::string> stamp;
    std::string signedIn;
    bool news;
    std::string sent;
  };
  // The answer's entry is stamped 500 and posted by user 42. No stamp is sent as "0" and anything
  // is news; 500 equals the newest entry, so there is none; 400 is older, so there is. In the last
  // row the poster is the signed-in user and the tab still keeps the item: hiding the mark for
  // one's own post is left to the cell.
  for (const Row& row : {Row{std::nullopt, "7", true, "0"}, Row{"500", "7", false, "500"}, Row{"400", "7", true, "400"},
                         Row{"400", "42", true, "400"}}) {
    signIn(row.signedIn, row.stamp);
    // Drops the requests of the row before, so that index 0 below is this row's own feed request.
    service.clearRequests();
    auto tab = open();
    waitLoaded(tab);
    ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("mapi/get_feeds") > 0; }));
    // Gives the answer time to reach the tab. The result is not checked here, because the
    // expectation below reports the stamp when it fails.
    lqtest::runUntil([&] { return (tab->firstFeedItem() != nullptr) == row.news; }, 2);
    EXPECT_EQ(tab->numberOfItemsInSection(*tab->collectionView(), 0), 1);
    EXPECT_EQ(requestsTo("mapi/get_feeds")[0].field("time_stamp"), row.sent);
    EXPECT_EQ(tab->firstFeedItem() != nullptr, row.news) << row.stamp.value_or("none");
    window->setHidden(true);
  }
}

// The first refresh ends after the channels and topics arrived: the list closes over the header and
// keeps every section's tiles (signed in and out).
TEST_F(FindTab, TheSectionsOutlastTheEndOfTheFirstRefresh) {
  // Signed out has to come first: signIn writes to the shared model and nothing in the loop signs
  // the user out again.
  for (bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn ? "signed in" : "signed out");
    if (signedIn) signIn("7", "300");
    auto tab = open();
    waitLoaded(tab);
    if (signedIn) {
      ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("mapi/get_feeds") > 0; }));
    }
    auto grid = tab->collectionView();
    // Counts the tiles that are on the screen, as opposed to numberOfItemsInSection, which reports
    // what the data holds. A grid that lost its tiles would still pass the second check.
    auto tiles = [&](int64_t section) {
      int64_t n = 0;
      for (const auto& ip : grid->indexPathsForVisibleItems()) n += ip.section == section;
      return n;
    };
    EXPECT_GT(tiles(1), 0);
    lqtest::clock().advance(1);  // the list springs back over the closed header
    lqtest::runUntil([] { return false; }, 0.2);
    EXPECT_DOUBLE_EQ(grid->contentOffset().y, -64);
    EXPECT_TRUE(tab->header()->isHidden());
    EXPECT_EQ(tab->numberOfItemsInSection(*grid, 1), 7);
    EXPECT_EQ(tab->numberOfItemsInSection(*grid, 2), 7);
    EXPECT_EQ(tab->numberOfItemsInSection(*grid, 0), signedIn ? 1 : 0);
    // At 375 × 667, four rows of two channels take about 4 × 89.2 = 357 points and three rows of
    // three topics about 3 × 131.5 = 395. Together that is more than the screen, so the channels
    // must all be visible but the topics only in part.
    EXPECT_EQ(tiles(1), 7);
    EXPECT_GT(tiles(2), 0);
    auto channel = std::dynamic_pointer_cast<VZFindSecondSectionCell>(grid->cellForItemAtIndexPath({1, 0}));
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->backImageView()->frame(), channel->bounds()) << "the picture covers the tile";
    window->setHidden(true);
  }
}

TEST_F(FindTab, TileSizesFollowTheScreen) {
  auto tab = kit::make<VZFindVC>();
  tab->initWithShowBackButton(false, true, true);
  auto layout = kit::make<kit::CollectionViewFlowLayout>();
  auto grid = kit::make<kit::CollectionView>();
  // The grid is a mere 10 × 10, which shows that tile sizes come from the screen and not from the
  // view that asks.
  grid->initWithFrame({0, 0, 10, 10}, layout);
  struct Row {
    double w, h;
    kit::Size channel, topic;
  };
  // Widths share out what is left after the gaps: (375 − 24) / 2 = 175.5 for channels and (375 −
  // 40) / 3 for topics. Heights grow by screen height / 568 but do not shrink below the base: at
  // 480 the factor would be 0.845, yet 76 and 112 stay.
  for (const Row& row : {Row{375, 667, {175.5, 76 * 667 / 568.0}, {335 / 3.0, 112 * 667 / 568.0}},
                         Row{320, 480, {148, 76}, {280 / 3.0, 112}}}) {
    kit::Screen::main().setForTests({row.w, row.h}, 2);
    auto channel = *tab->sizeForItemAtIndexPath(*grid, *layout, {1, 0});
    auto topic = *tab->sizeForItemAtIndexPath(*grid, *layout, {2, 0});
    EXPECT_DOUBLE_EQ(channel.width, row.channel.width) << row.w;
    EXPECT_DOUBLE_EQ(channel.height, row.channel.height) << row.w;
    EXPECT_DOUBLE_EQ(topic.width, row.topic.width) << row.w;
    EXPECT_DOUBLE_EQ(topic.height, row.topic.height) << row.w;
  }
  // The size is global, so it is put back for the tests that follow.
  kit::Screen::main().resetForTests();
}

TEST_F(FindTab, AnOfflineRefreshEndsTheHeaderAndSendsNothing) {
  auto tab = open();
  waitLoaded(tab);
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  // The tab does not notice the new status at once; the clock is moved in steps until checkNetWork
  // reports it. Refreshing earlier could still go out as if online.
  ASSERT_TRUE(lqtest::runUntil([&] {
    lqtest::clock().advance(0.5);
    return !tab->checkNetWork();
  }));
  service.clearRequests();
  tab->header()->beginRefreshing();
  // Checked without waiting: offline, the header has to close within the call to beginRefreshing.
  EXPECT_FALSE(tab->header()->isRefreshing());
  lqtest::runUntil([] { return false; }, 0.2);
  // Pictures of the first load may still be arriving; the refresh itself asks the service nothing.
  size_t asked = 0;
  for (const auto& r : service.requests())
    if (r.path.rfind("/mapi/", 0) == 0) ++asked;
  EXPECT_EQ(asked, 0u);
}

TEST_F(FindTab, TheCachedFollowFeedIsReadUnderTheStoredKeyAndDroppedAtLogout) {
  signIn("7", "300");
  // The follow list's first page, sent as the follow list sends it, is stored by the service base.
  auto user = kit::make<VZUserService>();
  user->init();
  // Orientation and stamp have to match what the follow list sends for its first page, or the tab
  // would not find the stored answer.
  user->setFollowOrientation(1);
  bool stored = false;
  user->sendFeedsListWithParameters(
      {{"time_stamp", "0"}}, [&](const std::string&, const auto&) { stored = true; }, nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return stored; }));

  auto tab = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return !tab->feedsArray().empty(); }));
  EXPECT_EQ(tab->feedsArray()[0]->time_stamp, "500");

  // The session is cleared before the notice goes out, so whatever the tab checks while handling
  // it already sees a signed-out user.
  GlobalDataModel::sharedInstance()->setUserSession(std::nullopt);
  kit::NotificationCenter::defaultCenter().post("UserLogOutSuccessNotificationName");
  EXPECT_TRUE(tab->feedsArray().empty());
  EXPECT_EQ(tab->numberOfItemsInSection(*tab->collectionView(), 0), 0);
}

}  // namespace
}  // namespace feedtest
