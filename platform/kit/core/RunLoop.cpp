/*
 * Keeps posted tasks in a queue and delayed calls in a map ordered by time, and runs both on the
 * main thread. The core step is runPending, which takes posted tasks ahead of due calls; run and
 * runUntil wrap it in waits on the condition variable, while advanceManual steps a manual clock
 * from one due call to the next. One mutex guards the queues, and it is released while a task
 * runs, so tasks can post, schedule and cancel. Timers sit on top as delayed calls that schedule
 * their own successors.
 */
#include "kit/core/RunLoop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "kit/core/Clock.h"
#include "kit/core/Expects.h"

namespace kit {

struct RunLoop::Impl {
  struct Delayed {
    TaskId id;
    Task task;
    const void* target;
    std::string action;
  };
  using Key = std::pair<double, uint64_t>;  // due time, sequence

  // Whichever thread constructs the loop counts as the main one, so the first call of main() has
  // to come from there.
  std::thread::id mainThread = std::this_thread::get_id();
  mutable std::mutex mu;
  std::condition_variable cv;
  std::deque<Task> posted;
  // The sequence in the key breaks ties: two calls due at 5.0 run in the order they were
  // scheduled.
  std::map<Key, Delayed> delayed;
  // Mirrors `delayed`, one entry for one entry. Code that removes from one must remove from the
  // other, since cancel() uses the key found here without checking that the call exists.
  std::unordered_map<TaskId, Key> byId;
  // Incremented before use, so ids start at 1 and Timer can keep 0 for "nothing scheduled".
  uint64_t seq = 0;
  bool stopped = false;
  std::shared_ptr<const std::function<void()>> wakeUp;

  // Call it without holding mu, which it locks itself. The hook runs unlocked on a shared copy, so
  // it may call back into the loop, and replacing it meanwhile does not destroy it mid-call.
  void wake() {
    std::shared_ptr<const std::function<void()>> hook;
    {
      std::lock_guard lock(mu);
      hook = wakeUp;
    }
    if (hook) (*hook)();
  }

