/*
 * Sets up the views of the try-on screen and answers its mode, shutter, hint and settings
 * controls. viewDidLoad loads the design catalogue first, because the picker and the renderer are
 * filled from it, then adds the camera, the menu and the overlays and registers for the stop and
 * start notifications. With camera access refused, cameraController_ stays null and a notice is
 * shown instead, so later steps check the controller before using it. Timers, buttons and posted
 * tasks reach the screen through weak handles and do nothing once it is gone. Appearing starts the
 * camera and disappearing stops it.
 */
#include "tryon/camera/VZCameraMainViewController.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/media/SystemSound.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/views/SwipeGestureRecognizer.h"
#include "tryon/camera/CameraStartView.h"
#include "tryon/camera/VZCameraDesignLists.h"
#include "tryon/camera/VZCameraViewController.h"
#include "tryon/camera/VZMenuView.h"
#include "tryon/camera/WaitingIndicatorView.h"
#include "tryon/designs/VZNailItem.h"
#include "tryon/pipeline/EAGLView.h"
#include "tryon/pipeline/VZTryOnFrameLoop.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/camera/VZToolView.h"
#include "umeng/MobClick.h"
#include "vision/HandModel.h"

namespace {

// Gives null when the bundle has no such PNG, so a caller must be ready for a missing picture.
kit::ImagePtr resourcePicture(const std::string& name) {
  auto path = kit::Bundle::main().pathForResource(name, "png");
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

// Any status other than these two, including one the person has not decided yet, counts as not
// refused, so createCamera goes on to build the camera.
bool cameraRefused() {
  const auto status = kit::CaptureDevice::authorizationStatusForMediaType(kit::kMediaTypeVideo);
  return status == kit::AuthorizationStatus::Restricted || status == kit::AuthorizationStatus::Denied;
}

}  // namespace

VZCameraMainViewController::~VZCameraMainViewController() {
  // The timer callbacks hold weak handles, so a pending timer does not keep the screen alive and
  // this destructor can run before it fires.
  if (textTimer_) textTimer_->invalidate();
  if (alertTimer_) alertTimer_->invalidate();
  // The message would otherwise wait forever for the timer that closes it.
  if (showAlertView_) showAlertView_->dismissWithClickedButtonIndex(0, false);
}

void VZCameraMainViewController::init() {
  initWithShowBackButton(false);
}

// The preview is a 3:4 portrait area under the header. On a view 375 points wide it is 500 high
// and spans y from 44 to 544.
kit::Rect VZCameraMainViewController::cameraArea() {
  const double w = view()->bounds().size.width;
  return {0, kHeaderHeight, w, w * 4 / 3};
}

// Takes whatever the header and the 3:4 preview leave at the bottom. A 375 x 667 view gives a top
// of 500 + 44 = 544 and a height of 123. The top repeats the sum in cameraArea, so the two must
// change together.
kit::Rect VZCameraMainViewController::menuFrame() {
  const kit::Size size = view()->bounds().size;
  const double top = size.width * 4 / 3 + kHeaderHeight;
  return {0, top, size.width, size.height - top};
}

void VZCameraMainViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  view()->setBackgroundColor(colorWithHex(0x08000C));
  localIdArray_.clear();
  // readFile appends the stale designs to this array, so it is emptied before the call.
  deleteStyleArray_.clear();
  nailIndex_2d_ = nailIndex_3d_ = 0;
  maskView_ = kit::make<kit::ImageView>();
  maskView_->initWithFrame({});
  // Must come before initialNailsSelectView, which dereferences designLists_; readFile is what
  // creates it.
  readFile();
  initialHeaderView();
  createCamera();
  initialMenuView();
  initialNailsSelectView();
  createWaitingIndicatorView();

