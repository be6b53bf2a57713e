// A web page's links: the bridge's reading of a link (payload text, percent decoding, JSON
// payload, field values) and the web container's decision on it, for a page on an own host or on
// a foreign one, on a headless screen. A foreign page never gets an action that acts for the user
// run: the screen stack, the scripts run in the page and what is presented stay as they were.
// A text written into a script as a string literal reads back, as a JSON string, as itself.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/VZWebViewController.h"
#include "kit/core/Clock.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/Window.h"
#include "kit/web/URLRequest.h"
#include "kit/web/WebView.h"
#include "support/FuzzEnvironment.h"
#include "ui/web/VZWebBridge.h"

namespace {

using lqfuzz::require;

void readLink(const std::string& url, const std::string& action, const std::string& version) {
  auto text = VZWebBridge::payloadText(url, action, version);
  if (!text) return;
  auto decoded = VZWebBridge::percentDecode(*text);
  if (!decoded) return;
  require(kit::text::isValidUtf8(*decoded), "a decoded payload is not UTF-8");
  auto payload = VZWebBridge::dictionaryWithJsonString(decoded);
  if (!payload) return;
  for (const char* key : {"callback", "loading", "store_id", "order_id", "post_id", "type", "user_id"}) {
    (void)VZWebBridge::textValue(payload.get(), key);
  }
  (void)VZWebBridge::dictionaryToJson(*payload);
}

void literals(const std::string& text) {
  if (!kit::text::isValidUtf8(text)) return;
  const std::string literal = VZWebBridge::jsStringLiteral(text);
  nlohmann::json back = nlohmann::json::parse(literal, nullptr, false);
  require(back.is_string() && back.get<std::string>() == text, "a string literal does not read back as its text");
  require(literal.find("\u2028") == std::string::npos && literal.find("\u2029") == std::string::npos,
          "a line separator in a string literal");
  if (VZWebBridge::isFunctionName(text)) {
    const std::string script = VZWebBridge::replyScript(text, "{}");
    require(script.rfind(text + "(", 0) == 0, "a reply script does not call its function");
  }
  (void)VZWebBridge::storageScript(text, text);
}

void container(const std::string& link, bool ownPage) {
  kit::Settings::shared().setForTests("own_hosts", nlohmann::json::array({"lacquer.example"}));
  auto root = kit::make<kit::ViewController>();
  root->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(root);
  auto window = kit::make<kit::Window>();
  window->init();
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  auto web = kit::make<VZWebViewController>();
  web->initWithShowBackButton(true);
  web->setUrl(ownPage ? "https://m.lacquer.example/order/list.html" : "https://shop.partner.example/v2/feature/1");
  nav->pushViewController(web, false);
  lqfuzz::clock().advance(1.0);
  auto page = web->h5WebView();
  require(page != nullptr, "the container has no page");
  page->finishLoadForTests("");
  lqfuzz::clock().advance(1.0);

  const size_t screens = nav->viewControllers().size();
  const size_t scripts = page->evaluatedScriptsForTests().size();
  const std::string scheme = kit::urlScheme(link);
  page->requestFromPageForTests(kit::URLRequest{link}, kit::WebViewNavigationType::LinkClicked, true);
  lqfuzz::clock().advance(1.0);
  if (!ownPage && VZWebBridge::isAction(scheme) && VZWebBridge::needsOwnHost(scheme)) {
    require(nav->viewControllers().size() == screens, "a foreign page's action opened a screen");
    require(page->evaluatedScriptsForTests().size() == scripts, "a foreign page's action answered the page");
    require(nav->presentedViewController() == nullptr && web->presentedViewController() == nullptr,
            "a foreign page's action presented a screen");
  }
  window->setRootViewController(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lqfuzz::reset();
  lqfuzz::Input in(data, size);
  const uint8_t flags = in.byte();
  const std::string version = (flags & 1) ? "10.3" : "9.3";
  kit::Device::current().setSystemVersionForTests(version);
  const std::string link = in.rest();

  for (const auto& action : VZWebBridge::actionNames()) {
    if (link.rfind(action, 0) == 0) readLink(link, action, version);
  }
  (void)VZWebBridge::cutsAtLastEquals(link);
  (void)VZWebBridge::isOwnHostURL(link);
  if (auto decoded = VZWebBridge::percentDecode(link)) literals(*decoded);
  literals(link);
  container(link, flags & 2);
  return 0;
}
