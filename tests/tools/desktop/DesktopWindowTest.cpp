// The desktop host's real window (run on a virtual display): SDL events pushed into it become
// kit's touches and typing, and what it presents is the host's frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <opencv2/core.hpp>

#include "app/AppSession.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/DesktopWindow.h"
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "kit/controls/Button.h"
#include "kit/controls/TextField.h"
#include "kit/core/Make.h"
#include "kit/graphics/ImageCV.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/ViewController.h"
#include "kit/views/Input.h"
#include "kit/views/PinchGestureRecognizer.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using apphost::DesktopWindow;

// Pumps the window until the condition holds, within a real-time bound.
bool pumpUntil(DesktopWindow& host, const std::function<bool()>& pred, double seconds = 5) {
  // The bound runs on the real steady clock, since the manual clock stands still unless a test
  // moves it. The condition is checked after each pump, so one that never holds simply pumps for
  // the whole time.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    host.pump();
    if (pred()) return true;
  }
  return false;
}

// Waits for the next frame the window draws.
bool nextFrame(DesktopWindow& host) {
  // The count is read before pumping, so a frame drawn earlier does not satisfy the wait.
  auto before = host.framesDrawn();
  return pumpUntil(host, [&] { return host.framesDrawn() > before; });
}

// Counts the delegate calls. Returning false from textFieldShouldReturn comes after the increment,
// through the comma operator.
struct Recorder : kit::TextFieldDelegate, kit::ScrollViewDelegate {
  int returns = 0, dragsBegun = 0, dragsEnded = 0;
  bool textFieldShouldReturn(kit::TextField&) override { return ++returns, false; }
  void scrollViewWillBeginDragging(kit::ScrollView&) override { ++dragsBegun; }
  void scrollViewDidEndDragging(kit::ScrollView&, bool) override { ++dragsEnded; }
};

// Opens a real host window for each test. The helpers queue SDL events, and nothing reaches kit
// until the host pumps: click, key, wheel and mouseDrag pump themselves, while push and mouse only
// queue.
class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<DesktopWindow>(session);
    std::string error;
    ASSERT_TRUE(host->open(&error)) << error;
  }
  // The kit window is hidden and leftover touches are dropped while the host still exists.
  // `window` stays null in tests that build their own ScrollScene.
  void TearDown() override {
    if (window) window->setHidden(true);
    kit::input::resetTouches();
    host.reset();
  }

  // SDL events in the window's pixels (the phone's points at scale 2, zoom 1).
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Converts points to window pixels by doubling and truncating: (187, 550) becomes (374, 1100),
  // and positions on half points stay exact. A motion event reports the left button as held, so it
  // reads as part of a drag.
  void mouse(Uint32 type, kit::Point p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = host->windowID();
      e.motion.x = static_cast<int>(p.x * 2), e.motion.y = static_cast<int>(p.y * 2);
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = host->windowID();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(p.x * 2), e.button.y = static_cast<int>(p.y * 2);
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
    }
    push(e);
  }
  // Press and release are queued together and handled by one pump, with no clock time between
  // them.
  void click(kit::Point p) {
    mouse(SDL_MOUSEBUTTONDOWN, p);
    mouse(SDL_MOUSEBUTTONUP, p);
    host->pump();
  }
  void key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = host->windowID();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = k;
    push(e);
    host->pump();
  }
  // The event carries the amount twice: `y` loses any fraction in the cast, `preciseY` keeps it.
  void wheel(kit::Point p, float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = host->windowID();
    e.wheel.y = static_cast<int>(dy), e.wheel.preciseY = dy;
    e.wheel.mouseX = static_cast<int>(p.x * 2), e.wheel.mouseY = static_cast<int>(p.y * 2);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(e);
    host->pump();
  }
  // A drag of the mouse in equal steps, the clock moving between them; the button comes up
  // `releaseAfter` seconds after the last move.
  void mouseDrag(kit::Point from, kit::Point to, int steps, double seconds, double releaseAfter = 0) {
    // Each move is pumped right after the clock advances, so it is handled at its own time. With 8
    // steps in 0.12 s, a drag from y 550 to 250 moves 37.5 points every 15 ms.
    mouse(SDL_MOUSEBUTTONDOWN, from);
    host->pump();
    for (int i = 1; i <= steps; ++i) {
      lqtest::clock().advance(seconds / steps);
      mouse(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
      host->pump();
    }
    // This pause has no movement in it, so a long one leaves the finger at rest before the button
    // comes up.
    lqtest::clock().advance(releaseAfter);
    mouse(SDL_MOUSEBUTTONUP, to);
    host->pump();
  }

  // Declared before `host`, which is constructed with it, so the session is also destroyed after
  // the host.
  apphost::AppSession session{apphost::HostOptions{}};
  std::unique_ptr<DesktopWindow> host;
  std::shared_ptr<kit::Window> window;
};

