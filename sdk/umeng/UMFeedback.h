#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/core/Error.h"

// What the feedback client tells the screen that posted.
class UMFeedbackDataDelegate {
 public:
  virtual ~UMFeedbackDataDelegate() = default;
  // The outcome of a post, on the main loop: no error when it was taken.
  virtual void postFinishedWithError(const std::optional<kit::Error>& error) { (void)error; }
};

// Stand-in for the analytics vendor's feedback client: one shared instance, an application key
// and a delegate. A post returns at once; its outcome (scripted by tests, success by default)
// reaches the delegate of that moment on the main loop. Nothing leaves the process; every call is
// recorded in SDKCallLog (class "UMFeedback").
class UMFeedback {
 public:
  static std::shared_ptr<UMFeedback> sharedInstance();

  void setAppkey(const std::string& appKey, std::weak_ptr<UMFeedbackDataDelegate> delegate);
  std::shared_ptr<UMFeedbackDataDelegate> delegate() const;
  void setDelegate(std::weak_ptr<UMFeedbackDataDelegate> delegate);
  const std::string& appKey() const { return appKey_; }

  void post(const nlohmann::json& record);

  // The records posted, as JSON texts, oldest first.
  std::vector<std::string> postsForTests() const;
  // The outcome of the following posts (none: success).
  void setOutcomeForTests(std::optional<kit::Error> error);

 private:
  std::string appKey_;
  std::weak_ptr<UMFeedbackDataDelegate> delegate_;
  std::vector<std::string> posts_;
  std::optional<kit::Error> outcome_;
};
