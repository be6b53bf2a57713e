/*
 * Checks the overlays that the helpers put on a screen's window: the loading view, the short tips
 * and the toasts. The tests find an overlay again by its tag, or as the window's last subview, and
 * read its label from there. Time passes when a test advances the clock, so lifetimes can be
 * probed just before and just after their end. The loading view stays until something hides it,
 * while tips and toasts leave by themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "foundation/views/UIView+Tips.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Device.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "lq/views/ProgressHUD.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

class HUD : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    screen = kit::make<kit::ViewController>();
    screen->init();
  }

  // Looks at the window's direct subviews, so a tag on a view inside an overlay does not count.
  int count(long tag) const {
    int n = 0;
    for (const auto& v : window->subviews()) n += v->tag() == tag;
    return n;
  }
  std::string text(long tag) const {
    auto hud = window->viewWithTag(tag);
    auto label = hud ? std::dynamic_pointer_cast<kit::Label>(hud->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "<none>";
  }

  std::shared_ptr<kit::ViewController> screen;
};

TEST_F(HUD, OneLoadingViewPerWindowKeepsItsFirstText) {
  EXPECT_EQ(::window(*screen), window);
  showLoadingView(*screen, std::string("正在登录"));
  showLoadingView(*screen, std::string("正在加载"));
  showLoadingView(*screen, std::string("另一个"), true);
  EXPECT_EQ(count(kLoadingViewTag), 1);
  EXPECT_EQ(text(kLoadingViewTag), "正在登录");
  EXPECT_TRUE(isLoadingViewExists(*screen));
  auto hud = window->viewWithTag(kLoadingViewTag);
  // Twice 375 × 667 is 750 × 1334, and (375 − 750) / 2 gives the −187.5.
  EXPECT_EQ(hud->frame(), (kit::Rect{-187.5, -333.5, 750, 1334})) << "twice the window, centred on it";
  EXPECT_DOUBLE_EQ(hud->alpha(), 0.7);

  auto other = kit::make<kit::ViewController>();
  other->init();
  hidLoadingView(*other);
  EXPECT_EQ(count(kLoadingViewTag), 0) << "any screen hides it, at once";
  EXPECT_FALSE(isLoadingViewExists(*screen));
  // Hiding once more with nothing shown must do no harm, and the next show must still work.
  hidLoadingView(*screen);

  showLoadingView(*screen);
  EXPECT_EQ(text(kLoadingViewTag), "加载中...") << "the localised loadingMessage";
}

// Overrides the hook without hiding anything, so a test can tell that the default hook did not run
// as well.
class CancellingScreen : public kit::ViewController, public HUDScreen {
 public:
  int cancels = 0;
  void loadingViewCancle() override { ++cancels; }
};

TEST_F(HUD, CloseButtonCallsTheScreensCancelHook) {
  showLoadingView(*screen, std::string("上传中"), true);
  auto hud = window->viewWithTag(kLoadingViewTag);
  EXPECT_EQ(hud->backgroundColor(), (kit::Color{0, 0, 0, 0.6})) << "a dimmed backdrop";
  std::shared_ptr<kit::Button> close;
  // Walks the tree depth first and leaves the last button it meets in close. It is a std::function
  // captured by reference because a lambda cannot otherwise name itself to recurse.
  std::function<void(const std::shared_ptr<kit::View>&)> find = [&](const std::shared_ptr<kit::View>& v) {
    if (auto b = std::dynamic_pointer_cast<kit::Button>(v)) close = b;
    for (const auto& s : v->subviews()) find(s);
  };
  find(hud);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->frame(), (kit::Rect{125, 0, 50, 60}));
  close->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(count(kLoadingViewTag), 0) << "the default hook hides the loading view";

  auto custom = kit::make<CancellingScreen>();
  custom->init();
  showLoadingView(*custom, std::string("上传中"), true);
  // Cleared so that a search finding nothing cannot leave the first view's button here and let the
  // next tap go to it.
  close.reset();
  find(window->viewWithTag(kLoadingViewTag));
  close->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(custom->cancels, 1);
  EXPECT_EQ(count(kLoadingViewTag), 1) << "an overriding screen decides";
  // The overriding hook left the view up, so it is taken down here.
  hidLoadingView();
}

TEST_F(HUD, TipsPassTapsToWhatTheyLieOverWhileTheLoadingViewKeepsThem) {
  struct Case {
    const char* name;
    std::function<void(kit::ViewController&)> show;
    bool passes;
  };
  const Case cases[] = {
      {"error tip", [](kit::ViewController& s) { showErrorTip(s, "网络错误"); }, true},
      {"success tip", [](kit::ViewController& s) { showSuccessTip(s, "已保存"); }, true},
      {"toast", [](kit::ViewController& s) { showErrorTips(*s.view(), "定位失败"); }, true},
      {"loading view", [](kit::ViewController& s) { showLoadingView(s, std::string("正在加载")); }, false},
  };
  window->setRootViewController(screen);
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame({100, 300, 175, 60});  // under the middle of the screen, where every tip shows
  int taps = 0;
  button->addTarget(
      this, [&taps] { ++taps; }, kit::ControlEventTouchUpInside);
  screen->view()->addSubview(button);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    taps = 0;
    c.show(*screen);
    lqtest::clock().advance(0.3);  // shown in full
    // The point lies inside the button and half a point left of the window's middle, so an overlay
    // that takes touches would get this tap.
    kit::input::tap({187, 330}, window);
    EXPECT_EQ(taps, c.passes ? 1 : 0);
    // The next case needs an empty window: the loading view does not leave with time and must be
    // hidden, while the tips need the clock to pass their end.
    hidLoadingView();
    lqtest::clock().advance(3);  // the tips are gone
  }
}

TEST_F(HUD, ErrorTipTakesNewTextWithoutLivingLonger) {
  showErrorTip(*screen, "网络错误");
  auto tip = window->viewWithTag(kTipViewTag);
  ASSERT_TRUE(tip);
  EXPECT_DOUBLE_EQ(tip->alpha(), 0.6);
  EXPECT_EQ(count(kLoadingViewTag), 0);
  // The new text comes at 1.0 s. The checks then fall at 1.79 s and 1.81 s, either side of the 1.8
  // s counted from the first show.
  lqtest::clock().advance(1.0);
  showErrorTip(*screen, "请重试");
  EXPECT_EQ(count(kTipViewTag), 1);
  EXPECT_EQ(text(kTipViewTag), "请重试");
  lqtest::clock().advance(0.79);
  EXPECT_EQ(count(kTipViewTag), 1);
  lqtest::clock().advance(0.02);
  EXPECT_EQ(count(kTipViewTag), 0) << "gone 1.5 s + 0.3 s after it was first shown";

  // The error tip is gone by now, so the first text tip is shown and the second finds it in place.
  showTextTip(*screen, "第一条");
  showTextTip(*screen, "第二条");
  EXPECT_EQ(text(kTipViewTag), "第一条") << "a text tip never replaces a tip";
}

TEST_F(HUD, ATipAskedForWhileTheLastOneFadesIsShownInFull) {
  const std::pair<const char*, std::function<void(kit::ViewController&)>> asks[] = {
      {"error tip", [](kit::ViewController& s) { showErrorTip(s, "上传成功"); }},
      {"text tip", [](kit::ViewController& s) { showTextTip(s, "上传成功"); }},
  };
  for (const auto& [name, ask] : asks) {
    SCOPED_TRACE(name);
    showErrorTip(*screen, "上传失败");
    // 1.6 s lies between the start of the fade at 1.5 s and the removal at 1.8 s. A fading tip
    // must not count as one that is still up, or the new text would vanish with it.
    lqtest::clock().advance(1.6);  // fading out
    ask(*screen);
    EXPECT_EQ(count(kTipViewTag), 1);
    EXPECT_EQ(text(kTipViewTag), "上传成功");
    // This is 2.6 s after the old tip appeared, past its removal, but only 1.0 s into the new one.
    // One more second brings the new tip to 2.0 s, past its own 1.8 s.
    lqtest::clock().advance(1.0);
    EXPECT_EQ(text(kTipViewTag), "上传成功") << "the new text outlives the old tip's fade";
    lqtest::clock().advance(1.0);
    EXPECT_EQ(count(kTipViewTag), 0);
  }
}

TEST_F(HUD, SuccessTipReplacesAtOnceAndErrorTipRetextsIt) {
  showLoadingView(*screen, std::string("保存中"));
  showErrorTip(*screen, "旧的");
  // Held here so that its superview can still be read once the window has let go of it.
  auto old = window->viewWithTag(kTipViewTag);
  lqtest::clock().advance(1.0);
  showSuccessTip(*screen, "保存成功");
  EXPECT_FALSE(old->superview()) << "the old tip is removed at once";
  EXPECT_EQ(count(kTipViewTag), 1);
  EXPECT_EQ(count(kLoadingViewTag), 1) << "tips leave the loading view alone";
  showErrorTip(*screen, "已绑定");
  EXPECT_EQ(text(kTipViewTag), "已绑定") << "the success tip's label has tag 1000 too";
  // A success tip lasts 1 s plus a 0.3 s fade. The old tip's end would have come 0.8 s after the
  // replacement, so being there at 1.29 s shows that the old timer does not take the new tip away.
  lqtest::clock().advance(1.29);
  EXPECT_EQ(count(kTipViewTag), 1) << "the new tip gets its full second";
  lqtest::clock().advance(0.02);
  EXPECT_EQ(count(kTipViewTag), 0);
  hidLoadingView();
}

TEST_F(HUD, ToastIsCentredWrapsAndLeavesAfterOnePointEightSeconds) {
  // Fixed character sizes make the layout computable: 259 / 7 is 37 characters a line, so 100
  // split into 37 + 37 + 26. The label's x is (375 − 259) / 2 = 58. Its y centres the 51 points of
  // text, and its height is those 51 plus 30.
  kit::ScopedTextMeasurer fixed(std::make_shared<kit::FixedTextMeasurer>(0.5, 1.2));
  size_t before = window->subviews().size();
  showErrorTips(*window, std::string(100, 'x'));
  ASSERT_EQ(window->subviews().size(), before + 1);
  auto backdrop = window->subviews().back();
  EXPECT_EQ(backdrop->frame(), (kit::Rect{0, 0, 375, 667}));
  auto label = std::dynamic_pointer_cast<kit::Label>(backdrop->subviews().at(0));
  ASSERT_TRUE(label);
  // 100 characters of 7 points wrap into 3 lines of 17 points in 259 points.
  EXPECT_EQ(label->frame(), (kit::Rect{58, (667 - 51) / 2.0, 259, 81}));
  EXPECT_EQ(label->numberOfLines(), 0);
  lqtest::clock().advance(1.79);
  EXPECT_EQ(window->subviews().size(), before + 1);
  lqtest::clock().advance(0.02);
  EXPECT_EQ(window->subviews().size(), before) << "removed 1.8 s after it was shown";
}

TEST_F(HUD, LocationErrorsPickTheirToast) {
  kit::ScopedTextMeasurer fixed(std::make_shared<kit::FixedTextMeasurer>());
  // Reads the window's last subview, which is the newest toast, and gives an empty text when there
  // is no label.
  auto toastText = [&]() -> std::string {
    auto last = window->subviews().back();
    auto label = last->subviews().empty() ? nullptr : std::dynamic_pointer_cast<kit::Label>(last->subviews()[0]);
    return label ? label->text() : "";
  };
  size_t before = window->subviews().size();
  // In Core Location's error domain code 2 is a network failure and code 1 a denied permission, so
  // each gets its own advice.
  showLocationError(*window, kit::Error{"kCLErrorDomain", 2});
  EXPECT_EQ(toastText(), "定位失败,请检查您当前的网络情况");
  showLocationError(*window, kit::Error{"kCLErrorDomain", 1});
  EXPECT_EQ(toastText(), "定位失败,请在设置-隐私-定位服务中打开甲漆坊");
  size_t shown = window->subviews().size();
  EXPECT_EQ(shown, before + 2) << "toasts stack";
  // Another code, or no error at all, must add no toast; the count stays as it was.
  showLocationError(*window, kit::Error{"kCLErrorDomain", 18});
  showLocationError(*window, std::nullopt);
  EXPECT_EQ(window->subviews().size(), shown);
}

}  // namespace
