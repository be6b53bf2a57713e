#pragma once

#include <optional>
#include <string>

#include "kit/graphics/Color.h"

// A colour written as one leading character (usually "#") and six hexadecimal digits; nothing
// for a missing, empty or shorter text.
std::optional<kit::Color> colorWithHexadecimal(const std::optional<std::string>& text);
