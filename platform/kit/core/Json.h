#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "kit/core/Limits.h"

namespace kit {

// True when no array or object in the text is nested deeper than maxDepth. A scan of the text
// that builds nothing, so it is safe on any input.
bool jsonNestingWithin(std::string_view text, int maxDepth = limits::kJsonDepth);

// The one reader of JSON that comes from outside: the value, or a discarded value
// (is_discarded()) for a text that is not JSON or nests deeper than maxDepth. The depth is
// checked before anything is built; the reason goes to `error` when one is given.
nlohmann::json parseJsonLimited(std::string_view text, int maxDepth = limits::kJsonDepth, std::string* error = nullptr);
// The same, keeping the order of object members.
nlohmann::ordered_json parseOrderedJsonLimited(std::string_view text, int maxDepth = limits::kJsonDepth,
                                               std::string* error = nullptr);

// The compact text of a value, or nothing when a text in it is not UTF-8 (such a value cannot
// be written as JSON).
std::optional<std::string> jsonText(const nlohmann::json& value);

}  // namespace kit
