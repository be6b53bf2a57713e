#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/graphics/Color.h"
#include "kit/screens/EscapeResponder.h"
#include "tryon/camera/VZCameraViewControllerDelegate.h"
#include "tryon/pipeline/VZTryOnPipeline.h"
#include "ui/base/VZBaseVC.h"
#include "ui/camera/VZToolViewDelegate.h"
#include "vision/BGRAVideoFrame.h"

struct VZCameraDesignLists;
struct VZNailItem;
class CameraStartView;
class HandModel;
class VZNailPainter;
class VZCameraEditViewController;
class VZCameraViewController;
class VZHeaderView;
class VZMenuView;
class VZToolView;
class WaitingIndicatorView;

// The try-on camera screen: the live picture with the chosen nail design drawn on the nails, a
// header whose mode panel switches between automatic and touch-colour recognition, the menu with
// the shutter, the design picker sliding up from the bottom, hints, a busy overlay and the notice
// for refused camera access.
class VZCameraMainViewController : public VZBaseVC,
                                   public VZCameraViewControllerDelegate,
                                   public VZToolViewDelegate,
                                   public kit::EscapeResponder {
 public:
  static constexpr double kHeaderHeight = 44;
  static constexpr double kHintSeconds = 3.0;
  // The hint of a camera none of whose frames can be read.
  static constexpr const char* kUnreadableHint = "看不清什么状况，再看看";
  static constexpr double kAlertSeconds = 3.0;
  static constexpr double kSlideDuration = 0.3;
  static constexpr double kHanderDelay = 1.0;
  static constexpr double kHanderFadeSeconds = 1.0;
  static constexpr double kHanderFadedAlpha = 0.3;
  static constexpr int kHanderFades = 3;

  ~VZCameraMainViewController() override;
  void init() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  bool prefersStatusBarHidden() const override { return true; }
  // Escape leaves the camera as its back button does (and, as that button, not during a shot).
  bool accessibilityPerformEscape() override;

  // Builds the catalogue from every design of the local library, leaving out the designs that the
  // user defaults mark as stale ("localArray" ids that "localIdArray" does not list).
  void readFile();

  // The mean colour of the 3 x 3 frame pixels under a tap on the preview (points), for the
  // touch-colour detection. The frame is the sensor's landscape picture: its x axis runs down the
  // portrait screen, its y axis from the screen's right edge to its left. The window is clamped
  // to the frame, so a tap at the preview's edge reads the pixels at the frame's edge.
  static kit::Color getColorAtPoint(const BGRAVideoFrame& frame, kit::Point touchPoint);

  // The camera's delegate: every frame on "myQueue", and the double tap.
  bool processImage(const BGRAVideoFrame& frame, const std::shared_ptr<OpenGLDrawARNail>& glDraw,
                    const std::shared_ptr<const kit::Image>& image) override;
  bool displayFoundMarkers(bool found) override;
  bool snapPhoto() override;
  // The design picker's hide handle and its designs.
  bool didClickToHidden(VZToolView& toolView, int64_t toolType) override;
  bool didClickItemAtIndex(int64_t index) override;

  // Controls.
  void onCameraFilterClick(int64_t index);
  void updateGIFBackView(const std::array<std::string, 2>& paths);
  void onNailsBackClick(const std::shared_ptr<kit::View>& bar);
  void onCameraAlbumButtonClick();
  void onCameraBackButtonClick();
  void snapButtonPressed();
  void snapShot();
  // Pushes the adjustment page with the shot in sourceImage, the chosen design, the catalogue and
  // the last processed frame's detections.
  void onCameraComplete();
  // The latest frame, blurred and turned upright, over the camera area while the camera is stopped.
  const std::shared_ptr<kit::View>& mkblurView();
  void stopCamera();
  void startCamera();
  // The hand outline over the camera area: shown under the picker (NO), or taken away (YES) so
  // that the next showing builds a new one that pulses again.
  void handleHander(bool hide);
  // The outline, built on first read: visible for 1 s, then three 1-s fades towards 0.3, then hidden.
  const std::shared_ptr<kit::ImageView>& handerImageView();
  // The swipes on the camera change nothing.
  void onSwipeGesture(kit::GestureRecognizer& recognizer);
  void motionBegan(kit::EventSubtype motion, const kit::Event* event) override;
  void motionEnded(kit::EventSubtype motion, const kit::Event* event) override;
  // The mode panel.
  void pressSwitchBtn();
  void pressOpenBtn();
  void pressCloseBtn();
  void clickAutoSwitchButton(const std::string& message);
  void performDismiss();
  // The hint under the picture.
  const std::shared_ptr<kit::Label>& textLbl();
  void createTextTimer();
  void hiddenTextLbl();
  // The camera-access notice and its settings button.
  void createInfoNoticeView();
  void goEditBtnClick();
  // The system version as major × 10000 + minor × 100 ("7.1" 70100, "10.3.1" 100300).
  static int64_t versionNumberOf(const std::string& systemVersion);

  const std::shared_ptr<VZCameraDesignLists>& designLists() const { return designLists_; }
  const std::shared_ptr<VZCameraViewController>& cameraController() const { return cameraController_; }
  const std::shared_ptr<VZHeaderView>& topView() const { return topView_; }
  const std::shared_ptr<VZMenuView>& menuView() const { return menuView_; }
  const std::shared_ptr<VZToolView>& nailsSelectView() const { return nailsSelectView_; }
  const std::shared_ptr<WaitingIndicatorView>& waitingIndicator() const { return waitingIndicator_; }
  const std::shared_ptr<kit::View>& infoNoticeView() const { return infoNoticeView_; }
  const std::shared_ptr<kit::Button>& switchAutoBtn() const { return switchAutoBtn_; }
  const std::shared_ptr<kit::Button>& openBtn() const { return openBtn_; }
  const std::shared_ptr<kit::Button>& closeBtn() const { return closeBtn_; }
  const std::shared_ptr<kit::View>& switchAutoView() const { return switchAutoView_; }
  const std::shared_ptr<kit::AlertView>& showAlertView() const { return showAlertView_; }
  const std::shared_ptr<kit::ImageView>& gifBackView() const { return gifBackView_; }
  const std::shared_ptr<kit::View>& blurView() const { return blurView_; }
  const std::shared_ptr<kit::ImageView>& maskView() const { return maskView_; }
  const std::shared_ptr<CameraStartView>& cameraStartAnimationView() const { return cameraStartAnimationView_; }
  const std::shared_ptr<VZTryOnFrameLoop>& frameLoop() const;
  // The nails as placed and painted on the last frame drawn, frame pixels (empty when none was).
  std::vector<VZNailPainter::Nail> lastNails() const;
  std::shared_ptr<const kit::Image> sourceImage() const { return sourceImage_; }
  const std::shared_ptr<VZCameraEditViewController>& editView() const { return editView_; }
  bool isAuto() const { return isAuto_; }
  int64_t nailIndex_2d() const { return nailIndex_2d_; }

 private:
  kit::Rect cameraArea();
  kit::Rect menuFrame();
  void initialHeaderView();
  void createCamera();
  void initialMenuView();
  void initialNailsSelectView();
  void createWaitingIndicatorView();
  void buildFrameLoop();
  // Draws what the pipeline made of a frame and shows its hint (frame queue).
  void showFrame(VZTryOnPipeline::Frame result, const std::shared_ptr<OpenGLDrawARNail>& glDraw,
                 const BGRAVideoFrame* frame);
  // The design the frames' nails are painted with (its five 2D pictures).
  void paintWith(const std::vector<std::string>& design);
  // Shows the hint, hidden 3 s later unless it `stays` (until the next hint).
  void showHint(const std::string& text, bool stays = false);
  void slideBar(const std::shared_ptr<kit::View>& bar, double dy, bool hideAtEnd);
  void pulseHander(int fadesLeft);
  void markMode();

  std::shared_ptr<VZCameraDesignLists> designLists_;
  std::vector<std::string> localIdArray_;
  std::vector<std::shared_ptr<VZNailItem>> deleteStyleArray_;
  int64_t nailItemNumber_ = 0;
  uint32_t soundID_ = 0;
  std::shared_ptr<VZMenuView> menuView_;
  std::shared_ptr<VZCameraViewController> cameraController_;
  std::shared_ptr<const kit::Image> sourceImage_;
  std::shared_ptr<VZCameraEditViewController> editView_;
  std::shared_ptr<VZHeaderView> topView_;
  int64_t pageIndex_ = 0;
  std::shared_ptr<VZToolView> nailsSelectView_;
  std::shared_ptr<WaitingIndicatorView> waitingIndicator_;
  std::shared_ptr<kit::Label> textLbl_;
  std::shared_ptr<HandModel> handModel_;
  int64_t nailIndex_2d_ = 0, nailIndex_3d_ = 0;
  std::shared_ptr<CameraStartView> cameraStartAnimationView_;
  std::shared_ptr<kit::Timer> textTimer_, alertTimer_;
  std::shared_ptr<kit::View> infoNoticeView_;
  std::shared_ptr<VZTryOnPipeline> pipeline_;
  std::shared_ptr<kit::ImageView> maskView_, gifBackView_;
  std::shared_ptr<kit::ImageView> handerImageView_;
  std::shared_ptr<kit::Button> switchAutoBtn_, openBtn_, closeBtn_;
  std::shared_ptr<kit::View> switchAutoView_;
  std::shared_ptr<kit::View> blurView_;
  bool isSwitch_ = true;
  std::shared_ptr<kit::AlertView> showAlertView_;
  std::atomic<bool> isAuto_{true};
  std::atomic<bool> isMarkFound_{false};
  // Written on the frame queue, read on the main queue.
  mutable std::mutex frameMutex_;
  std::shared_ptr<const kit::Image> cameraImage_;
  std::optional<kit::Color> touchPointColor_;
  std::vector<VZNailPainter::Nail> lastNails_;
};
