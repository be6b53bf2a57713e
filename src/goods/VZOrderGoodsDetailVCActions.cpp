// The goods page's actions: booking, the shop's red packets, sharing, the chat with the shop
// owner, the telephone and the shop map.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "goods/VZGoodsDetailBottomView.h"
#include "goods/VZGoodsDetailTopView.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/Alert.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "lq/HTTPRequest.h"
#include "pay/VZPayService.h"
#include "service/VZAnswer.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "shop/VZShopService.h"
#include "ui/VZRoutes.h"
#include "ui/promo/VZGoodsDetailStoreRedView.h"
#include "ui/routes/VZAccountRoutes.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZLocationRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/share/VZActivityView.h"
#include "umeng/MobClick.h"

using nlohmann::json;

namespace {

// An amount of the answer in yuan as its shortest decimal text ("10", "10.5"); a text that is no
// amount as it stands.
std::string yuanOf(const json& value) {
  // A value that fenOf cannot read falls through to its own text, and one without any text gives
  // an empty string, so the message built from it loses the number but still shows.
  if (auto fen = vzmoney::fenOf(value)) return vzmoney::shortYuanText(*fen);
  return lq::convert::textOf(value).value_or("");
}

}  // namespace

// Booking.

bool VZOrderGoodsDetailVC::isAtHomeFormFixed() const {
  // Read afresh from the shared default order at each call. Two decisions rest on it: which way
  // selectShopOrHome goes when both services are offered, and which order type selectOrderComeHome
  // passes on.
  return VZOrderTypeInfoObject::defaultOrderObject()->isOrderToHomeUnableEdit;
}

// Runs the local checks from cheapest to most demanding, and each failed one stops the booking
// with its own tip or page. Only then does it ask the service about the account, and the choice
// between shop and home waits for that answer.
void VZOrderGoodsDetailVC::clickGoOrder() {
  if (!goodsItem()) return;
  if (!goodsItem()->status) {
    showErrorTip(*this, "该款式已下架");
    return;
  }
  if (!gdm()->isLogin()) {
    showLoginVC(false);
    return;
  }
  // The login check has to come first, because the phone number belongs to the signed-in user.
  // After the bind page is presented nothing here resumes the booking, so the user taps the button
  // again.
  if (!VZStringUtil::shareInstance()->isNONil(gdm()->user_moible_phone())) {
    showErrorTip(*this, "请先绑定手机号");
    presentViewController(VZRoutes::bindPhone(), true);
    return;
  }
  // Counted after the checks, so taps that end in a tip, the login or the phone page are not part
  // of the figure.
  MobClick::event("click_subscribeevent");
  showLoadingView(*this, std::string("正在加载数据"));
  // The answer may arrive after the page has been closed. The weak reference keeps the request
  // from holding the page, and both callbacks return at once when it is gone; otherwise each takes
  // down the loading view before anything else.
  auto weak = weakSelf<VZOrderGoodsDetailVC>();
  userService()->checkMobileBindStatus(
      json::object(),
      [weak](const std::string&, const json& response) {
        auto self = weak.lock();
        if (!self) return;
        hidLoadingView(*self);
        // Compared as text, so an answer whose is_login does not read as "1" leaves the flag
        // false.
        self->isLogin_ = lq::convert::textOf(vzanswer::member(response, "is_login")) == "1";
        self->selectShopOrHome();
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        auto self = weak.lock();
        if (!self) return;
        hidLoadingView(*self);
        self->showNetWrokError(error, response);
      });
}

// Maps the service kinds of the goods to an order page: 1 goes to the shop form, 2 to the at-home
// form, and other values outside 1 to 3 end in a tip. For 3, where both are possible, the user is
// not asked: the shop form opens unless the at-home form is fixed.
void VZOrderGoodsDetailVC::selectShopOrHome() {
  switch (sections_->isSubscribe()) {
    case 1:
      selectOrderGotoShop();
      break;
    case 2:
      selectOrderComeHome();
      break;
    case 3:
      if (isAtHomeFormFixed()) {
        selectOrderComeHome();
      } else {
        selectOrderGotoShop();
      }
      break;
    default:
      showErrorTip(*this, "该店暂未开放预约");
  }
}

