#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/graphics/ImageCV.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "support/NoHandPictures.h"
#include "support/SyntheticHand.h"
#include "support/TestEnvironment.h"
#include "tryon/camera/VZPictureFrame.h"
#include "tryon/pipeline/OpenGLDrawARNail.h"
#include "tryon/pipeline/VZDesktopTryOn.h"
#include "tryon/pipeline/VZNailPainter.h"
#include "tryon/pipeline/VZTryOnCompositor.h"
#include "tryon/pipeline/VZTryOnPipeline.h"
#include "vision/BGRAVideoFrame.h"

namespace {

// Five nail pictures of one opaque colour (BGR), so that drawn nails can be told from skin.
std::vector<std::string> solidDesign(cv::Vec4b colour) {
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    std::string path = kit::fs::join(kit::Sandbox::tmp(), "nail" + std::to_string(i) + ".png");
    EXPECT_TRUE(cv::imwrite(path, cv::Mat(64, 32, CV_8UC4, cv::Scalar(colour[0], colour[1], colour[2], colour[3]))));
    paths.push_back(path);
  }
  return paths;
}

double angleBetween(double a, double b) {
  double d = std::fmod(std::abs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// Every nail found lies within half a finger width of a distinct true tip, its angle within 10 degrees.
void expectNailsOnTruth(const std::vector<VZDesktopTryOn::Nail>& nails,
                        const std::vector<lqtest::SyntheticHand::Finger>& truth) {
  std::vector<bool> used(truth.size(), false);
  for (const auto& n : nails) {
    int best = -1;
    double bestD = 1e9;
    for (size_t j = 0; j < truth.size(); ++j) {
      double d = std::hypot(n.tip.x - truth[j].tip.x, n.tip.y - truth[j].tip.y);
      if (!used[j] && d < bestD) bestD = d, best = static_cast<int>(j);
    }
    ASSERT_GE(best, 0);
    used[best] = true;
    EXPECT_LE(bestD, truth[best].width / 2) << "tip (" << n.tip.x << ", " << n.tip.y << ")";
    EXPECT_LE(angleBetween(n.angle, truth[best].angle), 10.0) << "tip (" << n.tip.x << ", " << n.tip.y << ")";
  }
}

lqtest::SyntheticHand hand(uint32_t seed, bool withHand = true) {
  lqtest::SyntheticHand::Params p;
  p.seed = seed;
  p.hand = withHand;
  return lqtest::SyntheticHand::generate(p);
}

TEST(DesktopTryOn, LandscapePhotoGetsFiveNailsOnTheTruthWithTheDesignDrawn) {
  auto h = hand(6);
  VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
  auto r = tryOn.tryOnPhoto(*kit::imageFromMat(h.frame.clone()));
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.nails.size(), 5u);
  expectNailsOnTruth(r.nails, h.fingers);
  ASSERT_TRUE(r.picture);
  cv::Mat out = kit::matOf(*r.picture);
  ASSERT_EQ(out.size(), h.frame.size());
  // The centre of each nail's paint lies on the drawn nail: blue, in the skin's light.
  for (const auto& n : r.nails) {
    ASSERT_TRUE(n.painted);
    cv::Point p(cvRound(n.centre.x), cvRound(n.centre.y));
    cv::Vec4b px = out.at<cv::Vec4b>(p);
    EXPECT_GT(px[0], 120) << p;
    EXPECT_LT(px[2], 60) << p;
  }
}

TEST(DesktopTryOn, PortraitPhotoIsTurnedLikeACameraFrameAndAnswersInItsOwnPixels) {
  auto h = hand(4);
  // The portrait picture whose camera frame is the synthetic landscape frame.
  cv::Mat portrait;
  cv::rotate(h.frame, portrait, cv::ROTATE_90_CLOCKWISE);
  VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
  auto r = tryOn.tryOnPhoto(*kit::imageFromMat(portrait));
  ASSERT_TRUE(r.found);
  std::vector<lqtest::SyntheticHand::Finger> truth = h.fingers;
  for (auto& f : truth) {  // landscape frame pixel (x, y) is portrait pixel (H - 1 - y, x)
    f.tip = {h.frame.rows - 1 - f.tip.y, f.tip.x};
    f.angle = f.angle - 90;
  }
  expectNailsOnTruth(r.nails, truth);
  EXPECT_EQ(kit::matOf(*r.picture).size(), portrait.size());
}

TEST(DesktopTryOn, PictureWithoutAHandIsNotFoundAndComesBackUnchanged) {
  auto h = hand(1, false);
  VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
  ASSERT_TRUE(tryOn.tryOnPhoto(*kit::imageFromMat(hand(2).frame.clone())).found);  // nails drawn before
  auto r = tryOn.tryOnPhoto(*kit::imageFromMat(h.frame.clone()));
  EXPECT_FALSE(r.found);
  EXPECT_TRUE(r.nails.empty());
  ASSERT_TRUE(r.picture);
  EXPECT_EQ(cv::norm(kit::matOf(*r.picture), h.frame, cv::NORM_INF), 0);
}

TEST(DesktopTryOn, PicturesOfNoHandTinyOrOfOneColourGetNoDesignOnThePhotoAndTheVideoPaths) {
  // Each comes back unchanged, with no hand found: as a photo, and as every frame of a video.
  cv::Mat tiny;
  cv::resize(hand(6).frame, tiny, {60, 34}, 0, 0, cv::INTER_AREA);  // the whole hand in 60 x 34 pixels
  struct Case {
    const char* name;
    cv::Mat picture;
  } cases[] = {
      {"no hand", hand(1, false).frame},
      {"a hand under 64 pixels a side", tiny},
      {"one colour of skin", cv::Mat(480, 640, CV_8UC4, cv::Scalar(120, 150, 200, 255))},
      {"an odd size", cv::Mat(999, 3, CV_8UC4, cv::Scalar(120, 150, 200, 255))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
    auto photo = tryOn.tryOnPhoto(*kit::imageFromMat(c.picture.clone()));
    EXPECT_FALSE(photo.found);
    ASSERT_TRUE(photo.picture);
    EXPECT_EQ(cv::norm(kit::matOf(*photo.picture), c.picture, cv::NORM_INF), 0);
    for (int i = 0; i < VZTryOnFrameLoop::kLockFrames + 5; ++i) {
      auto frame = tryOn.tryOnVideoFrame(*kit::imageFromMat(c.picture.clone()));
      EXPECT_FALSE(frame.found) << i;
      ASSERT_TRUE(frame.picture);
      EXPECT_EQ(cv::norm(kit::matOf(*frame.picture), c.picture, cv::NORM_INF), 0) << i;
    }
  }
}

TEST(DesktopTryOn, PicturesWithoutAHandWhoseShapesStickOutLikeFingersGetNoDesign) {
  // An animal's tail, legs and ears, fruit's stems, a face, wood, sand, a wall with a door: their
  // outlines turn as sharply as fingertips, and stripes across a tail step like a cuticle, but none
  // is a hand's finger. Each comes back as it was, as a photo and as every frame of a video.
  for (const auto& c : lqtest::noHandPictures()) {
    SCOPED_TRACE(c.name);
    VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
    auto photo = tryOn.tryOnPhoto(*kit::imageFromMat(c.frame.clone()));
    ASSERT_TRUE(photo.picture);
    EXPECT_EQ(cv::norm(kit::matOf(*photo.picture), c.frame, cv::NORM_INF), 0);
    for (int i = 0; i < VZTryOnFrameLoop::kLockFrames + 5; ++i) {
      auto frame = tryOn.tryOnVideoFrame(*kit::imageFromMat(c.frame.clone()));
      ASSERT_TRUE(frame.picture);
      ASSERT_EQ(cv::norm(kit::matOf(*frame.picture), c.frame, cv::NORM_INF), 0) << "frame " << i;
    }
  }
}

TEST(DesktopTryOn, APhotosFingertipsAreFoundAtTheSamePlacesAtEveryCameraSize) {
  // The detector's outline measures count pixels: a frame larger than its working size is looked at
  // reduced to it, so that the same photograph at two camera sizes gives the same fingertips.
  const cv::Mat photo = cv::imread(lqtest::fixturePath("hands/hand-002.jpg"), cv::IMREAD_COLOR);
  ASSERT_FALSE(photo.empty());
  std::vector<std::vector<cv::Point2d>> found;  // each size's tips, in shares of the picture's width
  for (double scale : {810.0 / photo.cols, 1215.0 / photo.cols}) {
    cv::Mat scaled, bgra;
    cv::resize(photo, scaled, {}, scale, scale, cv::INTER_CUBIC);
    cv::cvtColor(scaled, bgra, cv::COLOR_BGR2BGRA);
    VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
    const auto r = tryOn.tryOnPhoto(*kit::imageFromMat(bgra));
    ASSERT_TRUE(r.found);
    std::vector<cv::Point2d> tips;
    for (const auto& n : r.nails) tips.push_back(cv::Point2d(n.tip.x, n.tip.y) / scaled.cols);
    std::sort(tips.begin(), tips.end(), [](auto a, auto b) { return a.x < b.x; });
    found.push_back(tips);
  }
  ASSERT_EQ(found[0].size(), found[1].size());
  for (size_t i = 0; i < found[0].size(); ++i) EXPECT_LT(cv::norm(found[0][i] - found[1][i]), 0.01) << i;
}

TEST(DesktopTryOn, VideoFramesWarmUpAtTheParkingPointThenLock) {
  auto h = hand(6);
  VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
  auto frame = kit::imageFromMat(h.frame.clone());
  VZDesktopTryOn::Result r;
  for (int i = 0; i < 20; ++i) r = tryOn.tryOnVideoFrame(*frame);
  ASSERT_TRUE(r.found);
  EXPECT_TRUE(r.locked);  // locked on the 20th frame with nails, drawn at the tips from the next
  // During the warm-up the nails are parked past the frame's right edge: nothing is drawn.
  EXPECT_EQ(cv::norm(kit::matOf(*r.picture), h.frame, cv::NORM_INF), 0);
  r = tryOn.tryOnVideoFrame(*frame);
  ASSERT_TRUE(r.found);
  EXPECT_LE(r.nails.size(), 5u);
  expectNailsOnTruth(r.nails, h.fingers);
}

// The design the try-on uses when none is named: the library's first with 2D pictures.
std::vector<std::string> defaultDesign() {
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i)
    paths.push_back(kit::fs::join(kit::Bundle::main().resourcePath(), "nails/dots_2D_" + std::to_string(i) + ".png"));
  return paths;
}

// What the compositor lays over a frame: its coverage (0..255, read from the picture composed over
// black and over white) and its premultiplied colour (the picture composed over black).
struct Drawn {
  cv::Mat alpha, colour;
};
Drawn drawnOver(const VZTryOnCompositor& compositor, cv::Size size) {
  cv::Mat black = kit::matOf(*compositor.compose(*kit::imageFromMat(cv::Mat(size, CV_8UC4, cv::Scalar(0, 0, 0, 255)))));
  cv::Mat white =
      kit::matOf(*compositor.compose(*kit::imageFromMat(cv::Mat(size, CV_8UC4, cv::Scalar(255, 255, 255, 255)))));
  Drawn d;
  cv::Mat spread;
  cv::extractChannel(white - black, spread, 1);
  d.alpha = 255 - spread;
  d.colour = black;
  return d;
}

cv::Point along(kit::Point tip, double angleDegrees, double distance) {
  const double a = angleDegrees * CV_PI / 180;
  return {cvRound(tip.x + distance * std::sin(a)), cvRound(tip.y + distance * std::cos(a))};
}

TEST(DesktopTryOn, DefaultDesignLiesOnTheNailPlateWithSoftEdges) {
  // The nail size is fixed in points, so the test takes a 4:3 frame and the first hand whose
  // fingers are all wider than the design's nail.
  const double pixelsPerPoint = 1280.0 / VZTryOnCompositor::kViewLongSide;
  const double nailWidth = 0.78 * 22 * pixelsPerPoint;  // the designs' nails are 0.78 of their picture wide
  lqtest::SyntheticHand h;
  for (uint32_t seed = 1; seed < 50 && h.fingers.empty(); ++seed) {
    lqtest::SyntheticHand::Params p;
    p.width = 1280, p.height = 960, p.seed = seed;
    h = lqtest::SyntheticHand::generate(p);
    if (std::any_of(h.fingers.begin(), h.fingers.end(), [&](const auto& f) { return f.width < 1.1 * nailWidth; }))
      h.fingers.clear();
  }
  ASSERT_FALSE(h.fingers.empty());
  VZTryOnCompositor compositor({1280, 960}, defaultDesign());
  std::vector<kit::Point> tips;
  std::vector<float> angles;
  for (const auto& f : h.fingers) tips.push_back({f.tip.x, f.tip.y}), angles.push_back(static_cast<float>(f.angle));
  compositor.facade().drawWithPointArray(tips, angles);
  const Drawn d = drawnOver(compositor, h.frame.size());

  // The opaque part of the design lies inside the hand.
  const cv::Mat opaque = d.alpha >= 250;
  const int opaqueCount = cv::countNonZero(opaque);
  EXPECT_GT(opaqueCount, 5 * 0.5 * nailWidth * nailWidth);
  const cv::Mat outside = opaque & ~h.mask;
  EXPECT_LE(cv::countNonZero(outside), opaqueCount / 200) << "opaque design pixels off the hand";
  // It covers the middle of each nail plate, half a nail width from the tip towards the base.
  for (size_t i = 0; i < tips.size(); ++i) {
    const cv::Point middle = along(tips[i], angles[i], nailWidth / 2);
    EXPECT_GE(d.alpha.at<uchar>(middle), 250) << "finger " << i;
  }
  // Its edges are soft: the pixels on the border of what is drawn are mostly partly covered.
  int border = 0, soft = 0;
  for (int y = 1; y + 1 < d.alpha.rows; ++y)
    for (int x = 1; x + 1 < d.alpha.cols; ++x) {
      const uchar a = d.alpha.at<uchar>(y, x);
      if (a < 8) continue;
      const bool edge = d.alpha.at<uchar>(y - 1, x) < 8 || d.alpha.at<uchar>(y + 1, x) < 8 ||
                        d.alpha.at<uchar>(y, x - 1) < 8 || d.alpha.at<uchar>(y, x + 1) < 8;
      if (!edge) continue;
      ++border;
      if (a < 200) ++soft;
    }
  ASSERT_GT(border, 0);
  EXPECT_GT(soft, border * 9 / 10) << soft << " of " << border;

  // The try-on reports where it painted each nail, and paints there: on the finger, between the
  // finger's end and a finger's width behind it.
  VZDesktopTryOn tryOn(defaultDesign());
  auto r = tryOn.tryOnPhoto(*kit::imageFromMat(h.frame.clone()));
  ASSERT_TRUE(r.found);
  const cv::Mat out = kit::matOf(*r.picture);
  for (const auto& n : r.nails) {
    ASSERT_TRUE(n.painted);
    const cv::Point c(cvRound(n.centre.x), cvRound(n.centre.y));
    EXPECT_TRUE(h.mask.at<uchar>(c)) << c;
    const auto finger = std::min_element(h.fingers.begin(), h.fingers.end(), [&](const auto& a, const auto& b) {
      return std::hypot(a.tip.x - c.x, a.tip.y - c.y) < std::hypot(b.tip.x - c.x, b.tip.y - c.y);
    });
    const double fromEnd = std::hypot(finger->tip.x - c.x, finger->tip.y - c.y);
    EXPECT_GT(fromEnd, 0.2 * finger->width) << c;
    EXPECT_LT(fromEnd, finger->width) << c;
    EXPECT_GT(cv::norm(out.at<cv::Vec4b>(c), h.frame.at<cv::Vec4b>(c)), 60) << "nothing painted at " << c;
  }
}

TEST(DesktopTryOn, DefaultDesignDotsStayRoundWhenDrawnLarge) {
  // Four pixels to the point: the nail is 88 x 176 pixels.
  const cv::Size size(2000, 1125);
  VZTryOnCompositor compositor({double(size.width), double(size.height)}, defaultDesign());
  const kit::Point tip{1000, 500};
  compositor.facade().drawWithPointArray({tip, tip, tip, tip, tip}, {0, 0, 0, 0, 0});
  const Drawn d = drawnOver(compositor, size);
  // White dots on navy: a pixel belongs to a dot where its green is nearer white than navy.
  cv::Mat green;
  cv::extractChannel(d.colour, green, 1);
  const cv::Mat dots = (green > 150) & (d.alpha >= 250);
  cv::Mat labels, stats, centroids;
  const int n = cv::connectedComponentsWithStats(dots, labels, stats, centroids, 8);
  // The dot nearest the painted centre.
  const cv::Point2d centre(tip.x, tip.y + VZTryOnCompositor::kPaintedCentrePoints * 4);
  int best = -1;
  for (int i = 1; i < n; ++i)
    if (best < 0 || cv::norm(cv::Point2d(centroids.at<double>(i, 0), centroids.at<double>(i, 1)) - centre) <
                        cv::norm(cv::Point2d(centroids.at<double>(best, 0), centroids.at<double>(best, 1)) - centre))
      best = i;
  ASSERT_GT(best, 0);
  const cv::Point2d c(centroids.at<double>(best, 0), centroids.at<double>(best, 1));
  const int area = stats.at<int>(best, cv::CC_STAT_AREA);
  EXPECT_GT(area, 30);
  // A disc fills the circle round its farthest pixel; a "+" fills well under half of it.
  double reach = 0;
  for (int y = 0; y < labels.rows; ++y)
    for (int x = 0; x < labels.cols; ++x)
      if (labels.at<int>(y, x) == best) reach = std::max(reach, cv::norm(cv::Point2d(x, y) - c));
  EXPECT_GT(area / (CV_PI * (reach + 0.5) * (reach + 0.5)), 0.75) << "area " << area << ", reach " << reach;
  // And it is as wide as it is tall.
  const int w = stats.at<int>(best, cv::CC_STAT_WIDTH), hgt = stats.at<int>(best, cv::CC_STAT_HEIGHT);
  EXPECT_NEAR(w, hgt, 2);
}

TEST(DesktopTryOn, NailsAreReadBackWholeAtEveryAngleAndAtTheFramesEdges) {
  // Opaque 22 x 44-point nails over black: what is laid over the frame is each nail's turned
  // rectangle, whole where it lies in the frame, also where two nails overlap.
  const cv::Size size(1280, 720);
  const double ppp = 1280 / VZTryOnCompositor::kViewLongSide;
  struct Case {
    const char* name;
    std::vector<kit::Point> tips;
    std::vector<float> angles;
  } cases[] = {
      {"spread, turned", {{300, 300}, {500, 200}, {700, 400}, {900, 300}, {1100, 500}}, {0, 45, 90, 135, -60}},
      {"at the edges", {{5, 5}, {1275, 10}, {640, 715}, {0, 400}, {1279, 719}}, {30, -30, 180, 90, 10}},
      {"overlapping", {{600, 300}, {615, 310}, {630, 320}, {900, 300}, {905, 300}}, {0, 20, 40, 0, 90}},
  };
  VZTryOnCompositor compositor({double(size.width), double(size.height)}, solidDesign({255, 0, 0, 255}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    compositor.drawNails(c.tips, c.angles);
    cv::Mat out = kit::matOf(*compositor.compose(*kit::imageFromMat(cv::Mat(size, CV_8UC4, cv::Scalar(0, 0, 0, 255)))));
    cv::Mat blue;
    cv::extractChannel(out, blue, 0);
    const cv::Mat drawn = blue >= 128;
    cv::Mat expected = cv::Mat::zeros(size, CV_8UC1);
    for (size_t i = 0; i < c.tips.size(); ++i) {
      // The rectangle's long side runs along the nail angle's direction (sin a, cos a).
      // GL's pixel i spans [i, i + 1], so the tip is half a pixel before the centre of pixel i.
      const cv::RotatedRect r(cv::Point2f(float(c.tips[i].x - 0.5), float(c.tips[i].y - 0.5)),
                              cv::Size2f(float(22 * ppp), float(44 * ppp)), -c.angles[i]);
      cv::Point2f corners[4];
      r.points(corners);
      std::vector<cv::Point> polygon;
      // Four bits of sub-pixel precision.
      for (const auto& p : corners) polygon.emplace_back(cvRound(p.x * 16), cvRound(p.y * 16));
      cv::fillConvexPoly(expected, polygon, 255, cv::LINE_8, 4);
    }
    const double both = cv::countNonZero(drawn & expected), either = cv::countNonZero(drawn | expected);
    ASSERT_GT(either, 0);
    EXPECT_GT(both / either, 0.95) << both << " of " << either;
  }
}

// Five copies of a 64 x 128 nail picture: navy, opaque, with one white shape round (32, 96) (near
// the painted centre) drawn
// at eight samples a texel; `inside` tells whether a texel point belongs to the shape.
template <class Inside>
std::vector<std::string> oneDotDesign(const std::string& name, Inside inside) {
  cv::Mat texture(128, 64, CV_8UC4, cv::Scalar(112, 46, 34, 255));
  for (int y = 86; y < 106; ++y)
    for (int x = 22; x < 42; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 8; ++sy)
        for (int sx = 0; sx < 8; ++sx) hits += inside(x + (sx + 0.5) / 8 - 32, y + (sy + 0.5) / 8 - 96);
      const double t = hits / 64.0;
      auto& px = texture.at<cv::Vec4b>(y, x);
      for (int c = 0; c < 3; ++c) px[c] = cv::saturate_cast<uchar>(px[c] + (255 - px[c]) * t);
    }
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    paths.push_back(kit::fs::join(kit::Sandbox::tmp(), name + std::to_string(i) + ".png"));
    EXPECT_TRUE(cv::imwrite(paths.back(), texture));
  }
  return paths;
}

