/*
 * Shows a web address with its own title label, close button and share button in the navigation
 * bar. loadURL starts the load; each request then passes shouldStartLoadWithRequest, which lets
 * pages load and hands action schemes to the actions object. The start, finish and failure calls
 * drive the progress bar and the spinner, and a finished load also sets the title and the close
 * button. The bar belongs to the navigation controller and outlives this screen, so its items are
 * hidden on leaving and shown again on return. Sharing goes through a sheet to WeChat, with either
 * this page's address or the data the actions object holds.
 */
#include "app/VZWebViewController.h"

#include <nlohmann/json.hpp>

#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "app/UIViewController+TesselTabBarControllerSupport.h"
#include "app/VZWebViewControllerActions.h"
#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/ProgressView.h"
#include "kit/core/Log.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "service/VZInterface.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZSnsModel.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "ui/web/VZWebBridge.h"
#include "ui/web/VZWebLoader.h"
#include "umeng/MobClick.h"
#include "wechat/WXApi.h"

namespace {

bool systemAtLeast(double version) {
  return kit::Device::current().systemVersionNumber() >= version;
}

// The host of the service's mobile web site, named in the footer behind the page.
std::string mobileSiteHost() {
  auto address = VZInterface::sharedInstance()->getAPIWithKey("onLineDetailShare");
  return address ? kit::urlHost(*address) : std::string();
}

}  // namespace

VZWebViewController::VZWebViewController() = default;

VZWebViewController::~VZWebViewController() {
  // Uses the member and not h5WebView(), which would build a new web view during destruction.
  if (h5WebView_) h5WebView_->setDelegate({});
}

// Made on first use, which is in viewDidLoad. viewWillAppear reads the field directly, so it does
// not create the object just to ask it a question.
const std::shared_ptr<VZWebViewControllerActions>& VZWebViewController::actions() {
  if (!actions_) {
    actions_ = kit::make<VZWebViewControllerActions>();
    actions_->initWithScreen(self<VZWebViewController>());
  }
  return actions_;
}

// Null while the screen is in no navigation controller; every user of the bar has to test for
// that.
std::shared_ptr<kit::NavigationBar> VZWebViewController::navigationBar() const {
  auto nav = navigationController();
  return nav ? nav->navigationBar() : nullptr;
}

// Builds the web view on first use and again after refreshWebView has dropped it. From system 7 it
// fills the screen; before that it starts 44 points down, so in a view 460 points high it gets a
// height of 416.
const std::shared_ptr<kit::WebView>& VZWebViewController::h5WebView() {
  if (!h5WebView_) {
    const kit::Rect screen = kit::Screen::main().bounds();
    kit::Rect frame =
        systemAtLeast(7) ? screen : kit::Rect{0, 44, screen.size.width, view()->bounds().size.height - 44};
    h5WebView_ = kit::make<kit::WebView>();
    h5WebView_->initWithFrame(frame);
    h5WebView_->setDelegate(self<VZWebViewController>());
    // Clear and not opaque, so that the site label lying behind the page can be seen when the page
    // is pulled down.
    h5WebView_->setBackgroundColor(kit::Color{0, 0, 0, 0});
    h5WebView_->setOpaque(false);
  }
  return h5WebView_;
}

void VZWebViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  const double width = view()->bounds().size.width;

  // On a width of 375 the label is 215 wide and ends at 305, which leaves the share button,
  // starting at 315, free.
  titleLabel_ = vzweb::barTitleLabel({90, 12, width - 160, 20}, kit::Color::hex(0x333333));
  if (auto bar = navigationBar()) bar->addSubview(titleLabel_);

  actions()->preparePostService();

  // Added before loadURL adds the web view, so the label ends up behind the page.
  placeLabel_ = vzweb::siteLabel(width, systemAtLeast(7) ? 79.0 : 59.0, mobileSiteHost(), kit::Color::hex(0x666666));
  view()->addSubview(placeLabel_);

  if (showShare_) {
    showShareButton();
  } else if (rightBtn_) {
    rightBtn_->setHidden(true);
  }

  loadURL();

  // A base title wins over the document's own title, which webViewDidFinishLoad sets only when
  // there is no base title.
  if (VZStringUtil::shareInstance()->isNONil(baseTitle_)) titleLabel_->setText(*baseTitle_);
}

