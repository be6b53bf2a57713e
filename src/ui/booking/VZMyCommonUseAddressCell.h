#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/TableViewCell.h"

class VZCommonAddressItem;
class VZMyCommonUseAddressCellDelegate;

// A service address as a card: the contact's name and phone above the address. Each screen that
// lists addresses has its own configuration: the settings list an edit button, the chooser a
// selection mark and a lace stripe on the chosen card, the at-home form and the commit-order page
// an arrow and the hint "添加常用地址" when no address is chosen.
class VZMyCommonUseAddressCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  void configMyCommonUseAddressCellWith(const std::shared_ptr<VZCommonAddressItem>& item);
  void configSelectCommonAddressVCCellWith(const std::shared_ptr<VZCommonAddressItem>& item,
                                           const std::shared_ptr<VZCommonAddressItem>& selectAddressItem);
  void configOrderToHomeVCCellWith(const std::shared_ptr<VZCommonAddressItem>& item);
  // `orderType`: 1 at the shop, 2 at home still editable, 3 at home fixed by the at-home form.
  void configCommitOrderVCCellWith(const kit::IndexPath& indexPath, bool isFailAddress,
                                   const std::shared_ptr<VZCommonAddressItem>& addressItem, int64_t orderType);
  void editAddressAction();

  // The row height for the record: its address text at the label's width plus 45.
  static double getAddressCellHeightWith(const std::shared_ptr<VZCommonAddressItem>& addressItem);
  // "%@ %@ %@" of address, title and detail; a missing part is the empty text.
  static std::string addressText(const VZCommonAddressItem& item);
  // The name label's width for a contact name: its measured width plus 2, at most the screen's
  // width less 222.
  static double nameWidth(const std::string& name);

  std::shared_ptr<VZMyCommonUseAddressCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZMyCommonUseAddressCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZCommonAddressItem>& addressItem() const { return addressItem_; }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& phoneLabel() const { return phoneLabel_; }
  const std::shared_ptr<kit::Label>& addressLabel() const { return addressLabel_; }
  const std::shared_ptr<kit::Label>& tipsLabel() const { return tipsLabel_; }
  const std::shared_ptr<kit::Button>& editButton() const { return editButton_; }
  const std::shared_ptr<kit::ImageView>& rightArrowImageView() const { return rightArrowImageView_; }
  const std::shared_ptr<kit::Button>& selectButton() const { return selectButton_; }
  const std::shared_ptr<kit::ImageView>& topStrokeImageView() const { return topStrokeImageView_; }

 private:
  void setUpAddressCell();
  void fillTexts(const std::shared_ptr<VZCommonAddressItem>& item, bool withAddress);
  void setCardBorder(double width, kit::Color colour);
  std::weak_ptr<VZMyCommonUseAddressCellDelegate> delegate_;
  std::shared_ptr<VZCommonAddressItem> addressItem_;
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::Label> nameLabel_;
  std::shared_ptr<kit::Label> phoneLabel_;
  std::shared_ptr<kit::Label> addressLabel_;
  std::shared_ptr<kit::Label> tipsLabel_;
  std::shared_ptr<kit::Button> editButton_;
  std::shared_ptr<kit::ImageView> rightArrowImageView_;
  std::shared_ptr<kit::Button> selectButton_;
  std::shared_ptr<kit::ImageView> topStrokeImageView_;
  double nameWidth_ = 50;
  double nameHeight_ = 14;
  bool fillsContent_ = false;  // the card fills the content view (no gap below)
};
