/*
 * Points the next request at the picture endpoint, then starts the inherited image request.
 */
#include "post/VZPostService.h"

#include <nlohmann/json.hpp>

void VZPostService::sendImageWithDictionary(const nlohmann::json* dictionary, Success success, Failure failure) {
  (void)dictionary;
  query()["requestMethod"] = "mapi/postimage";
  sendImageRequestWithSuccess(std::move(success), std::move(failure));
}
