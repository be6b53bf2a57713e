// Block animations of views (class operations of View).
#include <algorithm>
#include <limits>
#include <optional>

#include "kit/core/Clock.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/views/Animation.h"
#include "kit/views/View.h"

namespace kit {
namespace {

// One property changed inside a block, with the value to animate from. The end value is not kept,
// because run() reads it off the layer once the block has returned. The weak pointer lets a layer
// die in between.
struct Change {
  std::weak_ptr<Layer> layer;
  std::string key;
  Value from;
};

struct Context {
  double duration = 0;
  double delay = 0;
  unsigned options = 0;
  std::string transitionType;
  std::vector<Change> changes;
};

// The back of the stack is the innermost running block and collects the changes. Animating needs
// both enabled set and disabledDepth at zero.
struct AnimationState {
  std::vector<Context> stack;
  bool enabled = true;
  int disabledDepth = 0;
};

AnimationState& state() {
  return *Singleton<AnimationState>::get();
}

// The curve sits in bits 16 to 19, so 2 << 16 shifts down to 2 and gives easeOut. Without a curve
// option the field is 0 and takes the default.
MediaTimingFunction curve(unsigned options) {
  switch ((options >> 16) & 0xF) {
    case 1:
      return MediaTimingFunction::named("easeIn");
    case 2:
      return MediaTimingFunction::named("easeOut");
    case 3:
      return MediaTimingFunction::named("linear");
    default:
      return MediaTimingFunction::named("easeInEaseOut");
  }
}

// Shared by the stop hooks of all animations from one run() call, so that their completion runs
// once, after the last has stopped. A single unfinished stop makes the whole group report false.
struct Group {
  View::Completion completion;
  int pending = 0;
  bool finished = true;
  bool done = false;
};

// Goes through the run loop even for a zero delay, so the completion does not run inside the
// caller's own call.
void finishLater(View::Completion completion, double after) {
  if (!completion) return;
  RunLoop::main().performAfter(after, [c = std::move(completion)] { c(true); });
}

// Calls the block at once while its context collects old values, then animates each changed
// property from the old value to the one now on its layer. A given spring replaces the curve from
// the options.
void run(double duration, double delay, unsigned options, const std::function<void()>& animations,
         View::Completion completion, std::string transitionType = {},
         const std::shared_ptr<View>& transitionView = nullptr,
         std::optional<MediaTimingFunction::Spring> spring = std::nullopt) {
  auto& st = state();
  if (!st.enabled || st.disabledDepth > 0) {
    if (animations) animations();
    finishLater(std::move(completion), 0);
    return;
  }
  st.stack.push_back({duration, delay, options, transitionType, {}});
  if (animations) animations();
  // Nested blocks push and pop their own contexts during animations(), so the back is this call's
  // context again. It is looked up afresh because a nested push can move the vector's elements.
  Context ctx = std::move(state().stack.back());
  state().stack.pop_back();

  double now = Clock::current().now();
  std::vector<std::pair<std::shared_ptr<Layer>, std::shared_ptr<Animation>>> made;
  for (const auto& ch : ctx.changes) {
    auto layer = ch.layer.lock();
    if (!layer) continue;
    // A property that ends where it began, say alpha 1 to 0 and back to 1, compares equal here and
    // gets no animation.
    Value to = layer->valueForKeyPath(ch.key);
    if (to == ch.from) continue;
    auto a = BasicAnimation::animationWithKeyPath(ch.key);
    a->setFromValue(ch.from);
    a->setToValue(to);
    made.emplace_back(layer, a);
  }
  if (transitionView) {
    auto t = make<TransitionAnimation>();
    t->setType(transitionType);
    made.emplace_back(transitionView->layer(), t);
  }
  if (made.empty()) {
    finishLater(std::move(completion), 0);
    return;
  }
  auto group = std::make_shared<Group>();
  group->completion = std::move(completion);
  // The full count is set before any animation is added, so an early stop cannot bring it to zero
  // while others are still to come. With three animations, the third stop runs the completion.
  group->pending = static_cast<int>(made.size());
  for (auto& [layer, a] : made) {
    a->setDuration(duration);
    if (delay > 0) a->setBeginTime(now + delay);
    a->setTimingFunction(spring ? MediaTimingFunction::springWith(spring->dampingRatio, spring->initialVelocity)
                                : curve(options));
    if (options & ViewAnimationOptionRepeat) a->setRepeatCount(std::numeric_limits<float>::infinity());
    a->setAutoreverses(options & ViewAnimationOptionAutoreverse);
    // The layer's model value is already the end value, so without the backward fill a delayed
    // animation would show the end state until it begins.
    a->setFillMode(FillMode::Both);
    a->addStopHook([group](bool finished) {
      group->finished = group->finished && finished;
      if (--group->pending > 0 || group->done) return;
      group->done = true;
      if (group->completion) group->completion(group->finished);
    });
  }
  // Adding replaces an older animation of the same key path, which stops not finished.
  for (auto& [layer, a] : made) {
    auto* t = dynamic_cast<TransitionAnimation*>(a.get());
    layer->addAnimation(a, t ? "transition" : dynamic_cast<BasicAnimation*>(a.get())->keyPath());
  }
}

}  // namespace

// Notes the old value in the innermost block only. For alpha going 1, 0.5, 0 in one block, 1 is
// kept here and run() later reads 0, giving one animation from 1 to 0.
void View::recordAnimatableChange(Layer& layer, const char* key, const Value& oldValue) {
  auto& st = state();
  if (st.stack.empty() || st.disabledDepth > 0 || !st.enabled) return;
  auto& ctx = st.stack.back();
  for (const auto& ch : ctx.changes)
    if (ch.layer.lock().get() == &layer && ch.key == key) return;  // the first from-value holds
  Value from = oldValue;
  // With this option the animation starts from what is on screen, perhaps halfway through an older
  // animation, rather than from the old model value.
  if (ctx.options & ViewAnimationOptionBeginFromCurrentState) {
    Value shown = layer.presentationValueForKeyPath(key);
    if (!value::isNone(shown)) from = shown;
  }
  ctx.changes.push_back({layer.weakSelf<Layer>(), key, from});
}

void View::animateWithDuration(double duration, const std::function<void()>& animations, Completion completion) {
  run(duration, 0, 0, animations, std::move(completion));
}

void View::animateWithDuration(double duration, double delay, unsigned options, const std::function<void()>& animations,
                               Completion completion) {
  run(duration, delay, options, animations, std::move(completion));
}

void View::animateWithDuration(double duration, double delay, double dampingRatio, double velocity, unsigned options,
                               const std::function<void()>& animations, Completion completion) {
  run(duration, delay, options, animations, std::move(completion), {}, nullptr,
      MediaTimingFunction::Spring{dampingRatio, velocity});
}

void View::transitionWithView(const std::shared_ptr<View>& view, double duration, unsigned options,
                              const std::function<void()>& animations, Completion completion) {
  static const char* types[] = {"none",     "flipFromLeft",  "flipFromRight", "curlUp",
                                "curlDown", "crossDissolve", "flipFromTop",   "flipFromBottom"};
  // The mask keeps the index within the eight names: 5 << 20 gives 5, crossDissolve.
  run(duration, 0, options, animations, std::move(completion), types[(options >> 20) & 7], view);
}

void View::transitionFromView(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                              unsigned options, Completion completion) {
  constexpr unsigned kShowHideTransitionViews = 1 << 8;
  auto container = from ? from->superview() : nullptr;
  // Capturing by reference is sound because the block is called before this function returns,
  // never stored for later.
  auto swap = [&] {
    if (options & kShowHideTransitionViews) {
      if (from) from->setHidden(true);
      if (to) to->setHidden(false);
    } else if (container && to) {
      // The new view goes in while the old one is still there to mark the position, so this must
      // come before the removal.
      container->insertSubviewAbove(to, from);
      from->removeFromSuperview();
    }
  };
  if (!container) {
    swap();
    finishLater(std::move(completion), 0);
    return;
  }
  transitionWithView(container, duration, options, swap, std::move(completion));
}

void View::setAnimationsEnabled(bool enabled) {
  state().enabled = enabled;
}

bool View::areAnimationsEnabled() {
  return state().enabled;
}

// A counter rather than a flag, so an inner call that ends leaves an outer one in force. Changes
// made here stay out of an enclosing animation block too.
void View::performWithoutAnimation(const std::function<void()>& actions) {
  ++state().disabledDepth;
  if (actions) actions();
  --state().disabledDepth;
}

}  // namespace kit
