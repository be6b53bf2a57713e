#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "rongcloud/RCIMTypes.h"

// Stand-in for the IM SDK's screen kit. Records its calls (class "RCIM"); a connection is
// answered on the main loop with the outcome a test scripts (success by default), never over
// a network.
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

  // Tests: the outcome of the next connections; a message arriving (reported to the receive
  // hook on the calling thread, as the SDK reports from a thread of its own).
  void setConnectOutcomeForTests(ConnectOutcome outcome, int errorStatus = 0);
  void receiveMessageForTests(const RCMessage& message, int left = 0);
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
};
