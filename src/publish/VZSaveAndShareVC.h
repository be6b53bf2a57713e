#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "ui/base/VZBaseVC.h"

class VZHeaderView;

// The last page of the camera path of publishing: the blurred picture of the new post under a dark
// veil, the confirmation, and two ways on: back to the camera for another picture, or out of the
// camera stack to the page that opened it.
class VZSaveAndShareVC : public VZBaseVC {
 public:
  static constexpr double kButtonWidth = 139;
  static constexpr double kButtonHeight = 44;
  static constexpr double kButtonTop = 200;
  // Half the gap between the two buttons.
  static constexpr double kHalfGap = 11;

  const kit::ImagePtr& gaussImage() const { return gaussImage_; }
  void setGaussImage(kit::ImagePtr image) { gaussImage_ = std::move(image); }
  const std::shared_ptr<VZHeaderView>& headerView() const { return headerView_; }
  const std::shared_ptr<kit::Label>& savedLbl() const { return savedLbl_; }
  const std::shared_ptr<kit::Button>& continueButton() const { return continueButton_; }
  const std::shared_ptr<kit::Button>& backToHomeButton() const { return backToHomeButton_; }

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  bool prefersStatusBarHidden() const override { return true; }

  void goBack() override;
  void toContinueTakePhoto();
  void toBackToHome();
  // A custom button with the picture for both states, the action, and the title in a label at
  // its bottom (white, 12 points, centred).
  std::shared_ptr<kit::Button> getShareBtnWithFrame(const kit::Rect& frame, const std::string& title,
                                                    const std::string& imageName, std::function<void()> action);

 private:
  std::shared_ptr<kit::Button> makeWayOn(double x, const std::string& image, const std::string& title,
                                         void (VZSaveAndShareVC::*action)());

  kit::ImagePtr gaussImage_;
  std::shared_ptr<VZHeaderView> headerView_;
  std::shared_ptr<kit::Label> savedLbl_;
  std::shared_ptr<kit::Button> continueButton_, backToHomeButton_;
};
