/*
 * Checks the code reader from camera frame to delegate. The fixture puts in a test camera before
 * it makes the reader; show brings the reader on screen, and push sends a frame through the queues
 * and then runs the main loop, where the delegate hears of codes. The tests vary the crop, the
 * symbologies, the torch and the camera permission.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/capture/CaptureDevice.h"
#include "kit/capture/CaptureSession.h"
#include "kit/capture/CaptureSource.h"
#include "kit/capture/CodeScanner.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "support/CodePictures.h"
#include "support/TestWindow.h"
#include "zbar/ZBarImageScanner.h"
#include "zbar/ZBarReaderView.h"
#include "zbar/ZBarReaderViewController.h"

namespace {

struct Reads : ZBarReaderDelegate {
  std::vector<ZBarReaderInfo> infos;
  bool onMain = true;
  void didFinishPickingMediaWithInfo(ZBarReaderViewController&, const ZBarReaderInfo& info) override {
    onMain = onMain && kit::RunLoop::main().isMainThread();
    infos.push_back(info);
  }
};

// The reader on screen over a camera whose frames the test pushes.
class ZBarReaderTest : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    kit::CaptureDevice::Config camera;
    camera.hasTorch = true;
    camera.torchModes = {kit::CaptureTorchMode::Off, kit::CaptureTorchMode::On, kit::CaptureTorchMode::Auto};
    // The camera hands out the fixture's own source whatever size is asked for, so frames pushed
    // by a test reach the session that the reader runs.
    camera.makeSource = [this](kit::Size, kit::Error*) { return source; };
    kit::CaptureDevice::setDevicesForTests({camera});
    kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
    WindowTest::SetUp();
    reader = kit::make<ZBarReaderViewController>();
    reader->init();
    reader->setReaderDelegate(reads);
  }
  void show() {
    window->setRootViewController(reader);
    kit::RunLoop::main().runPending();
  }
  void push(const cv::Mat& frame) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(source->push(*kit::imageFromMat(frame)));
    // The queues are drained before the main loop runs, so a result posted from a queue is
    // delivered before push returns.
    kit::Queue::drainAll();
    kit::RunLoop::main().runPending();
  }
  // Rows come first: 720 by 1280 here is the 1280 by 720 of the source.
  static cv::Mat blank() { return cv::Mat(720, 1280, CV_8UC4, cv::Scalar(255, 255, 255, 255)); }

  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<ZBarReaderViewController> reader;
  std::shared_ptr<Reads> reads = std::make_shared<Reads>();
};

TEST_F(ZBarReaderTest, TheFirstFrameWithCodesReachesTheDelegateOnTheMainLoopOnce) {
  show();
  push(blank());
  EXPECT_TRUE(reads->infos.empty());
  cv::Mat frame = blank();
  lqtest::pasteGrey(frame, lqtest::drawQRCode("https://m.lacquer.example/adj/download/ABC123"), 400, 200);
  push(frame);
  // The same frame again must add nothing, so the count below stays at 1.
  push(frame);
  ASSERT_EQ(reads->infos.size(), 1u);
  EXPECT_TRUE(reads->onMain);
  const auto& symbols = reads->infos[0].at(kZBarReaderControllerResults);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].data, "https://m.lacquer.example/adj/download/ABC123");
  EXPECT_EQ(symbols[0].type, kit::CodeScanner::kSymbologyQRCode);
}

TEST_F(ZBarReaderTest, OnlyTheCropIsReadAndSwitchedOffSymbologiesAreNot) {
  // In fractions of the frame, as x, y, width and height: on 1280 by 720 it covers x from 128 to
  // 1152 and y from 144 to 720.
  reader->setScanCrop({0.1, 0.2, 0.8, 0.8});
  ASSERT_TRUE(reader->scanner()->setSymbology(kit::CodeScanner::kSymbologyI25, kit::CodeScanner::kConfigEnable, 0));
  show();
  cv::Mat outside = blank();  // left of x = 0.1 and above y = 0.2 of the frame
  lqtest::pasteGrey(outside, lqtest::drawQRCode("outside", 3), 0, 0);
  push(outside);
  cv::Mat bars = blank();
  // The bars start at 300, 300, inside the crop, so it is the switched-off symbology that must
  // keep them unread.
  lqtest::pasteGrey(bars, lqtest::drawInterleaved2of5("0123456789"), 300, 300);
  push(bars);
  EXPECT_TRUE(reads->infos.empty());
  cv::Mat inside = blank();
  lqtest::pasteGrey(inside, lqtest::drawQRCode("inside"), 500, 300);
  push(inside);
  ASSERT_EQ(reads->infos.size(), 1u);
  EXPECT_EQ(reads->infos[0].at(kZBarReaderControllerResults).at(0).data, "inside");
}

TEST_F(ZBarReaderTest, TheTorchModeIsSetOnTheCameraAndTheReaderStopsWhenItGoes) {
  // Set before the reader is on screen and read back from the device afterwards, so the mode must
  // survive the start.
  reader->readerView()->setTorchMode(0);
  show();
  ASSERT_TRUE(reader->readerView()->device());
  EXPECT_EQ(reader->readerView()->device()->torchMode(), kit::CaptureTorchMode::Off);
  reader->readerView()->setTorchMode(1);
  EXPECT_EQ(reader->readerView()->device()->torchMode(), kit::CaptureTorchMode::On);
  EXPECT_TRUE(reader->readerView()->isRunning());
  window->setRootViewController(nullptr);
  kit::RunLoop::main().runPending();
  EXPECT_FALSE(reader->readerView()->isRunning());
}

TEST_F(ZBarReaderTest, ADeniedCameraGivesADarkReaderThatReadsNothing) {
  // SetUp made the reader while access was still granted, so the denial counts only if permission
  // is looked at from show onwards.
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Denied);
  show();
  EXPECT_TRUE(reader->readerView()->session()->inputs().empty());
  // With no input on the session nothing takes the source's frames and push returns false. The
  // fixture's own push cannot be used here, as it asserts the opposite.
  EXPECT_FALSE(source->push(*kit::imageFromMat(blank())));
  EXPECT_TRUE(reads->infos.empty());
}

}  // namespace
