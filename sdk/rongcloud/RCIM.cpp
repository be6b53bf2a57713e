/*
 * Answers connections with a scripted outcome, passes incoming messages on and resolves display
 * records, with mu_ guarding the settings and the cache these tasks share. Methods copy what they
 * need under the lock and run callbacks, delegates and client calls after releasing it, because
 * std::mutex is not recursive and such code may call back in. An incoming message goes from the
 * client's store to the receive hook on a serial queue, then to a main loop notification. Outcome,
 * provider and hook are taken as they stand when a call begins, so set them beforehand.
 */
#include "rongcloud/RCIM.h"

#include "common/SDKCallLog.h"
#include "kit/core/Notification.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "rongcloud/RCIMClient.h"

namespace {
void rec(const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record("RCIM", op, std::move(args));
}
}  // namespace

std::shared_ptr<RCIM> RCIM::sharedRCIM() {
  return kit::Singleton<RCIM>::get();
}

void RCIM::initWithAppKey(const std::string& appKey) {
  rec("initWithAppKey", {appKey});
  std::lock_guard lock(mu_);
  appKey_ = appKey;
}

void RCIM::connectWithToken(const std::string& token, std::function<void(const std::string&)> success,
                            std::function<void(int)> error, std::function<void()> tokenIncorrect) {
  rec("connectWithToken", {token});
  ConnectOutcome outcome;
  int status;
  {
    std::lock_guard lock(mu_);
    outcome = outcome_;
    status = errorStatus_;
    // The flag is set here, before the success callback has run on the main loop; the other
    // outcomes leave it as it was.
    if (outcome == ConnectOutcome::Success) connected_ = true;
  }
  // The id is taken when the connection is requested, so a user set later does not change what
  // success receives. Without a current user it is an empty string.
  auto user = RCIMClient::sharedRCIMClient()->currentUserInfo();
  std::string userId = user ? user->userId : std::string();
  kit::RunLoop::main().post([outcome, status, userId, success = std::move(success), error = std::move(error),
                             tokenIncorrect = std::move(tokenIncorrect)] {
    switch (outcome) {
      case ConnectOutcome::Success:
        // The callback runs before the fetch, so a current user it sets is already in place when
        // the fetched messages are given their senders.
        if (success) success(userId);
        // The signed-in user's conversations as the development service keeps them.
        RCIMClient::sharedRCIMClient()->fetchPrivateMessages();
        break;
      case ConnectOutcome::Error:
        if (error) error(status);
        break;
      case ConnectOutcome::TokenIncorrect:
        if (tokenIncorrect) tokenIncorrect();
        break;
      // Neither callback runs, which lets a test hold a connection open without an answer.
      case ConnectOutcome::NoAnswer:
        break;
    }
  });
}

void RCIM::disconnect(bool isReceivePush) {
  rec("disconnect", {sdkarg::of(isReceivePush)});
  std::lock_guard lock(mu_);
  // This changes the flag alone: an answer that connectWithToken has already posted still runs.
  connected_ = false;
}

void RCIM::setUserInfoDataSource(std::weak_ptr<RCIMUserInfoDataSource> dataSource) {
  rec("setUserInfoDataSource");
  std::lock_guard lock(mu_);
  dataSource_ = std::move(dataSource);
}

std::shared_ptr<RCIMUserInfoDataSource> RCIM::userInfoDataSource() const {
  std::lock_guard lock(mu_);
  return dataSource_.lock();
}

void RCIM::setReceiveMessageDelegate(std::weak_ptr<RCIMReceiveMessageDelegate> delegate) {
  rec("setReceiveMessageDelegate");
  std::lock_guard lock(mu_);
  receiveDelegate_ = std::move(delegate);
}

std::shared_ptr<RCIMReceiveMessageDelegate> RCIM::receiveMessageDelegate() const {
  std::lock_guard lock(mu_);
  return receiveDelegate_.lock();
}

void RCIM::setConnectOutcomeForTests(ConnectOutcome outcome, int errorStatus) {
  std::lock_guard lock(mu_);
  outcome_ = outcome;
  errorStatus_ = errorStatus;
}

void RCIM::receiveMessageForTests(const RCMessage& message, int left) {
  // The message is filed first, so the hook and the notification's observers already find it in
  // the client's store.
  RCIMClient::sharedRCIMClient()->storeMessage(message);
  std::shared_ptr<kit::Queue> queue;
  {
    std::lock_guard lock(mu_);
    // Created on first use under the lock, so concurrent callers share one queue and messages
    // reach the hook in the order they were queued.
    if (!receiveQueue_) receiveQueue_ = kit::Queue::serial("rongcloud.receive");
    queue = receiveQueue_;
  }
  std::weak_ptr<RCIMReceiveMessageDelegate> hook;
  {
    std::lock_guard lock(mu_);
    hook = receiveDelegate_;
  }
  queue->async([this, hook, message, left] {
    if (auto d = hook.lock()) d->onRCIMReceiveMessage(message, left);
    kit::RunLoop::main().post(
        [message] { kit::NotificationCenter::defaultCenter().post(RCKitDispatchMessageNotification, message); });
    // Counted after the hook has returned, and also when there is no hook. The notification is
    // posted by then but may not have run.
    ++delivered_;
  });
}

void RCIM::userInfoFor(const std::string& userId, std::function<void(std::shared_ptr<RCUserInfo>)> completion) {
  // A cached record completes synchronously, on the caller's thread and before this method
  // returns.
  if (auto cached = cachedUserInfo(userId)) {
    if (completion) completion(cached);
    return;
  }
  auto provider = userInfoDataSource();
  if (!provider) return;
  provider->getUserInfoWithUserId(userId,
                                  [userId, completion = std::move(completion)](std::shared_ptr<RCUserInfo> info) {
                                    // An empty answer is not cached, so the next request for this
                                    // id asks the provider again.
                                    if (!info) return;
                                    kit::RunLoop::main().post([userId, info, completion] {
                                      // The cache is filled before the completion, which can
                                      // therefore read the record back through cachedUserInfo.
                                      RCIM::sharedRCIM()->refreshUserInfoCache(info, userId);
                                      if (completion) completion(info);
                                    });
                                  });
}

std::shared_ptr<RCUserInfo> RCIM::cachedUserInfo(const std::string& userId) const {
  std::lock_guard lock(mu_);
  auto it = userInfoCache_.find(userId);
  return it == userInfoCache_.end() ? nullptr : it->second;
}

void RCIM::refreshUserInfoCache(std::shared_ptr<RCUserInfo> userInfo, const std::string& userId) {
  rec("refreshUserInfoCache", {userId});
  std::lock_guard lock(mu_);
  userInfoCache_[userId] = std::move(userInfo);
}

void RCIM::clearUserInfoCache() {
  rec("clearUserInfoCache");
  std::lock_guard lock(mu_);
  userInfoCache_.clear();
}

bool RCIM::isConnectedForTests() const {
  std::lock_guard lock(mu_);
  return connected_;
}

std::string RCIM::appKeyForTests() const {
  std::lock_guard lock(mu_);
  return appKey_;
}
