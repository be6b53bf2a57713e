/*
 * Checks how simulated touches travel through a window to controls, gesture recognisers and plain
 * views. The kit::input calls play a finger going down, moving and lifting, and the callbacks
 * write what reached them into logs or counters. The fixture gives each case a full-size content
 * view in the key window, and the coordinates below are relative to it. Where timing decides the
 * result, as between one tap and two, the test clock is moved by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/controls/Control.h"
#include "kit/views/Input.h"
#include "kit/views/LongPressGestureRecognizer.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/PinchGestureRecognizer.h"
#include "kit/views/RotationGestureRecognizer.h"
#include "kit/views/SwipeGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using kit::make;
using kit::Point;
using kit::Rect;
using State = kit::GestureRecognizerState;

// Sets up the view tree for each case. The content view fills the window at its origin, so window
// points and content points are the same numbers.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = lqtest::keyWindow();
    content = make<kit::View>();
    content->initWithFrame({0, 0, 375, 667});
    window->addSubview(content);
  }
  // Touch state lives in kit::input and not in the fixture, so it is reset here to keep one case
  // from affecting the next.
  void TearDown() override { kit::input::resetTouches(); }

  // Makes a view of the given type, sets its frame and puts it into the parent, or into the
  // content view when no parent is named. The frame is in the parent's coordinates.
  template <class T>
  std::shared_ptr<T> add(Rect frame, std::shared_ptr<kit::View> parent = nullptr) {
    auto v = make<T>();
    v->initWithFrame(frame);
    (parent ? parent : content)->addSubview(v);
    return v;
  }

  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::View> content;
};

// Uses the state's numeric value as the index, so the strings have to stay in the order of the
// enum. A state added to the enum needs its name here at the same position.
std::string name(State s) {
  static const char* names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
  return names[static_cast<int>(s)];
}

TEST_F(InputTest, ControlEventsReachTargetsInOrder) {
  auto control = add<kit::Control>({10, 10, 100, 44});
  std::vector<std::string> log;
  int first = 0, second = 0;
  control->addTarget(
      &first, [&] { log.push_back("first:down"); }, kit::ControlEventTouchDown);
  // The same target may hold several actions. This one also records the highlight, which is
  // already off when the touch-up action runs.
  control->addTarget(
      &first, [&](kit::Control& c) { log.push_back(std::string("first:up:") + (c.isHighlighted() ? "hl" : "plain")); },
      kit::ControlEventTouchUpInside);
  control->addTarget(
      &second, [&] { log.push_back("second:up"); }, kit::ControlEventTouchUpInside | kit::ControlEventTouchUpOutside);
  EXPECT_EQ(control->allControlEvents(),
            kit::ControlEventTouchDown | kit::ControlEventTouchUpInside | kit::ControlEventTouchUpOutside);

  // The tap returns the view that received it, here the control itself.
  EXPECT_EQ(kit::input::tap(control), control);
  EXPECT_EQ(log, (std::vector<std::string>{"first:down", "first:up:plain", "second:up"}));

  // Dragged out before lifting: up outside, and a drag exit on the way.
  log.clear();
  bool exited = false;
  control->addTarget(
      nullptr, [&] { exited = true; }, kit::ControlEventTouchDragExit);
  // The control spans 10 to 110 across and 10 to 54 down, so the drag starts inside it and lifts
  // well outside. Only the second target asked for touch-up outside.
  kit::input::drag({50, 30}, {250, 300}, 4, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"first:down", "second:up"}));
  EXPECT_TRUE(exited);

  // Targets are matched by address, and removing one takes both of its actions away.
  control->removeTarget(&first);
  log.clear();
  // Sends the event directly, with no touch involved.
  control->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(log, (std::vector<std::string>{"second:up"}));
}

TEST_F(InputTest, DisabledControlIgnoresTapsThatFallToTheViewBehind) {
  auto control = add<kit::Control>({10, 10, 100, 44});
  int taps = 0;
  control->addTarget(
      nullptr, [&] { ++taps; }, kit::ControlEventTouchUpInside);
  control->setEnabled(false);
  EXPECT_EQ(control->state(), kit::ControlStateDisabled);
  // A disabled control is passed over when the touched view is looked up, so the tap lands on the
  // content view behind it.
  EXPECT_EQ(kit::input::tap(control), content);
  EXPECT_EQ(taps, 0);
  control->setEnabled(true);
  kit::input::tap(control);
  EXPECT_EQ(taps, 1);
}

TEST_F(InputTest, PanGetsBeganChangedEndedFromADrag) {
  auto target = add<kit::View>({50, 50, 200, 200});
  auto pan = make<kit::PanGestureRecognizer>();
  std::vector<std::string> states;
  std::vector<Point> translations;
  pan->initWithTarget(this, [&](kit::GestureRecognizer& g) {
    auto& p = static_cast<kit::PanGestureRecognizer&>(g);
    states.push_back(name(g.state()));
    translations.push_back(p.translationInView(target.get()));
  });
  target->addGestureRecognizer(pan);

  // 80 points in 4 moves make 20 per move, one every 0.1 s. The first move is enough to begin, the
  // other three report a change, and the lift adds the end.
  kit::input::drag({100, 100}, {100, 180}, 4, 0.4);
  ASSERT_EQ(states, (std::vector<std::string>{"began", "changed", "changed", "changed", "ended"}));
  EXPECT_EQ(translations.front(), (Point{0, 20}));
  EXPECT_EQ(translations.back(), (Point{0, 80}));
  EXPECT_DOUBLE_EQ(pan->velocityInView(nullptr).y, 200);  // 20 points per 0.1 s
  // After the gesture ends the recogniser goes back to possible, ready for the next touch.
  EXPECT_EQ(pan->state(), State::Possible);

  // A short move never begins; a touch outside the view never reaches it.
  states.clear();
  // Five points in all is too little to begin. The second drag starts at (300, 300), outside a
  // view that ends at 250.
  kit::input::drag({100, 100}, {105, 100}, 2, 0);
  kit::input::drag({300, 300}, {300, 400}, 2, 0);
  EXPECT_TRUE(states.empty());

  // Resetting the translation mid-gesture, and removing the recogniser.
  translations.clear();
  pan->addTarget(nullptr, [&](kit::GestureRecognizer& g) {
    // Setting the translation to zero at the start makes later values count from there: the finger
    // ends at 50, the gesture began at 20, so the last value is 50 - 20 = 30.
    if (g.state() == State::Began) static_cast<kit::PanGestureRecognizer&>(g).setTranslation({0, 0}, target.get());
  });
  kit::input::drag({100, 100}, {100, 150}, 5, 0);  // began at 20, then changed at 30, 40, 50
  EXPECT_EQ(translations.back(), (Point{0, 30}));
  target->removeGestureRecognizer(pan.get());
  states.clear();
  kit::input::drag({100, 100}, {100, 180}, 4, 0);
  EXPECT_TRUE(states.empty());
}

TEST_F(InputTest, TapRecognizerYieldsToControlsAndHonoursItsDelegate) {
  auto tap = make<kit::TapGestureRecognizer>();
  int taps = 0;
  tap->initWithTarget(nullptr, [&](kit::GestureRecognizer& g) {
    if (g.state() == State::Ended) ++taps;
  });
  content->addGestureRecognizer(tap);
  auto control = add<kit::Control>({10, 10, 100, 44});
  int presses = 0;
  control->addTarget(
      nullptr, [&] { ++presses; }, kit::ControlEventTouchUpInside);

  kit::input::tap({200, 300});
  EXPECT_EQ(taps, 1);
  kit::input::tap(control);
  // The control lies inside the content view, but its own press wins and the recogniser on the
  // parent does not count the tap.
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(presses, 1);

  // A delegate with two switches, one for each way to refuse a tap: not letting the gesture begin,
  // or not letting it have the touch. Both start as true, so by default it changes nothing.
  struct Refuse : kit::GestureRecognizerDelegate {
    bool begin = true, receive = true;
    bool gestureRecognizerShouldBegin(kit::GestureRecognizer&) override { return begin; }
    bool shouldReceiveTouch(kit::GestureRecognizer&, kit::Touch&) override { return receive; }
  };
  auto d = std::make_shared<Refuse>();
  tap->setDelegate(d);
  d->begin = false;
  kit::input::tap({200, 300});
  EXPECT_EQ(taps, 1);
  // Begin is allowed again, so a missing tap now can be put down to the refused touch alone.
  d->begin = true, d->receive = false;
  kit::input::tap({200, 300});
  EXPECT_EQ(taps, 1);
  d->receive = true;
  // A second passes so that the next tap stands apart in time from the ones before it.
  lqtest::clock().advance(1);
  kit::input::tap({200, 300});
  EXPECT_EQ(taps, 2);
  tap->setEnabled(false);
  lqtest::clock().advance(1);
  kit::input::tap({200, 300});
  EXPECT_EQ(taps, 2);
}

TEST_F(InputTest, SingleTapWaitsForTheDoubleTapToFail) {
  auto single = make<kit::TapGestureRecognizer>();
  auto dbl = make<kit::TapGestureRecognizer>();
  dbl->setNumberOfTapsRequired(2);
  std::vector<std::string> log;
  single->initWithTarget(nullptr, [&](kit::GestureRecognizer&) { log.push_back("single"); });
  dbl->initWithTarget(nullptr, [&](kit::GestureRecognizer&) { log.push_back("double"); });
  // The single tap may fire once the double tap has failed, so it has to hold its result back
  // until then.
  single->requireGestureRecognizerToFail(dbl);
  content->addGestureRecognizer(single);
  content->addGestureRecognizer(dbl);

  kit::input::tap({100, 100});
  // One tap fits both recognisers, so neither may report yet.
  EXPECT_TRUE(log.empty());
  lqtest::clock().advance(0.1);
  // The second tap comes 0.1 s later and a point or two away, close enough to count as a pair. The
  // double tap succeeds and the single one stays silent.
  kit::input::tap({102, 101});
  EXPECT_EQ(log, (std::vector<std::string>{"double"}));
  lqtest::clock().advance(1);
  log.clear();

  kit::input::tap({100, 100});
  EXPECT_TRUE(log.empty());
  // With no second tap within 0.4 s the double tap has failed, and the waiting single tap is
  // released.
  lqtest::clock().advance(0.4);
  EXPECT_EQ(log, (std::vector<std::string>{"single"}));
}

TEST_F(InputTest, LongPressSwipePinchAndRotation) {
  auto target = add<kit::View>({0, 100, 375, 400});
  std::vector<std::string> log;
  // Builds a callback that logs its name and the state. The log is captured by reference and the
  // name by value, because the callback outlives this call.
  auto record = [&](const char* who) {
    return [&log, who](kit::GestureRecognizer& g) { log.push_back(std::string(who) + ":" + name(g.state())); };
  };
  auto press = make<kit::LongPressGestureRecognizer>();
  press->initWithTarget(nullptr, record("press"));
  auto swipe = make<kit::SwipeGestureRecognizer>();
  swipe->initWithTarget(nullptr, record("swipe"));
  swipe->setDirection(kit::SwipeDirectionLeft);
  target->addGestureRecognizer(press);
  target->addGestureRecognizer(swipe);

  kit::input::longPress({100, 200}, 0.3);
  // 0.3 s is too short for a long press, while 0.6 s below is enough. A still finger gives no
  // swipe in either case.
  EXPECT_TRUE(log.empty());
  kit::input::longPress({100, 200}, 0.6);
  EXPECT_EQ(log, (std::vector<std::string>{"press:began", "press:ended"}));
  log.clear();

  kit::input::swipe({300, 200}, {320, 200});  // wrong way and too short
  // 200 points to the left with 10 down: a slight slant still counts as a left swipe. A swipe
  // reports once, as ended, with no began before it.
  kit::input::swipe({300, 200}, {100, 210});
  EXPECT_EQ(log, (std::vector<std::string>{"swipe:ended"}));
  log.clear();

  auto pinch = make<kit::PinchGestureRecognizer>();
  double scale = 0;
  pinch->initWithTarget(nullptr, [&](kit::GestureRecognizer& g) {
    log.push_back("pinch:" + name(g.state()));
    scale = static_cast<kit::PinchGestureRecognizer&>(g).scale();
  });
  auto rotation = make<kit::RotationGestureRecognizer>();
  double angle = 0;
  rotation->initWithTarget(
      nullptr, [&](kit::GestureRecognizer& g) { angle = static_cast<kit::RotationGestureRecognizer&>(g).rotation(); });
  target->addGestureRecognizer(pinch);
  target->addGestureRecognizer(rotation);
  // The fingers go from 100 to 200 points apart, so the scale ends at 200 / 100 = 2. Their line
  // does not turn, so the angle stays 0.
  kit::input::pinch({187, 300}, 100, 200, 4);
  EXPECT_EQ(log.front(), "pinch:began");
  EXPECT_EQ(log.back(), "pinch:ended");
  EXPECT_DOUBLE_EQ(scale, 2);
  EXPECT_EQ(angle, 0);
  kit::input::rotate({187, 300}, 100, 0.5, 5);
  // The five steps have to add up to the full 0.5 radians.
  EXPECT_NEAR(angle, 0.5, 1e-9);
}

TEST_F(InputTest, RecognizersExcludeEachOtherUnlessTheDelegateAllows) {
  auto outer = make<kit::PanGestureRecognizer>();
  auto inner = make<kit::PanGestureRecognizer>();
  auto child = add<kit::View>({0, 0, 300, 300});
  int outerCalls = 0, innerCalls = 0;
  outer->initWithTarget(nullptr, [&](kit::GestureRecognizer&) { ++outerCalls; });
  inner->initWithTarget(nullptr, [&](kit::GestureRecognizer&) { ++innerCalls; });
  content->addGestureRecognizer(outer);
  child->addGestureRecognizer(inner);
  // Two moves of 50 points and a lift give three calls: began, changed and ended.
  kit::input::drag({100, 100}, {100, 200}, 2, 0);
  EXPECT_EQ(innerCalls, 3);  // the deepest view's recogniser comes first
  EXPECT_EQ(outerCalls, 0);

  struct Both : kit::GestureRecognizerDelegate {
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer&, kit::GestureRecognizer&) override {
      return true;
    }
  };
  auto both = std::make_shared<Both>();
  // Only the outer recogniser has the delegate, and its consent is enough for both to run. Each
  // gets three calls, which takes the inner count from 3 to 6.
  outer->setDelegate(both);
  kit::input::drag({100, 100}, {100, 200}, 2, 0);
  EXPECT_EQ(innerCalls, 6);
  EXPECT_EQ(outerCalls, 3);
}

// Records the raw touch calls a view receives, so a test can see where a gesture takes the touch
// away from it.
class TouchLog : public kit::View {
 public:
  std::vector<std::string> log;
  void touchesBegan(const kit::TouchList&, const kit::Event*) override { log.push_back("began"); }
  void touchesMoved(const kit::TouchList&, const kit::Event*) override { log.push_back("moved"); }
  void touchesEnded(const kit::TouchList&, const kit::Event*) override { log.push_back("ended"); }
  void touchesCancelled(const kit::TouchList&, const kit::Event*) override { log.push_back("cancelled"); }
};

TEST_F(InputTest, ARecognizedGestureCancelsTheViewsTouches) {
  auto v = add<TouchLog>({0, 0, 300, 300});
  auto pan = make<kit::PanGestureRecognizer>();
  pan->initWithTarget(nullptr, nullptr);
  v->addGestureRecognizer(pan);
  // Four points do not start the pan, so the view gets the whole touch, with its end.
  kit::input::drag({100, 100}, {100, 104}, 2, 0);
  EXPECT_EQ(v->log, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
  v->log.clear();
  kit::input::drag({100, 100}, {100, 200}, 2, 0);
  // The first move of 50 points starts the pan. The view gets a cancel in place of that move and
  // then nothing more, not even the end.
  EXPECT_EQ(v->log, (std::vector<std::string>{"began", "cancelled"}));
  v->log.clear();
  // With cancelling off, the pan and the view both follow the touch to its end.
  pan->setCancelsTouchesInView(false);
  kit::input::drag({100, 100}, {100, 200}, 2, 0);
  EXPECT_EQ(v->log, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
}

TEST_F(InputTest, EdgePanStartsOnlyAtItsEdge) {
  auto edge = make<kit::ScreenEdgePanGestureRecognizer>();
  edge->setEdges(kit::RectEdgeLeft);
  int began = 0;
  edge->initWithTarget(nullptr, [&](kit::GestureRecognizer& g) { began += g.state() == State::Began; });
  content->addGestureRecognizer(edge);
  // The same direction as the next drag but from x = 100, so the starting point is what makes the
  // difference.
  kit::input::drag({100, 300}, {300, 300}, 4, 0);
  EXPECT_EQ(began, 0);
  kit::input::drag({5, 300}, {200, 300}, 4, 0);
  EXPECT_EQ(began, 1);
}

// A view that leaves during a touch (a page dismissed under the finger) takes its recognisers with
// it once the finger lifts: the finished touch keeps none of them alive.
TEST_F(InputTest, ATouchLetsGoOfItsRecognizersWhenItEnds) {
  for (bool removeDuringTouch : {false, true}) {
    SCOPED_TRACE(removeDuringTouch ? "view removed while the finger is down" : "view removed after the tap");
    auto v = add<kit::View>({0, 0, 200, 200});
    int fired = 0;
    auto tap = make<kit::TapGestureRecognizer>();
    tap->initWithTarget(&fired, [&](kit::GestureRecognizer&) { ++fired; });
    auto pan = make<kit::PanGestureRecognizer>();
    pan->initWithTarget(&fired, [](kit::GestureRecognizer&) {});
    v->addGestureRecognizer(tap);
    v->addGestureRecognizer(pan);
    // Weak pointers watch the recognisers. Once the local pointers are dropped, the view and a
    // touch in progress are what can keep them alive.
    std::weak_ptr<kit::GestureRecognizer> weakTap = tap, weakPan = pan;
    tap.reset(), pan.reset();

    auto id = kit::input::touchDown({50, 50}, window);
    // Drops the view from the tree and from this test while the touch is still down.
    if (removeDuringTouch) v->removeFromSuperview(), v.reset();
    kit::input::touchUp(id);
    // The tap of a view removed before the lift does not fire.
    EXPECT_EQ(fired, removeDuringTouch ? 0 : 1);
    // In the other round the view is still there after the tap and has to go before the weak
    // pointers are checked, since it owns the recognisers.
    if (v) v->removeFromSuperview(), v.reset();
    EXPECT_TRUE(weakTap.expired());
    EXPECT_TRUE(weakPan.expired());
  }
}

}  // namespace
