#pragma once

#include <memory>

class VZShopProfileItem;

// What the shop picker tells the page that opened it: the shop picked (none: the post has no
// shop), and that the remembered shop was forgotten.
class VZPostSearchDelegate {
 public:
  virtual ~VZPostSearchDelegate() = default;
  virtual void onTableViewCellSelected(const std::shared_ptr<VZShopProfileItem>& shop) { (void)shop; }
  virtual void clearStoreName() {}
};
