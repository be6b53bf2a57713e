#pragma once

#include <memory>

class VZCommonAddressItem;

// What the address card reports in the settings list: its edit button was tapped.
class VZMyCommonUseAddressCellDelegate {
 public:
  virtual ~VZMyCommonUseAddressCellDelegate() = default;
  // False: not implemented.
  virtual bool clickEditButtonWith(const std::shared_ptr<VZCommonAddressItem>& item) {
    (void)item;
    return false;
  }
};
