/*
 * Picks one explanation page by type_ when the view loads, so the type has to be set before then.
 * Types 0 and 2 join a site address with a fixed path and go through showPage, while type 1 places
 * a bundled picture.
 */
#include "app/VZExplainViewController.h"

#include "kit/controls/ImageView.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/web/WebView.h"
#include "service/VZInterface.h"

namespace {
// Removes every slash at the end, so "host//" becomes "host"; the paths appended by viewDidLoad
// begin with their own slash.
std::string withoutTrailingSlash(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}
}  // namespace

std::string VZExplainViewController::webSiteAddress() {
  return withoutTrailingSlash(kit::Settings::shared().string("web_site").value_or(""));
}

std::string VZExplainViewController::mobileWebSiteAddress() {
  return withoutTrailingSlash(VZInterface::sharedInstance()->getAPIWithKey("onLineDetailShare").value_or(""));
}

void VZExplainViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  view()->setBackgroundColor(kit::Color::hex(0xEBEBEB));
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  switch (type_) {
    case 0:
      setTitle("红包使用说明");
      showPage(mobileWebSiteAddress() + "/notice_merchant.html");
      break;
    case 1: {
      setTitle("团购券使用说明");
      const double width = kit::Screen::main().bounds().size.width;
      imageView_ = kit::make<kit::ImageView>();
      // On a screen 320 wide the picture is 309 wide and spans x 7 to 316.
      imageView_->initWithFrame(kit::Rect{7, 74, width - 11, 366});
      auto path = kit::Bundle::main().pathForResource("ticketExplain@2x", "png");
      imageView_->setImage(path ? kit::Image::imageWithContentsOfFile(*path) : nullptr);
      view()->addSubview(imageView_);
      break;
    }
    case 2:
      setTitle("充值说明");
      showPage(webSiteAddress() + "/explain/explain.html");
      break;
    // Another type leaves just the grey background, with no title set here.
    default:
      break;
  }
}

void VZExplainViewController::showPage(const std::string& address) {
  const kit::Rect screen = kit::Screen::main().bounds();
  webView_ = kit::make<kit::WebView>();
  // The page fills the screen from y 64 down: on a height of 568 it gets 504.
  webView_->initWithFrame(kit::Rect{0, 64, screen.size.width, screen.size.height - 64});
  webView_->loadRequest(kit::URLRequest{address});
  view()->addSubview(webView_);
}
