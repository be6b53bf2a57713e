/*
 * Joins the parts in order, comparing province and city without their suffixes.
 */
#include "foundation/values/VZPlaceText.h"

#include "foundation/values/VZStringUtil.h"

std::string vzplace::placeText(const std::optional<std::string>& province, const std::optional<std::string>& city,
                               const std::optional<std::string>& district) {
  const auto util = VZStringUtil::shareInstance();
  std::string out;
  auto add = [&](const std::optional<std::string>& part) {
    if (!util->isNONil(part)) return;
    if (!out.empty()) out += " ";
    out += *part;
  };
  add(province);
  // Both must have content before they are compared: a missing province would read as "北京" and
  // wrongly swallow a city of that name.
  if (!(util->isNONil(province) && util->isNONil(city) &&
        VZStringUtil::getCityNameWithOutSuffix(province) == VZStringUtil::getCityNameWithOutSuffix(city)))
    add(city);
  add(district);
  return out;
}
