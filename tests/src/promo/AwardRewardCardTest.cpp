#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "kit/controls/Label.h"
#include "pay/VZPayResultController.h"
#include "promo/redpackets/getRed.h"
#include "support/ScreenCheck.h"
#include "wechat/WXApi.h"

namespace {

using namespace promotest;

struct Host : customDelegate {
  int asked = 0;
  bool shareRedForPaySuccee() override {
    ++asked;
    return true;
  }
};
// A host that leaves the operation unanswered.
struct SilentHost : customDelegate {};

// The name passed here differs from the one the card shows, so the title check proves that the
// card ignores it.
std::shared_ptr<getRed> card(double width) {
  auto view = kit::make<getRed>();
  view->initWithFrame({0, 0, width, 156});
  view->getRedInfo(nlohmann::json{{"name", "别的名字"}});
  return view;
}

TEST(AwardRewardCard, LaysOutByItsWidthAndAlwaysNamesTheApplicationsReward) {
  auto view = card(320);
  // The button is centred, (320 - 100) / 2 = 110, and sits on the bottom edge, 156 - 40 = 116. The
  // labels start at 73 and end 10 points before the right edge, 320 - 73 - 10 = 237. The detail
  // text ends at 56 + 60 = 116, exactly where the button begins.
  EXPECT_EQ(view->shareToWXBtn()->frame(), (kit::Rect{110, 116, 100, 40}));
  EXPECT_EQ(view->redTitleLabel()->frame(), (kit::Rect{73, 31, 237, 15}));
  EXPECT_EQ(view->redDetailLabel()->frame(), (kit::Rect{73, 56, 237, 60}));
  EXPECT_EQ(view->redTitleLabel()->text(), "恭喜获得 甲漆坊奖励红包 ");
  EXPECT_EQ(view->redDetailLabel()->text(),
            "亲已成功团到实惠！可以到个人中心查看获赠的甲漆坊奖励红包。将红包分享给微信好友还会有更多惊喜呀！");
  EXPECT_EQ(view->shareToWXBtn()->titleForState(kit::ControlStateNormal), "分享到微信");
}

TEST(AwardRewardCard, TheButtonAsksOnlyTheDelegate) {
  auto view = card(375);
  // No delegate, and one that does not answer: nothing happens.
  view->shareToWXBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto silent = std::make_shared<SilentHost>();
  view->setDelegate(silent);
  view->shareToWXBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto host = std::make_shared<Host>();
  view->setDelegate(host);
  view->shareToWXBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(host->asked, 1);
  // The card sends nothing to WeChat by itself, even when its delegate has answered.
  EXPECT_TRUE(WXApi::sentRequestsForTests().empty());
}

class PayResultReward : public PromoPagesTest {
 protected:
  void SetUp() override {
    PromoPagesTest::SetUp();
    auto bases = lqtest::loopbackBases(service);
    // The address ends in an open parameter, so the share id can simply be appended: "r77" gives
    // "root_id=r77". The entry goes in after the base set-up and before a page is opened.
    bases["onLineShareRed"] = "https://m.example/red/getred.html?root_id=";
    lqtest::useEnvironment(bases);
  }
  std::shared_ptr<VZPayResultController> open(int64_t result, const std::string& shareId) {
    auto page = kit::make<VZPayResultController>();
    page->initWithShowBackButton(true);
    page->setResult(result);
    page->setOrderName("猫眼美甲");
    page->setOrderNumber("8801");
    page->setShareRedId(shareId);
    return push(page);
  }
};

TEST_F(PayResultReward, SharesTheRewardPacketOnlyWithAShareId) {
  auto page = open(0, "r77");
  auto card = std::dynamic_pointer_cast<getRed>(page->getRedView());
  ASSERT_TRUE(card);
  // The cast turns the page pointer into its delegate base, so both sides of the comparison have
  // the same type.
  EXPECT_EQ(card->delegate().get(), static_cast<customDelegate*>(page.get()));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"支付成功", "恭喜获得 甲漆坊奖励红包", "分享到微信"}));
  tap(card->shareToWXBtn());
  auto sent = WXApi::sentRequestsForTests();
  ASSERT_EQ(sent.size(), 1u);
  auto req = std::dynamic_pointer_cast<SendMessageToWXReq>(sent.back());
  // The request goes to the timeline, not to a single chat.
  EXPECT_EQ(req->scene, WXSceneTimeline);
  EXPECT_EQ(std::dynamic_pointer_cast<WXWebpageObject>(req->message->mediaObject)->webpageUrl,
            "https://m.example/red/getred.html?root_id=r77");

  // Without a share id (or after a failed payment) there is no card, and a request is ignored.
  for (auto [result, id] : {std::pair<int64_t, std::string>{0, ""}, {1, "r77"}}) {
    // Each pair breaks one condition: the first has result 0, a paid order, but no id; the second
    // has an id but result 1.
    auto other = open(result, id);
    EXPECT_FALSE(other->getRedView());
  }
  auto bare = open(0, "");
  bare->shareRedForPaySuccee();
  // The count is still the one request sent above, so the direct call added none.
  EXPECT_EQ(WXApi::sentRequestsForTests().size(), 1u);
}

}  // namespace
