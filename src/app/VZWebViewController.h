#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/web/WebView.h"
#include "ui/base/VZBaseVC.h"

class VZActivityView;
class VZSnsModel;
class VZWebViewControllerActions;

// The screen that shows the service's web pages: it loads `url`, puts the page's title, a close
// button, a share button and a progress bar into the navigation bar, walks back through the
// page's history before it leaves, and shares to WeChat. The page's bridge actions (links whose
// scheme names an action, see VZWebBridge) go to its VZWebViewControllerActions.
class VZWebViewController : public VZBaseVC, public kit::WebViewDelegate {
 public:
  VZWebViewController();
  ~VZWebViewController() override;

  // Set by the opener before the view loads.
  const std::optional<std::string>& url() const { return url_; }
  void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
  const std::optional<std::string>& baseTitle() const { return baseTitle_; }
  void setBaseTitle(std::optional<std::string> title) { baseTitle_ = std::move(title); }
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool v) { isPresent_ = v; }
  bool showShare() const { return showShare_; }
  void setShowShare(bool v) { showShare_ = v; }
  bool isFromLq() const { return isFromLq_; }
  void setIsFromLq(bool v) { isFromLq_ = v; }
  bool isBackToRoot() const { return isBackToRoot_; }
  void setIsBackToRoot(bool v) { isBackToRoot_ = v; }
  // The page view, created on first use.
  const std::shared_ptr<kit::WebView>& h5WebView();
  void setH5WebView(std::shared_ptr<kit::WebView> view) { h5WebView_ = std::move(view); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;

  // One step back in the page's history, or close.
  void goBack() override;
  // Closes the screen by the flags (dismiss, pop to root, pop).
  void closeWebWith(const void* sender = nullptr);
  // The share panel.
  void share();
  // Throws the web view away and loads `url` again in a new one.
  void refreshWebView();
  // The close button shows when the page can go back or the fragment is non-empty.
  void checkGoback(const std::string& fragment);
  void performBlock(std::function<void()> block, double delay);

  // Page-load delegate.
  bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::URLRequest& request,
                                  kit::WebViewNavigationType type) override;
  void webViewDidStartLoad(kit::WebView& webView) override;
  void webViewDidFinishLoad(kit::WebView& webView) override;
  void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

  // The bridge actions of the page, made on first use.
  const std::shared_ptr<VZWebViewControllerActions>& actions();
  // The page view as it is (null before it is made or after a refresh threw it away).
  const std::shared_ptr<kit::WebView>& loadedWebView() const { return h5WebView_; }
  // True when the document shown is a page of the own web hosts.
  bool mainDocumentIsOwn() const;
  // The share button in the navigation bar, made on first use and shown.
  void showShareButton();

  // The views in the navigation bar and on the screen (null until made).
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Button>& closeBtn() const { return closeBtn_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<kit::ProgressView>& progressView() const { return progressView_; }
  const std::shared_ptr<kit::ActivityIndicatorView>& indictorView() const { return indictorView_; }
  const std::shared_ptr<kit::Label>& placeLabel() const { return placeLabel_; }
  const std::shared_ptr<VZActivityView>& activityView() const { return activityView_; }
  const std::string& webTitle() const { return webTitle_; }

 private:
  std::shared_ptr<kit::NavigationBar> navigationBar() const;
  void loadURL();
  void createUserAgent();
  void ensureCloseButton();
  void setCloseVisible(bool visible);
  void hideBarItems();
  void shareTo(bool moments);

  std::optional<std::string> url_, baseTitle_;
  bool isPresent_ = false, showShare_ = false, isFromLq_ = false, isBackToRoot_ = false;
  std::shared_ptr<kit::WebView> h5WebView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Button> closeBtn_, rightBtn_;
  std::shared_ptr<kit::ProgressView> progressView_;
  std::shared_ptr<kit::ActivityIndicatorView> indictorView_;
  std::shared_ptr<kit::Label> placeLabel_;
  std::shared_ptr<VZActivityView> activityView_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::string webTitle_;
  std::shared_ptr<VZWebViewControllerActions> actions_;
  bool progressHidden_ = false;
};
