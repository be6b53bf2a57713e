#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kit/Forward.h"
#include "rongcloud/RCIMTypes.h"

// Stand-in for the IM SDK's screen kit. Records its calls (class "RCIM"); a connection is
// answered on the main loop with the outcome a test scripts (success by default), never over
// a network. Received messages are filed in the client's store and reported to the receive
// hook on a thread of the kit's own, then announced on the main loop
// (RCKitDispatchMessageNotification). Display records are cached under their userId; the
// provider is asked for an identity the cache lacks. A connection that succeeds fetches the
// signed-in user's private messages from the desktop host, when there is one.
class RCIM {
 public:
  enum class ConnectOutcome { Success, Error, TokenIncorrect, NoAnswer };

  static std::shared_ptr<RCIM> sharedRCIM();

  void initWithAppKey(const std::string& appKey);
  void connectWithToken(const std::string& token, std::function<void(const std::string& userId)> success,
                        std::function<void(int status)> error, std::function<void()> tokenIncorrect);
  void disconnect(bool isReceivePush);

  void setUserInfoDataSource(std::weak_ptr<RCIMUserInfoDataSource> dataSource);
  std::shared_ptr<RCIMUserInfoDataSource> userInfoDataSource() const;
  void setReceiveMessageDelegate(std::weak_ptr<RCIMReceiveMessageDelegate> delegate);
  std::shared_ptr<RCIMReceiveMessageDelegate> receiveMessageDelegate() const;

  // The display record of an identity: from the cache at once, else from the provider, whose
  // answer is cached; the completion runs on the main loop, never when the provider gives no
  // answer.
  void userInfoFor(const std::string& userId, std::function<void(std::shared_ptr<RCUserInfo>)> completion);
  std::shared_ptr<RCUserInfo> cachedUserInfo(const std::string& userId) const;
  void refreshUserInfoCache(std::shared_ptr<RCUserInfo> userInfo, const std::string& userId);
  void clearUserInfoCache();

  // Tests and the desktop host: the outcome of the next connections; a message arriving (filed,
  // then delivered on the kit's own thread); the number of messages delivered to the hook so far.
  void setConnectOutcomeForTests(ConnectOutcome outcome, int errorStatus = 0);
  void receiveMessageForTests(const RCMessage& message, int left = 0);
  size_t deliveredCountForTests() const { return delivered_.load(); }
  bool isConnectedForTests() const;
  std::string appKeyForTests() const;

 private:
  mutable std::mutex mu_;
  std::string appKey_;
  bool connected_ = false;
  ConnectOutcome outcome_ = ConnectOutcome::Success;
  int errorStatus_ = 0;
  std::weak_ptr<RCIMUserInfoDataSource> dataSource_;
  std::weak_ptr<RCIMReceiveMessageDelegate> receiveDelegate_;
  std::map<std::string, std::shared_ptr<RCUserInfo>> userInfoCache_;
  std::atomic<size_t> delivered_{0};
  std::shared_ptr<kit::Queue> receiveQueue_;
};
