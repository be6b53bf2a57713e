/*
 * Builds a two-column drop-down from the service's answer and turns the rows picked in it into a
 * district and an area.
 */
#include "ui/lists/VZBusinessAreas.h"

#include <nlohmann/json.hpp>

#include "lq/Convert.h"

namespace vzbusinessarea {

// Left 0 with right 2 gives an area without a district; left 2 with right 0 gives the district and
// "全部". An index of -1 counts like 0.
Area choice(int64_t leftIndex, const std::string& leftTitle, int64_t rightIndex, const std::string& rightTitle) {
  std::optional<std::string> district, area;
  if (leftIndex > 0) district = leftTitle;
  if (rightIndex > 0)
    area = rightTitle;
  else if (leftIndex > 0)
    area = std::string("全部");
  return {district, area};
}

Columns columns(const nlohmann::json& content) {
  std::vector<std::string> left;
  std::vector<std::vector<std::string>> right;
  if (content.is_array()) {
    for (const auto& entry : content) {
      // Skipped entries add to neither column, so left[i] and right[i] stay a pair.
      if (!entry.is_object() || entry.empty()) continue;
      const auto first = entry.begin();
      const std::string name = first.key();
      const nlohmann::json& areas = first.value();
      left.push_back(name);
      right.push_back(lq::convert::textsOf(areas));
    }
  }
  if (left.empty()) {
    left = {"热门商圈"};
    right = {{"全城"}};
  }
  return {left, right};
}

}  // namespace vzbusinessarea
