#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "order/results/VZOrderResultHeaderViewDelegate.h"
#include "ui/lists/SGFocusImageFrame.h"

class VZBannerItem;
class VZOrderProcessView;
class VZSubscribeDetailItem;

// The head of the booking result page: the success line, the booking's steps, the tips on the
// money and the consume code, and a white block with who is served, when and where, and the
// remark. Pay type 0 is the variant with online payment (five steps, three tip lines), any other
// the one without (three steps, one tip line). A strip of banners can be put above the block.
class VZOrderResultHeaderView : public kit::View, public SGFocusImageFrameDelegate {
 public:
  static constexpr long kInfoTag = 110;
  static constexpr long kLaceTag = 111;
  static constexpr double kBannerHeight = 80;

  using kit::View::initWithFrame;
  void initWithFrame(const kit::Rect& frame, int64_t payType);
  // Fills the block from the booking and grows it (and the header) for a long address or a remark;
  // a booking paid online lights "在线支付" too.
  void assigmentOrderResultHeaderViewWith(const std::shared_ptr<VZSubscribeDetailItem>& item, bool isOrderToHome);
  // Puts the banner strip where the block was and moves the block under it; the caller adds the
  // strip's height to the header.
  void addCycleActivityView(const std::vector<std::shared_ptr<VZBannerItem>>& banners);
  void foucusImageFrame(SGFocusImageFrame& frame, long index) override;

  int64_t payType() const { return payType_; }
  std::shared_ptr<VZOrderResultHeaderViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZOrderResultHeaderViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& successTipsLabel() const { return successTipsLabel_; }
  const std::shared_ptr<VZOrderProcessView>& orderProcessView() const { return orderProcessView_; }
  const std::shared_ptr<kit::View>& orderInfoBackView() const { return orderInfoBackView_; }
  const std::shared_ptr<kit::Label>& orderNameAndPhoneLabel() const { return orderNameAndPhoneLabel_; }
  const std::shared_ptr<kit::Label>& orderTimeLabel() const { return orderTimeLabel_; }
  const std::shared_ptr<kit::Label>& orderAddressLabel() const { return orderAddressLabel_; }
  const std::shared_ptr<kit::Label>& orderRemarkLabel() const { return orderRemarkLabel_; }
  const std::shared_ptr<SGFocusImageFrame>& focusImageView() const { return focusImageView_; }
  // The tip lines, top to bottom.
  const std::vector<std::shared_ptr<kit::Button>>& tipButtons() const { return tipButtons_; }

 private:
  void setUpHeaderView(const kit::Rect& frame);
  double gap() const { return payType_ == 0 ? 106 : 56; }

  int64_t payType_ = 0;
  std::weak_ptr<VZOrderResultHeaderViewDelegate> delegate_;
  std::shared_ptr<kit::Label> successTipsLabel_;
  std::shared_ptr<VZOrderProcessView> orderProcessView_;
  std::shared_ptr<kit::View> orderInfoBackView_;
  std::shared_ptr<kit::Label> orderNameAndPhoneLabel_;
  std::shared_ptr<kit::Label> orderTimeLabel_;
  std::shared_ptr<kit::Label> orderAddressLabel_;
  std::shared_ptr<kit::Label> orderRemarkLabel_;
  std::shared_ptr<SGFocusImageFrame> focusImageView_;
  std::vector<std::shared_ptr<kit::Button>> tipButtons_;
};
