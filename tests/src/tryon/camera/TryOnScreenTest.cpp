// The try-on camera screen, headless: set-up, the camera-access notice, the mode panel, the picker,
// the shutter and the frames that reach it through the capture stand-in.
#include <gtest/gtest.h>

#include "common/SDKCallLog.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/capture/CaptureSource.h"
#include "kit/capture/CaptureStillImageOutput.h"
#include "kit/capture/CaptureVideoPreviewLayer.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/media/SystemSound.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "support/SyntheticHand.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tryon/camera/CameraStartView.h"
#include "tryon/camera/VZCameraDesignLists.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tryon/camera/VZCameraViewController.h"
#include "tryon/camera/VZMenuView.h"
#include "tryon/camera/WaitingIndicatorView.h"
#include "tryon/pipeline/VZTryOnFrameLoop.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/camera/VZToolView.h"

namespace {

class TryOnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::CaptureDevice::Config c;
    c.position = kit::CaptureDevicePosition::Back;
    c.makeSource = [this](kit::Size, kit::Error*) { return source; };
    kit::CaptureDevice::setDevicesForTests({c});
  }
  // The camera is stopped first, so it does not go on delivering while the window goes away. A
  // screen opened with access denied has no camera controller, hence the check.
  void TearDown() override {
    if (screen && screen->cameraController()) screen->cameraController()->stop();
    if (window) window->setHidden(true);
  }

  // Opens the screen; with `settle` the opening shutter has left, so touches reach the screen.
  void open(kit::AuthorizationStatus access = kit::AuthorizationStatus::Authorized, bool settle = true) {
    // The status must be in place before the screen is made, because it decides whether the screen
    // gets a camera controller or the notice.
    kit::CaptureDevice::setAuthorizationStatusForTests(access);
    screen = kit::make<VZCameraMainViewController>();
    screen->init();
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(screen);
    window = lqtest::keyWindow(nav);
    window->layoutIfNeeded();
    if (settle) lqtest::clock().advance(1.81);
  }

  // The clone gives the image pixels of its own, so a caller may pass a temporary or push the same
  // Mat again and again.
  bool push(const cv::Mat& frame) { return source->push(*kit::imageFromMat(frame.clone())); }

  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<VZCameraMainViewController> screen;
  std::shared_ptr<kit::Window> window;
};

TEST_F(TryOnScreenTest, OpensWithTheCameraRunningUnderHeaderAndMenu) {
  // The counter has to exist before open(), since the notification is posted while the screen
  // opens.
  lqtest::NotificationCounter guide("kGuideDidFinish");
  open(kit::AuthorizationStatus::Authorized, false);
  ASSERT_TRUE(screen->cameraController());
  EXPECT_TRUE(screen->cameraController()->session()->isRunning());
  // The three areas stack without a gap: a 44 point header, 500 of preview from y 44, and 123 of
  // menu from y 544, ending at 667. The picker waits at y 667, just past the bottom edge.
  EXPECT_EQ(screen->cameraController()->preview()->frame(), (kit::Rect{0, 44, 375, 500}));
  EXPECT_EQ(screen->topView()->frame(), (kit::Rect{0, 0, 375, 44}));
  EXPECT_EQ(screen->menuView()->frame(), (kit::Rect{0, 544, 375, 123}));
  EXPECT_EQ(screen->nailsSelectView()->frame(), (kit::Rect{0, 667, 375, 159}));
  EXPECT_TRUE(screen->nailsSelectView()->isHidden());
  EXPECT_EQ(screen->waitingIndicator()->center(), (kit::Point{187.5, 293.5}));
  EXPECT_GT(screen->designLists()->NameArray_2d.size(), 0u) << "the seeded library";
  EXPECT_EQ(screen->nailsSelectView()->getNailsCountInToolView(), (int64_t)screen->designLists()->NameArray_2d.size());
  EXPECT_TRUE(screen->gifBackView()->image()) << "the first design's background";
  EXPECT_TRUE(screen->cameraController()->m_glView());
  EXPECT_EQ(guide.count, 1);
  auto calls = SDKCallLog::shared().callsOf("MobClick");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().arguments, std::vector<std::string>{"进入拍照页面"});

  EXPECT_TRUE(screen->cameraStartAnimationView()->superview()) << "the shutter covers the screen";
  lqtest::clock().advance(1.81);
  EXPECT_FALSE(screen->cameraStartAnimationView()->superview());
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*screen->view(), {"甲漆坊"}));
}

