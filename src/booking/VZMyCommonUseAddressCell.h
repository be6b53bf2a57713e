#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/core/IndexPath.h"
#include "kit/lists/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit
class VZCommonAddressItem;

// A service-address row: the contact's name and mobile number above the address, in a bordered
// box (red when the service refused the address) with an arrow, or the prompt "添加常用地址".
class VZMyCommonUseAddressCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  void configCommitOrderVCCellWith(const kit::IndexPath& indexPath, bool isFailAddress,
                                   const std::shared_ptr<VZCommonAddressItem>& addressItem, int64_t orderType);
  // The row height for the address's text.
  static double getAddressCellHeightWith(const std::shared_ptr<VZCommonAddressItem>& addressItem);
  // The address as its row shows it: "%@ %@ %@" of address, title and detail, blanks for missing parts.
  static std::string addressText(const VZCommonAddressItem& item);

  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& addressLabel() const { return addressLabel_; }
  const std::shared_ptr<kit::Label>& promptLabel() const { return promptLabel_; }

 private:
  std::shared_ptr<kit::View> box_;
  std::shared_ptr<kit::Label> nameLabel_;
  std::shared_ptr<kit::Label> addressLabel_;
  std::shared_ptr<kit::Label> promptLabel_;
  std::shared_ptr<kit::ImageView> arrow_;
};