void VZOrderGoodsDetailVC::selectOrderGotoShop() {
  pushVC(VZRoutes::commitOrder(goodsItem(), 1));
}

void VZOrderGoodsDetailVC::selectOrderComeHome() {
  // The second argument tells the order page which form to open: 1 for the shop (above), 2 for an
  // at-home order, 3 for an at-home order while isAtHomeFormFixed() holds.
  pushVC(VZRoutes::commitOrder(goodsItem(), isAtHomeFormFixed() ? 3 : 2));
}

// Red packets.

void VZOrderGoodsDetailVC::checkStoreHasRed() {
  // The conditional yields a shared pointer of its own, whose life the reference extends. The shop
  // therefore stays valid to the end of the method, and goods without a shop give null.
  const auto& shop = goodsItem() ? goodsItem()->store_info : nullptr;
  if (!shop || !shop->store_id) return;
  auto weak = weakSelf<VZOrderGoodsDetailVC>();
  shopService()->checkStoreRedPackets(
      json{{"store_id", *shop->store_id}},
      [weak](const std::string&, const json& response) {
        // Two steps: this request only says whether the shop has packets, and a content of 1 leads
        // to fetching them. Any other content, like a failure, is passed over silently, since the
        // page works without packets.
        auto self = weak.lock();
        if (self && lq::convert::integerOf(vzanswer::member(response, "content")) == 1)
          self->sections_->getStoreRedPackets();
      },
      [](const std::optional<kit::Error>&, const json&) {});
}

// Does nothing until the top view exists. The packets change how tall that view must be, so they
// are handed over first and the height is measured afterwards; the other way round it would be the
// height for the old content.
void VZOrderGoodsDetailVC::setStoreHasRedPacket() {
  if (!goodsDetailTopView_) return;
  goodsDetailTopView_->setHasStoreRedPacketsWith(storeRedArray());
  auto frame = goodsDetailTopView_->frame();
  frame.size.height = goodsDetailTopView_->getSelfHeight();
  goodsDetailTopView_->setFrame(frame);
  contentTableView_->beginUpdates();
  // The table has to be given the header again to take up its new height; changing the frame alone
  // would leave the rows where they were.
  contentTableView_->setTableHeaderView(goodsDetailTopView_);
  contentTableView_->endUpdates();
}

// Fills a panel the size of the screen from storeRedArray(). The page is its delegate, and
// clickGetRedWith looks up an index in that same array.
void VZOrderGoodsDetailVC::clickStoreRed() {
  const auto screen = kit::Screen::main().bounds();
  auto panel = kit::make<VZGoodsDetailStoreRedView>();
  panel->initWithFrame(screen);
  panel->assigmentStoreRedViewWith(storeRedArray());
  panel->setDelegate(std::dynamic_pointer_cast<VZGoodsDetailStoreRedViewDelegate>(self<VZOrderGoodsDetailVC>()));
  panel->showStoreRedView();
}

void VZOrderGoodsDetailVC::clickGetRedWith(long index) {
  // The array is read again at the tap, so the index is checked against its present size. The
  // negative test matters because the size is cast to a signed type, and an empty slot is refused
  // as well.
  if (index < 0 || index >= static_cast<long>(storeRedArray().size()) || !storeRedArray()[index]) return;
  auto weak = weakSelf<VZOrderGoodsDetailVC>();
  // A packet without an id (read as "(null)") sends nothing; the request fails at once.
  json parameters = json::object();
  if (const auto& id = storeRedArray()[index]->red_id; VZStringUtil::shareInstance()->isNONil(id))
    parameters["root_id"] = *id;
  payService()->getARedPacket(
      parameters,
      [weak](const std::string&, const json& response) {
        if (auto self = weak.lock()) self->showRedPacketTaken(response);
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        if (auto self = weak.lock()) self->reportFailure(error, response);
      });
}