// Two tabs of navigation screens; the second has a text field.
class DesktopWindowTabsTest : public DesktopWindowTest {
 protected:
  // The host window is opened first, then the controller is built and shown. The two roots get
  // different background colours so that a change of tab is visible in the frame's pixels.
  void SetUp() override {
    DesktopWindowTest::SetUp();
    std::vector<std::shared_ptr<kit::ViewController>> tabs;
    std::vector<TesselTabImages> images;
    for (int i = 0; i < 2; ++i) {
      auto root = kit::make<kit::ViewController>();
      root->init();
      root->view()->setBackgroundColor(i == 0 ? kit::Color::hex(0xF4D4DC) : kit::Color::hex(0xD4E4F4));
      auto nav = kit::make<CustomNavigationCtlViewController>();
      nav->initWithRootViewController(root);
      navs.push_back(nav);
      tabs.push_back(nav);
      images.push_back(
          {{"Default", kit::Image::imageNamed("tishi_bg1")}, {"Seleted", kit::Image::imageNamed("tishi_bg2")}});
    }
    field = kit::make<kit::TextField>();
    field->initWithFrame({20, 120, 335, 40});
    field->setBackgroundColor(kit::Color::whiteColor());
    field->setDelegate(recorder);
    navs[1]->viewControllers().front()->view()->addSubview(field);
    controller = kit::make<TesselTabBarController>();
    controller->initWithViewControllers(tabs, images);
    window = lqtest::keyWindow(controller);
  }

  // Gives the centre in the window's points, which is what click expects; `at` throws for a tab
  // that does not exist.
  kit::Point tabCentre(size_t i) {
    auto b = controller->tabBar()->buttons().at(i);
    return b->convertRect(b->bounds(), nullptr).center();
  }

