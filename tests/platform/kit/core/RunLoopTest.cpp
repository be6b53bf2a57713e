/*
 * Covers the main run loop, timers, queues and singletons, mostly on a test clock that moves only
 * when advance() is called, so delayed calls need no real waiting. Work on other threads is
 * different: there runUntil() keeps the main loop going until a condition holds. The loop is
 * shared by the tests, and many callbacks capture locals by reference, so they have to run or be
 * cancelled while those locals are alive.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "kit/core/Clock.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "support/TestEnvironment.h"

namespace {

TEST(RunLoop, DelayedCallsFireInTimeOrderIncludingOnesScheduledInsideTheSpan) {
  auto& loop = kit::RunLoop::main();
  std::vector<std::string> fired;
  loop.performAfter(3, [&] { fired.push_back("c@3"); });
  loop.performAfter(1, [&] {
    fired.push_back("a@1");
    // Scheduled at t=1 for t=1.5: falls inside the advanced span and must run before c@3.
    loop.performAfter(0.5, [&] { fired.push_back("b@1.5"); });
  });
  loop.performAfter(5, [&] { fired.push_back("late@5"); });

  // The span includes its end: the call due at exactly 3 runs within advance(3), while the one due
  // at 5 waits for the next step.
  lqtest::clock().advance(3);
  EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@1.5", "c@3"}));
  EXPECT_DOUBLE_EQ(lqtest::clock().now(), 3);
  lqtest::clock().advance(2);
  EXPECT_EQ(fired.back(), "late@5");
}

TEST(RunLoop, CancelledCallsNeverFire) {
  auto& loop = kit::RunLoop::main();
  int target = 0;
  std::vector<std::string> fired;
  auto id = loop.performAfter(1, [&] { fired.push_back("cancelled"); });
  loop.performAfter(
      1, [&] { fired.push_back("tap"); }, &target, "tap");
  loop.performAfter(
      1, [&] { fired.push_back("tap2"); }, &target, "tap");
  loop.performAfter(
      1, [&] { fired.push_back("hide"); }, &target, "hide");
  loop.cancel(id);
  // Removes both calls registered under "tap" for this target and leaves "hide", which has the
  // same target but another name.
  loop.cancelPerforms(&target, "tap");
  EXPECT_FALSE(loop.isPending(id));
  lqtest::clock().advance(2);
  EXPECT_EQ(fired, (std::vector<std::string>{"hide"}));

  loop.performAfter(
      1, [&] { fired.push_back("any"); }, &target, "x");
  loop.cancelPerforms(&target);  // every call of the target
  lqtest::clock().advance(2);
  EXPECT_EQ(fired.size(), 1u);
}

TEST(RunLoop, PostedTasksRunInOrderAfterTheCurrentOne) {
  std::vector<int> order;
  // The task posted from inside the first one goes behind the task already waiting, which gives 1,
  // 2, 3. One runPending() also has to pick up work posted while it runs.
  kit::RunLoop::main().post([&] {
    order.push_back(1);
    kit::RunLoop::main().post([&] { order.push_back(3); });
  });
  kit::RunLoop::main().post([&] { order.push_back(2); });
  kit::RunLoop::main().runPending();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Timer, RepeatingTimerFiresEachIntervalAndStopsWhenInvalidated) {
  int fired = 0;
  auto t = kit::Timer::scheduled(1.0, true, [&](kit::Timer&) { ++fired; });
  // The timer fires at 1, 2 and 3; the remaining half second is not enough for a fourth.
  lqtest::clock().advance(3.5);
  EXPECT_EQ(fired, 3);
  t->invalidate();
  EXPECT_FALSE(t->isValid());
  lqtest::clock().advance(5);
  EXPECT_EQ(fired, 3);
}

TEST(Timer, FireDatePausesAndResumes) {
  int fired = 0;
  auto t = kit::Timer::scheduled(1.0, true, [&](kit::Timer&) { ++fired; });
  t->setFireDate(kit::Timer::kDistantFuture);  // pause
  lqtest::clock().advance(10);
  EXPECT_EQ(fired, 0);
  // The clock stands at 10, so the timer fires at 10.5. It then goes on with its own interval from
  // there, and the next firing comes at 11.5.
  t->setFireDate(lqtest::clock().now() + 0.5);  // resume
  lqtest::clock().advance(0.5);
  EXPECT_EQ(fired, 1);
  lqtest::clock().advance(1);
  EXPECT_EQ(fired, 2);
}

TEST(Timer, OneShotTimerFiresOnceAndBecomesInvalid) {
  int fired = 0;
  auto t = kit::Timer::scheduled(2.0, false, [&](kit::Timer&) { ++fired; });
  lqtest::clock().advance(1.999);
  EXPECT_EQ(fired, 0);
  lqtest::clock().advance(0.001);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(t->isValid());
  lqtest::clock().advance(10);
  EXPECT_EQ(fired, 1);
}

TEST(Timer, TimerInvalidatingItselfInItsHandlerStops) {
  int fired = 0;
  // The returned pointer is dropped here, so the timer has to stay alive without an owner in the
  // test for the second firing to happen.
  kit::Timer::scheduled(1.0, true, [&](kit::Timer& t) {
    if (++fired == 2) t.invalidate();
  });
  lqtest::clock().advance(10);
  EXPECT_EQ(fired, 2);
}

TEST(Queue, BackgroundResultsComeBackOnTheMainLoop) {
  // Written on the worker and read on the main thread, hence atomic. The plain bool below is
  // touched only on the main thread.
  std::atomic<bool> onWorker{false};
  bool delivered = false;
  kit::Queue::background<int>(
      [&] {
        onWorker = !kit::isMainThread();
        return 42;
      },
      [&](int v) {
        EXPECT_TRUE(kit::isMainThread());
        delivered = v == 42;
      });
  EXPECT_TRUE(lqtest::runUntil([&] { return delivered; }));
  EXPECT_TRUE(onWorker);
}

TEST(Queue, SerialQueueRunsInOrderAndGroupNotifiesOnMain) {
  auto q = kit::Queue::serial("test.serial");
  // Needs no lock: the serial queue runs one task at a time, and the main thread reads the vector
  // only after the group has reported that all twenty tasks left.
  std::vector<int> order;
  kit::DispatchGroup group;
  for (int i = 0; i < 20; ++i) {
    // Entered before the task is queued. Entering inside the task would let the group look empty,
    // and notify, before the work had begun.
    group.enter();
    q->async([&, i] {
      order.push_back(i);
      group.leave();
    });
  }
  bool notified = false;
  group.notify([&] { notified = true; });
  EXPECT_TRUE(lqtest::runUntil([&] { return notified; }));
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

// The queue ends inside its own worker, which must not touch the freed queue afterwards (the
// sanitizers see it if it does).
TEST(Queue, ASerialQueueWhoseLastOwnerIsItsOwnTaskEndsCleanly) {
  std::promise<void> released, ran;
  std::shared_future<void> gate = released.get_future().share();
  auto q = kit::Queue::serial("test.owned-by-its-task");
  // The task captures the queue by value and so keeps it alive. The gate holds the task back until
  // the test has dropped its own reference, which makes the task the last owner in every run.
  q->async([q, gate, &ran] {
    gate.wait();
    ran.set_value();
  });
  q.reset();  // the task holds the last reference now
  released.set_value();
  auto f = ran.get_future();
  ASSERT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the worker finishes after the task
}

TEST(RunLoop, PerformAndWaitFromAWorkerRunsOnMain) {
  std::atomic<bool> ranOnMain{false}, workerDone{false};
  kit::Queue::global().async([&] {
    // Blocks the worker until the main loop has run the block, so the main thread must keep its
    // loop turning, as runUntil() does below. A plain wait there would deadlock.
    kit::RunLoop::main().performAndWait([&] { ranOnMain = kit::isMainThread(); });
    workerDone = true;
  });
  EXPECT_TRUE(lqtest::runUntil([&] { return workerDone.load(); }));
  EXPECT_TRUE(ranOnMain);
}

struct Counter {
  int n = 0;
};

TEST(Singleton, CreatedOnceAndFreshAfterReset) {
  auto a = kit::Singleton<Counter>::get();
  a->n = 5;
  EXPECT_EQ(kit::Singleton<Counter>::get()->n, 5);
  kit::resetSingletonsForTests();
  // The value 5 written above is gone, so the reset made get() build a new Counter and not hand
  // out the old one.
  EXPECT_EQ(kit::Singleton<Counter>::get()->n, 0);
}

}  // namespace

namespace {

TEST(RunLoop, WakeUpHookHearsPostsFromOtherThreadsUntilRemoved) {
  auto& loop = kit::RunLoop::main();
  std::atomic<int> wakes{0};
  loop.setWakeUpHook([&] { ++wakes; });
  // Joining first makes sure that the post and its wake-up have happened before the count is read.
  std::thread([&] { loop.post([] {}); }).join();
  EXPECT_EQ(wakes.load(), 1);
  EXPECT_TRUE(loop.hasPosted());
  loop.performAfter(2, [] {});
  EXPECT_EQ(wakes.load(), 2) << "a new delayed call may move the next due time";
  EXPECT_DOUBLE_EQ(loop.nextDueTime(), lqtest::clock().now() + 2);
  loop.runPending();
  EXPECT_FALSE(loop.hasPosted());
  // The hook captures a local by reference, so it has to be removed before the test returns. The
  // post after it shows that the count stays at 2.
  loop.setWakeUpHook(nullptr);
  loop.post([] {});
  EXPECT_EQ(wakes.load(), 2);
}

}  // namespace