// How round the white dot nearest `near` is, as drawn: its half-white radius measured from its
// centre in sixteen directions, the shortest over the longest (1 for a disc; a "+" reaches far
// along its arms and little along the diagonals).
double dotRoundness(const Drawn& d, cv::Point2d near) {
  cv::Mat green, white;
  cv::extractChannel(d.colour, green, 1);
  green.convertTo(white, CV_32F, 1 / (255.0 - 46), -46 / (255.0 - 46));  // navy's green is 46
  white.setTo(0, d.alpha < 250);
  cv::Mat labels, stats, centroids;
  const int n = cv::connectedComponentsWithStats(white > 0.5f, labels, stats, centroids, 8);
  int best = -1;
  double bestDistance = 1e9;
  for (int i = 1; i < n; ++i) {
    const double distance = cv::norm(cv::Point2d(centroids.at<double>(i, 0), centroids.at<double>(i, 1)) - near);
    if (distance < bestDistance) best = i, bestDistance = distance;
  }
  if (best < 0 || stats.at<int>(best, cv::CC_STAT_AREA) < 20) return 0;
  const cv::Point2d c(centroids.at<double>(best, 0), centroids.at<double>(best, 1));
  auto at = [&](cv::Point2d p) {
    cv::Mat patch;
    cv::getRectSubPix(white, {1, 1}, cv::Point2f(float(p.x), float(p.y)), patch);
    return patch.at<float>(0, 0);
  };
  double shortest = 1e9, longest = 0;
  for (int k = 0; k < 16; ++k) {
    const cv::Point2d step(std::cos(k * CV_PI / 8) * 0.05, std::sin(k * CV_PI / 8) * 0.05);
    double r = 0;
    while (r < 40 && at(c + step * (r / 0.05 + 1)) >= 0.5f) r += 0.05;
    shortest = std::min(shortest, r), longest = std::max(longest, r);
  }
  return longest > 0 ? shortest / longest : 0;
}

