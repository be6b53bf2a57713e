#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "vision-eval/Clip.h"

namespace {

using visioneval::Clip;
using visioneval::ClipScore;

// A grey photograph with one bright square, the square as its nail mask.
struct Photo {
  cv::Mat bgr, mask;
  Photo() : bgr(120, 160, CV_8UC3, cv::Scalar(60, 60, 60)), mask(120, 160, CV_8UC1, cv::Scalar(0)) {
    cv::rectangle(bgr, {70, 40, 20, 20}, cv::Scalar(230, 230, 230), cv::FILLED);
    cv::rectangle(mask, {70, 40, 20, 20}, cv::Scalar(255), cv::FILLED);
  }
};

cv::Point2d centroid(const cv::Mat& binary) {
  const cv::Moments m = cv::moments(binary, true);
  return {m.m10 / m.m00, m.m01 / m.m00};
}

TEST(Clip, EachFramesMaskLiesOnItsMovedPhotograph) {
  const Photo photo;
  struct Case {
    const char* name;
    bool moving;
  } cases[] = {{"moving", true}, {"still", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clip::Params p;
    p.frames = 40, p.width = 320, p.height = 240, p.moving = c.moving, p.noise = 3;
    const Clip clip(photo.bgr, photo.mask, p);
    double travelled = 0;
    cv::Point2d start;
    for (int i : {0, 7, 19, 33}) {
      const cv::Mat frame = clip.frame(i), mask = clip.mask(i);
      ASSERT_EQ(frame.size(), cv::Size(320, 240));
      ASSERT_EQ(frame.type(), CV_8UC4);
      cv::Mat grey;
      cv::cvtColor(frame, grey, cv::COLOR_BGRA2GRAY);
      const cv::Mat bright = grey > 145;
      const double both = cv::countNonZero(bright & mask), either = cv::countNonZero(bright | mask);
      EXPECT_GT(both / either, 0.9) << "frame " << i;
      if (i == 0) start = centroid(mask);
      travelled = std::max(travelled, cv::norm(centroid(mask) - start));
      // Noise in every frame, the same each time the frame is made.
      EXPECT_EQ(cv::norm(frame, clip.frame(i), cv::NORM_INF), 0);
      EXPECT_GT(cv::norm(frame, clip.frame(i + 1), cv::NORM_INF), 0);
    }
    if (c.moving)
      EXPECT_GT(travelled, 4);
    else
      EXPECT_EQ(travelled, 0);
  }
}

TEST(Clip, APhotographAtACamerasSizeKeepsItsShape) {
  // A portrait photograph with a square nail, asked for at a landscape size and at a portrait one
  // of another shape: turned to the frame's way up (its top to the left) and scaled to cover the
  // frame, the square stays a square, on its mask.
  cv::Mat bgr(160, 120, CV_8UC3, cv::Scalar(60, 60, 60)), mask(160, 120, CV_8UC1, cv::Scalar(0));
  cv::rectangle(bgr, {50, 30, 20, 20}, cv::Scalar(230, 230, 230), cv::FILLED);
  cv::rectangle(mask, {50, 30, 20, 20}, cv::Scalar(255), cv::FILLED);
  struct Case {
    cv::Size size;
    cv::Point2d centre;  // the square's middle in the frame
  } cases[] = {{{480, 270}, {120, 135}}, {{270, 640}, {135, 160}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size);
    Clip::Params p;
    p.frames = 2, p.width = c.size.width, p.height = c.size.height, p.moving = false, p.noise = 0;
    const Clip clip(bgr, mask, p);
    const cv::Mat frame = clip.frame(0), nail = clip.mask(0);
    ASSERT_EQ(frame.size(), c.size);
    const cv::Rect box = cv::boundingRect(nail);
    EXPECT_NEAR(double(box.width) / box.height, 1.0, 0.05);
    EXPECT_NEAR(cv::norm(centroid(nail) - c.centre), 0, 2);
    cv::Mat grey;
    cv::cvtColor(frame, grey, cv::COLOR_BGRA2GRAY);
    EXPECT_GT(cv::mean(grey, nail)[0], 200);
  }
}

TEST(ClipScore, CountsDesignsOffTheNailsAndPaintThatChangesBetweenFrames) {
  const cv::Mat before(100, 200, CV_8UC3, cv::Scalar(80, 80, 80));
  cv::Mat nails(before.size(), CV_8UC1, cv::Scalar(0));
  cv::rectangle(nails, {20, 20, 20, 20}, cv::Scalar(255), cv::FILLED);
  cv::rectangle(nails, {80, 20, 20, 20}, cv::Scalar(255), cv::FILLED);
  auto paint = [&](std::vector<cv::Rect> patches) {
    cv::Mat after = before.clone();
    for (const auto& r : patches) cv::rectangle(after, r, cv::Scalar(200, 40, 40), cv::FILLED);
    return after;
  };
  ClipScore score;
  // On a nail; half beside a nail (still on it); wholly beside every nail.
  score.add(before, paint({{20, 20, 20, 20}, {90, 20, 20, 20}, {150, 60, 20, 20}}), nails);
  EXPECT_EQ(score.designs(), 3);
  EXPECT_EQ(score.designsOff(), 1);
  EXPECT_FALSE(score.changingShare());
  // The next frame: the same paint, the first design moved by two pixels; nothing painted in the
  // third frame, which changes nothing.
  score.add(before, paint({{22, 20, 20, 20}, {90, 20, 20, 20}, {150, 60, 20, 20}}), nails);
  score.add(before, before, nails);
  EXPECT_EQ(score.frames(), 3);
  EXPECT_EQ(score.designs(), 6);
  EXPECT_EQ(score.designsOff(), 2);
  EXPECT_EQ(score.framesWithDesignsOff(), 2);
  ASSERT_TRUE(score.changingShare());
  EXPECT_NEAR(*score.changingShare(), 80.0 / 1240.0, 1e-9);  // 2 x 20 px each side of 1,240 painted in either
  EXPECT_NEAR(*score.offShare(), 2.0 / 6.0, 1e-9);
  // Scored as photographs: the nails painted whole, then nine tenths of the first, and half of the
  // second in both frames; 600 and then 640 of each frame's 1,200 painted pixels off the nails.
  EXPECT_EQ(score.paint().found(), 4);
  ASSERT_TRUE(score.paint().medianCoverage());
  EXPECT_NEAR(*score.paint().medianCoverage(), 0.7, 1e-9);
  ASSERT_TRUE(score.paint().pooledSpill());
  EXPECT_NEAR(*score.paint().pooledSpill(), 1240.0 / 2400.0, 1e-9);
}

}  // namespace
