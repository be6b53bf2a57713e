#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"
#include "service/records/VZHotCityItem.h"

// The city table: China's provinces, cities and districts from the city lists among the
// resources (CN.json, city.code.json, code.city.json, city_counties.json). It answers the city
// record of a city name (the request road's "geoID") and of a city id.
class VZCityParse : public kit::Object {
 public:
  using CityList = std::vector<std::shared_ptr<VZHotCityItem>>;

  static std::shared_ptr<VZCityParse> sharedInstance();
  // Loads the three lists, then delivers the city list into allCity on the main loop.
  virtual void initData();
  void setupCNData();
  void setupCityCodeData();
  void setupCodeCityData();
  void setupCityCountryData();
  // Calls success on the main loop with the city list after a group of background reads.
  void parseDataSuccess(std::function<void(const CityList&)> success, std::function<void()> failure);

  // The city list, built on the first read and then kept.
  const CityList& citys();
  const CityList& allCity() const { return allCity_; }
  std::shared_ptr<VZHotCityItem> getItemWithCityName(const std::optional<std::string>& name);
  std::shared_ptr<VZHotCityItem> getItemWithGeo_id(const std::string& geoId);

  const std::map<std::string, std::string>& city_code() const { return city_code_; }
  const std::map<std::string, std::string>& code_city() const { return code_city_; }
  const nlohmann::ordered_json& CNDict() const { return *CNDict_; }
  const nlohmann::json& city_counties() const { return *city_counties_; }

  VZCityParse();
  ~VZCityParse() override;

 private:
  std::map<std::string, std::string> city_code_;
  std::map<std::string, std::string> code_city_;
  std::unique_ptr<nlohmann::ordered_json> CNDict_;
  std::unique_ptr<nlohmann::json> city_counties_;
  CityList allCity_;
  std::optional<CityList> citys_;
};
