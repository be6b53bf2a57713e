/*
 * Drives still capture end to end against a fake camera: a pushed frame or a scripted outcome goes
 * in, and a sample buffer or an error comes out through an asynchronous completion. The fixture
 * joins source, session and still output before each test, and `shoot` turns the completion into a
 * plain return value by way of a promise. Without a script, the request has to come before the
 * push, because a shot is completed by the frame that follows it. A scripted shot completes with
 * no frame pushed.
 */
#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "CaptureFixture.h"
#include "kit/capture/CaptureStillImageOutput.h"
#include "support/TestEnvironment.h"

using namespace capturetest;

namespace {

struct Shot {
  std::shared_ptr<const kit::CaptureSampleBuffer> buffer;
  std::optional<kit::Error> error;
  std::thread::id thread;
};

class CaptureStillTest : public ::testing::Test {
 protected:
  // The members are built with the fixture, so `source` already exists here. The device list is
  // set before the input is added, and input and output are both in the session before it starts
  // running.
  void SetUp() override {
    kit::CaptureDevice::setDevicesForTests({cameraWith(source)});
    addDefaultCameraInput(*session);
    session->addOutput(still);
    session->startRunning();
  }
  void TearDown() override { session->stopRunning(); }

  // Takes a shot through the still connection (portrait) and returns what completed.
  Shot shoot(bool pushFrame) {
    auto connection = still->connectionWithMediaType(kit::kMediaTypeVideo);
    EXPECT_TRUE(connection);
    connection->setVideoOrientation(kit::CaptureVideoOrientation::Portrait);
    // Shared with the completion, which may still come after a shot that timed out.
    auto done = std::make_shared<std::promise<Shot>>();
    // A promise takes one value, so this relies on the completion running once per shot; a second
    // `set_value` would throw.
    still->captureStillImageAsynchronouslyFromConnection(connection, [done](auto buffer, auto error) {
      done->set_value(Shot{buffer, error, std::this_thread::get_id()});
    });
    if (pushFrame) {
      // Red, with a white block at the frame's top left.
      cv::Mat frame(1080, 1920, CV_8UC4, cv::Scalar(0, 0, 255, 255));
      // One corner is marked so that a wrong turn shows: a plain red frame would look the same
      // whichever way it was rotated.
      frame(cv::Rect(0, 0, 40, 40)).setTo(cv::Scalar(255, 255, 255, 255));
      EXPECT_TRUE(source->push(*kit::imageFromMat(frame)));
    }
    auto f = done->get_future();
    // Encoding a 12-megapixel picture takes seconds under ThreadSanitizer on a busy machine.
    if (f.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the shot did not complete";
      return {};
    }
    return f.get();
  }

  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1920, 1080});
  std::shared_ptr<kit::CaptureSession> session = kit::make<kit::CaptureSession>();
  std::shared_ptr<kit::CaptureStillImageOutput> still = kit::make<kit::CaptureStillImageOutput>();
};

TEST_F(CaptureStillTest, PortraitShotIsTheNextFrameAsLandscapeJPEGShownUprightWithItsExif) {
  const Shot shot = shoot(true);
  ASSERT_TRUE(shot.buffer);
  EXPECT_FALSE(shot.error);
  // The completion runs off the calling thread, which is why `shoot` can block on the future
  // without stopping the shot from finishing.
  EXPECT_NE(shot.thread, std::this_thread::get_id());
  const auto jpeg = kit::CaptureStillImageOutput::jpegStillImageNSDataRepresentation(*shot.buffer);
  ASSERT_TRUE(jpeg);
  auto image = kit::Image::imageWithData(*jpeg);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 1920);
  // The stored pixels stay 1920 wide and only the orientation says how to turn them, so `size()`,
  // which follows the orientation, has its sides swapped.
  EXPECT_EQ(image->imageOrientation(), kit::ImageOrientation::Right);
  EXPECT_EQ(image->size(), (kit::Size{1080, 1920}));
  // The marked top-left block of the frame shows at the top right.
  const cv::Vec4b marked = kit::uprightBGRA(*image).at<cv::Vec4b>(10, 1069);
  // A quarter turn clockwise takes frame pixel (x, y) to (1079 - y, x), so column 1069, row 10
  // comes from frame pixel (10, 10), inside the block. Blue tells white (255) from red (0), and
  // 200 leaves room for JPEG loss.
  EXPECT_GT(marked[0], 200);
  const nlohmann::json* exif = shot.buffer->exifAttachment();
  ASSERT_TRUE(exif);
  EXPECT_EQ((*exif)["PixelXDimension"], 1920);
  EXPECT_EQ((*exif)["PixelYDimension"], 1080);
}

// Whoever waits for the camera's frames (a script between its steps) waits for a shot too.
TEST_F(CaptureStillTest, AShotWaitingForItsFrameIsAFrameOwed) {
  // The count belongs to the class, not to this session, so the test compares with the value
  // before the shot and does not assume zero.
  const int before = kit::CaptureSession::framesOwed();
  auto done = std::make_shared<std::promise<void>>();
  still->captureStillImageAsynchronouslyFromConnection(still->connectionWithMediaType(kit::kMediaTypeVideo),
                                                       [done](auto, auto) { done->set_value(); });
  EXPECT_EQ(kit::CaptureSession::framesOwed(), before + 1);
  ASSERT_TRUE(source->push(*kit::imageFromMat(cv::Mat(1080, 1920, CV_8UC4, cv::Scalar(0, 0, 255, 255)))));
  EXPECT_EQ(done->get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

// Each script fills one of three places: an error, raw bytes or a picture. It is set anew before
// each shot.
TEST_F(CaptureStillTest, ScriptedShotsGiveNoBufferUndecodableBytesOrAGivenPicture) {
  still->setNextShotForTests({kit::Error{"test", 1, "no buffer"}, std::nullopt, nullptr});
  Shot failed = shoot(false);
  EXPECT_FALSE(failed.buffer);
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(failed.error->code, 1);

  still->setNextShotForTests({std::nullopt, std::string("not a picture"), nullptr});
  Shot garbage = shoot(false);
  ASSERT_TRUE(garbage.buffer);
  EXPECT_FALSE(kit::Image::imageWithData(*garbage.buffer->jpegData()));

  // The picture's own size comes back, 4000 x 3000, neither reduced to the source's 1920 x 1080
  // nor turned, although `shoot` asks for portrait.
  still->setNextShotForTests({std::nullopt, std::nullopt, flatPicture(4000, 3000, {0, 255, 0})});
  Shot given = shoot(false);
  ASSERT_TRUE(given.buffer);
  auto image = kit::Image::imageWithData(*given.buffer->jpegData());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (kit::Size{4000, 3000}));
}

}  // namespace
