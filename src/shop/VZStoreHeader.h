#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "lq/Forward.h"
#include "shop/storeHeaderDelegate.h"

class scoreView;
class VZShopProfileItem;
class VZStarStoreSignal;

// The block at the top of the shop page: the round logo over a blurred copy of it, the name with
// the verified mark and the star-shop badge centred as a group, the followers count, the stars,
// the four grades, chat and follow (or, on the user's own shop, the manage button), and for a shop
// with premises the address strip with its call button. Every tap goes to the delegate.
class VZStoreHeader : public kit::View {
 public:
  static constexpr double kHeight = 258;
  static constexpr double kVirtualHeight = 220;

  void initWithFrame(const kit::Rect& frame) override;

  void dataWithObjcet(const std::shared_ptr<VZShopProfileItem>& item, bool mineStore, bool isVirturl);
  void resetSubviewsWithItem(const std::shared_ptr<VZShopProfileItem>& item, bool myStore, bool vriturlStore);
  // Shows the followers count of the shop last filled in again (after a follow).
  void reloadFans() { showFans(item_); }
  // The text in 0xFF4770 followed by the suffix in 0xACACAC.
  static kit::AttributedString getTextWithSuffix(const std::string& suffix, const std::string& text);

  std::shared_ptr<storeHeaderDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<storeHeaderDelegate> d) { delegate_ = std::move(d); }

  const std::shared_ptr<kit::ImageView>& bgView() const { return bgView_; }
  const std::shared_ptr<kit::View>& maskView() const { return maskView_; }
  const std::shared_ptr<kit::ImageView>& logoView() const { return logoView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::ImageView>& identifyView() const { return identifyView_; }
  const std::shared_ptr<VZStarStoreSignal>& starSignalView() const { return starSignalView_; }
  const std::shared_ptr<lq::StarRatingView>& starView() const { return starView_; }
  const std::shared_ptr<scoreView>& score_view() const { return score_view_; }
  const std::shared_ptr<kit::Button>& chatBtn() const { return chatBtn_; }
  const std::shared_ptr<kit::Button>& followBtn() const { return followBtn_; }
  const std::shared_ptr<kit::Button>& manageStoreBtn();
  const std::shared_ptr<kit::Label>& fansLabel() const { return fansLabel_; }
  const std::shared_ptr<kit::ImageView>& arrowView() const { return arrowView_; }
  const std::shared_ptr<kit::Label>& addressLabel() const { return addressLabel_; }
  const std::shared_ptr<kit::Button>& callBtn() const { return callBtn_; }
  const std::shared_ptr<VZShopProfileItem>& item() const { return item_; }

  // The controls' actions, each passed on to the delegate.
  void logoTap();
  void chat();
  void followbuttonClick(kit::Button& button);
  void clickfollowLabel();
  void addressButtonClick();
  void call();
  void manageMyStore();

 private:
  void showLogo(const std::shared_ptr<VZShopProfileItem>& item);
  void showFans(const std::shared_ptr<VZShopProfileItem>& item);

  std::weak_ptr<storeHeaderDelegate> delegate_;
  std::shared_ptr<kit::ImageView> bgView_;
  std::shared_ptr<kit::View> maskView_;
  std::shared_ptr<kit::ImageView> logoView_;
  std::shared_ptr<kit::Label> nameLabel_;
  std::shared_ptr<kit::ImageView> identifyView_;
  std::shared_ptr<VZStarStoreSignal> starSignalView_;
  std::shared_ptr<lq::StarRatingView> starView_;
  std::shared_ptr<scoreView> score_view_;
  std::shared_ptr<kit::Button> chatBtn_, followBtn_, manageStoreBtn_;
  std::shared_ptr<kit::Label> fansLabel_;
  std::shared_ptr<kit::ImageView> arrowView_;
  std::shared_ptr<kit::Label> addressLabel_;
  std::shared_ptr<kit::Button> addressButton_, callBtn_;
  std::shared_ptr<VZShopProfileItem> item_;
  bool ismyStore_ = false;
};
