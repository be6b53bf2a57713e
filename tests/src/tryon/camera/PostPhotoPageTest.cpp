// The post photo page: its bars and buttons by the phone's cameras, focus, the shot handed to a
// post or to a new publish page, the camera switch and the buttons turning with the device.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <opencv2/core.hpp>

#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "kit/capture/CaptureSession.h"
#include "kit/capture/CaptureSource.h"
#include "kit/capture/CaptureStillImageOutput.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Layer.h"
#include "publish/VZPostNewController.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tryon/camera/PWCaptureManager.h"
#include "tryon/camera/PWTakePictureViewController.h"
#include "ui/base/VZTPNVController.h"

namespace {

// Keeps each picture it is handed and answers true. Tests read the vector both to check a
// hand-over and to prove that none took place.
struct Receiver : takePictureDelegate {
  std::vector<kit::ImagePtr> pictures;
  bool didTokenPickure(const kit::ImagePtr& image) override { return pictures.push_back(image), true; }
};

// A picture whose left half is dark and right half light, so a mirror shows.
kit::ImagePtr halves(int w, int h) {
  cv::Mat m(h, w, CV_8UC4, cv::Scalar(20, 20, 20, 255));
  // The light part takes w - w / 2 columns, so an odd width is covered too: width 5 gives 2 dark
  // and 3 light columns.
  m(cv::Rect(w / 2, 0, w - w / 2, h)).setTo(cv::Scalar(230, 230, 230, 255));
  return kit::imageFromMat(m);
}

// fx and fy are fractions from 0 to 1 of the picture's size; multiplying by the size less one
// keeps 1.0 on the last pixel. Channel 1 is green, which serves as brightness because the test
// pictures are grey.
double brightnessAt(const kit::Image& image, double fx, double fy) {
  cv::Mat m = kit::uprightBGRA(image);
  return m.at<cv::Vec4b>(int(fy * (m.rows - 1)), int(fx * (m.cols - 1)))[1];
}

// Runs the page in a real window with fake cameras. A test calls open to present it, acts through
// taps and shoot, and moves the test clock to finish animations before it looks at the result. All
// fake cameras share one source, and shots are prepared on the still output rather than taken from
// frames.
class PostPhotoPageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Tests that use only static methods never call open, so the window may be null.
    if (window) window->setHidden(true);
  }

  kit::CaptureDevice::Config camera(kit::CaptureDevicePosition position, bool flash) {
    kit::CaptureDevice::Config c;
    c.position = position;
    c.hasFlash = flash;
    if (flash) c.flashModes = {kit::CaptureFlashMode::Off, kit::CaptureFlashMode::On, kit::CaptureFlashMode::Auto};
    c.focusPointOfInterestSupported = true;
    c.focusModes = {kit::CaptureFocusMode::AutoFocus, kit::CaptureFocusMode::ContinuousAutoFocus};
    // The lambda captures the fixture and reads `source` when called, so the fixture must outlive
    // every use of the device.
    c.makeSource = [this](kit::Size, kit::Error*) { return source; };
    return c;
  }
  std::vector<kit::CaptureDevice::Config> backAndFront() {
    return {camera(kit::CaptureDevicePosition::Back, true), camera(kit::CaptureDevicePosition::Front, false)};
  }

  // Presents the page as its callers do: wrapped in the turning navigation controller.
  void open(std::vector<kit::CaptureDevice::Config> cameras, bool isAdd = false) {
    // Permission and devices must be in place before the page is presented, because it sets up its
    // camera while it opens.
    kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
    kit::CaptureDevice::setDevicesForTests(cameras);
    root = kit::make<kit::ViewController>();
    root->init();
    window = lqtest::keyWindow(root);
    page = kit::make<PWTakePictureViewController>();
    page->init();
    page->setIsAdd(isAdd);
    // The receiver is set whether or not isAdd is true, so the new-post test can show that it is
    // left alone there.
    page->setDelegate(receiver);
    page->setStore_id(std::string("88"));
    page->setStore_name(std::string("甲漆坊·静安店"));
    nav = kit::make<VZTPNVController>();
    nav->initWithRootViewController(page);
    root->presentViewController(nav, false);
    // Settles the layout, so that frames can be read and taps land as soon as open returns.
    window->layoutIfNeeded();
  }

  // The shutter, the shot delivered as `picture` (none: a failed shot), and the main queue's work.
  void shoot(kit::ImagePtr picture) {
    // The next shot is prepared on the output before the tap, which uses it up. Either a picture
    // or an error is given, never both. The output must exist, so shoot needs a page opened with a
    // back camera.
    auto output = page->captureManager()->stillImageOutput();
    if (picture)
      output->setNextShotForTests({std::nullopt, std::nullopt, picture});
    else
      output->setNextShotForTests({kit::Error{"shot", 1}, std::nullopt, nullptr});
    kit::input::tap(page->shutterButton());
    EXPECT_FALSE(page->view()->isUserInteractionEnabled()) << "no second shot while one is made";
    // Interaction comes back after a failed shot as well as a good one, so this wait serves both
    // cases.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->view()->isUserInteractionEnabled(); }));
    // Gives the closing or pushing of a page time to finish, so callers can check the controllers
    // at once.
    lqtest::clock().advance(0.6);
  }

  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZTPNVController> nav;
  std::shared_ptr<PWTakePictureViewController> page;
  std::shared_ptr<kit::Window> window;
};

