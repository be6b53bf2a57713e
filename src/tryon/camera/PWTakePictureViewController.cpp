/*
 * Runs a camera page from live preview to finished photo. Loading the view builds the capture
 * manager, preview, tap area and two bars, whose buttons call back into the page through weak
 * references. A shutter press locks the view, has the shot scaled, mirrored if needed and encoded
 * on the capture queue, then returns to the main queue to hand it on and unlock the view. Session
 * running follows the page's appearance. The page itself does not rotate: rotation queries post a
 * notification, and its handler turns the buttons instead.
 */
#include "tryon/camera/PWTakePictureViewController.h"

#include <cmath>
#include <numbers>

#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIView+rn_Screenshot.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/capture/CaptureSession.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "lq/ImageBlur.h"
#include "lq/Requests.h"
#include "tryon/camera/PWCaptureManager.h"
#include "ui/VZRoutes.h"
#include "ui/base/VZTPNVController.h"
#include "ui/routes/VZPublishRoutes.h"
#include "umeng/MobClick.h"

namespace {

// Null when the bundle has no such file, so callers that go on to use the picture, such as the bar
// backgrounds, test it first.
kit::ImagePtr bundlePicture(const std::string& name) {
  auto path = kit::Bundle::main().pathForResource(name, "png");
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

// Angle in radians that a button takes for a device orientation. Whatever is not listed, portrait
// included, gives 0 and so brings the buttons back to their untransformed state.
double turnFor(kit::DeviceOrientation orientation) {
  switch (orientation) {
    case kit::DeviceOrientation::PortraitUpsideDown:
      return std::numbers::pi;
    case kit::DeviceOrientation::LandscapeLeft:
      return std::numbers::pi / 2;
    case kit::DeviceOrientation::LandscapeRight:
      return -std::numbers::pi / 2;
    default:
      return 0;
  }
}

}  // namespace

PWTakePictureViewController::~PWTakePictureViewController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this, VZTPNVController::kNotificationOrientationChange);
}

bool PWTakePictureViewController::hasCamera() {
  return !kit::CaptureDevice::devicesWithMediaType(kit::kMediaTypeVideo).empty();
}

void PWTakePictureViewController::init() {
  VZBaseVC::init();
  cameraBtnSet_.clear();
}

double PWTakePictureViewController::barHeight() {
  return vzsystem::isSystem7OrLater() ? 44 : 52;
}

// Removing before adding keeps one registration for this page when viewDidLoad runs again; with
// two, a single rotation would start the button animations twice. The handler holds the page
// weakly, so the notification center does not keep it alive.
void PWTakePictureViewController::observeOrientation() {
  auto& center = kit::NotificationCenter::defaultCenter();
  center.removeObserver(this, VZTPNVController::kNotificationOrientationChange);
  auto weak = weakSelf<PWTakePictureViewController>();
  center.addObserver(this, VZTPNVController::kNotificationOrientationChange, [weak](const kit::Notification& n) {
    if (auto page = weak.lock()) page->orientationDidChange(n);
  });
}

void PWTakePictureViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  const kit::Size screen = kit::Screen::main().bounds().size;
  const double W = screen.width, H = screen.height, B = barHeight();
  observeOrientation();

  // viewDidLoad can run again after dropViews has reset the manager, and this test then builds a
  // fresh one with its own preview.
  if (!captureManager_) {
    captureManager_ = kit::make<PWCaptureManager>();
    // The manager keeps its delegate as a weak pointer, so page and manager do not own each other
    // in a cycle.
    captureManager_->setDelegate(
        std::static_pointer_cast<PWCaptureManagerDelegate>(self<PWTakePictureViewController>()));
    // Without a back camera there is no session and no preview view. The rest of the page is still
    // built, and the shutter and camera switch handlers test for the absence and return.
    if (captureManager_->setupSession()) {
      previewView_ = kit::make<kit::View>();
      // The preview ends 44 points above the screen's bottom, whatever the top bar's height. On a
      // 320 by 568 screen with a 44 point top bar it is 480 high and ends at 524, while the bottom
      // bar starts at 516 and, added later, lies over the last 8 points.
      previewView_->initWithFrame({0, B, W, H - B - 44});
      previewView_->setBackgroundColor(kit::Color::clearColor());
      view()->addSubview(previewView_);
      captureManager_->setPreviewView(previewView_);
      captureManager_->session()->startRunning();
    }
  }
  if (!focusView_) {
    focusView_ = kit::make<kit::ImageView>();
    focusView_->initWithFrame({0, 0, kFocusMarkSize, kFocusMarkSize});
    focusView_->setImage(bundlePicture("duijiao@2x"));
    focusView_->setHidden(true);
  }

  // A square as wide as the screen under the top bar; a single and a double tap both focus.
  tapArea_ = kit::make<kit::View>();
  tapArea_->initWithFrame({0, B, W, W});
  tapArea_->setBackgroundColor(kit::Color::clearColor());
  view()->addSubview(tapArea_);
  // The mark lives in the tap area so that a touch location measured in that area can be used
  // directly as the mark's center.
  tapArea_->addSubview(focusView_);
  auto weak = weakSelf<PWTakePictureViewController>();
  auto focusAction = [weak](kit::GestureRecognizer& r) {
    if (auto page = weak.lock()) page->tapToAutoFocus(r);
  };
  auto singleTap = kit::make<kit::TapGestureRecognizer>();
  singleTap->initWithTarget(this, focusAction);
  singleTap->setNumberOfTapsRequired(1);
  auto doubleTap = kit::make<kit::TapGestureRecognizer>();
  doubleTap->initWithTarget(this, focusAction);
  doubleTap->setNumberOfTapsRequired(2);
  // A single tap counts once a double tap has been ruled out. Without this a double tap would also
  // fire the single recognizer and focus more than once.
  singleTap->requireGestureRecognizerToFail(doubleTap);
  tapArea_->addGestureRecognizer(singleTap);
  tapArea_->addGestureRecognizer(doubleTap);

  topBar_ = kit::make<kit::ImageView>();
  topBar_->initWithFrame({0, 0, W, B});
  topBar_->setUserInteractionEnabled(true);
  if (auto bar = bundlePicture("paizhaoTitleBarBg@2x")) topBar_->setImage(bar->stretchableImageWithLeftCapWidth(6, 0));
  view()->addSubview(topBar_);

  auto defaultCamera = kit::CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo);
  // A default camera without flash gets no flash button, and nothing is put into cameraBtnSet_ for
  // it: a null entry there would stop orientationDidChange early.
  if (defaultCamera && defaultCamera->hasFlash()) {
    flashToggleButton_ = buildButton(
        {view()->bounds().size.width / 2 - 90, 0, 52, 52}, "flashing_off@2x", "", "",
        [weak] {
          // The button is read from the page at tap time because it does not exist yet while this
          // callback is being built.
          if (auto page = weak.lock()) page->flashBtnPressed(page->flashToggleButton_);
        },
        topBar_);
    cameraBtnSet_.push_back(flashToggleButton_);
  }
  cameraToggleButton_ = buildButton(
      {topBar_->bounds().size.width / 2 + 38, 0, 56, 56}, "switch_camera@2x", "switch_camera_h@2x", "",
      [weak] {
        if (auto page = weak.lock()) page->cameraToggleButtonPressed();
      },
      topBar_);
  cameraBtnSet_.push_back(cameraToggleButton_);

  bottomBar_ = kit::make<kit::ImageView>();
  bottomBar_->initWithFrame({0, H - kBottomBarHeight, W, kBottomBarHeight});
  bottomBar_->setUserInteractionEnabled(true);
  if (auto bar = bundlePicture("paizhaoTabBarBg@2x")) bottomBar_->setImage(bar->stretchableImageWithLeftCapWidth(6, 0));
  view()->addSubview(bottomBar_);
  // Has to come after the switch button is made, since updateButtonStates skips a null button.
  updateButtonStates();

  backButton_ = buildButton(
      {8, 6, 40, 35}, "baseBack@2x", "baseBackSelect@2x", "",
      [weak] {
        if (auto page = weak.lock()) page->backButtonPressed();
      },
      bottomBar_);
  cameraBtnSet_.push_back(backButton_);
  // The shutter does not turn with the device.
  shutterButton_ = buildButton(
      {bottomBar_->bounds().size.width / 2 - 26, 0, 52, 52}, "paizhaoBtn_normal@2x", "paizhaoBtn_hit@2x", "",
      [weak] {
        if (auto page = weak.lock()) page->cameraButtonPressed();
      },
      bottomBar_);
}

