// What the group-deal page does when the user acts on it: buy, share, the cover's photos, the
// codes' QR card, cancelling and paying an order, refunds, the shop and its owner, calls.
#include <nlohmann/json.hpp>

#include "deal/VZApplyStoresController.h"
#include "deal/VZVoucherController.h"
#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ActionSheet.h"
#include "kit/controls/Alert.h"
#include "kit/controls/AlertView.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "lq/views/PhotoBrowser.h"
#include "pay/VZPayService.h"
#include "service/VZInterface.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZSnsModel.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZEvaluationRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/share/VZActivityView.h"
#include "ui/shop/VZShopQRCodeView.h"

using nlohmann::json;

namespace {

// A missing setting gives the text "(null)" as the prefix, so callers can always join strings
// without a check.
std::string imageBase() {
  return VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)");
}

}  // namespace

bool VZVoucherController::buyVoucher() {
  pushVC(VZRoutes::summitOrder(item_));
  return true;
}

// Stops before the sheet is made when there is no network. The sheet is built on the first share
// and reused after that.
void VZVoucherController::share() {
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请检查您的网络!~");
    return;
  }
  // Must be set before the sheet is shown, because the sheet's share callback uses snsModel_
  // without testing it.
  snsModel_ = VZSnsModel::shareInstance();
  if (!activityView_) {
    // The page owns the sheet and the sheet holds these callbacks, so a strong pointer here would
    // keep both alive forever.
    auto weak = weakSelf<VZVoucherController>();
    activityView_ = VZActivityView::weChatSheet(
        [weak] {
          if (auto page = weak.lock()) showErrorTip(*page, "您当前没有安装微信!~");
        },
        [weak](bool isFriend) {
          auto page = weak.lock();
          if (!page) return;
          // The deal is read at the moment of the tap, so a reused sheet shares whatever item_
          // holds then.
          const auto& deal = page->item_;
          page->snsModel_->shareDetailWith(lq::convert::describe(deal ? deal->coupons_id : std::nullopt), 2, isFriend,
                                           deal);
        });
  }
  activityView_->show();
}

// The index is ignored because the browser is given a single photo, the deal's cover.
void VZVoucherController::onASScrollViewSelectedIndex(int64_t) {
  if (!item_) return;
  const std::string address = imageBase() + item_->coupons_cover.value_or("(null)") + "_600_600";
  const std::string caption = store_item_ ? store_item_->store_name.value_or("") : "";
  // Held weakly, so the browser does not keep the banner's picture alive. It is empty when there
  // is no banner.
  std::weak_ptr<kit::View> source = bannerScro_ ? bannerScro_->viewWithTag(1) : nullptr;
  auto browser = kit::make<lq::PhotoBrowser>();
  // The builder captures copies of the texts and no page pointer, so it can run whatever has
  // become of the page.
  browser->initWithPhotos(
      [address, caption, source] {
        lq::BrowserPhoto photo;
        photo.largeImageURL = address;
        photo.mediumImageURL = address;
        photo.caption = caption;
        photo.sourceView = source;
        return std::vector<lq::BrowserPhoto>{photo};
      },
      0);
  photoBrowser_ = browser;
  browser->showFromViewController(self<VZVoucherController>(), lq::PhotoBrowser::Presentation::Zoom);
}

void VZVoucherController::showEvaluations() {
  const std::string id = lq::convert::describe(item_ ? item_->coupons_id : std::nullopt);
  pushVC(VZRoutes::evaluationList(2, id));
}

void VZVoucherController::enterVoucherShot() {
  pushVC(VZRoutes::voucherShot(item_ ? item_->order_id.value_or("(null)") : "(null)"));
}

// The QR card of an unused code.

