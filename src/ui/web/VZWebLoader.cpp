/*
 * Builds the labels shown with a web page, starts loading its address and registers the user agent
 * default. The functions share no state of their own and can be called independently.
 */
#include "ui/web/VZWebLoader.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"
#include "kit/stores/UserDefaults.h"
#include "kit/web/WebView.h"

namespace vzweb {

std::shared_ptr<kit::Label> barTitleLabel(const kit::Rect& frame, kit::Color textColor) {
  auto label = vzlabel::clear(frame, vzfont::appFont(17.5), textColor);
  label->setTextAlignment(kit::TextAlignment::Center);
  return label;
}

std::shared_ptr<kit::Label> siteLabel(double width, double y, const std::string& host, kit::Color textColor) {
  auto label = vzlabel::clear(kit::Rect{0, y, width, 20}, vzfont::appFont(10), textColor);
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setText("网页由 " + host + " 提供");
  return label;
}

void loadAddress(kit::WebView& webView, const std::optional<std::string>& url) {
  // Without an address nothing is requested, and the web view keeps what it was showing.
  if (!url) return;
  kit::URLRequest request{*url};
  request.cachePolicy = kit::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData;
  request.timeoutInterval = 60;
  webView.loadRequest(request);
}

std::string registerUserAgent() {
  const std::string application = VZStringUtil::fetchUserAgent();
  // The system's agent is read by running a script, so a temporary web view with an empty frame is
  // created just for this question.
  auto probe = kit::make<kit::WebView>();
  probe->initWithFrame(kit::Rect{});
  const std::string system = probe->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
  // The size test comes first because the unsigned subtraction would wrap for a shorter system
  // agent. With application agent "A", a system agent "S" is registered as "S/A", while one
  // already ending in "A" is not extended again.
  const bool registered = system.size() >= application.size() &&
                          system.compare(system.size() - application.size(), application.size(), application) == 0;
  if (!registered)
    kit::UserDefaults::standard().registerDefaults(nlohmann::json{{"UserAgent", system + "/" + application}});
  return application;
}

}  // namespace vzweb
