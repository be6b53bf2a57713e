// The web cashier's bridge: the six command links of the pay pages, their payloads, the actions
// they start and the replies to the page.
#include <cctype>
#include <nlohmann/json.hpp>

#include "kit/core/Log.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "pay/VZBaiduPayWebVC.h"
#include "service/session/GlobalDataModel.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/web/VZWebBridge.h"

using nlohmann::json;

namespace {
// The cashier's commands, in the order links are compared with them.
const char* const kCommands[] = {"js-reload",           "js-closewebview",   "js-jumptostore",
                                 "js-jumptoquickphoto", "js-connectservice", "js-success"};

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

bool VZBaiduPayWebVC::shouldStartLoadWithRequest(kit::WebView&, const kit::URLRequest& request,
                                                 kit::WebViewNavigationType) {
  // Schemes are case-insensitive, so "JS-Success" must match the lower-case table. Returning false
  // cancels the load, which keeps command links out of the web view.
  const std::string scheme = lowered(kit::urlScheme(request.url));
  for (const char* command : kCommands) {
    if (scheme != command) continue;
    runCommand(scheme, request.url);
    return false;
  }
  // Runs before the new page loads, so canGoBack reflects the history so far: a first load without
  // a fragment leaves the close button hidden.
  checkGoback(kit::urlFragment(request.url));
  return true;
}

void VZBaiduPayWebVC::runCommand(const std::string& scheme, const std::string& link) {
  // Removes both the custom left item and the standard back button. Returning here skips the
  // payload, so this command never changes the stored function names.
  if (scheme == "js-success") {
    navigationItem()->setLeftBarButtonItem(nullptr);
    navigationItem()->setHidesBackButton(true);
    return;
  }
  // Read for the remaining commands even where no branch follows: for "js-reload", storing the
  // function names is the whole effect.
  const auto payload = dicFromSourceUrl(link, scheme);
  auto text = [&](const char* key) { return VZWebBridge::textValue(payload.get(), key); };
  if (scheme == "js-closewebview") {
    closeWebWith(nullptr);
  } else if (scheme == "js-jumptostore") {
    jumpToShop(text("store_id"));
  } else if (scheme == "js-jumptoquickphoto") {
    jumpToQuickPhoto(text("order_id"));
  } else if (scheme == "js-connectservice") {
    // A conversation in the user's name: only for the application's own pages, and only with a
    // user to talk to.
    const auto userId = text("user_id");
    if (!shownPageIsOwn() || !userId) return;
    // The chat target is the id with a "b" in front, so user_id "12" becomes "b12".
    onlineService("b" + *userId, text("user_name"), text("title"));
  }
}

bool VZBaiduPayWebVC::shownPageIsOwn() const {
  // Judges the page currently shown, not the command link; with no web view or no request the
  // answer is no.
  return h5WebView_ && h5WebView_->request() && VZWebBridge::isOwnHostURL(h5WebView_->request()->url);
}

std::shared_ptr<json> VZBaiduPayWebVC::dicFromSourceUrl(const std::string& url, const std::string& scheme) {
  const auto encoded = VZWebBridge::payloadText(url, scheme, kit::Device::current().systemVersion());
  std::optional<std::string> decoded;
  if (encoded) decoded = VZWebBridge::percentDecode(*encoded);
  auto payload = dictionaryWithJsonString(decoded);
  // An unreadable payload leaves before any stored name is touched.
  if (!payload) return nullptr;
  // "js-reload" has its own slot, so its callback does not overwrite the one used for replies. A
  // link without a key keeps the earlier name, which therefore lasts across commands.
  if (auto callback = VZWebBridge::textValue(payload.get(), "callback")) {
    (scheme == "js-reload" ? reloadFunction_ : currentFunction_) = *callback;
  }
  if (auto loading = VZWebBridge::textValue(payload.get(), "loading")) startFunction_ = *loading;
  return payload;
}

std::shared_ptr<json> VZBaiduPayWebVC::dictionaryWithJsonString(const std::optional<std::string>& text) {
  return VZWebBridge::dictionaryWithJsonString(text);
}

std::string VZBaiduPayWebVC::dictionaryToJson(const json& dictionary) {
  return VZWebBridge::dictionaryToJson(dictionary);
}

void VZBaiduPayWebVC::webViewCallBackWithCode(int64_t code, const json* content, bool isCallBack) {
  if (!h5WebView_) return;
  // A callback reply goes to the function from "callback" and carries the code and content;
  // otherwise the function from "loading" is called and both are ignored.
  const auto& function = isCallBack ? currentFunction_ : startFunction_;
  // Only a page function's name is ever put into the script.
  if (!function || !VZWebBridge::isFunctionName(*function)) return;
  h5WebView_->stringByEvaluatingJavaScriptFromString(
      isCallBack ? VZWebBridge::replyScript(*function, VZWebBridge::replyText(code, content))
                 : VZWebBridge::startScript(*function));
}

void VZBaiduPayWebVC::jumpToShop(const std::optional<std::string>& storeId) {
  // Without an id the command does nothing, and the same holds for the photo page below.
  if (storeId) pushVC(VZRoutes::store(*storeId));
}

void VZBaiduPayWebVC::jumpToQuickPhoto(const std::optional<std::string>& orderId) {
  if (orderId) pushVC(VZRoutes::orderShot(*orderId));
}

void VZBaiduPayWebVC::onlineService(const std::string& target, const std::optional<std::string>& userName,
                                    const std::optional<std::string>& title) {
  (void)userName;
  // Stops here unless the network and login check passes; a missing title is then passed on as an
  // empty string.
  if (!checkNetWorkAndLogin()) return;
  pushVC(VZRoutes::chat(1, target, title.value_or("")));
}
