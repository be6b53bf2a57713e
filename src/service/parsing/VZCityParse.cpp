/*
 * Reads the city lists from the resources, builds one record per city and finds records by name or
 * id. initData fills CNDict_, code_city_ (id to name) and city_code_ (name to id), then asks
 * parseDataSuccess to deliver the list. citys() turns CNDict_ into records once and keeps them,
 * and both lookups search that list. The tables therefore have to be loaded before the first call
 * of citys().
 */
#include "service/parsing/VZCityParse.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "kit/core/Json.h"
#include "kit/core/Queue.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "lq/Convert.h"

namespace {

// The fallback city: its name replaces a missing one, and its record is the last resort of a name
// lookup.
const std::string kBeijing = "北京";

// A missing, malformed or non-object resource comes back as an empty object, so callers can search
// the result without checking it first. Ordered JSON keeps the members as the resource writes
// them, while plain JSON sorts them by key.
template <class J>
J readJSON(const std::string& name) {
  auto text = kit::Bundle::main().readResource(name, "json");
  if (!text) return J::object();
  J parsed;
  if constexpr (std::is_same_v<J, nlohmann::ordered_json>)
    parsed = kit::parseOrderedJsonLimited(*text);
  else
    parsed = kit::parseJsonLimited(*text);
  if (parsed.is_discarded() || !parsed.is_object()) return J::object();
  return parsed;
}

void readTextMap(const std::string& name, std::map<std::string, std::string>& out) {
  out.clear();
  auto parsed = readJSON<nlohmann::json>(name);
  for (auto it = parsed.begin(); it != parsed.end(); ++it) {
    // Entries whose value is not a text are dropped, so a number used as a code would not appear
    // in the map.
    if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
  }
}

using lq::convert::textOf;

// Reads alternatenames.locale of a province or city, and gives nothing when a step of that path is
// missing or has the wrong shape.
std::optional<std::string> localeOf(const nlohmann::ordered_json& place) {
  if (!place.is_object()) return std::nullopt;
  auto names = place.find("alternatenames");
  if (names == place.end() || !names->is_object()) return std::nullopt;
  auto locale = names->find("locale");
  return locale == names->end() ? std::nullopt : textOf(*locale);
}

// Brings pinyin to one form for comparing: "Xi An" becomes "xian". Only the space character is
// dropped and only A to Z are changed, so the bytes of Chinese text pass through untouched.
std::string lowerWithoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// In UTF-8 each byte of a Chinese character is 0x80 or above, so "北京" gives false while "Beijing"
// or a mixed text gives true.
bool holdsASCII(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c >= 1 && c <= 0x7F; });
}

}  // namespace

VZCityParse::VZCityParse()
    : CNDict_(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())),
      city_counties_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

VZCityParse::~VZCityParse() = default;

std::shared_ptr<VZCityParse> VZCityParse::sharedInstance() {
  return kit::Singleton<VZCityParse>::get(&VZCityParse::initData);
}

void VZCityParse::initData() {
  allCity_.clear();
  setupCNData();
  setupCityCodeData();
  setupCodeCityData();
  std::weak_ptr<VZCityParse> weak = weakSelf<VZCityParse>();
  parseDataSuccess(
      [weak](const CityList& list) {
        // allCity_ receives the same shared records that citys_ holds, so a change to a record
        // shows in both lists.
        if (auto self = weak.lock()) self->allCity_.insert(self->allCity_.end(), list.begin(), list.end());
      },
      [] {});
}

void VZCityParse::setupCNData() {
  // The ordered form matters here, because citys() walks the cities of a province in the order of
  // the resource.
  auto parsed = readJSON<nlohmann::ordered_json>("CN");
  auto cn = parsed.find("CN");
  *CNDict_ = (cn != parsed.end() && cn->is_object()) ? *cn : nlohmann::ordered_json::object();
}

void VZCityParse::setupCityCodeData() {
  readTextMap("code.city", code_city_);
}

void VZCityParse::setupCodeCityData() {
  readTextMap("city.code", city_code_);
}

void VZCityParse::setupCityCountryData() {
  auto parsed = readJSON<nlohmann::json>("city_counties");
  auto cn = parsed.find("CN");
  *city_counties_ = (cn != parsed.end() && cn->is_object()) ? *cn : nlohmann::json::object();
}

