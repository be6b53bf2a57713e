#pragma once

#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZCouponsItem;

// The deal header of a group-deal order: the cover picture, the name on up to two lines and the
// deal price in the accent colour; a tap anywhere runs the handler with the deal. 92 pt high.
class orderHeader : public kit::View {
 public:
  static constexpr double kHeight = 92;

  using Handler = std::function<void(const std::shared_ptr<VZCouponsItem>& item)>;

  // The cover is centred in the frame as given; a missing handler leaves taps without effect.
  void initWithFrame(const kit::Rect& frame, const std::shared_ptr<VZCouponsItem>& coupons, Handler handler);
  using kit::View::initWithFrame;
  void setUpView(const std::shared_ptr<VZCouponsItem>& item);
  void clickSelf();

  const std::shared_ptr<kit::ImageView>& headerImage() const { return headerImage_; }
  const std::shared_ptr<kit::Label>& couponsName() const { return couponsName_; }
  const std::shared_ptr<kit::Label>& realPrice() const { return realPrice_; }
  // The small count label at the right, made on first use.
  const std::shared_ptr<kit::Label>& orderCount();

 private:
  std::shared_ptr<VZCouponsItem> couponsItem_;
  std::shared_ptr<kit::ImageView> headerImage_;
  std::shared_ptr<kit::Label> couponsName_, realPrice_, orderCount_;
  std::shared_ptr<kit::Button> tapArea_;
  Handler handler_;
};
