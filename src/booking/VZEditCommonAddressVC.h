#pragma once

#include <cstdint>
#include <memory>

#include "ui/base/VZBaseVC.h"

class VZCommonAddressItem;

// The editor of one service address: "新增地址" for a new one (`manageType` 1), "编辑地址" for
// `editAddressItem` (`manageType` 0). Its own issue fills in the form and its requests.
class VZEditCommonAddressVC : public VZBaseVC {
 public:
  void viewDidLoad() override;

  int64_t manageType() const { return manageType_; }
  void setManageType(int64_t type) { manageType_ = type; }
  const std::shared_ptr<VZCommonAddressItem>& editAddressItem() const { return editAddressItem_; }
  void setEditAddressItem(std::shared_ptr<VZCommonAddressItem> item) { editAddressItem_ = std::move(item); }

 private:
  int64_t manageType_ = 0;
  std::shared_ptr<VZCommonAddressItem> editAddressItem_;
};