void VZWebViewController::loadURL() {
  // The local pointer keeps this web view alive through the call, even if a refresh from a
  // delegate call resets the field meanwhile.
  auto webView = h5WebView();
  vzweb::loadAddress(*webView, url_);
  // The load above may have replaced the view (a refresh from inside a delegate call).
  if (h5WebView_ && h5WebView_->superview() != view()) view()->addSubview(h5WebView_);
}

void VZWebViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  if (titleLabel_) {
    // The bar may have been missing in viewDidLoad or may be a different one now, so the label is
    // moved to the current bar when needed.
    if (auto bar = navigationBar(); bar && titleLabel_->superview() != bar) bar->addSubview(titleLabel_);
    titleLabel_->setHidden(false);
  }
  createUserAgent();
  kit::Application::sharedApplication().setStatusBarHidden(false);
  if (auto tabs = tesselTabBarController(*this)) tabs->hidesTabBar(true, true);
  // Close is offered only when there is page history; with a single page the back button does the
  // same.
  if (closeBtn_) closeBtn_->setHidden(!(h5WebView_ && h5WebView_->canGoBack()));
  if (rightBtn_) rightBtn_->setHidden(false);
  if (VZStringUtil::shareInstance()->isNONil(baseTitle_)) MobClick::beginLogPageView("进入" + *baseTitle_ + "页面");
  // Back from a booking's pay page or a goods page: the page is loaded again to show the bookings
  // as they are now.
  if (actions_ && actions_->takeReturnFromOrderPage() && h5WebView_) h5WebView_->reload();
}

void VZWebViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  // Closes the keyboard. viewIfLoaded avoids loading a view merely to end editing in it.
  if (auto v = viewIfLoaded()) v->endEditing(true);
  hideBarItems();
  if (VZStringUtil::shareInstance()->isNONil(baseTitle_)) MobClick::endLogPageView("离开" + *baseTitle_ + "页面");
}

void VZWebViewController::didReceiveMemoryWarning() {
  VZBaseVC::didReceiveMemoryWarning();
}

// Hides the items without removing them, so viewWillAppear can show the same objects again.
void VZWebViewController::hideBarItems() {
  if (titleLabel_) titleLabel_->setHidden(true);
  if (closeBtn_) closeBtn_->setHidden(true);
  if (rightBtn_) rightBtn_->setHidden(true);
}

void VZWebViewController::createUserAgent() {
  vzweb::registerUserAgent();
}

// Creates the button once and afterwards just shows it. In a bar of 375 x 44 its frame is x = 315,
// y = 2, 60 x 40; without a bar the screen width and a height of 44 are used.
void VZWebViewController::showShareButton() {
  if (!rightBtn_) {
    rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    auto bar = navigationBar();
    const kit::Size barSize = bar ? bar->frame().size : kit::Size{kit::Screen::main().bounds().size.width, 44};
    rightBtn_->setFrame(kit::Rect{barSize.width - 60, (barSize.height - 40) / 2, 60, 40});
    rightBtn_->setImage(resourceImage("share_gray_icon@2x", "png"), kit::ControlStateNormal);
    // Weak, because the screen owns the button and a strong pointer in its handler would keep both
    // alive for good.
    std::weak_ptr<VZWebViewController> weak = self<VZWebViewController>();
    rightBtn_->addTarget(
        this,
        [weak] {
          if (auto screen = weak.lock()) screen->share();
        },
        kit::ControlEventTouchUpInside);
    if (bar) bar->addSubview(rightBtn_);
  }
  rightBtn_->setHidden(false);
}

