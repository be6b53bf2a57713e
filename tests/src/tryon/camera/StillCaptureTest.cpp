// The still capture manager of the post photo page: cameras, flash, focus, shots and the blur.
#include <gtest/gtest.h>

#include <future>
#include <opencv2/core.hpp>

#include "kit/capture/CaptureSession.h"
#include "kit/capture/CaptureSource.h"
#include "kit/capture/CaptureStillImageOutput.h"
#include "kit/capture/CaptureVideoPreviewLayer.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tryon/camera/PWCaptureManager.h"

namespace {

// Runs PWCaptureManager against fake cameras: a test hands device configs to kit::CaptureDevice,
// sets up a manager and checks its session, preview, flash, focus, shots or blurred view. Configs
// built by camera() all hand out the fixture's one TestCaptureSource, so a frame pushed there can
// become the still picture. Errors the manager passes to its delegate collect in the errors vector
// here. manager() installs the devices, attaches a fresh preview and returns the manager, which
// shoot() then asks for a picture.
struct Reports : PWCaptureManagerDelegate {
  std::vector<kit::Error> errors;
  bool captureManagerDidFailWithError(PWCaptureManager&, const kit::Error& e) override {
    return errors.push_back(e), true;
  }
};

class StillCaptureTest : public lqtest::WindowTest {
 protected:
  // Focus at a point and both focus modes are offered whatever the flash is, so in the focus test
  // only the lock can fail.
  kit::CaptureDevice::Config camera(kit::CaptureDevicePosition position, bool flash) {
    kit::CaptureDevice::Config c;
    c.position = position;
    c.hasFlash = flash;
    if (flash) c.flashModes = {kit::CaptureFlashMode::Off, kit::CaptureFlashMode::On, kit::CaptureFlashMode::Auto};
    c.focusPointOfInterestSupported = true;
    c.focusModes = {kit::CaptureFocusMode::AutoFocus, kit::CaptureFocusMode::ContinuousAutoFocus};
    // The lambda captures the fixture and reads source when it is called, so two cameras in one
    // list deliver from the same object.
    c.makeSource = [this](kit::Size, kit::Error*) { return source; };
    return c;
  }
  // The devices go in before setupSession, which answers false when the list has no back camera. A
  // second call replaces both the device list and the preview member, so afterwards preview
  // belongs to the latest manager.
  std::shared_ptr<PWCaptureManager> manager(std::vector<kit::CaptureDevice::Config> cameras) {
    kit::CaptureDevice::setDevicesForTests(cameras);
    auto m = kit::make<PWCaptureManager>();
    m->setDelegate(reports);
    EXPECT_TRUE(m->setupSession());
    preview = kit::make<kit::View>();
    // The origin is off zero on purpose of the geometry checks: a layer placed by the view's frame
    // would sit at y 44, one placed by its bounds at y 0.
    preview->initWithFrame({0, 44, 375, 571});
    window->addSubview(preview);
    m->setPreviewView(preview);
    return m;
  }
  // Turns the completion block into a result the test can wait for, even when the block runs on
  // another thread. The block writes to a local promise by reference, so it has to run before this
  // returns, and only once, because a second set_value throws. Pass pushFrame as false when a
  // scripted shot answers without a camera frame.
  std::pair<kit::ImagePtr, std::optional<kit::Error>> shoot(PWCaptureManager& m, bool pushFrame) {
    std::promise<std::pair<kit::ImagePtr, std::optional<kit::Error>>> done;
    m.captureImageWithCompletionBlock([&](kit::ImagePtr image, std::optional<kit::Error> error) {
      done.set_value({image, error});
    });
    if (pushFrame) {
      EXPECT_TRUE(source->push(*kit::imageFromMat(cv::Mat(720, 1280, CV_8UC4, cv::Scalar(9, 9, 9, 255)))));
    }
    // The promise keeps a value set before get_future, so a completion that has already run is not
    // lost.
    auto f = done.get_future();
    EXPECT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return f.get();
  }

  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<Reports> reports = std::make_shared<Reports>();
  std::shared_ptr<kit::View> preview;
};

TEST_F(StillCaptureTest, NoBackCameraMakesNothing) {
  kit::CaptureDevice::setDevicesForTests({camera(kit::CaptureDevicePosition::Front, false)});
  auto m = kit::make<PWCaptureManager>();
  EXPECT_FALSE(m->setupSession());
  EXPECT_FALSE(m->session());
}

TEST_F(StillCaptureTest, PreviewFillsTheViewBeneathItsContent) {
  auto m = manager({camera(kit::CaptureDevicePosition::Back, true)});
  // The first sublayer is drawn lowest, so anything else in the view appears over the camera
  // picture.
  EXPECT_EQ(preview->layer()->sublayers().front(), m->previewLayer());
  EXPECT_EQ(m->previewLayer()->frame(), (kit::Rect{0, 0, 375, 571}));
  EXPECT_EQ(m->previewLayer()->videoGravity(), kit::kLayerVideoGravityResizeAspectFill);
  EXPECT_EQ(m->session()->sessionPreset(), kit::kCaptureSessionPresetPhoto);
}

TEST_F(StillCaptureTest, CameraSwitchNeedsTwoCameras) {
  auto one = manager({camera(kit::CaptureDevicePosition::Back, true)});
  auto input = one->videoInput();
  EXPECT_FALSE(one->toggleCamera());
  EXPECT_EQ(one->videoInput(), input);

  // This call swaps in a new device list; the manager made above keeps the input it already has.
  auto two =
      manager({camera(kit::CaptureDevicePosition::Back, true), camera(kit::CaptureDevicePosition::Front, false)});
  EXPECT_TRUE(two->toggleCamera());
  EXPECT_EQ(two->videoInput()->device()->position(), kit::CaptureDevicePosition::Front);
  // Both managers report to the same delegate, so this also shows that the refused toggle on the
  // single camera raised no error.
  EXPECT_TRUE(reports->errors.empty());
}

TEST_F(StillCaptureTest, FlashButtonStepsTheDefaultCamerasFlash) {
  auto m = manager({camera(kit::CaptureDevicePosition::Back, true), camera(kit::CaptureDevicePosition::Front, false)});
  m->toggleCamera();  // the front camera has no flash; the button still works on the back one
  auto back = kit::CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo);
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  const struct {
    const char* picture;
    kit::CaptureFlashMode mode;
  } steps[] = {{"flashing_on.png", kit::CaptureFlashMode::On},
               {"flashing_auto.png", kit::CaptureFlashMode::Auto},
               {"flashing_off.png", kit::CaptureFlashMode::Off}};
  // The mode starts at Off, so three presses walk On, Auto and back to Off. The pictures are
  // compared as PNG bytes, which does not require the button to hold the very object imageNamed
  // returns.
  for (const auto& s : steps) {
    m->switchFlashMode(button);
    EXPECT_EQ(back->flashMode(), s.mode) << s.picture;
    auto shown = button->imageForState(kit::ControlStateNormal), expected = kit::Image::imageNamed(s.picture);
    ASSERT_TRUE(shown && expected) << s.picture;
    EXPECT_EQ(kit::pngRepresentation(*shown), kit::pngRepresentation(*expected)) << s.picture;
  }
  // A failed lock changes neither the mode nor the picture.
  back->setLockErrorForTests(kit::Error{"lock", 1});
  auto before = button->imageForState(kit::ControlStateNormal);
  m->switchFlashMode(button);
  // The loop ended on Off, so a step that went through would read On here.
  EXPECT_EQ(back->flashMode(), kit::CaptureFlashMode::Off);
  EXPECT_EQ(button->imageForState(kit::ControlStateNormal), before);
}

