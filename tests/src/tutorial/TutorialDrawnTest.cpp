// The tutorial page and the tutorial list as a person sees them at 375 × 667, drawn from the
// loopback service.
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "TutorialTestSupport.h"
#include "kit/controls/Button.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Device.h"
#include "kit/web/WebLoader.h"
#include "lq/WebPageLoader.h"
#include "support/ScreenCheck.h"
#include "tutorial/VZCourseController.h"
#include "tutorial/VZMoviePlayerViewController.h"
#include "ui/routes/VZTutorialRoutes.h"

namespace tuttest {
namespace {

using Drawn = TutorialPageTest;

// Opens the page with three likers and two comments without replies, then reads it in three scroll
// positions. Each move is followed by layoutIfNeeded, so the text is checked against the new
// offset.
TEST_F(Drawn, TheTutorialPageReadsFromTopToComments) {
  serve(tutorialJson(), likersJson(3), commentsJson(2, 0, false));
  auto page = openLoaded();
  // openLoaded waits for the comments only. The recommendation is a separate request that nothing
  // in that chain waits for, so it needs its own wait before its view is measured further down.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->recommendItem() != nullptr; }, 5));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"花花老师", "爱美甲", "渐变美甲教程", "来源:", "先涂一层底油"}));

  // Further down: the goods, the group, the recommendation, the likes row and the comments.
  auto& scroll = *page->scrollView();
  // Tag 200 is the first video's play button, so its superview's lower edge is where the blocks
  // after the video begin. Taking 64 off keeps that edge 64 points below the top of the scroll
  // view.
  scroll.setContentOffset({0, page->contentView()->viewWithTag(200)->superview()->frame().maxY() - 64});
  window->layoutIfNeeded();
  // Prices are shown with two decimals: "12" in the goods block reads ￥12.00 and "3.5" reads
  // ￥3.50.
  EXPECT_TRUE(lqtest::showsReadably(*window, {"甲油胶", "￥12.00", "用到的工具", "海绵", "￥3.50"}));
  scroll.setContentOffset({0, page->recommendView()->frame().origin.y - 64});
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"精品推荐", "法式教程", "喜欢", "评论", "好看0"}));
}

// A movie of 320 × 240 with a white band down its left side on a blue ground.
std::string bandedMovie() {
  // Returns the bytes of a three-second clip, 30 frames at 10 a second, or an empty string when
  // the writer can't be opened or the file can't be read back. The caller takes the empty string
  // as a reason to skip.
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "banded.mp4");
  cv::VideoWriter writer(path, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('m', 'p', '4', 'v'), 10, cv::Size(320, 240));
  if (!writer.isOpened()) return "";
  for (int i = 0; i < 30; ++i) {
    // cv::Mat takes rows before columns, hence 240 before 320, and its channels run blue, green,
    // red.
    cv::Mat frame(240, 320, CV_8UC3, cv::Scalar(200, 110, 30));
    frame.colRange(0, 40).setTo(cv::Scalar::all(255));
    writer.write(frame);
  }
  // The file is complete only after release; read earlier, it could lack the index a player needs.
  writer.release();
  return kit::fs::readFile(path).value_or("");
}

