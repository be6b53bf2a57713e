/*
 * Sends four nail-style requests that differ only in path and in the one parameter they pass on.
 * Each public method hands these to send, which fills the query held by the base class and starts
 * the request; the outcome comes back through the success or failure callback.
 */
#include "tryon/designs/VZNailService.h"

#include <nlohmann/json.hpp>

void VZNailService::send(const char* path, const char* parameter, const nlohmann::json& dictionary, Success success,
                         Failure failure) {
  query()["requestMethod"] = path;
  // Only the named parameter is copied; other keys of the caller's dictionary are ignored. When it
  // is absent, the request is still sent, without it.
  if (dictionary.is_object() && dictionary.contains(parameter)) queryDictionary()[parameter] = dictionary.at(parameter);
  // The query must be filled before this call. The callbacks are captured by value, so they do not
  // depend on the caller's copies.
  sendToSeriviceWithSuccess(
      [success](const std::string& p, const nlohmann::json& response) { success(p, response); },
      [failure](const std::optional<kit::Error>& error, const nlohmann::json& response) { failure(error, response); });
}

void VZNailService::sendNaiEditionWithDictionary(const nlohmann::json& dictionary, Success success, Failure failure) {
  send("mapi/check_style_update", "version", dictionary, std::move(success), std::move(failure));
}

void VZNailService::checkNewStyleWithDictionary(const nlohmann::json& dictionary, Success success, Failure failure) {
  send("mapi/check_new_style", "timestamp", dictionary, std::move(success), std::move(failure));
}

void VZNailService::getAllStyleWithDictionary(const nlohmann::json& dictionary, Success success, Failure failure) {
  send("mapi/get_style_list", "timestamp", dictionary, std::move(success), std::move(failure));
}

void VZNailService::getAllMenuScrollViewListWithDictionary(const nlohmann::json& dictionary, Success success,
                                                           Failure failure) {
  send("adj/camera_banners", "timestamp", dictionary, std::move(success), std::move(failure));
}
