/*
 * Drives a popup that asks for a phone number, and checks its layout, its movement and what it
 * tells its delegate. The popups come from one helper at a fixed size of 375 by 667 and share one
 * recording delegate. The layout test measures popups that are never shown; the others show them
 * on the fixture's window, then use the buttons, the text field callbacks or a touch beside the
 * panel.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/views/Input.h"
#include "lq/views/SpringAnimation.h"
#include "promo/awards/VZRecommendAlterView.h"
#include "support/ScreenCheck.h"
#include "support/TextMeasuring.h"

namespace {

using namespace promotest;

// Both callbacks write to one list, so a test can check their order and notice an unexpected call
// as well as a missing one.
struct Owner : VZRecommendAlterViewDelegate {
  std::vector<std::string> heard;
  bool clickSendButtonWith(const std::string& phone) override {
    heard.push_back("send " + phone);
    return true;
  }
  bool clickCancleButton() override {
    heard.push_back("cancel");
    return true;
  }
};

class AwardPopup : public PromoPagesTest {
 protected:
  std::shared_ptr<VZRecommendAlterView> popup(const std::string& tip) {
    auto view = kit::make<VZRecommendAlterView>();
    view->initWithFrame({0, 0, 375, 667}, tip);
    view->setDelegate(owner);
    return view;
  }
  // GoogleTest builds a new fixture for each test, so the list starts empty there, but popups
  // within one test add to the same list.
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(AwardPopup, ThePanelGrowsWithItsTipUpToTheCap) {
  lqtest::FixedTextMeasuring fixed;
  struct Case {
    std::string tip;
    double panel, label;
  };
  // 13-point text: 21 Chinese characters a line in 281 points, a line 16 points high.
  std::string chinese;
  for (int i = 0; i < 21; ++i) chinese += "荐";
  std::string tall;
  for (int i = 0; i < 10; ++i) tall += chinese;
  // The panel is 140 points taller than the label in every row. One line gives 12 + 16 = 28 and
  // 152 + 16 = 168. Ten lines would need 152 + 160 = 312, so the panel stops at 242 and the label
  // gets 242 - 140 = 102.
  for (const Case& c : {Case{"", 152, 12}, Case{chinese, 168, 28}, Case{tall, 242, 102}}) {
    SCOPED_TRACE(c.panel);
    auto view = popup(c.tip);
    EXPECT_DOUBLE_EQ(view->backViewHeight(), c.panel);
    // Until it is shown, the panel waits just below the 667-point view, whatever its height.
    EXPECT_EQ(view->backView()->frame().y(), 667);
    EXPECT_DOUBLE_EQ(view->backView()->frame().height(), c.panel);
    EXPECT_DOUBLE_EQ(view->tipsLabel()->frame().height(), c.label);
    EXPECT_EQ(view->tipsLabel()->frame().y(), 82);
    EXPECT_DOUBLE_EQ(view->sendButton()->frame().maxY(), c.panel - 8);
    // With 18 points kept free on both sides of a 317-point width, 317 - 36 leaves the 281 points
    // in which the tip wraps.
    EXPECT_EQ(view->sendButton()->frame().maxX(), 317 - 18);
    EXPECT_EQ(view->cancleButton()->frame().x(), 18);
  }
}

TEST_F(AwardPopup, ShowsLiftsWhileTypingAndSendsWhateverWasTyped) {
  auto view = popup("推荐新朋友加入，领取红包");
  view->show();
  EXPECT_EQ(view->superview(), window);
  EXPECT_TRUE(lq::animationForKey(*view->backView(), VZRecommendAlterView::kSpringKey));
  settle(0.5);
  EXPECT_EQ(view->blackView()->alpha(), 1);
  EXPECT_EQ(view->backView()->center(), (kit::Point{187.5, 333.5}));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"请输入好友手机号", "推荐新朋友加入，领取红包", "取消", "发送"}));

  // Tapping into the field while the spring runs stops it and lifts the panel 60 points.
  auto again = popup("tip");
  again->show();
  again->textFieldShouldBeginEditing(*again->phoneTextField());
  EXPECT_FALSE(lq::animationForKey(*again->backView(), VZRecommendAlterView::kSpringKey));
  EXPECT_EQ(again->backView()->center(), (kit::Point{187.5, 273.5}));

  // Send with an empty field: the owner gets the empty text, then the popup leaves and lets its
  // owner go.
  tap(again->sendButton());
  EXPECT_EQ(owner->heard, (std::vector<std::string>{"send "}));
  settle(0.5);
  EXPECT_FALSE(again->superview());
  EXPECT_FALSE(again->delegate());
}

TEST_F(AwardPopup, CancelTellsTheOwnerButTheDimmerDoesNot) {
  auto cancelled = popup("tip");
  cancelled->show();
  settle();
  tap(cancelled->cancleButton());
  settle();
  EXPECT_FALSE(cancelled->superview());
  EXPECT_EQ(owner->heard, (std::vector<std::string>{"cancel"}));

  auto dimmed = popup("tip");
  dimmed->show();
  settle();
  // This point must miss the panel. Even at the 242-point cap the centred panel begins at 333.5 -
  // 121 = 212.5, so y = 20 lies on the dimmer.
  kit::input::tap(kit::Point{187.5, 20}, window);
  settle();
  EXPECT_FALSE(dimmed->superview());
  EXPECT_EQ(dimmed->backView()->frame().y(), 667);
  // The single entry is still the one from the first popup.
  EXPECT_EQ(owner->heard, (std::vector<std::string>{"cancel"}));

  // Return in the field sends the typed number.
  auto typed = popup("tip");
  typed->show();
  settle();
  typed->phoneTextField()->setText("13800000000");
  typed->textFieldShouldReturn(*typed->phoneTextField());
  EXPECT_EQ(owner->heard.back(), "send 13800000000");
}

}  // namespace
