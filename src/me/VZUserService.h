#pragma once

#include <nlohmann/json_fwd.hpp>

#include "service/VZBaseNetService.h"

// The network service of users and accounts. Each request fills in the path and the form and
// sends it on the API base; the screens keep one object for their life.
class VZUserService : public VZBaseNetService {
 public:
  // "mapi/check_new_msg" with the caller's "user_id": the answer's "content" holds
  // "com_status", "like_status" and "msg_status".
  void sendCheckNewMessage(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_user_token" with "app_id" 1: the answer's "content" holds the IM "token".
  void getRongYunUserToken(const nlohmann::json& parameters, Success success, Failure failure);
};
