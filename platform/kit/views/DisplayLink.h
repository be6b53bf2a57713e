#pragma once

#include <functional>
#include <memory>

#include "kit/core/Make.h"

namespace kit {

class Timer;

// Calls its target once per frame (60 per second of the clock, divided by the frame interval)
// while it is added to the run loop and not paused.
class DisplayLink : public Object {
 public:
  static std::shared_ptr<DisplayLink> displayLinkWithTarget(std::function<void(DisplayLink&)> target);
  ~DisplayLink() override;

  void addToRunLoop();
  void invalidate();
  bool isPaused() const { return paused_; }
  void setPaused(bool p);
  int frameInterval() const { return frameInterval_; }
  void setFrameInterval(int n);
  // The clock time of the last frame, and the time between frames.
  double timestamp() const { return timestamp_; }
  double duration() const { return frameInterval_ / 60.0; }
  bool isValid() const { return valid_; }

 private:
  void schedule();
  std::function<void(DisplayLink&)> target_;
  std::shared_ptr<Timer> timer_;
  bool added_ = false;
  bool paused_ = false;
  bool valid_ = true;
  int frameInterval_ = 1;
  double timestamp_ = 0;
};

}  // namespace kit
