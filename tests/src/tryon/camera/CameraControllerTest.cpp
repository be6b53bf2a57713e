// The try-on page's camera controller: devices, flash, focus, frames and stills.
#include <gtest/gtest.h>

#include <future>
#include <opencv2/core.hpp>

#include "kit/capture/CaptureSource.h"
#include "kit/capture/CaptureStillImageOutput.h"
#include "kit/capture/CaptureVideoPreviewLayer.h"
#include "kit/core/Queue.h"
#include "kit/graphics/ImageCV.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tryon/camera/VZCameraViewController.h"

namespace {

// Builds the description of one fake camera. The size and error arguments of makeSource are
// ignored: the device gets the very source the caller holds, so a test can push frames into it.
kit::CaptureDevice::Config camera(const std::shared_ptr<kit::CaptureSource>& source,
                                  kit::CaptureDevicePosition position, bool flash) {
  kit::CaptureDevice::Config c;
  c.position = position;
  c.hasFlash = flash;
  // Modes are listed only for a camera with a flash; the flash test relies on the front camera
  // having none.
  if (flash) c.flashModes = {kit::CaptureFlashMode::Off, kit::CaptureFlashMode::On, kit::CaptureFlashMode::Auto};
  c.focusPointOfInterestSupported = true;
  c.focusModes = {kit::CaptureFocusMode::AutoFocus, kit::CaptureFocusMode::ContinuousAutoFocus};
  c.makeSource = [source](kit::Size, kit::Error*) { return source; };
  return c;
}

// Records what the controller hands its delegate. Frames arrive away from the main thread, so
// `frames` and `onFrameQueue` are touched under `mu`, by the tests as well.
struct Page : VZCameraViewControllerDelegate {
  std::mutex mu;
  std::vector<BGRAVideoFrame> frames;
  bool onFrameQueue = true;
  int snaps = 0;
  bool processImage(const BGRAVideoFrame& frame, const std::shared_ptr<OpenGLDrawARNail>&,
                    const std::shared_ptr<const kit::Image>& image) override {
    std::lock_guard lock(mu);
    frames.push_back(frame);
    // Once false it stays false, so a single frame on the main thread, without an image or with a
    // different width, is still visible at the end. The image is tested for null before its width
    // is read.
    onFrameQueue = onFrameQueue && !kit::RunLoop::main().isMainThread() && image &&
                   image->pixelWidth() == static_cast<int>(frame.width);
    return true;
  }
  bool snapPhoto() override { return ++snaps, true; }
};

// Sets up a back camera with flash and a front one without, and a controller attached to a parent
// in a real window. Device changes and errors are collected in `changes` and `errors`. The
// controller is not started here: each test calls start itself, so it can first change the devices
// or need no camera at all.
class CameraControllerTest : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    kit::CaptureDevice::setDevicesForTests({camera(back, kit::CaptureDevicePosition::Back, true),
                                            camera(front, kit::CaptureDevicePosition::Front, false)});
    parent = kit::make<kit::ViewController>();
    parent->init();
    window->setRootViewController(parent);
    controller = kit::make<VZCameraViewController>();
    controller->initWithQuality(3, 0);
    controller->setDelegate(page);
    controller->setOnDeviceChange([this](VZCameraViewController&, const auto& d) { changes.push_back(d); });
    controller->setOnError([this](VZCameraViewController&, const kit::Error& e) { errors.push_back(e); });
    controller->view();
    // Later numbers rest on this frame: its 375 x 500 size is a 3:4 box, and its top at 44
    // separates window from preview coordinates.
    controller->attachToViewController(parent, {0, 44, 375, 500});
  }
  void TearDown() override {
    // Stops the controller while the fixture that its callbacks capture still exists.
    controller->stop();
    WindowTest::TearDown();
  }

  std::shared_ptr<kit::TestCaptureSource> back = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<kit::TestCaptureSource> front = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<kit::ViewController> parent;
  std::shared_ptr<VZCameraViewController> controller;
  std::shared_ptr<Page> page = std::make_shared<Page>();
  std::vector<std::shared_ptr<kit::CaptureDevice>> changes;
  std::vector<kit::Error> errors;
};

