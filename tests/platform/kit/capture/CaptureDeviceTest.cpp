/*
 * Drives kit::CaptureDevice through its test hooks: configurations are installed, then listing,
 * settings, input creation or the permission prompt is checked. Devices and authorization are set
 * through static functions, not on an object a test owns, so the table-driven tests set up again
 * what each row depends on. Failures are read from returned values and kit::Error, and refused
 * settings also from the device's refusal list and the console.
 */
#include <gtest/gtest.h>

#include "CaptureFixture.h"
#include "kit/core/Log.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/media/ImagePickerController.h"
#include "support/TestEnvironment.h"

using namespace capturetest;
using kit::CaptureDevice;
using kit::CaptureDevicePosition;

namespace {

std::shared_ptr<kit::TestCaptureSource> testSource() {
  // A new source per call, so that two cameras in one row do not share one.
  return std::make_shared<kit::TestCaptureSource>(kit::Size{640, 480});
}

TEST(CaptureDevices, ListsDefaultAndPositionsFollowTheConfiguredCameras) {
  struct Row {
    const char* name;
    std::vector<CaptureDevicePosition> cameras;
    size_t count;
    bool hasBack, hasFront;
  } rows[] = {
      {"none", {}, 0, false, false},
      {"back", {CaptureDevicePosition::Back}, 1, true, false},
      {"back and front", {CaptureDevicePosition::Back, CaptureDevicePosition::Front}, 2, true, true},
  };
  for (const auto& row : rows) {
    std::vector<CaptureDevice::Config> configs;
    for (auto p : row.cameras) configs.push_back(cameraWith(testSource(), p));
    CaptureDevice::setDevicesForTests(configs);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CaptureDevice::devicesWithMediaType(kit::kMediaTypeVideo).size(), row.count);
    auto def = CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo);
    // The default device exists exactly when there is a back camera in these rows, and it is that
    // one even with a front camera beside it.
    EXPECT_EQ(def != nullptr, row.hasBack);
    if (def) {
      EXPECT_EQ(def->position(), CaptureDevicePosition::Back);
    }
    EXPECT_EQ(CaptureDevice::deviceWithPosition(CaptureDevicePosition::Front) != nullptr, row.hasFront);
    EXPECT_EQ(kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerControllerSourceType::Camera),
              row.count > 0);
  }
}

TEST(CaptureDevices, SettingsNeedTheLockAndASupportedModeElseTheyAreRefused) {
  auto c = cameraWith(testSource());
  c.hasFlash = true;
  // On is left out here, and Auto from the torch modes below, so that the test has unsupported
  // modes to ask for.
  c.flashModes = {kit::CaptureFlashMode::Off, kit::CaptureFlashMode::Auto};
  c.hasTorch = true;
  c.torchModes = {kit::CaptureTorchMode::Off};
  CaptureDevice::setDevicesForTests({c});
  auto d = CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo);
  // Must exist before the refused calls, whose messages it is later searched for.
  kit::ConsoleCaptureForTests console;

  d->setFlashMode(kit::CaptureFlashMode::Auto);  // no lock
  EXPECT_EQ(d->flashMode(), kit::CaptureFlashMode::Off);
  ASSERT_TRUE(d->lockForConfiguration(nullptr));
  d->setFlashMode(kit::CaptureFlashMode::On);  // not supported
  d->setTorchMode(kit::CaptureTorchMode::Auto);
  EXPECT_EQ(d->flashMode(), kit::CaptureFlashMode::Off);
  EXPECT_EQ(d->torchMode(), kit::CaptureTorchMode::Off);
  // The same call that was refused before the lock is accepted now: the lock is held and Auto is
  // listed.
  d->setFlashMode(kit::CaptureFlashMode::Auto);
  d->setFocusPointOfInterest({0.25, 0.75});
  d->setFocusMode(kit::CaptureFocusMode::AutoFocus);
  d->unlockForConfiguration();
  EXPECT_EQ(d->flashMode(), kit::CaptureFlashMode::Auto);
  EXPECT_EQ(d->focusPointOfInterest(), (kit::Point{0.25, 0.75}));
  EXPECT_EQ(d->focusMode(), kit::CaptureFocusMode::AutoFocus);
  // The three are flash Auto without the lock, flash On and torch Auto. The focus settings add
  // none, because cameraWith marks the focus point as supported and lists AutoFocus.
  EXPECT_EQ(d->refusalsForTests().size(), 3u);
  EXPECT_TRUE(console.contains("without lockForConfiguration"));
  // The message gives the mode as a number: the torch's Auto appears as 2.
  EXPECT_TRUE(console.contains("torch mode 2 is not supported"));

  // From here on locking fails with this error, which the caller gets through the pointer.
  d->setLockErrorForTests(kit::Error{"AVFoundationErrorDomain", -11817});
  kit::Error error;
  EXPECT_FALSE(d->lockForConfiguration(&error));
  EXPECT_EQ(error.code, -11817);
}

