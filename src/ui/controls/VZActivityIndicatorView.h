/*
 * Declares a loading view that owns a holder, a dot animation and a caption, and passes start,
 * stop and state queries to the animation.
 */
#pragma once

#include <memory>

#include "kit/controls/Label.h"
#include "kit/views/View.h"
#include "ui/controls/KMActivityIndicator.h"

// Three moving dots above a fixed red caption ("正在获取支付信息"), in an 80 × 140 holder whose
// size does not follow the frame.
class VZActivityIndicatorView : public kit::View {
 public:
  static constexpr const char* kCaption = "正在获取支付信息";

  void initWithFrame(const kit::Rect& frame) override;
  // Called from initWithFrame. An override has to supply an activityIndicator, because the
  // animation calls use it without a null check.
  virtual void setUpViewWithFrame(const kit::Rect& frame);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const;

  const std::shared_ptr<kit::View>& activityView() const { return activityView_; }
  // Like the other two setters, this swaps only the stored pointer: the earlier view is not taken
  // out of its parent, nor is the new one added.
  void setActivityView(std::shared_ptr<kit::View> v) { activityView_ = std::move(v); }
  const std::shared_ptr<KMActivityIndicator>& activityIndicator() const { return activityIndicator_; }
  void setActivityIndicator(std::shared_ptr<KMActivityIndicator> v) { activityIndicator_ = std::move(v); }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  void setTitleLabel(std::shared_ptr<kit::Label> v) { titleLabel_ = std::move(v); }

 private:
  std::shared_ptr<kit::View> activityView_;
  std::shared_ptr<KMActivityIndicator> activityIndicator_;
  std::shared_ptr<kit::Label> titleLabel_;
};
