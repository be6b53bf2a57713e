/*
 * Fills the base service's path and form, then sends; each call replaces the form, so no earlier
 * fields remain.
 */
#include "me/VZUserService.h"

#include <nlohmann/json.hpp>

void VZUserService::sendCheckNewMessage(const nlohmann::json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/check_new_msg";
  queryDictionary() = nlohmann::json::object();
  // Only this field is passed on; without it the form goes out empty.
  if (parameters.is_object() && parameters.contains("user_id")) queryDictionary()["user_id"] = parameters["user_id"];
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZUserService::getRongYunUserToken(const nlohmann::json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_user_token";
  queryDictionary() = parameters.is_object() ? parameters : nlohmann::json::object();
  // Set after the copy, so it overrides a caller's "app_id".
  queryDictionary()["app_id"] = 1;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}