// Positions are numbered 0 for back and 1 for front, and togglePosition returns the new one.
TEST_F(CameraControllerTest, StartsOnTheBackCameraAndSwitches) {
  controller->start();
  ASSERT_TRUE(controller->session());
  EXPECT_EQ(controller->session()->sessionPreset(), kit::kCaptureSessionPresetPhoto);
  EXPECT_EQ(controller->captureVideoPreviewLayer()->videoGravity(), kit::kLayerVideoGravityResizeAspect);
  EXPECT_EQ(controller->preview()->frame(), (kit::Rect{0, 44, 375, 500}));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]->position(), kit::CaptureDevicePosition::Back);
  EXPECT_EQ(controller->togglePosition(), 1u);
  EXPECT_EQ(controller->captureDevice()->position(), kit::CaptureDevicePosition::Front);
  EXPECT_EQ(controller->togglePosition(), 0u);
  // One change from start and one from each of the two toggles.
  EXPECT_EQ(changes.size(), 3u);
  controller->setCameraPosition(0);
  EXPECT_EQ(changes.size(), 3u) << "the current position opens nothing";
  EXPECT_TRUE(errors.empty());
}

// With an empty device list start reports one error and leaves the still output null, and a later
// capture still has to answer its callback.
TEST_F(CameraControllerTest, NoCameraReportsTheErrorAndBuildsNoOutputs) {
  kit::CaptureDevice::setDevicesForTests({});
  controller->start();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(controller->stillImageOutput());
  bool failed = false;
  // The flag is read straight after the call, so the callback must run before capture returns. It
  // needs both a missing image and an error to count as failed.
  controller->capture([&](VZCameraViewController&, auto image, auto, const auto& error) { failed = !image && error; });
  EXPECT_TRUE(failed);
}

TEST_F(CameraControllerTest, FlashTakesOnlyWhatTheDeviceAccepts) {
  controller->start();
  EXPECT_TRUE(controller->setCameraFlash(2));
  EXPECT_EQ(controller->cameraFlash(), 2u);
  controller->captureDevice()->setLockErrorForTests(kit::Error{"lock", 1});
  EXPECT_FALSE(controller->setCameraFlash(1));
  // A refused lock does not leave the earlier 2 in place: the flash reads 0 afterwards.
  EXPECT_EQ(controller->cameraFlash(), 0u);
  // Lifts the lock error first, so that the next refusal can only come from the front camera's
  // missing flash.
  controller->captureDevice()->setLockErrorForTests(std::nullopt);
  controller->togglePosition();  // the front camera has no flash
  EXPECT_FALSE(controller->setCameraFlash(1));
  EXPECT_EQ(controller->cameraFlash(), 0u);
}

// The sensor is landscape and the preview portrait, so the axes swap: the tap's y gives the
// point's x, and the tap's x, counted from the right, gives its y.
TEST_F(CameraControllerTest, PointOfInterestByGravity) {
  controller->start();
  auto layer = controller->captureVideoPreviewLayer();
  // The expected points below are worked out from this size and would mean nothing with another.
  ASSERT_EQ(layer->frame().size, (kit::Size{375, 500}));
  // A 1280 x 720 aperture in a 375 x 500 box: aspect-fit leaves bars 46.875 wide at both sides.
  struct Case {
    const char* gravity;
    // Fit: the picture is 500 * 720 / 1280 = 281.25 wide, so a tap at x 100 lies 53.125 into it,
    // giving about (0.25, 0.811); x 20 lies on a bar and gives the centre. Resize: 125 / 500 =
    // 0.25 and 1 - 75 / 375 = 0.8. Fill: the picture is 666.67 high with 83.33 hidden above, so
    // (125 + 83.33) / 666.67 = 0.3125.
    kit::Point tap, expected;
  } cases[] = {
      {kit::kLayerVideoGravityResizeAspect, {100, 125}, {0.25, 1 - 53.125 / 281.25}},
      {kit::kLayerVideoGravityResizeAspect, {20, 125}, {0.5, 0.5}},
      {kit::kLayerVideoGravityResize, {75, 125}, {0.25, 0.8}},
      {kit::kLayerVideoGravityResizeAspectFill,
       {75, 125},
       {(125 + (1280 * 375 / 720.0 - 500) / 2) / (1280 * 375 / 720.0), 0.8}},
  };
  for (const auto& c : cases) {
    layer->setVideoGravity(c.gravity);
    kit::Point p = controller->convertToPointOfInterestFromViewCoordinates(c.tap);
    EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.gravity << " " << c.tap.x;
    EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.gravity << " " << c.tap.x;
  }
}

// Status bar values 1 to 4 each have their own orientation; 0 and 5, just outside that range, fall
// back to portrait.
TEST_F(CameraControllerTest, OrientationForConnection) {
  const std::pair<int64_t, kit::CaptureVideoOrientation> rows[] = {
      {1, kit::CaptureVideoOrientation::Portrait},       {2, kit::CaptureVideoOrientation::PortraitUpsideDown},
      {3, kit::CaptureVideoOrientation::LandscapeRight}, {4, kit::CaptureVideoOrientation::LandscapeLeft},
      {0, kit::CaptureVideoOrientation::Portrait},       {5, kit::CaptureVideoOrientation::Portrait}};
  for (const auto& [status, expected] : rows) {
    kit::Application::sharedApplication().setStatusBarOrientationForTests(status);
    EXPECT_EQ(VZCameraViewController::orientationForConnection(), expected) << status;
  }
  // The application object is shared, so portrait is put back for the tests that follow.
  kit::Application::sharedApplication().setStatusBarOrientationForTests(1);
}

