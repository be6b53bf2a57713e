/*
 * Checks the reading of codes at two levels: through a running session with a metadata output and
 * its delegate, and directly on the scanner with raw pixel rows. In the session tests a frame is
 * pushed, read on background queues and answered on the main loop, so each push is followed by
 * draining the queues and then running the loop. The recorder gathers the answers of a whole test,
 * which lets a test tell no call from a call with an empty list. Places are given as fractions of
 * the sensor's landscape frame, not of the portrait screen.
 */
#include <gtest/gtest.h>

#include <set>

#include "CaptureFixture.h"
#include "kit/capture/CaptureMetadataOutput.h"
#include "kit/capture/CaptureVideoPreviewLayer.h"
#include "kit/capture/CodeScanner.h"
#include "kit/core/Log.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Device.h"
#include "support/CodePictures.h"
#include "support/TestEnvironment.h"

using namespace capturetest;

namespace {

struct CodeRecorder : kit::CaptureMetadataOutputObjectsDelegate {
  std::vector<std::vector<kit::MetadataMachineReadableCodeObject>> calls;
  bool onMain = true;
  void captureOutputDidOutputMetadataObjects(kit::CaptureMetadataOutput&,
                                             const std::vector<kit::MetadataMachineReadableCodeObject>& objects,
                                             kit::CaptureConnection&) override {
    // Once false it stays false, so a single call off the main thread fails the check however many
    // follow.
    onMain = onMain && kit::RunLoop::main().isMainThread();
    calls.push_back(objects);
  }
};

class CodeReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::CaptureDevice::setDevicesForTests({cameraWith(source)});
    addDefaultCameraInput(*session);
    // No queue is named here; the calls are then expected on the main thread, which `onMain`
    // checks.
    output->setMetadataObjectsDelegate(recorder, nullptr);
    session->addOutput(output);
    // Types are set only after the output has joined a session with a camera input: without such
    // an input the output offers no types and refuses this one.
    output->setMetadataObjectTypes({kit::kMetadataObjectTypeQRCode});
    session->startRunning();
  }
  void TearDown() override { session->stopRunning(); }

  // Pushes a frame and waits until it has been read and any answer has reached the main loop.
  void pushAndSettle(const cv::Mat& frame) {
    ASSERT_TRUE(source->push(*kit::imageFromMat(frame)));
    // The order matters. Draining first lets the scan finish and post its answer, and only then
    // does the main loop have something to run. The other way round, a check that no call came
    // could pass too early.
    kit::Queue::drainAll();
    kit::RunLoop::main().runPending();
  }
  static cv::Mat blank() { return cv::Mat(720, 1280, CV_8UC4, cv::Scalar(255, 255, 255, 255)); }

  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
  std::shared_ptr<kit::CaptureSession> session = kit::make<kit::CaptureSession>();
  std::shared_ptr<kit::CaptureMetadataOutput> output = kit::make<kit::CaptureMetadataOutput>();
  std::shared_ptr<CodeRecorder> recorder = std::make_shared<CodeRecorder>();
};

TEST_F(CodeReadingTest, TwoCodesOfOneFrameArriveTogetherOnTheMainQueueWithTheirTextAndPlace) {
  cv::Mat frame = blank();
  lqtest::pasteGrey(frame, lqtest::drawQRCode("https://m.lacquer.example/pay?id=42"), 100, 200);
  lqtest::pasteGrey(frame, lqtest::drawQRCode("甲漆坊 美甲"), 800, 200);
  pushAndSettle(frame);
  // One call holding two codes, not two calls with one code each.
  ASSERT_EQ(recorder->calls.size(), 1u);
  EXPECT_TRUE(recorder->onMain);
  const auto& codes = recorder->calls[0];
  ASSERT_EQ(codes.size(), 2u);
  std::set<std::string> texts;
  for (const auto& c : codes) {
    texts.insert(c.stringValue);
    EXPECT_EQ(c.type, kit::kMetadataObjectTypeQRCode);
    EXPECT_EQ(c.corners.size(), 4u);
    // The codes are told apart by their text, and the texts are compared as a set, so the test
    // does not depend on the order in which they are reported.
    const bool left = c.stringValue.rfind("https", 0) == 0;
    // In the normalised sensor space: the left code starts past 100 / 1280.
    EXPECT_NEAR(c.bounds.minX(), (left ? 124.0 : 824.0) / 1280, 0.01) << c.stringValue;
    // The pictures are pasted at y = 200 and the code itself begins 24 pixels further in, hence
    // 224. The tolerance of 0.01 is about 7 pixels here and about 13 across.
    EXPECT_NEAR(c.bounds.minY(), 224.0 / 720, 0.01) << c.stringValue;
  }
  EXPECT_EQ(texts, (std::set<std::string>{"https://m.lacquer.example/pay?id=42", "甲漆坊 美甲"}));
}

