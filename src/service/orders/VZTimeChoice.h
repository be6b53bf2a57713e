#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vztimechoice {
// The local hour of a time of day "HH:mm:sszzzz" (its minutes in `minute`); nothing when unreadable.
std::optional<int64_t> hourOf(const std::optional<std::string>& text, int64_t* minute = nullptr);
}  // namespace vztimechoice
