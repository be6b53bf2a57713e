/*
 * Shows a web payment page and steers the bar title, close button and spinner from the web view's
 * callbacks. The address must be set before the screen loads, since viewDidLoad both compares it
 * and starts loading it. Each finished load records the page's address and title, and a success
 * address posts the notification. Leaving goes through closeWebWith, called by the close button, a
 * page command or goBack when no history is left. refreshWebView can replace the web view at any
 * time, so code must fetch it anew or check it for null.
 */
#include "pay/VZBaiduPayWebVC.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Error.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "service/VZInterface.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/web/VZWebBridge.h"
#include "ui/web/VZWebLoader.h"
#include "umeng/MobClick.h"

namespace {

bool systemAtLeast(double version) {
  return kit::Device::current().systemVersionNumber() >= version;
}

// A missing setting becomes an empty string, which isPaySuccessAddress treats as matching no page.
std::string setting(const char* key) {
  return kit::Settings::shared().string(key).value_or("");
}

// The path of an address: from the end of its authority to its query or fragment.
std::string urlPath(const std::string& address) {
  const size_t scheme = address.find("://");
  if (scheme == std::string::npos) return {};
  const size_t start = address.find_first_of("/?#", scheme + 3);
  if (start == std::string::npos || address[start] != '/') return {};
  // With no query or fragment the search gives npos; npos - start still exceeds what is left, so
  // substr runs to the end.
  return address.substr(start, address.find_first_of("?#", start) - start);
}

}  // namespace

VZBaiduPayWebVC::~VZBaiduPayWebVC() {
  // h5WebView() hands out shared ownership, so the web view may outlive this screen and must stop
  // reporting to it.
  if (h5WebView_) h5WebView_->setDelegate({});
}

std::shared_ptr<kit::NavigationBar> VZBaiduPayWebVC::navigationBar() const {
  auto nav = navigationController();
  return nav ? nav->navigationBar() : nullptr;
}

const std::shared_ptr<kit::WebView>& VZBaiduPayWebVC::h5WebView() {
  if (!h5WebView_) {
    const kit::Rect screen = kit::Screen::main().bounds();
    const bool modern = systemAtLeast(7);
    h5WebView_ = kit::make<kit::WebView>();
    // From system 7 on the view fills the screen and its content is inset by 64 instead; before
    // that the frame itself starts below a 44-point bar and is that much shorter.
    h5WebView_->initWithFrame(modern ? screen : kit::Rect{0, 44, screen.size.width, screen.size.height - 44});
    h5WebView_->setDelegate(self<VZBaiduPayWebVC>());
    h5WebView_->setBackgroundColor(kit::Color::clearColor());
    h5WebView_->setOpaque(false);
    if (modern) h5WebView_->scrollView()->setContentInset({64, 0, 0, 0});
  }
  return h5WebView_;
}

const std::shared_ptr<kit::Button>& VZBaiduPayWebVC::closeBtn() {
  // Returns null for the page without a close button, so callers test the result. Once made, the
  // button is kept, so noCloseButton_ has to be decided before the first call.
  if (closeBtn_ || noCloseButton_) return closeBtn_;
  auto bar = navigationBar();
  const kit::Size barSize = bar ? bar->frame().size : kit::Size{kit::Screen::main().bounds().size.width, 44};
  closeBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // In a bar 320 wide and 44 high this gives x 240 and y 3, with the right edge 15 points from the
  // bar's end.
  closeBtn_->setFrame({barSize.width - 80, (barSize.height - 40) / 2 + 1, 65, 40});
  closeBtn_->setTitle(std::string("返回首页"), kit::ControlStateNormal);
  closeBtn_->setTitleColor(kit::Color::hex(0x999999), kit::ControlStateNormal);
  closeBtn_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
  closeBtn_->titleLabel()->setFont(vzfont::appFont(15));
  // The button passes itself as sender, which is what makes closeWebWith tell the delegate.
  closeBtn_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZBaiduPayWebVC>(), [this] { closeWebWith(closeBtn_.get()); })),
      kit::ControlEventTouchUpInside);
  if (bar) bar->addSubview(closeBtn_);
  return closeBtn_;
}

void VZBaiduPayWebVC::setCloseVisible(bool visible) {
  // Goes through closeBtn(), so even a request to hide creates the button on first use.
  if (auto button = closeBtn()) button->setHidden(!visible);
}

