#pragma once

#include <cstdint>

// What a shop's section footer of the group-deal list tells its page.
class GroupFooterDelegate {
 public:
  virtual ~GroupFooterDelegate() = default;
  virtual void didselectedFooterInSection(int64_t section) { (void)section; }
};
