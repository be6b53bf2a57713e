// The page's bridge actions: reading action links, dispatching them, answering the page, and the
// actions that only move to another screen or change the container.
#include <cctype>
#include <nlohmann/json.hpp>

#include "app/VZWebViewController.h"
#include "app/VZWebViewControllerActions.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/controls/Label.h"
#include "kit/core/Log.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "location/VZShopLocationController.h"
#include "lq/Convert.h"
#include "lq/views/RefreshHeader.h"
#include "post/service/VZPostService.h"
#include "service/VZServices.h"
#include "service/records/VZPostDetailItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/routes/VZTryonRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "ui/routes/VZWalletRoutes.h"
#include "ui/web/VZWebBridge.h"

namespace {

// The leading decimal integer of a text, 0 for none.
int64_t integerValue(const std::optional<std::string>& text) {
  return text ? lq::convert::integerValue(*text) : 0;
}

}  // namespace

// The registers change only once the whole payload has been read. A link whose text is missing, is
// badly escaped or does not parse returns null and leaves them as they were.
std::shared_ptr<nlohmann::json> VZWebViewControllerActions::dicFromSourceUrl(const std::string& url,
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
    // The reload function is kept apart because it is used again on each pull, long after its link
    // was followed. In currentFunction_ it would be lost at the next action, which clears that
    // register.
    if (scheme == "js-reload") {
      reloadFunction_ = callback;
    } else {
      currentFunction_ = callback;
    }
  }
  // dispatchAction does not clear startFunction_, so a "loading" name given once also serves later
  // actions until a payload names another.
  if (auto loading = VZWebBridge::textValue(payload.get(), "loading")) startFunction_ = loading;
  return payload;
}

// Takes a snapshot of the registers, so it has to run after dicFromSourceUrl has updated them for
// this action.
VZWebViewControllerActions::PendingReply VZWebViewControllerActions::replyForAction(const std::string& action) const {
  return PendingReply{currentFunction_, startFunction_, VZWebBridge::needsOwnHost(action)};
}

// The common way back to the page for results. Each check that fails drops the reply without
// telling the page or the user; apart from a missing web view, the log says why.
void VZWebViewControllerActions::reply(const PendingReply& to, int64_t code, const nlohmann::json* content) {
  if (!webView()) return;
  if (!to.function) {
    kit::logInfo("bridge reply dropped: the page named no call-back");
    return;
  }
  // The name comes from the page and is put into a script as code, so anything that is not a plain
  // function name is refused.
  if (!VZWebBridge::isFunctionName(*to.function)) {
    kit::logWarning("bridge reply refused: the call-back is no function name");
    return;
  }
  // Checked again here although dispatchAction checked on arrival: the user may have moved to a
  // page on another host while a map, a photo or a payment was open.
  if (to.personal && !mainDocumentIsOwn()) {
    kit::logWarning("bridge reply refused: the page is not on an own web host");
    return;
  }
  webView()->stringByEvaluatingJavaScriptFromString(
      VZWebBridge::replyScript(*to.function, VZWebBridge::replyText(code, content)));
}

// Works on the registers as they are now, so it speaks to the latest action's functions. Actions
// that finish later use their stored PendingReply instead.
void VZWebViewControllerActions::webViewCallBackWithCode(int64_t code, const nlohmann::json* content, bool isCallBack) {
  if (isCallBack) {
    reply(PendingReply{currentFunction_, startFunction_, false}, code, content);
    return;
  }
  if (!webView() || !startFunction_ || !VZWebBridge::isFunctionName(*startFunction_)) return;
  webView()->stringByEvaluatingJavaScriptFromString(VZWebBridge::startScript(*startFunction_));
}