// Makes the button after the first finished load. The page whose address equals the
// "onLineSignStore" one gets none, so the other methods must accept a null closeBtn_.
void VZWebViewController::ensureCloseButton() {
  if (closeBtn_) return;
  auto signStore = VZInterface::sharedInstance()->getAPIWithKey("onLineSignStore");
  if (url_ && signStore && *url_ == *signStore) return;
  auto bar = navigationBar();
  const double barHeight = bar ? bar->frame().size.height : 44;
  closeBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // With a bar 44 points high, y is 3. The button spans x = 60 to 90 and so ends where the title
  // label begins.
  closeBtn_->setFrame(kit::Rect{60, (barHeight - 40) / 2 + 1, 30, 40});
  closeBtn_->setTitle(std::string("关闭"), kit::ControlStateNormal);
  closeBtn_->setTitle(std::string("关闭"), kit::ControlStateHighlighted);
  closeBtn_->setTitleColor(kit::Color::white(0.5), kit::ControlStateNormal);
  closeBtn_->setTitleColor(kit::Color::white(0.5), kit::ControlStateHighlighted);
  closeBtn_->titleLabel()->setFont(vzfont::appFont(15));
  std::weak_ptr<VZWebViewController> weak = self<VZWebViewController>();
  closeBtn_->addTarget(
      this,
      [weak] {
        if (auto screen = weak.lock()) screen->closeWebWith();
      },
      kit::ControlEventTouchUpInside);
  if (bar) bar->addSubview(closeBtn_);
}

void VZWebViewController::setCloseVisible(bool visible) {
  if (closeBtn_) closeBtn_->setHidden(!visible);
}

// A fragment counts like history: a page at an address ending in "#detail" shows the close button
// even when the web view cannot go back. An empty fragment without history hides it.
void VZWebViewController::checkGoback(const std::string& fragment) {
  const bool canGoBack = h5WebView_ && h5WebView_->canGoBack();
  setCloseVisible(canGoBack || VZStringUtil::shareInstance()->isNONil(std::optional<std::string>(fragment)));
}

// The delay is in seconds. Nothing here cancels a block once it is queued, so blocks must test the
// fields they use when they run.
void VZWebViewController::performBlock(std::function<void()> block, double delay) {
  // The block keeps the screen alive until it has run.
  kit::RunLoop::main().performAfter(delay, std::move(block));
}

// False until a main document has a request, so callers can treat "nothing loaded" like a foreign
// page.
bool VZWebViewController::mainDocumentIsOwn() const {
  return h5WebView_ && h5WebView_->request() && VZWebBridge::isOwnHostURL(h5WebView_->request()->url);
}

bool VZWebViewController::shouldStartLoadWithRequest(kit::WebView& webView, const kit::URLRequest& request,
                                                     kit::WebViewNavigationType type) {
  (void)webView, (void)type;
  // The order of the tests matters. A request without a scheme is refused; an action scheme is a
  // command from the page, so it is carried out and its load refused; whatever is left loads as a
  // page.
  const std::string scheme = kit::urlScheme(request.url);
  if (!VZStringUtil::shareInstance()->isNONil(std::optional<std::string>(scheme))) return false;
  if (VZWebBridge::isAction(scheme)) {
    actions()->dispatchAction(scheme, request);
    return false;
  }
  // A share button switched on for one page must not stay for the next, unless the screen was
  // opened with sharing.
  if (!showShare_ && rightBtn_) rightBtn_->setHidden(true);
  checkGoback(kit::urlFragment(request.url));
  return true;
}

void VZWebViewController::webViewDidStartLoad(kit::WebView& webView) {
  // The delayed blocks hold the screen strongly, so it stays alive until they have run even if it
  // is closed during the load.
  auto self = this->self<VZWebViewController>();
  performBlock(
      [self] {
        if (!self->progressView_) {
          self->progressView_ = kit::make<kit::ProgressView>();
          self->progressView_->initWithProgressViewStyle(kit::ProgressViewStyle::Default);
          auto bar = self->navigationBar();
          const double barHeight = bar ? bar->frame().size.height : 44;
          self->progressView_->setFrame(kit::Rect{0, barHeight - 1, self->view()->bounds().size.width, 1});
          if (bar) bar->addSubview(self->progressView_);
        }
        self->progressView_->setProgress(0.8, true);
      },
      0.2);

  if (!indictorView_) {
    indictorView_ = kit::make<kit::ActivityIndicatorView>();
    indictorView_->initWithActivityIndicatorStyle(kit::ActivityIndicatorViewStyle::Gray);
    indictorView_->setColor(kit::Color::white(0.5));
    const kit::Rect bounds = view()->bounds();
    indictorView_->setCenter(kit::Point{bounds.size.width / 2, bounds.size.height / 2});
    view()->addSubview(indictorView_);
  }
  // The web view may have been added after the spinner, for example by a refresh, and would then
  // cover it.
  view()->bringSubviewToFront(indictorView_);
  indictorView_->startAnimating();

  // The statements are for the page being loaded, but they run in the document shown while it
  // loads: both must be own pages (before the first load nothing is shown yet).
  const auto& loading = webView.provisionalRequest();
  if (!loading || !VZWebBridge::isOwnHostURL(loading->url)) return;
  const auto& shown = webView.request();
  if (shown && !VZWebBridge::isOwnHostURL(shown->url)) return;
  // Hands the signed-in user's id and phone number to the page's storage. When signed out, nullopt
  // is passed for both, whatever the session still holds.
  auto session = GlobalDataModel::sharedInstance();
  const bool signedIn = session->isLogin();
  webView.stringByEvaluatingJavaScriptFromString(
      VZWebBridge::storageScript("UserID", signedIn ? session->userId() : std::nullopt));
  webView.stringByEvaluatingJavaScriptFromString(
      VZWebBridge::storageScript("UserMobile", signedIn ? session->user_moible_phone() : std::nullopt));
}

