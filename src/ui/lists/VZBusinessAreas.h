#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The business-area drop-down of the shop and goods lists: its columns from the service's answer
// and what a choice in it stands for.
namespace vzbusinessarea {

// (district, business area): the first group is the whole city (both nothing) and the first area
// of another group the whole group ("全部").
using Area = std::pair<std::optional<std::string>, std::optional<std::string>>;
Area choice(int64_t leftIndex, const std::string& leftTitle, int64_t rightIndex, const std::string& rightTitle);

// The drop-down's columns from "mapi/get_business_area_list"'s content, an array of one-entry
// objects {district: [areas]}: the districts in order and each one's areas; "热门商圈" with
// "全城" when there is none.
using Columns = std::pair<std::vector<std::string>, std::vector<std::vector<std::string>>>;
Columns columns(const nlohmann::json& content);

}  // namespace vzbusinessarea
