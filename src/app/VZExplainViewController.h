#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"

// One of three explanation pages: 0 the red-packet rules and 2 the recharge rules as web pages,
// 1 the group-deal voucher rules as a picture. Without a network it stays empty.
class VZExplainViewController : public VZBaseVC {
 public:
  int32_t type() const { return type_; }
  void setType(int32_t type) { type_ = type; }

  void viewDidLoad() override;

  const std::shared_ptr<kit::WebView>& webView() const { return webView_; }
  const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }

  // The service's web site and mobile web site ("https://host", no trailing slash).
  static std::string webSiteAddress();
  static std::string mobileWebSiteAddress();

 private:
  void showPage(const std::string& address);

  int32_t type_ = 0;
  std::shared_ptr<kit::WebView> webView_;
  std::shared_ptr<kit::ImageView> imageView_;
};