void VZWebViewController::webViewDidFinishLoad(kit::WebView& webView) {
  auto self = this->self<VZWebViewController>();
  // The bar fills 0.33 s after the finish and is hidden 0.1 s later, at 0.43 s. The first delay is
  // longer than the 0.2 s used at the start, so even a load that finishes at once finds the bar
  // already made.
  performBlock(
      [self] {
        if (self->progressView_) self->progressView_->setProgress(1.0, true);
        self->performBlock(
            [self] {
              if (self->progressView_) self->progressView_->setHidden(true);
            },
            0.1);
      },
      0.33);
  if (indictorView_) indictorView_->stopAnimating();

  // Read even when a base title is set, because the field keeps the latest document title, which
  // shareTo uses when there is no base title.
  webTitle_ = webView.stringByEvaluatingJavaScriptFromString("document.title");
  if (!VZStringUtil::shareInstance()->isNONil(baseTitle_) && titleLabel_) titleLabel_->setText(webTitle_);

  // Must come before setCloseVisible, which has no effect until the button exists.
  ensureCloseButton();
  setCloseVisible(webView.canGoBack());

  auto scroll = webView.scrollView();
  // The inset keeps the top 64 points free, and the offset of -64 scrolls the page to match, so it
  // starts just below that space.
  scroll->setContentInset(kit::EdgeInsets{64, 0, 0, 0});
  scroll->setContentOffset(kit::Point{0, -64}, false);

  auto& defaults = kit::UserDefaults::standard();
  // Written on each finished load, so the two cache flags are back at false whatever was stored in
  // between.
  defaults.setInteger("WebKitCacheModelPreferenceKey", 0);
  defaults.setBool("WebKitDiskImageCacheEnabled", false);
  defaults.setBool("WebKitOfflineWebApplicationCacheEnabled", false);
  defaults.synchronize();
}

void VZWebViewController::didFailLoadWithError(kit::WebView& webView, const kit::Error& error) {
  (void)webView;
  auto self = this->self<VZWebViewController>();
  performBlock(
      [self] {
        if (self->progressView_) self->progressView_->setHidden(true);
      },
      0.1);
  if (indictorView_) indictorView_->stopAnimating();
  // A cancelled load, such as one replaced by another, is no failure to the user, so it ends
  // without a message. The spinner is stopped before this test and so stops in both cases.
  if (error.code == kit::url_error::kCancelled) return;
  showErrorTip(*this, "加载失败");
}

// Goes back within the page history first and leaves the screen only when there is none.
void VZWebViewController::goBack() {
  if (h5WebView_ && h5WebView_->canGoBack()) {
    h5WebView_->goBack();
    // The request is read again after going back, and its fragment decides whether the close
    // button stays. Without a request the fragment counts as empty.
    const auto& current = h5WebView_->request();
    checkGoback(current ? kit::urlFragment(current->url) : std::string());
    return;
  }
  if (closeBtn_) closeBtn_->setHidden(true);
  closeWebWith();
}