TEST(DesktopTryOn, DotsDrawnAtFourPixelsAPointAreRoundNotCrosses) {
  // The cross is the control: the measure must tell it from a disc of the same size.
  struct Case {
    const char* name;
    std::vector<std::string> design;
    bool round;
  } cases[] = {
      {"default design", defaultDesign(), true},
      {"disc", oneDotDesign("disc", [](double x, double y) { return x * x + y * y < 3.75 * 3.75; }), true},
      {"cross",
       oneDotDesign("cross",
                    [](double x, double y) {
                      return (std::abs(x) < 1.25 && std::abs(y) < 3.75) || (std::abs(y) < 1.25 && std::abs(x) < 3.75);
                    }),
       false},
  };
  const cv::Size size(2000, 1125);  // four pixels to the point: the nail is 88 x 176 pixels
  const kit::Point tip{1000, 500};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VZTryOnCompositor compositor({double(size.width), double(size.height)}, c.design);
    compositor.facade().drawWithPointArray({tip, tip, tip, tip, tip}, {0, 0, 0, 0, 0});
    const Drawn d = drawnOver(compositor, size);
    // The dot nearest the painted centre (the controls have only one).
    const cv::Point2d near(tip.x, tip.y + VZTryOnCompositor::kPaintedCentrePoints * 4);
    const double roundness = dotRoundness(d, near);
    if (c.round)
      EXPECT_GT(roundness, 0.85);
    else
      EXPECT_LT(roundness, 0.7);
  }
}

