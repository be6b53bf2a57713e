// The page's bridge actions: reading action links, dispatching them, answering the page, and the
// actions that only move to another screen or change the container.
#include <cctype>
#include <nlohmann/json.hpp>

#include "app/VZWebBridge.h"
#include "app/VZWebViewController.h"
#include "chat/VZChatViewController.h"
#include "deal/VZVoucherController.h"
#include "foundation/VZStringUtil.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/Label.h"
#include "kit/core/Log.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "lq/RefreshHeader.h"
#include "order/VZOrderGoodsDetailShotVC.h"
#include "service/GlobalDataModel.h"
#include "service/VZPostDetailItem.h"
#include "shop/VZStoreDetailController.h"
#include "tryon/VZCameraMainViewController.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "wallet/VZRechargeableCardsVC.h"

namespace {

// The leading decimal integer of a text, as the platform's integer value of a text reads it
// (blanks, then a sign and digits; 0 when there is none).
int64_t integerValue(const std::optional<std::string>& text) {
  if (!text) return 0;
  size_t i = 0;
  while (i < text->size() && std::isspace(static_cast<unsigned char>((*text)[i]))) ++i;
  bool negative = false;
  if (i < text->size() && ((*text)[i] == '-' || (*text)[i] == '+')) negative = (*text)[i++] == '-';
  int64_t value = 0;
  for (; i < text->size() && std::isdigit(static_cast<unsigned char>((*text)[i])); ++i) {
    if (value > (INT64_MAX - 9) / 10) break;
    value = value * 10 + ((*text)[i] - '0');
  }
  return negative ? -value : value;
}

bool isNONil(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

}  // namespace

std::shared_ptr<nlohmann::json> VZWebViewController::dicFromSourceUrl(const std::string& url,
                                                                      const std::string& scheme) {
  auto text = VZWebBridge::payloadText(url, scheme, kit::Device::current().systemVersion());
  if (!text) return nullptr;
  auto decoded = VZWebBridge::percentDecode(*text);
  if (!decoded) {
    kit::logWarning("json解析失败：the payload's percent escapes are no UTF-8 text");
    return nullptr;
  }
  auto payload = VZWebBridge::dictionaryWithJsonString(decoded);
  if (!payload) return nullptr;
  if (auto callback = VZWebBridge::textValue(payload.get(), "callback")) {
    if (scheme == "js-reload") {
      reloadFunction_ = callback;
    } else {
      currentFunction_ = callback;
    }
  }
  if (auto loading = VZWebBridge::textValue(payload.get(), "loading")) startFunction_ = loading;
  return payload;
}

VZWebViewController::PendingReply VZWebViewController::replyForAction(const std::string& action) const {
  return PendingReply{currentFunction_, startFunction_, VZWebBridge::needsOwnHost(action)};
}

void VZWebViewController::reply(const PendingReply& to, int64_t code, const nlohmann::json* content) {
  if (!h5WebView_) return;
  if (!to.function) {
    kit::logInfo("bridge reply dropped: the page named no call-back");
    return;
  }
  if (!VZWebBridge::isFunctionName(*to.function)) {
    kit::logWarning("bridge reply refused: the call-back is no function name");
    return;
  }
  if (to.personal && !mainDocumentIsOwn()) {
    kit::logWarning("bridge reply refused: the page is not on an own web host");
    return;
  }
  h5WebView_->stringByEvaluatingJavaScriptFromString(
      VZWebBridge::replyScript(*to.function, VZWebBridge::replyText(code, content)));
}

void VZWebViewController::webViewCallBackWithCode(int64_t code, const nlohmann::json* content, bool isCallBack) {
  if (isCallBack) {
    reply(PendingReply{currentFunction_, startFunction_, false}, code, content);
    return;
  }
  if (!h5WebView_ || !startFunction_ || !VZWebBridge::isFunctionName(*startFunction_)) return;
  h5WebView_->stringByEvaluatingJavaScriptFromString(VZWebBridge::startScript(*startFunction_));
}

void VZWebViewController::dispatchAction(const std::string& action, const kit::URLRequest& request) {
  if (VZWebBridge::needsOwnHost(action) && !mainDocumentIsOwn()) {
    const auto& page = h5WebView_ ? h5WebView_->request() : std::nullopt;
    kit::logWarning("bridge action " + action + " refused for the page on host \"" +
                    (page ? kit::urlHost(page->url) : std::string()) + "\"");
    return;
  }
  std::shared_ptr<nlohmann::json> payload;
  if (VZWebBridge::carriesPayload(action)) payload = dicFromSourceUrl(request.url, action);
  const nlohmann::json* p = payload.get();
  auto text = [p](const char* key) { return VZWebBridge::textValue(p, key); };
  const PendingReply answer = replyForAction(action);

  if (action == "js-reload") {
    addHeaderRefresh();
  } else if (action == "js-geolocation") {
    geolocationReply_ = answer;
    postSelectCityAndGeoId();
  } else if (action == "js-openmap") {
    mapReply_ = answer;
    if (auto nav = navigationController()) nav->pushViewController(mapVC(), true);
  } else if (action == "js-closewebview") {
    closeWebWith();
  } else if (action == "js-camera" || action == "js-camera-cut") {
    photoReply_ = answer;
    editHeader(action == "js-camera-cut");
  } else if (action == "js-jumptostore") {
    if (auto id = text("store_id")) jumpToShop(*id);
  } else if (action == "js-jumptoquickphoto") {
    if (auto id = text("order_id")) jumpToQuickPhoto(*id);
  } else if (action == "js-jumptopostdetail") {
    if (text("post_type") == std::optional<std::string>("plot")) {
      jumpToPostDetail(text("post_id"));
    } else {
      jumpToImageTextDetail(text("post_id"));
    }
  } else if (action == "js-jumptoevalution") {
    evaluationReply_ = answer;
    jumpToEvalutionWithStoreName(text("storeName"), text("order_id"), text("storeLogo"), integerValue(text("type")));
  } else if (action == "js-connectservice") {
    onlineService(text("user_id"), std::nullopt, text("title"));
  } else if (action == "js-pay") {
    payReply_ = answer;
    jumpToPay(text("subscribe_id").value_or("(null)"));
  } else if (action == "js-consumesecret") {
    codeReply_ = answer;
    codeOfConsumeSecret(text("consume_secret").value_or("(null)"));
  } else if (action == "js-sharegoods") {
    share();
  } else if (action == "js-jumptogoodsdetail") {
    auto goods = text("goods_id"), store = text("store_id");
    if (goods && store) jumpToGoodsDetailWith(*goods, *store);
  } else if (action == "js-jumptocouponsdetail") {
    if (auto id = text("coupons_id")) jumpToCouponsDetailWith(integerValue(id));
  } else if (action == "js-jumptorecharge") {
    jumpToRechargeWith(p);
  } else if (action == "js-success") {
    navigationItem()->setLeftBarButtonItem(nullptr);
    navigationItem()->setHidesBackButton(true);
  } else if (action == "js-trynail") {
    jumpToCamera();
  } else if (action == "js-mallshare") {
    mallShareDic_ = payload;
    showShareButton();
  }
}

void VZWebViewController::jumpToShop(const std::string& storeId) {
  auto vc = kit::make<VZStoreDetailController>();
  vc->initWithShowBackButton(true);
  vc->setStore_id(storeId);
  pushVC(vc);
}

void VZWebViewController::jumpToQuickPhoto(const std::string& orderId) {
  auto vc = kit::make<VZOrderGoodsDetailShotVC>();
  vc->initWithShowBackButton(true);
  vc->setOrderID(orderId);
  pushVC(vc);
}

void VZWebViewController::jumpToPostDetail(const std::optional<std::string>& postId) {
  if (!isNONil(postId)) return;
  auto post = kit::make<VZPostDetailItem>();
  post->post_id = static_cast<int64_t>(static_cast<uint64_t>(integerValue(postId)));
  showDetailVC({post}, 0, false);
}

void VZWebViewController::jumpToImageTextDetail(const std::optional<std::string>& postId) {
  auto vc = kit::make<VZDetailImageTextViewController>();
  vc->initWithShowBackButton(true);
  vc->setJumpId(postId);
  vc->setIsShowTabbar(false);
  pushVC(vc);
}

void VZWebViewController::jumpToGoodsDetailWith(const std::string& goodsId, const std::string& storeId) {
  auto vc = kit::make<VZOrderGoodsDetailVC>();
  vc->initWithShowBackButton(true);
  vc->setGoodsID(goodsId);
  vc->setStoreID(storeId);
  pushVC(vc);
}

void VZWebViewController::jumpToCouponsDetailWith(int64_t couponsId) {
  auto vc = kit::make<VZVoucherController>();
  vc->initWithShowBackButton(true);
  vc->setCouponsID(couponsId);
  pushVC(vc);
}

void VZWebViewController::jumpToRechargeWith(const nlohmann::json* payload) {
  (void)payload;
  auto vc = kit::make<VZRechargeableCardsVC>();
  vc->initWithShowBackButton(true);
  pushVC(vc);
}

void VZWebViewController::jumpToCamera() {
  auto camera = kit::make<VZCameraMainViewController>();
  camera->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(camera);
  const kit::Color barColor = kit::Color::hex(0xF8F8F8);
  if (kit::Device::current().systemVersionNumber() >= 7) {
    nav->navigationBar()->setBarTintColor(barColor);
  } else {
    nav->navigationBar()->setTintColor(barColor);
  }
  presentViewController(nav, true);
}

void VZWebViewController::onlineService(const std::optional<std::string>& userId,
                                        const std::optional<std::string>& userName,
                                        const std::optional<std::string>& title) {
  (void)userName;
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    showLoginVC(false);
    return;
  }
  auto vc = kit::make<VZChatViewController>();
  vc->initWithConversationType(1, "b" + userId.value_or("(null)"));
  vc->setTitle(title.value_or(""));
  pushVC(vc);
}

void VZWebViewController::addHeaderRefresh() {
  if (placeLabel_) placeLabel_->setHidden(true);
  auto webView = h5WebView();
  if (refreshHeader_ && refreshHeader_->superview() == webView->scrollView()) return;
  std::weak_ptr<VZWebViewController> weak = self<VZWebViewController>();
  refreshHeader_ = lq::RefreshHeader::attachTo(webView->scrollView(), [weak] {
    auto screen = weak.lock();
    if (!screen) return;
    if (screen->h5WebView_ && screen->reloadFunction_ && VZWebBridge::isFunctionName(*screen->reloadFunction_))
      screen->h5WebView_->stringByEvaluatingJavaScriptFromString(VZWebBridge::startScript(*screen->reloadFunction_));
    if (screen->refreshHeader_) screen->refreshHeader_->endRefreshing();
  });
}
