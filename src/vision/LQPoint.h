#pragma once

#include <vector>

// An integer pixel position of the vision core, light enough for the facade's callers.
struct LQIntPoint {
  int x = 0;
  int y = 0;
  bool operator==(const LQIntPoint&) const = default;
};

// A finger candidate or nail position: entry 0 the tip, entry 1 the bottom.
using LQPointList = std::vector<LQIntPoint>;
