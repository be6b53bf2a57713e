#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "kit/stores/FileSystem.h"
#include "support/TestEnvironment.h"
#include "vision-eval/PaintScoring.h"

namespace {

// Two drawn nails (discs of radius 10) on a 100 x 60 picture.
cv::Mat twoNails() {
  cv::Mat mask = cv::Mat::zeros(60, 100, CV_8UC1);
  cv::circle(mask, {25, 30}, 10, 255, cv::FILLED);
  cv::circle(mask, {75, 30}, 10, 255, cv::FILLED);
  return mask;
}

TEST(VisionEvalPaint, CoverageSpillAndCentresOfThePaint) {
  const cv::Mat mask = twoNails();
  struct Row {
    const char* name;
    bool disc;     // the first nail's disc painted, within the box
    cv::Rect box;  // painted (without the disc) or the part of the disc painted
    size_t found;
    double coverage;  // the first found nail's
    double spill;
    double distance;  // of the paint's centre from the first found nail's, in its diameters
  } rows[] = {
      {"the first nail exactly", true, {0, 0, 100, 60}, 1, 1.0, 0.0, 0.0},
      // A half disc's centroid lies 4r / 3 pi from the straight edge.
      {"its left half only", true, {0, 0, 25, 60}, 1, 0.5, 0.0, 4.0 * 10 / (3 * M_PI) / 20},
      {"a box round it spills its corners", false, {15, 20, 21, 21}, 1, 1.0, 1 - 317.0 / 441, 0.0},
      {"paint far from every nail finds none", false, {45, 0, 10, 8}, 0, 0.0, 1.0, 0.0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    cv::Mat painted = cv::Mat::zeros(mask.size(), CV_8UC1);
    painted(r.box).setTo(255);
    if (r.disc) {
      cv::Mat disc = cv::Mat::zeros(mask.size(), CV_8UC1);
      cv::circle(disc, {25, 30}, 10, 255, cv::FILLED);
      painted &= disc;
    }
    const auto s = visioneval::scorePaint(painted, mask);
    EXPECT_EQ(s.nails, 2);
    ASSERT_EQ(s.found.size(), r.found);
    if (r.found) {
      EXPECT_NEAR(s.found[0].coverage, r.coverage, 0.06);
      EXPECT_NEAR(s.found[0].distance, r.distance, 0.03);
    }
    ASSERT_TRUE(s.spill());
    EXPECT_NEAR(*s.spill(), r.spill, 0.02);
  }
  // Nothing painted: no spill to speak of, nothing found.
  const auto none = visioneval::scorePaint(cv::Mat::zeros(mask.size(), CV_8UC1), mask);
  EXPECT_FALSE(none.spill());
  EXPECT_TRUE(none.found.empty());
}

TEST(VisionEvalPaint, PaintedPixelsAreThoseThatChangedBeyondTheThreshold) {
  cv::Mat photo(4, 4, CV_8UC3, cv::Scalar(100, 100, 100));
  cv::Mat tried = photo.clone();
  tried.at<cv::Vec3b>(0, 0) = {100, 100, 111};  // one channel past the threshold
  tried.at<cv::Vec3b>(1, 1) = {105, 95, 110};   // every channel within it
  cv::Mat bgra;
  cv::cvtColor(tried, bgra, cv::COLOR_BGR2BGRA);
  const cv::Mat painted = visioneval::paintedPixels(photo, bgra);
  EXPECT_EQ(cv::countNonZero(painted), 1);
  EXPECT_EQ(painted.at<uchar>(0, 0), 255);
}

TEST(VisionEvalPaint, TotalsTakeMediansOverNailsAndPictures) {
  visioneval::PaintScore a, b;
  a.nails = 2, a.found = {{0, 0.5, 0.1}, {1, 0.9, 0.3}}, a.paintedPx = 100, a.offNailsPx = 10;
  b.nails = 3, b.found = {{0, 0.7, 0.2}}, b.paintedPx = 300, b.offNailsPx = 150;
  visioneval::PaintTotals t;
  t.add(a);
  t.add(b);
  EXPECT_EQ(t.nails(), 5);
  EXPECT_DOUBLE_EQ(*t.recall(), 3.0 / 5);
  EXPECT_DOUBLE_EQ(*t.medianCoverage(), 0.7);
  EXPECT_DOUBLE_EQ(*t.medianSpill(), (0.1 + 0.5) / 2);
  EXPECT_DOUBLE_EQ(*t.pooledSpill(), 160.0 / 400);
  EXPECT_DOUBLE_EQ(*t.medianDistance(), 0.2);
}

TEST(VisionEvalPaint, APhotoTheTryOnWroteNoPictureForHasItsNailsBare) {
  // lacquer-tryon writes no picture where it finds no hand: that photo's nails count, unpainted.
  const cv::Mat mask = twoNails();
  const cv::Mat photo(mask.size(), CV_8UC3, cv::Scalar(90, 90, 90));
  cv::Mat tried = photo.clone();
  cv::circle(tried, {25, 30}, 10, cv::Scalar(200, 40, 40), cv::FILLED);
  visioneval::PaintTotals t;
  t.add(visioneval::scoreTried(photo, tried, mask));
  const auto bare = visioneval::scoreTried(photo, cv::Mat(), mask);
  EXPECT_EQ(bare.nails, 2);
  EXPECT_TRUE(bare.found.empty());
  EXPECT_FALSE(bare.spill());
  t.add(bare);
  EXPECT_EQ(t.nails(), 4);
  EXPECT_DOUBLE_EQ(*t.recall(), 1.0 / 4);
}

}  // namespace

TEST(VisionEvalPaint, AJpegTryOnPictureIsScoredFromTheRecordOfItsPaintNotFromItsLoss) {
  // A textured photograph with one nail painted over exactly (the first of twoNails()): written as
  // a JPEG, the picture differs from the photograph all over a little and round the nail by more.
  const cv::Mat mask = twoNails();
  cv::Mat photo(mask.size(), CV_8UC3);
  cv::randu(photo, cv::Scalar::all(60), cv::Scalar::all(200));
  cv::GaussianBlur(photo, photo, {3, 3}, 0);
  cv::Mat nail = cv::Mat::zeros(mask.size(), CV_8UC1);
  cv::circle(nail, {25, 30}, 10, 255, cv::FILLED);
  cv::Mat tried = photo.clone();
  tried.setTo(cv::Scalar(40, 40, 220), nail);
  cv::Mat diff, record;
  cv::absdiff(photo, tried, diff);
  cv::Mat channels[3];
  cv::split(diff, channels);
  record = cv::max(cv::max(channels[0], channels[1]), channels[2]);

  const std::string dir = kit::fs::join(lqtest::sandboxRoot(), "tried");
  ASSERT_TRUE(kit::fs::createDirectory(dir));
  const std::string photoPath = kit::fs::join(lqtest::sandboxRoot(), "hand.jpg");
  std::vector<uchar> jpeg;
  ASSERT_TRUE(cv::imencode(".jpg", tried, jpeg, {cv::IMWRITE_JPEG_QUALITY, 90}));
  // The fault the record mends: read as the picture itself, the JPEG's loss counts as paint.
  const cv::Mat lossy = cv::imdecode(jpeg, cv::IMREAD_COLOR);
  const auto fromLossy = visioneval::scoreTriedPaint(visioneval::paintedPixels(photo, lossy), mask);
  ASSERT_TRUE(fromLossy.spill());
  ASSERT_GT(*fromLossy.spill(), 0.05);

  struct Case {
    const char* name;
    bool png, jpeg, record;
    bool ok, tried;
  } cases[] = {
      {"a PNG, which loses nothing", true, false, false, true, true},
      {"a JPEG with the record of its paint", false, true, true, true, true},
      {"a JPEG alone cannot be scored", false, true, false, false, true},
      {"no picture: no hand was found", false, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"hand-tryon.png", "hand-tryon.jpg", "hand-tryon.paint.png"})
      std::remove(kit::fs::join(dir, name).c_str());
    if (c.png) {
      ASSERT_TRUE(cv::imwrite(kit::fs::join(dir, "hand-tryon.png"), tried));
    }
    if (c.jpeg) {
      ASSERT_TRUE(kit::fs::writeFileAtomic(kit::fs::join(dir, "hand-tryon.jpg"), {jpeg.begin(), jpeg.end()}));
    }
    if (c.record) {
      ASSERT_TRUE(cv::imwrite(kit::fs::join(dir, "hand-tryon.paint.png"), record));
    }
    const auto read = visioneval::readTriedPaint(photoPath, photo, dir);
    EXPECT_EQ(read.ok, c.ok) << read.error;
    EXPECT_EQ(read.tried, c.tried);
    if (!c.ok) {
      EXPECT_NE(read.error.find("hand-tryon.paint.png"), std::string::npos) << read.error;
      continue;
    }
    const auto s = visioneval::scoreTriedPaint(read.painted, mask);
    if (!c.tried) {
      EXPECT_TRUE(s.found.empty());
      continue;
    }
    ASSERT_EQ(s.found.size(), 1u);
    EXPECT_DOUBLE_EQ(s.found[0].coverage, 1.0);
    ASSERT_TRUE(s.spill());
    EXPECT_DOUBLE_EQ(*s.spill(), 0.0);
  }
}
