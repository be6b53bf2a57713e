/*
 * Checks animations from block-based view calls down to single layer animations, plus the display
 * link and key paths. A change inside an animation block reaches the model at once, while the
 * layer holds an animation whose presentation value moves with time. Time comes from the test
 * clock, so advancing it drives the frames and the completions without real waiting. Work due on
 * the next turn of the run loop is let through with runPending instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/core/RunLoop.h"
#include "kit/views/Animation.h"
#include "kit/views/DisplayLink.h"
#include "kit/views/Transaction.h"
#include "kit/views/View.h"
#include "support/TestEnvironment.h"

namespace {

using kit::make;
using kit::Point;
using kit::Rect;
using kit::View;

std::shared_ptr<View> viewAt(Rect frame) {
  auto v = make<View>();
  v->initWithFrame(frame);
  return v;
}

TEST(ViewAnimation, ModelChangesAtOnceAndCompletionFiresAfterTheDuration) {
  auto v = viewAt({0, 0, 100, 100});
  std::vector<bool> done;
  View::animateWithDuration(
      0.3,
      [&] {
        v->setAlpha(0);
        v->setCenter({200, 200});
      },
      [&](bool finished) { done.push_back(finished); });
  EXPECT_EQ(v->alpha(), 0);
  EXPECT_EQ(v->center(), (Point{200, 200}));
  auto keys = v->layer()->animationKeys();
  // The layer names the animations after its own properties: alpha becomes opacity and center
  // becomes position.
  EXPECT_EQ(keys, (std::vector<std::string>{"opacity", "position"}));

  // Halfway the renderer shows the midpoint.
  lqtest::clock().advance(0.15);
  EXPECT_DOUBLE_EQ(kit::value::number(v->layer()->presentationValueForKeyPath("opacity")), 0.5);
  // The frame starts with its centre at (50, 50), so halfway to (200, 200) is (125, 125).
  EXPECT_EQ(kit::value::as<Point>(v->layer()->presentationValueForKeyPath("position")), (Point{125, 125}));
  EXPECT_TRUE(done.empty());
  lqtest::clock().advance(0.15);
  EXPECT_EQ(done, (std::vector<bool>{true}));
  EXPECT_TRUE(v->layer()->animationKeys().empty());
  EXPECT_DOUBLE_EQ(kit::value::number(v->layer()->presentationValueForKeyPath("opacity")), 0);
}

TEST(ViewAnimation, ANewerAnimationOfTheSamePropertyEndsTheOlderNotFinished) {
  auto v = viewAt({0, 0, 100, 100});
  std::vector<std::string> log;
  View::animateWithDuration(
      1, [&] { v->setAlpha(0.2); }, [&](bool f) { log.push_back(f ? "first:yes" : "first:no"); });
  lqtest::clock().advance(0.5);
  View::animateWithDuration(
      0.1, 0, kit::ViewAnimationOptionBeginFromCurrentState, [&] { v->setAlpha(1); },
      [&](bool f) { log.push_back(f ? "second:yes" : "second:no"); });
  // The older completion has run by the time the newer call returns, with no move of the clock.
  EXPECT_EQ(log, (std::vector<std::string>{"first:no"}));
  // Begun from what was shown (0.6), not from the old model value (0.2).
  auto a = std::dynamic_pointer_cast<kit::BasicAnimation>(v->layer()->animationForKey("opacity"));
  ASSERT_TRUE(a);
  // Halfway from 1 to 0.2 the view shows 1 - 0.8 × 0.5 = 0.6.
  EXPECT_NEAR(kit::value::number(a->fromValue()), 0.6, 1e-9);
  lqtest::clock().advance(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"first:no", "second:yes"}));

  // Another property leaves a running animation alone.
  log.clear();
  View::animateWithDuration(
      1, [&] { v->setAlpha(0); }, [&](bool f) { log.push_back(f ? "alpha:yes" : "alpha:no"); });
  View::animateWithDuration(
      1,
      [&] {
        v->setFrame({5, 5, 10, 10});
      },
      nullptr);
  // Both animations run for one second on the same view. The alpha one reports finished, so the
  // frame change did not cut it short.
  lqtest::clock().advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"alpha:yes"}));
}

TEST(ViewAnimation, DelayNothingToAnimateAndDisabledAnimations) {
  auto v = viewAt({0, 0, 100, 100});
  std::vector<std::string> log;
  View::animateWithDuration(
      0.2, 0.5, 0, [&] { v->setAlpha(0.5); }, [&](bool f) { log.push_back(f ? "delayed" : "no"); });
  // The delay of 0.5 and the duration of 0.2 put the end at 0.7 s; at 0.6 the animation is still
  // under way.
  lqtest::clock().advance(0.6);
  EXPECT_TRUE(log.empty());
  lqtest::clock().advance(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"delayed"}));

  log.clear();
  View::animateWithDuration(
      5, [&] { v->setAlpha(0.5); }, [&](bool f) { log.push_back(f ? "same" : "no"); });
  // Alpha is already 0.5, so there is nothing to animate. The completion then comes on the next
  // turn of the run loop and does not wait for the 5 seconds.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"same"}));

  log.clear();
  View::performWithoutAnimation([&] {
    View::animateWithDuration(
        5, [&] { v->setAlpha(1); }, [&](bool f) { log.push_back(f ? "plain" : "no"); });
  });
  // The block's change is applied without adding an animation, yet the completion still arrives,
  // and with finished set to true.
  EXPECT_TRUE(v->layer()->animationKeys().empty());
  kit::RunLoop::main().runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"plain"}));

  // A repeating animation never completes on its own.
  log.clear();
  View::animateWithDuration(
      0.1, 0, kit::ViewAnimationOptionRepeat | kit::ViewAnimationOptionAutoreverse, [&] { v->setAlpha(0); },
      [&](bool f) { log.push_back(f ? "yes" : "no"); });
  // Ten seconds cover a hundred passes of 0.1 s, and still no completion is due.
  lqtest::clock().advance(10);
  EXPECT_TRUE(log.empty());
  // Taking the animation away is what ends it, so the completion gets false.
  v->layer()->removeAllAnimations();
  EXPECT_EQ(log, (std::vector<std::string>{"no"}));
}

// Writes the delegate calls into one list, so a test can check their order as well as their
// number.
struct Recorder : kit::AnimationDelegate {
  std::vector<std::string> log;
  void animationDidStart(kit::Animation&) override { log.push_back("start"); }
  void animationDidStop(kit::Animation&, bool finished) override { log.push_back(finished ? "stop:yes" : "stop:no"); }
};

TEST(LayerAnimation, KeysReplaceRemoveAndFillForwards) {
  auto layer = make<kit::Layer>();
  auto rec = std::make_shared<Recorder>();
  auto spin = kit::BasicAnimation::animationWithKeyPath("transform.rotation.z");
  spin->setToValue(M_PI);
  spin->setDuration(1);
  spin->setDelegate(rec);
  layer->addAnimation(spin, "spin");
  lqtest::clock().advance(0.5);
  // No from value is set, so the turn starts at the layer's current angle of 0 and is at π / 2
  // after half of its second.
  EXPECT_NEAR(kit::value::number(layer->presentationValueForKeyPath("transform.rotation.z")), M_PI / 2, 1e-9);
  EXPECT_TRUE(layer->transform().isIdentity());  // the model is untouched

  layer->addAnimation(spin, "spin");  // replaces: the old one stops not finished
  // The order matters: the old run stops before the new one starts, even though the same animation
  // object serves both.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"start", "stop:no", "start"}));
  layer->removeAnimationForKey("spin");
  EXPECT_EQ(rec->log.back(), "stop:no");
  EXPECT_EQ(layer->animationForKey("spin"), nullptr);

  // Kept after completion with a forwards fill.
  auto fade = kit::BasicAnimation::animationWithKeyPath("opacity");
  fade->setFromValue(1.0);
  fade->setToValue(0.0);
  fade->setDuration(0.2);
  fade->setRemovedOnCompletion(false);
  fade->setFillMode(kit::FillMode::Forwards);
  bool finished = false;
  fade->setCompletion([&](bool f) { finished = f; });
  layer->addAnimation(fade, "fade");
  lqtest::clock().advance(0.3);
  // Completion fires at the end of the duration although the animation stays on the layer.
  EXPECT_TRUE(finished);
  ASSERT_NE(layer->animationForKey("fade"), nullptr);
  EXPECT_EQ(kit::value::number(layer->presentationValueForKeyPath("opacity")), 0);
  // The fill affects what is shown and not the model, which keeps its opacity of 1.
  EXPECT_EQ(layer->opacity(), 1);
}

TEST(LayerAnimation, KeyframesGroupsAndTransactions) {
  auto layer = make<kit::Layer>();
  auto shake = kit::KeyframeAnimation::animationWithKeyPath("transform.rotation.z");
  shake->setValues({-0.1, 0.1, -0.1});
  shake->setDuration(0.2);
  // One pass takes 0.2 s, so three take 0.6 s.
  shake->setRepeatCount(3);
  auto group = make<kit::AnimationGroup>();
  auto grow = kit::BasicAnimation::animationWithKeyPath("bounds.size");
  grow->setFromValue(kit::Size{0, 0});
  grow->setToValue(kit::Size{100, 50});
  grow->setDuration(1);
  group->setAnimations({grow});
  group->setDuration(1);

  bool done = false;
  kit::Transaction::begin();
  // The block belongs to the open transaction and waits for both animations added before the
  // commit, so the longer one, the group, decides when it runs.
  kit::Transaction::setCompletionBlock([&] { done = true; });
  layer->addAnimation(shake, "shake");
  layer->addAnimation(group, "group");
  kit::Transaction::commit();

  lqtest::clock().advance(0.05);
  // Three values make two legs of 0.1 s each. At 0.05 s the first leg, from -0.1 to 0.1, is half
  // done and passes through 0.
  EXPECT_NEAR(kit::value::number(layer->presentationValueForKeyPath("transform.rotation.z")), 0, 1e-9);
  // The group has run 0.05 of its second: 100 × 0.05 = 5 and 50 × 0.05 = 2.5. The animation inside
  // the group shows through the layer's key path.
  EXPECT_EQ(kit::value::as<kit::Size>(layer->presentationValueForKeyPath("bounds.size")), (kit::Size{5, 2.5}));
  lqtest::clock().advance(0.6);  // the shake (3 × 0.2 s) is over, the group is not
  EXPECT_FALSE(done);
  EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"group"}));
  // The total is now 0.05 + 0.6 + 0.4 = 1.05 s, past the group's end.
  lqtest::clock().advance(0.4);
  EXPECT_TRUE(done);

  // An empty transaction completes on the next turn.
  done = false;
  kit::Transaction::begin();
  kit::Transaction::setCompletionBlock([&] { done = true; });
  kit::Transaction::commit();
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(done);
}

TEST(LayerAnimation, DisplayLinkTicksWithTheClock) {
  int frames = 0;
  auto link = kit::DisplayLink::displayLinkWithTarget([&](kit::DisplayLink&) { ++frames; });
  link->addToRunLoop();
  // The tiny extra keeps rounding from leaving the sixtieth tick just beyond the end of the
  // second.
  lqtest::clock().advance(1.0 + 1e-9);
  EXPECT_EQ(frames, 60);
  link->setPaused(true);
  lqtest::clock().advance(1);
  EXPECT_EQ(frames, 60);
  link->setPaused(false);
  link->setFrameInterval(2);
  lqtest::clock().advance(1.0 + 1e-9);
  // An interval of 2 fires on every second frame: 60 + 30 = 90. The paused second added nothing
  // and is not caught up.
  EXPECT_EQ(frames, 90);
  link->invalidate();
  lqtest::clock().advance(1);
  EXPECT_EQ(frames, 90);
}

TEST(KeyValue, ViewAndLayerPathsWithBoxedValues) {
  auto v = viewAt({10, 20, 100, 50});
  struct Case {
    std::string path;
    kit::Value set;
    kit::Value expected;
  };
  std::vector<Case> cases = {
      {"frame.origin.x", 30.0, 30.0},
      {"frame.size", kit::Size{40, 40}, kit::Size{40, 40}},
      {"center", Point{5, 6}, Point{5, 6}},
      {"center.y", 60.0, 60.0},
      {"alpha", 0.25, 0.25},
      {"backgroundColor", kit::Color::redColor(), kit::Color::redColor()},
      {"transform", kit::AffineTransform::scale(2, 3), kit::AffineTransform::scale(2, 3)},
      {"layer.cornerRadius", 4.0, 4.0},
      {"layer.transform.scale.x", 1.5, 1.5},
  };
  for (const auto& c : cases) {
    // The cases share one view and build on one another, so each value is read back before the
    // next case can move it.
    EXPECT_TRUE(v->setValueForKeyPath(c.set, c.path)) << c.path;
    EXPECT_EQ(v->valueForKeyPath(c.path), c.expected) << c.path;
  }
  // Both an unknown key and a value of the wrong type are refused through the return value, and
  // reading an unknown path gives an empty value.
  EXPECT_FALSE(v->setValueForKeyPath(1.0, "noSuchKey"));
  EXPECT_FALSE(v->setValueForKeyPath(Point{1, 1}, "alpha"));
  EXPECT_TRUE(kit::value::isNone(v->valueForKeyPath("frame.origin.z")));
}

}  // namespace
