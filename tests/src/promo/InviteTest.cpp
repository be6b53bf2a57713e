/*
 * Checks the invite page: which share buttons show, where they sit, what they send and what is
 * drawn beneath them. A test first fixes which apps count as installed, then builds the page and
 * pushes it on the fixture's navigation controller. It taps the page's buttons and reads back the
 * newest request kept by the WeChat, QQ or Weibo interface. Install flags and kept requests are
 * reached through static calls, so they are shared by all pages, and the newest request has to be
 * read right after the tap that caused it.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "foundation/images/UIImage+Extend.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "promo/awards/VZInviteVC.h"
#include "share/VZSnsModel.h"
#include "support/ScreenCheck.h"
#include "tencent/QQApiInterface.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

using namespace promotest;

// The expectations for several channels build on this one text: "QQ空间" appends "！", Weibo appends
// its tag and the link, and the chats expect it unchanged.
constexpr const char* kText =
    "欢迎光顾这颗自由生长的美甲星球，快与我一起共享海量美图，了解趋势风潮，结交美甲爱好者，开掌上美甲店吧~";
constexpr const char* kStore = "https://store.example/cn/app/id1";

class InvitePage : public PromoPagesTest {
 protected:
  // The link is stored before a test opens the page, so the same kStore can be expected in the
  // WeChat web page object, in the QQ url and at the end of the Weibo text.
  void SetUp() override {
    PromoPagesTest::SetUp();
    kit::Settings::shared().setForTests("app_store_link", kStore);
  }
  // The flags are set before the page is built, because the tests expect the buttons' visibility
  // to match them as soon as the page is on screen. push() also settles, so the caller gets a page
  // that is ready to inspect.
  std::shared_ptr<VZInviteVC> open(bool weChat, bool qq) {
    WXApi::setInstalledForTests(weChat);
    QQApiInterface::setInstalledForTests(qq);
    auto page = kit::make<VZInviteVC>();
    page->initWithShowBackButton(true);
    return push(page);
  }
  // The caption under a button: the panel's label whose left edge is the button's.
  static std::shared_ptr<kit::Label> captionOf(VZInviteVC& page, const kit::Button& button) {
    // Both rows of buttons use the same columns, so the left edge alone could find the other row's
    // caption; the top must also lie exactly 9 points below the button's bottom. A caption that is
    // off by any amount is reported as missing, through nullptr.
    for (const auto& v : page.panel()->subviews()) {
      auto label = std::dynamic_pointer_cast<kit::Label>(v);
      if (label && label->frame().x() == button.frame().x() && label->frame().y() == button.frame().maxY() + 9)
        return label;
    }
    return nullptr;
  }
  static std::shared_ptr<SendMessageToWXReq> lastWX() {
    auto sent = WXApi::sentRequestsForTests();
    // The result is null both when nothing was sent and when the newest request is of another
    // type.
    return sent.empty() ? nullptr : std::dynamic_pointer_cast<SendMessageToWXReq>(sent.back());
  }
  static std::shared_ptr<QQApiNewsObject> lastQQ() {
    // back() needs at least one kept request, so this may be called only after a QQ button has
    // sent something.
    auto req = std::dynamic_pointer_cast<SendMessageToQQReq>(QQApiInterface::sentRequestsForTests().back());
    return std::dynamic_pointer_cast<QQApiNewsObject>(req->message);
  }
};

TEST_F(InvitePage, MissingAppsHideTheirButtonsWithoutMovingTheOthers) {
  struct Case {
    bool weChat, qq;
  };
  // All four combinations run, so WeChat's two buttons are seen to follow only WeChat's flag and
  // QQ's two only QQ's, while Weibo's button stays visible throughout.
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.weChat) + std::to_string(c.qq));
    auto page = open(c.weChat, c.qq);
    EXPECT_EQ(page->title(), "邀请好友");
    EXPECT_EQ(page->panel()->frame(), (kit::Rect{0, 79, 375, 210}));
    EXPECT_EQ(page->frindBtn()->isHidden(), !c.weChat);
    EXPECT_EQ(page->wechartBtn()->isHidden(), !c.weChat);
    EXPECT_FALSE(page->sinaBtn()->isHidden());
    EXPECT_EQ(page->qqBtn()->isHidden(), !c.qq);
    EXPECT_EQ(page->qqFriendBtn()->isHidden(), !c.qq);
    // Places never depend on what is installed.
    EXPECT_EQ(page->frindBtn()->center(), (kit::Point{93.75, 46}));
    // Centres lie at quarters of the 375-point width: 375 / 4 = 93.75, then 187.5 and 281.25. The
    // second row is 90 points lower, 46 + 90 = 136.
    EXPECT_EQ(page->wechartBtn()->center(), (kit::Point{187.5, 46}));
    EXPECT_EQ(page->sinaBtn()->center(), (kit::Point{281.25, 46}));
    EXPECT_EQ(page->qqBtn()->center(), (kit::Point{93.75, 136}));
    EXPECT_EQ(page->qqFriendBtn()->center(), (kit::Point{187.5, 136}));
    auto caption = captionOf(*page, *page->qqBtn());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "QQ空间");
    EXPECT_EQ(caption->isHidden(), !c.qq);
    EXPECT_EQ(caption->frame().width(), 50);
    EXPECT_EQ(captionOf(*page, *page->sinaBtn())->text(), "微博");
    // Each round removes its page again, so the next one does not open on top of it.
    nav->popViewControllerAnimated(false);
    settle();
  }
}

TEST_F(InvitePage, EachChannelSendsItsInvitation) {
  auto page = open(true, true);
  // The page's delegate part may have another address than the page itself, so the cast is needed
  // before the two raw pointers can be compared.
  EXPECT_EQ(VZSnsModel::shareInstance()->delegate().get(), static_cast<VZResultDelegate*>(page.get()));

  // WeChat: the same invitation, to Moments from "朋友圈" and to a chat from "微信".
  tap(page->frindBtn());
  ASSERT_TRUE(lastWX());
  EXPECT_EQ(lastWX()->scene, WXSceneTimeline);
  EXPECT_FALSE(lastWX()->bText);
  EXPECT_EQ(lastWX()->message->title, "甲漆坊最炫指尖派对，邀你一起狂欢~");
  EXPECT_EQ(lastWX()->message->description, kText);
  EXPECT_EQ(std::dynamic_pointer_cast<WXWebpageObject>(lastWX()->message->mediaObject)->webpageUrl, kStore);
  tap(page->wechartBtn());
  EXPECT_EQ(lastWX()->scene, WXSceneSession);
  EXPECT_EQ(lastWX()->message->title, "甲漆坊最炫指尖派对，邀你一起狂欢~");

  tap(page->qqBtn());
  EXPECT_EQ(lastQQ()->title, "甲漆坊最炫指尖派对，等你来加入");
  EXPECT_EQ(lastQQ()->description, std::string(kText) + "！");
  EXPECT_EQ(lastQQ()->url, kStore);
  tap(page->qqFriendBtn());
  EXPECT_EQ(lastQQ()->description, kText);

  tap(page->sinaBtn());
  auto weibo = std::dynamic_pointer_cast<WBSendMessageToWeiboRequest>(WeiboSDK::sentRequestsForTests().back());
  EXPECT_EQ(weibo->message->text, std::string(kText) + "来自#甲漆坊#手机应用@甲漆坊APP" + kStore);

  // WeChat removed after the page was built: its buttons send nothing.
  WXApi::setInstalledForTests(false);
  // The earlier requests are still kept, so lastWX() would go on returning one; only an unchanged
  // count shows that these taps sent nothing.
  const size_t before = WXApi::sentRequestsForTests().size();
  tap(page->frindBtn());
  tap(page->wechartBtn());
  EXPECT_EQ(WXApi::sentRequestsForTests().size(), before);
}

TEST_F(InvitePage, WideScreensTakeTheLargerIcons) {
  // A missing image counts as 0 pixels wide instead of being dereferenced.
  auto pixels = [](const kit::ImagePtr& image) { return image ? image->pixelWidth() : 0; };
  {
    // The page must be opened while this screen is in force, and the enclosing block ends it
    // before the narrow page is built.
    kit::ScopedScreen wideScreen({414, 736}, 3);
    auto wide = open(true, true);
    EXPECT_EQ(pixels(wide->sinaBtn()->imageForState(kit::ControlStateNormal)),
              pixels(resourceImage("sinaIcon@3x", "png")));
    EXPECT_EQ(pixels(wide->wechartBtn()->backgroundImageForState(kit::ControlStateNormal)),
              pixels(resourceImage("wxIcon@3x", "png")));
    // Third quarter of the wider screen: 414 * 3 / 4 = 310.5.
    EXPECT_EQ(wide->sinaBtn()->center(), (kit::Point{310.5, 46}));
  }
  auto narrow = open(true, true);
  EXPECT_EQ(pixels(narrow->sinaBtn()->imageForState(kit::ControlStateNormal)),
            pixels(resourceImage("sinaIcon@2x", "png")));
  // Guards the comparisons above: if both files had the same width, or both were missing and gave
  // 0, those checks could not tell the sizes apart.
  EXPECT_NE(pixels(resourceImage("sinaIcon@2x", "png")), pixels(resourceImage("sinaIcon@3x", "png")));
}

TEST_F(InvitePage, IsDrawnReadably) {
  auto page = open(true, true);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"邀请好友", "朋友圈", "微信", "微博", "QQ空间", "QQ好友"}));
}

// Under the channels the page shows the invitation a friend receives: the application's icon, the
// invitation's title and its words, whole and on the screen.
TEST_F(InvitePage, ShowsTheInvitationUnderTheChannels) {
  auto page = open(true, true);
  // Frames are read directly below, so pending layout has to be done first.
  window->layoutIfNeeded();
  ASSERT_TRUE(page->invitationCard());
  const kit::Rect card = page->invitationCard()->frame();
  EXPECT_GE(card.minY(), page->panel()->frame().maxY());
  EXPECT_LE(card.maxY(), window->bounds().height());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"甲漆坊最炫指尖派对，邀你一起狂欢~", kText}, lqtest::kLeastContrast));
  bool icon = false;
  for (const auto& v : page->invitationCard()->subviews())
    if (auto picture = std::dynamic_pointer_cast<kit::ImageView>(v)) icon = picture->image() != nullptr;
  EXPECT_TRUE(icon) << "the application's icon";
}

}  // namespace