TEST(PictureFrame, PortraitPicturesTurnCounterClockwiseWithPaddedRows) {
  cv::Mat portrait(40, 30, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  portrait.at<cv::Vec4b>(0, 29) = {1, 2, 3, 255};  // top right
  auto pf = VZPictureFrame::fromPicture(*kit::imageFromMat(portrait), 16);
  ASSERT_TRUE(pf);
  EXPECT_TRUE(pf->turned());
  EXPECT_EQ(pf->frame().width, 40u);
  EXPECT_EQ(pf->frame().height, 30u);
  EXPECT_EQ(pf->frame().stride, (40u + 16u) * 4u);
  EXPECT_EQ(pf->frame().data[0], 1);  // the picture's top right is the frame's top left
  EXPECT_EQ(pf->toPicture(kit::Point{0, 0}), (kit::Point{29, 0}));
  EXPECT_DOUBLE_EQ(pf->toPictureAngle(0), -90);
  EXPECT_DOUBLE_EQ(pf->toPictureAngle(-120), 150);
}

TEST(DesktopTryOn, CameraDrawingPaintsTheNailsWhereThePhotoTryOnPaintsThem) {
  // One picture through the camera's drawing (detection, the nails painted on the frame as
  // pictures, drawn by GL and read back over the frame) and through the photo try-on: each painted
  // nail's middle (weighted by its coverage) lies in the same place, within 0.05 nail widths.
  cv::Mat photo = cv::imread(lqtest::fixturePath("hands/hand-002.jpg"), cv::IMREAD_COLOR);
  ASSERT_FALSE(photo.empty());
  cv::cvtColor(photo, photo, cv::COLOR_BGR2BGRA);
  lqtest::SyntheticHand::Params p;
  p.width = 1280, p.height = 960, p.nailLift = 0.2;
  const struct {
    const char* name;
    cv::Mat picture;
  } cases[] = {{"hand-002", photo}, {"synthetic hand", lqtest::SyntheticHand::generate(p).frame.clone()}};
  const auto design = defaultDesign();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto picture = kit::imageFromMat(c.picture);
    VZDesktopTryOn tryOn(design);
    const auto photoNails = tryOn.tryOnPhoto(*picture).nails;

    auto pf = VZPictureFrame::fromPicture(*picture);
    ASSERT_TRUE(pf);
    const auto d = VZTryOnPipeline::detect(pf->frame());
    ASSERT_TRUE(d.detection.ok);
    VZNailPainter painter(design);
    std::vector<VZNailPainter::Finger> fingers;
    for (size_t i = 0; i < std::min(d.detection.tips.size(), d.detection.angles.size()); ++i)
      fingers.push_back(
          {d.detection.tips[i], i < d.detection.bottoms.size() ? d.detection.bottoms[i] : d.detection.tips[i]});
    const BGRAVideoFrame& f = pf->frame();
    const cv::Mat pixels(int(f.height), int(f.width), CV_8UC4, const_cast<uint8_t*>(f.data), f.stride);
    const auto nails = painter.paintPictures(pixels, VZTryOnPipeline::handMaskOf(d.handMask), fingers);
    const kit::Size size{double(pf->frame().width), double(pf->frame().height)};
    VZTryOnCompositor compositor(size, design);
    compositor.drawPaintedNails(d.detection.tips, d.detection.angles, VZTryOnPipeline::picturesOf(nails));
    const Drawn drawn = drawnOver(compositor, {int(size.width), int(size.height)});

    ASSERT_EQ(nails.size(), photoNails.size());
    int compared = 0;
    for (size_t i = 0; i < nails.size(); ++i) {
      SCOPED_TRACE("nail " + std::to_string(i));
      ASSERT_EQ(nails[i].painted, photoNails[i].painted);
      if (!nails[i].painted) continue;
      const kit::Rect r = nails[i].picture.rect;
      const cv::Rect roi = cv::Rect(int(r.x()), int(r.y()), int(r.width()), int(r.height())) &
                           cv::Rect(0, 0, drawn.alpha.cols, drawn.alpha.rows);
      const cv::Moments m = cv::moments(drawn.alpha(roi));
      ASSERT_GT(m.m00, 0) << "the camera drew the nail";
      const kit::Point centre = pf->toPicture({roi.x + m.m10 / m.m00, roi.y + m.m01 / m.m00});
      const double off = std::hypot(centre.x - photoNails[i].centre.x, centre.y - photoNails[i].centre.y);
      EXPECT_LE(off, 0.05 * photoNails[i].width) << off << " pixels of a nail " << photoNails[i].width << " wide";
      ++compared;
    }
    EXPECT_GE(compared, 3);
  }
}

}  // namespace
