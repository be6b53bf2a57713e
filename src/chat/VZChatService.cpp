/*
 * Sends the chat requests through one helper: each public method pairs its fixed request
 * description with the caller's parameters and callbacks, and send fills the inherited query
 * before starting the call.
 */
#include "chat/VZChatService.h"

#include <initializer_list>
#include <nlohmann/json.hpp>

namespace {

// An initializer_list does not own its elements, so a copied ChatRequest would still point at the
// array of the original constant.
struct ChatRequest {
  const char* path;
  std::initializer_list<const char*> keys;
};

const ChatRequest kSignature{"mapi/generate_chat_signature", {"watchpeerIds"}};
const ChatRequest kPush{"mapi/push_chat_message", {"recv_uid", "app_id", "msg", "title"}};
const ChatRequest kChatInfo{"mapi/push_chat_message", {"chat_peers"}};

void send(VZChatService& service, const ChatRequest& request, const nlohmann::json& parameters,
          VZBaseNetService::Success success, VZBaseNetService::Failure failure) {
  service.query()["requestMethod"] = request.path;
  for (const char* key : request.keys) {
    // Keys outside the request's list are dropped. The contains check matters because reading an
    // absent key from a const json object is undefined.
    if (parameters.is_object() && parameters.contains(key)) service.queryDictionary()[key] = parameters[key];
  }
  service.sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}
}  // namespace

void VZChatService::generateChatSignature(const nlohmann::json& parameters, Success success, Failure failure) {
  send(*this, kSignature, parameters, std::move(success), std::move(failure));
}

void VZChatService::pushChatMessage(const nlohmann::json& parameters, Success success, Failure failure) {
  send(*this, kPush, parameters, std::move(success), std::move(failure));
}

void VZChatService::kGetUserChatInfo(const nlohmann::json& parameters, Success success, Failure failure) {
  send(*this, kChatInfo, parameters, std::move(success), std::move(failure));
}
