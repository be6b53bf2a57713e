// The shop page's menu (share, appeal, the QR card) and what the header's controls do.
#include <nlohmann/json.hpp>

#include <cstdio>

#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/ActionSheet.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "service/VZInterface.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "shop/VZShopEnvironmentView.h"
#include "shop/VZStoreDetailController.h"
#include "shop/VZStoreHeader.h"
#include "ui/popups/VZpopView.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZLocationRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/share/VZActivityView.h"
#include "ui/shop/VZShopQRCodeView.h"

namespace {

using nlohmann::json;

// Text that cannot be encoded becomes an empty string, so the address around it is still built.
std::string encoded(const std::string& text) {
  return urlEncode(text).value_or("");
}

// A telephone field as a number to offer: "(null)", "null" and blanks count as none.
std::optional<std::string> phoneNumber(const std::optional<std::string>& field) {
  if (!VZStringUtil::shareInstance()->isNONil(field)) return std::nullopt;
  return field;
}

}  // namespace

const std::vector<std::string>& VZStoreDetailController::rightMenuTitles() {
  // The order is a contract with rightButtonClick, which pairs these titles with its icons and
  // picks the action by row number.
  static const std::vector<std::string> titles{"我要分享", "我要申诉", "店铺二维码"};
  return titles;
}

void VZStoreDetailController::rightButtonClick() {
  const auto f = rightBtn()->frame();
  auto menu = kit::make<VZpopView>();
  // The menu's point is the middle of the button, 6 points above its lower edge. For a button at x
  // = 268, y = 20 with sides of 44 that is (290, 58).
  menu->initWithPoint({f.origin.x + f.size.width / 2, f.origin.y + f.size.height - 6}, rightMenuTitles(),
                      {"3tag_share.png", "3tag_shensu.png", "3tag_code.png"});
  menu->setSelectRowAtIndex(kit::guard(weakSelf<VZStoreDetailController>(), [this](int64_t row) {
    if (row == 0) share();
    if (row == 1) appeal();
    if (row == 2) fillQRcodeView();
  }));
  menu->show();
}

void VZStoreDetailController::share() {
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请检查您的网络!~");
    return;
  }
  if (!activityView_) {
    // Here the page's own id comes before the item's, the reverse of shopIdText, which serves as
    // the fallback. The id is fixed when the sheet is first made, whereas the kind of shop and the
    // item are read at the moment of sharing.
    const std::string id = VZStringUtil::shareInstance()->isNONil(store_id_) ? *store_id_ : shopIdText();
    // The page owns the sheet, so callbacks holding the page strongly would form a cycle and
    // neither would be freed.
    auto weak = weakSelf<VZStoreDetailController>();
    activityView_ = VZActivityView::weChatSheet(
        [weak] {
          if (auto page = weak.lock()) showErrorTip(*page, "您当前没有安装微信!~");
        },
        [weak, id](bool isFriend) {
          if (auto page = weak.lock())
            VZSnsModel::shareInstance()->shareDetailWith(id, page->virtualStore() ? 3 : 1, isFriend,
                                                         page->distanceItem());
        });
  }
  activityView_->show();
}

// Offers the hot line from the settings as a button. The number is the button's title, which
// clickedButtonAtIndex then dials; without a setting the title is empty and a tap does nothing.
void VZStoreDetailController::appeal() {
  auto sheet = kit::make<kit::ActionSheet>();
  sheet->initWithTitle("拨打申诉电话", weakSelf<VZStoreDetailController>(), std::string("取消"), std::nullopt,
                       {kit::Settings::shared().string("appeal_hot_line").value_or("")});
  sheet->showInView(view());
}

// Collects the usable numbers of the shop, so the sheet has one or two buttons and is not shown
// for none. phoneNum1_ and phoneNum2_ change only when the matching field holds a number.
void VZStoreDetailController::storePhoneCall() {
  const auto first = distanceItem_ ? phoneNumber(distanceItem_->store_phone_first) : std::nullopt;
  const auto second = distanceItem_ ? phoneNumber(distanceItem_->store_phone_second) : std::nullopt;
  if (first) phoneNum1_ = first;
  if (second) phoneNum2_ = second;
  std::vector<std::string> numbers;
  if (first) numbers.push_back(*first);
  if (second) numbers.push_back(*second);
  if (numbers.empty()) {
    showErrorTip(*this, "该店还没有联系电话~");
    return;
  }
  auto sheet = kit::make<kit::ActionSheet>();
  sheet->initWithTitle("拨打电话咨询", weakSelf<VZStoreDetailController>(), std::string("取消"), std::nullopt, numbers);
  sheet->showInView(view());
}