// A front camera alone is enough here, although the page itself shows no preview without a back
// camera.
TEST_F(PostPhotoPageTest, HasCameraAsksForAnyVideoDevice) {
  kit::CaptureDevice::setDevicesForTests({});
  EXPECT_FALSE(PWTakePictureViewController::hasCamera());
  kit::CaptureDevice::setDevicesForTests({camera(kit::CaptureDevicePosition::Front, false)});
  EXPECT_TRUE(PWTakePictureViewController::hasCamera());
}

// On the 375 x 667 screen the bottom bar starts at 667 - 52 = 615. The preview runs from 44 to 44
// + 579 = 623, so its last 8 points lie under that bar. The tap area is a square as wide as the
// page, and the shutter is centred at (375 - 52) / 2 = 161.5.
TEST_F(PostPhotoPageTest, PreviewBetweenTheBarsWithTheButtonsTheCamerasAllow) {
  const struct {
    const char* name;
    std::vector<kit::CaptureDevicePosition> positions;
    bool flash;
    bool flashButton, switchShown;
  } cases[] = {
      {"back with flash and front",
       {kit::CaptureDevicePosition::Back, kit::CaptureDevicePosition::Front},
       true,
       true,
       true},
      {"one camera without flash", {kit::CaptureDevicePosition::Back}, false, false, false},
  };
  for (const auto& c : cases) {
    std::vector<kit::CaptureDevice::Config> cameras;
    // Only a back camera ever gets the flash, even when the case asks for one and lists a front
    // camera too.
    for (auto p : c.positions) cameras.push_back(camera(p, c.flash && p == kit::CaptureDevicePosition::Back));
    open(cameras);
    ASSERT_TRUE(page->previewView()) << c.name;
    EXPECT_EQ(page->previewView()->frame(), (kit::Rect{0, 44, 375, 579})) << c.name;
    EXPECT_TRUE(page->captureManager()->session()->isRunning()) << c.name;
    EXPECT_EQ(page->topBar()->frame(), (kit::Rect{0, 0, 375, 44})) << c.name;
    EXPECT_EQ(page->bottomBar()->frame(), (kit::Rect{0, 615, 375, 52})) << c.name;
    EXPECT_EQ(page->tapArea()->frame(), (kit::Rect{0, 44, 375, 375})) << c.name;
    // The two buttons are left out in different ways: without a flash there is no flash button at
    // all, while the switch exists and is hidden.
    EXPECT_EQ(bool(page->flashToggleButton()), c.flashButton) << c.name;
    EXPECT_EQ(!page->cameraToggleButton()->isHidden(), c.switchShown) << c.name;
    // Only the missing flash button lowers the count; a hidden switch stays in the set.
    EXPECT_EQ(page->cameraBtnSet().size(), c.flashButton ? 3u : 2u) << c.name;
    EXPECT_EQ(page->shutterButton()->frame(), (kit::Rect{161.5, 0, 52, 52})) << c.name;
    EXPECT_EQ(page->shutterButton()->superview(), page->bottomBar()) << c.name;
    // The next case opens a new page in a new window, so this one is taken off the screen first.
    window->setHidden(true);
  }
}