bool VZVoucherController::clickQRCodeActinWith(const std::string& code) {
  // A code that fails this check opens nothing, yet the tap still counts as handled.
  if (!VZStringUtil::shareInstance()->isNONil(code)) return true;
  const auto screen = kit::Screen::main().bounds().size;
  auto window = kit::Window::keyWindow();
  if (!window) return true;
  // Takes away a card that is still up, since qrCodeView_ can track just one.
  if (qrCodeView_) qrCodeView_->removeFromSuperview();
  // The picture's address is the image base, a fixed path and the code: code 123 ends in
  // "image/qrcode/T123".
  qrCodeView_ =
      VZShopQRCodeView::showOn(*window, {0, 0, screen.width, screen.height},
                               std::dynamic_pointer_cast<VZShopQRCodeViewDelegate>(self<VZVoucherController>()),
                               imageBase() + "image/qrcode" + "/T" + code,
                               kit::guard(weakSelf<VZVoucherController>(), [this] { codeTapGesture(); }));
  codeSave_ = VZShopQRCodeSave();
  return true;
}

void VZVoucherController::codeTapGesture() {
  auto card = qrCodeView_;
  if (!card) return;
  // The callback holds the card itself, which keeps it alive until the fade has ended.
  card->fadeOut(kit::guard(weakSelf<VZVoucherController>(), [this, card] {
    // Clears the field only if it still holds the faded card. If another code was opened during
    // the fade, the field already points to the new card, which must stay.
    if (qrCodeView_ == card) qrCodeView_.reset();
  }));
}

void VZVoucherController::downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) {
  // The save rule of every QR card decides; the card's own first-tap flag does not.
  (void)isFirst;
  codeSave_.save(image, kit::guard(weakSelf<VZVoucherController>(),
                                   [this](const std::string& tip, bool) { showErrorTip(*this, tip); }));
}

// An unpaid order: cancel or pay it.

void VZVoucherController::cancelOrderalert() {
  // Here "取消" closes the alert and leaves the order alone, as it has no handler. Only "确定" goes on
  // to cancelOrder.
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("", "一旦取消订单，将不能恢复", {}, std::nullopt, {});
  alert->setTransitionStyle(kit::Alert::kTransitionBounce);
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default,
                            kit::guard(weakSelf<VZVoucherController>(), [this] { cancelOrder(); }));
  alert->show();
}

void VZVoucherController::cancelOrder() {
  showLoadingView(*this, "取消订单。。。");
  json parameters = json::object();
  // An order without an id sends the request with no order_id key at all.
  if (item_ && item_->order_id) parameters["order_id"] = *item_->order_id;
  // The success callback locks this pointer itself instead of using a guard, because a guard would
  // also skip the notification once the page is gone.
  auto weak = weakSelf<VZVoucherController>();
  payService_->cancelOrder(
      parameters,
      [weak](const std::string&, const json& content) {
        // The lists reload after every answer, even when the page has gone meanwhile.
        if (auto page = weak.lock()) {
          // The type is tested first because get<std::string>() throws when the JSON value is not
          // a string.
          if (content.is_string() && content.get<std::string>() == "done") {
            showErrorTip(*page, "订单已经取消");
            page->goBack();
          } else {
            showErrorTip(*page, "取消订单失败");
          }
        }
        // Posted for a refused cancellation as well as for a successful one.
        kit::NotificationCenter::defaultCenter().post("CancelGroupOrderSuccessName");
        // Locked a second time because goBack or an observer of the notification may have released
        // the page since the first lock ended.
        if (auto page = weak.lock()) hidLoadingView(*page);
      },
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        // The loading view goes away in any case, but the error is shown only while this page is
        // in front.
        if (isVisibleScreen()) showNetWrokError(error, response);
      }));
}

void VZVoucherController::payOrder() {
  if (!item_) return;
  VZRoutes::DealOrderConfirmation order;
  order.orderCount = lq::convert::describe(item_->total_items_num);
  order.orderType = "coupons";
  order.orderID = item_->order_id.value_or("");
  order.orderInfo = item_;
  order.rePay = rePay_;
  // A red packet is attached only for an amount above zero. An absent or zero red_price leaves
  // userRed unset.
  if (item_->red_price && *item_->red_price > 0) {
    auto red = kit::make<VZRedPacketItem>();
    red->red_value = vzmoney::shortYuanText(*item_->red_price);
    order.userRed = red;
  }
  pushVC(VZRoutes::dealOrderConfirm(order));
}

