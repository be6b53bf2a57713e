#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace kit {

// A row (or item) of a section of a list. Ordered by section, then row.
struct IndexPath {
  int64_t section = 0;
  int64_t row = 0;

  int64_t item() const { return row; }
  static IndexPath indexPathForRow(int64_t row, int64_t section) { return {section, row}; }
  static IndexPath indexPathForItem(int64_t item, int64_t section) { return {section, item}; }
  auto operator<=>(const IndexPath&) const = default;
  bool operator==(const IndexPath&) const = default;
  std::string description() const { return "{" + std::to_string(section) + ", " + std::to_string(row) + "}"; }
};

}  // namespace kit
