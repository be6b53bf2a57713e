#pragma once

// What the merchant information block hands to the screen that embeds it. Each operation answers
// whether the delegate handles it; the defaults handle nothing.
class VZShopInfoViewDelegate {
 public:
  virtual ~VZShopInfoViewDelegate() = default;
  // The second button ("联系客服", or "进入店铺" in the refund form).
  virtual bool clickOnlineService() { return false; }
  // The shop row.
  virtual bool clickStoreName() { return false; }
  // The second button, after clickOnlineService.
  virtual bool clickRefundOfEnterStore() { return false; }
};
