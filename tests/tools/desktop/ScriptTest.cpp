// The headless script mode: reading scripts, finding what a person sees, running the steps and
// settling between them.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "foundation/views/UIView+Tips.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/Keyboard.h"
#include "kit/controls/Label.h"
#include "kit/controls/PickerView.h"
#include "kit/controls/TextField.h"
#include "kit/core/Make.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/lists/ScrollView.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/views/GestureRecognizer.h"
#include "kit/views/Window.h"
#include "lq/HTTPClient.h"
#include "lq/Requests.h"
#include "support/LocalDate.h"
#include "support/LoopbackService.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "ui/routes/VZTryonRoutes.h"

namespace {

using apphost::parseScript;
using apphost::ScriptRunner;

// Checks the script mode from text to screen. parseScript turns a script into steps or an error
// naming the line, and ScriptRunner carries the steps out on a small navigation screen that the
// fixture puts in the key window. The fixture's run joins the two and keeps the runner, so a case
// can read its failure text, the screenshots in the output folder and the state of the controls.
// The last two cases call settle directly, to show what a step waits for before the next one acts.
TEST(ScriptParseTest, StepsCommentsAndTags) {
  std::string error;
  auto steps = parseScript(
      "# the tour\n"
      "\n"
      "tap 确定   # the button\n"
      "tap #12\n"
      "tap 10, 20\n"
      "swipe left 100,200\n"
      "wait 0.5\n"
      "type 13800138000\n"
      "screenshot home-1\n",
      &error);
  ASSERT_TRUE(steps) << error;
  ASSERT_EQ(steps->size(), 7u);
  EXPECT_EQ((*steps)[0].line, 3);
  EXPECT_EQ((*steps)[0].argument, "确定");
  // The # of a tag is kept, while the one before "the button" in the step above ended that step,
  // its trailing spaces dropped as well.
  EXPECT_EQ((*steps)[1].argument, "#12");
  EXPECT_EQ((*steps)[2].argument, "10, 20");
  EXPECT_EQ((*steps)[3].verb, "swipe");
  EXPECT_EQ((*steps)[6].line, 9);
}

TEST(ScriptParseTest, MalformedStepsNameTheirLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"jump 3", "line 1: unknown step \"jump\""},
      {"tap 1\n\nwait soon", "line 3: wait takes seconds"},
      {"wait -1", "line 1: wait takes seconds"},
      {"frames 0", "line 1: frames takes a count from 1 to 1000"},
      {"frames 2.5", "line 1: frames takes a count from 1 to 1000"},
      {"frames", "line 1: frames takes a count from 1 to 1000"},
      {"swipe sideways", "line 1: swipe takes up, down, left or right"},
      {"swipe up 12", "line 1: swipe's start is X,Y in points"},
      {"screenshot ../escape", "line 1: screenshot takes a name"},
      {"screenshot a/b", "line 1: screenshot takes a name"},
      {"expect", "line 1: expect needs a text"},
      {"back now", "line 1: back takes nothing"},
      {"clock 24:00", "line 1: clock takes a time of day HH:MM, or nothing"},
      {"clock 10pm", "line 1: clock takes a time of day HH:MM, or nothing"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseScript(c.script, &error)) << c.script;
    // Compares only the start of the message, so more text may follow the listed part.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave: " << error;
  }
}