// A front camera does not stand in for the back one: there is no preview, and since a running shot
// would switch interaction off, the view staying enabled shows that none began.
TEST_F(PostPhotoPageTest, WithoutABackCameraTheBarsShowAndTheShutterDoesNothing) {
  open({camera(kit::CaptureDevicePosition::Front, false)});
  EXPECT_FALSE(page->previewView());
  EXPECT_TRUE(page->topBar()->superview());
  EXPECT_TRUE(page->bottomBar()->superview());
  kit::input::tap(page->shutterButton());
  EXPECT_TRUE(page->view()->isUserInteractionEnabled());
  EXPECT_TRUE(receiver->pictures.empty());
}

// Only the width is limited and the ratio is kept: 4000 x 3000 shrinks by 0.3 to 1200 x 900, and
// 3000 x 4000 by 0.4 to 1200 x 1600, whose height may exceed 1200. A picture of 800 is not
// enlarged.
TEST_F(PostPhotoPageTest, ShotsAreScaledToAtMost1200Wide) {
  const struct {
    int w, h, outW, outH;
  } cases[] = {{4000, 3000, 1200, 900}, {800, 600, 800, 600}, {3000, 4000, 1200, 1600}};
  for (const auto& c : cases) {
    auto out = PWTakePictureViewController::squareImageFromCapture(*halves(c.w, c.h));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth(), c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(out->pixelHeight(), c.outH) << c.w << "x" << c.h;
    // The points at 10% and 90% of the width lie far from the middle edge, so blur from scaling
    // cannot reach them. The limits 60 and 200 leave room around the drawn values 20 and 230.
    EXPECT_LT(brightnessAt(*out, 0.1, 0.5), 60) << "not cropped, not turned";
    EXPECT_GT(brightnessAt(*out, 0.9, 0.5), 200);
  }
}

// With isAdd true the picture goes to the delegate and the page is dismissed. The failed shot
// comes first, to show that the page stays open and can shoot again.
TEST_F(PostPhotoPageTest, AddingToAPostClosesThePageAndHandsThePictureOver) {
  open(backAndFront(), true);
  EXPECT_EQ(root->presentedViewController(), nav);

  shoot(nullptr);  // a failed shot changes nothing
  EXPECT_TRUE(receiver->pictures.empty());
  EXPECT_EQ(root->presentedViewController(), nav);
  // Makes sure the session is running before the second shot, so the stopped state checked at the
  // end is the work of that shot and the closing.
  page->captureManager()->session()->startRunning();

  shoot(halves(1600, 1200));
  ASSERT_EQ(receiver->pictures.size(), 1u);
  // 1600 is scaled by 0.75 to 1200, and 1200 becomes 900.
  EXPECT_EQ(receiver->pictures[0]->pixelWidth(), 1200);
  EXPECT_EQ(receiver->pictures[0]->pixelHeight(), 900);
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_FALSE(page->captureManager()->session()->isRunning());
}

TEST_F(PostPhotoPageTest, AReceiverThatDoesNotAnswerStillClosesThePage) {
  // Overrides nothing, so the base class's own answer is what the page gets.
  struct Silent : takePictureDelegate {};
  auto silent = std::make_shared<Silent>();
  open(backAndFront(), true);
  // Replaces the receiver set in open; this must come before the shot.
  page->setDelegate(silent);
  shoot(halves(800, 600));
  EXPECT_FALSE(root->presentedViewController());
}