  std::vector<std::shared_ptr<CustomNavigationCtlViewController>> navs;
  std::shared_ptr<TesselTabBarController> controller;
  std::shared_ptr<kit::TextField> field;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

cv::Mat pixels(const kit::ImagePtr& image) {
  return image ? kit::matOf(*image) : cv::Mat();
}

// Whether two frames differ within a band of the screen (points, at scale 2).
bool differIn(const kit::ImagePtr& a, const kit::ImagePtr& b, double top, double bottom) {
  // The band covers the full width, in pixels: points 618 to 667 become rows 1236 to 1333. The
  // infinity norm is the largest single channel difference, so one changed pixel is enough.
  cv::Rect band(0, static_cast<int>(top * 2), pixels(a).cols, static_cast<int>((bottom - top) * 2));
  return cv::norm(pixels(a)(band), pixels(b)(band), cv::NORM_INF) > 0;
}

TEST_F(DesktopWindowTabsTest, ClickOnATabSelectsItAndThePresentedPixelsAreTheHostsFrame) {
  ASSERT_TRUE(nextFrame(*host));
  auto before = host->lastFrame();
  // Read before the click, because click pumps and may already draw the new frame.
  auto frames = host->framesDrawn();
  click(tabCentre(1));
  EXPECT_EQ(controller->selectedIndex(), 1u);
  EXPECT_TRUE(field->window() != nullptr) << "the second tab's screen is shown";
  ASSERT_TRUE(pumpUntil(*host, [&] { return host->framesDrawn() > frames; }));
  auto after = host->lastFrame();
  EXPECT_TRUE(differIn(before, after, 667 - 49, 667)) << "the tab bar shows the new selection";
  EXPECT_TRUE(differIn(before, after, 64, 667 - 49)) << "the content is the other screen";

  auto presented = host->readWindowPixels();
  ASSERT_TRUE(presented);
  ASSERT_EQ(pixels(presented).size(), pixels(after).size());
  // Allows each channel of each pixel to be off by one level at most.
  EXPECT_LE(cv::norm(pixels(presented), pixels(after), cv::NORM_INF), 1);
}

TEST_F(DesktopWindowTabsTest, TypingComposesThroughTheInputMethodAndEscapeGoesBack) {
  click(tabCentre(1));
  click(field->convertRect(field->bounds(), nullptr).center());
  ASSERT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(host->isTextInputOn());

  // Plays an input method at work: the editing event puts provisional text in the field, which
  // shows up as the marked range over both letters.
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  e.edit.windowID = host->windowID();
  SDL_strlcpy(e.edit.text, "ni", sizeof e.edit.text);
  e.edit.start = 2;
  push(e);
  host->pump();
  EXPECT_EQ(field->text(), "ni");
  EXPECT_EQ(field->markedTextRange(), (kit::Range{0, 2}));
  key(SDLK_RETURN);
  EXPECT_EQ(recorder->returns, 0) << "Return belongs to the input method while it composes";

  // Clearing the event first keeps the editing data out of the new one, as SDL_Event is a union.
  // The committed character replaces the marked "ni" and ends the composition, so the next Return
  // reaches the delegate.
  e = {};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = host->windowID();
  SDL_strlcpy(e.text.text, "你", sizeof e.text.text);
  push(e);
  host->pump();
  EXPECT_EQ(field->text(), "你");
  EXPECT_FALSE(field->markedTextRange().has_value());

  key(SDLK_RETURN);
  EXPECT_EQ(recorder->returns, 1);

  // Pushed without animation, so the stack holds two screens at once and Escape has one to pop.
  // The second on the clock afterwards gives the pop time to finish.
  auto pushed = kit::make<kit::ViewController>();
  pushed->init();
  navs[1]->pushViewController(pushed, false);
  ASSERT_EQ(navs[1]->viewControllers().size(), 2u);
  key(SDLK_ESCAPE);
  lqtest::clock().advance(1);
  host->pump();
  EXPECT_EQ(navs[1]->viewControllers().size(), 1u);
  EXPECT_FALSE(host->isTextInputOn()) << "no text input is first responder any more";
}

TEST_F(DesktopWindowTabsTest, NothingMovingDrawsNoFrameWhileTheClockRuns) {
  ASSERT_TRUE(nextFrame(*host));
  // Lets frames still due from the start be drawn before the count is taken; the condition never
  // holds, so the result is ignored.
  pumpUntil(
      *host, [] { return false; }, 0.1);
  auto frames = host->framesDrawn();
  // Thirty seconds pass on the manual clock, with a pump after each, so anything still scheduled
  // on it has the chance to ask for a frame.
  for (int i = 0; i < 30; ++i) {
    lqtest::clock().advance(1);
    host->pump();
  }
  pumpUntil(
      *host, [] { return false; }, 0.1);
  EXPECT_EQ(host->framesDrawn(), frames);
  // A change on screen draws again.
  field->setBackgroundColor(kit::Color::redColor());
  EXPECT_TRUE(pumpUntil(*host, [&] { return host->framesDrawn() > frames; }));
}

// A screen holding one scroll view over the whole window.
struct ScrollScene {
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::ScrollView> scroll;

