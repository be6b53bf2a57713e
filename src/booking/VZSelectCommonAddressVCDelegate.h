#pragma once

#include <memory>

class VZCommonAddressItem;

// What the address chooser reports: the address the user picked.
class VZSelectCommonAddressVCDelegate {
 public:
  virtual ~VZSelectCommonAddressVCDelegate() = default;
  virtual void selectAddressWith(const std::shared_ptr<VZCommonAddressItem>& item) { (void)item; }
};
