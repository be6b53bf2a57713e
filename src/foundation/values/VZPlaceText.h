#pragma once

#include <optional>
#include <string>

// How a person's place reads on her profile pages and the place chooser.
namespace vzplace {
// The province, city and district that have content, joined by single blanks; a city named as its
// province (上海 in 上海) is written once.
std::string placeText(const std::optional<std::string>& province, const std::optional<std::string>& city,
                      const std::optional<std::string>& district);
}  // namespace vzplace
