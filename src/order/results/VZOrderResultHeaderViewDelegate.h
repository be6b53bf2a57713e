#pragma once

// Hears the banner taps of the booking result header.
class VZOrderResultHeaderViewDelegate {
 public:
  virtual ~VZOrderResultHeaderViewDelegate() = default;
  // The index of the tapped banner in the banners' own order.
  virtual void clickCycleActivityWithIndex(long index) { (void)index; }
};