void VZVoucherController::applicationForDrawback() {
  // Sends the fetched order, not item_. The refund button that leads here is only built once
  // myCoupons_ is set.
  pushVC(VZRoutes::drawback(myCoupons_));
}

// The shop and its owner.

bool VZVoucherController::clickStoreName() {
  const auto shop = shownShop();
  pushVC(VZRoutes::storeProfile(shop && shop->store_id ? shop->storeIdText() : "(null)"));
  return true;
}

bool VZVoucherController::clickOnlineService() {
  chatWithOwner(shownShop(), false);
  return true;
}

bool VZVoucherController::nailAppointmentBtnClick() {
  // Both modes end in the same call with chatStoreItem_; the split just keeps a separate entry
  // point for each.
  if (type_ == 0) messageService();
  if (type_ == 1) makeAnAppointment();
  return true;
}

void VZVoucherController::messageService() {
  chatWithOwner(chatStoreItem_, true);
}

void VZVoucherController::makeAnAppointment() {
  chatWithOwner(chatStoreItem_, true);
}

void VZVoucherController::chatWithOwner(const std::shared_ptr<VZShopProfileItem>& shop, bool fromOwnerItem) {
  std::shared_ptr<VZUserInfoItem> owner;
  if (shop)
    owner = fromOwnerItem ? shop->ownerItem : (shop->store_owner_info ? shop->store_owner_info : shop->ownerItem);
  // Without an owner to address there is no conversation to open.
  if (!owner || !owner->user_id) return;
  // Checked after the owner, so nobody is asked to log in for a chat that could not open anyway.
  if (!checkNetWorkAndLogin()) return;
  // The chat address is "b" followed by the owner's id: owner 57 becomes "b57".
  pushVC(VZRoutes::chat(1, "b" + std::to_string(*owner->user_id), owner->user_nick().value_or("")));
}

bool VZVoucherController::showBranch() {
  auto list = kit::make<VZApplyStoresController>();
  list->initWithShowBackButton(true, true, true);
  list->setItem(item_);
  pushVC(list);
  return true;
}

bool VZVoucherController::contactPhoneBtnClick() {
  std::vector<std::string> numbers;
  // Keeps the order first number, second number, and leaves out whichever is not set.
  if (phoneNum1_) numbers.push_back(*phoneNum1_);
  if (phoneNum2_) numbers.push_back(*phoneNum2_);
  if (numbers.empty()) {
    showErrorTip(*this, "该店还没有电话~");
    return true;
  }
  auto sheet = kit::make<kit::ActionSheet>();
  sheet->initWithTitle("拨打电话咨询", weakSelf<VZVoucherController>(), std::string("取消"), std::nullopt, numbers);
  // 101 stands for both numbers, 102 for the first alone and 103 for the second alone. The empty
  // case has already returned above.
  sheet->setTag(phoneNum1_ && phoneNum2_ ? 101 : phoneNum1_ ? 102 : 103);
  sheet->showInView(view());
  return true;
}

void VZVoucherController::clickedButtonAtIndex(kit::ActionSheet& sheet, long index) {
  // The titles are the phone numbers themselves, so changing how they are shown would change what
  // is dialled. The cancel title and an empty one are ignored.
  const std::string title = sheet.buttonTitleAtIndex(index);
  if (title == "取消" || title.empty()) return;
  kit::Application::sharedApplication().openURL("telprompt://" + urlEncode(title).value_or(""));
}

bool VZVoucherController::didSelectOtherVoucher(int64_t index) {
  // An index outside the current list is dropped without a message.
  if (!vzindex::within(otherArray_, index)) return true;
  pushVC(VZRoutes::voucher(otherArray_[static_cast<size_t>(index)], std::nullopt, nullptr, otherVouchers_));
  return true;
}
