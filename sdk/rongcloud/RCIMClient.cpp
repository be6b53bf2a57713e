#include "rongcloud/RCIMClient.h"

#include <algorithm>

#include "common/SDKCallLog.h"
#include "kit/core/Singleton.h"

namespace {
void rec(const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record("RCIMClient", op, std::move(args));
}
}  // namespace

std::shared_ptr<RCIMClient> RCIMClient::sharedRCIMClient() {
  return kit::Singleton<RCIMClient>::get();
}

void RCIMClient::initWithAppKey(const std::string& appKey) {
  rec("initWithAppKey", {appKey});
  std::lock_guard lock(mu_);
  appKey_ = appKey;
}

void RCIMClient::setDeviceToken(const std::string& deviceToken) {
  rec("setDeviceToken", {deviceToken});
  std::lock_guard lock(mu_);
  deviceToken_ = deviceToken;
}

void RCIMClient::setCurrentUserInfo(std::shared_ptr<RCUserInfo> userInfo) {
  if (userInfo) {
    rec("setCurrentUserInfo", {userInfo->userId, userInfo->name, userInfo->portraitUri});
  } else {
    rec("setCurrentUserInfo", {"(null)"});
  }
  std::lock_guard lock(mu_);
  currentUser_ = std::move(userInfo);
}

std::shared_ptr<RCUserInfo> RCIMClient::currentUserInfo() const {
  std::lock_guard lock(mu_);
  return currentUser_;
}

std::vector<RCConversation> RCIMClient::getConversationList(const std::vector<int>& conversationTypes) {
  std::vector<std::string> args;
  for (int t : conversationTypes) args.push_back(std::to_string(t));
  rec("getConversationList", std::move(args));
  std::lock_guard lock(mu_);
  std::vector<RCConversation> out;
  for (const auto& c : conversations_) {
    if (std::find(conversationTypes.begin(), conversationTypes.end(), c.conversationType) != conversationTypes.end()) {
      out.push_back(c);
    }
  }
  return out;
}

void RCIMClient::setConversationsForTests(std::vector<RCConversation> conversations) {
  std::lock_guard lock(mu_);
  conversations_ = std::move(conversations);
}

std::string RCIMClient::deviceTokenForTests() const {
  std::lock_guard lock(mu_);
  return deviceToken_;
}