// Checks the host, reads the payload, stores where the answer goes and then runs the action. A
// name that matches no branch opens nothing, though its payload may still have updated the
// registers.
void VZWebViewControllerActions::dispatchAction(const std::string& action, const kit::URLRequest& request) {
  // This comes before any register is touched, so a refused action cannot change where later
  // replies go.
  if (VZWebBridge::needsOwnHost(action) && !mainDocumentIsOwn()) {
    const auto& page = webView() ? webView()->request() : std::nullopt;
    kit::logWarning("bridge action " + action + " refused for the page on host \"" +
                    (page ? kit::urlHost(page->url) : std::string()) + "\"");
    return;
  }
  // A reply goes to the call-back this action names, or to none: never to an earlier action's.
  if (action != "js-reload") currentFunction_.reset();
  std::shared_ptr<nlohmann::json> payload;
  if (VZWebBridge::carriesPayload(action)) payload = dicFromSourceUrl(request.url, action);
  // Null when the action carries no payload or it could not be read; the branches then see missing
  // values. It points into `payload`, which lives until the end of the call.
  const nlohmann::json* p = payload.get();
  auto text = [p](const char* key) { return VZWebBridge::textValue(p, key); };
  // Built after the payload is read, so it holds this action's call-back. Branches that answer
  // later copy it into their own member, which keeps, say, a payment's reply apart from a photo's.
  const PendingReply answer = replyForAction(action);

  if (action == "js-reload") {
    addHeaderRefresh();
  } else if (action == "js-geolocation") {
    // Must be stored before the call, because postSelectCityAndGeoId answers at once from this
    // member.
    geolocationReply_ = answer;
    postSelectCityAndGeoId();
  } else if (action == "js-openmap") {
    mapReply_ = answer;
    // The map screen is made only when there is a navigation controller to push it on.
    if (auto nav = navigationController()) nav->pushViewController(mapVC(), true);
  } else if (action == "js-closewebview") {
    closeWebWith();
  } else if (action == "js-camera" || action == "js-camera-cut") {
    photoReply_ = answer;
    // Both camera actions share one path; only "js-camera-cut" lets the user edit the picture
    // first.
    editHeader(action == "js-camera-cut");
  } else if (action == "js-jumptostore") {
    if (auto id = text("store_id")) jumpToShop(*id);
  } else if (action == "js-jumptoquickphoto") {
    if (auto id = text("order_id")) jumpToQuickPhoto(*id);
  } else if (action == "js-jumptopostdetail") {
    // A missing "post_type" does not equal "plot", so such links open the image-text page.
    if (text("post_type") == std::optional<std::string>("plot")) {
      jumpToPostDetail(text("post_id"));
    } else {
      jumpToImageTextDetail(text("post_id"));
    }
  } else if (action == "js-jumptoevalution") {
    evaluationReply_ = answer;
    // Missing texts are passed on as empty optionals, while a missing or non-numeric "type"
    // becomes 0.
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
    // Both ids are needed to open the goods page; with just one of them the link does nothing.
    if (goods && store) jumpToGoodsDetailWith(*goods, *store);
  } else if (action == "js-jumptocouponsdetail") {
    if (auto id = text("coupons_id")) jumpToCouponsDetailWith(integerValue(id));
  } else if (action == "js-jumptorecharge") {
    jumpToRechargeWith(p);
  } else if (action == "js-success") {
    // Two steps, because the bar's own left item and the standard back button are separate: one is
    // removed, the other hidden.
    navigationItem()->setLeftBarButtonItem(nullptr);
    navigationItem()->setHidesBackButton(true);
  } else if (action == "js-trynail") {
    jumpToCamera();
  } else if (action == "js-mallshare") {
    // Stored before the button appears, so the data is there when the user taps it. A link without
    // a readable payload sets this to null and so clears what an earlier one left.
    mallShareDic_ = payload;
    showShareButton();
  }
}

void VZWebViewControllerActions::jumpToShop(const std::string& storeId) {
  pushVC(VZRoutes::store(storeId));
}

void VZWebViewControllerActions::jumpToQuickPhoto(const std::string& orderId) {
  pushVC(VZRoutes::orderShot(orderId));
}

void VZWebViewControllerActions::jumpToPostDetail(const std::optional<std::string>& postId) {
  if (!VZStringUtil::shareInstance()->isNONil(postId)) return;
  auto post = kit::make<VZPostDetailItem>();
  // The detail screen gets a one-element list whose item has just its id filled in here, shown at
  // index 0. An id text with no leading number becomes 0.
  post->post_id = integerValue(postId);
  showDetailVC({post}, 0, false);
}

void VZWebViewControllerActions::jumpToImageTextDetail(const std::optional<std::string>& postId) {
  pushVC(VZRoutes::tutorial(postId, false));
}

void VZWebViewControllerActions::jumpToGoodsDetailWith(const std::string& goodsId, const std::string& storeId) {
  orderPageOpened_ = true;  // a booking may be made there
  pushVC(VZRoutes::goods(goodsId, storeId));
}

void VZWebViewControllerActions::jumpToCouponsDetailWith(int64_t couponsId) {
  pushVC(VZRoutes::voucher(couponsId));
}

// The list of rechargeable cards opens the same way whatever the payload holds, even when it is
// null.
void VZWebViewControllerActions::jumpToRechargeWith(const nlohmann::json* payload) {
  (void)payload;
  pushVC(VZRoutes::rechargeableCards());
}

// Presented over the container, unlike the neighbouring jumps, which push onto the navigation
// stack.
void VZWebViewControllerActions::jumpToCamera() {
  presentViewController(VZRoutes::tryOnCamera(), true);
}

