/*
 * Declares a panel that owns its labels and buttons and changes its own height as its content is
 * set. Call initWithFrame before the setters, which use the subviews unchecked, and read the frame
 * after them. Taps reach the delegate only while someone else keeps it alive.
 */
#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "ui/controls/VZCustomView.h"

class VZCouponsItem;
class VZShopProfileItem;
class customDelegate;
class topAlignLabel;

// "商家信息" of a deal's shop: name, distance, address, online service and phone, and for a deal
// valid in several shops the row "查看全部适用店铺". Every tap goes to the delegate.
class VZApplyShop : public VZCustomView {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Either argument may be null; the part it would fill then stays unchanged.
  void setCouponsItem(const std::shared_ptr<VZCouponsItem>& item, const std::shared_ptr<VZShopProfileItem>& shop);
  void setAdderss(const std::optional<std::string>& address);
  void setDistance(const std::string& distance);
  // Sets the height anew, so it belongs after setAdderss, which sizes the panel without the branch
  // row.
  void setHasBranch(bool hasBranch);

  // Actions.
  void shopNameClick();
  void shopAddress();
  void nailAppointment();
  void contactPhone();
  void branch();

  std::shared_ptr<customDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<customDelegate> d) { delegate_ = std::move(d); }
  bool hasBranch() const { return hasBranch_; }
  const std::shared_ptr<kit::Label>& shopNameLabel() const { return shopNameLabel_; }
  const std::shared_ptr<kit::ImageView>& addressHead() const { return addressHead_; }
  const std::shared_ptr<kit::Label>& distanceLabel() const { return distanceLabel_; }
  const std::shared_ptr<topAlignLabel>& address_label() const { return address_label_; }
  const std::shared_ptr<kit::Button>& onlineServiceBtn() const { return onlineServiceBtn_; }
  // Null unless the branch row has been added.
  const std::shared_ptr<kit::Label>& branch_label() const { return branch_label_; }

 private:
  // Meant to run once, from initWithFrame: a second run would add a second set of subviews.
  void setView();
  void setHeight(double height);
  std::weak_ptr<customDelegate> delegate_;
  std::shared_ptr<kit::Label> shopNameLabel_, distanceLabel_, branch_label_;
  std::shared_ptr<kit::ImageView> addressHead_;
  std::shared_ptr<topAlignLabel> address_label_;
  std::shared_ptr<kit::Button> onlineServiceBtn_, contactPhoneBtn_, branch_button_;
  bool hasBranch_ = false;
};