TEST_F(StillCaptureTest, NoFlashShowsTheAlertAndLeavesTheButton) {
  auto m = manager({camera(kit::CaptureDevicePosition::Back, false)});
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  m->switchFlashMode(button);
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "您的设备没有闪光灯功能");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "噢T_T");
  EXPECT_FALSE(button->imageForState(kit::ControlStateNormal));
  alert->dismissWithClickedButtonIndex(0, false);
  // A missing flash answers false, unlike a mode that a flash merely lacks, which the next test
  // covers.
  EXPECT_FALSE(m->setFlashMode(kit::CaptureFlashMode::On)) << "no flash on the current camera";
}

TEST_F(StillCaptureTest, UnsupportedFlashModeAnswersYesAndChangesNothing) {
  auto c = camera(kit::CaptureDevicePosition::Back, true);
  // hasFlash stays true and only Auto is left out, so a true answer from setFlashMode is no proof
  // that the mode changed.
  c.flashModes = {kit::CaptureFlashMode::Off, kit::CaptureFlashMode::On};
  auto m = manager({c});
  EXPECT_TRUE(m->setFlashMode(kit::CaptureFlashMode::Auto));
  EXPECT_EQ(m->videoInput()->device()->flashMode(), kit::CaptureFlashMode::Off);
}