// Serves both the appeal and the shop's sheet, which is why it goes by the title and not by the
// index. The cancel text must stay the same as in those two sheets, or it would be dialled like a
// number.
void VZStoreDetailController::clickedButtonAtIndex(kit::ActionSheet& sheet, long index) {
  const std::string title = sheet.buttonTitleAtIndex(index);
  if (title == "取消" || title.empty()) return;
  kit::Application::sharedApplication().openURL("telprompt://" + encoded(title));
}

void VZStoreDetailController::fillQRcodeView() {
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)");
  const std::string id = lq::convert::describe(distanceItem_ ? distanceItem_->store_id : std::nullopt);
  // An open card is taken off first so that two never lie on top of each other.
  if (codeView_) codeView_->removeFromSuperview();
  // The image address is the base followed by image/qrcode/S and the shop id, so shop 12 ends in
  // image/qrcode/S12.
  codeView_ = VZShopQRCodeView::showOn(
      *view(), view()->bounds(), std::dynamic_pointer_cast<VZShopQRCodeViewDelegate>(self<VZStoreDetailController>()),
      base + "image/qrcode" + "/S" + id, kit::guard(weakSelf<VZStoreDetailController>(), [this] { codeTapGesture(); }));
  // A new card starts with a fresh save state, so what was saved from the previous card does not
  // count for it.
  codeSave_ = VZShopQRCodeSave();
}

void VZStoreDetailController::codeTapGesture() {
  auto card = codeView_;
  if (!card) return;
  card->fadeOut(kit::guard(weakSelf<VZStoreDetailController>(), [this, card] {
    // A new card may have been opened during the fade, so the field is cleared only if it still
    // points to the card that faded.
    if (codeView_ == card) codeView_.reset();
  }));
}

void VZStoreDetailController::downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) {
  // The save rule of every QR card decides; the card's own first-tap flag does not.
  (void)isFirst;
  codeSave_.save(image, kit::guard(weakSelf<VZStoreDetailController>(),
                                   [this](const std::string& tip, bool) { showErrorTip(*this, tip); }));
}

void VZStoreDetailController::storeFollow(kit::Button& followButton) {
  if (!gdm()->isLogin()) {
    showLoginVC(false);
    return;
  }
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  // The button's selected state stands for "followed", so the request asks for the opposite. The
  // state itself changes only when the request succeeds.
  follow(followButton, !followButton.isSelected());
}

void VZStoreDetailController::follow(kit::Button& button, bool follow) {
  auto users = userService();
  // The service carries the action (1 follows, 2 stops following), the source and the shop id,
  // while the parameters stay empty. All three must be set before the request is sent.
  users->setFollowType(follow ? 1 : 2);
  users->setFollowSourceType(3);
  users->setFollowId(lq::convert::describe(distanceItem_ ? distanceItem_->store_id : std::nullopt));
  auto self = this->self<VZStoreDetailController>();
  // The answer comes after this call has returned, so the callback keeps an owning pointer to the
  // button instead of the reference.
  auto held = std::static_pointer_cast<kit::Button>(button.self<kit::Button>());
  users->sendFeedFollowWithParameters(
      json::object(),
      [self, held, follow](const std::string&, const json&) {
        // The count is adjusted locally without loading the shop again: 12 becomes 13 on following
        // and 11 on stopping. It has to change before reloadFans below redraws the header.
        if (auto& shop = self->distanceItem_) shop->fans_num = shop->fans_num.value_or(0) + (follow ? 1 : -1);
        kit::NotificationCenter::defaultCenter().post(follow ? "FollowNotificationName"
                                                             : "CancelFollowSuccessNotifiactionName");
        showErrorTip(*self, follow ? "关注成功" : "取消关注");
        held->setSelected(follow);
        if (self->storeHeader_) self->storeHeader_->reloadFans();
      },
      [self](const std::optional<kit::Error>& error, const json& response) { self->reportFailure(error, response); });
}

