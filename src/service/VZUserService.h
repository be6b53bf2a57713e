#pragma once

#include <nlohmann/json_fwd.hpp>

#include "service/VZBaseNetService.h"

// The user network service: the account requests and the push-token binding.
class VZUserService : public VZBaseNetService {
 public:
  // Tells the service which push token belongs to a user ("mapi/push_binding"). Reads "baidu_id",
  // "user_id", "channel_id" and "push_token" (sent bare: without blanks and angle brackets) from
  // the parameters; an empty dictionary sends nothing.
  void sendBindingDeviceToken(const nlohmann::json& parameters, Success success, Failure failure);
  // Withdraws a binding ("mapi/unbinding_push"); without "user_id" nothing is sent and no
  // callback runs.
  void sendReliverDeviceToken(const nlohmann::json& parameters, Success success, Failure failure);

  // "mapi/check_new_msg" with the caller's "user_id": the answer's "content" holds
  // "com_status", "like_status" and "msg_status".
  void sendCheckNewMessage(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_user_token" with "app_id" 1: the answer's "content" holds the IM "token".
  void getRongYunUserToken(const nlohmann::json& parameters, Success success, Failure failure);

  // The advertisement switch ("adj/ad_switch", "ver" = "3.1"); the answer is passed on as it is.
  void checkShowAddsuccess(Success success, Failure failure);

  // The bare form of a printed push token: every blank, "<" and ">" removed.
  static std::string bareDeviceToken(const std::string& printed);
};