std::shared_ptr<kit::Button> PWTakePictureViewController::buildButton(
    const kit::Rect& frame, const std::string& normalImgStr, const std::string& highlightImgStr,
    const std::string& selectedImgStr, std::function<void()> action, const std::shared_ptr<kit::View>& parentView) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  const std::pair<const std::string*, unsigned> states[] = {{&normalImgStr, kit::ControlStateNormal},
                                                            {&highlightImgStr, kit::ControlStateHighlighted},
                                                            {&selectedImgStr, kit::ControlStateSelected}};
  // An empty name leaves that state without a picture of its own, which is how the flash button
  // gets by with a normal picture alone.
  for (const auto& [name, state] : states)
    if (!name->empty()) button->setImage(bundlePicture(*name), state);
  if (action) button->addTarget(this, std::move(action), kit::ControlEventTouchUpInside);
  if (parentView) parentView->addSubview(button);
  button->setShowsTouchWhenHighlighted(true);
  return button;
}

void PWTakePictureViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  if (vzsystem::isSystem7OrLater()) setNeedsStatusBarAppearanceUpdate();
  // Needed on every return to the page: viewWillDisappear stops the session, and so does a good
  // shot.
  if (captureManager_ && captureManager_->session()) captureManager_->session()->startRunning();
  // The middle of the picture, in the 0 to 1 coordinates of the focus point. It puts the camera
  // back on continuous focus after a tap had asked for a single autofocus.
  if (captureManager_) captureManager_->continuousFocusAtPoint({0.5, 0.5});
  MobClick::beginLogPageView("进入发布拍照页面");
}

void PWTakePictureViewController::viewDidAppear(bool animated) {
  VZBaseVC::viewDidAppear(animated);
  if (auto nav = navigationController())
    if (auto bar = nav->navigationBar()) bar->setAlpha(0);
}

void PWTakePictureViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  kit::Application::sharedApplication().setStatusBarHidden(false);
  if (captureManager_ && captureManager_->session()) captureManager_->session()->stopRunning();
  MobClick::endLogPageView("离开发布拍照页面");
}

// Resetting the focus mark and the manager is what lets the tests in viewDidLoad build new ones.
// The observer goes too, and viewDidLoad registers it again.
void PWTakePictureViewController::dropViews(bool buttonsToo) {
  kit::NotificationCenter::defaultCenter().removeObserver(this, VZTPNVController::kNotificationOrientationChange);
  focusView_.reset();
  captureManager_.reset();
  topBar_.reset();
  bottomBar_.reset();
  if (buttonsToo) cameraBtnSet_.clear();
}

void PWTakePictureViewController::didReceiveMemoryWarning() {
  VZBaseVC::didReceiveMemoryWarning();
  // A memory warning releases things just when the view is not loaded; a page with a loaded view
  // keeps its camera.
  if (!isViewLoaded()) dropViews(false);
}

void PWTakePictureViewController::viewDidRelease() {
  VZBaseVC::viewDidRelease();
  dropViews(true);
}

unsigned PWTakePictureViewController::supportedInterfaceOrientations() const {
  return kit::InterfaceOrientationMaskAll;
}

kit::InterfaceOrientation PWTakePictureViewController::preferredInterfaceOrientationForPresentation() const {
  return kit::InterfaceOrientation::Portrait;
}

