/*
 * Checks that posting feedback returns to the caller at once and that the result reaches the
 * delegate later, on the main loop. One shared client serves the whole test, so its posts add up,
 * and the failing outcome is scripted between the first post and the second.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "support/TestEnvironment.h"
#include "umeng/UMFeedback.h"

namespace {

struct Outcomes : UMFeedbackDataDelegate {
  std::vector<std::optional<kit::Error>> seen;
  bool onMain = true;
  void postFinishedWithError(const std::optional<kit::Error>& error) override {
    // Once a delivery comes off the main thread this stays false, whatever the later ones do.
    onMain = onMain && kit::RunLoop::main().isMainThread();
    seen.push_back(error);
  }
};

TEST(UMFeedback, APostReturnsAtOnceAndItsScriptedOutcomeArrivesOnTheMainLoop) {
  auto client = UMFeedback::sharedInstance();
  EXPECT_EQ(client, UMFeedback::sharedInstance());
  auto delegate = std::make_shared<Outcomes>();
  client->setAppkey("0123456789abcdef01234567", delegate);
  EXPECT_EQ(client->appKey(), "0123456789abcdef01234567");

  client->post({{"content", "好用"}});
  // An outcome delivered inside post itself would already show here.
  EXPECT_TRUE(delegate->seen.empty());
  ASSERT_TRUE(lqtest::runUntil([&] { return delegate->seen.size() == 1; }));
  EXPECT_FALSE(delegate->seen[0]);

  client->setOutcomeForTests(kit::Error{"UMFeedback", 500});
  client->post({{"content", "再来"}});
  ASSERT_TRUE(lqtest::runUntil([&] { return delegate->seen.size() == 2; }));
  ASSERT_TRUE(delegate->seen[1]);
  EXPECT_EQ(delegate->seen[1]->code, 500);
  EXPECT_TRUE(delegate->onMain);
  ASSERT_EQ(client->postsForTests().size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(client->postsForTests()[0])["content"], "好用");
}

}  // namespace