// A shop without a known owner is ignored silently. The login comes next, and the owner of the
// shop gets no chat with himself.
void VZStoreDetailController::sendMessage() {
  const auto owner = distanceItem_ ? distanceItem_->ownerItem : nullptr;
  if (!owner || !owner->user_id) return;
  if (!gdm()->isLogin()) {
    showLoginVC(false);
    return;
  }
  if (isMyStore_) return;
  // The chat partner's name is "b" plus the owner's user id, so user 7 is addressed as "b7".
  pushVC(VZRoutes::chat(1, "b" + std::to_string(*owner->user_id), owner->user_nick().value_or("")));
}

void VZStoreDetailController::followlabelClick() {
  if (!distanceItem_ || distanceItem_->fans_num.value_or(0) == 0) {
    showErrorTip(*this, "还没有人关注哦~");
    return;
  }
  pushVC(VZRoutes::storeFollowers(distanceItem_));
}

void VZStoreDetailController::toAddress() {
  const auto& shop = distanceItem_;
  if (!shop || !shop->store_longitude || !shop->store_latitude) {
    showErrorTip(*this, "地址不合法");
    return;
  }
  char longitude[64], latitude[64];
  // The record holds degrees times a million: 116397428 becomes "116.397428". The six decimals
  // that %lf prints keep the full precision.
  std::snprintf(longitude, sizeof longitude, "%lf", *shop->store_longitude / 1000000);
  std::snprintf(latitude, sizeof latitude, "%lf", *shop->store_latitude / 1000000);
  auto map = VZRoutes::shopMap(shop->store_name.value_or(""), longitude, latitude, shop->store_address.value_or(""));
  if (auto nav = navigationController()) nav->pushViewController(map, true);
}

// Needs at least one picture; without one, a tip is shown instead of an empty viewer. For a
// virtual shop the caption is changed before the viewer appears.
void VZStoreDetailController::logoClick() {
  if (!distanceItem_ || distanceItem_->pics.empty()) {
    showErrorTip(*this, "该店暂时还没有店铺环境");
    return;
  }
  auto environment = kit::make<VZShopEnvironmentView>();
  environment->initWithFrame(kit::Screen::main().bounds(), distanceItem_->pics, distanceItem_->store_logo.value_or(""));
  if (virtualStore_) environment->textLabel()->setText("店主形象");
  environment->shopEnvironmentShow();
}

void VZStoreDetailController::headerCtlClick() {
  // The touch area lies over the header's middle, so it acts for the logo while the name bar is
  // absent or fully transparent. Once the bar shows, taps do nothing.
  if (!navBar_ || navBar_->alpha() == 0) logoClick();
}

// A third-party login goes first and needs both its site and its user id, giving third&site&id.
// Otherwise a login name with a stored password gives lq&name& with the last part empty. With
// neither, the address is just the scheme and "://", which opens the other application without an
// account.
std::string VZStoreDetailController::merchantAddress(const GlobalDataModel& session) {
  auto strings = VZStringUtil::shareInstance();
  std::string account;
  if (strings->isNONil(session.thirdSiteType()) && strings->isNONil(session.thirdUserId())) {
    account = "third&" + encoded(*session.thirdSiteType()) + "&" + encoded(*session.thirdUserId());
  } else if (strings->isNONil(session.userLoginName()) && strings->isNONil(session.passWord())) {
    // The password never leaves in an address another application could claim: the merchant
    // edition asks for it itself.
    account = "lq&" + encoded(*session.userLoginName()) + "&";
  }
  return kit::Settings::shared().string("merchant_app_scheme").value_or("") + "://" + account;
}

void VZStoreDetailController::toManageMyStore() {
  auto& app = kit::Application::sharedApplication();
  const std::string address = merchantAddress(*gdm());
  // canOpenURL tells whether an installed application handles the merchant scheme; if none does,
  // the store page from the settings is opened instead.
  if (app.canOpenURL(address)) {
    app.openURL(address);
  } else {
    app.openURL(kit::Settings::shared().string("merchant_app_store_url").value_or(""));
  }
}
