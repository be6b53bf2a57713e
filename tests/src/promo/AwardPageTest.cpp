/*
 * Tests the award page by pushing it onto a navigation stack while a local service answers its
 * requests. The fixture sets the service addresses, signs in, and opens a page of a given award
 * type, waiting for the statistics where that type loads them. Tests then drive the page through
 * taps or direct calls and check its layout, texts, outgoing shares, pasteboard, navigation and
 * form data. Request counts add up over a test, so each later wait names a higher total than the
 * one before.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "kit/system/Pasteboard.h"
#include "kit/text/Text.h"
#include "kit/views/Input.h"
#include "lq/views/KeyboardManager.h"
#include "promo/awards/VZAwardsListVC.h"
#include "promo/awards/VZHadMoneyView.h"
#include "promo/awards/VZRecommendAlterView.h"
#include "promo/awards/VZRecommendAwardVC.h"
#include "promo/redpackets/VZShareRedPacketStatusItem.h"
#include "support/ScreenCheck.h"
#include "tencent/QQApiInterface.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

using namespace promotest;

constexpr const char* kStats = "/mapi/get_shared_red_packet_stats";
constexpr const char* kSource = "/mapi/generate_share_source_red_packet";
constexpr const char* kMessage = "/mapi/send_share_msg";

// Builds the statistics content with chosen fields changed. An override of null removes the field
// altogether, which lets a test tell a missing value from an empty one: {"shared_tip", nullptr}
// drops the tip, while {"shared_tip", ""} sends an empty string.
json stats(json overrides = json::object()) {
  json content = {{"shared_tip", "推荐好友领红包"},
                  {"recommend_tip", "好友将收到一条短信"},
                  {"total", 128.6},
                  {"money", 5},
                  {"share_url", "https://m.example/red/index.html?u=123"},
                  {"share_msg", {{"title", "送你红包"}, {"content", "快来领"}}},
                  {"msg", "规则"}};
  for (auto& [k, v] : overrides.items()) {
    if (v.is_null())
      content.erase(k);
    else
      content[k] = v;
  }
  return content;
}

class AwardPage : public PromoPagesTest {
 protected:
  void SetUp() override {
    PromoPagesTest::SetUp();
    auto bases = lqtest::loopbackBases(service);
    // The share base ends in "?" because the page's own link appends its parameters straight after
    // it. This entry has to be in the map before useEnvironment receives it.
    bases["onLineRecommentAwardsShare"] = "https://m.example/red/index.html?";
    lqtest::useEnvironment(bases);
    signIn();
  }
  std::shared_ptr<VZRecommendAwardVC> open(int64_t awardType, const json& content = stats()) {
    // The answer is registered before the push, so it is ready when the page asks for it.
    service.onJson(kStats, ok(content));
    auto page = kit::make<VZRecommendAwardVC>();
    page->initWithShowBackButton(true);
    page->setAwardType(awardType);
    push(page);
    // Type 0 is the one that loads statistics; waiting for them with another type would never
    // succeed. The arrival of the request is not enough, as the page still has to store the
    // answer, hence the second wait for the item.
    if (awardType == 0) {
      waitFor(kStats);
      until([&] { return page->shareRedPacketStatusItem() != nullptr; });
    }
    return page;
  }
  // Opens the share sheet and taps its button with the text.
  void share(VZRecommendAwardVC& page, const std::string& text) {
    tap(page.shareButton());
    // A failed assertion here leaves this helper but not the calling test, which carries on with
    // its next line.
    ASSERT_TRUE(page.activityView());
    for (const auto& b : page.activityView()->buttonViews())
      if (b->text() == text) return b->buttonTapped();
    FAIL() << "no share button " << text;
  }
  // Call this after something has been sent, since back() needs a non-empty list. The result is
  // null if the latest request is of another type.
  static std::shared_ptr<SendMessageToWXReq> lastWX() {
    return std::dynamic_pointer_cast<SendMessageToWXReq>(WXApi::sentRequestsForTests().back());
  }
};

TEST_F(AwardPage, PictureAndTipScaleWithTheScreensHeight) {
  struct Case {
    kit::Size screen;
    double k;
  };
  // Scaling is measured against a height of 568 and never goes below 1, so 480 keeps the full
  // 504-high picture. At 667 the factor is about 1.174, which makes the picture about 591.8 high
  // and puts the tip at about 254.8.
  for (const Case& c : {Case{{320, 480}, 1}, Case{{320, 568}, 1}, Case{{375, 667}, 667.0 / 568}}) {
    SCOPED_TRACE(c.screen.height);
    kit::ScopedScreen screen(c.screen, 2);
    auto page = open(0);
    EXPECT_DOUBLE_EQ(VZRecommendAwardVC::heightScale(), c.k);
    EXPECT_DOUBLE_EQ(page->backImageView()->frame().height(), 504 * c.k);
    EXPECT_DOUBLE_EQ(page->tipsLabel()->frame().y(), 217 * c.k);
    EXPECT_EQ(page->contentView()->frame().y(), 64);
    const double width = page->view()->bounds().size.width;
    // The badge keeps a fixed size and a right margin of 15, as its left edge is 100 from the side
    // and it is 85 wide.
    EXPECT_EQ(page->hadMoneyView()->frame(), (kit::Rect{width - 100, 13, 85, 23}));
    EXPECT_DOUBLE_EQ(page->shareButton()->frame().y(), page->tipsLabel()->frame().maxY() + 63);
    EXPECT_DOUBLE_EQ(page->shareButton()->frame().x(), (width - 218) / 2);
    // The scroll area must leave 50 below the button plus the 64 by which the content view is set
    // down, or the button could not be scrolled fully into view.
    EXPECT_GE(page->contentScrollView()->contentSize().height, page->shareButton()->frame().maxY() + 50 + 64);
    nav->popViewControllerAnimated(false);
    settle();
  }
}

TEST_F(AwardPage, TipAndBadgeComeFromTheStatistics) {
  struct Case {
    json overrides;
    std::string tip, badge, amount;
  };
  // A missing tip falls back to the built-in text, whereas an empty one is shown as it is. Totals
  // are rounded to whole yuan: 128.6 becomes 129 and 4.5 becomes 4.
  const std::vector<Case> cases = {
      {json::object(), "推荐好友领红包", "已获129元", "129"},
      {{{"shared_tip", nullptr}, {"total", 0}}, VZRecommendAwardVC::kTipFallback, "已获0元", "0"},
      {{{"shared_tip", ""}, {"total", 4.5}}, "", "已获4元", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badge);
    auto page = open(0, stats(c.overrides));
    EXPECT_EQ(page->tipsLabel()->text(), c.tip);
    auto label = page->hadMoneyView()->textLabel();
    EXPECT_EQ(label->text(), c.badge);
    ASSERT_TRUE(label->attributedText());
    const auto& text = *label->attributedText();
    // The amount starts at index 2, after two characters. For "129" the coloured range is 2 to 4,
    // so indexes 2 and 4 must have the colour, while 0 and 5, the characters outside the amount,
    // must have none.
    EXPECT_EQ(text.attributesAt(2).foregroundColor, colorWithHex(0xFF4770));
    EXPECT_EQ(text.attributesAt(1 + kit::text::length(c.amount)).foregroundColor, colorWithHex(0xFF4770));
    EXPECT_FALSE(text.attributesAt(0).foregroundColor);
    EXPECT_FALSE(text.attributesAt(2 + kit::text::length(c.amount)).foregroundColor);
    nav->popViewControllerAnimated(false);
    settle();
  }
  // A failed statistics request leaves the tip and badge empty and shows the error.
  service.onJson(kStats, json{{"code", 0}, {"msg", "x"}, {"message", "统计出错"}}.dump());
  auto failed = kit::make<VZRecommendAwardVC>();
  failed->initWithShowBackButton(true);
  push(failed);
  // The three pages above made one request each, so this is the fourth. Since no item will be
  // stored, settle lets the answer be handled instead of waiting for one.
  waitFor(kStats, 4);
  settle();
  EXPECT_FALSE(failed->shareRedPacketStatusItem());
  EXPECT_EQ(failed->tipsLabel()->text(), "");
  EXPECT_EQ(failed->hadMoneyView()->textLabel()->text(), "");
}

TEST_F(AwardPage, SharingSendsTheLinkThroughInstalledAppsOnly) {
  WXApi::setInstalledForTests(true);
  QQApiInterface::setInstalledForTests(true);
  WeiboSDK::setInstalledForTests(true);
  auto page = open(0, stats({{"money", 4.5}}));
  // The link is built from the share base and the rounded money, not taken from share_url. Money
  // of 4.5 becomes 4, and with no statistics it becomes 0.
  EXPECT_EQ(page->shareLink(), "https://m.example/red/index.html?src_user_id=123&money=4");
  page->setShareRedPacketStatusItem(nullptr);
  EXPECT_EQ(page->shareLink(), "https://m.example/red/index.html?src_user_id=123&money=0");

  auto fresh = open(0);
  share(*fresh, "微信朋友圈");
  waitFor(kSource, 1);
  auto sent = lastWX();
  EXPECT_EQ(sent->scene, WXSceneTimeline);
  // A timeline post uses the message's content as its title, while the QQ message below uses the
  // title itself.
  EXPECT_EQ(sent->message->title, "快来领");
  EXPECT_EQ(std::dynamic_pointer_cast<WXWebpageObject>(sent->message->mediaObject)->webpageUrl,
            "https://m.example/red/index.html?src_user_id=123&money=5");
  EXPECT_FALSE(fresh->activityView()->isShowing());
  share(*fresh, "QQ好友");
  waitFor(kSource, 2);
  auto qq = std::dynamic_pointer_cast<SendMessageToQQReq>(QQApiInterface::sentRequestsForTests().back());
  EXPECT_EQ(std::dynamic_pointer_cast<QQApiNewsObject>(qq->message)->title, "送你红包");

  // A missing app: its tip, nothing sent; the share source was still asked for.
  WeiboSDK::setInstalledForTests(false);
  // The count is taken beforehand so that the check holds whatever number of requests was recorded
  // earlier.
  const size_t weibo = WeiboSDK::sentRequestsForTests().size();
  share(*fresh, "微博");
  EXPECT_EQ(tipText(), "您当前没有安装微博!~");
  EXPECT_EQ(WeiboSDK::sentRequestsForTests().size(), weibo);
  waitFor(kSource, 3);
  WXApi::setInstalledForTests(false);
  share(*fresh, "微信好友");
  EXPECT_EQ(tipText(), "您当前没有安装微信!~");

  // Offline: the tip, no sheet, no request.
  setOffline();
  auto sheet = fresh->activityView();
  tap(fresh->shareButton());
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络!~");
  // The same sheet object as before shows that the offline tap did not build a new one.
  EXPECT_EQ(fresh->activityView(), sheet);
  // The fourth request belongs to the WeChat tap made while online. Waiting for it first, then
  // settling, gives a fifth one from the offline tap the chance to show up in the count.
  waitFor(kSource, 4);
  settle();
  EXPECT_EQ(service.requestCount(kSource), 4u);
}

TEST_F(AwardPage, CopyLinkPutsTheServicesLinkOnThePasteboard) {
  auto page = open(0);
  share(*page, "复制链接");
  EXPECT_EQ(kit::Pasteboard::general().string(), "https://m.example/red/index.html?u=123");
  // Without a link the pasteboard keeps what it held.
  auto bare = open(0, stats({{"share_url", nullptr}}));
  // Overwriting the pasteboard keeps the link copied above from being mistaken for the result of
  // this second tap.
  kit::Pasteboard::general().setString("earlier");
  share(*bare, "复制链接");
  EXPECT_EQ(kit::Pasteboard::general().string(), "earlier");
}

TEST_F(AwardPage, TheNoticePageLeadsToOtherActivities) {
  for (int64_t type : {1, 2}) {
    auto page = open(type);
    EXPECT_EQ(page->tipsLabel()->text(), VZRecommendAwardVC::kClosedTip);
    EXPECT_FALSE(page->shareButton());
    EXPECT_FALSE(page->hadMoneyView());
    ASSERT_TRUE(page->watchActivityButton());
    EXPECT_DOUBLE_EQ(page->watchActivityButton()->frame().y(), page->tipsLabel()->frame().maxY() + 54);
    EXPECT_TRUE(lqtest::showsReadably(*window, {"推荐有奖", "查看其他活动"}));
    tap(page->watchActivityButton());
    settle();
    ASSERT_NE(nav->topViewController(), page);
    EXPECT_EQ(nav->topViewController()->title(), "精彩活动");
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
  // Neither notice type asks for statistics, which is why the fixture does not wait for them
  // there.
  EXPECT_EQ(service.requestCount(kStats), 0u);
}

TEST_F(AwardPage, TheBadgeOpensTheAwardRecordsBehindTheLogin) {
  auto page = open(0);
  kit::input::tap(page->hadMoneyView());
  settle();
  auto records = std::dynamic_pointer_cast<VZAwardsListVC>(nav->topViewController());
  ASSERT_TRUE(records);
  // Comparing the pointers shows that the records page receives the very object this page holds.
  EXPECT_EQ(records->shareRedPacketStatusItem(), page->shareRedPacketStatusItem());
  nav->popViewControllerAnimated(false);
  settle();

  session().setUserSession(std::nullopt);
  // With the session cleared, the method is called directly: the page must stay on top and the
  // root must present another controller instead of the records being pushed.
  page->enterAwardsList();
  settle();
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_TRUE(root->presentedViewController());
}

TEST_F(AwardPage, RecommendingByPhoneChecksTheNumberBeforeSending) {
  auto page = open(0);
  page->recommendFriends();
  std::shared_ptr<VZRecommendAlterView> popup;
  // The popup is attached to the window and not to the page, so it is looked for among the
  // window's subviews.
  for (const auto& v : window->subviews())
    if (auto p = std::dynamic_pointer_cast<VZRecommendAlterView>(v)) popup = p;
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->message(), "好友将收到一条短信");
  settle();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"请输入好友手机号", "好友将收到一条短信", "发送"}));
  // Nothing has been typed, so sending fails the number check: the tip appears and the popup still
  // closes.
  tap(popup->sendButton());
  EXPECT_EQ(tipText(), "手机号格式不对哦");
  settle();
  EXPECT_FALSE(popup->superview());

  service.onJson(kMessage, ok());
  // The popup is gone by now, so the number goes straight to the page's handler.
  page->clickSendButtonWith("13912345678");
  waitFor(kMessage);
  EXPECT_EQ(formOf(kMessage), (json{{"mobilephone", "13912345678"}}));
  until([] { return tipText() == "发送成功"; });
  // A count of one also proves that the rejected attempt above sent nothing.
  EXPECT_EQ(service.requestCount(kMessage), 1u);
}

TEST_F(AwardPage, TheKeyboardManagerRestsWhileThePageIsShown) {
  auto manager = lq::KeyboardManager::sharedManager();
  // Both switches start on, so finding them off can be put down to the page. The manager is
  // shared, so they must come back on once the page is popped, or other screens would lose its
  // help.
  manager->setEnable(true);
  manager->setEnableAutoToolbar(true);
  auto page = open(0);
  EXPECT_FALSE(manager->enable());
  EXPECT_FALSE(manager->enableAutoToolbar());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"推荐有奖", "推荐好友领红包", "已获129元", "分享至社交媒体"}));
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(manager->enable());
  EXPECT_TRUE(manager->enableAutoToolbar());
}

}  // namespace
