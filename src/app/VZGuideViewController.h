#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"

class DRDynamicSlideShow;

// A four-page guide over the whole window: pictures for the exact screen size, image dots, and on
// the last page a dark mask with a hand inviting a downward swipe that opens the last picture
// like two doors onto the application beneath.
class VZGuideViewController : public VZBaseVC {
 public:
  void viewDidLoad() override;

  void setupLocalVersion();
  void setupSlideView();
  void setupPageControl();
  void setupContent();
  void setupSlideShowSubviewsAndAnimations();
  // The page picture of a base name ("guide3") for the current screen; nothing on a screen of
  // none of the four known sizes.
  kit::ImagePtr getGuideImage(const std::string& name) const;
  void showHandViewAnimation();
  void swipeGesture(kit::GestureRecognizer& recognizer);
  void showOpenAnimation();

  // Puts the view on the main window, above everything.
  void show();
  // Marks the launch complete at once, then fades the guide away (1.5 s wait, 2 s fade) and
  // removes it.
  void hide();
  static std::shared_ptr<kit::Window> mainWindow();
  // "@3x" on screens wider than 375 points, else "@2x".
  static std::string resolutionSuffix();

  const std::shared_ptr<DRDynamicSlideShow>& slideShow() const { return slideShow_; }
  const std::shared_ptr<kit::PageControl>& pageControl() const { return pageControl_; }
  int64_t showHandCount() const { return showHandCount_; }
  void setShowHandCount(int64_t count) { showHandCount_ = count; }
  const std::vector<std::shared_ptr<kit::ImageView>>& viewsForPages() const { return viewsForPages_; }
  // Made on first use.
  std::shared_ptr<kit::View> lastMaskView();
  std::shared_ptr<kit::ImageView> handView();

 private:
  const std::shared_ptr<kit::GestureRecognizerDelegate>& swipeDelegate();

  std::shared_ptr<DRDynamicSlideShow> slideShow_;
  std::shared_ptr<kit::PageControl> pageControl_;
  int64_t showHandCount_ = 0;
  std::vector<std::shared_ptr<kit::ImageView>> viewsForPages_;
  std::shared_ptr<kit::View> lastMaskView_;
  std::shared_ptr<kit::ImageView> handView_;
  // Lets the downward swipes recognise beside the slide show's drag.
  std::shared_ptr<kit::GestureRecognizerDelegate> swipeDelegate_;
  bool handPlaying_ = false;
  bool opening_ = false;
};