TEST_F(CodeReadingTest, OnlyCodesInsideTheScanSquareOfAnAspectFillPreviewAreReadAndNoCodeMakesNoCall) {
  // The scan-to-pay square: 250 × 250 on the 375 × 667 screen, over a full-screen aspect-fill preview.
  auto preview = kit::CaptureVideoPreviewLayer::layerWithSession(session);
  preview->setVideoGravity(kit::kLayerVideoGravityResizeAspectFill);
  preview->setFrame({0, 0, 375, 667});
  // The square runs from x 62.5 to 312.5 and from y 172.5 to 422.5 on the screen.
  const kit::Rect square{(375 - 250) / 2.0, (667 - 250 - 72) / 2.0, 250, 250};
  const kit::Rect roi = preview->metadataOutputRectOfInterestForRect(square);
  // The portrait screen shows the sensor's x axis downwards and its y axis from right to left. So
  // the square's top, 172.5 of 667, becomes the least x (0.259), and its right edge, 312.5 of 375,
  // becomes the least y (1 - 0.833 = 0.167). Aspect fill cuts less than 0.1 point at each side,
  // which the tolerance covers.
  EXPECT_NEAR(roi.minX(), 172.5 / 667, 0.002);
  EXPECT_NEAR(roi.minY(), 1 - 312.5 / 375, 0.002);
  output->setRectOfInterest(roi);

  pushAndSettle(blank());
  EXPECT_TRUE(recorder->calls.empty());

  cv::Mat outside = blank();
  // In frame pixels the region spans about x 331 to 811 and y 120 to 600. A code pasted at x = 900
  // lies wholly to its right, while the one at 450 further down falls inside.
  lqtest::pasteGrey(outside, lqtest::drawQRCode("{\"subscribe_func\":1}"), 900, 250);
  pushAndSettle(outside);
  EXPECT_TRUE(recorder->calls.empty());

  cv::Mat inside = blank();
  lqtest::pasteGrey(inside, lqtest::drawQRCode("{\"subscribe_func\":1}"), 450, 250);
  pushAndSettle(inside);
  // The recorder is not cleared between frames, so a count of one also confirms that the two
  // earlier frames made no call.
  ASSERT_EQ(recorder->calls.size(), 1u);
  EXPECT_EQ(recorder->calls[0].at(0).stringValue, "{\"subscribe_func\":1}");
}

TEST(CodeReadingTypes, QRIsRefusedWithoutACameraInput) {
  // The device list is static, so it is emptied here; otherwise a camera set by an earlier test
  // could still be listed.
  kit::CaptureDevice::setDevicesForTests({});
  auto session = kit::make<kit::CaptureSession>();
  auto output = kit::make<kit::CaptureMetadataOutput>();
  session->addOutput(output);
  EXPECT_TRUE(output->availableMetadataObjectTypes().empty());
  // Has to exist before the type is set, so that the message is written while it listens.
  kit::ConsoleCaptureForTests console;
  output->setMetadataObjectTypes({kit::kMetadataObjectTypeQRCode});
  EXPECT_TRUE(output->metadataObjectTypes().empty());
  EXPECT_TRUE(console.contains("unsupported type org.iso.QRCode"));
}

TEST(CodeScannerCore, InterleavedTwoOfFiveIsReadByDefaultAndNotOnceSwitchedOff) {
  cv::Mat frame(200, 640, CV_8UC4, cv::Scalar(255, 255, 255, 255));
  lqtest::pasteGrey(frame, lqtest::drawInterleaved2of5("0123456789"), 40, 60);
  // Rows padded beyond the picture, as camera buffers are.
  cv::Mat padded(200, 640 + 24, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  frame.copyTo(padded.colRange(0, 640));
  kit::CodeScanner scanner;
  // The row step is 664 * 4 = 2656 bytes, not 640 * 4 = 2560. A scanner that took rows as packed
  // would start each one 24 pixels too early and the bars would slant apart.
  const auto found = scanner.scan(padded.data, 640, 200, padded.step[0]);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].type, kit::CodeScanner::kSymbologyI25);
  EXPECT_EQ(found[0].text, "0123456789");
  // The reader's set-up: setSymbology: 25 config: 0 to: 0.
  ASSERT_TRUE(scanner.setSymbology(25, 0, 0));
  // The same bytes as before, so the empty result comes from the changed setting alone.
  EXPECT_TRUE(scanner.scan(padded.data, 640, 200, padded.step[0]).empty());
  // A crop that leaves the code out reads nothing either way.
  kit::CodeScanner fresh;
  // The crop is in fractions: x from 0.8 * 640 = 512 to the right edge, at full height. A new
  // scanner is used because the first no longer reads this symbology and would find nothing with
  // or without a crop.
  EXPECT_TRUE(fresh.scan(padded.data, 640, 200, padded.step[0], {0.8, 0, 0.2, 1}).empty());
}

}  // namespace
