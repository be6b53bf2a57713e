/*
 * Sends home page requests and turns the replies into records. Each call names its request in
 * query(), puts its form values, if it has any, into queryDictionary(), and then sends; the
 * filling has to come first, since the send itself takes only the callbacks. Where a reply is to
 * be converted, the success callback is wrapped with a converter, so the caller receives records
 * and not JSON. Calls that lack their required input return before sending, and then neither
 * callback runs.
 */
#include "service/VZHomeService.h"

#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZActivityItem.h"
#include "service/records/VZAdInfoItem.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZHomeTagItem.h"
#include "service/records/VZHotCityItem.h"
#include "service/records/VZImageTextItem.h"

using json = nlohmann::json;
using vzanswer::member;

namespace {

// The activities of an answer: nothing when its content is not a list of objects.
std::optional<VZHomeService::ActivityList> activitiesOf(const json& content) {
  // An empty array passes this test and gives an empty list, which the caller can tell apart from
  // no list at all.
  if (!content.is_array()) return std::nullopt;
  VZHomeService::ActivityList out;
  for (const auto& entry : content) {
    auto item = lq::modelOfClass<VZActivityItem>(entry);
    // One entry that cannot be mapped drops the whole list, including the entries already read.
    if (!item) return std::nullopt;
    out.push_back(item);
  }
  return out;
}

// The served cities: each text is the city's name, "_" and its geo id.
VZHomeService::CityList servedCitiesOf(const json& content) {
  VZHomeService::CityList out;
  if (!content.is_array()) return out;
  auto table = VZCityParse::sharedInstance();
  for (const auto& entry : content) {
    if (!entry.is_string()) continue;
    const std::string text = entry.get<std::string>();
    const auto mark = text.find('_');
    if (mark == std::string::npos) continue;
    const std::string name = text.substr(0, mark);
    const std::string rest = text.substr(mark + 1);
    // Stops at a second "_", if there is one: "Wuhan_12_x" gives the name "Wuhan", the rest "12_x"
    // and the geo id "12". With no second mark, find gives npos and substr keeps the whole rest.
    const std::string geo = rest.substr(0, rest.find('_'));
    auto city = table->getItemWithGeo_id(geo);
    if (!city) city = table->getItemWithCityName(name);
    // A city found neither way is left out, so the result can be shorter than the answer.
    if (city) out.push_back(city);
  }
  return out;
}

}  // namespace

void VZHomeService::copyForm(const json& parameters) {
  // Anything but an object adds nothing to the form, and the caller's request still goes out.
  if (!parameters.is_object()) return;
  for (const auto& [key, value] : parameters.items()) queryDictionary()[key] = value;
}

void VZHomeService::getHomePageStyle(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_one_homepage_style";
  copyForm(parameters);
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZHomeService::getAD(const json& dictionary, Success success, Failure failure) {
  if (isEmptyDictionary(dictionary)) return;
  query()["requestMethod"] = "adj/adactive";
  copyKeys(queryDictionary(), dictionary, {"openudid", "idfa"});
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZHomeService::getStartAdInfo(const json&, AdInfoSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_start_ad_img";
  getFromServiceWithSuccess(reading(std::move(success), &vzanswer::contentModel<VZAdInfoItem>), std::move(failure));
}

void VZHomeService::getLocationRecommend(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_location_recommend";
  copyForm(parameters);
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZHomeService::getBoutiqueRecommend(const json& parameters, BannerSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_banners";
  copyKeys(queryDictionary(), parameters, {"page_index", "page_size", "banner_type"});
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& p, const json& response) {
        auto banners = converToBannerArray(member(response, "content"));
        // The empty test must come before front(), which is undefined on an empty vector.
        if (!banners.empty() && success) success(p, banners.front());
      },
      std::move(failure));
}

void VZHomeService::getHomeActivity(const json& parameters, ActivitiesSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_activity_banners";
  copyForm(parameters);
  sendToSeriviceWithSuccess(readingContent(std::move(success), &activitiesOf), std::move(failure));
}

void VZHomeService::getEvalutionResultBanner(const json& parameters, BannersSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_activity_banners";
  copyForm(parameters);
  // Same request as getHomeActivity with another converter: content that is not an array arrives
  // here as an empty list, there as no list.
  sendToSeriviceWithSuccess(readingContent(std::move(success), &converToBannerArray), std::move(failure));
}

void VZHomeService::getHomeTag(const json&, TagsSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_theme_list";
  sendToSeriviceWithSuccess(readingContent(std::move(success), &converToTagArray), std::move(failure));
}

void VZHomeService::getHomeImageText(const json& parameters, ImageTextSuccess success, Failure failure) {
  // The dictionary is const, so reading an absent key with [] would be undefined behaviour; the
  // key is checked first.
  if (!parameters.is_object() || !parameters.contains("post_id")) return;
  query()["requestMethod"] = "mapi/get_post_info";
  queryDictionary()["post_id"] = parameters["post_id"];
  sendToSeriviceWithSuccess(readingContent(std::move(success), &converToImageTextItem), std::move(failure));
}

void VZHomeService::getServedCities(const json&, CitiesSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_served_cities";
  sendToSeriviceWithSuccess(readingContent(std::move(success), &servedCitiesOf), std::move(failure));
}
