/*
 * Loads the table of API versions from a JSON resource and looks versions up by request path.
 * parseApiData fills apiArray_ in resource order, and getApiVersionWithAppName scans it from the
 * front. The coder methods write and read back a single entry.
 */
#include "service/parsing/VZApiParser.h"

#include <nlohmann/json.hpp>

#include "kit/core/Json.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "lq/Convert.h"

std::shared_ptr<VZApiParser> VZApiParser::sharedInstance() {
  return kit::Singleton<VZApiParser>::get(&VZApiParser::init);
}

void VZApiParser::init() {
  parseApiData();
}

void VZApiParser::parseApiData() {
  // Clearing comes before the read, so a missing or malformed resource leaves an empty table and
  // every path gets the default.
  apiArray_.clear();
  auto text = kit::Bundle::main().readResource("api_ver", "json");
  if (!text) return;
  // Member order as the resource writes it.
  auto parsed = kit::parseOrderedJsonLimited(*text);
  if (parsed.is_discarded() || !parsed.is_object()) return;
  for (auto it = parsed.begin(); it != parsed.end(); ++it) {
    // The ordered value is dumped and parsed again because entries hold plain nlohmann::json, a
    // different type from the ordered one.
    apiArray_.push_back(
        VZApiItem{it.key(), std::make_shared<const nlohmann::json>(kit::parseJsonLimited(it.value().dump()))});
  }
}

std::string VZApiParser::getApiVersionWithAppName(const std::string& path) const {
  for (const auto& item : apiArray_) {
    if (item.apiName != path) continue;
    if (!item.apiVersion || item.apiVersion->is_null()) return kDefaultVersion;
    if (item.apiVersion->is_string()) return item.apiVersion->get<std::string>();
    return lq::convert::describe(*item.apiVersion);  // a number as its decimal text
  }
  return kDefaultVersion;
}

void VZApiItem::encodeWithCoder(nlohmann::json& coder) const {
  coder["apiName"] = apiName;
  // A missing version is written as null, which reads back as a JSON null and still means the
  // default version.
  coder["apiVersion"] = apiVersion ? *apiVersion : nlohmann::json();
}

void VZApiItem::initWithCoder(const nlohmann::json& coder) {
  if (!coder.is_object()) return;
  if (auto it = coder.find("apiName"); it != coder.end() && it->is_string()) apiName = it->get<std::string>();
  if (auto it = coder.find("apiVersion"); it != coder.end()) apiVersion = std::make_shared<const nlohmann::json>(*it);
}
