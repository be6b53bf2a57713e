#pragma once

// Hears the taps on the shop band and the goods of a result page's section header.
class VZOrderResultSectionHeaderViewDelegate {
 public:
  virtual ~VZOrderResultSectionHeaderViewDelegate() = default;
  virtual void clickContactService() = 0;
  virtual void clickShopIcon() = 0;
  virtual void clickNailInfo() {}
};