TEST(CaptureDevices, InputFailsWithAnErrorWhenAccessSourceOrTestSaysSo) {
  // Nothing creates this file, so opening it fails, and the error has to name the path.
  const std::string missing = lqtest::sandboxRoot() + "/missing.mp4";
  struct Row {
    const char* name;
    kit::AuthorizationStatus status;
    bool sourceMissing;
    std::optional<kit::Error> inputError;
    std::string expectInDescription;
    int64_t code;
  } rows[] = {
      {"restricted", kit::AuthorizationStatus::Restricted, false, {}, "not allowed", -11852},
      {"denied", kit::AuthorizationStatus::Denied, false, {}, "not allowed", -11852},
      {"source", kit::AuthorizationStatus::Authorized, true, {}, missing, 2},
      {"scripted", kit::AuthorizationStatus::Authorized, false, kit::Error{"test", 7, "scripted"}, "scripted", 7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto c = cameraWith(testSource());
    // Replaces the working factory with one that opens the missing file. Access is authorized in
    // that row, so the failure can only come from the source.
    if (row.sourceMissing)
      c.makeSource = [&](kit::Size, kit::Error* e) { return kit::CaptureSource::videoFile(missing, e); };
    c.inputError = row.inputError;
    CaptureDevice::setDevicesForTests({c});
    CaptureDevice::setAuthorizationStatusForTests(row.status);
    kit::Error error;
    // Each row must give both signs of failure: no input, and an error filled in with the expected
    // code and text.
    EXPECT_FALSE(kit::CaptureDeviceInput::deviceInputWithDevice(
        CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo), &error));
    EXPECT_EQ(error.code, row.code);
    EXPECT_NE(error.localizedDescription.find(row.expectInDescription), std::string::npos)
        << error.localizedDescription;
  }
}

TEST(CapturePermission, RequestAsksOnceWhileUndecidedAndAnswersOnTheNextTurn) {
  struct Row {
    const char* name;
    kit::AuthorizationStatus before;
    bool answer;
    int prompts;
    kit::AuthorizationStatus after;
    bool granted;
  } rows[] = {
      {"undecided, yes", kit::AuthorizationStatus::NotDetermined, true, 1, kit::AuthorizationStatus::Authorized, true},
      {"undecided, no", kit::AuthorizationStatus::NotDetermined, false, 1, kit::AuthorizationStatus::Denied, false},
      {"allowed", kit::AuthorizationStatus::Authorized, false, 0, kit::AuthorizationStatus::Authorized, true},
      {"denied", kit::AuthorizationStatus::Denied, true, 0, kit::AuthorizationStatus::Denied, false},
      {"restricted", kit::AuthorizationStatus::Restricted, true, 0, kit::AuthorizationStatus::Restricted, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Prompts are expected per row: the second row wants 1 again, not 2, so nothing may carry over
    // from the first.
    kit::resetSingletonsForTests();
    CaptureDevice::setAuthorizationStatusForTests(row.before);
    // In the rows already decided, the scripted answer is the opposite of the expected result
    // ("allowed" scripts no and expects yes), so using it by mistake would show.
    CaptureDevice::setAccessAnswerForTests(row.answer);
    std::optional<bool> granted;
    CaptureDevice::requestAccessForMediaType(kit::kMediaTypeVideo, [&](bool g) { granted = g; });
    // The handler must not run inside the request itself; it is called while runUntil turns the
    // loop.
    EXPECT_FALSE(granted.has_value());
    ASSERT_TRUE(lqtest::runUntil([&] { return granted.has_value(); }));
    EXPECT_EQ(*granted, row.granted);
    EXPECT_EQ(CaptureDevice::authorizationStatusForMediaType(kit::kMediaTypeVideo), row.after);
    // By now the status is decided, so a second request must not raise the prompt count. It also
    // shows that an empty handler is accepted.
    CaptureDevice::requestAccessForMediaType(kit::kMediaTypeVideo, {});
    EXPECT_EQ(CaptureDevice::accessPromptsForTests(), row.prompts);
  }
}

TEST(CapturePermission, InputMadeWhileUndecidedAsksAndItsFramesFlowOnceAllowed) {
  auto source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  CaptureDevice::setDevicesForTests({cameraWith(source)});
  CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::NotDetermined);
  VideoPipeline p;
  // Nobody called requestAccessForMediaType here: building the pipeline makes an input, and that
  // alone raised the prompt.
  EXPECT_EQ(CaptureDevice::accessPromptsForTests(), 1);
  p.session->startRunning();
  // The input was made before access was given, yet the frame has to get through it without the
  // input being made again.
  ASSERT_TRUE(source->push(*flatPicture(1280, 720, {1, 2, 3})));
  EXPECT_TRUE(p.recorder->waitFor(1));
}

}  // namespace