  cameraStartAnimationView_ = kit::make<CameraStartView>();
  cameraStartAnimationView_->initWithFrame(view()->frame(), resourcePicture("camera_left"),
                                           resourcePicture("camera_right"));
  const VZCameraDesignLists& lists = *designLists_;
  // The catalogue may hold no 2D design, and front() on an empty list is undefined. The 3D list is
  // checked separately below, since a library can have 2D designs without any 3D one; an empty
  // path list is then passed.
  if (cameraController_ && !lists.nailsTextureName_2d.empty()) {
    cameraController_->GLInitWithTextureArray2D(
        lists.nailsTextureName_2d.front(),
        lists.nailsTextureName_3d.empty() ? std::vector<std::string>{} : lists.nailsTextureName_3d.front());
    paintWith(lists.nailsTextureName_2d.front());
  }
  buildFrameLoop();

  auto weak = weakSelf<VZCameraMainViewController>();
  kit::NotificationCenter::defaultCenter().addObserver(this, "stopCamera", [weak](const kit::Notification&) {
    if (auto screen = weak.lock()) screen->stopCamera();
  });
  kit::NotificationCenter::defaultCenter().addObserver(this, "startCamera", [weak](const kit::Notification&) {
    if (auto screen = weak.lock()) screen->startCamera();
  });

  nailItemNumber_ = 0;
  kit::Application::sharedApplication().setApplicationSupportsShakeToEdit(true);
  // Shake events go to the first responder, so without this the motion handlers would not be
  // reached.
  becomeFirstResponder();
  if (auto path = kit::Bundle::main().pathForResource("shake", "mp3"))
    kit::audioServicesCreateSystemSoundID(*path, &soundID_);

  const kit::Rect area = cameraArea();
  maskView_->setFrame(area);
  gifBackView_ = kit::make<kit::ImageView>();
  gifBackView_->initWithFrame({0, kHeaderHeight, area.size.width, area.size.height});
  gifBackView_->setUserInteractionEnabled(true);
  if (!lists.backGdArray_Gif.empty())
    gifBackView_->setImage(kit::Image::imageWithContentsOfFile(lists.backGdArray_Gif.front()[0]));
  // The mask goes under the GL view when there is one, and the background picture goes on top of
  // both. Without a camera neither is added to the screen, though both objects exist for later
  // use.
  if (cameraController_) {
    auto cameraView = cameraController_->view();
    if (auto gl = cameraController_->m_glView())
      cameraView->insertSubviewBelow(maskView_, gl);
    else
      cameraView->addSubview(maskView_);
    cameraView->addSubview(gifBackView_);
  }
}

// Leaves cameraController_ null when access is refused. Otherwise it hides an earlier notice, then
// configures the controller before attaching it to this screen over cameraArea.
void VZCameraMainViewController::createCamera() {
  if (cameraRefused()) {
    createInfoNoticeView();
    return;
  }
  if (infoNoticeView_) infoNoticeView_->setHidden(true);
  cameraController_ = kit::make<VZCameraViewController>();
  cameraController_->initWithQuality(3, 0);
  auto weak = weakSelf<VZCameraMainViewController>();
  for (unsigned direction : {kit::SwipeDirectionRight, kit::SwipeDirectionLeft}) {
    auto swipe = kit::make<kit::SwipeGestureRecognizer>();
    swipe->initWithTarget(this, [weak](kit::GestureRecognizer& r) {
      if (auto screen = weak.lock()) screen->onSwipeGesture(r);
    });
    swipe->setDirection(direction);
    cameraController_->view()->addGestureRecognizer(swipe);
  }
  cameraController_->setDelegate(self<VZCameraMainViewController>());
  cameraController_->setFixOrientationAfterCapture(false);
  cameraController_->attachToViewController(self<VZCameraMainViewController>(), cameraArea());
  cameraController_->setOnDeviceChange([](VZCameraViewController&, const std::shared_ptr<kit::CaptureDevice>&) {});
  // A camera that gives no frame that can be read (every picture of its source unreadable or past
  // the picture limit, a device that does not open) leaves the preview black: the person is told
  // that the camera cannot make out a picture, for as long as none comes.
  cameraController_->setOnError([weak](VZCameraViewController&, const kit::Error&) {
    // The hint changes views, so it is handed to the main run loop instead of being shown from
    // within the error callback.
    kit::RunLoop::main().post([weak] {
      if (auto screen = weak.lock()) screen->showHint(kUnreadableHint, true);
    });
  });
}

