// The movie player reads its movie (a file, or a download through the web loader), shows its frames
// at the movie's rate on the clock and finishes after the last one.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "kit/controls/ImageView.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/MoviePlayerController.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/views/View.h"
#include "kit/web/WebLoader.h"
#include "support/NotificationCounter.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kFrames = 5;
constexpr double kRate = 10;

// A movie of kFrames frames of 64 × 48, frame i filled with grey 40 · i; "" when OpenCV cannot
// write MPEG-4 here.
std::string writeMovie() {
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "five.mp4");
  cv::VideoWriter writer(path, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('m', 'p', '4', 'v'), kRate, cv::Size(64, 48));
  if (!writer.isOpened()) return "";
  for (int i = 0; i < kFrames; ++i) writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(40 * (i + 1))));
  writer.release();
  return path;
}

// The frame on screen: the player view's image view, as its mean grey.
double shownGrey(kit::MoviePlayerController& player) {
  for (const auto& sub : player.view()->subviews())
    if (auto picture = std::dynamic_pointer_cast<kit::ImageView>(sub); picture && picture->image())
      return cv::mean(kit::uprightGrey(*picture->image()))[0];
  return -1;
}

// Answers every fetch with the bytes given, on the main loop.
class BytesLoader : public kit::WebLoader {
 public:
  explicit BytesLoader(std::string bytes) : bytes_(std::move(bytes)) {}
  void fetch(const kit::WebFetch& fetch, Completion completion) override {
    fetched.push_back(fetch.url);
    kit::WebFetchResult result;
    result.body = bytes_;
    result.url = fetch.url;
    result.mimeType = "video/mp4";
    kit::RunLoop::main().post([completion, result] { completion(result); });
  }
  std::vector<std::string> fetched;

 private:
  std::string bytes_;
};

TEST(MoviePlayer, AFileIsShownFrameByFrameAtItsRateThenFinishes) {
  const std::string path = writeMovie();
  if (path.empty()) GTEST_SKIP() << "no MPEG-4 writer";
  auto player = kit::make<kit::MoviePlayerController>();
  player->view()->setFrame({0, 0, 320, 240});
  player->setContentURL("file://" + path);
  lqtest::NotificationCounter finished(kit::kMoviePlayerPlaybackDidFinishNotification);

  player->play();
  EXPECT_EQ(player->framesShown(), 1);
  const double first = shownGrey(*player);
  EXPECT_NEAR(first, 40, 8);
  lqtest::clock().advance(0.5 / kRate);
  EXPECT_EQ(player->framesShown(), 1) << "the next frame waits for its time";
  lqtest::clock().advance(0.6 / kRate);
  EXPECT_EQ(player->framesShown(), 2);
  EXPECT_GT(shownGrey(*player), first + 20);

  // Stopped, the picture holds; played again, it goes on from there.
  player->stop();
  lqtest::clock().advance(1);
  EXPECT_EQ(player->framesShown(), 2);
  player->play();
  for (int i = 0; i < kFrames + 2; ++i) lqtest::clock().advance(1.01 / kRate);
  EXPECT_EQ(player->framesShown(), kFrames);
  EXPECT_EQ(finished.count, 1) << "finished once, after the last frame";
  EXPECT_FALSE(player->isPlaying());
}

TEST(MoviePlayer, AnAddressIsDownloadedThroughTheWebLoaderBeforeItPlays) {
  const std::string path = writeMovie();
  if (path.empty()) GTEST_SKIP() << "no MPEG-4 writer";
  auto player = kit::make<kit::MoviePlayerController>();
  player->setContentURL("http://127.0.0.1:9/tutorials/video/1_sd.mp4");

  // Without a loader nothing is fetched: the picture stays black, the playback open.
  player->play();
  EXPECT_EQ(player->framesShown(), 0);
  EXPECT_TRUE(player->isPlaying());

  auto loader = std::make_shared<BytesLoader>(*kit::fs::readFile(path));
  kit::ScopedWebLoader scoped(loader);
  auto downloaded = kit::make<kit::MoviePlayerController>();
  downloaded->setContentURL("http://127.0.0.1:9/tutorials/video/1_sd.mp4");
  downloaded->play();
  ASSERT_TRUE(lqtest::runUntil([&] { return downloaded->framesShown() == 1; }));
  EXPECT_EQ(loader->fetched, std::vector<std::string>{"http://127.0.0.1:9/tutorials/video/1_sd.mp4"});

  // A body that is no movie shows nothing and ends nothing.
  auto broken = std::make_shared<BytesLoader>("no movie");
  kit::ScopedWebLoader brokenScope(broken);
  auto bad = kit::make<kit::MoviePlayerController>();
  bad->setContentURL("http://127.0.0.1:9/x_sd.mp4");
  lqtest::NotificationCounter finished(kit::kMoviePlayerPlaybackDidFinishNotification);
  bad->play();
  ASSERT_TRUE(lqtest::runUntil([&] { return !broken->fetched.empty(); }));
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(bad->framesShown(), 0);
  EXPECT_EQ(finished.count, 0);
}

}  // namespace
