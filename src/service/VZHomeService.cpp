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
  if (!content.is_array()) return std::nullopt;
  VZHomeService::ActivityList out;
  for (const auto& entry : content) {
    auto item = lq::modelOfClass<VZActivityItem>(entry);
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
    const std::string geo = rest.substr(0, rest.find('_'));
    auto city = table->getItemWithGeo_id(geo);
    if (!city) city = table->getItemWithCityName(name);
    if (city) out.push_back(city);
  }
  return out;
}

}  // namespace

void VZHomeService::copyForm(const json& parameters) {
  if (!parameters.is_object()) return;
  for (const auto& [key, value] : parameters.items()) queryDictionary()[key] = value;
}

void VZHomeService::getHomePageStyle(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_one_homepage_style";
  copyForm(parameters);
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZHomeService::getAD(const json& dictionary, Success success, Failure failure) {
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
        if (success) success(path, vzanswer::contentModel<VZAdInfoItem>(response));
      },
      std::move(failure));
}

void VZHomeService::getLocationRecommend(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_location_recommend";
  copyForm(parameters);
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZHomeService::getBoutiqueRecommend(const json& parameters, BannerSuccess success, Failure failure) {
  if (!parameters.is_object() || parameters.empty()) return;
  query()["requestMethod"] = "mapi/get_banners";
  for (const char* key : {"page_index", "page_size", "banner_type"})
    if (parameters.contains(key)) queryDictionary()[key] = parameters[key];
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& p, const json& response) {
        auto banners = converToBannerArray(member(response, "content"));
        if (!banners.empty() && success) success(p, banners.front());
      },
      std::move(failure));
}

void VZHomeService::getHomeActivity(const json& parameters, ActivitiesSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_activity_banners";
  copyForm(parameters);
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& p, const json& response) {
        if (success) success(p, activitiesOf(member(response, "content")));
      },
      std::move(failure));
}

void VZHomeService::getEvalutionResultBanner(const json& parameters, BannersSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_activity_banners";
  copyForm(parameters);
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& p, const json& response) {
        if (success) success(p, converToBannerArray(member(response, "content")));
      },
      std::move(failure));
}

void VZHomeService::getHomeTag(const json&, TagsSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_theme_list";
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& p, const json& response) {
        if (success) success(p, converToTagArray(member(response, "content")));
      },
      std::move(failure));
}

void VZHomeService::getHomeImageText(const json& parameters, ImageTextSuccess success, Failure failure) {
  if (!parameters.is_object() || !parameters.contains("post_id")) return;
  query()["requestMethod"] = "mapi/get_post_info";
  queryDictionary()["post_id"] = parameters["post_id"];
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& p, const json& response) {
        if (success) success(p, converToImageTextItem(member(response, "content")));
      },
      std::move(failure));
}

void VZHomeService::getServedCities(const json&, CitiesSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_served_cities";
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& p, const json& response) {
        if (success) success(p, servedCitiesOf(member(response, "content")));
      },
      std::move(failure));
}