void VZCityParse::parseDataSuccess(std::function<void(const CityList&)> success, std::function<void()>) {
  // The strong reference keeps the object alive until the background jobs and the delivery are
  // done.
  auto self = this->self<VZCityParse>();
  kit::DispatchGroup group;
  // Three reads on the background queue, then the delivery on the main loop.
  for (int i = 0; i < 3; ++i) {
    // Entering before the job is queued keeps the group from counting as finished while jobs are
    // still to come.
    group.enter();
    kit::Queue::global().async([group, self, i]() mutable {
      size_t n = i == 0 ? self->CNDict_->size() : i == 1 ? self->city_code_.size() : self->code_city_.size();
      (void)n;
      group.leave();
    });
  }
  group.notify([self, success = std::move(success)] {
    // The list is built here, on the main loop, if nothing has asked for it before.
    if (success) success(self->citys());
  });
}

const VZCityParse::CityList& VZCityParse::citys() {
  if (citys_) return *citys_;
  // The list exists from here on, so an early return below keeps an empty or partial list and
  // later calls do not build it again.
  citys_.emplace();
  if (code_city_.empty() || CNDict_->empty() || city_code_.empty()) return *citys_;
  const auto& cn = *CNDict_;
  auto order = cn.find("level1_order");
  auto level1 = cn.find("level1");
  if (order == cn.end() || !order->is_array() || level1 == cn.end() || !level1->is_object()) return *citys_;
  // level1_order sets the order of the provinces; a key that is no text, or that has no object in
  // level1, is passed over.
  for (const auto& key : *order) {
    if (!key.is_string()) continue;
    auto p = level1->find(key.get<std::string>());
    if (p == level1->end() || !p->is_object()) continue;
    std::optional<std::string> provinceId;
    if (auto g = p->find("geo_id"); g != p->end()) provinceId = textOf(*g);
    auto provinceName = localeOf(*p);
    auto level2 = p->find("level2");
    if (level2 == p->end() || !level2->is_object()) continue;
    for (auto it = level2->begin(); it != level2->end(); ++it) {
      const auto& city = it.value();
      if (!city.is_object()) continue;
      auto item = kit::make<VZHotCityItem>();
      // The member's key is the city id, the same kind of id that city_code_ gives for a name.
      item->geo_id = it.key();
      if (auto l3 = city.find("level3"); l3 != city.end() && l3->is_array()) {
        for (const auto& d : *l3) {
          if (d.is_string()) item->districtArray.push_back(d.get<std::string>());
        }
      }
      item->cityName = localeOf(city);
      if (auto n = city.find("name"); n != city.end() && n->is_string()) {
        item->cityPingYin = lowerWithoutBlanks(n->get<std::string>());
      }
      item->province = provinceName;
      item->setNoHufName(item->cityName);
      // level1_geo_id takes the province's key in level1, while level2_geo_id takes the geo_id
      // field of that same province, not an id of the city.
      item->level1_geo_id = key.get<std::string>();
      item->level2_geo_id = provinceId;
      citys_->push_back(std::move(item));
    }
  }
  return *citys_;
}

// Tries three ways in turn: the exact name through city_code_, then a pinyin prefix, then the
// record of Beijing. The result is null only when the list has no Beijing record either.
std::shared_ptr<VZHotCityItem> VZCityParse::getItemWithCityName(const std::optional<std::string>& name) {
  const auto& list = citys();
  const std::string key =
      VZStringUtil::shareInstance()->isNONil(name) ? VZStringUtil::getCityNameWithOutSuffix(name) : kBeijing;
  if (auto id = city_code_.find(key); id != city_code_.end()) {
    for (const auto& c : list) {
      if (c->geo_id == id->second) return c;
    }
  }
  // The prefix test is kept for keys with ASCII characters. A key "Shang H" becomes "shangh" and
  // matches a city whose pinyin is "shanghai"; when several cities match, the first in list order
  // wins.
  if (holdsASCII(key)) {
    const std::string needle = lowerWithoutBlanks(key);
    for (const auto& c : list) {
      if (c->cityPingYin && c->cityPingYin->rfind(needle, 0) == 0) return c;
    }
  }
  for (const auto& c : list) {
    if (c->cityName == kBeijing) return c;
  }
  return nullptr;
}

// Goes from the id to a name through code_city_ and then compares names, so the name there has to
// equal the record's cityName exactly. Unlike the lookup by name, it has no fallback city.
std::shared_ptr<VZHotCityItem> VZCityParse::getItemWithGeo_id(const std::string& geoId) {
  auto name = code_city_.find(geoId);
  if (name == code_city_.end()) return nullptr;
  for (const auto& c : citys()) {
    if (c->cityName == name->second) return c;
  }
  return nullptr;
}
