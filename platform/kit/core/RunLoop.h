#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kit {

class ManualClock;

// The main run loop: posted tasks, delayed calls and timers, run on the main thread.
// post() may be called from any thread; everything else from the main thread.
class RunLoop {
 public:
  using Task = std::function<void()>;
  using TaskId = uint64_t;

  static RunLoop& main();
  bool isMainThread() const;

  // Runs the task on the next turn of the loop, after tasks posted before it.
  void post(Task task);
  // Runs the task at once when called on the main thread; otherwise posts it and waits.
  void performAndWait(const Task& task);

  // A call after a delay on the clock; target and action name it for cancelPerforms().
  TaskId performAfter(double delay, Task task, const void* target = nullptr, std::string action = {});
  void cancel(TaskId id);
  bool isPending(TaskId id) const;
  // Cancels every pending call of the target with this action (all of the target's calls
  // when action is empty).
  void cancelPerforms(const void* target, const std::string& action = {});
  // Whether a delayed call of the action, whatever its target, is pending.
  bool hasPerforms(const std::string& action) const;
  // When the earliest pending delayed call is due, on the clock (infinity when none).
  double nextDueTime() const;
  // The same among the calls of the action, whatever their targets.
  double nextDueTime(const std::string& action) const;
  // Whether a posted task waits to run.
  bool hasPosted() const;

  // Called, on the posting thread, after every post, new delayed call and stop: a host that
  // waits for its own events (a window's) ends its wait there. Null removes it.
  void setWakeUpHook(std::function<void()> hook);

  // Runs the posted tasks and the delayed calls that are due now; returns how many ran.
  int runPending();
  // Runs the loop until pred() holds or the real-time bound passes; returns pred().
  // Waits for posts from other threads without spinning. With a real clock, timers fire too.
  bool runUntil(const std::function<bool()>& pred, double realSeconds = 5.0);
  // Runs the loop until stop() is called (the application's main loop).
  void run();
  void stop();

  // Drops everything pending (tests call it between cases).
  void resetForTests();

 private:
  friend class ManualClock;
  RunLoop();
  void advanceManual(ManualClock& clock, double target);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A repeating or one-shot timer on the main run loop.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  static std::shared_ptr<Timer> scheduled(double interval, bool repeats, std::function<void(Timer&)> fire);
  ~Timer();

  void invalidate();
  bool isValid() const { return valid_; }
  double interval() const { return interval_; }
  bool repeats() const { return repeats_; }
  // Fire date on the clock (Clock::now() scale). Setting it reschedules; the distant future
  // pauses the timer.
  double fireDate() const { return fireDate_; }
  void setFireDate(double date);
  void fire();  // fires now, without changing the schedule of a repeating timer

  static constexpr double kDistantFuture = 1e300;

 private:
  Timer() = default;
  void schedule();
  double interval_ = 0;
  bool repeats_ = false;
  bool valid_ = true;
  double fireDate_ = 0;
  RunLoop::TaskId pending_ = 0;
  std::function<void(Timer&)> fire_;
};

bool isMainThread();

}  // namespace kit