void VZBaiduPayWebVC::stopSpinner() {
  if (indictorView_) indictorView_->stopAnimating();
}

// ---- Opening, appearing, leaving ----

void VZBaiduPayWebVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  const double width = view()->bounds().size.width;
  // The shop-application page has neither the close button nor the spinner.
  const auto signStore = VZInterface::sharedInstance()->getAPIWithKey("onLineSignStore");
  // If either address is unset the comparison is false and the screen keeps its close button and
  // spinner.
  noCloseButton_ = url_ && signStore && *url_ == *signStore;

  titleLabel_ = vzweb::barTitleLabel({80, 12, width - 160, 20}, colorWithHex(0x333333));
  if (auto bar = navigationBar()) bar->addSubview(titleLabel_);

  // Added before the web view, which is clear and not opaque, so the label lies behind the page
  // and shows where the page does not cover it.
  placeLabel_ =
      vzweb::siteLabel(width, (systemAtLeast(7) ? 64.0 : 44.0) + 15, setting(kSiteHostSetting), colorWithHex(0x666666));
  view()->addSubview(placeLabel_);

  loadWebView();
  // Comes after the load because a load request may run checkGoback, which sets the same
  // visibility.
  setCloseVisible(false);
}

void VZBaiduPayWebVC::loadWebView() {
  // A copy, not a reference: it keeps this web view alive through the load even if refreshWebView
  // resets the member meanwhile.
  auto webView = h5WebView();
  vzweb::loadAddress(*webView, url_);
  // The load above may have replaced the view (a rebuild from inside a delegate call).
  if (h5WebView_ && h5WebView_->superview() != view()) view()->addSubview(h5WebView_);
}

void VZBaiduPayWebVC::refreshWebView() {
  if (h5WebView_) {
    // Detached first so that the old view can no longer report to this screen. After the reset,
    // loadWebView makes a new view, which starts without history.
    h5WebView_->setDelegate({});
    h5WebView_->removeFromSuperview();
    h5WebView_.reset();
  }
  loadWebView();
}

void VZBaiduPayWebVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // Title and button sit in the navigation bar, not in this screen's view, so they are attached
  // again if the bar is a different one, and shown and hidden with the screen.
  if (titleLabel_) {
    if (auto bar = navigationBar(); bar && titleLabel_->superview() != bar) bar->addSubview(titleLabel_);
    titleLabel_->setHidden(false);
  }
  if (auto button = closeBtn()) {
    if (auto bar = navigationBar(); bar && button->superview() != bar) bar->addSubview(button);
    button->setHidden(!(titleLabel_ && titleLabel_->text() == "支付成功"));
  }
  createUserAgent();
  VZRoutes::hidesTabBar(true, true);
  MobClick::beginLogPageView("进入百度支付页面");
}

void VZBaiduPayWebVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开百度支付页面");
  if (titleLabel_) titleLabel_->setHidden(true);
  // Uses the field, not closeBtn(), so that leaving never creates a button.
  if (closeBtn_) closeBtn_->setHidden(true);
}

void VZBaiduPayWebVC::createUserAgent() {
  userAgent_ = vzweb::registerUserAgent();
}

// ---- Loading ----

bool VZBaiduPayWebVC::isOnPayHost(const std::optional<kit::URLRequest>& request) const {
  // The empty-host test keeps two addresses without a host from counting as equal.
  return request && url_ && !kit::urlHost(*url_).empty() && kit::urlHost(request->url) == kit::urlHost(*url_);
}

void VZBaiduPayWebVC::webViewDidStartLoad(kit::WebView& webView) {
  if (!noCloseButton_) {
    if (!indictorView_) {
      indictorView_ = kit::make<kit::ActivityIndicatorView>();
      indictorView_->initWithActivityIndicatorStyle(kit::ActivityIndicatorViewStyle::Gray);
      indictorView_->setColor(kit::Color::grayColor());
      indictorView_->setCenter(view()->center());
    }
    // Added again on each load, since a rebuilt web view is put on top of the spinner.
    view()->addSubview(indictorView_);
    indictorView_->startAnimating();
  }
  // The user's id and mobile are handed only to the pay site's own pages.
  const auto& loading = webView.provisionalRequest();
  const auto& shown = webView.request();
  // The script runs while the old document may still be showing, so both the page being loaded and
  // the page shown must be on the pay host. On the first load nothing is shown yet, and the first
  // test alone decides.
  if (!isOnPayHost(loading) || (shown && !isOnPayHost(shown))) return;
  auto session = GlobalDataModel::sharedInstance();
  webView.stringByEvaluatingJavaScriptFromString(
      VZWebBridge::storageScript("UserID", session->userId()) + "; " +
      VZWebBridge::storageScript("UserMobile", session->user_moible_phone()));
}