// With isAdd false the page is not dismissed: a publish page is pushed onto the same navigation
// controller, carrying the picture and the shop set in open.
TEST_F(PostPhotoPageTest, ANewPostIsPushedWithThePictureAndTheShop) {
  open(backAndFront(), false);
  shoot(halves(800, 600));
  // The cast gives null when any other controller is on top, so the next line also proves that the
  // push took place.
  auto post = std::dynamic_pointer_cast<VZPostNewController>(nav->topViewController());
  ASSERT_TRUE(post);
  EXPECT_EQ(post->imageFrom(), 1);
  ASSERT_EQ(post->postArray().size(), 1u);
  // 800 is under the 1200 limit, so the picture arrives in its own size.
  EXPECT_EQ(post->postArray()[0]->pixelWidth(), 800);
  EXPECT_EQ(post->store_id(), std::optional<std::string>("88"));
  EXPECT_EQ(post->store_name(), std::optional<std::string>("甲漆坊·静安店"));
  // The delegate was set but must not be told about a picture that goes to a new post.
  EXPECT_TRUE(receiver->pictures.empty());
}

// The switch runs in two steps on the test clock, and the camera is checked only after both. The
// shot then uses the same half-dark picture, so a mirror shows as swapped sides.
TEST_F(PostPhotoPageTest, TheFrontCameraHandsOnTheMirrorImage) {
  open(backAndFront(), true);
  kit::input::tap(page->cameraToggleButton());
  ASSERT_TRUE(page->captureManager()->blurredView()) << "the blur covers the preview during the flip";
  lqtest::clock().advance(0.31);  // the flip
  lqtest::clock().advance(0.31);  // the blur fades while the camera switches
  EXPECT_EQ(page->captureManager()->videoInput()->device()->position(), kit::CaptureDevicePosition::Front);
  // Passes when the preview has no subviews or when the last one is not fully opaque. The size is
  // tested first because back() on an empty list is undefined.
  EXPECT_FALSE(page->captureManager()->previewView()->subviews().size() > 0 &&
               page->captureManager()->previewView()->subviews().back()->alpha() == 1)
      << "the blur has gone";

  shoot(halves(1600, 1200));
  ASSERT_EQ(receiver->pictures.size(), 1u);
  EXPECT_GT(brightnessAt(*receiver->pictures[0], 0.1, 0.5), 200) << "the light half is now on the left";
  EXPECT_LT(brightnessAt(*receiver->pictures[0], 0.9, 0.5), 60);
}

TEST_F(PostPhotoPageTest, TouchToPointOfInterestForTheAspectFilledPreview) {
  // The 1280 x 720 sensor on a 375 x 667 page: the frame is 375 x 615 (the page less 52); its
  // ratio 0.61 is above the aperture's 0.5625, so the sensor's width is cut top and bottom.
  open(backAndFront());
  // y2 is the full height of the picture filling the width: 1280 * 375 / 720 = 666.67. The part
  // hidden above is (666.67 - 615) / 2 = 25.83.
  const double fw = 375, fh = 615, y2 = 1280 * (fw / 720);
  const struct {
    // The touch's y, plus 52 and the hidden 25.83, over 666.67 gives the point's x: 77.83 / 666.67
    // is about 0.117 for the corner, and 277.83 / 666.67 about 0.417 for y 200. The touch's x runs
    // the other way, so 0 gives 1, the middle 0.5 and 375 gives 0.
    kit::Point touch, expected;
  } cases[] = {
      {{0, 0}, {(0 + 52 + (y2 - fh) / 2) / y2, 1}},
      {{187.5, 200}, {(200 + 52 + (y2 - fh) / 2) / y2, 0.5}},
      {{375, 375}, {(375 + 52 + (y2 - fh) / 2) / y2, 0}},
  };
  for (const auto& c : cases) {
    const kit::Point p = page->convertToPointOfInterestFromViewCoordinates(c.touch);
    EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.touch.x << "," << c.touch.y;
    EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.touch.x << "," << c.touch.y;
  }
}

TEST_F(PostPhotoPageTest, TheTallFourInchScreenAddsAFurther44) {
  // Must exist before open, because the window and the page take their size from the screen, and
  // it must last until the point is converted.
  kit::ScopedScreen screen({320, 568}, 2);
  open(backAndFront());
  // The frame is 568 - 52 = 516 high and y2 is 1280 * 320 / 720 = 568.89, so 26.44 is hidden
  // above. The expected x is (100 + 52 + 44 + 26.44) / 568.89, about 0.391.
  const double fw = 320, fh = 516, y2 = 1280 * (fw / 720);
  const kit::Point p = page->convertToPointOfInterestFromViewCoordinates({160, 100});
  EXPECT_NEAR(p.x, (100 + 52 + 44 + (y2 - fh) / 2) / y2, 1e-9);
  EXPECT_NEAR(p.y, 0.5, 1e-9);
}