// Builds the success message from the packet in the answer and colours the amount and the validity
// period. The text and the colour ranges are assembled from the same pieces, so a change to the
// wording or the separators must be made in both places.
void VZOrderGoodsDetailVC::showRedPacketTaken(const json& response) {
  const json& content = vzanswer::member(response, "content");
  const std::string period = VZRedPacketItem::validityDateText(vzanswer::member(content, "red_start_time")) + "- " +
                             VZRedPacketItem::validityDateText(vzanswer::member(content, "red_end_time"));
  const std::string amountTitle = "金额：";
  const std::string amount = yuanOf(vzanswer::member(content, "red_value")) + "元";
  const std::string condition = "（满" + yuanOf(vzanswer::member(content, "red_min_order_val")) + "元可用）";
  const std::string periodTitle = "有效期：";
  const std::string message =
      amountTitle + amount + condition + "\n" + periodTitle + period + "\n" + "请在“我”的页面“我的红包”里查看";
  kit::AttributedString styled(message, kit::TextAttributes{.foregroundColor = colorWithHex(0x333333)});
  // Ranges are measured with kit::text::length and not size(), because "金额：" is three characters
  // but nine bytes in UTF-8. With a value of 10 the amount is "10元", so its range starts at 3 and
  // is 3 long.
  const int64_t amountStart = kit::text::length(amountTitle);
  styled.addAttributes(kit::TextAttributes{.foregroundColor = colorWithHex(0xFF4770)},
                       {amountStart, kit::text::length(amount)});
  // Counts everything before the period. For "10元" and a minimum of 100 that is 3 + 3 + 9 for the
  // condition, 1 for the line break and 4 for "有效期：", so the period starts at 20.
  const int64_t periodStart = kit::text::length(amountTitle + amount + condition + "\n" + periodTitle);
  styled.addAttributes(kit::TextAttributes{.foregroundColor = colorWithHex(0xFF4770)},
                       {periodStart, kit::text::length(period)});
  auto alert = kit::make<kit::AlertView>();
  // The plain message stays empty because the styled one is set on the next line, before the alert
  // is shown.
  alert->initWithTitle("领取成功", "", {}, std::string("确定"), {});
  alert->setAttributedMessage(styled);
  alert->show();
}

// Sharing.

const std::shared_ptr<VZActivityView>& VZOrderGoodsDetailVC::activityView() {
  // The sheet is made once and kept by the page. Its callbacks hold the page weakly, since a
  // strong reference would form a cycle in which neither is freed.
  if (activityView_) return activityView_;
  auto weak = weakSelf<VZOrderGoodsDetailVC>();
  activityView_ = VZActivityView::weChatSheet(
      [weak] {
        if (auto self = weak.lock()) showErrorTip(*self, "您当前没有安装微信!~");
      },
      [weak](bool moments) {
        auto self = weak.lock();
        if (!self) return;
        const auto& goods = self->goodsItem();
        // Goods that are missing or have no id are shared with an empty id instead of stopping the
        // share.
        const std::string id = goods && goods->goods_id ? std::to_string(*goods->goods_id) : "";
        if (self->snsModel_) self->snsModel_->shareDetailWith(id, 0, moments, goods);
      });
  return activityView_;
}

void VZOrderGoodsDetailVC::clickShareButton() {
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请检查您的网络!~");
    return;
  }
  // Must be set before the sheet shows: the sheet's share callback does nothing while snsModel_ is
  // null.
  snsModel_ = VZSnsModel::shareInstance();
  activityView()->show();
}

// The shop owner, the telephone and the map.

bool VZOrderGoodsDetailVC::isOwnShop() const {
  const auto& shop = goodsItem() ? goodsItem()->store_info : nullptr;
  const auto& owner = shop ? shop->store_owner_info : nullptr;
  const auto& session = *GlobalDataModel::sharedInstance();
  return owner && owner->user_id && session.isLogin() && session.userId() == std::to_string(*owner->user_id);
}

