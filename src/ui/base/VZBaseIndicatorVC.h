#pragma once

#include <memory>

#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZActivityIndicatorView.h"

// A base screen with its own loading animation in the upper middle, hidden until the screen
// calls startLoadingAnimating.
class VZBaseIndicatorVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
  void didReceiveMemoryWarning() override;

  void startLoadingAnimating();
  void stopLoadingAnimating();

  const std::shared_ptr<VZActivityIndicatorView>& activityView() const { return activityView_; }
  void setActivityView(std::shared_ptr<VZActivityIndicatorView> v) { activityView_ = std::move(v); }

 private:
  std::shared_ptr<VZActivityIndicatorView> activityView_;
};