TEST_F(TryOnScreenTest, RefusedCameraShowsTheNoticeAgainOnTheShutter) {
  open(kit::AuthorizationStatus::Denied);
  EXPECT_FALSE(screen->cameraController());
  auto notice = screen->infoNoticeView();
  ASSERT_TRUE(notice);
  // Centred across the screen: (375 - 244) / 2 = 65.5.
  EXPECT_EQ(notice->frame(), (kit::Rect{65.5, 292, 244, 139}));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*notice, {"无法启动相机", "请为甲漆坊开放相机权限", "（打开）", "去设置"}));

  // Both schemes are registered so that the URL of either case counts as one that can be opened.
  kit::Application::sharedApplication().setInstalledSchemesForTests({"prefs", "app-settings"});
  // The button is found as the notice's last subview, so a view added after it would make this
  // cast fail.
  auto settings = std::dynamic_pointer_cast<kit::Button>(notice->subviews().back());
  ASSERT_TRUE(settings);
  struct Case {
    const char* version;
    std::string opened;
  } cases[] = {{"7.1", "prefs:root=PRIVACY"}, {"8.0", kit::kApplicationOpenSettingsURLString}};
  // Each round needs the notice visible at its start: the settings tap hides it, and the shutter
  // tap at the end of the round brings it back for the next version.
  for (const auto& c : cases) {
    kit::Device::current().setSystemVersionForTests(c.version);
    kit::input::tap(settings);
    EXPECT_TRUE(notice->isHidden());
    ASSERT_FALSE(kit::Application::sharedApplication().openedURLsForTests().empty());
    EXPECT_EQ(kit::Application::sharedApplication().openedURLsForTests().back(), c.opened) << c.version;
    kit::input::tap(screen->menuView()->centerActionBtn());
    EXPECT_FALSE(notice->isHidden()) << "the shutter shows the notice again";
    EXPECT_TRUE(screen->waitingIndicator()->isHidden());
  }
  // The third part does not count: the result fits 10 * 10000 + 3 * 100, not 100301.
  EXPECT_EQ(VZCameraMainViewController::versionNumberOf("10.3.1"), 100300);
}

TEST_F(TryOnScreenTest, UndecidedAccessMakesTheCamera) {
  open(kit::AuthorizationStatus::NotDetermined);
  // An undecided status is treated like a granted one here: only a refusal, as in the test above,
  // leaves the screen without a controller.
  EXPECT_TRUE(screen->cameraController());
  EXPECT_FALSE(screen->infoNoticeView());
}

TEST_F(TryOnScreenTest, ModePanelSwitchesRecognitionWithAThreeSecondMessage) {
  open();
  auto sw = screen->switchAutoBtn();
  kit::input::tap(sw);
  EXPECT_FALSE(screen->switchAutoView()->isHidden());
  // The highlight colour marks the mode in force, so this also shows that the screen starts in
  // automatic recognition.
  EXPECT_EQ(screen->openBtn()->titleColorForState(kit::ControlStateNormal), colorWithHex(0xC551DF));
  kit::input::tap(screen->closeBtn());
  EXPECT_TRUE(screen->switchAutoView()->isHidden());
  EXPECT_FALSE(screen->isAuto());
  ASSERT_TRUE(screen->showAlertView());
  EXPECT_EQ(screen->showAlertView()->message(), "已切换到手动识别\n单击手部试甲");
  lqtest::clock().advance(3.01);
  // The message must be gone by now, or the later check that no message appears would see this
  // one.
  EXPECT_FALSE(screen->showAlertView()) << "closed by itself";

  kit::input::tap(sw);
  EXPECT_EQ(screen->closeBtn()->titleColorForState(kit::ControlStateNormal), colorWithHex(0xC551DF));
  EXPECT_EQ(screen->openBtn()->titleColorForState(kit::ControlStateNormal), kit::Color::whiteColor());
  kit::input::tap(screen->closeBtn());
  EXPECT_FALSE(screen->showAlertView()) << "already manual: no message";
  // Choosing a mode has just closed the panel, so the first tap opens it and the second closes it.
  kit::input::tap(sw);
  kit::input::tap(sw);
  EXPECT_TRUE(screen->switchAutoView()->isHidden()) << "the button opens and closes the panel";
}

