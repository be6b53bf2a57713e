#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/web/WebView.h"
#include "pay/VZBaiduPayWebVCDelegate.h"
#include "ui/base/VZBaseVC.h"

// The web cashier: the screen on which an order is paid through the service's web pay site. The
// pay model makes it for the "baiduweb" channel with the pay address and the requesting screen as
// its delegate. Links whose scheme is one of six "js-" names are commands of the pages, never
// loaded; the pay site's success page ("/pay/paysuccess" on the configured web domain) posts
// "kBaiduWebPaySuccessNotification". The "返回首页" button tells the delegate (clickClose) and
// closes the cashier; the back button walks back through the pages and closes it without a word.
class VZBaiduPayWebVC : public VZBaseVC, public kit::WebViewDelegate {
 public:
  static constexpr const char* kPaySuccessNotification = VZBaiduPayWebVCDelegate::kPaySuccessNotification;
  // The settings: the web domain of the pay site's success page, and the host named in the footer.
  static constexpr const char* kWebDomainSetting = "web_pay_domain";
  static constexpr const char* kSiteHostSetting = "mobile_web_host";

  ~VZBaiduPayWebVC() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void goBack() override;

  // Properties.
  std::shared_ptr<VZBaiduPayWebVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZBaiduPayWebVCDelegate> d) { delegate_ = std::move(d); }
  const std::optional<std::string>& url() const { return url_; }
  void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool present) { isPresent_ = present; }
  // The page view, made on first use.
  const std::shared_ptr<kit::WebView>& h5WebView();
  // The "返回首页" button, made on first use; none for the shop-application page.
  const std::shared_ptr<kit::Button>& closeBtn();
  const std::optional<std::string>& webTitle() const { return webTitle_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::ActivityIndicatorView>& indictorView() const { return indictorView_; }
  const std::optional<std::string>& userAgent() const { return userAgent_; }
  const std::optional<std::string>& currentFunction() const { return currentFunction_; }
  const std::optional<std::string>& startFunction() const { return startFunction_; }
  const std::optional<std::string>& currentUrl() const { return currentUrl_; }
  const std::optional<std::string>& reloadFunction() const { return reloadFunction_; }
  const std::shared_ptr<kit::Label>& placeLabel() const { return placeLabel_; }

  // The web view's delegate.
  bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::URLRequest& request,
                                  kit::WebViewNavigationType type) override;
  void webViewDidStartLoad(kit::WebView& webView) override;
  void webViewDidFinishLoad(kit::WebView& webView) override;
  void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

  // Navigation.
  void checkGoback(const std::string& fragment);
  // Closes the cashier; a sender (the close button) first tells the delegate.
  void closeWebWith(const kit::Button* sender);
  void refreshWebView();
  void loadWebView();

  // The bridge: the payload of a command link (nothing when it cannot be read).
  std::shared_ptr<nlohmann::json> dicFromSourceUrl(const std::string& url, const std::string& scheme);
  static std::shared_ptr<nlohmann::json> dictionaryWithJsonString(const std::optional<std::string>& text);
  static std::string dictionaryToJson(const nlohmann::json& dictionary);
  void webViewCallBackWithCode(int64_t code, const nlohmann::json* content, bool isCallBack);

  // Actions.
  void jumpToShop(const std::optional<std::string>& storeId);
  void jumpToQuickPhoto(const std::optional<std::string>& orderId);
  void onlineService(const std::string& target, const std::optional<std::string>& userName,
                     const std::optional<std::string>& title);

  void createUserAgent();

  // Whether the address is the pay site's success page: the configured web domain as its host and
  // a path that begins "/pay/paysuccess".
  static bool isPaySuccessAddress(const std::string& address);

 private:
  std::shared_ptr<kit::NavigationBar> navigationBar() const;
  void setCloseVisible(bool visible);
  void stopSpinner();
  bool isOnPayHost(const std::optional<kit::URLRequest>& request) const;
  bool shownPageIsOwn() const;
  void runCommand(const std::string& scheme, const std::string& link);

  std::weak_ptr<VZBaiduPayWebVCDelegate> delegate_;
  std::optional<std::string> url_;
  bool isPresent_ = false;
  bool noCloseButton_ = false;
  std::shared_ptr<kit::WebView> h5WebView_;
  std::shared_ptr<kit::Button> closeBtn_;
  std::optional<std::string> webTitle_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::ActivityIndicatorView> indictorView_;
  std::optional<std::string> userAgent_;
  std::optional<std::string> currentFunction_;
  std::optional<std::string> startFunction_;
  std::optional<std::string> currentUrl_;
  std::optional<std::string> reloadFunction_;
  std::shared_ptr<kit::Label> placeLabel_;
};
