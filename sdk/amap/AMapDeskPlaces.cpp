/*
 * Answers map searches from a plain list of known places. localPlaces builds the list from the
 * settings and the bundled district centres, and callers may append further places before handing
 * it to answer, which picks the search by kind. The searches keep no state and read the list in
 * order, so where several places fit equally, their position often decides. Districts and ordinary
 * places share the list, and the district flag tells each search which of them to consider.
 */
#include "amap/AMapDeskPlaces.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "kit/core/Json.h"
#include "kit/location/Location.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/Settings.h"

namespace amapdesk {

namespace {

using nlohmann::json;

// How far from its centre a point still lies in a district the map names.
constexpr double kDistrictReach = 50000;
// Once this many entries are collected, tips and around stop looking.
constexpr size_t kMostTips = 10, kMostNearby = 20;
constexpr const char* kDeskMark = "（开发环境）";

std::string text(const json& object, const char* key) {
  // The checks come first because indexing a constant JSON object by an absent key is undefined. A
  // missing key, a value that is no string and a parent that is no object all give the empty
  // string.
  return object.is_object() && object.contains(key) && object[key].is_string() ? object[key].get<std::string>()
                                                                               : std::string();
}

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A city's name without its "市" or "省", so that "上海市" and "上海" are one city.
std::string cityKey(std::string name) {
  // At most one suffix goes, cut by its length in bytes: in UTF-8 "上海市" has 9 bytes and keeps 6,
  // "上海".
  for (const char* suffix : {"市", "省"}) {
    if (endsWith(name, suffix)) {
      name.resize(name.size() - std::string(suffix).size());
      break;
    }
  }
  return name;
}

bool holds(const std::string& text, const std::string& part) {
  // An empty part is held by nothing. Without this check find would match it at 0, and a place
  // lacking a name or an address would fit every search.
  return !part.empty() && text.find(part) != std::string::npos;
}

double metres(const devchannel::Place& p, const AMapGeoPoint& at) {
  const double d = kit::geodesicDistance({p.latitude, p.longitude}, {at.latitude, at.longitude});
  // A distance that cannot be computed becomes infinite, so the place lies outside any finite
  // radius.
  return std::isnan(d) ? INFINITY : d;
}

AMapGeoPoint pointOf(const devchannel::Place& p) {
  return {p.latitude, p.longitude};
}

// The places that are not districts, within `radius` metres of the point, nearest first.
std::vector<const devchannel::Place*> near(const std::vector<KnownPlace>& places, const AMapGeoPoint& at,
                                           double radius) {
  // The result points into `places`, so that list must outlive it and must not grow meanwhile.
  std::vector<std::pair<double, const devchannel::Place*>> found;
  for (const auto& k : places) {
    if (k.isDistrict) continue;
    const double d = metres(k.place, at);
    if (d <= radius) found.emplace_back(d, &k.place);
  }
  // The stable sort keeps places at the same distance in list order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const devchannel::Place*> out;
  for (const auto& [d, p] : found) out.push_back(p);
  return out;
}

std::shared_ptr<AMapReGeocodeSearchResponse> reverse(const AMapReGeocodeSearchRequest& request,
                                                     const std::vector<KnownPlace>& places) {
  auto response = std::make_shared<AMapReGeocodeSearchResponse>();
  const devchannel::Place* district = nullptr;
  double nearest = kDistrictReach;
  for (const auto& k : places) {
    if (!k.isDistrict) continue;
    const double d = metres(k.place, request.location);
    // The reach shrinks to the best distance so far, so the nearest district remains at the end. A
    // centre exactly 50000 m away still counts, and of two equally near the later one wins.
    if (d <= nearest) nearest = d, district = &k.place;
  }
  // A negative radius counts as 0, which leaves only places exactly at the point.
  const auto close = near(places, request.location, static_cast<double>(std::max<int64_t>(request.radius, 0)));
  const devchannel::Place* place = close.empty() ? nullptr : close.front();
  // A place that knows its district answers with its own names. One that does not borrows the
  // names of the nearest district but keeps its own address: with a shop 40 m away and a centre 8
  // km away, the address is the shop's and the province, city and district are the centre's. With
  // no district in reach the place answers with what it has.
  if (place && (!place->district.empty() || !district)) {
    response->regeocode =
        std::make_shared<AMapReGeocode>(AMapReGeocode{place->address, {place->province, place->city, place->district}});
  } else if (district) {
    response->regeocode = std::make_shared<AMapReGeocode>(AMapReGeocode{
        place ? place->address : district->address, {district->province, district->city, district->district}});
  }
  return response;
}

std::shared_ptr<AMapGeocodeSearchResponse> geocode(const AMapGeocodeSearchRequest& request,
                                                   const std::vector<KnownPlace>& places) {
  auto response = std::make_shared<AMapGeocodeSearchResponse>();
  const std::string& address = request.address;
  if (address.empty()) return response;
  const std::string city = cityKey(request.city);
  for (const auto& k : places) {
    const auto& p = k.place;
    if (!k.isDistrict || !holds(address, p.district)) continue;
    // The district's name alone is not enough, since cities share names such as "朝阳区". Its city
    // must stand in the address or be the request's: "北京朝阳区" fits the district of "北京市" because
    // the key "北京" is in the address. The check for an empty city keeps two unknown cities from
    // counting as equal.
    if (holds(address, cityKey(p.city)) || (!city.empty() && cityKey(p.city) == city)) {
      response->geocodes.push_back({p.address, pointOf(p)});
      return response;
    }
  }
  for (const auto& k : places) {
    const auto& p = k.place;
    if (k.isDistrict) continue;
    // The address may be longer than the place's own, as with a room number added, or only a piece
    // of it. The first fit in list order is the single result.
    if (holds(address, p.name) || holds(address, p.address) || holds(p.address, address)) {
      response->geocodes.push_back({p.address, pointOf(p)});
      return response;
    }
  }
  return response;
}

std::shared_ptr<AMapInputTipsSearchResponse> tips(const AMapInputTipsSearchRequest& request,
                                                  const std::vector<KnownPlace>& places) {
  auto response = std::make_shared<AMapInputTipsSearchResponse>();
  const std::string& words = request.keywords;
  // Keywords of nothing but spaces and tabs give no tips; others are searched as they stand,
  // without trimming.
  if (words.find_first_not_of(" \t") == std::string::npos) return response;
  // The request's city comes first, as the map prefers it; the others follow.
  const std::string city = cityKey(request.city);
  for (const bool inCity : {true, false}) {
    for (const auto& k : places) {
      const auto& p = k.place;
      // With a city, the first pass takes its places and the second the rest. Without one, the
      // first pass takes all and the next line skips the second, so no place is listed twice.
      if (!city.empty() && (cityKey(p.city) == city) != inCity) continue;
      if (city.empty() && !inCity) continue;
      if (!holds(p.name, words) && !holds(p.address, words)) continue;
      // A district's tip already carries the district as its name, so its area is the city alone.
      const std::string area = k.isDistrict ? p.city : p.city + p.district;
      response->tips.push_back({p.name, area + kDeskMark, pointOf(p)});
      // The limit spans both passes: ten fits in the request's city leave no room for other
      // cities.
      if (response->tips.size() == kMostTips) return response;
    }
  }
  return response;
}

std::shared_ptr<AMapPOISearchResponse> around(const AMapPOIAroundSearchRequest& request,
                                              const std::vector<KnownPlace>& places) {
  auto response = std::make_shared<AMapPOISearchResponse>();
  // Only the point and the radius select places. They come nearest first, so stopping at the limit
  // drops the farthest.
  for (const auto* p : near(places, request.location, static_cast<double>(std::max<int64_t>(request.radius, 0)))) {
    response->pois.push_back({p->name, p->address, pointOf(*p)});
    if (response->pois.size() == kMostNearby) break;
  }
  return response;
}

}  // namespace

std::vector<KnownPlace> localPlaces() {
  std::vector<KnownPlace> out;
  const json where = kit::Settings::shared().value("location");
  const std::string address = text(where, "formattedAddress");
  // A filled address proves that `where` is an object; value() would throw on anything else, so
  // this test must stay first.
  if (!address.empty() && where.value("latitude", json()).is_number() && where.value("longitude", json()).is_number()) {
    const std::string name = text(where, "name");
    // A place without a name goes by its address.
    out.push_back({{name.empty() ? address : name, address, text(where, "province"), text(where, "city"),
                    text(where, "district"), where["latitude"].get<double>(), where["longitude"].get<double>()},
                   false});
  }
  const auto file = kit::Bundle::main().readResource("district_centres", "json");
  const json centres = file ? kit::parseJsonLimited(*file) : json();
  for (const auto& city : centres.is_object() ? centres.value("cities", json::array()) : json::array()) {
    const std::string province = text(city, "province"), name = text(city, "city");
    const json districts = city.is_object() ? city.value("districts", json::object()) : json::object();
    // A city without a name or with malformed districts is skipped whole; below, a malformed
    // centre is skipped alone and its neighbours stay.
    if (name.empty() || !districts.is_object()) continue;
    for (const auto& [district, at] : districts.items()) {
      if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) continue;
      // A centre is a pair of latitude and longitude, in that order. "朝阳区": [39.9, 116.4] under
      // "北京市" becomes a place named "朝阳区" with the address "北京市朝阳区".
      out.push_back(
          {{district, name + district, province, name, district, at[0].get<double>(), at[1].get<double>()}, true});
    }
  }
  return out;
}

AMapSearchAnswer answer(AMapSearchAPI::Kind kind, const AMapSearchObject& request,
                        const std::vector<KnownPlace>& places) {
  using Kind = AMapSearchAPI::Kind;
  switch (kind) {
    case Kind::ReGeocode:
      // The kind and the request's class must agree. When the cast fails, the case breaks out to
      // the failure at the end.
      if (auto* r = dynamic_cast<const AMapReGeocodeSearchRequest*>(&request))
        return AMapSearchAnswer::result(reverse(*r, places));
      break;
    case Kind::Geocode:
      if (auto* r = dynamic_cast<const AMapGeocodeSearchRequest*>(&request))
        return AMapSearchAnswer::result(geocode(*r, places));
      break;
    case Kind::POIAround:
      if (auto* r = dynamic_cast<const AMapPOIAroundSearchRequest*>(&request))
        return AMapSearchAnswer::result(around(*r, places));
      break;
    case Kind::InputTips:
      if (auto* r = dynamic_cast<const AMapInputTipsSearchRequest*>(&request))
        return AMapSearchAnswer::result(tips(*r, places));
      break;
  }
  return AMapSearchAnswer::failure({kAMapSearchErrorDomain, amap_search_error::kUnknown});
}

}  // namespace amapdesk
