#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pay/VZBaiduPayWebVCDelegate.h"
#include "ui/base/VZBaseVC.h"

// The web cashier: the screen on which an order is paid through the service's web pay site. The
// pay model makes it for the "baiduweb" channel with the pay address and the requesting screen as
// its delegate.
class VZBaiduPayWebVC : public VZBaseVC {
 public:
  std::shared_ptr<VZBaiduPayWebVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZBaiduPayWebVCDelegate> d) { delegate_ = std::move(d); }
  const std::optional<std::string>& url() const { return url_; }
  void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool present) { isPresent_ = present; }

 private:
  std::weak_ptr<VZBaiduPayWebVCDelegate> delegate_;
  std::optional<std::string> url_;
  bool isPresent_ = false;
};