// A navigation screen with a few controls, shown in the key window.
class ScriptRunTest : public ::testing::Test {
 protected:
  // Lays out what the cases look for: a counted button, two buttons of one title to make a tap
  // ambiguous, a hidden button that must not be found, a label and a text field. Cases that add
  // views of their own have to keep clear of these frames if they tap them.
  void SetUp() override {
    out = kit::fs::join(lqtest::sandboxRoot(), "shots");
    auto root = kit::make<kit::ViewController>();
    root->init();
    root->setTitle("首页");
    auto view = root->view();
    view->setBackgroundColor(kit::Color::whiteColor());
    ok = button("确定", {20, 100, 120, 44});
    // Title, tag and frame give three ways to tap this button. Its frame runs from 20 to 140
    // across and 100 to 144 down, so the point 80,122 is its centre.
    ok->setTag(7);
    ok->addTarget(
        this, [this] { ++okTaps; }, kit::ControlEventTouchUpInside);
    view->addSubview(ok);
    view->addSubview(button("重复", {20, 160, 120, 44}));
    view->addSubview(button("重复", {200, 160, 120, 44}));
    auto hidden = button("藏起来", {200, 100, 120, 44});
    hidden->setHidden(true);
    view->addSubview(hidden);
    auto label = kit::make<kit::Label>();
    label->initWithFrame({20, 220, 200, 30});
    label->setText("你好");
    view->addSubview(label);
    field = kit::make<kit::TextField>();
    field->initWithFrame({20, 270, 335, 40});
    field->setPlaceholder("手机号");
    view->addSubview(field);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(root);
    window = lqtest::keyWindow(nav);
  }
  // The runner looks at what is on the screen, so the window is taken off it before the next case
  // puts up its own.
  void TearDown() override { window->setHidden(true); }

  std::shared_ptr<kit::Button> button(const std::string& title, kit::Rect frame) {
    auto b = kit::make<kit::Button>();
    b->initWithFrame(frame);
    b->setTitle(title, kit::ControlStateNormal);
    b->setTitleColor(kit::Color::blackColor(), kit::ControlStateNormal);
    return b;
  }

  // Returns false both for a script that does not parse and for a step that fails; the first also
  // fails the test through EXPECT_TRUE. Each parsed script gets a new runner, so runner->failure()
  // tells of the latest one, while okTaps, the clock and the screen carry over from run to run.
  bool run(const std::string& script) {
    std::string error;
    auto steps = parseScript(script, &error);
    EXPECT_TRUE(steps) << error;
    if (!steps) return false;
    runner = std::make_unique<ScriptRunner>(lqtest::clock(), out);
    return runner->run(*steps);
  }

  std::string out;
  // Counts the taps on 确定 as long as the action added in SetUp is in place.
  int okTaps = 0;
  std::shared_ptr<kit::Button> ok;
  std::shared_ptr<kit::TextField> field;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
  // Outlives run so that a case can still ask it for the failure.
  std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunTest, StepsActOnWhatIsOnScreen) {
  ASSERT_TRUE(
      run("expect 首页\n"
          "expect 你好\n"
          "tap 确定\n"
          "tap #7\n"
          "tap 80,122\n"
          "tap 手机号\n"
          "type 138\n"
          "expect 138\n"
          "screenshot typed\n"))
      << runner->failure();
  // One tap each by title, tag and point. The field is tapped by its placeholder before "type",
  // which needs a field being edited.
  EXPECT_EQ(okTaps, 3);
  EXPECT_EQ(field->text(), "138");
  auto shot = kit::Image::imageWithContentsOfFile(kit::fs::join(out, "typed.png"));
  ASSERT_TRUE(shot);
  // 375x667 points at scale 2; the same factor turns points into pixels below.
  EXPECT_EQ(shot->pixelWidth(), 750);
  EXPECT_EQ(shot->pixelHeight(), 1334);
  // The system's keyboard panel is drawn in the keyboard's frame while the field is edited.
  const cv::Mat& px = kit::matOf(*shot);
  kit::Rect keyboard = kit::Keyboard::shared().frame();
  ASSERT_FALSE(keyboard.isEmpty());
  // NORM_INF is the largest difference of the four channels, so each may be off by 1: 218 passes
  // for 219, 217 does not.
  auto near = [](cv::Vec4b a, cv::Vec4b b) { return cv::norm(a, b, cv::NORM_INF) <= 1; };
  // Mat::at takes the row first. The samples lie 3 points below and 3 points above the panel's top
  // edge, in column 4, which is 2 points from the left.
  auto grey = px.at<cv::Vec4b>(static_cast<int>((keyboard.y() + 3) * 2), 4);
  EXPECT_TRUE(near(grey, {219, 214, 209, 255})) << grey;
  auto above = px.at<cv::Vec4b>(static_cast<int>((keyboard.y() - 3) * 2), 4);
  EXPECT_TRUE(near(above, {255, 255, 255, 255})) << "the screen's white above it: " << above;
}

