// The feed's screens as a person sees them: filled from the loopback service, drawn at 375 × 667,
// every visible text present and whole.
#include <nlohmann/json.hpp>

#include "FeedScreenFixture.h"
#include "feed/VZFindVC.h"
#include "feed/VZPrettyPictureCollectionView.h"
#include "feed/VZPrettyPicturesVC.h"
#include "feed/VZReferResultVC.h"
#include "feed/VZTagViewController.h"
#include "feed/VZTopicListVC.h"
#include "kit/graphics/Renderer.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZTopicEntranceItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/ScreenCheck.h"
#include "ui/feed/VZFeedView.h"

namespace feedtest {
namespace {

// Registers one set of answers for the screens below, so a test only has to open its screen, wait
// for the rows, let things settle and look for texts. The expected texts are built from the loop
// indexes used here, so changing a count or a label in SetUp changes what the tests must look for.
class DrawnScreens : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    json posts = json::array();
    // Odd posts are 800 high and even ones 500, which gives the picture columns tiles of unequal
    // height.
    for (int i = 1; i <= 6; ++i) posts.push_back(postJson(i, "post", 600, i % 2 ? 800 : 500));
    service.onJson("mapi/get_hot_post_list", answer(posts));
    service.onJson("mapi/check_tag_update", answer({{"version", 1}}));
    service.onJson("mapi/search", answer({{"pool", "post"}, {"sqs", posts}}));
    json channels = json::array(), topics = json::array(), slides = json::array(), topicPosts = json::array();
    for (int i = 0; i < 4; ++i) {
      channels.push_back(
          {{"channel", "c" + std::to_string(i)}, {"channel_title", "频道"}, {"image_info", {{"imageid", "x"}}}});
      // Only the first topic is hot, so the drawn page holds tiles with the mark and without it.
      topics.push_back({{"id", i}, {"topic_name", "话题" + std::to_string(i)}, {"is_hot", i == 0 ? 1 : 0}});
      // The like count of 123456 is past the point where it is shortened; the channel list test
      // expects it as 12.3万, next to the plain comment count 8.
      slides.push_back({{"banner_type", "slide_3"},
                        {"title", "秋冬流行色" + std::to_string(i)},
                        {"jump_id", i},
                        {"create_time", "2026-12-16 08:00:00"},
                        {"ext_info", {{"belike_num", 123456}, {"comment_num", 8}}},
                        {"image_list", json::array({{{"imageid", "s"}, {"width", 600}, {"height", 300}}})}});
      topicPosts.push_back({{"post_id", i + 1},
                            {"post_content", "今天的美甲" + std::to_string(i)},
                            {"create_time", "2026-12-17 06:00:00"},
                            {"comment_num", i},
                            {"user_info", {{"user_id", 70 + i}, {"user_nick", "小美" + std::to_string(i)}}}});
    }
    service.onJson("mapi/get_channels_image", answer(channels));
    service.onJson("mapi/get_topic_list", answer(topics));
    service.onJson("mapi/get_banners", answer(slides));
    // This answer wraps its posts in an object under post_list, while the channels, topics and
    // banners are bare arrays.
    service.onJson("mapi/get_topic_post", answer({{"post_list", topicPosts}}));
  }
  // Lets answers, reloads and animations settle, then draws the window.
  void settleAndDraw(const std::string& name) {
    // The condition is never true, so each round waits its full 0.05 before the test clock jumps
    // by 0.5. Ten rounds alternate the two, because an answer that arrives may start an animation,
    // and the end of an animation may start more work. The clock moves on by 5 in total.
    for (int i = 0; i < 10; ++i) {
      lqtest::runUntil([] { return false; }, 0.05);
      lqtest::clock().advance(0.5);
    }
    window->layoutIfNeeded();
    // The drawing is rendered again only if the PNG can't be written, so an unwritable /tmp does
    // not fail the test. A failed ASSERT here leaves this helper only; the calling test goes on to
    // its text check.
    ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-feed-" + name + ".png") ||
                kit::Renderer::render(*window, 2));
  }
};

TEST_F(DrawnScreens, PicturesTab) {
  auto tab = kit::make<VZPrettyPicturesVC>();
  tab->initWithShowBackButton(false);
  show(tab);
  // Waiting for the data first gives a clear failure when the answer never arrives, instead of a
  // list of missing texts.
  ASSERT_TRUE(lqtest::runUntil([&] { return tab->hotCollectionView()->dataArray().size() == 6; }));
  settleAndDraw("pictures");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"热门", "最新", "流行", "搜索美图", "筛选", "作者1", "美甲1"}));
}

TEST_F(DrawnScreens, TagPage) {
  auto page = kit::make<VZTagViewController>();
  page->initWithShowBackButton(true);
  page->setTagName("法式");
  show(page);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->dataArray().size() == 6; }));
  settleAndDraw("tag");
  // The 3 is the like count of post 1, since postJson sets likes to the id times three.
  EXPECT_TRUE(lqtest::showsReadably(*window, {"法式", "作者1", "美甲1", "3"}));
}

TEST_F(DrawnScreens, FindTab) {
  // The follow entry 我的关注 is there only for a signed-in user, so both the id and the session are
  // set before the tab is opened.
  GlobalDataModel::sharedInstance()->setUserId(std::string("7"));
  GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  // The signed-in tab also asks for the feed, which SetUp does not answer. An empty list means
  // there is no news to mark.
  service.onJson("mapi/get_feeds", answer(json::array()));
  auto tab = kit::make<VZFindVC>();
  tab->initWithShowBackButton(false, true, true);
  show(tab);
  ASSERT_TRUE(lqtest::runUntil([&] { return tab->topicArray().size() == 4 && !tab->header()->isRefreshing(); }));
  settleAndDraw("find");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"发现", "我的关注", "美甲风尚", "话题圈", "#话题0#", "#话题2#"}));
}

TEST_F(DrawnScreens, TopicList) {
  auto topic = kit::make<VZTopicEntranceItem>();
  topic->toppic_id = 3;
  topic->topic_name = "秋冬美甲";
  topic->topic_channel_id = "ch";
  auto list = kit::make<VZTopicListVC>();
  list->initWithShowBackButton(true, true, true);
  list->setItem(topic);
  show(list);
  ASSERT_TRUE(lqtest::runUntil([&] { return list->sourceArray().size() == 4; }));
  settleAndDraw("topic");
  // The 3 is the comment count of the last of the four posts, whose counts run from 0 to 3, so the
  // last row has to be visible too.
  EXPECT_TRUE(lqtest::showsReadably(*window, {"秋冬美甲", "发话题", "小美0", "今天的美甲0", "3"}));
}

TEST_F(DrawnScreens, ChannelList) {
  auto channel = kit::make<VZBannerItem>();
  channel->channel = "channel_5";
  channel->channel_title = "精彩活动";
  auto list = kit::make<VZReferResultVC>();
  list->initWithShowBackButton(true, true, true);
  list->setBannerItem(channel);
  show(list);
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 4; }));
  settleAndDraw("channel");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"精彩活动", "秋冬流行色0", "12.3万", "8"}));
}

}  // namespace
}  // namespace feedtest
