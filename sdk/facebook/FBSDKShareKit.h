#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/core/Error.h"

// Stand-ins for the Facebook share kit: a link content and the share API that sends it. Calls
// are recorded in the SDKCallLog (class "FBSDKShareAPI"); the outcome of a share is what a test
// scripts, delivered to the share delegate on the next turn of the main loop.

class FBSDKShareLinkContent {
 public:
  std::string contentURL;
  std::string contentDescription;
  std::string contentTitle;
  std::string imageURL;
};

// What the share API tells the object named as the share's delegate.
class FBSDKSharingDelegate {
 public:
  virtual ~FBSDKSharingDelegate() = default;
  virtual void sharerDidCompleteWithResults(const std::string& /*postId*/) {}
  virtual void sharerDidFailWithError(const kit::Error& /*error*/) {}
  virtual void sharerDidCancel() {}
};

// With the desktop host and no scripted outcome, a share shows Facebook's development sheet.
class FBSDKShareAPI {
 public:
  static constexpr const char* kDeskChannel = "Facebook";
  static bool shareWithContent(const std::shared_ptr<FBSDKShareLinkContent>& content,
                               std::weak_ptr<FBSDKSharingDelegate> delegate);

  // What the next shares answer (the default: nothing is delivered).
  enum class Outcome { None, Completed, Failed, Cancelled };
  static void setOutcomeForTests(Outcome outcome);
  // The contents shared, in order.
  static std::vector<std::shared_ptr<FBSDKShareLinkContent>> sharedContentsForTests();
};