// "clock" sets the phone's wall clock to a time of its day and back, leaving the timers' clock and
// the waits as they run.
TEST_F(ScriptRunTest, ClockSetsTheWallClocksTimeOfDayAndPutsItBack) {
  const double start = lqtest::localDate(2016, 3, 1, 9, 30);
  lqtest::clock().setDate(start);
  const double ticks = lqtest::clock().now();
  ASSERT_TRUE(run("clock 22:07\n")) << runner->failure();
  EXPECT_EQ(lqtest::clock().date(), lqtest::localDate(2016, 3, 1, 22, 7));
  EXPECT_EQ(lqtest::clock().now(), ticks);
  // The first script ended without a bare "clock", so the date still stands at 22:07 and is set
  // back by hand.
  lqtest::clock().setDate(start);
  ASSERT_TRUE(run("clock 22:07\nwait 60\nclock 0:05\nwait 30\nclock\n")) << runner->failure();
  // The waits add up to 60 + 30 = 90 seconds, so the bare "clock" gives 9:31:30: neither 9:30
  // again nor the 0:05:30 the script had set and waited to.
  EXPECT_EQ(lqtest::clock().date(), start + 90) << "the script's own clock, moved on by its waits";
}

// A picker draws its wheels' rows itself: "expect" finds the row a wheel rests on, not the others.
TEST_F(ScriptRunTest, ExpectFindsTheRowAPickersWheelRestsOn) {
  // Three rows titled 8:00, 9:00 and 10:00, since row 0 stands for 8.
  struct Hours : kit::PickerViewDataSource, kit::PickerViewDelegate {
    long numberOfComponentsInPickerView(kit::PickerView&) override { return 1; }
    long numberOfRowsInComponent(kit::PickerView&, long) override { return 3; }
    std::optional<std::string> titleForRow(kit::PickerView&, long row, long) override {
      return std::to_string(8 + row) + ":00";
    }
  };
  auto hours = std::make_shared<Hours>();
  auto picker = kit::make<kit::PickerView>();
  picker->initWithFrame({0, 400, 375, 162});
  picker->setDataSource(hours);
  picker->setDelegate(hours);
  // Row 1 is 9:00; it is chosen without animation, so the wheel rests on it at once.
  picker->selectRow(1, 0, false);
  nav->topViewController()->view()->addSubview(picker);
  EXPECT_TRUE(run("expect 9:00\n")) << runner->failure();
  EXPECT_FALSE(run("expect 8:00\n")) << "a row above the middle line is not the choice";
}

TEST_F(ScriptRunTest, BackPopsThePushedScreen) {
  auto pushed = kit::make<kit::ViewController>();
  pushed->init();
  pushed->setTitle("详情");
  nav->pushViewController(pushed, true);
  // The script starts right after an animated push, with no wait of its own.
  ASSERT_TRUE(run("expect 详情\nback\nexpect 你好\n")) << runner->failure();
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  // With nothing to pop, "back" is a failing step, not a silent one.
  EXPECT_FALSE(run("back\n")) << "the root screen has nowhere to go back to";
  EXPECT_EQ(runner->failure().rfind("line 1 (back): ", 0), 0u) << runner->failure();
}

