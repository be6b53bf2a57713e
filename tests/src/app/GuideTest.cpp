/*
 * Checks a second guide, one with a timer, an enter button and an identifier report, from being
 * shown to being torn down. Showing it sends a form to a loopback service, so the fixture sets up
 * the service address, signing key and answer first. Flicks and taps go in as simulated input, and
 * the test clock then carries paging, the closing fade and the timer forward. Completion is
 * observed through a notification that the fixture counts, while weak pointers and the timer's
 * validity show when the guide has really gone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/DRDynamicSlideShow.h"
#include "app/VZGuideVC.h"
#include "common/SDKCallLog.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/PageControl.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "lq/DeviceIdentifier.h"
#include "service/session/CHKeychain.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using nlohmann::json;

class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lqtest::useEnvironment({{"onLineApi", service.baseUrl()}});
    lqtest::useSigningKey();
    // The answer has to be in place before a guide is shown, because the report goes out without
    // further action by the test.
    service.onJson("adj/adactive", R"({"code":"1"})");
    window = lqtest::keyWindow();
    // The callback captures this fixture, so TearDown must remove the observer before the fixture
    // is destroyed.
    kit::NotificationCenter::defaultCenter().addObserver(this, VZGuideVC::kGuideCompleteNotification,
                                                         [this](const kit::Notification&) { ++completions; });
  }
  void TearDown() override {
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    // A guide still on the window lives on its timer until it leaves the window.
    const auto shown = window->subviews();
    for (const auto& view : shown) view->removeFromSuperview();
  }

  std::shared_ptr<VZGuideVC> showGuide() {
    auto guide = kit::make<VZGuideVC>();
    guide->init();
    guide->show();
    return guide;
  }
  // A flick to the next page, then the deceleration comes to rest.
  static void flick(const std::shared_ptr<DRDynamicSlideShow>& show, double direction = 1) {
    // A negative x pulls the content left and brings in the next page; a direction of -1 flips
    // both pairs, giving 120 and 1000, and goes back one page.
    show->dragForTests({-120 * direction, 0}, {-1000 * direction, 0});
    lqtest::clock().advance(1);
  }
  // Waits for the report to arrive and returns just the two fields under test, taken from the
  // latest request. EXPECT is used because ASSERT can't be used in a function that returns a
  // value.
  json reportForm() {
    EXPECT_TRUE(lqtest::runUntil([&] { return service.requestCount("/adj/adactive") > 0; }, 10));
    auto r = service.requests().back();
    return json{{"idfa", r.field("idfa")}, {"openudid", r.field("openudid")}};
  }
  // The stored item and the key inside it are both built from the bundle identifier, so an
  // identifier of "a.b" gives "a.b.idfa.name" and "a.b.idfa.value".
  static std::string itemName() { return kit::Bundle::main().identifier() + ".idfa.name"; }
  static std::string valueKey() { return kit::Bundle::main().identifier() + ".idfa.value"; }

  lqtest::LoopbackService service;
  std::shared_ptr<kit::Window> window;
  int completions = 0;
};

TEST_F(GuideTest, PicturesAndPlacesFollowThePixelMode) {
  struct Case {
    kit::Size points;
    double scale;
    kit::Size pictureSize;  // in points: the 640 × 960 set is "@2x"
    double holderFromBottom, dotsFromBottom;
  };
  // The two taller screens share one picture set and the same distances; the 480-point screen has
  // its own.
  const Case cases[] = {
      {{375, 667}, 2, {750, 1334}, 145, 35},
      {{320, 568}, 2, {750, 1334}, 145, 35},
      {{320, 480}, 2, {320, 480}, 110, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points.height);
    kit::ScopedScreen screen(c.points, c.scale);
    auto guide = showGuide();
    for (const auto& picture :
         {guide->firstImageView(), guide->secondImageView(), guide->thirdImageView(), guide->lacquerIcon()}) {
      ASSERT_TRUE(picture->image());
      EXPECT_EQ(picture->image()->size(), c.pictureSize);
      // The view fills the screen whatever the picture's size, so on the first screen a picture
      // 750 points wide is shown in a frame 375 wide.
      EXPECT_EQ(picture->frame(), (kit::Rect{0, 0, c.points.width, c.points.height}));
    }
    const kit::Rect holder = guide->enterButton()->superview()->frame();
    // The holder is centred on the fourth page in slide show coordinates: at 375 × 667, x is 1125
    // + 100 = 1225 and y is 667 - 145 = 522.
    EXPECT_EQ(holder, (kit::Rect{3 * c.points.width + (c.points.width - 175) / 2, c.points.height - c.holderFromBottom,
                                 175, 37}));
    EXPECT_EQ(guide->pageControl()->frame(), (kit::Rect{0, c.points.height - c.dotsFromBottom, c.points.width, 20}));
    EXPECT_EQ(guide->slideShow()->numberOfPages(), 4);
    // Later subviews are drawn on top, so this order keeps the dots visible over the slides.
    EXPECT_EQ(guide->view()->subviews().front(), guide->slideShow());
    EXPECT_EQ(guide->view()->subviews().back(), guide->pageControl());
    EXPECT_TRUE(guide->pageControl()->pageIndicatorImage());
    guide->view()->removeFromSuperview();
  }
}

TEST_F(GuideTest, EnterButtonAndDotsFollowThePageAtRestAndTapsDoNotTurnPages) {
  auto guide = showGuide();
  auto show = guide->slideShow();
  kit::input::tap(kit::Point{100, 100});
  lqtest::clock().advance(1);
  EXPECT_EQ(show->currentPage(), 0);

  // Two flicks come to rest on index 2, one short of the last page, where the button must still be
  // hidden.
  flick(show);
  flick(show);
  EXPECT_EQ(guide->pageControl()->currentPage(), 2);
  EXPECT_EQ(guide->enterButton()->alpha(), 0);
  flick(show);
  EXPECT_EQ(show->currentPage(), 3);
  EXPECT_EQ(guide->pageControl()->currentPage(), 3);
  EXPECT_EQ(guide->enterButton()->alpha(), 1);
  flick(show, -1);
  EXPECT_EQ(guide->pageControl()->currentPage(), 2);
  EXPECT_EQ(guide->enterButton()->alpha(), 0);
}

TEST_F(GuideTest, EnterClosesTheGuideAndPostsCompletionOnceAfterThreeAndAHalfSeconds) {
  auto guide = showGuide();
  auto timer = guide->timer();
  ASSERT_TRUE(timer->isValid());
  EXPECT_FALSE(GlobalDataModel::sharedInstance()->isCompleteUserGuide());
  std::weak_ptr<VZGuideVC> weak = guide;
  // Held separately so that its superview can still be checked after the guide itself is gone.
  auto view = guide->view();
  // Drops the test's own reference; from here the guide is reached through the weak pointer, which
  // shows who else keeps it alive.
  guide.reset();
  lqtest::clock().advance(12);  // the timer keeps the guide alive
  ASSERT_FALSE(weak.expired());

  // The button sits on page index 3, so three flicks are needed before it can be tapped.
  for (int i = 0; i < 3; ++i) flick(weak.lock()->slideShow());
  kit::input::tap(weak.lock()->enterButton());
  kit::input::tap(weak.lock()->enterButton());  // a second tap changes nothing
  lqtest::clock().advance(3.4);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(view->superview(), window);
  lqtest::clock().advance(0.2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_FALSE(timer->isValid());
  // Time enough for a late second notification to show up, and for the last reference to the guide
  // to be released.
  lqtest::clock().advance(10);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(weak.expired());
}

TEST_F(GuideTest, InterruptedFinalFadeStillTearsTheGuideDown) {
  auto guide = showGuide();
  auto view = guide->view();
  // Called directly, so there is no need to page to the button first.
  guide->enterAction();
  lqtest::clock().advance(2);
  kit::View::animateWithDuration(0.5, [view] { view->setAlpha(0.5); });  // replaces the fade
  // Just 2.1 seconds have passed, less than the usual three and a half: replacing the fade ends it
  // early, and the teardown must follow from that end as well.
  lqtest::clock().advance(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_FALSE(guide->timer()->isValid());
}

TEST_F(GuideTest, LeavingTheWindowStopsTheTimer) {
  // The test still holds the guide here, so the timer is stopped by leaving the window and not by
  // the guide's destruction.
  auto guide = showGuide();
  guide->view()->removeFromSuperview();
  EXPECT_FALSE(guide->timer()->isValid());
  EXPECT_EQ(completions, 0);
}

TEST_F(GuideTest, ReportsAFreshIdentifierAndStoresIt) {
  auto guide = showGuide();
  const std::string idfa = kit::Application::sharedApplication().advertisingIdentifier();
  // Waiting for the report first also gives the guide time to have stored the identifier that the
  // next check reads.
  EXPECT_EQ(reportForm(), (json{{"idfa", idfa}, {"openudid", lq::DeviceIdentifier::value()}}));
  EXPECT_EQ(CHKeychain::loadPropertyDataWithPropertyName(itemName()), (json{{valueKey(), idfa}}));
  int events = 0;
  // Each comparison adds 0 or 1, so just the calls with exactly this one argument are counted.
  for (const auto& c : SDKCallLog::shared().callsOf("MobClick"))
    events += c.arguments == std::vector<std::string>{"enterintroductpage"};
  EXPECT_EQ(events, 1);
}

TEST_F(GuideTest, ReportsTheStoredIdentifierInUpperCase) {
  // Stored before the guide is shown, so that it finds this value instead of taking a fresh one.
  CHKeychain::saveUserDataWithPropertyName(itemName(), json{{valueKey(), "ab12-cd"}});
  auto guide = showGuide();
  EXPECT_EQ(reportForm()["idfa"], "AB12-CD");
  // Upper case applies to the report alone; the stored text keeps its original case.
  EXPECT_EQ(CHKeychain::loadPropertyDataWithPropertyName(itemName()), (json{{valueKey(), "ab12-cd"}}));
}

}  // namespace