void VZCameraMainViewController::initialHeaderView() {
  const double w = view()->bounds().size.width;
  topView_ = kit::make<VZHeaderView>();
  topView_->initWithFrameBlockHelp({0, 0, w, kHeaderHeight}, "甲漆坊", [] {});
  view()->addSubview(topView_);
  auto weak = weakSelf<VZCameraMainViewController>();
  // Turns a member function into a button action that holds the screen weakly. The buttons belong
  // to the screen, so a strong handle here would form a cycle and the screen would never be
  // destroyed.
  auto target = [weak](void (VZCameraMainViewController::*action)()) {
    return [weak, action] {
      if (auto screen = weak.lock()) ((*screen).*action)();
    };
  };
  switchAutoBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  switchAutoBtn_->setFrame({10, 7, 60, 30});
  switchAutoBtn_->setImage(kit::Image::imageNamed("automaticBtn"), kit::ControlStateNormal);
  switchAutoBtn_->setImageEdgeInsets({5, 16, 6, 20});
  switchAutoBtn_->addTarget(this, target(&VZCameraMainViewController::pressSwitchBtn), kit::ControlEventTouchUpInside);
  topView_->addSubview(switchAutoBtn_);

  const double s = kit::Screen::main().bounds().size.width;
  switchAutoView_ = kit::make<kit::View>();
  // The panel starts at x = 80, clear of the mode button, which ends at 70. The frames of its two
  // buttons are relative to the panel: on a 375-point screen openBtn_ lies at 37.5 in the panel,
  // which is 117.5 in the header.
  switchAutoView_->initWithFrame({80, 0, w - 80, kHeaderHeight});
  switchAutoView_->setBackgroundColor(colorWithHex(0x08000C));
  switchAutoView_->setHidden(true);
  topView_->addSubview(switchAutoView_);
  openBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  openBtn_->setFrame({s / 2 - 150, 7, 60, 30});
  openBtn_->setTitle(std::string("自动"), kit::ControlStateNormal);
  openBtn_->titleLabel()->setFont(kit::Font::system(15));
  openBtn_->addTarget(this, target(&VZCameraMainViewController::pressOpenBtn), kit::ControlEventTouchUpInside);
  switchAutoView_->addSubview(openBtn_);
  closeBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  closeBtn_->setFrame({s / 2 - 70, 7, 60, 30});
  closeBtn_->setTitle(std::string("手动"), kit::ControlStateNormal);
  closeBtn_->titleLabel()->setFont(kit::Font::boldSystem(15));
  closeBtn_->addTarget(this, target(&VZCameraMainViewController::pressCloseBtn), kit::ControlEventTouchUpInside);
  switchAutoView_->addSubview(closeBtn_);
  // True means that the panel is closed and the next press of the mode button opens it.
  isSwitch_ = true;
  isAuto_ = true;
}

void VZCameraMainViewController::initialMenuView() {
  auto weak = weakSelf<VZCameraMainViewController>();
  menuView_ = kit::make<VZMenuView>();
  menuView_->initWithFrame(
      menuFrame(),
      [weak](kit::Button&) {
        auto screen = weak.lock();
        if (!screen) return;
        // Access is checked again at each shutter press, because the person can change it in the
        // system settings while the screen exists. The controller is still checked afterwards,
        // since it is null if access was refused when createCamera ran.
        if (cameraRefused()) {
          screen->createInfoNoticeView();
          return;
        }
        if (screen->infoNoticeView_) screen->infoNoticeView_->setHidden(true);
        if (screen->cameraController_) screen->snapButtonPressed();
      },
      [weak](kit::Button&) {
        if (auto screen = weak.lock()) screen->onCameraAlbumButtonClick();
      },
      [weak](kit::Button&) {
        if (auto screen = weak.lock()) screen->onCameraBackButtonClick();
      });
  view()->addSubview(menuView_);
}