TEST_F(ScriptRunTest, SettlingWaitsForAPictureBeingSavedToTheLibrary) {
  // The button's picture is written off the main thread; its completion says so on the screen.
  auto label = kit::make<kit::Label>();
  // Left without a text, so 已保存 can only come from the completion.
  label->initWithFrame({20, 320, 200, 30});
  nav->topViewController()->view()->addSubview(label);
  auto save = button("保存", {200, 220, 120, 44});
  save->addTarget(
      this,
      [label] {
        kit::PhotoLibrary::shared().writeImageDataToSavedPhotosAlbum(
            kit::fs::readFile(kit::fs::join(LACQUER_SOURCE_DIR, "resources/samples/hand-002.jpg")).value_or(""), "jpg",
            [label](auto url, auto) { label->setText(url ? "已保存" : "保存失败"); });
      },
      kit::ControlEventTouchUpInside);
  nav->topViewController()->view()->addSubview(save);
  // There is no wait between the two steps: the expect passes only if the tap's settling lasted
  // until the write was done and its completion had run.
  ASSERT_TRUE(run("tap 保存\nexpect 已保存\n")) << runner->failure();
}

TEST_F(ScriptRunTest, BackLeavesTheTryOnCameraAsItsOwnBackButtonDoes) {
  // The camera is the root of a stack presented over the page that opened it: no bar, no swipe.
  nav->topViewController()->presentViewController(VZRoutes::tryOnCamera(), false);
  ASSERT_TRUE(run("wait 2\nexpect 返回\nback\nwait 1\nexpect 你好\n")) << runner->failure();
  // The whole presented stack has to be gone, not only covered or emptied.
  EXPECT_FALSE(nav->topViewController()->presentedViewController());
}

