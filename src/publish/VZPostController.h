#pragma once

#include "kit/graphics/Image.h"
#include "ui/VZBaseVC.h"

// The publishing screen of the centre tab, shown over a snapshot of the content it covers. A
// second tap on the centre tab ("ChangeTabNotificationName"), its own back step and a route
// from outside ("ApplicationOpenExternal", after its closing animation) return to the tab
// selected before.
class VZPostController : public VZBaseVC {
 public:
  static constexpr double kCloseDuration = 0.3;

  ~VZPostController() override;

  void viewDidLoad() override;
  void goBack() override;

  // The snapshot under the screen, its backdrop.
  const kit::ImagePtr& blurImage() const { return blurImage_; }
  void setBlurImage(kit::ImagePtr image);

  // Selects the tab that was selected before the centre tab.
  virtual void changeTab();
  // Plays the closing animation, then changeTab.
  virtual void tapRemoveView();
  virtual void backAnimator(std::function<void()> completion);

 private:
  kit::ImagePtr blurImage_;
  std::shared_ptr<kit::ImageView> backdrop_;
};
