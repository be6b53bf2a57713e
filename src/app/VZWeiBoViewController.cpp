/*
 * Shows one web page and handles leaving it. viewDidLoad reads the title and the URL once, so both
 * have to be set before the view loads, while goBack reads isPresent_ only when the user leaves.
 */
#include "app/VZWeiBoViewController.h"

#include "foundation/values/VZSystemVersion.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"

void VZWeiBoViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(baseTitle_.value_or(""));
  const kit::Rect bounds = view()->bounds();
  webView_ = kit::make<kit::WebView>();
  webView_->initWithFrame(kit::Rect{0, 44, bounds.size.width, bounds.size.height});
  if (vzsystem::isSystem7OrLater()) {
    webView_->setFrame(kit::Rect{0, 0, bounds.size.width, bounds.size.height + 64});
    webView_->scrollView()->setContentInset(kit::EdgeInsets{64, 0, 0, 0});
  }
  webView_->setDelegate(self<VZWeiBoViewController>());
  webView_->setScalesPageToFit(true);
  view()->addSubview(webView_);
  // Without a URL no request is sent and the web view stays empty under its title.
  if (url_) webView_->loadRequest(kit::URLRequest{*url_});
}

void VZWeiBoViewController::goBack() {
  auto nav = navigationController();
  if (!nav) return;
  if (isPresent_) {
    nav->dismissViewControllerAnimated(true);
  } else {
    nav->popViewControllerAnimated(true);
  }
}
