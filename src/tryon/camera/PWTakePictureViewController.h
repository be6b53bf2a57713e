#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/views/Animation.h"
#include "tryon/camera/PWCaptureManagerDelegate.h"
#include "tryon/camera/takePictureDelegate.h"
#include "ui/base/VZBaseVC.h"

class PWCaptureManager;

// The full-screen camera page that takes one photo for a post: the live preview between a top bar
// (flash, camera switch) and a bottom bar (back, shutter), tap to focus, and the shot scaled to at
// most 1200 pixels wide. Opened to add to a post (`isAdd`), it closes and hands the picture to its
// delegate; otherwise it pushes a new publish page holding the picture. Callers ask `hasCamera`
// first, wrap the page in a navigation controller and present it.
class PWTakePictureViewController : public VZBaseVC, public PWCaptureManagerDelegate, public kit::AnimationDelegate {
 public:
  static constexpr double kMaxPictureWidth = 1200;
  static constexpr double kJpegQuality = 0.8;
  static constexpr double kBottomBarHeight = 52;
  static constexpr double kFocusMarkSize = 76;
  static constexpr double kTurnDuration = 0.3;
  static constexpr double kFlipDuration = 0.3;
  static constexpr double kBlinkStep = 0.2;

  ~PWTakePictureViewController() override;

  // True when the platform lists at least one video device.
  static bool hasCamera();

  void init() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  void viewDidRelease() override;
  bool prefersStatusBarHidden() const override { return true; }
  unsigned supportedInterfaceOrientations() const override;
  kit::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
  // Both announce kNotificationOrientationChange first; the page itself stays in portrait.
  bool shouldAutorotate() const override;
  bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation orientation) const;

  // Configuration before presenting.
  bool isAdd() const { return isAdd_; }
  void setIsAdd(bool v) { isAdd_ = v; }
  bool isRootController() const { return isRootController_; }
  void setIsRootController(bool v) { isRootController_ = v; }
  std::shared_ptr<takePictureDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<takePictureDelegate> d) { delegate_ = std::move(d); }
  void setTagId(std::optional<std::string> v) { tagId_ = std::move(v); }
  const std::optional<std::string>& store_id() const { return store_id_; }
  void setStore_id(std::optional<std::string> v) { store_id_ = std::move(v); }
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> v) { store_name_ = std::move(v); }
  // The buttons that turn with the device: flash, camera switch, back.
  const std::vector<std::shared_ptr<kit::Button>>& cameraBtnSet() const { return cameraBtnSet_; }
  void setCameraBtnSet(std::vector<std::shared_ptr<kit::Button>> set) { cameraBtnSet_ = std::move(set); }

  // Actions.
  void flashBtnPressed(const std::shared_ptr<kit::Button>& sender);
  void cameraToggleButtonPressed();
  void backButtonPressed();
  void cameraButtonPressed();
  void tapToAutoFocus(kit::GestureRecognizer& recognizer);
  // A touch in the tap area to the camera's point of interest, for the aspect-filled preview.
  kit::Point convertToPointOfInterestFromViewCoordinates(kit::Point viewCoordinates) const;
  // The shot at most 1200 pixels wide, its aspect kept (not cropped, whatever the name says).
  static std::shared_ptr<const kit::Image> squareImageFromCapture(const kit::Image& image);
  // The same picture turned left to right.
  static std::shared_ptr<const kit::Image> mirroredImage(const kit::Image& image);
  // Hides the camera switch unless there is more than one camera.
  void updateButtonStates();
  void orientationDidChange(const kit::Notification& notification);
  std::shared_ptr<kit::Button> buildButton(const kit::Rect& frame, const std::string& normalImgStr,
                                           const std::string& highlightImgStr, const std::string& selectedImgStr,
                                           std::function<void()> action, const std::shared_ptr<kit::View>& parentView);
  void animationDidStop(kit::Animation& animation, bool finished) override;
  // A blurred screenshot of the application window.
  std::shared_ptr<const kit::Image> bgimage() const;

  // Shots arrive through the completion callback; the manager's reports are ignored.
  bool captureManagerDidFailWithError(PWCaptureManager& manager, const kit::Error& error) override;
  bool captureManagerDidCapturedImage(PWCaptureManager& manager,
                                      const std::shared_ptr<const kit::Image>& image) override;

  // The views, for the page's tests.
  const std::shared_ptr<PWCaptureManager>& captureManager() const { return captureManager_; }
  const std::shared_ptr<kit::Button>& flashToggleButton() const { return flashToggleButton_; }
  const std::shared_ptr<kit::Button>& cameraToggleButton() const { return cameraToggleButton_; }
  const std::shared_ptr<kit::Button>& shutterButton() const { return shutterButton_; }
  const std::shared_ptr<kit::Button>& backButton() const { return backButton_; }
  const std::shared_ptr<kit::ImageView>& focusView() const { return focusView_; }
  const std::shared_ptr<kit::ImageView>& topBar() const { return topBar_; }
  const std::shared_ptr<kit::ImageView>& bottomBar() const { return bottomBar_; }
  const std::shared_ptr<kit::View>& tapArea() const { return tapArea_; }
  const std::shared_ptr<kit::View>& previewView() const { return previewView_; }

 private:
  // The bars' height: 44 on system 7 and later, 52 before.
  static double barHeight();
  void observeOrientation();
  void handOn(const std::shared_ptr<const kit::Image>& picture);
  void dropViews(bool buttonsToo);

  std::shared_ptr<PWCaptureManager> captureManager_;
  std::shared_ptr<kit::Button> flashToggleButton_;
  std::shared_ptr<kit::Button> cameraToggleButton_;
  std::shared_ptr<kit::Button> backButton_;
  std::shared_ptr<kit::Button> shutterButton_;
  std::shared_ptr<kit::ImageView> focusView_;
  std::shared_ptr<kit::ImageView> bottomBar_;
  std::shared_ptr<kit::ImageView> topBar_;
  std::shared_ptr<kit::View> tapArea_;
  std::shared_ptr<kit::View> previewView_;
  bool isRootController_ = false;
  bool isAdd_ = false;
  std::weak_ptr<takePictureDelegate> delegate_;
  std::optional<std::string> tagId_, store_id_, store_name_;
  std::vector<std::shared_ptr<kit::Button>> cameraBtnSet_;
  bool observing_ = false;
};
