// The shop page while its list scrolls: the bar with the shop's name shows on the first move down
// and the tab bar pins under it once it reaches the bar; back at the top both return.
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "kit/text/Text.h"
#include "lq/views/WaterfallGridView.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZShopImages.h"
#include "shop/VZStoreDetailController.h"
#include "shop/VZStoreHeader.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/lists/VZFeedList.h"
#include "ui/promo/redPacketView.h"

namespace {
constexpr double kBarHeight = 44;
constexpr double kTabsRestingHeight = 45;
// On the way up the bar leaves only once the offset drops under this value, just short of the very
// top.
constexpr double kHidesBelow = 5;
constexpr int64_t kTitleLength = 12;
}  // namespace

// Builds the bar on first use and returns the same one afterwards. It starts at alpha 0, and the
// title is read only during this build.
const std::shared_ptr<kit::View>& VZStoreDetailController::navBar() {
  if (!navBar_) {
    const double w = view()->bounds().size.width;
    navBar_ = vzview::filled({0, 0, w, orgin_h_ + kBarHeight}, colorWithHex(0xF8F8F8));
    navBar_->setAlpha(0);
    view()->addSubview(navBar_);
    auto line = vzfeed::strip(navBar_, {0, navBar_->frame().size.height - 0.5, w, 0.5}, 0xCDCDCD);

    auto strings = VZStringUtil::shareInstance();
    std::string title = distanceItem_ ? distanceItem_->store_name.value_or("") : "";
    // The user's own shop can fall back on the shop name kept in the session; for another shop the
    // title stays empty.
    if (!strings->isNONil(title) && isMyStore_) title = gdm()->user_store_name().value_or("");
    if (kit::text::length(title) > kTitleLength) title = kit::text::prefix(title, kTitleLength);
    navTitleLabel_ = vzlabel::clear({(w - 200) / 2, orgin_h_ + 12, 200, 20}, 17.5, 0x333333);
    navTitleLabel_->setTextAlignment(kit::TextAlignment::Center);
    navTitleLabel_->setText(title);
    navBar_->addSubview(navTitleLabel_);

    navBar_->addSubview(backBtn());
    navBar_->addSubview(rightBtn());
    view()->bringSubviewToFront(navBar_);
  }
  return navBar_;
}

void VZStoreDetailController::setBarButtonImages(bool shown) {
  backBtn()->setImage(vzshopimages::png(shown ? "store_BackNromal@2x" : "store_back@2x"), kit::ControlStateNormal);
  rightBtn()->setImage(vzshopimages::png(shown ? "store_diangray@2x" : "3tag_dian@2x"), kit::ControlStateNormal);
}

// The alpha doubles as the shown flag: exactly 0 is hidden and exactly 1 is shown, so repeated
// scroll events change nothing. An animated or partial alpha would break both this test and the
// one in hideNavBar.
void VZStoreDetailController::showNavBar() {
  auto& bar = navBar();
  if (bar->alpha() != 0) return;
  bar->setAlpha(1);
  setBarButtonImages(true);
}

void VZStoreDetailController::hideNavBar() {
  auto& bar = navBar();
  if (bar->alpha() != 1) return;
  bar->setAlpha(0);
  setBarButtonImages(false);
  // Back over the shop header, above everything else.
  view()->addSubview(backBtn());
  view()->addSubview(rightBtn());
}

void VZStoreDetailController::collectionViewDidScroll(lq::WaterfallGridView& grid) {
  ViewDidScroll(grid);
}

// Moves the one tab strip between two parents: the page's view while pinned, the list's header
// while resting. The y values therefore belong to different coordinate systems, and floating_ must
// change together with the parent.
void VZStoreDetailController::pinTabs(bool pin) {
  if (!selectView_) return;
  const double w = view()->bounds().size.width;
  if (pin) {
    auto f = selectView_->frame();
    f.origin.y = orgin_h_ + kBarHeight;
    selectView_->setFrame(f);
    // Above the list, or the rows would scroll over the pinned tabs.
    view()->insertSubviewAbove(selectView_, feedView_->listView());
    floating_ = true;
    return;
  }
  const double H = storeHeader_ ? storeHeader_->frame().size.height : 0;
  const double R = redPV_ ? 58 : 0;
  feedHeaderBG_->addSubview(selectView_);
  selectView_->setFrame({0, H + R, w, kTabsRestingHeight});
  selectView_->setIsNeedBlur(false);
  floating_ = false;
}

void VZStoreDetailController::ViewDidScroll(kit::ScrollView& scrollView) {
  const double y = scrollView.contentOffset().y;
  const double H = storeHeader_ ? storeHeader_->frame().size.height : 0;
  const double R = redPV_ ? 58 : 0;
  const double pinnedY = orgin_h_ + kBarHeight;
  // The offset at which the resting tabs touch the bar's lower edge. With a header of 300, no red
  // packet and orgin_h_ 20, pinnedY is 64 and T is 236; the red packet's 58 raises T to 294.
  const double T = H + R - pinnedY;
  auto pinnedAgain = [&] {
    if (!selectView_) return;
    auto f = selectView_->frame();
    f.origin.y = pinnedY;
    selectView_->setFrame(f);
  };
  // Only a growing offset counts as moving down; an unchanged one takes the upward path.
  if (y > lastPosition_) {
    lastPosition_ = y;
    if (y > 0) {
      if (!floating_) showNavBar();
      if (y > T && !floating_) pinTabs(true);
      if (y > T + kBarHeight) pinnedAgain();
    } else if (floating_) {
      pinTabs(false);
      hideNavBar();
    }
    return;
  }
  lastPosition_ = y;
  // The tabs return at T, but the bar stays until the offset is under kHidesBelow.
  if (y <= T) {
    if (floating_) pinTabs(false);
    if (y < kHidesBelow) hideNavBar();
  } else {
    pinnedAgain();
  }
}