TEST_F(TryOnScreenTest, PickerSlidesInAndOutAndChoosesDesigns) {
  open();
  auto picker = screen->nailsSelectView();
  kit::input::tap(screen->menuView()->leftActionBtn());
  EXPECT_FALSE(picker->isHidden());
  // 667 - 159 = 508, the picker's full height above the bottom edge. The frame holds its final
  // value at once, although the slide is still running.
  EXPECT_EQ(picker->frame().origin.y, 508);
  lqtest::clock().advance(0.31);
  screen->onCameraAlbumButtonClick();  // the shown bar lies over the menu's button
  EXPECT_EQ(picker->frame().origin.y, 667);
  EXPECT_FALSE(picker->isHidden()) << "hidden when the slide ends";
  lqtest::clock().advance(0.31);
  EXPECT_TRUE(picker->isHidden());

  const auto count = picker->getNailsCountInToolView();
  // Index 1 is chosen below, so the library needs at least two designs.
  ASSERT_GE(count, 2);
  auto before = screen->gifBackView()->image();
  screen->didClickItemAtIndex(1);
  EXPECT_EQ(screen->nailIndex_2d(), 1);
  EXPECT_NE(screen->gifBackView()->image(), before);
  // Indices start at 0, so count itself is the first one past the end.
  screen->didClickItemAtIndex(count);
  EXPECT_EQ(screen->nailIndex_2d(), 1) << "an index outside the list changes nothing";

  // A shake plays the sound and picks one of the designs.
  screen->motionBegan(kit::EventSubtype::MotionShake, nullptr);
  screen->motionEnded(kit::EventSubtype::MotionShake, nullptr);
  EXPECT_EQ(kit::systemSoundPlaysForTests().size(), 1u);
  // Which design a shake picks is not fixed, so only its upper bound is checked.
  EXPECT_LT(screen->nailIndex_2d(), count);
  // Design 1 was chosen by calling the screen directly and the shake also bypasses the picker, so
  // its own selection never moved from 0.
  EXPECT_EQ(picker->selectedIndex(), 0) << "the picker's highlight stays";
}

TEST_F(TryOnScreenTest, FramesFromTheCameraShowTheHintOnceAndHideItThreeSecondsLater) {
  open();
  auto hand = lqtest::SyntheticHand::generate({});
  ASSERT_TRUE(push(hand.frame));
  // The frame is not handled within push(), so the test waits for the text before it reads the
  // label.
  ASSERT_TRUE(lqtest::runUntil([&] { return !screen->textLbl()->text().empty(); }));
  const std::string hint = screen->textLbl()->text();
  EXPECT_FALSE(screen->textLbl()->isHidden());
  lqtest::clock().advance(2.9);
  EXPECT_FALSE(screen->textLbl()->isHidden());
  // 2.9 + 0.2 = 3.1 seconds, just past the three the hint stays.
  lqtest::clock().advance(0.2);
  lqtest::runUntil([&] { return screen->textLbl()->isHidden(); }, 1);
  EXPECT_TRUE(screen->textLbl()->isHidden());
  EXPECT_EQ(screen->textLbl()->frame().origin.y, 544 - 48 - 15);
}

