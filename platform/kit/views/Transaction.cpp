/*
 * Keeps a stack of open transactions, where settings apply to the innermost one. An animation is
 * counted in all open frames, and its stop hook counts it down again. The completion runs when a
 * frame is both committed and free of pending animations, whichever happens last.
 */
#include "kit/views/Transaction.h"

#include <memory>
#include <vector>

#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/views/Animation.h"

namespace kit {
namespace {

struct Frame {
  std::function<void()> completion;
  int pending = 0;
  bool committed = false;
  bool done = false;
  double duration = 0.25;
  bool disableActions = false;
};

struct Stack {
  // Shared ownership, because stop hooks and posted tasks still use a frame after commit() has
  // popped it.
  std::vector<std::shared_ptr<Frame>> frames;
};

Stack& stack() {
  return *Singleton<Stack>::get();
}

void finish(const std::shared_ptr<Frame>& f) {
  if (f->done) return;
  // Set before the call, so the completion runs at most once even if it leads back here.
  f->done = true;
  if (f->completion) f->completion();
}

}  // namespace

void Transaction::begin() {
  stack().frames.push_back(std::make_shared<Frame>());
}

void Transaction::commit() {
  auto& s = stack();
  if (s.frames.empty()) return;
  auto f = s.frames.back();
  s.frames.pop_back();
  f->committed = true;
  if (f->pending == 0) {
    // Posted so that the completion runs after commit() has returned.
    RunLoop::main().post([f] { finish(f); });
  }
}

void Transaction::setCompletionBlock(std::function<void()> completion) {
  auto& s = stack();
  if (!s.frames.empty()) s.frames.back()->completion = std::move(completion);
}

double Transaction::animationDuration() {
  auto& s = stack();
  // Outside a transaction the default equals that of a new frame; a nested frame starts from this
  // default and not from the outer duration.
  return s.frames.empty() ? 0.25 : s.frames.back()->duration;
}

void Transaction::setAnimationDuration(double d) {
  auto& s = stack();
  if (!s.frames.empty()) s.frames.back()->duration = d;
}

bool Transaction::disableActions() {
  auto& s = stack();
  return !s.frames.empty() && s.frames.back()->disableActions;
}

void Transaction::setDisableActions(bool disable) {
  auto& s = stack();
  if (!s.frames.empty()) s.frames.back()->disableActions = disable;
}

void Transaction::animationAdded(Animation& animation) {
  for (auto& f : stack().frames) {
    ++f->pending;
    animation.addStopHook([f](bool) {
      // If the last animation stops before the commit, nothing runs here; commit() then finds a
      // count of 0 and posts the completion.
      if (--f->pending == 0 && f->committed) finish(f);
    });
  }
}

}  // namespace kit
