#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kit {

// Background work. A serial queue runs its tasks one at a time in order on a thread of its
// own; the global queue is a pool of threads; a pool runs each task as soon as it is given, on a
// thread of its own that it keeps for later tasks, up to a number of threads (past them tasks
// wait for one). Results go back with RunLoop::main().post().
class Queue {
 public:
  using Task = std::function<void()>;

  static std::shared_ptr<Queue> serial(const std::string& label);
  static std::shared_ptr<Queue> pool(const std::string& label, unsigned maxThreads);
  static Queue& global();

  virtual ~Queue() = default;
  virtual void async(Task task) = 0;
  // Waits (real time, bounded) until every task given so far has run; false on time-out.
  virtual bool waitIdle(double seconds = 10.0) = 0;
  virtual const std::string& label() const = 0;

  // Runs the work on the global queue and its result handler on the main loop.
  template <class R>
  static void background(std::function<R()> work, std::function<void(R)> done) {
    global().async([work = std::move(work), done = std::move(done)]() mutable {
      auto result = std::make_shared<R>(work());
      postToMain([done = std::move(done), result] { done(std::move(*result)); });
    });
  }

  // Waits for every queue's pending work (application stop, tests between cases).
  static void drainAll(double seconds = 10.0);
  // True when no queue has work given to it that has not yet run (a look without waiting).
  static bool allIdle();

 private:
  static void postToMain(Task task);
};

// Counts pending work; notify() runs on the main loop once the count returns to zero.
class DispatchGroup {
 public:
  DispatchGroup();
  void enter();
  void leave();
  void notify(std::function<void()> onMain);
  bool wait(double seconds);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace kit