// A screen pushed when something the step waited for came in (an answer, a posted call) is in place
// before the next step acts: a back right after it leaves it, not the screen under it.
TEST_F(ScriptRunTest, AScreenPushedAtTheEndOfAStepIsInPlaceForTheNext) {
  // A screen with its own back button on the bar, as the application's are.
  auto pushed = kit::make<VZBaseVC>();
  pushed->initWithShowBackButton(true);
  auto shown = kit::make<kit::Label>();
  shown->initWithFrame({20, 200, 200, 30});
  shown->setText("充值成功");
  pushed->view()->addSubview(shown);
  auto later = button("稍后", {200, 220, 120, 44});
  // The push is posted, so it happens after the tap's own action has returned. The tap step has to
  // settle past the posted call and the animated push, or "back" would act too early.
  later->addTarget(
      this, [this, pushed] { kit::RunLoop::main().post([this, pushed] { nav->pushViewController(pushed, true); }); },
      kit::ControlEventTouchUpInside);
  nav->topViewController()->view()->addSubview(later);
  ASSERT_TRUE(run("tap 稍后\nexpect 充值成功\nback\nexpect 你好\n")) << runner->failure();
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// The sheet lies over a pushed screen, so there are two things to leave. The first "back" must
// take only the sheet, with the screen still on top of the stack; the second then pops the screen.
TEST_F(ScriptRunTest, BackClosesThePayPasswordSheetBeforeItLeavesTheScreen) {
  auto pushed = kit::make<kit::ViewController>();
  pushed->init();
  pushed->setTitle("在线支付");
  nav->pushViewController(pushed, false);
  auto sheet = kit::make<VZBalancePayPasswordView>();
  sheet->initWithFrame(window->bounds(), 12345, std::string("10.00"));
  sheet->showBalancePayPasswordView();
  ASSERT_TRUE(run("expect 请输入支付密码\nback\nwait 1\n")) << runner->failure();
  EXPECT_FALSE(sheet->superview()) << "the sheet is cancelled";
  EXPECT_EQ(nav->topViewController(), pushed) << "the screen under it stays";
  ASSERT_TRUE(run("back\nwait 1\nexpect 你好\n")) << runner->failure();
}

// A screen under a hidden bar, all of it a pager that scrolls sideways, with the swipe allowed or not.
class PagerScreen : public kit::ViewController, public kit::GestureRecognizerDelegate {
 public:
  // Asked anew for each swipe, so a case can change it between two runs on the same screen.
  bool allowsSwipe = true;
  void viewDidLoad() override {
    kit::ViewController::viewDidLoad();
    auto pager = kit::make<kit::ScrollView>();
    pager->initWithFrame(view()->bounds());
    pager->setPagingEnabled(true);
    // Three pages wide and one page high: the pager has room to scroll sideways and could take a
    // drag meant for the pop gesture.
    pager->setContentSize({view()->bounds().width() * 3, view()->bounds().height()});
    view()->addSubview(pager);
  }
  // By now the screen is in its stack, so navigationController() can be used. It makes itself the
  // delegate of the stack's pop gesture, which is how gestureRecognizerShouldBegin comes to be
  // asked.
  void viewWillAppear(bool animated) override {
    kit::ViewController::viewWillAppear(animated);
    navigationController()->setNavigationBarHidden(true, false);
    navigationController()->interactivePopGestureRecognizer()->setDelegate(
        std::dynamic_pointer_cast<kit::GestureRecognizerDelegate>(self<kit::ViewController>()));
  }
  bool gestureRecognizerShouldBegin(kit::GestureRecognizer&) override { return allowsSwipe; }
};

// With no bar there is no back button to press, so "back" depends on the swipe. When the screen
// refuses the swipe the step still succeeds and the stack is unchanged, unlike "back" on the root
// screen, which fails. When it is allowed, exactly one screen goes.
TEST_F(ScriptRunTest, BackUnderAHiddenBarPopsOnceWhereTheScreenAllowsTheSwipe) {
  auto pager = kit::make<PagerScreen>();
  pager->init();
  nav->pushViewController(pager, false);
  pager->allowsSwipe = false;
  ASSERT_TRUE(run("back\nwait 1\n")) << runner->failure();
  EXPECT_EQ(nav->topViewController(), pager) << "the screen keeps the swipe from popping it";
  pager->allowsSwipe = true;
  ASSERT_TRUE(run("back\nwait 1\n")) << runner->failure();
  EXPECT_EQ(nav->viewControllers().size(), 1u) << "one back, though the pager would take a drag";
}

TEST_F(ScriptRunTest, AFailingStepStopsAtItsLineWithItsPicture) {
  struct Case {
    const char* step;
    const char* reason;
  } cases[] = {
      {"tap 不存在", "nothing on the screen shows \"不存在\""},
      {"tap 藏起来", "nothing on the screen shows \"藏起来\""},
      {"tap 重复", "2 views show \"重复\""},
      {"tap #99", "no visible view has the tag #99"},
      {"expect 再见", "nothing on the screen shows \"再见\""},
      {"type 你", "no text field is being edited"},
  };
  for (const auto& c : cases) {
    // The count belongs to the fixture and would otherwise add up over the rows.
    okTaps = 0;
    EXPECT_FALSE(run(std::string("tap 确定\n# then\n") + c.step + "\ntap 确定\n")) << c.step;
    EXPECT_EQ(runner->failure(), std::string("line 3 (") + c.step + "): " + c.reason);
    EXPECT_EQ(okTaps, 1) << "the steps after the failing one do not run";
    EXPECT_TRUE(kit::fs::exists(kit::fs::join(out, "failed-3.png"))) << c.step;
    // Each row writes the same file name, so a picture left behind would satisfy the next row's
    // check.
    kit::fs::remove(kit::fs::join(out, "failed-3.png"));
  }
}

// A tip or a toast is on every screenshot of its time, as a person sees it for that time, while
// the screen animates without end beneath it (a spinner): settling moves the clock on for the
// animations, never past a tip's time; the script's waits take it off.
TEST_F(ScriptRunTest, ATipIsOnTheScreenshotsOfItsTime) {
  auto spinner = kit::make<kit::View>();
  spinner->initWithFrame({300, 20, 20, 20});
  nav->topViewController()->view()->addSubview(spinner);
  kit::View::animateWithDuration(
      0.5, 0, kit::ViewAnimationOptionRepeat, [spinner] { spinner->setAlpha(0.5); }, nullptr);
  struct Case {
    const char* what;
    std::function<void()> show;
    kit::Point inside;  // a point of the tip's dark ground, in points
  };
  const std::vector<Case> cases = {
      {"the HUD's tip", [this] { showErrorTip(*nav->topViewController(), "系统繁忙,请稍侯再试!"); }, {120, 320}},
      {"the window's toast", [this] { showErrorTips(*ok, "定位失败,请检查您当前的网络情况"); }, {62, 345}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the counting action from SetUp and, on the second row, the first row's tip, so that a
    // tap shows only this row's.
    ok->removeTarget(this);
    ok->addTarget(this, c.show, kit::ControlEventTouchUpInside);
    // By the script's waits the pictures come 0, 0.3, 0.9 and 1.9 seconds after the tap. The tip
    // must be on the first three and gone from the last.
    ASSERT_TRUE(
        run("tap 确定\nscreenshot tip-0\nwait 0.3\nscreenshot tip-1\nwait 0.6\nscreenshot tip-2\n"
            "wait 1\nscreenshot tip-3\n"))
        << runner->failure();
    for (const char* shot : {"tip-0", "tip-1", "tip-2", "tip-3"}) {
      auto image = kit::Image::imageWithContentsOfFile(kit::fs::join(out, std::string(shot) + ".png"));
      ASSERT_TRUE(image) << shot;
      // Points become pixels at scale 2, row first: the point 120,320 is read at row 640, column
      // 240.
      const cv::Vec4b px = kit::matOf(*image).at<cv::Vec4b>(int(c.inside.y * 2), int(c.inside.x * 2));
      // Only three channels count, the fourth being left out. The screen's white is 255 in each,
      // well above 160, so it cannot pass for the tip.
      const bool dark = px[0] < 160 && px[1] < 160 && px[2] < 160;
      EXPECT_EQ(dark, std::string(shot) != "tip-3") << shot << " " << px;
    }
  }
}

TEST_F(ScriptRunTest, SettlingWaitsForRequestsInFlight) {
  lqtest::LoopbackService service;
  service.on("slow", {200, R"({"code":"1"})", "application/json", {}, 0.2});
  lq::HTTPClient client;
  bool answered = false;
  lq::HTTPRequest request;
  request.url = service.baseUrl() + "slow";
  client.send(request, lq::ResponseReader::json(), [&](const lq::HTTPResult&) { answered = true; });
  // Makes sure the request is still open when settling begins; answered earlier, it would prove
  // nothing. The count covers the process, hence "at least".
  EXPECT_GE(lq::requests::inFlight(), 1u);
  ScriptRunner settleOnly(lqtest::clock(), out);
  ASSERT_TRUE(settleOnly.settle());
  // Set by the completion itself, so settle returned after the answer was handled, not merely
  // received.
  EXPECT_TRUE(answered);
  EXPECT_EQ(lq::requests::inFlight(), 0u);
}

// Work on a queue, which a page's results wait for (the looks' previews are rendered one after
// another so), holds the step until it has run.
TEST_F(ScriptRunTest, SettlingWaitsForBackgroundWork) {
  auto queue = kit::Queue::serial("test.settling");
  std::promise<void> release;
  // The task blocks until the promise is set, so the test decides when the queue falls idle.
  // share() gives a future that can be copied along with the closure, which a plain std::future
  // cannot.
  queue->async([gate = release.get_future().share()] { gate.wait(); });
  EXPECT_FALSE(kit::Queue::allIdle());
  ScriptRunner settleOnly(lqtest::clock(), out);
  // With a bound of 0.2 settle gives up and returns false while the task is blocked, instead of
  // waiting for it without end.
  EXPECT_FALSE(settleOnly.settle(0.2)) << "a task still waiting is not settled";
  // Has to come before the second settle, as nothing else lets the task finish.
  release.set_value();
  ASSERT_TRUE(settleOnly.settle());
  EXPECT_TRUE(kit::Queue::allIdle());
}

}  // namespace
