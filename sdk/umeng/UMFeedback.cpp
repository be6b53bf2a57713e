/*
 * Stores posted records and answers each post later with an outcome set beforehand. The answer
 * passes through the global queue and then the main loop, and the delegate is looked up only at
 * that last step, so one set after the post still receives it.
 */
#include "umeng/UMFeedback.h"

#include <nlohmann/json.hpp>

#include "common/SDKCallLog.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"

std::shared_ptr<UMFeedback> UMFeedback::sharedInstance() {
  return kit::Singleton<UMFeedback>::get();
}

void UMFeedback::setAppkey(const std::string& appKey, std::weak_ptr<UMFeedbackDataDelegate> delegate) {
  SDKCallLog::shared().record("UMFeedback", "setAppkey", {appKey});
  appKey_ = appKey;
  delegate_ = std::move(delegate);
}

std::shared_ptr<UMFeedbackDataDelegate> UMFeedback::delegate() const {
  // Null once the delegate is gone: it is held weakly and not kept alive here.
  return delegate_.lock();
}

void UMFeedback::setDelegate(std::weak_ptr<UMFeedbackDataDelegate> delegate) {
  delegate_ = std::move(delegate);
}

void UMFeedback::post(const nlohmann::json& record) {
  const std::string text = record.dump();
  SDKCallLog::shared().record("UMFeedback", "post", {text});
  posts_.push_back(text);
  // The client works in the background and reports to whoever is its delegate when it is done.
  std::weak_ptr<UMFeedback> weak = sharedInstance();
  // The outcome is copied at this point, so a later setOutcomeForTests does not alter posts
  // already under way.
  kit::Queue::global().async([weak, outcome = outcome_] {
    kit::RunLoop::main().post([weak, outcome] {
      auto client = weak.lock();
      if (!client) return;
      if (auto d = client->delegate()) d->postFinishedWithError(outcome);
    });
  });
}

std::vector<std::string> UMFeedback::postsForTests() const {
  return posts_;
}

void UMFeedback::setOutcomeForTests(std::optional<kit::Error> error) {
  outcome_ = std::move(error);
}