// Each round taps a different place, so a focus point or mark left from the round before cannot
// pass for the new one.
TEST_F(PostPhotoPageTest, SingleAndDoubleTapsBothFocusWithTheBlinkingMark) {
  open(backAndFront());
  auto device = page->captureManager()->videoInput()->device();
  EXPECT_EQ(device->focusMode(), kit::CaptureFocusMode::ContinuousAutoFocus) << "the centre on appearing";
  EXPECT_EQ(device->focusPointOfInterest(), (kit::Point{0.5, 0.5}));

  for (int taps : {1, 2}) {
    // Puts the mode back to continuous, so that AutoFocus below can only come from this round's
    // tap.
    device->setFocusMode(kit::CaptureFocusMode::ContinuousAutoFocus);
    // Window coordinates: the tap area starts at 44, so the local points are (100, 120) and (100,
    // 240). Both lie inside its 375 points of height.
    const kit::Point at{100, 44 + 120.0 * taps};
    for (int i = 0; i < taps; ++i) kit::input::tap(at, window);
    lqtest::clock().advance(0.4);  // a single tap waits for the double one to fail
    EXPECT_EQ(device->focusMode(), kit::CaptureFocusMode::AutoFocus) << taps;
    // The expected point comes from the page's own conversion, whose arithmetic is checked in the
    // tests above; here only the link from tap to device is tested.
    const kit::Point expected = page->convertToPointOfInterestFromViewCoordinates({100, 120.0 * taps});
    EXPECT_NEAR(device->focusPointOfInterest().x, expected.x, 1e-9) << taps;
    EXPECT_EQ(page->focusView()->center(), (kit::Point{100, 120.0 * taps})) << taps;
    EXPECT_FALSE(page->focusView()->isHidden()) << taps;
    lqtest::clock().advance(0.61);
    EXPECT_TRUE(page->focusView()->isHidden()) << "blinked and gone, " << taps;
    // A blink changes the alpha, so it must end at 1 or the mark would be invisible the next time
    // it is shown.
    EXPECT_EQ(page->focusView()->alpha(), 1);
  }
}

TEST_F(PostPhotoPageTest, FlashButtonStepsTheFlashAndTheButtonsTurnWithTheDevice) {
  open(backAndFront());
  // Kept to compare with the image after the tap; the flash starts out off, and one step turns it
  // on.
  auto off = page->flashToggleButton()->imageForState(kit::ControlStateNormal);
  ASSERT_TRUE(off);
  kit::input::tap(page->flashToggleButton());
  EXPECT_EQ(kit::CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo)->flashMode(),
            kit::CaptureFlashMode::On);
  auto on = page->flashToggleButton()->imageForState(kit::ControlStateNormal);
  ASSERT_TRUE(on);
  EXPECT_NE(on, off) << "the button shows the flash turned on";

  auto angle = [](const std::shared_ptr<kit::Button>& b) {
    const kit::AffineTransform t = b->transform();
    // For a pure rotation a is the cosine and b the sine, so atan2(b, a) gives the signed angle.
    return std::atan2(t.b, t.a);
  };
  const struct {
    kit::DeviceOrientation orientation;
    double turn;
  } cases[] = {{kit::DeviceOrientation::LandscapeLeft, std::numbers::pi / 2},
               {kit::DeviceOrientation::PortraitUpsideDown, std::numbers::pi},
               {kit::DeviceOrientation::LandscapeRight, -std::numbers::pi / 2},
               {kit::DeviceOrientation::FaceUp, 0}};
  for (const auto& c : cases) {
    kit::Device::current().setOrientation(c.orientation);
    // Just long enough for the turning animation to end; the angles are read only after it.
    lqtest::clock().advance(0.31);
    for (const auto& b : page->cameraBtnSet())
      EXPECT_NEAR(std::abs(angle(b)), std::abs(c.turn), 1e-9) << int(c.orientation);
    EXPECT_NEAR(angle(page->shutterButton()), 0, 1e-9) << "the shutter stays";
    EXPECT_NEAR(angle(page->flashToggleButton()), c.turn, 1e-9);
  }
  EXPECT_EQ(kit::Application::sharedApplication().statusBarOrientation(), 1) << "the page stays in portrait";
  // The device object is shared, so portrait is put back for later tests.
  kit::Device::current().setOrientation(kit::DeviceOrientation::Portrait);
}

