#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rongcloud/RCIMTypes.h"

// Stand-in for the IM SDK's client library. Records its calls (class "RCIMClient"); the stored
// conversations are what a test scripts.
class RCIMClient {
 public:
  static std::shared_ptr<RCIMClient> sharedRCIMClient();

  void initWithAppKey(const std::string& appKey);
  void setDeviceToken(const std::string& deviceToken);
  void setCurrentUserInfo(std::shared_ptr<RCUserInfo> userInfo);
  std::shared_ptr<RCUserInfo> currentUserInfo() const;
  // The stored conversations whose type is in the list, in the client's order.
  std::vector<RCConversation> getConversationList(const std::vector<int>& conversationTypes);

  void setConversationsForTests(std::vector<RCConversation> conversations);
  std::string deviceTokenForTests() const;

 private:
  mutable std::mutex mu_;
  std::string appKey_;
  std::string deviceToken_;
  std::shared_ptr<RCUserInfo> currentUser_;
  std::vector<RCConversation> conversations_;
};