// The platform's question doubles as the rotation signal: the post reaches orientationDidChange,
// and the false answer keeps the page still while its buttons turn.
bool PWTakePictureViewController::shouldAutorotate() const {
  kit::NotificationCenter::defaultCenter().post(VZTPNVController::kNotificationOrientationChange);
  return false;
}

bool PWTakePictureViewController::shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation orientation) const {
  kit::NotificationCenter::defaultCenter().post(VZTPNVController::kNotificationOrientationChange);
  return orientation == kit::InterfaceOrientation::Portrait;
}

void PWTakePictureViewController::updateButtonStates() {
  if (cameraToggleButton_) cameraToggleButton_->setHidden(PWCaptureManager::cameraCount() <= 1);
}

void PWTakePictureViewController::flashBtnPressed(const std::shared_ptr<kit::Button>& sender) {
  if (captureManager_) captureManager_->switchFlashMode(sender);
}

void PWTakePictureViewController::cameraToggleButtonPressed() {
  if (!captureManager_ || !previewView_) return;
  // Called for its side effect: it puts the blur over the preview before the flip starts. The
  // camera itself is switched in animationDidStop, so the flip must have this page as its
  // delegate.
  captureManager_->blurredView();
  auto flip = kit::make<kit::TransitionAnimation>();
  flip->setDuration(kFlipDuration);
  flip->setTimingFunction(kit::MediaTimingFunction::named("easeInEaseOut"));
  flip->setType("oglFlip");
  flip->setSubtype("fromRight");
  flip->setDelegate(std::static_pointer_cast<kit::AnimationDelegate>(self<PWTakePictureViewController>()));
  previewView_->layer()->addAnimation(flip);
}

void PWTakePictureViewController::animationDidStop(kit::Animation&, bool) {
  if (!captureManager_) return;
  auto manager = captureManager_;
  auto blur = manager->blurredView();
  kit::View::animateWithDuration(
      kFlipDuration,
      [manager, blur] {
        if (blur) blur->setAlpha(0);
        // Not an animated property: the switch happens at once when the block runs, while the fade
        // goes on.
        manager->toggleCamera();
      },
      [manager, blur](bool) {
        if (blur) blur->removeFromSuperview();
        // Forgetting the faded blur makes the next blurredView call build a new one over the
        // preview.
        manager->setBlurredView(nullptr);
      });
}

// Without an input, or with a camera that cannot focus on a point, the tap is ignored and no mark
// appears. Otherwise the mark blinks through alpha 1, 0.2, 1 and 0 in three steps of 0.2 seconds,
// and focusing starts without waiting for it. The completions hold the mark weakly, so the chain
// ends if the page has released it.
void PWTakePictureViewController::tapToAutoFocus(kit::GestureRecognizer& recognizer) {
  auto input = captureManager_ ? captureManager_->videoInput() : nullptr;
  if (!input || !input->device() || !input->device()->isFocusPointOfInterestSupported()) return;
  const kit::Point location = recognizer.locationInView(tapArea_.get());
  auto mark = focusView_;
  mark->setCenter(location);
  mark->setAlpha(1);
  mark->setHidden(false);
  std::weak_ptr<kit::ImageView> weakMark = mark;
  kit::View::animateWithDuration(
      kBlinkStep, [mark] { mark->setAlpha(0.2); },
      [weakMark](bool) {
        auto m = weakMark.lock();
        if (!m) return;
        kit::View::animateWithDuration(
            kBlinkStep, [m] { m->setAlpha(1); },
            [weakMark](bool) {
              auto m2 = weakMark.lock();
              if (!m2) return;
              kit::View::animateWithDuration(
                  kBlinkStep, [m2] { m2->setAlpha(0); },
                  [weakMark](bool) {
                    if (auto m3 = weakMark.lock()) m3->setHidden(true), m3->setAlpha(1);
                  });
            });
      });
  captureManager_->autoFocusAtPoint(convertToPointOfInterestFromViewCoordinates(location));
}