TEST_F(Drawn, ThePageInLandscapeWhileItsVideoPlays) {
  const std::string movie = bandedMovie();
  if (movie.empty()) GTEST_SKIP() << "no MPEG-4 writer";
  service.on("v1_sd.mp4", {200, movie, "video/mp4"});
  json tutorial = tutorialJson();
  // slide[3] is the "v1" block of tutorialJson. Its address must point at the loopback service, or
  // the player would never ask for the movie registered above.
  tutorial["post_content"]["slide"][3]["video_info"]["mediainfo"]["urlList"] = {service.baseUrl() + "v1_sd.mp4"};
  serve(tutorial);
  kit::ScopedWebLoader loader(std::make_shared<lq::WebPageLoader>());
  auto page = openLoaded();
  auto play = std::dynamic_pointer_cast<kit::Button>(page->contentView()->viewWithTag(200));
  ASSERT_TRUE(play);
  page->videoButtonAction(*play);
  lqtest::clock().advance(1);
  const auto& player = page->player()->moviePlayer();
  // The download and the decoding take real time, so this waits on the run loop, while the other
  // delays in this test are stepped by hand on the test clock.
  ASSERT_TRUE(lqtest::runUntil([&] { return player->framesShown() > 0; }, 10)) << "downloaded and shown";

  kit::Device::current().setOrientation(kit::DeviceOrientation::LandscapeLeft);
  page->orientationDidChange();
  lqtest::clock().advance(0.31);
  lqtest::clock().advance(0.31);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"完成"}));

  // Turned a quarter, the 4:3 picture lies along the screen's height: 375 wide and 500 high in the
  // middle, its left band at the top, black above and below.
  auto shot = kit::Renderer::render(*window, 1);
  ASSERT_TRUE(shot);
  const cv::Mat pixels = kit::uprightBGR(*shot);
  // Passes when each channel is within 40 of the wanted value, since MPEG-4 is lossy and shifts
  // colours slightly. Mat::at takes the row first, so y comes before x.
  auto near = [&](int x, int y, cv::Vec3b want) {
    const cv::Vec3b got = pixels.at<cv::Vec3b>(y, x);
    for (int c = 0; c < 3; ++c)
      if (std::abs(got[c] - want[c]) > 40) return ::testing::AssertionFailure() << "(" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
  };
  // The picture runs from (667 - 500) / 2 = 83.5 down to 583.5. The band is 40 of 320 columns, so
  // it covers 500 / 8 = 62.5 points, down to 146. Hence 100 is white, 333 and 570 are blue, and 40
  // and 630 are black.
  const cv::Vec3b black(0, 0, 0), ground(200, 110, 30), band(255, 255, 255);
  EXPECT_TRUE(near(187, 40, black));
  EXPECT_TRUE(near(20, 333, ground)) << "the picture spans the screen's width";
  EXPECT_TRUE(near(355, 333, ground));
  EXPECT_TRUE(near(187, 100, band)) << "the picture's left side is at the top";
  EXPECT_TRUE(near(187, 570, ground));
  EXPECT_TRUE(near(187, 630, black));
  // The orientation belongs to the shared device, not to the page, so it is put back to portrait
  // here.
  kit::Device::current().setOrientation(kit::DeviceOrientation::Portrait);
}

TEST_F(Drawn, TheTutorialList) {
  json list = json::array();
  for (int i = 1; i <= 3; ++i)
    list.push_back({{"post_id", i},
                    {"post_type", i == 1 ? "video" : "slide"},
                    {"post_content", "渐变教程第" + std::to_string(i) + "课"},
                    {"like_num", i == 1 ? 123456 : 88},
                    {"comment_num", 5},
                    {"create_time", "2026-12-17 08:00:00"},
                    {"image_info", {{"imageid", "c"}, {"width", 640}, {"height", 300}}}});
  // Registered before the list is shown, because showing it starts the search.
  service.onJson("mapi/search", answer({{"pool", "post"}, {"sqs", list}}));
  auto courses = std::dynamic_pointer_cast<VZCourseController>(VZRoutes::courses());
  show(courses);
  ASSERT_TRUE(lqtest::runUntil([&] { return courses->dataArray().size() == 3; }, 5));
  window->layoutIfNeeded();
  // From 10,000 likes the count is given in 万: 123456 / 10000 is 12.3456, cut to 12.3万. 88 is
  // shown as it is.
  EXPECT_TRUE(lqtest::showsReadably(*window, {"搜索教程", "渐变教程第1课", "12.3万", "渐变教程第2课", "88"}));
}

}  // namespace
}  // namespace tuttest
