#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/web/WebView.h"
#include "ui/base/VZBaseVC.h"

// One web page under a fixed title (the user agreement). Links load in place; the title stays
// and load errors are not shown.
class VZWeiBoViewController : public VZBaseVC, public kit::WebViewDelegate {
 public:
  const std::optional<std::string>& url() const { return url_; }
  void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
  const std::optional<std::string>& baseTitle() const { return baseTitle_; }
  void setBaseTitle(std::optional<std::string> title) { baseTitle_ = std::move(title); }
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool v) { isPresent_ = v; }
  const std::shared_ptr<kit::WebView>& webView() const { return webView_; }
  void setWebView(std::shared_ptr<kit::WebView> view) { webView_ = std::move(view); }

  void viewDidLoad() override;
  // Presented: its navigation controller is dismissed; pushed: one screen is popped.
  void goBack() override;

 private:
  std::optional<std::string> url_, baseTitle_;
  bool isPresent_ = false;
  std::shared_ptr<kit::WebView> webView_;
};