// The result runs from 0 to 1 along the sensor's landscape axes, so the view's y gives the
// result's x, and the view's x, reversed, gives its y. Without an input or a usable aperture the
// answer is the center, which also keeps zero sizes out of the divisions.
kit::Point PWTakePictureViewController::convertToPointOfInterestFromViewCoordinates(kit::Point p) const {
  // The bottom bar's 52 points on every system, and the tall screen's further 44.
  double px = p.x, py = p.y + kBottomBarHeight;
  if (kit::Screen::main().hasPixelSize(640, 1136)) py += 44;
  const auto& v = viewIfLoaded();
  const kit::Size size = v ? v->bounds().size : kit::Screen::main().bounds().size;
  const double fw = size.width, fh = size.height - kBottomBarHeight;
  kit::Point result{0.5, 0.5};
  auto input = captureManager_ ? captureManager_->videoInput() : nullptr;
  if (!input) return result;
  std::optional<kit::Size> aperture;
  for (const auto& port : input->ports())
    if (port.mediaType == kit::kMediaTypeVideo) {
      aperture = port.cleanAperture;
      break;
    }
  if (!aperture || aperture->width <= 0 || aperture->height <= 0 || fw <= 0 || fh <= 0) return result;
  const double aw = aperture->width, ah = aperture->height;
  // View relatively wider than the turned picture: the picture fills the width and its height is
  // cropped, half the excess on each side. For a touch at (160, 160) on a 320 by 568 view with 640
  // by 1136 pixels, py is 256 and fh 516. A 1920 by 1080 aperture gives y2 about 568.9, so the
  // result is about (0.496, 0.5).
  if (fw / fh > ah / aw) {
    const double y2 = aw * (fw / ah);
    result = {(py + (y2 - fh) / 2) / y2, (fw - px) / fw};
  } else {
    // Here the picture fills the height and its sides are cropped. The same touch with a 640 by
    // 480 aperture gives x2 = 387, so y is 1 - (160 + 33.5) / 387 = 0.5 and x is 256 / 516, about
    // 0.496.
    const double x2 = ah * (fh / aw);
    result = {py / fh, 1 - (px + (x2 - fw) / 2) / x2};
  }
  return result;
}

std::shared_ptr<const kit::Image> PWTakePictureViewController::squareImageFromCapture(const kit::Image& image) {
  const kit::Size size = image.size();
  if (size.width <= 0) return nullptr;
  const double ratio = size.height > 0 ? size.width / size.height : 1;
  // Smaller pictures are not enlarged. A 2448 by 3264 shot has ratio 0.75 and becomes 1200 by
  // 1600; an 800 by 600 one keeps its size.
  const double width = std::min(size.width, kMaxPictureWidth);
  const double height = std::round(width / ratio);
  kit::GraphicsContext canvas({width, height}, false, 1);
  canvas.drawImage(image, {0, 0, width, height});
  return canvas.makeImage();
}

std::shared_ptr<const kit::Image> PWTakePictureViewController::mirroredImage(const kit::Image& image) {
  const kit::Size size = image.size();
  kit::GraphicsContext canvas(size, false, image.scale());
  // The shift must go with the flip: scaling by -1 alone would draw the picture to the left of the
  // canvas. Together they send x to width - x, so in a 1200 wide picture column 300 lands at 900.
  canvas.translate(size.width, 0);
  canvas.scaleBy(-1, 1);
  canvas.drawImage(image, {0, 0, size.width, size.height});
  return canvas.makeImage();
}

