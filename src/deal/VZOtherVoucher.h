#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/controls/VZCustomView.h"

class VZCouponsItem;
class customDelegate;

// "TA们家的其他团购券": one row per other deal of the shop; a tap on a row tells the delegate its index.
class VZOtherVoucher : public VZCustomView {
 public:
  static constexpr int64_t kRowTag = 6000;

  void initWithFrame(const kit::Rect& frame) override;
  // Adds a row per deal and sets the card's height; nothing changes for no list.
  void setOtherArray(const std::optional<std::vector<std::shared_ptr<VZCouponsItem>>>& deals);
  // The tap on the row with that tag.
  void tapSelf(int64_t tag);

  const std::vector<std::shared_ptr<VZCouponsItem>>& otherArray() const { return otherArray_; }
  std::shared_ptr<customDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<customDelegate> d) { delegate_ = std::move(d); }

 private:
  std::vector<std::shared_ptr<VZCouponsItem>> otherArray_;
  std::weak_ptr<customDelegate> delegate_;
};