TEST_F(TryOnScreenTest, TheHandShowsThroughEveryDesignsBackground) {
  open();
  const auto hand = lqtest::SyntheticHand::generate({});
  auto layer = screen->cameraController()->captureVideoPreviewLayer();
  ASSERT_TRUE(layer);
  // Another frame goes in on each turn until the preview layer has contents. None is pushed
  // afterwards, which keeps the camera picture the same for all the counts below.
  ASSERT_TRUE(lqtest::runUntil([&] {
    push(hand.frame);
    return layer->contents() != nullptr;
  }));
  // The hand's pixels in the whole camera area of the drawn screen, and in its middle (40 points
  // in from each side), where a background leaves the camera picture as it is.
  const cv::Rect area(0, 44, 375, 500), middle(40, 84, 295, 420);
  // Counts the pixels close to the hand's skin colour: first in the whole camera area, second in
  // its middle. A failed render gives two zeros, which the check on the bare count turns into a
  // failure.
  auto skinPixels = [&] {
    window->layoutIfNeeded();
    // Scale 1 makes one pixel per point, so the rectangles given in points index the matrix
    // directly.
    auto picture = kit::Renderer::render(*screen->view(), 1, true);
    std::pair<int, int> count{0, 0};
    if (!picture) return count;
    const cv::Mat m = kit::matOf(*picture);
    for (int y = area.y; y < area.br().y; ++y)
      for (int x = area.x; x < area.br().x; ++x) {
        const cv::Vec4b p = m.at<cv::Vec4b>(y, x);
        bool skin = true;
        // Blue, green and red may each differ by up to 16; alpha is not compared.
        for (int c = 0; c < 3; ++c) skin = skin && std::abs(p[c] - hand.skinBgr[c]) <= 16;
        count.first += skin;
        count.second += skin && middle.contains({x, y});
      }
    return count;
  };
  // Counting without the background gives the baseline that each design is measured against.
  screen->gifBackView()->setHidden(true);
  const auto bare = skinPixels();
  // 375 * 500 / 50 = 3750, so more than a fiftieth of the area must show skin before the
  // comparisons mean anything.
  ASSERT_GT(bare.second, area.area() / 50) << "the camera shows the hand";
  screen->gifBackView()->setHidden(false);
  const auto& names = screen->designLists()->NameArray_2d;
  ASSERT_FALSE(names.empty());
  for (size_t i = 0; i < names.size(); ++i) {
    screen->didClickItemAtIndex(static_cast<int64_t>(i));
    ASSERT_TRUE(screen->gifBackView()->image()) << names[i][1] << ": its background";
    const auto shown = skinPixels();
    // The middle must match to the pixel, whereas the whole area may lose skin at the borders as
    // long as more than half remains.
    EXPECT_EQ(shown.second, bare.second) << names[i][1] << ": the background covers the middle of the picture";
    EXPECT_GT(shown.first, bare.first / 2) << names[i][1] << ": the background hides the hand";
  }
}

TEST_F(TryOnScreenTest, TouchModeSamplesTheTapOnTheNextFrameOnly) {
  open();
  // The first tap opens the mode panel and the second picks manual recognition.
  kit::input::tap(screen->switchAutoBtn());
  kit::input::tap(screen->closeBtn());
  auto camera = screen->cameraController();
  camera->setIsCurrentTouchPointChanged(true);
  // Any value other than 0 would do: it makes the reset checked below visible.
  camera->setLengthofPan(12);
  auto hand = lqtest::SyntheticHand::generate({});
  // The frame only points at hand's pixels, so hand has to outlive the processImage call. The row
  // length comes from the Mat, not from the width.
  BGRAVideoFrame frame{1280, 720, hand.frame.step[0], hand.frame.data};
  // Called directly instead of through the source, so the flags can be read right after it without
  // waiting.
  screen->processImage(frame, nullptr, kit::imageFromMat(hand.frame.clone()));
  // The flag is used up by this frame, so the following one does not sample the same tap again.
  EXPECT_FALSE(camera->isCurrentTouchPointChanged());
  EXPECT_EQ(camera->lengthofPan(), 0) << "the threshold handed to the detection is 0";
}

