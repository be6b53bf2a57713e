/*
 * Follows frames from a source through a session to the delegate on its queue, and checks their
 * layout, their order, and which of them are dropped or held back. The first tests push frames by
 * hand and use the recorder's hold, or a blocked queue, to put a frame at a known place before the
 * next step. The file tests write their own videos and pictures into the sandbox and read them
 * through the session or straight from the source. The last group counts the frames a session
 * still owes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <thread>

#include "CaptureFixture.h"
#include "support/TestEnvironment.h"

using namespace capturetest;

namespace {

class CaptureSessionTest : public ::testing::Test {
 protected:
  // Installed before each test body, since VideoPipeline looks up the default camera as it is
  // built.
  void SetUp() override { kit::CaptureDevice::setDevicesForTests({cameraWith(source)}); }
  std::shared_ptr<kit::TestCaptureSource> source = std::make_shared<kit::TestCaptureSource>(kit::Size{1280, 720});
};

TEST_F(CaptureSessionTest, PushedFrameReachesTheQueueAsPaddedBGRAWithAnImageOverTheSameRows) {
  VideoPipeline p;
  p.session->startRunning();
  ASSERT_TRUE(source->push(*flatPicture(1280, 720, {10, 20, 30}, true)));
  ASSERT_TRUE(p.recorder->waitFor(1));
  const auto& s = p.recorder->seen[0];
  EXPECT_EQ(s.width, 1280u);
  EXPECT_EQ(s.height, 720u);
  // Rows are padded by 64 bytes unless the session is told otherwise: 5120 bytes of pixels make a
  // stride of 5184. Code that assumes tightly packed rows would read the wrong pixels.
  EXPECT_EQ(s.stride, 1280u * 4 + 64);
  EXPECT_EQ(s.firstPixel, cv::Vec4b(255, 255, 255, 255));
  EXPECT_TRUE(s.imageOverRows);
}

TEST_F(CaptureSessionTest, PortraitPictureIsTurnedWithItsTopToTheFramesLeftEdge) {
  VideoPipeline p;
  // Set before the session starts; the stride expected below is 5120 + 256 = 5376.
  p.session->setRowPaddingBytes(256);
  p.session->startRunning();
  // The portrait picture's top-right pixel lands on the frame's top-left.
  cv::Mat portrait(1280, 720, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  // A quarter turn anticlockwise takes the last column to the first row, so the pixel at row 0,
  // column 719 becomes the frame's first.
  portrait.at<cv::Vec4b>(0, 719) = cv::Vec4b(1, 2, 3, 255);
  ASSERT_TRUE(source->push(*kit::imageFromMat(portrait)));
  ASSERT_TRUE(p.recorder->waitFor(1));
  EXPECT_EQ(p.recorder->seen[0].width, 1280u);
  EXPECT_EQ(p.recorder->seen[0].stride, 1280u * 4 + 256);
  EXPECT_EQ(p.recorder->seen[0].firstPixel, cv::Vec4b(1, 2, 3, 255));
}

TEST_F(CaptureSessionTest, FramesArrivingWhileTheDelegateIsBusyAreDroppedAndCountedNoneLate) {
  VideoPipeline p;
  p.session->startRunning();
  // Set before the first push, so that the delegate stays inside its call for frame 1.
  p.recorder->hold = true;
  ASSERT_TRUE(source->push(*flatPicture(1280, 720, {1, 0, 0})));
  {
    // The next frames count as arriving at a busy delegate only once it is inside its call, so the
    // test waits for that and not just for the push.
    std::unique_lock lock(p.recorder->mu);
    p.recorder->cv.wait(lock, [&] { return p.recorder->inCall; });
  }
  // push returns true for these four although they are dropped later: it tells that the source
  // took the frame, not that the delegate got it.
  for (int i = 2; i <= 5; ++i) ASSERT_TRUE(source->push(*flatPicture(1280, 720, {double(i), 0, 0})));
  p.recorder->release();
  // The delegate must be free before frame 6 is pushed, or that one would be dropped as well.
  ASSERT_TRUE(p.queue->waitIdle());
  ASSERT_TRUE(source->push(*flatPicture(1280, 720, {6, 0, 0})));
  ASSERT_TRUE(p.recorder->waitFor(2));
  // waitFor(2) is content with two or more frames; waiting for the idle queue lets a surplus one
  // show up in the exact count.
  ASSERT_TRUE(p.queue->waitIdle());
  ASSERT_EQ(p.recorder->count(), 2u);
  EXPECT_EQ(p.recorder->seen[0].firstPixel[0], 1);
  EXPECT_EQ(p.recorder->seen[1].firstPixel[0], 6);
  const auto counts = p.output->frameCounts();
  // Six produced are two delivered, frames 1 and 6, and four dropped, frames 2 to 5.
  EXPECT_EQ(counts.produced, 6u);
  EXPECT_EQ(counts.delivered, 2u);
  EXPECT_EQ(counts.dropped, 4u);
}

TEST_F(CaptureSessionTest, NoFrameReachesTheDelegateAfterStopReturns) {
  VideoPipeline p;
  p.session->startRunning();
  // The frame waits behind other work on the queue while the session stops.
  std::promise<void> gate;
  auto opened = gate.get_future().share();
  // Keeps the serial queue busy, so the frame pushed next cannot reach the delegate yet. The
  // future is shared because the closure holds a copy of it.
  p.queue->async([opened] { opened.wait(); });
  ASSERT_TRUE(source->push(*flatPicture(1280, 720, {1, 0, 0})));
  p.session->stopRunning();
  // Opened only after stopRunning has returned: the frame's turn on the queue comes when the
  // session has already stopped, and it must be discarded then.
  gate.set_value();
  ASSERT_TRUE(p.queue->waitIdle());
  EXPECT_EQ(p.recorder->count(), 0u);
  EXPECT_FALSE(source->push(*flatPicture(1280, 720, {2, 0, 0})));
}

TEST_F(CaptureSessionTest, SessionWithoutInputRunsAndDeliversNothing) {
  auto session = kit::make<kit::CaptureSession>();
  auto output = kit::make<kit::CaptureVideoDataOutput>();
  session->addOutput(output);
  session->startRunning();
  EXPECT_TRUE(session->isRunning());
  // The fixture's camera is installed, but no input joins it to this session, so the source has
  // nobody to take the frame. For the same reason the output has no connection.
  EXPECT_FALSE(source->push(*flatPicture(1280, 720, {1, 0, 0})));
  EXPECT_TRUE(output->connections().empty());
}

// The blue channel of the first pixel of the frames seen, in order.
std::vector<int> firstBlues(FrameRecorder& r, size_t n) {
  // The looping video keeps adding frames while the test reads, so the values are copied under the
  // recorder's lock. Fewer than n come back if fewer were seen.
  std::lock_guard lock(r.mu);
  std::vector<int> v;
  for (size_t i = 0; i < n && i < r.seen.size(); ++i) v.push_back(r.seen[i].firstPixel[0]);
  return v;
}

TEST(CaptureFileSources, VideoWrittenByTheTestDeliversItsFramesInOrderAndLoops) {
  const std::string path = lqtest::sandboxRoot() + "/clip.avi";
  {
    // Lives in its own block, so the file is finished and closed before it is opened for reading.
    cv::VideoWriter w(path, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 60, cv::Size(64, 48));
    ASSERT_TRUE(w.isOpened());
    for (int i = 0; i < 3; ++i) w.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(40 + 80 * i, 0, 0)));
  }
  kit::Error error;
  auto video = kit::CaptureSource::videoFile(path, &error);
  ASSERT_TRUE(video) << error.localizedDescription;
  EXPECT_EQ(video->frameSize(), (kit::Size{64, 48}));
  kit::CaptureDevice::setDevicesForTests({cameraWith(video)});
  // Late frames are kept, since a single dropped one would break the expected sequence.
  VideoPipeline p(false);
  p.session->startRunning();
  ASSERT_TRUE(p.recorder->waitFor(5));
  const auto blues = firstBlues(*p.recorder, 5);
  // The three frames have blue 40, 120 and 200; the fourth and fifth seen are the first two again.
  // MJPG is lossy, hence the tolerance of 6 below.
  const std::vector<int> expected{40, 120, 200, 40, 120};
  ASSERT_EQ(blues.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(blues[i], expected[i], 6) << "frame " << i;
}

TEST(CaptureFileSources, VideoThatBreaksOffEndsItsFramesWhileTheSessionKeepsRunning) {
  const std::string path = lqtest::sandboxRoot() + "/cut.mkv";
  {
    cv::VideoWriter w(path, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30, cv::Size(64, 48));
    for (int i = 0; i < 20; ++i) w.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(i * 10, 0, 0)));
  }
  // Half of the bytes leaves some of the 20 frames readable and cuts off the rest.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  kit::Error error;
  auto video = kit::CaptureSource::videoFile(path, &error);
  ASSERT_TRUE(video) << error.localizedDescription;
  cv::Mat rows(48, 64, CV_8UC4);
  // The limit of 100 reads ends the loop even if the source were to start over, and the check for
  // fewer than 20 would then fail.
  int frames = 0;
  while (frames < 100 && video->readFrame(rows.data, rows.step[0])) ++frames;
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 20);

  // The first source has been read to its end, so the session gets a freshly opened one.
  auto again = kit::CaptureSource::videoFile(path, &error);
  kit::CaptureDevice::setDevicesForTests({cameraWith(again)});
  VideoPipeline p(false);
  p.session->startRunning();
  EXPECT_TRUE(p.recorder->waitFor(size_t(frames)));
  EXPECT_TRUE(p.session->isRunning());
}

TEST(CaptureFileSources, PictureFolderDeliversInNameOrderFittedAndLooping) {
  const std::string dir = lqtest::sandboxRoot() + "/pictures";
  std::filesystem::create_directories(dir);
  cv::imwrite(dir + "/b.png", cv::Mat(60, 80, CV_8UC3, cv::Scalar(120, 0, 0)));
  // Written after b.png, so that the order by name differs from the order of writing.
  cv::imwrite(dir + "/a.png", cv::Mat(60, 80, CV_8UC3, cv::Scalar(40, 0, 0)));
  cv::imwrite(dir + "/c.png", cv::Mat(80, 80, CV_8UC3, cv::Scalar(200, 0, 0)));  // fitted: bars left and right
  kit::Error error;
  auto folder = kit::CaptureSource::pictureFolder(dir, 1.0 / 30, &error);
  ASSERT_TRUE(folder) << error.localizedDescription;
  // c.png is 80 × 80 and must fit into this size: it shrinks to 60 × 60, with bars 10 wide on each
  // side. Its centre keeps blue 200, while its corner falls in a bar and is 0.
  EXPECT_EQ(folder->frameSize(), (kit::Size{80, 60}));
  cv::Mat rows(60, 80, CV_8UC4);
  std::vector<cv::Vec4b> centres, corners;
  // One read more than there are pictures: the fourth must be a.png again, with blue 40.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(folder->readFrame(rows.data, rows.step[0]));
    centres.push_back(rows.at<cv::Vec4b>(30, 40));
    corners.push_back(rows.at<cv::Vec4b>(0, 0));
    // Decoded from colour, bars and all: opaque, and said to be, so nothing reads its alpha.
    EXPECT_TRUE(folder->lastFrameOpaque());
    cv::Mat alpha;
    cv::extractChannel(rows, alpha, 3);
    EXPECT_EQ(cv::countNonZero(alpha != 255), 0) << "frame " << i;
  }
  EXPECT_EQ(centres[0][0], 40);
  EXPECT_EQ(centres[1][0], 120);
  EXPECT_EQ(centres[2][0], 200);
  EXPECT_EQ(corners[2][0], 0);  // the square picture fitted into 80 × 60
  EXPECT_EQ(centres[3][0], 40);
}

// A camera with one frame, which it reads only when the test lets it.
class OneHeldFrame : public kit::CaptureSource {
 public:
  std::string description() const override { return "one held frame"; }
  kit::Size frameSize() const override { return {64, 48}; }
  double frameRate() const override { return 30; }
  // Blocks until release, writes its one frame, then returns false on each later call, which ends
  // the source. released_ is never reset, so the second read does not wait.
  bool readFrame(uint8_t* rows, size_t stride) override {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] { return released_; });
    if (read_) return false;
    read_ = true;
    // The matrix is only a view over the caller's rows with their stride, so setTo writes straight
    // into the buffer.
    cv::Mat(48, 64, CV_8UC4, rows, stride).setTo(cv::Scalar(90, 0, 0, 255));
    return true;
  }
  void release() {
    std::lock_guard lock(mu_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool released_ = false, read_ = false;
};

TEST(CaptureFramesOwed, AStartedCameraOwesItsFirstFrameThenEachFrameUntilItsDelegateReturns) {
  auto camera = std::make_shared<OneHeldFrame>();
  kit::CaptureDevice::setDevicesForTests({cameraWith(camera)});
  VideoPipeline p;
  // Keeps the frame with the delegate, so that the count can be checked while it is there.
  p.recorder->hold = true;
  ASSERT_EQ(kit::CaptureSession::framesOwed(), 0);
  p.session->startRunning();
  // The camera is still blocked in readFrame, so this 1 is owed for the start alone.
  EXPECT_EQ(kit::CaptureSession::framesOwed(), 1) << "the first frame, not read yet";
  camera->release();
  ASSERT_TRUE(p.recorder->waitFor(1));
  // The pump lets go of the first frame's count just after handing the frame on, so that the
  // count never drops to nothing in between: until then it may be counted twice.
  for (int i = 0; i < 500 && kit::CaptureSession::framesOwed() == 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The loop before this gives the pump about half a second to bring a count of 2 down; a count
  // that stays at 2 fails here.
  EXPECT_EQ(kit::CaptureSession::framesOwed(), 1) << "the frame the delegate is taking";
  p.recorder->release();
  ASSERT_TRUE(p.queue->waitIdle());
  // The camera has no second frame: nothing more is owed once its pump has ended.
  for (int i = 0; i < 500 && kit::CaptureSession::framesOwed() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Reached after some five seconds at the latest, so a count that never drops fails the test and
  // does not hang it.
  EXPECT_EQ(kit::CaptureSession::framesOwed(), 0);
}

TEST(CaptureFileSources, UnreadableSourcesFailWithTheirPath) {
  // Its text is written through a temporary stream, which closes at the end of its statement, so
  // the file is complete before videoFile opens it.
  const std::string bad = lqtest::sandboxRoot() + "/broken.mp4";
  { std::ofstream(bad) << "not a video"; }
  const std::string empty = lqtest::sandboxRoot() + "/empty";
  std::filesystem::create_directories(empty);
  // One error per call, so that a message left by an earlier failure cannot satisfy a later check.
  kit::Error e1, e2, e3;
  EXPECT_FALSE(kit::CaptureSource::videoFile(bad, &e1));
  EXPECT_NE(e1.localizedDescription.find(bad), std::string::npos) << e1.localizedDescription;
  EXPECT_FALSE(kit::CaptureSource::pictureFolder(empty, 1, &e2));
  EXPECT_NE(e2.localizedDescription.find(empty), std::string::npos) << e2.localizedDescription;
  // Here the folder itself does not exist, while the one before exists but holds no pictures; both
  // must fail and name their path.
  EXPECT_FALSE(kit::CaptureSource::pictureFolder(empty + "/missing", 1, &e3));
  EXPECT_NE(e3.localizedDescription.find(empty + "/missing"), std::string::npos);
}

}  // namespace
