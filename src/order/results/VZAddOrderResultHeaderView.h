#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZSubscribeDetailItem;

// The head of the add-item result page: the success mark with "支付成功!" and a white band with
// the customer's name and number and the booking time.
class VZAddOrderResultHeaderView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void configAddOrderHeaderViewWith(const std::shared_ptr<VZSubscribeDetailItem>& item);

  const std::shared_ptr<kit::ImageView>& successImageView() const { return successImageView_; }
  const std::shared_ptr<kit::Label>& successTipsLabel() const { return successTipsLabel_; }
  const std::shared_ptr<kit::View>& orderInfoBackView() const { return orderInfoBackView_; }
  const std::shared_ptr<kit::Label>& orderNameAndPhoneLabel() const { return orderNameAndPhoneLabel_; }
  const std::shared_ptr<kit::Label>& orderTimeLabel() const { return orderTimeLabel_; }
  // The file the success mark is read from: "@3x" on screens wider than 375 points, else "@2x".
  static std::string successImageFile();

 private:
  void setUpHeaderView(const kit::Rect& frame);

  std::shared_ptr<kit::ImageView> successImageView_;
  std::shared_ptr<kit::Label> successTipsLabel_;
  std::shared_ptr<kit::View> orderInfoBackView_;
  std::shared_ptr<kit::Label> orderNameAndPhoneLabel_;
  std::shared_ptr<kit::Label> orderTimeLabel_;
};
