#pragma once

#include <nlohmann/json_fwd.hpp>

#include "service/VZBaseNetService.h"

// The chat requests of the service: each copies the keys it sends from the caller's dictionary
// (the caller supplies every one) and hands the answer or the failure to the caller unchanged.
class VZChatService : public VZBaseNetService {
 public:
  // "mapi/generate_chat_signature": "watchpeerIds".
  void generateChatSignature(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/push_chat_message": "recv_uid", "app_id", "msg", "title".
  void pushChatMessage(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/push_chat_message": "chat_peers".
  void kGetUserChatInfo(const nlohmann::json& parameters, Success success, Failure failure);
};