TEST_F(CameraControllerTest, TapsFocusOrShootButNeverBoth) {
  controller->start();
  auto device = controller->captureDevice();
  controller->setTapToFocus(false);
  kit::input::tap(kit::Point{200, 300});
  // Moves the clock past the time in which a second tap could still make a double tap; until then
  // a single tap is undecided.
  lqtest::clock().advance(0.5);
  EXPECT_FALSE(controller->isCurrentTouchPointChanged());
  // Still the initial point: with tap-to-focus off the tap is not even recorded.
  EXPECT_EQ(controller->currentTouchPoint(), (kit::Point{0, 0}));

  controller->setTapToFocus(true);
  kit::input::tap(kit::Point{200, 300});
  kit::input::tap(kit::Point{200, 300});
  lqtest::clock().advance(0.5);
  EXPECT_EQ(page->snaps, 1);
  EXPECT_FALSE(controller->isCurrentTouchPointChanged()) << "the double tap does not focus";

  kit::input::tap(kit::Point{200, 300});
  lqtest::clock().advance(0.5);
  EXPECT_TRUE(controller->isCurrentTouchPointChanged());
  // The preview starts 44 below the window's top, so 300 becomes 256.
  EXPECT_EQ(controller->currentTouchPoint(), (kit::Point{200, 256})) << "in the preview's coordinates";
  EXPECT_EQ(device->focusMode(), kit::CaptureFocusMode::AutoFocus);
  // The focus box keeps the tap's own coordinates, without the 44 taken off.
  EXPECT_EQ(controller->focusBoxLayer()->position(), (kit::Point{200, 300}));
}

TEST_F(CameraControllerTest, FramesReachThePageOnTheFrameQueueAndAShotFreezesThePreview) {
  controller->start();
  cv::Mat frame(720, 1280, CV_8UC4, cv::Scalar(40, 90, 200, 255));
  ASSERT_TRUE(back->push(*kit::imageFromMat(frame)));
  // Delivery happens on another thread, so the test polls, taking the lock for each look.
  ASSERT_TRUE(lqtest::runUntil([&] {
    std::lock_guard lock(page->mu);
    return !page->frames.empty();
  }));
  {
    // The lock lives only in this block; held any longer, it would block processImage and with it
    // the later frames.
    std::lock_guard lock(page->mu);
    EXPECT_EQ(page->frames[0].width, 1280u);
    EXPECT_EQ(page->frames[0].height, 720u);
    // Rows may be padded, so the stride is at least 1280 * 4 = 5120 bytes.
    EXPECT_GE(page->frames[0].stride, 1280u * 4);
    EXPECT_TRUE(page->onFrameQueue);
  }

  // Filling the 3:4 box cuts the picture's top and bottom off: the exact shot is what is seen.
  controller->captureVideoPreviewLayer()->setVideoGravity(kit::kLayerVideoGravityResizeAspectFill);
  // Declared outside the callback, which refers to it and may run on another thread.
  std::promise<kit::ImagePtr> shot;
  controller->capture([&](VZCameraViewController&, kit::ImagePtr image, auto, const auto&) { shot.set_value(image); },
                      true);
  ASSERT_TRUE(back->push(*kit::imageFromMat(frame)));
  auto f = shot.get_future();
  // This wait blocks the thread without running its loop, so the shot must be delivered without
  // help from that loop.
  ASSERT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto image = f.get();
  ASSERT_TRUE(image);
  // The box's ratio is 0.75; the tolerance leaves room for cutting at whole pixels.
  EXPECT_NEAR(image->size().width / image->size().height, 375.0 / 500.0, 0.01);
  EXPECT_FALSE(controller->captureVideoPreviewLayer()->connection()->isEnabled()) << "frozen on the shot";
  // Only the preview's connection is switched off; the frame path to the delegate goes on.
  ASSERT_TRUE(back->push(*kit::imageFromMat(frame)));
  EXPECT_TRUE(lqtest::runUntil([&] {
    std::lock_guard lock(page->mu);
    return page->frames.size() >= 2;
  })) << "frames still reach the page";
  // Calling start again is what ends the freeze.
  controller->start();
  EXPECT_TRUE(controller->captureVideoPreviewLayer()->connection()->isEnabled());
}

}  // namespace
