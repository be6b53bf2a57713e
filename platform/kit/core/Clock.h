#pragma once

#include <memory>

namespace kit {

// Time for timers, delays and animations. Real in the application; manual in tests, where
// advance(seconds) runs everything that falls due, in time order.
class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds (timers, animations).
  virtual double now() const = 0;
  // Seconds since 1970-01-01 UTC (dates shown to the user, "now" of relative times).
  virtual double date() const = 0;

  static Clock& current();
  static std::shared_ptr<Clock> currentShared();
  static void set(std::shared_ptr<Clock> clock);
};

class RealClock : public Clock {
 public:
  double now() const override;
  double date() const override;
};

class ManualClock : public Clock {
 public:
  // The wall-clock date starts at 2016-06-15 12:00:00 UTC unless set.
  explicit ManualClock(double date = 1465992000.0) : date0_(date) {}
  double now() const override { return now_; }
  double date() const override { return date0_ + now_; }
  void setDate(double date) { date0_ = date - now_; }

  // Moves time forward, running on the main run loop every timer, delayed call and animation
  // step that falls due (also those scheduled by a callback inside the span), in time order.
  void advance(double seconds);

 private:
  friend class RunLoop;
  double now_ = 0;
  double date0_;
};

// Installs a manual clock for the scope and puts back the previous one.
class ScopedManualClock {
 public:
  ScopedManualClock();
  ~ScopedManualClock();
  ManualClock& clock() { return *clock_; }
  void advance(double seconds) { clock_->advance(seconds); }

 private:
  std::shared_ptr<Clock> previous_;
  std::shared_ptr<ManualClock> clock_;
};

}  // namespace kit
