#pragma once

// What the web cashier tells the screen that asked for the payment.
class VZBaiduPayWebVCDelegate {
 public:
  // Posted when the cashier reached the pay site's success page.
  static constexpr const char* kPaySuccessNotification = "kBaiduWebPaySuccessNotification";

  virtual ~VZBaiduPayWebVCDelegate() = default;
  // The user left the cashier with its "返回首页" button; false: not implemented.
  virtual bool clickClose() { return false; }
};