void VZWebViewController::closeWebWith(const void* sender) {
  (void)sender;
  // Popping or dismissing may drop the last owner of this screen, while hideBarItems still has to
  // run at the end.
  auto keep = self<VZWebViewController>();
  auto tabs = tesselTabBarController(*this);
  // The cases go from the narrowest to the widest. A presented page from lq is dismissed through
  // the tab bar controller, another presented page dismisses itself, and a pushed page is popped,
  // either to the root or by one screen.
  if (isPresent_ && isFromLq_ && tabs) {
    // Back to the tab shown before the publish tab, once the page has gone.
    std::weak_ptr<TesselTabBarController> weakTabs = tabs;
    // The tab changes in the completion, after the dismissal. The weak pointer lets the controller
    // go away in the meantime.
    tabs->dismissViewControllerAnimated(true, [weakTabs] {
      auto root = weakTabs.lock();
      if (root && root->tabBar()) root->setSelectedIndex(static_cast<uint64_t>(root->tabBar()->oldSelectedIndex()));
    });
  } else if (isPresent_) {
    dismissViewControllerAnimated(true);
  } else if (auto nav = navigationController()) {
    if (isBackToRoot_) {
      nav->popToRootViewControllerAnimated(true);
    } else {
      nav->popViewControllerAnimated(true);
    }
  }
  hideBarItems();
}

// Replaces the web view instead of reloading it. The delegate is cleared first, so the old view
// reports nothing more to this screen. loadURL then builds a new view and opens url_, the screen's
// own address, not the page reached by following links; the history is gone as well.
void VZWebViewController::refreshWebView() {
  if (h5WebView_) {
    h5WebView_->setDelegate({});
    h5WebView_->removeFromSuperview();
    h5WebView_.reset();
  }
  loadURL();
}

void VZWebViewController::share() {
  // Checked before the sheet is built, so without a network the user sees the message and no
  // sheet.
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请检查您的网络!~");
    return;
  }
  snsModel_ = VZSnsModel::shareInstance();
  // The sheet is built once with its two entries and then shown again on each later call.
  if (!activityView_) {
    activityView_ = VZActivityView::shareSheet();
    const std::string scaleSuffix = vzscreenscale::suffix();
    // The screen owns the sheet, and the sheet holds these buttons, so a strong pointer in their
    // handlers would close a cycle.
    std::weak_ptr<VZWebViewController> weak = self<VZWebViewController>();
    auto entry = [&](const char* text, const std::string& image, bool moments) {
      auto button = kit::make<ButtonView>();
      button->initWithText(text, resourceImage(image + scaleSuffix, "png"), [weak, moments](ButtonView&) {
        if (auto screen = weak.lock()) screen->shareTo(moments);
      });
      activityView_->addButtonView(button);
    };
    entry("微信朋友圈", "wxMomentsIcon", true);
    entry("微信好友", "wxIcon", false);
  }
  activityView_->show();
}

// Sends to Moments when the flag is true and to a friend when it is false. Without WeChat it stops
// at a message, before the event is counted.
void VZWebViewController::shareTo(bool moments) {
  if (!WXApi::isWXAppInstalled()) {
    showErrorTip(*this, "您当前没有安装微信!~");
    return;
  }
  MobClick::event(moments ? "friend share" : "weixin share");
  // share normally fills snsModel_ first; the fallback covers a call that comes without it.
  auto sns = snsModel_ ? snsModel_ : VZSnsModel::shareInstance();
  // A screen opened with sharing shares its own address, url_, even if the user has moved on to
  // another page. The title is the base title or, without one, the title of the last finished
  // document.
  if (showShare_) {
    sns->shareBannerWithUrl(url_.value_or(""),
                            VZStringUtil::shareInstance()->isNONil(baseTitle_) ? *baseTitle_ : webTitle_, moments,
                            nullptr);
    return;
  }
  // Otherwise the address and title come from the dictionary kept by the actions object. A missing
  // entry becomes an empty string, and the dictionary itself is passed along too.
  const auto dic = actions()->mallShareDic();
  sns->shareBannerWithUrl(VZWebBridge::textValue(dic.get(), "url").value_or(""),
                          VZWebBridge::textValue(dic.get(), "title").value_or(""), moments, dic);
}