void VZBaiduPayWebVC::webViewDidFinishLoad(kit::WebView& webView) {
  stopSpinner();
  // The address is kept but never written to the log: pay-site addresses carry the payment's tokens.
  currentUrl_ = webView.stringByEvaluatingJavaScriptFromString("document.location.href");
  webTitle_ = webView.stringByEvaluatingJavaScriptFromString("document.title");
  if (titleLabel_) titleLabel_->setText(*webTitle_);
  // Each finished load of a matching address posts again, so observers must cope with repeats.
  if (!isPaySuccessAddress(*currentUrl_)) return;
  kit::NotificationCenter::defaultCenter().post(kPaySuccessNotification);
  if (*webTitle_ == "支付成功") setCloseVisible(true);
}

void VZBaiduPayWebVC::didFailLoadWithError(kit::WebView&, const kit::Error& error) {
  stopSpinner();
  // A cancelled load was stopped or replaced by another one, so no error is shown for it.
  if (error.code == kit::url_error::kCancelled) return;
  showErrorTip(*this, "加载失败");
}

bool VZBaiduPayWebVC::isPaySuccessAddress(const std::string& address) {
  if (!VZStringUtil::shareInstance()->isNONil(address)) return false;
  const std::string domain = setting(kWebDomainSetting);
  if (domain.empty()) return false;
  // Page engines read a backslash as a slash, so the host would end before it.
  const size_t scheme = address.find("://");
  if (scheme == std::string::npos) return false;
  const size_t authorityEnd = address.find_first_of("/?#", scheme + 3);
  if (address.substr(0, authorityEnd).find('\\') != std::string::npos) return false;
  std::string lowered = domain;
  // The cast is needed because tolower is undefined for negative char values.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // rfind from position 0 can match only at the start: "/pay/paysuccess/1" passes,
  // "/x/pay/paysuccess" does not. The path comparison is case-sensitive.
  return kit::urlHost(address) == lowered && urlPath(address).rfind("/pay/paysuccess", 0) == 0;
}

// ---- Going back and closing ----

void VZBaiduPayWebVC::checkGoback(const std::string& fragment) {
  const bool canGoBack = h5WebView_ && h5WebView_->canGoBack();
  setCloseVisible(canGoBack || VZStringUtil::shareInstance()->isNONil(fragment));
}

void VZBaiduPayWebVC::goBack() {
  if (!h5WebView_ || !h5WebView_->canGoBack()) {
    closeWebWith(nullptr);
    return;
  }
  h5WebView_->goBack();
  // currentUrl_ still holds the last finished page, not the one being returned to. Having started
  // at A and finished on B, the user gets a new web view loading A. Clearing the field keeps a
  // second press from restarting again before that load finishes.
  if (currentUrl_ && url_ && *currentUrl_ != *url_) {
    // Back from any page but the first starts the pay site again from its first page.
    currentUrl_.reset();
    refreshWebView();
    return;
  }
  const auto& current = h5WebView_->request();
  const std::string fragment = current ? kit::urlFragment(current->url) : std::string();
  // The check is delayed so that canGoBack is read after the step back has had time to take
  // effect; the fragment is captured by value now.
  kit::RunLoop::main().performAfter(
      0.1, kit::guard(weakSelf<VZBaiduPayWebVC>(), [this, fragment] { checkGoback(fragment); }), this);
}

void VZBaiduPayWebVC::closeWebWith(const kit::Button* sender) {
  // The delegate call or the pop may drop the last outside owner, while members are still used
  // below.
  auto keep = self<VZBaiduPayWebVC>();
  if (sender) {
    if (auto d = delegate()) d->clickClose();
  }
  if (isPresent_) {
    dismissViewControllerAnimated(true);
  } else if (auto nav = navigationController()) {
    nav->popViewControllerAnimated(true);
  }
  // The bar can outlive this screen, so the views placed in it have to be hidden here.
  if (closeBtn_) closeBtn_->setHidden(true);
  if (titleLabel_) titleLabel_->setHidden(true);
}
