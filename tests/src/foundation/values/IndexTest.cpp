#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/values/VZIndex.h"

namespace {

TEST(IndexWithin, NamesOnlyTheListsOwnPositions) {
  const std::vector<std::string> three{"a", "b", "c"};
  struct Row {
    int64_t index;
    bool within;
  } rows[] = {
      {std::numeric_limits<int64_t>::min(), false}, {-1, false}, {0, true}, {2, true}, {3, false},
      {std::numeric_limits<int64_t>::max(), false},
  };
  for (const auto& r : rows) EXPECT_EQ(vzindex::within(three, r.index), r.within) << r.index;
  EXPECT_FALSE(vzindex::within(std::vector<int>{}, 0));
  EXPECT_TRUE(vzindex::within(std::array<int, 4>{}, 3));
}

}  // namespace
