#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "service/location/VZLocationModel.h"

class VZGoodsDetailStoreAddressCellDelegate;
class VZSubscribeListItem;

// The goods page's shop address row: icon, address (two lines at most), the distance from the
// user, and a phone button at the right end. It starts the shared location model's updates when
// made; a fix shows only at the next fill.
class VZGoodsDetailStoreAddressCell : public kit::TableViewCell, public locationDelegate {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void assigmentAddressCell(const std::shared_ptr<VZSubscribeListItem>& item);
  void getDistanceWithLocation();
  void phoneAction();
  void layoutSubviews() override;
  // "距我…m" below 1000 m, else "距我…km", numbers padded to three places.
  static std::string distanceText(double metres);
  // The row's height for the goods: the address's height, at most 25, and 44.
  static double heightFor(const std::shared_ptr<VZSubscribeListItem>& item);

  std::shared_ptr<VZGoodsDetailStoreAddressCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZGoodsDetailStoreAddressCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZSubscribeListItem>& goodsItem() const { return goodsItem_; }
  const std::shared_ptr<kit::Label>& shopAddressLabel() const { return shopAddressLabel_; }

 private:
  std::weak_ptr<VZGoodsDetailStoreAddressCellDelegate> delegate_;
  std::shared_ptr<kit::View> phoneSepater_;
  std::shared_ptr<VZSubscribeListItem> goodsItem_;
  std::shared_ptr<kit::ImageView> addressIcon_;
  std::shared_ptr<kit::Label> shopAddressLabel_;
  std::shared_ptr<kit::Label> shopDistanceLabel_;
  std::shared_ptr<kit::Button> shopPhoneButton_;
};