  // Pops the earliest delayed call due at or before `limit`.
  bool popDue(double limit, Task& out, double* due = nullptr) {
    std::lock_guard lock(mu);
    if (delayed.empty() || delayed.begin()->first.first > limit) return false;
    auto it = delayed.begin();
    if (due) *due = it->first.first;
    out = std::move(it->second.task);
    // The id is read through the iterator, so this has to precede the erase below. The entry is
    // gone before the task runs, so isPending() is already false inside it.
    byId.erase(it->second.id);
    delayed.erase(it);
    return true;
  }
};

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {}

RunLoop& RunLoop::main() {
  static RunLoop* loop = new RunLoop();  // lives for the whole process
  return *loop;
}

bool RunLoop::isMainThread() const {
  return std::this_thread::get_id() == impl_->mainThread;
}

bool isMainThread() {
  return RunLoop::main().isMainThread();
}

void RunLoop::post(Task task) {
  {
    std::lock_guard lock(impl_->mu);
    impl_->posted.push_back(std::move(task));
  }
  impl_->cv.notify_all();
  impl_->wake();
}

void RunLoop::performAndWait(const Task& task) {
  // Posting from the main thread would wait for a task that only this thread can run.
  if (isMainThread()) {
    task();
    return;
  }
  // Shared with the closure, because the waiter can return and drop its references while the
  // closure is still releasing the mutex.
  auto done = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
  auto finished = std::make_shared<bool>(false);
  post([task, done, finished] {
    task();
    std::lock_guard lock(done->first);
    *finished = true;
    done->second.notify_all();
  });
  std::unique_lock lock(done->first);
  done->second.wait(lock, [&] { return *finished; });
}

RunLoop::TaskId RunLoop::performAfter(double delay, Task task, const void* target, std::string action) {
  // Written as a negated test so that NaN also becomes 0; a NaN due time would break the ordering
  // of the map.
  if (!(delay > 0)) delay = 0;
  double due = Clock::current().now() + delay;
  TaskId id;
  {
    std::lock_guard lock(impl_->mu);
    id = ++impl_->seq;
    Impl::Key key{due, id};
    impl_->delayed.emplace(key, Impl::Delayed{id, std::move(task), target, std::move(action)});
    impl_->byId.emplace(id, key);
  }
  impl_->cv.notify_all();
  impl_->wake();
  return id;
}

void RunLoop::cancel(TaskId id) {
  Task dropped;  // destroyed outside the lock: it may own objects whose destructors post
  std::lock_guard lock(impl_->mu);
  auto it = impl_->byId.find(id);
  if (it == impl_->byId.end()) return;
  auto d = impl_->delayed.find(it->second);
  dropped = std::move(d->second.task);
  impl_->delayed.erase(d);
  impl_->byId.erase(it);
}

bool RunLoop::isPending(TaskId id) const {
  std::lock_guard lock(impl_->mu);
  return impl_->byId.count(id) != 0;
}

void RunLoop::cancelPerforms(const void* target, const std::string& action) {
  // Declared before the lock and so destroyed after it is released, for the same reason as in
  // cancel().
  std::vector<Task> dropped;
  std::lock_guard lock(impl_->mu);
  for (auto it = impl_->delayed.begin(); it != impl_->delayed.end();) {
    if (it->second.target == target && (action.empty() || it->second.action == action)) {
      impl_->byId.erase(it->second.id);
      dropped.push_back(std::move(it->second.task));
      it = impl_->delayed.erase(it);
    } else {
      ++it;
    }
  }
}

bool RunLoop::hasPerforms(const std::string& action) const {
  std::lock_guard lock(impl_->mu);
  for (const auto& [due, delayed] : impl_->delayed)
    if (delayed.action == action) return true;
  return false;
}

double RunLoop::nextDueTime() const {
  std::lock_guard lock(impl_->mu);
  return impl_->delayed.empty() ? std::numeric_limits<double>::infinity() : impl_->delayed.begin()->first.first;
}

double RunLoop::nextDueTime(const std::string& action) const {
  std::lock_guard lock(impl_->mu);
  // The map runs in due order, so the first match is the earliest.
  for (const auto& [due, delayed] : impl_->delayed)
    if (delayed.action == action) return due.first;
  return std::numeric_limits<double>::infinity();
}

int RunLoop::runPending() {
  LQ_EXPECTS(isMainThread());
  int ran = 0;
  // The bound gives control back to the caller even if tasks keep posting new ones.
  for (int round = 0; round < 100000; ++round) {
    Task task;
    {
      std::lock_guard lock(impl_->mu);
      if (!impl_->posted.empty()) {
        task = std::move(impl_->posted.front());
        impl_->posted.pop_front();
      }
    }
    // The clock is read again each round, so a call that falls due while others run is taken in
    // the same pass.
    if (!task && !impl_->popDue(Clock::current().now(), task)) break;
    if (task) task();
    ++ran;
  }
  return ran;
}

// Moves the clock in steps, so each call sees its own due time. From 0 to 10 with calls due at 3
// and 7, the clock reads 3, then 7, then 10; if the first schedules another 1 second later, that
// one runs at 4, before the call at 7.
void RunLoop::advanceManual(ManualClock& clock, double target) {
  LQ_EXPECTS(isMainThread());
  runPending();
  for (;;) {
    Task task;
    double due = 0;
    if (!impl_->popDue(target, task, &due)) break;
    // An overdue call runs at the present time; the clock does not go back.
    if (due > clock.now_) clock.now_ = due;
    task();
    // Work posted by that call runs before the clock moves on.
    runPending();
  }
  if (target > clock.now_) clock.now_ = target;
  runPending();
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double realSeconds) {
  LQ_EXPECTS(isMainThread());
  using namespace std::chrono;
  // Measured in real time, so the wait ends even if a manual clock stands still.
  auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(realSeconds));
  // Due times on a manual clock say nothing about how long to sleep, so they are left out of the
  // wait.
  bool manual = dynamic_cast<ManualClock*>(&Clock::current()) != nullptr;
  for (;;) {
    runPending();
    if (pred()) return true;
    auto wakeAt = deadline;
    if (!manual) {
      double next = nextDueTime();
      if (next != std::numeric_limits<double>::infinity()) {
        auto in = duration<double>(std::max(0.0, next - Clock::current().now()));
        wakeAt = std::min(wakeAt, steady_clock::now() + duration_cast<steady_clock::duration>(in));
      }
    }
    std::unique_lock lock(impl_->mu);
    if (steady_clock::now() >= deadline) {
      // The mutex is not recursive and runPending() locks it. The last pass lets work that arrived
      // just before the deadline count.
      lock.unlock();
      runPending();
      return pred();
    }
    // Conditions may change on other threads without a post: look again every few milliseconds.
    wakeAt = std::min(wakeAt, steady_clock::now() + milliseconds(2));
    impl_->cv.wait_until(lock, wakeAt, [&] { return !impl_->posted.empty(); });
  }
}