TEST_F(StillCaptureTest, FocusAndItsLockFailure) {
  auto m = manager({camera(kit::CaptureDevicePosition::Back, true)});
  auto device = m->videoInput()->device();
  m->autoFocusAtPoint({0.2, 0.7});
  EXPECT_EQ(device->focusPointOfInterest(), (kit::Point{0.2, 0.7}));
  EXPECT_EQ(device->focusMode(), kit::CaptureFocusMode::AutoFocus);
  // Set after the first focus has worked, so the mode still reading AutoFocus below shows that the
  // failed call left the device alone.
  device->setLockErrorForTests(kit::Error{"lock", 7});
  m->continuousFocusAtPoint({0.5, 0.5});
  ASSERT_EQ(reports->errors.size(), 1u);
  EXPECT_EQ(reports->errors[0].code, 7);
  EXPECT_EQ(device->focusMode(), kit::CaptureFocusMode::AutoFocus);
}

TEST_F(StillCaptureTest, ShotsStopTheSessionOnlyWhenAPictureCame) {
  auto m = manager({camera(kit::CaptureDevicePosition::Back, true)});
  m->session()->startRunning();
  m->stillImageOutput()->setNextShotForTests({kit::Error{"shot", 1}, std::nullopt, nullptr});
  auto [none, error] = shoot(*m, false);
  EXPECT_FALSE(none);
  ASSERT_TRUE(error);
  // The scripted error's own domain, "shot", does not reach the caller: the manager answers with
  // its own domain and code.
  EXPECT_EQ(error->domain, "glam");
  EXPECT_EQ(error->code, PWCaptureManager::kNoSampleBuffer);
  EXPECT_TRUE(m->session()->isRunning());
  EXPECT_EQ(preview->subviews().size(), 1u) << "the white flash";
  lqtest::clock().advance(0.51);
  EXPECT_TRUE(preview->subviews().empty());

  // Here data does arrive but cannot be decoded, which has a code of its own.
  m->stillImageOutput()->setNextShotForTests({std::nullopt, std::string("not a jpeg"), nullptr});
  auto [bad, badError] = shoot(*m, false);
  EXPECT_FALSE(bad);
  ASSERT_TRUE(badError);
  EXPECT_EQ(badError->code, PWCaptureManager::kUndecodableImage);

  // Started again so that the stopped session checked below can only come from the good shot,
  // whatever the undecodable one did.
  m->session()->startRunning();
  auto [image, noError] = shoot(*m, true);
  ASSERT_TRUE(image);
  EXPECT_FALSE(noError);
  EXPECT_FALSE(m->session()->isRunning());
}

TEST_F(StillCaptureTest, BlurViewIsMadeOnceUntilItIsDropped) {
  auto m = manager({camera(kit::CaptureDevicePosition::Back, true)});
  auto blur = m->blurredView();
  ASSERT_TRUE(blur);
  EXPECT_EQ(blur->frame(), preview->bounds());
  EXPECT_EQ(m->blurredView(), blur);
  blur->removeFromSuperview();
  m->setBlurredView(nullptr);
  // The local blur still owns the old view, so a new one cannot land at the same address and the
  // pointer comparison is sound.
  EXPECT_NE(m->blurredView(), blur);
}

}  // namespace
