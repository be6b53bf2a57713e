#pragma once

#include <cstdint>

// What a shop's section header of the group-deal list tells its page.
class GroupHeaderDelegate {
 public:
  virtual ~GroupHeaderDelegate() = default;
  virtual void didselectedHeaderInSection(int64_t section) { (void)section; }
};
