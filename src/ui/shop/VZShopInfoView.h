#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/controls/ActionSheet.h"
#include "kit/views/View.h"
#include "lq/Forward.h"
#include "service/location/VZLocationModel.h"

class VZMantleStoreItem;
class VZShopInfoViewDelegate;
class VZShopProfileItem;
class VZSubscribeOrderInfo;

// "商家信息": the shop behind a group deal, a deal snapshot or a booking refund, with ways to reach
// it. The shop form (178 high) has a title, a shop row (logo, name, verified mark, stars, arrow),
// "店铺电话" for a shop with premises, "联系客服", and the address with the distance from the
// user. The refund form (94 high) has logo, name and refund status on one line over "店铺电话" and
// "进入店铺". Calls are placed here; the other taps go to the delegate. The embedding screen
// gives the frame and fills the stars.
class VZShopInfoView : public kit::View, public locationDelegate, public kit::ActionSheetDelegate {
 public:
  static constexpr double kShopFormHeight = 178;
  static constexpr double kRefundFormHeight = 94;

  // The shop form: a non-null mantle shop wins over the profile.
  virtual void initWithFrame(const kit::Rect& frame, const std::shared_ptr<VZMantleStoreItem>& storeInfo,
                             const std::shared_ptr<VZShopProfileItem>& shopProfile);
  // The refund form.
  virtual void initWithFrame(const kit::Rect& frame, const std::string& statusStr,
                             const std::shared_ptr<VZSubscribeOrderInfo>& subscribe);
  using kit::View::initWithFrame;

  // Both buttons stay visible and stop taking taps.
  void setShotPhoneAndOnlinService();

  // Actions.
  void clickBackButton();
  void phoneAction();
  void onlineServiceAction();
  void getDistanceWithLocation();
  // The window the call sheet is shown in.
  std::shared_ptr<kit::Window> mainWindow() const;

  // locationDelegate and the call sheet.
  void didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) override;
  void clickedButtonAtIndex(kit::ActionSheet& sheet, long index) override;

  std::shared_ptr<VZShopInfoViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZShopInfoViewDelegate> d) { delegate_ = std::move(d); }
  bool isMantleStore() const { return isMantleStore_; }
  const std::shared_ptr<VZShopProfileItem>& shopProfileItem() const { return shopProfileItem_; }
  const std::optional<std::string>& phoneNum1() const { return phoneNum1_; }
  const std::optional<std::string>& phoneNum2() const { return phoneNum2_; }

  const std::shared_ptr<lq::StarRatingView>& starView() const { return starView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Button>& shopbackButton() const { return shopbackButton_; }
  const std::shared_ptr<kit::ImageView>& shopLogoImageView() const { return shopLogoImageView_; }
  const std::shared_ptr<kit::ImageView>& certifiImageView() const { return certifiImageView_; }
  const std::shared_ptr<kit::Label>& shopNameLabel() const { return shopNameLabel_; }
  const std::shared_ptr<kit::ImageView>& rightArrowImageView() const { return rightArrowImageView_; }
  const std::shared_ptr<kit::Button>& phoneButton() const { return phoneButton_; }
  const std::shared_ptr<kit::Button>& onlineServiceButton() const { return onlineServiceButton_; }
  const std::shared_ptr<kit::ImageView>& addressIcon() const { return addressIcon_; }
  const std::shared_ptr<kit::Label>& shopAddressLabel() const { return shopAddressLabel_; }
  const std::shared_ptr<kit::Label>& distanceLabel() const { return distanceLabel_; }
  const std::shared_ptr<kit::Label>& statusLabel() const { return statusLabel_; }

 private:
  // What the shop form shows, from whichever model fills it.
  struct ShopFields {
    std::optional<std::string> logo, name, address;
    bool verified = false;
    bool premises = true;
    std::optional<double> latitude, longitude;
  };
  ShopFields shopFields() const;
  void readPhoneNumbers(const std::optional<std::string>& first, const std::optional<std::string>& second);
  void setUpShopInfoViews();
  void makeConstraints();
  void setUpRefundShopinfoViewsWith(const std::string& statusStr);
  void makeRefundConstraints();
  std::shared_ptr<kit::Button> outlinedButton(const std::string& title, void (VZShopInfoView::*action)());
  // The two buttons with their tops at `top`: side by side and equal, or the second alone in the
  // middle.
  void placeButtons(double top);

  std::weak_ptr<VZShopInfoViewDelegate> delegate_;
  bool isMantleStore_ = false;
  std::shared_ptr<VZMantleStoreItem> storeItem_;
  std::shared_ptr<VZShopProfileItem> shopProfileItem_;
  std::shared_ptr<VZSubscribeOrderInfo> subScribeItem_;
  std::optional<std::string> phoneNum1_, phoneNum2_;
  std::shared_ptr<lq::StarRatingView> starView_;
  std::shared_ptr<kit::Label> titleLabel_, shopNameLabel_, shopAddressLabel_, distanceLabel_, statusLabel_;
  std::shared_ptr<kit::View> titleLine_;
  std::shared_ptr<kit::Button> shopbackButton_, phoneButton_, onlineServiceButton_;
  std::shared_ptr<kit::ImageView> shopLogoImageView_, certifiImageView_, rightArrowImageView_, addressIcon_;
};
