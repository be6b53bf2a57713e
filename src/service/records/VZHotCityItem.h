#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

// One city of the city table.
class VZHotCityItem : public kit::Object {
 public:
  std::optional<std::string> cityName;
  std::optional<std::string> province;
  std::optional<std::string> geo_id;
  std::optional<std::string> cityShopCount;
  std::optional<std::string> fatherCode;
  std::optional<std::string> fatherName;
  std::optional<std::string> fatherGeoCode;
  std::vector<std::string> districtArray;
  std::optional<std::string> cityPingYin;
  std::optional<std::string> level1_geo_id;
  std::optional<std::string> level2_geo_id;

  // The display name without a trailing "市" (stored once cut); otherwise the stored short name.
  const std::optional<std::string>& noHufName();
  void setNoHufName(std::optional<std::string> name) { noHufName_ = std::move(name); }

 private:
  std::optional<std::string> noHufName_;
};

// The pinyin initial of one UTF-16 code unit: a lower-case letter for a CJK unified ideograph
// (U+4E00 to U+9FA5), otherwise the unit's low byte.
char hanziPinyinInitial(char16_t unit);