void RunLoop::run() {
  LQ_EXPECTS(isMainThread());
  {
    std::lock_guard lock(impl_->mu);
    // A stop() made before run() is therefore forgotten.
    impl_->stopped = false;
  }
  for (;;) {
    runPending();
    std::unique_lock lock(impl_->mu);
    // Tested under the lock that the wait below releases, so a stop or post arriving after
    // runPending() cannot slip by unnoticed.
    if (impl_->stopped) return;
    double next =
        impl_->delayed.empty() ? std::numeric_limits<double>::infinity() : impl_->delayed.begin()->first.first;
    auto ready = [&] { return impl_->stopped || !impl_->posted.empty(); };
    if (next == std::numeric_limits<double>::infinity()) {
      impl_->cv.wait(lock, ready);
    } else {
      double in = std::max(0.0, next - Clock::current().now());
      // Ends early for a stop or a post, otherwise when the next call is due; the next turn then
      // runs it.
      impl_->cv.wait_for(lock, std::chrono::duration<double>(in), ready);
    }
  }
}

// Takes effect between passes: run() looks at the flag only after runPending() returns.
void RunLoop::stop() {
  {
    std::lock_guard lock(impl_->mu);
    impl_->stopped = true;
  }
  impl_->cv.notify_all();
  impl_->wake();
}

void RunLoop::setWakeUpHook(std::function<void()> hook) {
  std::lock_guard lock(impl_->mu);
  // An empty function is stored as a null pointer, so wake() needs a single test.
  impl_->wakeUp = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
}

bool RunLoop::hasPosted() const {
  std::lock_guard lock(impl_->mu);
  return !impl_->posted.empty();
}

void RunLoop::resetForTests() {
  // Swapped out and destroyed after unlocking, as a dropped task may own a timer whose destructor
  // calls cancel(). The sequence is not reset, so an old id cannot match a new call.
  std::deque<Task> posted;
  std::map<Impl::Key, Impl::Delayed> delayed;
  {
    std::lock_guard lock(impl_->mu);
    posted.swap(impl_->posted);
    delayed.swap(impl_->delayed);
    impl_->byId.clear();
    impl_->stopped = false;
    impl_->wakeUp.reset();
  }
}

// Timer

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, std::function<void(Timer&)> fire) {
  // The constructor is private, out of reach of make_shared. Shared ownership must exist before
  // schedule(), which calls shared_from_this().
  std::shared_ptr<Timer> t(new Timer());
  t->interval_ = interval > 0 ? interval : 0.0001;  // the platform's minimum, not a busy loop
  t->repeats_ = repeats;
  t->fire_ = std::move(fire);
  t->fireDate_ = Clock::current().now() + t->interval_;
  t->schedule();
  return t;
}

Timer::~Timer() {
  if (pending_) RunLoop::main().cancel(pending_);
}

void Timer::schedule() {
  auto& loop = RunLoop::main();
  // Keeps at most one call outstanding for a timer.
  if (pending_) loop.cancel(pending_);
  pending_ = 0;
  if (!valid_ || fireDate_ >= kDistantFuture) return;
  // The run loop keeps a scheduled timer alive until it is invalidated or has fired.
  auto self = shared_from_this();
  pending_ = loop.performAfter(fireDate_ - Clock::current().now(), [self] {
    self->pending_ = 0;
    if (!self->valid_) return;
    if (self->repeats_) {
      // Next fire date from the scheduled one, skipping missed intervals as the platform does.
      double now = Clock::current().now();
      // With interval 1 and fire date 5, running at 5.2 gives 6 and keeps the rhythm. Running at
      // 7.5 finds 6 already past and gives 8.5, one interval from now, instead of a burst of late
      // firings.
      double next = self->fireDate_ + self->interval_;
      if (next <= now) next = now + self->interval_;
      self->fireDate_ = next;
      // Scheduled before the handler runs, so a handler that invalidates the timer or sets another
      // fire date has the last word.
      self->schedule();
    } else {
      self->valid_ = false;
    }
    auto fire = self->fire_;  // the handler may invalidate the timer
    if (fire) fire(*self);
    // Releases whatever a one-shot handler captured.
    if (!self->repeats_) self->fire_ = nullptr;
  });
}

void Timer::invalidate() {
  valid_ = false;
  if (pending_) RunLoop::main().cancel(pending_);
  pending_ = 0;
  fire_ = nullptr;
}

void Timer::setFireDate(double date) {
  if (!valid_) return;
  // A date in the past gives a negative delay, which performAfter() takes as 0.
  fireDate_ = date;
  schedule();
}

void Timer::fire() {
  if (!valid_) return;
  // Copied first, because invalidate() clears fire_.
  auto fire = fire_;
  if (!repeats_) invalidate();
  if (fire) fire(*this);
}

}  // namespace kit