  // The paging content is five pages wide, 1875 points, and exactly as high as the view; the list
  // is 5000 points high and scrolls vertically.
  explicit ScrollScene(bool paging) {
    auto vc = kit::make<kit::ViewController>();
    vc->init();
    scroll = kit::make<kit::ScrollView>();
    scroll->initWithFrame({0, 0, 375, 667});
    scroll->setPagingEnabled(paging);
    scroll->setContentSize(paging ? kit::Size{375 * 5, 667} : kit::Size{375, 5000});
    vc->view()->addSubview(scroll);
    window = lqtest::keyWindow(vc);
  }
  // Takes the window off the screen, so one scene's window does not stay up for the next.
  ~ScrollScene() { window->setHidden(true); }
  // Lets the deceleration run out on the clock.
  void settle() {
    // Stops as soon as the deceleration ends, or after 600 steps, ten seconds of clock time.
    // Advancing the clock is enough to drive it, without pumping the host.
    for (int i = 0; i < 600 && scroll->isDecelerating(); ++i) lqtest::clock().advance(1.0 / 60);
  }
};

TEST_F(DesktopWindowTest, MouseDragEndsWhereTheScrollViewDeceleratesForTheSameTouches) {
  for (bool paging : {false, true}) {
    SCOPED_TRACE(paging ? "paging" : "list");
    kit::Point from = paging ? kit::Point{300, 300} : kit::Point{187, 550};
    kit::Point to = paging ? kit::Point{120, 300} : kit::Point{187, 250};
    // What kit decides for the touches…
    kit::Point expected;
    {
      // The reference run feeds touches straight to kit, with the steps and times mouseDrag uses.
      // The enclosing block ends this scene before the second one is built.
      ScrollScene scene(paging);
      auto id = kit::input::touchDown(from, scene.window);
      for (int i = 1; i <= 8; ++i) {
        lqtest::clock().advance(0.12 / 8);
        kit::input::touchMove(id, {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
      }
      kit::input::touchUp(id);
      scene.settle();
      expected = scene.scroll->contentOffset();
    }
    // …and what the mouse does through the window.
    ScrollScene scene(paging);
    // The steps are 22.5 or 37.5 points, which is 45 or 75 whole pixels, so the conversion in
    // mouse loses nothing and the offsets can be compared this closely.
    mouseDrag(from, to, 8, 0.12);
    scene.settle();
    // Without this, two runs that both failed to scroll would agree and pass.
    EXPECT_NE(expected, (kit::Point{0, 0})) << "the drag moved the content";
    // The same touches at other clock times: equal but for rounding.
    EXPECT_NEAR(scene.scroll->contentOffset().x, expected.x, 1e-6);
    EXPECT_NEAR(scene.scroll->contentOffset().y, expected.y, 1e-6);
  }
}

TEST_F(DesktopWindowTest, AFastDragReleasedOnTheMoveFlingsAndOneHeldStillStops) {
  struct Case {
    const char* name;
    double releaseAfter;
    bool flings;
  };
  // Only the pause before release differs between the cases; the drag itself is the same 300
  // points in 0.12 s.
  const Case cases[] = {
      {"released in the next frame", 1.0 / 60, true},
      {"released a little later", 0.05, true},
      {"held still, then released", 0.3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollScene scene(false);
    mouseDrag({187, 550}, {187, 250}, 8, 0.12, c.releaseAfter);
    // Checked before settle, which runs the deceleration out.
    EXPECT_EQ(scene.scroll->isDecelerating(), c.flings);
    scene.settle();
    if (c.flings)
      EXPECT_GT(scene.scroll->contentOffset().y, 600) << "the content goes on well past the 300 points dragged";
    else
      EXPECT_DOUBLE_EQ(scene.scroll->contentOffset().y, 300);
  }
}

TEST_F(DesktopWindowTest, WheelScrollsAsAShortDragAndCtrlWheelPinches) {
  ScrollScene scene(false);
  auto recorder = std::make_shared<Recorder>();
  scene.scroll->setDelegate(recorder);
  // Two notches give 80 points, so 40 each, and the single event makes one complete drag with its
  // begin and end.
  wheel({187, 300}, -2);  // towards the user: the content moves up
  EXPECT_EQ(scene.scroll->contentOffset(), (kit::Point{0, 80}));
  EXPECT_EQ(recorder->dragsBegun, 1);
  EXPECT_EQ(recorder->dragsEnded, 1);

  auto pinch = kit::make<kit::PinchGestureRecognizer>();
  // Starts at 0, so the check for more than 1.05 also fails if the recognizer never calls back.
  double scale = 0;
  pinch->initWithTarget(
      this, [&](kit::GestureRecognizer& gr) { scale = static_cast<kit::PinchGestureRecognizer&>(gr).scale(); });
  scene.scroll->addGestureRecognizer(pinch);
  // SDL's wheel event has no field for modifier keys, so Ctrl is set in SDL's global state. It
  // must be set before wheel, which pumps at once, and cleared afterwards so that it does not
  // reach later events.
  SDL_SetModState(KMOD_LCTRL);
  wheel({187, 300}, 1);
  SDL_SetModState(KMOD_NONE);
  EXPECT_GT(scale, 1.05);
  EXPECT_EQ(scene.scroll->contentOffset(), (kit::Point{0, 80})) << "a pinch does not scroll";
}

}  // namespace
