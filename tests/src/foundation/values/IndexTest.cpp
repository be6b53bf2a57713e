/*
 * Checks a bounds test and an element lookup that gives an empty value, instead of reading outside
 * the list, for negative and too large indexes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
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
  // The bound comes from the container's size, so a fixed array of four accepts 3.
  EXPECT_TRUE(vzindex::within(std::array<int, 4>{}, 3));
}

TEST(IndexAt, GivesTheElementOrAnEmptyOne) {
  const std::vector<std::shared_ptr<int>> items{std::make_shared<int>(7), nullptr};
  EXPECT_EQ(vzindex::at(items, 0), items[0]);
  // The stored element is itself null, so a null result alone does not tell a caller whether the
  // index was inside the list.
  EXPECT_EQ(vzindex::at(items, 1), nullptr);
  EXPECT_EQ(vzindex::at(items, 2), nullptr);
  EXPECT_EQ(vzindex::at(items, -1), nullptr);
  EXPECT_EQ(vzindex::at(std::vector<std::string>{"a"}, 1), "");
}

}  // namespace