// The network is checked before the login, so an offline user sees the network tip and not the
// login screen. After a login the chat does not open by itself from here; the page has to ask
// again.
void VZWebViewControllerActions::onlineService(const std::optional<std::string>& userId,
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
  // The chat id is the user id with "b" in front: "42" gives "b42", and a missing id gives
  // "b(null)". A missing title becomes an empty one.
  pushVC(VZRoutes::chat(1, "b" + userId.value_or("(null)"), title.value_or("")));
}

void VZWebViewControllerActions::addHeaderRefresh() {
  auto web = screen();
  if (!web) return;
  if (web->placeLabel()) web->placeLabel()->setHidden(true);
  // Unlike webView(), this creates the page view when there is none yet, so there is a scroll view
  // to attach to.
  auto webView = web->h5WebView();
  // A repeated "js-reload" on the same view keeps its header. After refreshWebView the new web
  // view has another scroll view, the comparison fails and a new header is attached.
  if (refreshHeader_ && refreshHeader_->superview() == webView->scrollView()) return;
  std::weak_ptr<VZWebViewControllerActions> weak = self<VZWebViewControllerActions>();
  // This object holds the header and the header holds the handler, so a strong capture would keep
  // both alive for good.
  refreshHeader_ = lq::RefreshHeader::attachTo(webView->scrollView(), [weak] {
    auto screen = weak.lock();
    if (!screen) return;
    // The function is looked up at each pull, so a later "js-reload" can change it without a new
    // header.
    if (screen->webView() && screen->reloadFunction_ && VZWebBridge::isFunctionName(*screen->reloadFunction_))
      screen->webView()->stringByEvaluatingJavaScriptFromString(VZWebBridge::startScript(*screen->reloadFunction_));
    // The spinner ends right after the script was started, whether or not there was a function to
    // run; it does not wait for the page to finish loading.
    if (screen->refreshHeader_) screen->refreshHeader_->endRefreshing();
  });
}

// ---- The container ----

VZWebViewControllerActions::VZWebViewControllerActions() = default;

VZWebViewControllerActions::~VZWebViewControllerActions() = default;

void VZWebViewControllerActions::initWithScreen(const std::shared_ptr<VZWebViewController>& screen) {
  // Held weakly because the container owns this object through its actions_; a shared pointer back
  // would keep both from being freed.
  screen_ = screen;
}

// Has to run before the first photo is picked, since postImage relies on the service being there.
void VZWebViewControllerActions::preparePostService() {
  vzservices::madeOnce(postService_);
}

// Returns the view as it is and never makes one, so a late reply does not bring back a page that
// was closed or thrown away.
std::shared_ptr<kit::WebView> VZWebViewControllerActions::webView() const {
  auto web = screen();
  return web ? web->loadedWebView() : nullptr;
}

// A container that has gone counts as not own, so actions and replies bound to the own hosts are
// then refused.
bool VZWebViewControllerActions::mainDocumentIsOwn() const {
  auto web = screen();
  return web && web->mainDocumentIsOwn();
}

std::shared_ptr<kit::NavigationController> VZWebViewControllerActions::navigationController() const {
  auto web = screen();
  return web ? web->navigationController() : nullptr;
}

std::shared_ptr<kit::NavigationItem> VZWebViewControllerActions::navigationItem() const {
  auto web = screen();
  return web ? web->navigationItem() : nullptr;
}

// False as well once the container has gone. Callers then go to showNoNetTip, which does nothing
// in that case, and stop there.
bool VZWebViewControllerActions::checkNetWork() const {
  auto web = screen();
  return web && web->checkNetWork();
}

void VZWebViewControllerActions::showNoNetTip() const {
  if (auto web = screen()) web->showNoNetTip();
}

void VZWebViewControllerActions::showNetWrokError(const std::optional<kit::Error>& error,
                                                  const nlohmann::json& response) const {
  if (auto web = screen()) web->showNetWrokError(error, response);
}

void VZWebViewControllerActions::showLoginVC(bool isChangeTab) const {
  if (auto web = screen()) web->showLoginVC(isChangeTab);
}

// When the container has gone, the screen just built for the jump is simply released.
void VZWebViewControllerActions::pushVC(const std::shared_ptr<kit::ViewController>& vc) const {
  if (auto web = screen()) web->pushVC(vc);
}

void VZWebViewControllerActions::presentViewController(const std::shared_ptr<kit::ViewController>& vc,
                                                       bool animated) const {
  if (auto web = screen()) web->presentViewController(vc, animated);
}

void VZWebViewControllerActions::showDetailVC(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts,
                                              uint64_t index, bool showTabbar) const {
  if (auto web = screen()) web->showDetailVC(posts, index, showTabbar);
}

void VZWebViewControllerActions::closeWebWith() const {
  if (auto web = screen()) web->closeWebWith();
}

void VZWebViewControllerActions::share() const {
  if (auto web = screen()) web->share();
}

void VZWebViewControllerActions::showShareButton() const {
  if (auto web = screen()) web->showShareButton();
}