void VZOrderGoodsDetailVC::offerChat() {
  if (!bottomView_) return;
  // Sets the button both ways, so calling this again after the goods or the login change brings a
  // hidden button back.
  if (const auto& button = bottomView_->contactServiceButton()) button->setHidden(isOwnShop());
}

void VZOrderGoodsDetailVC::clickContactService() {
  if (!checkNetWorkAndLogin()) return;
  const auto& shop = goodsItem() ? goodsItem()->store_info : nullptr;
  const auto& owner = shop ? shop->store_owner_info : nullptr;
  // Without the owner's id there is nobody to talk to; the shop's owner has nobody to ask here.
  if (!owner || !owner->user_id || isOwnShop()) return;
  // The chat partner's name is "b" followed by the owner's id, so owner 42 becomes "b42". A
  // missing nickname is passed as an empty string.
  pushVC(VZRoutes::chat(1, "b" + std::to_string(*owner->user_id), owner->user_nick.value_or("")));
}

void VZOrderGoodsDetailVC::clickPhone() {
  phoneAction();
}

void VZOrderGoodsDetailVC::phoneAction() {
  const auto& shop = goodsItem() ? goodsItem()->store_info : nullptr;
  if (!shop) return;
  const auto* strings = VZStringUtil::shareInstance().get();
  // Unusable texts become nullopt, so the members and the sheet's buttons hold only numbers that
  // can be dialled. With neither number left, no sheet opens.
  phoneNum1_ = strings->isNONil(shop->store_phone_first) ? shop->store_phone_first : std::nullopt;
  phoneNum2_ = strings->isNONil(shop->store_phone_second) ? shop->store_phone_second : std::nullopt;
  std::vector<std::string> numbers;
  if (phoneNum1_) numbers.push_back(*phoneNum1_);
  if (phoneNum2_) numbers.push_back(*phoneNum2_);
  if (numbers.empty()) return;
  auto sheet = kit::make<kit::ActionSheet>();
  sheet->initWithTitle(std::string("拨打电话咨询"),
                       std::dynamic_pointer_cast<kit::ActionSheetDelegate>(self<VZOrderGoodsDetailVC>()),
                       std::string("取消"), std::nullopt, numbers);
  sheet->showInView(VZRoutes::mainWindow());
}

void VZOrderGoodsDetailVC::clickedButtonAtIndex(kit::ActionSheet& sheet, long index) {
  // The number is taken from the button's title, not its index, because a missing first number
  // shifts the second into its place. The cancel title is recognised by its text and must match
  // the one given in phoneAction.
  const std::string title = sheet.buttonTitleAtIndex(index);
  if (title.empty() || title == "取消") return;
  kit::Application::sharedApplication().openURL("telprompt://" + lq::form::percentEscape(title));
}

void VZOrderGoodsDetailVC::toNavAddress() {
  const auto& shop = goodsItem() ? goodsItem()->store_info : nullptr;
  if (!shop || !shop->store_longitude || !shop->store_latitude) {
    showErrorTip(*this, "地址不合法");
    return;
  }
  char longitude[64], latitude[64];
  // Coordinates come as millionths of a degree: 116397128 gives "116.397128", and the six decimals
  // of the format keep every digit. Even the largest 64-bit value needs only about 21 characters,
  // so the buffers are wide enough.
  std::snprintf(longitude, sizeof longitude, "%lf",
                static_cast<double>(static_cast<int64_t>(*shop->store_longitude)) / 1000000);
  std::snprintf(latitude, sizeof latitude, "%lf",
                static_cast<double>(static_cast<int64_t>(*shop->store_latitude)) / 1000000);
  auto map = VZRoutes::shopMap(shop->store_name.value_or(""), longitude, latitude, shop->store_address.value_or(""));
  if (auto nav = navigationController()) nav->pushViewController(map, true);
}
