/*
 * Sends three home-page requests. The method name goes into query() and the form into
 * queryDictionary() before the send; replies are passed on whole or, for the start advertisement,
 * mapped to an item.
 */
#include "home/VZHomeService.h"

#include <nlohmann/json.hpp>

#include "home/VZAdInfoItem.h"
#include "service/VZAnswer.h"

using json = nlohmann::json;

void VZHomeService::getHomePageStyle(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_one_homepage_style";
  if (parameters.is_object()) {
    for (const auto& [key, value] : parameters.items()) queryDictionary()[key] = value;
  }
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZHomeService::getAD(const json& dictionary, Success success, Failure failure) {
  // Returning here calls neither callback, so a caller must not wait for one.
  if (!dictionary.is_object() || dictionary.empty()) return;
  query()["requestMethod"] = "adj/adactive";
  for (const char* key : {"openudid", "idfa"}) {
    if (dictionary.contains(key)) queryDictionary()[key] = dictionary[key];
  }
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZHomeService::getStartAdInfo(const json&, AdInfoSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_start_ad_img";
  getFromServiceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        // The callback may be empty, so it is tested before the reply is mapped.
        if (success) success(path, vzanswer::contentModel<VZAdInfoItem>(response));
      },
      std::move(failure));
}