TEST_F(TryOnScreenTest, FailedShotGivesTouchesBackAndGoodShotStopsTheCamera) {
  open();
  auto camera = screen->cameraController();
  camera->stillImageOutput()->setNextShotForTests({kit::Error{"shot", 1}, std::nullopt, nullptr});
  kit::input::tap(screen->menuView()->centerActionBtn());
  EXPECT_FALSE(screen->waitingIndicator()->isHidden());
  EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
  // The shutter tap switches touches off for the whole screen, and the end of the shot, failed or
  // not, must switch them on again or the screen would stay dead.
  ASSERT_TRUE(lqtest::runUntil([&] { return screen->view()->isUserInteractionEnabled(); }));
  EXPECT_TRUE(screen->waitingIndicator()->isHidden());
  EXPECT_TRUE(camera->session()->isRunning()) << "the preview stays live";
  EXPECT_FALSE(screen->sourceImage());
  lqtest::clock().advance(1.6);  // the tip "操作失败" leaves

  // The scripted failure served one shot only; this one stays pending, with touches off, until the
  // frame pushed below answers it.
  kit::input::tap(screen->menuView()->centerActionBtn());
  EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
  ASSERT_TRUE(push(lqtest::SyntheticHand::generate({}).frame));
  ASSERT_TRUE(lqtest::runUntil([&] { return screen->view()->isUserInteractionEnabled(); }));
  EXPECT_TRUE(screen->sourceImage());
  EXPECT_FALSE(camera->session()->isRunning()) << "stopped before the adjustment page";
}

TEST_F(TryOnScreenTest, StopCameraCoversThePreviewWithTheBlurredFrameUntilStart) {
  open();
  auto camera = screen->cameraController();
  kit::NotificationCenter::defaultCenter().post("stopCamera");
  ASSERT_TRUE(screen->blurView());
  EXPECT_EQ(screen->blurView()->frame(), (kit::Rect{0, 44, 375, 500}));
  auto& views = screen->view()->subviews();
  auto at = [&](const std::shared_ptr<kit::View>& v) {
    return std::find(views.begin(), views.end(), v) - views.begin();
  };
  // Adjacent in the subview order, so the cover hides the preview while the picker still draws
  // over it.
  EXPECT_EQ(at(screen->blurView()) + 1, at(screen->nailsSelectView())) << "just below the picker";
  auto picture = std::dynamic_pointer_cast<kit::ImageView>(screen->blurView()->subviews().front());
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->image()) << "no frame yet: plain black";
  EXPECT_FALSE(camera->session()->isRunning());

  kit::NotificationCenter::defaultCenter().post("startCamera");
  EXPECT_TRUE(camera->session()->isRunning()) << "at once, without waiting for the fade";
  // Held locally because the screen drops its own pointer once the fade ends, and the view's
  // removal is checked after that.
  auto blur = screen->blurView();
  lqtest::clock().advance(1.01);
  EXPECT_FALSE(blur->superview());
  EXPECT_FALSE(screen->blurView());

  // With a frame, the next stop shows it blurred and turned upright.
  ASSERT_TRUE(push(lqtest::SyntheticHand::generate({}).frame));
  // The hint text serves as the sign that the frame has been handled, so the next stop has a
  // picture to blur.
  ASSERT_TRUE(lqtest::runUntil([&] { return !screen->textLbl()->text().empty(); }));
  kit::NotificationCenter::defaultCenter().post("stopCamera");
  picture = std::dynamic_pointer_cast<kit::ImageView>(screen->blurView()->subviews().front());
  ASSERT_TRUE(picture && picture->image());
  // The 1280 x 720 landscape frame turned by a quarter.
  EXPECT_EQ(picture->image()->size(), (kit::Size{720, 1280}));
}

}  // namespace
