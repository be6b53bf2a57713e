// The album list of the user service.
#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/users/VZUserService.h"

using json = nlohmann::json;

// Content that isn't an array gives an empty list, and elements that aren't objects are skipped,
// so the result can be shorter than the answer: an object, a null and an object give two albums in
// their order.
VZUserService::CollectList VZUserService::convertToCollectListInfo(const json& content) {
  CollectList albums;
  if (!content.is_array()) return albums;
  for (const auto& element : content) {
    if (!element.is_object()) continue;
    auto album = kit::make<VZSingleCollectItem>();
    const auto text = [&](const char* key) { return lq::convert::textOf(vzanswer::member(element, key)); };
    const auto number = [&](const char* key) { return lq::convert::integerOf(vzanswer::member(element, key)); };
    album->collect_title = text("collect_title");
    album->collect_detail = text("collect_detail");
    album->fans_num = number("fans_num");
    album->follow_type = number("follow_type");
    // The album's id comes under the key "id" here, not "collect_id".
    album->collectId = number("id");
    album->publish = text("publish");
    album->front_image = lq::convert::textsOf(vzanswer::member(element, "front_image"));
    albums.push_back(album);
  }
  return albums;
}

// Returns false without sending anything if host_id is missing; true only means the request was
// handed on. The success callback receives the converted albums.
bool VZUserService::sendUserCollectList(const json& parameters, CollectsSuccess success, Failure failure) {
  if (!parameters.is_object() || !parameters.contains("host_id")) return false;
  query()["requestMethod"] = "mapi/show_collects";
  queryDictionary()["host_id"] = parameters["host_id"];
  sendToSeriviceWithSuccess(readingContent(std::move(success), &convertToCollectListInfo), std::move(failure));
  return true;
}