void VZCameraMainViewController::initialNailsSelectView() {
  const kit::Size size = view()->bounds().size;
  nailsSelectView_ = kit::make<VZToolView>();
  // Starts just below the bottom edge as well as hidden, so that it can slide up into view.
  nailsSelectView_->initWithFrame({0, size.height, size.width, 159}, 0);
  nailsSelectView_->setHidden(true);
  nailsSelectView_->setDelegate(self<VZCameraMainViewController>());
  nailsSelectView_->setDataSource(designLists_->NameArray_2d, 0);
  view()->addSubview(nailsSelectView_);
}

void VZCameraMainViewController::createWaitingIndicatorView() {
  const kit::Size size = view()->bounds().size;
  waitingIndicator_ = kit::make<WaitingIndicatorView>();
  waitingIndicator_->initWithFrame({(size.width - 102) / 2, (size.height - 102) / 2, 102, 102});
  // Overrides the position given by the frame above and keeps its size: the overlay sits 40 points
  // above the middle, at y = 293.5 on a 667-point view.
  waitingIndicator_->setCenter({size.width / 2, size.height / 2 - 40});
  waitingIndicator_->setHidden(true);
  view()->addSubview(waitingIndicator_);
}

void VZCameraMainViewController::createInfoNoticeView() {
  const kit::Size size = view()->bounds().size;
  // The notice is built once and reused. Later calls only unhide it and add it to the view again,
  // so calling this while it is already visible creates no second one.
  if (!infoNoticeView_) {
    infoNoticeView_ = kit::make<kit::View>();
    infoNoticeView_->initWithFrame({(size.width - 244) / 2, size.height - 375, 244, 139});
    infoNoticeView_->setBackgroundColor(colorWithHex(0x191719, 0.9f));
    auto title = kit::make<kit::Label>();
    title->initWithFrame({0, 19, 244, 22});
    title->setText("无法启动相机");
    title->setTextAlignment(kit::TextAlignment::Center);
    title->setFont(kit::Font::system(15));
    title->setTextColor(kit::Color::whiteColor());
    infoNoticeView_->addSubview(title);
    auto message = kit::make<kit::Label>();
    // Three lines of 13-point text need about 57 points, more than 50: the label starts 3 points
    // higher and reaches down to the button, so none of them is cut.
    message->initWithFrame({0, 37, 244, 57});
    message->setText("请为甲漆坊开放相机权限：\n手机设置－隐私－相机－甲漆坊\n（打开）");
    message->setTextAlignment(kit::TextAlignment::Center);
    message->setNumberOfLines(0);
    message->setFont(kit::Font::system(13));
    message->setTextColor(colorWithHex(0xACAAAD));
    infoNoticeView_->addSubview(message);
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({0, 139 - 45, 244, 45});
    button->setBackgroundColor(colorWithHex(0xBD3FF8));
    button->setTitle(std::string("去设置"), kit::ControlStateNormal);
    button->titleLabel()->setFont(kit::Font::system(16));
    auto weak = weakSelf<VZCameraMainViewController>();
    button->addTarget(
        this,
        [weak] {
          if (auto screen = weak.lock()) screen->goEditBtnClick();
        },
        kit::ControlEventTouchUpInside);
    infoNoticeView_->addSubview(button);
  }
  infoNoticeView_->setHidden(false);
  view()->addSubview(infoNoticeView_);
}

// Reads the first two dot-separated parts and ignores the rest, so "8.0.2" gives 80000. A missing
// part counts as 0: "9" gives 90000 and an empty text gives 0.
int64_t VZCameraMainViewController::versionNumberOf(const std::string& systemVersion) {
  int64_t parts[2] = {0, 0};
  size_t start = 0;
  for (int i = 0; i < 2 && start <= systemVersion.size(); ++i) {
    const size_t dot = systemVersion.find('.', start);
    parts[i] =
        std::atoll(systemVersion.substr(start, dot == std::string::npos ? std::string::npos : dot - start).c_str());
    if (dot == std::string::npos) break;
    // At most size(), even after a trailing dot: "8." has its dot at 1, so start becomes 2, substr
    // yields an empty text and the minor part is 0.
    start = dot + 1;
  }
  return parts[0] * 10000 + parts[1] * 100;
}

