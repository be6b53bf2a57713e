/*
 * Runs tasks on worker threads and posts results to the main run loop. The queue kinds are one
 * class with different worker counts: one for a serial queue, none at first for a pool, a fixed
 * number for the global queue. async() appends to a deque from which workers take the front, and a
 * count of unfinished tasks tells waitIdle() when to wake. Serial queues and pools are also listed
 * by weak pointer, so draining can reach them without keeping them alive. DispatchGroup counts
 * work separately and posts its callbacks at zero.
 */
#include "kit/core/Queue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/core/RunLoop.h"

namespace kit {
namespace {

class ThreadQueue : public Queue {
 public:
  // Starts `threads` workers, and more (up to `maxThreads`) when a task comes while all are busy.
  ThreadQueue(std::string label, unsigned threads, unsigned maxThreads = 0)
      : label_(std::move(label)), state_(std::make_shared<State>()), maxThreads_(std::max(threads, maxThreads)) {
    // Each worker holds the state: a worker the queue left running (below) still has it.
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([state = state_] { work(*state); });
  }
  // Tasks already queued still run: a worker returns only once stopping is set and the deque is
  // empty, so each join waits for the backlog.
  ~ThreadQueue() override {
    {
      std::lock_guard lock(state_->mu);
      state_->stopping = true;
    }
    state_->cv.notify_all();
    for (auto& t : workers_) {
      // A thread cannot join itself, so this worker is detached and finishes on its own reference
      // to the state.
      if (t.get_id() == std::this_thread::get_id()) {
        t.detach();  // the last owner went away inside a task of this queue
      } else {
        t.join();
      }
    }
  }

  void async(Task task) override {
    {
      std::lock_guard lock(state_->mu);
      state_->tasks.push_back(std::move(task));
      ++state_->outstanding;
      // A notified worker counts as waiting until it actually wakes, so the backlog is compared
      // with that number: two quick tasks and one waiting worker give 2 > 1, and another thread
      // starts if the maximum allows.
      if (state_->tasks.size() > state_->waiting && workers_.size() < maxThreads_)
        workers_.emplace_back([state = state_] { work(*state); });
    }
    state_->cv.notify_one();
  }

  bool waitIdle(double seconds) override {
    std::unique_lock lock(state_->mu);
    return state_->idle.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [&] { return state_->outstanding == 0; });
  }

  const std::string& label() const override { return label_; }

 private:
  struct State {
    std::mutex mu;
    std::condition_variable cv, idle;
    std::deque<Task> tasks;
    // Tasks queued or running; lowered after the task has finished, so an empty deque alone does
    // not mean idle.
    size_t outstanding = 0;
    size_t waiting = 0;  // workers waiting for a task
    bool stopping = false;
  };

  static void work(State& s) {
    for (;;) {
      Task task;
      {
        std::unique_lock lock(s.mu);
        ++s.waiting;
        s.cv.wait(lock, [&] { return s.stopping || !s.tasks.empty(); });
        --s.waiting;
        if (s.tasks.empty()) return;  // stopping, and nothing left to run
        task = std::move(s.tasks.front());
        s.tasks.pop_front();
      }
      task();
      // Destroys the task's captures before it is counted as done, so waitIdle() does not return
      // while they are still alive. It is also outside the lock, which a capture's destructor may
      // need, for example when it releases this queue.
      task = nullptr;
      {
        std::lock_guard lock(s.mu);
        if (--s.outstanding == 0) s.idle.notify_all();
      }
    }
  }

  std::string label_;
  std::shared_ptr<State> state_;
  unsigned maxThreads_;
  std::vector<std::thread> workers_;  // grown under the state's lock
};

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::weak_ptr<Queue>>& registry() {
  static std::vector<std::weak_ptr<Queue>> r;
  return r;
}

}  // namespace

namespace {
std::shared_ptr<Queue> registered(std::shared_ptr<Queue> q) {
  std::lock_guard lock(registryMutex());
  auto& r = registry();
  // Dropping dead entries on each registration keeps the list from growing with every queue ever
  // made.
  std::erase_if(r, [](const auto& w) { return w.expired(); });
  r.push_back(q);
  return q;
}
}  // namespace

std::shared_ptr<Queue> Queue::serial(const std::string& label) {
  return registered(std::make_shared<ThreadQueue>(label, 1));
}

std::shared_ptr<Queue> Queue::pool(const std::string& label, unsigned maxThreads) {
  return registered(std::make_shared<ThreadQueue>(label, 0, std::max(1u, maxThreads)));
}

// Never destroyed, and not in the registry, which is why drainAll() and allIdle() ask it
// separately.
Queue& Queue::global() {
  // Network transfers and downloads block a worker each: a small machine still runs several side by side.
  static auto* pool = new ThreadQueue("global", std::max(4u, std::thread::hardware_concurrency()));
  return *pool;
}

void Queue::drainAll(double seconds) {
  std::vector<std::shared_ptr<Queue>> queues;
  {
    std::lock_guard lock(registryMutex());
    for (auto& w : registry())
      if (auto q = w.lock()) queues.push_back(q);
  }
  // The registry lock is released by now, so a task being waited for can create queues. The time
  // limit applies to each queue in turn: three queues and the global one at 10 seconds can take
  // 40.
  for (auto& q : queues) q->waitIdle(seconds);
  global().waitIdle(seconds);
}

bool Queue::allIdle() {
  std::vector<std::shared_ptr<Queue>> queues;
  {
    std::lock_guard lock(registryMutex());
    for (auto& w : registry())
      if (auto q = w.lock()) queues.push_back(q);
  }
  // A wait of zero seconds just tests the count.
  for (auto& q : queues)
    if (!q->waitIdle(0)) return false;
  return global().waitIdle(0);
}

void Queue::postToMain(Task task) {
  RunLoop::main().post(std::move(task));
}

struct DispatchGroup::State {
  std::mutex mu;
  std::condition_variable cv;
  int count = 0;
  std::vector<std::function<void()>> waiting;
};

DispatchGroup::DispatchGroup() : state_(std::make_shared<State>()) {}

void DispatchGroup::enter() {
  std::lock_guard lock(state_->mu);
  ++state_->count;
}

void DispatchGroup::leave() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(state_->mu);
    // A leave() without a matching enter() keeps the count at zero.
    if (state_->count > 0) --state_->count;
    // Swapping the callbacks out under the lock means each is posted once, even if the count rises
    // and falls to zero again.
    if (state_->count == 0) ready.swap(state_->waiting);
  }
  state_->cv.notify_all();
  for (auto& f : ready) RunLoop::main().post(std::move(f));
}

// With nothing pending the callback is still posted, not called here, so the caller's code goes on
// before a callback on the same main loop runs.
void DispatchGroup::notify(std::function<void()> onMain) {
  {
    std::lock_guard lock(state_->mu);
    if (state_->count > 0) {
      state_->waiting.push_back(std::move(onMain));
      return;
    }
  }
  RunLoop::main().post(std::move(onMain));
}

bool DispatchGroup::wait(double seconds) {
  std::unique_lock lock(state_->mu);
  return state_->cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return state_->count == 0; });
}

}  // namespace kit