void PWTakePictureViewController::cameraButtonPressed() {
  // Without a session no shot can be taken; the page stays usable.
  if (!captureManager_ || !captureManager_->session()) return;
  // Blocks a second shot, and leaving by the back button, while this one is outstanding. The main
  // queue block below turns it on again whether the shot succeeded or not.
  view()->setUserInteractionEnabled(false);
  auto input = captureManager_->videoInput();
  // Read before the shot, on the calling side, so the callback on the capture queue need not touch
  // the page's manager.
  const bool front = input && input->device() && input->device()->position() == kit::CaptureDevicePosition::Front;
  auto weak = weakSelf<PWTakePictureViewController>();
  // The shot is outstanding work until its picture reaches the main queue: a host that waits for
  // the requests in flight before it calls the screen settled waits for the shot too.
  lq::requests::began();
  // Runs on the capture queue: the picture is made there, the interface is touched on the main queue.
  captureManager_->captureImageWithCompletionBlock(
      [weak, front](std::shared_ptr<const kit::Image> image, std::optional<kit::Error>) {
        // Stays null if the capture, the scaling or the encoding fails; the page then just becomes
        // usable again and hands nothing on.
        std::shared_ptr<const kit::Image> picture;
        if (image) {
          auto scaled = squareImageFromCapture(*image);
          if (scaled && front) scaled = mirroredImage(*scaled);
          auto jpeg = scaled ? kit::jpegRepresentation(*scaled, kJpegQuality) : std::nullopt;
          // Decoded again from the JPEG, so the receiver gets the picture with its compression
          // already applied.
          if (jpeg) picture = kit::Image::imageWithData(*jpeg);
        }
        kit::RunLoop::main().post([weak, picture] {
          // Comes before the page test so that the count begun at the press is balanced even when
          // the page is gone.
          lq::requests::ended();
          auto page = weak.lock();
          if (!page) return;
          if (picture) page->handOn(picture);
          if (auto v = page->viewIfLoaded()) v->setUserInteractionEnabled(true);
        });
      });
}

// When adding to a post, the delegate gets the picture right after the dismissal is started, not
// once it has ended, and gets it even without a navigation controller. Otherwise this page stays
// beneath the pushed one.
void PWTakePictureViewController::handOn(const std::shared_ptr<const kit::Image>& picture) {
  auto nav = navigationController();
  if (isAdd_) {
    if (nav) nav->dismissViewControllerAnimated(true, [] {});
    if (auto d = delegate()) d->didTokenPickure(picture);
    return;
  }
  pushVC(VZRoutes::newPost(1, {picture}, store_id_, store_name_));
}

// As a tab's root page it first brings back the tab bar and the previous tab, so that these are in
// place behind the closing page.
void PWTakePictureViewController::backButtonPressed() {
  if (isRootController_) {
    VZRoutes::hidesTabBar(false, true);
    VZRoutes::selectPreviousTab();
  }
  if (auto nav = navigationController())
    nav->dismissViewControllerAnimated(true);
  else
    dismissViewControllerAnimated(true);
}

void PWTakePictureViewController::orientationDidChange(const kit::Notification&) {
  // The notification carries no angle, so the device is asked. The angle is absolute: repeated
  // notifications for one orientation set the same transform and do not add up.
  const double angle = turnFor(kit::Device::current().orientation());
  for (const auto& button : cameraBtnSet_) {
    // A null entry ends the loop, so buttons listed after it would not turn.
    if (!button) break;
    button->layer()->setAnchorPoint({0.5, 0.5});
    kit::View::animateWithDuration(kTurnDuration,
                                   [button, angle] { button->setTransform(kit::AffineTransform::rotation(angle)); });
  }
}

// Null when there is no key window or its screenshot could not be made.
std::shared_ptr<const kit::Image> PWTakePictureViewController::bgimage() const {
  auto window = kit::Window::keyWindow();
  auto shot = window ? rn_screenshot(*window) : nullptr;
  return shot ? lq::applyBlur(*shot, 1, kit::Color::white(0.2, 0.88), 1) : nullptr;
}

// True tells the manager that the report was taken; the base class answers false for one that is
// not implemented.
bool PWTakePictureViewController::captureManagerDidFailWithError(PWCaptureManager&, const kit::Error&) {
  return true;
}

bool PWTakePictureViewController::captureManagerDidCapturedImage(PWCaptureManager&,
                                                                 const std::shared_ptr<const kit::Image>&) {
  return true;
}