void VZCameraMainViewController::goEditBtnClick() {
  if (infoNoticeView_) infoNoticeView_->setHidden(true);
  auto& app = kit::Application::sharedApplication();
  // The URL constant for an app's own settings page exists from iOS 8 on, hence the limit of
  // 80000; older systems are sent to the privacy settings instead.
  if (versionNumberOf(kit::Device::current().systemVersion()) < 80000) {
    app.openURL("prefs:root=PRIVACY");
  } else if (app.canOpenURL(kit::kApplicationOpenSettingsURLString)) {
    app.openURL(kit::kApplicationOpenSettingsURLString);
  }
}

// Built on first use. It reads the menu's frame, so initialMenuView must have run before.
const std::shared_ptr<kit::Label>& VZCameraMainViewController::textLbl() {
  if (!textLbl_) {
    const double w = view()->bounds().size.width;
    const double s = kit::Screen::main().bounds().size.width;
    textLbl_ = kit::make<kit::Label>();
    textLbl_->initWithFrame({0, 0, w, 30});
    // Placed above the menu, higher on narrow screens. With the menu's top at 544 on a 375-point
    // screen the centre is at 496. The position is measured in this screen's view but used inside
    // the camera's view, which works because viewWillLayoutSubviews makes the two the same size.
    textLbl_->setCenter({w / 2, menuView_->frame().origin.y - (s < 375 ? 80 : 48)});
    textLbl_->setTextColor(colorWithHex(0xE1AEFF));
    textLbl_->setFont(kit::Font::system(14));
    textLbl_->setTextAlignment(kit::TextAlignment::Center);
    textLbl_->setShadowColor(colorWithHex(0x333333));
    textLbl_->setShadowOffset({0.5, 0.5});
    textLbl_->setNumberOfLines(0);
    (cameraController_ ? cameraController_->view() : view())->addSubview(textLbl_);
  }
  return textLbl_;
}

// Overwrites textTimer_ without cancelling the old timer; showHint does that before it calls this.
void VZCameraMainViewController::createTextTimer() {
  auto weak = weakSelf<VZCameraMainViewController>();
  textTimer_ = kit::Timer::scheduled(kHintSeconds, false, [weak](kit::Timer&) {
    if (auto screen = weak.lock()) screen->hiddenTextLbl();
  });
}

void VZCameraMainViewController::hiddenTextLbl() {
  auto weak = weakSelf<VZCameraMainViewController>();
  kit::RunLoop::main().post([weak] {
    auto screen = weak.lock();
    if (screen && screen->textLbl_ && !screen->textLbl_->isHidden()) screen->textLbl_->setHidden(true);
  });
}

void VZCameraMainViewController::showHint(const std::string& text, bool stays) {
  // Without this the previous hint's timer would cut the new one short: a hint shown 2 s after
  // another would vanish after 1 s instead of 3. It also lets a hint that stays outlive an earlier
  // timer.
  if (textTimer_) textTimer_->invalidate();
  if (text.empty()) {
    // No hint for this condition: the last one goes at once.
    if (textLbl_) textLbl_->setHidden(true);
    return;
  }
  if (!stays) createTextTimer();
  textLbl()->setHidden(false);
  textLbl()->setText(text);
}

// pressSwitchBtn calls this each time it toggles the panel. The two mode buttons need not, as they
// close the panel and the colours are renewed when it opens again.
void VZCameraMainViewController::markMode() {
  const kit::Color current = colorWithHex(0xC551DF), other = kit::Color::whiteColor();
  openBtn_->setTitleColor(isAuto_ ? current : other, kit::ControlStateNormal);
  closeBtn_->setTitleColor(isAuto_ ? other : current, kit::ControlStateNormal);
}

