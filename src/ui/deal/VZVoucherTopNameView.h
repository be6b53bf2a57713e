#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZCouponsItem;

// The deal's name header: the name in as many lines as it needs, the two refund promises, and the
// shop-red-packet and purchase-limit marks when the deal has them. Its height follows the fill.
class VZVoucherTopNameView : public kit::View {
 public:
  static constexpr double kMarkSize = 13;

  // Ends 62 high whatever the frame's height.
  void initWithFrame(const kit::Rect& frame) override;
  void fillTopName(const std::shared_ptr<VZCouponsItem>& item);

  const std::shared_ptr<VZCouponsItem>& item() const { return item_; }
  const std::shared_ptr<kit::Label>& voucher_name() const { return voucher_name_; }
  const std::shared_ptr<kit::ImageView>& refound1() const { return refound1_; }
  const std::shared_ptr<kit::Label>& support_refound_whenever() const { return support_refound_whenever_; }
  const std::shared_ptr<kit::ImageView>& seleimage() const { return seleimage_; }
  const std::shared_ptr<kit::ImageView>& timeImage() const { return timeImage_; }
  const std::shared_ptr<kit::Label>& limit_count() const { return limit_count_; }

 private:
  std::shared_ptr<VZCouponsItem> item_;
  std::shared_ptr<kit::Label> voucher_name_;
  std::shared_ptr<kit::ImageView> refound1_, refound2_, seleimage_, timeImage_;
  std::shared_ptr<kit::Label> support_refound_whenever_, support_refound_outofdate_, support_red_, limit_count_;
};
