/*
 * Registers observers with the shared default notification center, posts by name and checks who
 * was called and in which order. Observers and senders are identified by address alone, so plain
 * local ints serve as both. Handlers run inside post(), which is why the results can be checked on
 * the next line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/core/Notification.h"

namespace {

TEST(NotificationCenter, DeliversInRegistrationOrderWithObjectAndUserInfo) {
  auto& nc = kit::NotificationCenter::defaultCenter();
  std::vector<std::string> seen;
  int a = 0, b = 0;
  nc.addObserver(&a, "FollowNotificationName", [&](const kit::Notification& n) {
    seen.push_back("a:" + *n.objectAs<std::string>() + ":" + n.userInfo()["state"].get<std::string>());
  });
  nc.addObserver(&b, "FollowNotificationName", [&](const kit::Notification&) { seen.push_back("b"); });
  nc.addObserver(&b, "Other", [&](const kit::Notification&) { seen.push_back("other"); });
  nc.post("FollowNotificationName", std::string("42"), nlohmann::json{{"state", "1"}});
  EXPECT_EQ(seen, (std::vector<std::string>{"a:42:1", "b"}));
}

// The second observer is still registered when delivery starts, so the center has to check for
// removal before each call and not work blindly from a list taken at the start.
TEST(NotificationCenter, NothingAfterRemovalEvenDuringDelivery) {
  auto& nc = kit::NotificationCenter::defaultCenter();
  int first = 0, second = 0;
  int firstCalls = 0, secondCalls = 0;
  // The first observer removes the second while the notification is being delivered.
  nc.addObserver(&first, "N", [&](const kit::Notification&) {
    ++firstCalls;
    nc.removeObserver(&second);
  });
  nc.addObserver(&second, "N", [&](const kit::Notification&) { ++secondCalls; });
  nc.post("N");
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  nc.removeObserver(&first);
  nc.post("N");
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(nc.observerCountForTests("N"), 0u);
}

TEST(NotificationCenter, SenderFilter) {
  auto& nc = kit::NotificationCenter::defaultCenter();
  int observer = 0, senderA = 0, senderB = 0;
  int calls = 0;
  // The last argument limits the observer to one sender, so of the two posts below only the one
  // from senderA is counted.
  nc.addObserver(
      &observer, "N", [&](const kit::Notification&) { ++calls; }, &senderA);
  nc.post("N", {}, &senderB);
  nc.post("N", {}, &senderA);
  EXPECT_EQ(calls, 1);
}

}  // namespace