void VZCameraMainViewController::pressSwitchBtn() {
  // Uses the flag before flipping it: while it is true the panel is shown and the flag becomes
  // false, and the next press hides the panel again.
  switchAutoView_->setHidden(!isSwitch_);
  isSwitch_ = !isSwitch_;
  markMode();
}

// The button can be pressed only while the panel is open, when isSwitch_ is false, so the flip
// returns it to true to match the panel closed here.
void VZCameraMainViewController::pressOpenBtn() {
  isSwitch_ = !isSwitch_;
  switchAutoView_->setHidden(true);
  switchAutoBtn_->setImage(kit::Image::imageNamed("automaticBtn"), kit::ControlStateNormal);
  // Tested before isAuto_ is set, so choosing the mode already in use closes the panel without a
  // message.
  if (!isAuto_) clickAutoSwitchButton("已切换到自动识别\n直接拍摄手部试甲");
  isAuto_ = true;
}

void VZCameraMainViewController::pressCloseBtn() {
  isSwitch_ = !isSwitch_;
  switchAutoView_->setHidden(true);
  switchAutoBtn_->setImage(kit::Image::imageNamed("manualBtn"), kit::ControlStateNormal);
  if (isAuto_) clickAutoSwitchButton("已切换到手动识别\n单击手部试甲");
  isAuto_ = false;
}

void VZCameraMainViewController::clickAutoSwitchButton(const std::string& message) {
  showAlertView_ = kit::make<kit::AlertView>();
  // The message has no buttons, so it is the timer that closes it.
  showAlertView_->initWithTitle("提示", message, {}, std::nullopt, {});
  auto weak = weakSelf<VZCameraMainViewController>();
  // A timer left from an earlier message would close this one too soon.
  if (alertTimer_) alertTimer_->invalidate();
  alertTimer_ = kit::Timer::scheduled(kAlertSeconds, false, [weak](kit::Timer&) {
    if (auto screen = weak.lock()) screen->performDismiss();
  });
  showAlertView_->show();
}

void VZCameraMainViewController::performDismiss() {
  if (showAlertView_) showAlertView_->dismissWithClickedButtonIndex(0, false);
  // Cleared so that neither a second call nor the destructor dismisses the same message again.
  showAlertView_ = nullptr;
}

void VZCameraMainViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入拍照页面");
  kit::Application::sharedApplication().setStatusBarHidden(true);
  view()->addSubview(cameraStartAnimationView_);
  cameraStartAnimationView_->startAnimation();
  if (cameraController_) cameraController_->start();
  handleHander(pageIndex_ != 0);
  // A count that differs from the catalogue's means the picker shows an outdated list. It is then
  // refilled and the first design chosen, because an old index may point at another design.
  if (nailsSelectView_->getNailsCountInToolView() != static_cast<int64_t>(designLists_->NameArray_2d.size())) {
    nailsSelectView_->setDataSource(designLists_->NameArray_2d, 0);
    onCameraFilterClick(0);
    nailIndex_3d_ = 0;
  }
  // The frames are computed again because the view's bounds can differ from those seen in
  // viewDidLoad.
  topView_->setFrame({0, 0, view()->bounds().size.width, kHeaderHeight});
  menuView_->setFrame(menuFrame());
  nailsSelectView_->collectionView()->reloadData();
}

void VZCameraMainViewController::viewDidAppear(bool animated) {
  VZBaseVC::viewDidAppear(animated);
  kit::NotificationCenter::defaultCenter().post("kGuideDidFinish");
}

void VZCameraMainViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开拍照页面");
  if (cameraController_) cameraController_->stop();
}

void VZCameraMainViewController::viewWillLayoutSubviews() {
  VZBaseVC::viewWillLayoutSubviews();
  // The camera's view is attached at cameraArea but fills the whole screen from the first layout
  // on. The mask, the background picture and the hint inside it rely on this: their frames already
  // include the header's 44 points.
  if (cameraController_) cameraController_->view()->setFrame(view()->bounds());
}