// Leaving must both dismiss the page and stop the capture session, which would otherwise go on
// running behind the closed page.
TEST_F(PostPhotoPageTest, BackClosesThePage) {
  open(backAndFront());
  kit::input::tap(page->backButton());
  lqtest::clock().advance(0.6);
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_FALSE(page->captureManager()->session()->isRunning()) << "stopped on leaving";
}

// Here the page is presented by the tab bar controller itself with isRootController set, so open
// is not used. Going back then has two more duties: showing the tab bar again and selecting the
// tab remembered as the old one.
TEST_F(PostPhotoPageTest, BackFromTheCentreTabReturnsToTheTabBefore) {
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
  kit::CaptureDevice::setDevicesForTests(backAndFront());
  std::vector<std::shared_ptr<kit::ViewController>> tabs;
  std::vector<TesselTabImages> images;
  for (int i = 0; i < 5; ++i) {
    auto tab = kit::make<kit::ViewController>();
    tab->init();
    auto tabNav = kit::make<kit::NavigationController>();
    tabNav->initWithRootViewController(tab);
    tabs.push_back(tabNav);
    images.push_back({});
  }
  auto tabBar = kit::make<TesselTabBarController>();
  tabBar->initWithViewControllers(tabs, images);
  window = lqtest::keyWindow(tabBar);
  // Lets work queued while the window was set up run before the tab state below is changed.
  kit::RunLoop::main().runPending();
  // Tab 3 differs from the first tab, so ending there shows that the remembered index was really
  // used.
  tabBar->tabBar()->setOldSelectedIndex(3);
  // Hidden beforehand and without animation, so a visible bar at the end is the page's doing.
  tabBar->hidesTabBar(true, false);

  page = kit::make<PWTakePictureViewController>();
  page->init();
  page->setIsRootController(true);
  nav = kit::make<VZTPNVController>();
  nav->initWithRootViewController(page);
  tabBar->presentViewController(nav, false);
  lqtest::clock().advance(1);
  kit::input::tap(page->backButton());
  lqtest::clock().advance(1);
  EXPECT_FALSE(tabBar->presentedViewController());
  EXPECT_FALSE(tabBar->tabBarHidden());
  EXPECT_EQ(tabBar->selectedIndex(), 3u);
}

TEST_F(PostPhotoPageTest, DrawnPageShowsBothBarsAndTheirButtons) {
  open(backAndFront());
  // Drawn at scale 1, so the picture is 375 x 667 pixels and points on the page can be written as
  // fractions of 667.
  auto shot = kit::Renderer::render(*page->view(), 1);
  ASSERT_TRUE(shot);
  // The shutter's white disc in the middle of the bottom bar, the dark bars at top and bottom.
  EXPECT_GT(brightnessAt(*shot, 0.5, (615.0 + 26) / 667), 240);
  // About 11 points from the left edge and 20 down, inside the 44-high top bar; the next probe
  // lies as close to the right edge at 660, inside the bottom bar. Both keep clear of the page's
  // middle, where the shutter is.
  EXPECT_LT(brightnessAt(*shot, 0.03, 20.0 / 667), 40);
  EXPECT_LT(brightnessAt(*shot, 0.97, 660.0 / 667), 40);
  for (const auto& b : page->cameraBtnSet()) EXPECT_TRUE(b->imageForState(kit::ControlStateNormal));
  EXPECT_TRUE(lqtest::showsReadably(*page->view()));
}

}  // namespace
