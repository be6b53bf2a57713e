// Sharing the post on screen: the channels offered by the installed apps, the record's texts, the
// texts a topic post gets on each channel and the tips for missing apps.
#include <nlohmann/json.hpp>

#include "PostTestSupport.h"
#include "common/SDKCallLog.h"
#include "facebook/FBSDKShareKit.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/system/Reachability.h"
#include "share/VZShareData.h"
#include "tencent/QQApiInterface.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace posttest {
namespace {

// Each test starts with all three apps installed, so a test about an absent app must clear a flag
// itself. The sheet picks its channels when it is built, which means that flags changed later show
// up on the next share click and not on a sheet already open.
class PagerShare : public PagerTest {
 protected:
  void SetUp() override {
    PagerTest::SetUp();
    installed(true, true, true);
  }
  // The flags are set through static functions and not on an object the test owns, which is why
  // SetUp puts all three back before each test.
  static void installed(bool weChat, bool qq, bool weibo) {
    WXApi::setInstalledForTests(weChat);
    QQApiInterface::setInstalledForTests(qq);
    WeiboSDK::setInstalledForTests(weibo);
  }
  // The two zeros serve a post with no likers and no comments. The pager is opened with id 7
  // whatever the post holds. A failed load is reported with EXPECT, because gtest's ASSERT cannot
  // be used in a function that returns a value.
  std::shared_ptr<VZContentViewController> openPost(const json& post) {
    serve(post, 0, 0);
    auto pager = open({{7, post["post_type"].get<std::string>()}}, 0);
    EXPECT_TRUE(lqtest::runUntil([&] { return loaded(*pager); }, 10));
    return pager;
  }
  static std::vector<std::string> labels(const VZContentViewController& pager) {
    std::vector<std::string> out;
    for (const auto& b : pager.activityView()->buttonViews()) out.push_back(b->text());
    return out;
  }
  // Opens a new sheet and taps the channel; the record it sent.
  static std::shared_ptr<VZShareData> share(VZContentViewController& pager, const std::string& channel) {
    // Building a new sheet first lets the buttons match the current installed flags. If no button
    // has the channel's text, nothing is tapped and the pager's current record is still returned.
    pager.onContentShareClick();
    for (const auto& b : pager.activityView()->buttonViews())
      if (b->text() == channel) b->buttonTapped();
    return pager.shareData();
  }
  // Keeps the first argument of each logged event, in the order of the calls. Using at() makes an
  // event without arguments throw instead of reading past the end.
  static std::vector<std::string> events() {
    std::vector<std::string> names;
    for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
      if (call.operation == "event") names.push_back(call.arguments.at(0));
    return names;
  }
  static json topicPost(const std::string& topicTitle, const std::string& title) {
    json post = plotPost();
    post["post_type"] = "topic";
    // The right side is built before the assignment replaces post_content, so the old slide list
    // can still be read and copied here.
    post["post_content"] = {{"title", title}, {"topic_title", topicTitle}, {"slide", post["post_content"]["slide"]}};
    return post;
  }
};

TEST_F(PagerShare, TheSheetOffersTheChannelsOfTheInstalledApps) {
  auto pager = openPost(plotPost());
  // Drops whatever opening the page logged, so that the events compared below come from building
  // the sheet alone.
  SDKCallLog::shared().clear();
  pager->onContentShareClick();
  ASSERT_TRUE(pager->activityView());
  EXPECT_TRUE(pager->activityView()->isShowing());
  EXPECT_EQ(pager->activityView()->titleLabel()->text(), "选择分享方式");
  EXPECT_EQ(labels(*pager),
            (std::vector<std::string>{"微信朋友圈", "微信好友", "微博", "QQ空间", "QQ好友", "facebook"}));
  // Six channels are shown but two events are expected, in the order of their buttons, and before
  // any tap.
  EXPECT_EQ(events(), (std::vector<std::string>{"add_shareQQZONE", "add_shareQQFriend"})) << "logged when built";
  for (const auto& b : pager->activityView()->buttonViews())
    EXPECT_TRUE(b->imageButton()->imageForState(kit::ControlStateNormal)) << b->text();

  installed(false, false, false);
  pager->onContentShareClick();
  EXPECT_EQ(labels(*pager), (std::vector<std::string>{"微博", "facebook"}));
  // Weibo is always offered: without the app its tap only tells the user.
  const auto before = WeiboSDK::sentRequestsForTests().size();
  share(*pager, "微博");
  EXPECT_EQ(tipText(), "您当前没有安装微博!~");
  EXPECT_EQ(WeiboSDK::sentRequestsForTests().size(), before);
}

TEST_F(PagerShare, TheRecordCarriesThePostAndItsFirstPicture) {
  auto pager = openPost(plotPost());
  auto record = share(*pager, "微信朋友圈");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->postId, "7");
  EXPECT_EQ(record->userName, "花花的美甲小屋");
  EXPECT_EQ(record->content, "秋冬法式美甲分享") << "another's post: its title";
  EXPECT_EQ(record->imageId, "p1");
  EXPECT_EQ(record->imageWidth, 1080);
  EXPECT_EQ(record->imageHeight, 1440);
  // A plot post leaves the title unset. The topic rows further down show the channels that do fill
  // it.
  EXPECT_FALSE(record->postTitle);
  EXPECT_EQ(WXApi::sentRequestsForTests().size(), 1u);

