/*
 * Supplies a city's short name and the pinyin initial of a character.
 */
#include "service/records/VZHotCityItem.h"

#include "foundation/values/VZStringUtil.h"
#include "service/parsing/HanziPinyinInitials.h"

// Sizes are in bytes, so the whole suffix is cut: "北京市" gives "北京". A cut name replaces one set
// through setNoHufName.
const std::optional<std::string>& VZHotCityItem::noHufName() {
  static const std::string kSuffix = "市";
  if (cityName && VZStringUtil::shareInstance()->isNONil(*cityName) && cityName->size() >= kSuffix.size() &&
      cityName->compare(cityName->size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
    noHufName_ = cityName->substr(0, cityName->size() - kSuffix.size());
  }
  return noHufName_;
}

char hanziPinyinInitial(char16_t unit) {
  if (unit < 0x4E00 || unit > 0x9FA6) return static_cast<char>(unit & 0xFF);
  // These three have more than one reading, so they are swapped before the lookup: 重 gets the
  // initial of 常 (chang).
  if (unit == 0x91CD) unit = 0x5E38;  // 重 as 常
  if (unit == 0x957F) unit = 0x866B;  // 长 as 虫
  if (unit == 0x53A6) unit = 0x590F;  // 厦 as 夏
  return hanziPinyinInitialTable(unit - 0x4E00);
}
