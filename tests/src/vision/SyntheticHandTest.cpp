/*
 * Runs the LQInterface facade on synthetic hands and compares the nails, palm, masks and codes it
 * reports with the truth the generator recorded. Frames go in through DetectHandOnly_BitMap as a
 * pixel pointer with a stride, photos through DetectHandOnly_uiimage or DetectHand, and the
 * results are then read from the same object. A new facade is made for each picture, so no result
 * can come from an earlier one. Tips are reported in frame pixels, but the palm and the hand mask
 * are in the detection image, a third of that size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/SyntheticHand.h"
#include "vision/LQInterface.h"

namespace {

using lqtest::SyntheticHand;

// Hands over the address of the hand's pixels, so the hand must outlive each use of the frame. The
// row length goes in as step[0] bytes, which includes the padding.
BGRAVideoFrame frameOf(const SyntheticHand& hand) {
  return {static_cast<uint64_t>(hand.frame.cols), static_cast<uint64_t>(hand.frame.rows), hand.frame.step[0],
          hand.frame.data};
}

// The shorter way round the circle: 175 and -175 differ by 350, which becomes 10. Without this a
// nail pointing almost straight down could fail on the sign alone.
double angleBetween(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// Runs the facade as the camera does and checks every reported nail against the truth: each
// tip within half its finger's width of a distinct true tip, its angle within 10°, its
// coordinates multiples of 3 inside the frame. Returns the fingers found, by truth index.
std::vector<int> checkNails(const SyntheticHand& hand, const std::string& what) {
  auto li = kit::make<LQInterface>();
  EXPECT_TRUE(li->DetectHandOnly_BitMap(frameOf(hand))) << what;
  EXPECT_EQ(li->getHandOrientation(), SyntheticHand::kEntersFromRight) << what;
  std::vector<int> found;
  const auto tips = li->getNailsPosition_test();
  const auto angles = li->getNailsAngles_test();
  // Recorded by hand because gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one.
  if (!tips || !angles) {
    ADD_FAILURE() << what << ": no nails";
    return found;
  }
  // There are at most five angles however many tips there are, so the loop below stops at five as
  // well.
  EXPECT_EQ(angles->size(), std::min<size_t>(tips->size(), 5)) << what;
  for (size_t i = 0; i < tips->size() && i < 5; ++i) {
    const kit::Point t = (*tips)[i];
    // Detection works at a third of the frame size and tips are scaled back by 3, so a coordinate
    // off that grid would mean a different scaling.
    EXPECT_EQ(std::fmod(t.x, 3.0), 0) << what;
    EXPECT_EQ(std::fmod(t.y, 3.0), 0) << what;
    EXPECT_TRUE(t.x >= 0 && t.y >= 0 && t.x < hand.frame.cols && t.y < hand.frame.rows) << what;
    // The search needs at least one true finger, since its result indexes the truth below.
    int nearest = -1;
    double best = 1e9;
    for (size_t f = 0; f < hand.fingers.size(); ++f) {
      const double d = std::hypot(t.x - hand.fingers[f].tip.x, t.y - hand.fingers[f].tip.y);
      if (d < best) best = d, nearest = static_cast<int>(f);
    }
    const auto& truth = hand.fingers[nearest];
    EXPECT_LE(best, truth.width / 2) << what << ": nail " << i << " at " << t.x << "," << t.y;
    EXPECT_LE(angleBetween((*angles)[i], truth.angle), 10.0) << what << ": nail " << i;
    // Two nails on one finger would keep the count at five and hide a missed finger, so each match
    // must be new.
    EXPECT_EQ(std::count(found.begin(), found.end(), nearest), 0) << what << ": finger " << nearest << " twice";
    found.push_back(nearest);
  }
  return found;
}

struct FrameSize {
  int width, height, padding;
};

class SyntheticHandSizes : public ::testing::TestWithParam<FrameSize> {};

TEST_P(SyntheticHandSizes, FiveNailsOnTheFingertips) {
  const FrameSize size = GetParam();
  // Seed 3 is left out because its splayed little finger is rejected; it has a test of its own
  // below.
  for (uint32_t seed : {1u, 2u, 4u, 6u, 8u}) {
    SyntheticHand::Params p;
    p.width = size.width, p.height = size.height, p.rowPaddingPixels = size.padding, p.seed = seed;
    const auto hand = SyntheticHand::generate(p);
    const std::string what = std::to_string(size.width) + "x" + std::to_string(size.height) + "+" +
                             std::to_string(size.padding) + " seed " + std::to_string(seed);
    EXPECT_EQ(checkNails(hand, what).size(), 5u) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Vision, SyntheticHandSizes,
                         ::testing::Values(FrameSize{1280, 720, 0}, FrameSize{1440, 1080, 0}, FrameSize{1920, 1080, 0},
                                           FrameSize{1280, 720, 24}, FrameSize{1920, 1080, 64}),
                         [](const auto& info) {
                           // gtest needs a distinct name for each case. 1280x720 occurs with and
                           // without padding, so the suffix keeps the two apart.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (info.param.padding ? "Padded" : "");
                         });

TEST(VisionSyntheticHand, AFingerSplayedFarFromTheOthersIsRejected) {
  // With this draw the little finger leaves the others by so much that two of the five finger
  // directions disagree with it; the flag resolution then drops it, as it should for a finger
  // that cannot be told from a bump of the palm.
  for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}}) {
    SyntheticHand::Params p;
    p.width = w, p.height = h, p.seed = 3;
    const auto hand = SyntheticHand::generate(p);
    auto found = checkNails(hand, "seed 3 at " + std::to_string(w));
    std::sort(found.begin(), found.end());
    // Index 4, the little finger, is the missing one. The indices are sorted first because the
    // nails need not arrive in finger order.
    EXPECT_EQ(found, (std::vector<int>{0, 1, 2, 3}));
  }
}

TEST(VisionSyntheticHand, BlurAndShadingKeepTheNails) {
  for (uint32_t seed : {1u, 2u, 4u}) {
    SyntheticHand::Params p;
    p.seed = seed, p.blurSigma = 2, p.shading = 0.2;
    EXPECT_EQ(checkNails(SyntheticHand::generate(p), "blurred and shaded, seed " + std::to_string(seed)).size(), 5u);
  }
}

TEST(VisionSyntheticHand, ThePaddedStrideIsRespected) {
  SyntheticHand::Params p;
  p.seed = 5;
  const auto plain = SyntheticHand::generate(p);
  // The same seed draws the same hand, so the stride is the sole difference. Read as if unpadded,
  // row y would start 40 * y pixels too early and shear the hand.
  p.rowPaddingPixels = 40;
  const auto padded = SyntheticHand::generate(p);
  auto a = kit::make<LQInterface>(), b = kit::make<LQInterface>();
  a->DetectHandOnly_BitMap(frameOf(plain));
  b->DetectHandOnly_BitMap(frameOf(padded));
  ASSERT_NE(a->getNailsPosition_test(), nullptr);
  ASSERT_NE(b->getNailsPosition_test(), nullptr);
  EXPECT_EQ(*a->getNailsPosition_test(), *b->getNailsPosition_test());
  EXPECT_EQ(*a->getNailsAngles_test(), *b->getNailsAngles_test());
  EXPECT_EQ(a->getPalmCentor(), b->getPalmCentor());
}

TEST(VisionSyntheticHand, NoHandAndABlobWithoutFingersReportNoHand) {
  for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}}) {
    SyntheticHand::Params p;
    p.width = w, p.height = h, p.hand = false;
    auto empty = kit::make<LQInterface>();
    // The generated hand is a temporary that lives until the end of this statement, long enough
    // for the call that reads its pixels.
    EXPECT_FALSE(empty->DetectHandOnly_BitMap(frameOf(SyntheticHand::generate(p))));
    EXPECT_EQ(empty->getHandCondition(), -1);
    EXPECT_EQ(empty->getHandOrientation(), SyntheticHand::kNoOutline);
    for (uint32_t seed : {1u, 2u}) {
      // p.hand is still false from above, so the picture holds the blob alone: an outline is there
      // to be found, but no fingers.
      p.secondBlob = true, p.seed = seed;
      const auto blob = SyntheticHand::generate(p);
      auto li = kit::make<LQInterface>();
      li->DetectHandOnly_BitMap(frameOf(blob));
      EXPECT_FALSE(li->isHandDetected()) << w << " seed " << seed;
      EXPECT_FALSE(li->isFingerDetected()) << w << " seed " << seed;
    }
  }
}

TEST(VisionSyntheticHand, PhotoEntryScalesTipsByThreeAndSetsNoCodes) {
  SyntheticHand::Params p;
  p.seed = 2;
  const auto hand = SyntheticHand::generate(p);
  auto li = kit::make<LQInterface>();
  EXPECT_TRUE(li->DetectHandOnly_uiimage(kit::imageFromMat(hand.frame.clone())));
  // Both codes stay 0 on this path although the hand was found; the frame path reports
  // kEntersFromRight for such hands.
  EXPECT_EQ(li->getHandOrientation(), 0);
  EXPECT_EQ(li->getHandCondition(), 0);
  ASSERT_NE(li->getNailsPosition_test(), nullptr);
  EXPECT_EQ(li->getNailsPosition_test()->size(), 5u);
  for (const auto& t : *li->getNailsPosition_test()) EXPECT_EQ(std::fmod(t.x, 3.0), 0);
  EXPECT_EQ(li->getNailsAngles_test()->size(), 5u);
  // Integer division: (720 - 70) / 3 = 216.
  EXPECT_EQ(li->nails()[0][0], (LQIntPoint{180, (720 - 70) / 3}));
}

TEST(VisionSyntheticHand, NailTexturesArePaintedOnThePhoto) {
  SyntheticHand::Params p;
  p.seed = 4;
  const auto hand = SyntheticHand::generate(p);
  const auto photo = kit::imageFromMat(hand.frame.clone());
  // A plain opaque magenta, which occurs nowhere in skin, so a painted pixel can be told by its
  // exact value.
  const auto texture = kit::imageFromMat(cv::Mat(60, 30, CV_8UC4, cv::Scalar(255, 0, 255, 255)));
  auto li = kit::make<LQInterface>();
  const auto painted = li->DetectHand(photo, texture);
  ASSERT_NE(painted, nullptr);
  // The result has to be another image object than the photo passed in.
  ASSERT_NE(painted, photo);
  ASSERT_NE(li->positionX(), nullptr);
  // Four nails suffice here, since the test is about painting; the three lists are read in
  // parallel and need equal lengths.
  EXPECT_GE(li->positionX()->size(), 4u);
  EXPECT_EQ(li->positionX()->size(), li->anglesSourceData()->size());
  const cv::Mat& out = kit::matOf(*painted);
  for (size_t i = 0; i < li->positionX()->size(); ++i) {
    // Positions are in pixels of the photo and index the painted picture without scaling.
    const int x = static_cast<int>((*li->positionX())[i]), y = static_cast<int>((*li->positionY())[i]);
    EXPECT_EQ(out.at<cv::Vec4b>(y, x), cv::Vec4b(255, 0, 255, 255)) << "magenta on nail " << i;
  }
}

}  // namespace

namespace {

TEST(VisionSyntheticHand, ResultImagesAndPalmOfAFrame) {
  SyntheticHand::Params p;
  p.width = 1920, p.height = 1080, p.seed = 6;
  const auto hand = SyntheticHand::generate(p);
  auto li = kit::make<LQInterface>();
  ASSERT_TRUE(li->DetectHandOnly_BitMap(frameOf(hand)));
  EXPECT_TRUE(li->isHandDetected());
  EXPECT_TRUE(li->isFingerDetected());
  EXPECT_FALSE(li->isManualRecognition());
  const kit::Point palm = li->getPalmCentor();
  // palmWidth / 6 is half the palm's width after the division by 3, so the centre may be off by
  // one palm radius at most. A palm 300 wide gives a radius of 50 here, with 25 allowed either way
  // below.
  EXPECT_NEAR(palm.x, hand.palmCenter.x / 3, hand.palmWidth / 6);  // detection-image pixels
  EXPECT_NEAR(palm.y, hand.palmCenter.y / 3, hand.palmWidth / 6);
  EXPECT_NEAR(li->getPalmRadius(), hand.palmWidth / 6, hand.palmWidth / 12);
  ASSERT_NE(li->getHandMask(), nullptr);
  const cv::Mat& mask = kit::matOf(*li->getHandMask());
  EXPECT_EQ(mask.size(), cv::Size(640, 360));
  const cv::Point inside(static_cast<int>(palm.x), static_cast<int>(palm.y));
  EXPECT_EQ(mask.at<cv::Vec4b>(inside), cv::Vec4b(255, 255, 255, 255));
  EXPECT_EQ(mask.at<cv::Vec4b>(2, 2), cv::Vec4b(0, 0, 0, 255));
  // The mask as the detector made it is the picture's grey, in one channel.
  ASSERT_NE(li->getHandMaskChannel(), nullptr);
  const cv::Mat& channel = *li->getHandMaskChannel();
  ASSERT_EQ(channel.type(), CV_8UC1);
  cv::Mat grey;
  // The picture is grey, so any colour channel would serve; alpha would not, being 255 on black as
  // well.
  cv::extractChannel(mask, grey, 1);
  EXPECT_EQ(cv::countNonZero(channel != grey), 0);
  ASSERT_NE(li->getHandContour(), nullptr);
  const cv::Mat& contour = kit::matOf(*li->getHandContour());
  // Lines of red 195, green 78, blue 244 on black (BGRA in memory).
  EXPECT_GT(cv::countNonZero(contour.reshape(1, contour.rows * contour.cols).col(0) == 244), 100);
  int other = 0;
  for (int y = 0; y < contour.rows; ++y) {
    for (int x = 0; x < contour.cols; ++x) {
      const auto v = contour.at<cv::Vec4b>(y, x);
      // Lines must be drawn without smoothing: a blended edge would bring in a third colour and be
      // counted.
      other += v != cv::Vec4b(0, 0, 0, 255) && v != cv::Vec4b(244, 78, 195, 255);
    }
  }
  EXPECT_EQ(other, 0);
}

}  // namespace