  // The page stays open across the login, so the change of text shows that ownership is looked up
  // when the record is made, not when the post is loaded.
  logIn("500");  // one's own post
  record = share(*pager, "QQ好友");
  EXPECT_EQ(record->content, "我在甲漆坊上分享了一张美图快来给我点赞吧!");
  EXPECT_EQ(QQApiInterface::sentRequestsForTests().size(), 1u);

  // A post without pictures can still be shared: the record has no image fields, and the request
  // goes out all the same.
  json empty = plotPost();
  empty["post_content"]["slide"] = json::array();
  pager = openPost(empty);
  record = share(*pager, "facebook");
  EXPECT_FALSE(record->imageItem);
  EXPECT_FALSE(record->imageId);
  EXPECT_FALSE(record->imageWidth);
  EXPECT_EQ(FBSDKShareAPI::sharedContentsForTests().size(), 1u);

  json single = plotPost();
  single["post_type"] = "post";
  single["post_content"] = "一张图";
  single["image_info"] = {{"imageid", "one"}, {"width", 600}, {"height", 400}};
  pager = openPost(single);
  record = share(*pager, "facebook");
  EXPECT_EQ(record->imageId, "one") << "a single-picture post shares its picture";
  // Of image_info just the id reaches the record; the width of 600 served above does not.
  EXPECT_FALSE(record->imageWidth);
}

TEST_F(PagerShare, ATopicPostGetsEachChannelsTexts) {
  // An unset postTitle or content means that the record has no such text, which differs from an
  // empty one.
  struct Row {
    std::string topicTitle, title, channel;
    std::optional<std::string> postTitle, content;
  };
  const std::string tags = "#甲漆坊# #指尖生花# #美甲#(来自#甲漆坊APP#)";
  // Joined by a space, these 49 letters and "bc" make 49 + 1 + 2 = 52 characters, while "b" makes
  // 51. The cut at 50 keeps the letters and the space, then the dots and the tags follow uncut.
  const std::string a49(49, 'a');
  // The fixed sentences appear when both titles are empty. With just the topic title empty the
  // joining space stays, so the first channel expects " B".
  const Row rows[] = {
      {"A", "B", "微信朋友圈", std::nullopt, "A B"},
      {"", "B", "微信朋友圈", std::nullopt, " B"},
      {"", "", "微信朋友圈", std::nullopt, "甲漆坊让“美”飞起来，做朋友朋友除了需要两肋插刀，还要一起做美甲！"},
      {"A", "B", "微信好友", "A", "B"},
      {"", "", "微信好友", "甲漆坊让世界知道你的美，爱生活，指尖生花！", "你在我心中是最美，愿把美的东西与你共享！"},
      {"A", "B", "QQ空间", "A", "B"},
      {"", "", "QQ空间", "我正在使用“甲漆坊APP”甲漆坊，亲一起来Show吧！",
       "美的空间需要用心构建，甲漆坊让你的空间美起来！"},
      {"", "", "QQ好友", "甲漆坊愿成为你最美时刻的见证者！",
       "有真情，生命就会开花，有真意，生活就有动力!。甲漆坊，指尖生花！"},
      {a49, "bc", "微博", std::nullopt, a49 + " ..." + tags},  // 52 characters: cut to 50
      {a49, "b", "微博", std::nullopt, a49 + " b" + tags},     // 51 characters: whole
      {"", "", "微博", std::nullopt,
       "来看看我的#甲漆坊# #指尖生花# #美甲# #时尚美甲# #创意美甲# #最粉丝# #空降粉丝群# #美拍# (来自#甲漆坊APP#)"},
      {"A", "B", "facebook", std::nullopt, "B"},  // not rewritten: the title, as for any post
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.channel + " [" + row.topicTitle + "] [" + row.title + "]");
    auto pager = openPost(topicPost(row.topicTitle, row.title));
    auto record = share(*pager, row.channel);
    EXPECT_EQ(record->postTitle, row.postTitle);
    EXPECT_EQ(record->content, row.content);
  }
}

TEST_F(PagerShare, OfflineNoSheetAndWeChatRemovedMeanwhileOnlyATip) {
  auto pager = openPost(plotPost());
  pager->onContentShareClick();
  // The sheet is kept because its WeChat button was made while the app was installed. The share()
  // helper would build a new sheet, which no longer has that button.
  auto sheet = pager->activityView();
  WXApi::setInstalledForTests(false);
  for (const auto& b : sheet->buttonViews())
    if (b->text() == "微信好友") b->buttonTapped();
  EXPECT_EQ(tipText(), "您当前没有安装微信!~");
  EXPECT_TRUE(WXApi::sentRequestsForTests().empty());

  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  // The pager may learn of the lost network a little later than the status is set. A click before
  // that would still open a sheet.
  ASSERT_TRUE(lqtest::runUntil([&] { return !pager->checkNetWork(); }));
  pager->onContentShareClick();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络!~");
  EXPECT_EQ(pager->activityView(), sheet) << "no new sheet";
}

}  // namespace
}  // namespace posttest
