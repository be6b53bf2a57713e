// The desktop try-on's nails as a person judges them: each design covers its nail plate and little
// else, on the synthetic hand with drawn plates and on a photograph with nails drawn by hand, and
// takes the nail's light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

#include "kit/graphics/ImageCV.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "support/SyntheticHand.h"
#include "support/TestEnvironment.h"
#include "tryon/pipeline/VZDesktopTryOn.h"
#include "tryon/pipeline/VZNailPainter.h"
#include "tryon/pipeline/VZNailTracker.h"
#include "tryon/pipeline/VZTryOnPipeline.h"
#include "vision/BGRAVideoFrame.h"

namespace {

// Five nail pictures of one opaque colour (BGR).
std::vector<std::string> solidDesign(cv::Scalar colour) {
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    std::string path = kit::fs::join(kit::Sandbox::tmp(), "painter-nail" + std::to_string(i) + ".png");
    EXPECT_TRUE(cv::imwrite(path, cv::Mat(64, 56, CV_8UC4, colour)));
    paths.push_back(path);
  }
  return paths;
}

std::vector<std::string> defaultDesign() {
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i)
    paths.push_back(kit::fs::join(kit::Bundle::main().resourcePath(), "nails/dots_2D_" + std::to_string(i) + ".png"));
  return paths;
}

cv::Mat bgr(const cv::Mat& m) {
  if (m.channels() == 3) return m;
  cv::Mat out;
  cv::cvtColor(m, out, cv::COLOR_BGRA2BGR);
  return out;
}

// The paint against drawn nails: each nail's painted share (nails with any paint on them) and the
// share of the paint outside every nail.
struct Paint {
  std::vector<double> coverage;
  double spill = 1;
  double medianCoverage() const {
    if (coverage.empty()) return 0;
    auto v = coverage;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  }
};
Paint paintOf(const cv::Mat& before, const cv::Mat& after, const cv::Mat& nails) {
  cv::Mat diff, most;
  cv::absdiff(bgr(before), bgr(after), diff);
  cv::transform(diff, most, cv::Matx13f(1, 1, 1));  // any channel's change shows
  const cv::Mat painted = most > 24;
  cv::Mat labels;
  const int count = cv::connectedComponents(nails, labels, 8, CV_32S);
  Paint p;
  for (int i = 1; i < count; ++i) {
    const cv::Mat nail = labels == i;
    const int covered = cv::countNonZero(nail & painted);
    if (covered > 0) p.coverage.push_back(double(covered) / cv::countNonZero(nail));
  }
  const int all = cv::countNonZero(painted);
  if (all > 0) p.spill = double(cv::countNonZero(painted & ~nails)) / all;
  return p;
}

// The middle finger alone, the hand's skin running on far to both its sides up to half a width from
// its end (in the mask and the picture): its sides cannot be found.
void hideMiddleFingersSides(const lqtest::SyntheticHand& hand, cv::Mat& mask, cv::Mat& picture) {
  const auto& m = hand.fingers[2];
  const cv::Point2d along = (m.base - m.tip) / cv::norm(m.base - m.tip), across(along.y, -along.x);
  const double side = 0.15 * std::max(hand.frame.cols, hand.frame.rows);
  const cv::Point2d near = m.tip + along * (0.5 * m.width), far = m.base;
  const std::vector<cv::Point> band{near + across * side, near - across * side, far - across * side,
                                    far + across * side};
  cv::fillConvexPoly(mask, band, cv::Scalar(255));
  cv::fillConvexPoly(picture, band, cv::Scalar(hand.skinBgr[0], hand.skinBgr[1], hand.skinBgr[2], 255));
}

TEST(NailPainter, SyntheticNailPlatesAreCoveredWithLittlePaintOffThem) {
  struct Row {
    int width, height;
    uint32_t seed;
    double blur;
  } rows[] = {{1280, 720, 1, 0}, {1920, 1080, 2, 0}, {960, 720, 3, 1.5}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height) + ", seed " + std::to_string(r.seed));
    lqtest::SyntheticHand::Params p;
    p.width = r.width, p.height = r.height, p.seed = r.seed, p.blurSigma = r.blur, p.nailLift = 0.15;
    const auto hand = lqtest::SyntheticHand::generate(p);
    VZDesktopTryOn tryOn(solidDesign({200, 40, 40, 255}));
    const auto result = tryOn.tryOnPhoto(*kit::imageFromMat(hand.frame.clone()));
    ASSERT_TRUE(result.found);
    const Paint paint = paintOf(hand.frame, kit::matOf(*result.picture), hand.nailMask);
    EXPECT_GE(result.nails.size(), 4u);
    EXPECT_EQ(paint.coverage.size(), result.nails.size()) << "every nail found is painted on its plate";
    EXPECT_GE(paint.medianCoverage(), 0.95);
    EXPECT_LE(paint.spill, 0.30);
    // The nails are sized from their fingers: each within a fifth of the drawn plate's width.
    for (const auto& n : result.nails) {
      ASSERT_TRUE(n.painted);
      const auto nearest =
          std::min_element(hand.fingers.begin(), hand.fingers.end(), [&](const auto& a, const auto& b) {
            return std::hypot(a.tip.x - n.tip.x, a.tip.y - n.tip.y) < std::hypot(b.tip.x - n.tip.x, b.tip.y - n.tip.y);
          });
      EXPECT_NEAR(n.width, 0.7 * nearest->width, 0.2 * 0.7 * nearest->width);
    }
  }
}

TEST(NailPainter, TheNailsLengthFollowsThePlateSeenNotTheDesignsShape) {
  // The drawn plates are 0.9 of their finger's width long; a square and a long design predict
  // 0.72 and 1.15 of it.
  for (const cv::Size size : {cv::Size(56, 56), cv::Size(56, 90)}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i) {
      paths.push_back(kit::fs::join(kit::Sandbox::tmp(), "painter-shape" + std::to_string(i) + ".png"));
      ASSERT_TRUE(cv::imwrite(paths.back(), cv::Mat(size, CV_8UC4, cv::Scalar(200, 40, 40, 255))));
    }
    lqtest::SyntheticHand::Params p;
    p.nailLift = 0.15;
    const auto hand = lqtest::SyntheticHand::generate(p);
    std::vector<VZNailPainter::Finger> fingers;
    for (const auto& f : hand.fingers) fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}});
    cv::Mat frame = hand.frame.clone();
    const auto nails = VZNailPainter(paths).paint(frame, hand.mask, fingers);
    ASSERT_EQ(nails.size(), hand.fingers.size());
    for (size_t i = 0; i < nails.size(); ++i) {
      ASSERT_TRUE(nails[i].painted) << i;
      EXPECT_NEAR(nails[i].length, 0.9 * hand.fingers[i].width, 0.12 * 0.9 * hand.fingers[i].width) << i;
    }
  }
}

TEST(NailPainter, FingersHeldTogetherAreEachSizedAsOneFinger) {
  // The index and middle fingers joined by skin up to their ends: one outline, as fingers held
  // together give. Measured across the outline, the index would be as wide as both.
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.15;
  auto hand = lqtest::SyntheticHand::generate(p);
  const auto& a = hand.fingers[1];
  const auto& b = hand.fingers[2];
  const std::vector<cv::Point> between{a.tip, b.tip, b.tip + (b.base - b.tip) * 0.6, a.tip + (a.base - a.tip) * 0.6};
  cv::fillConvexPoly(hand.mask, between, cv::Scalar(255));
  const cv::Vec3b skin = hand.skinBgr;
  cv::fillConvexPoly(hand.frame, between, cv::Scalar(skin[0], skin[1], skin[2], 255));
  std::vector<VZNailPainter::Finger> fingers;
  double widest = 0;
  for (const auto& f : hand.fingers) {
    fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}});
    widest = std::max(widest, f.width);
  }
  cv::Mat frame = hand.frame.clone();
  const auto nails = VZNailPainter(solidDesign({200, 40, 40, 255})).paint(frame, hand.mask, fingers);
  ASSERT_EQ(nails.size(), hand.fingers.size());
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(nails[i].painted);
    EXPECT_LT(nails[i].width, 1.25 * 0.7 * widest) << "a nail as wide as one finger of the hand at most";
  }
}

TEST(NailPainter, AHandNoneOfWhoseFingersCanBeMeasuredGetsNoDesign) {
  // A finger whose sides cannot be found takes the width of its hand's measured fingers. A hand with
  // none tells neither the nails' size nor whether they are plates: no design is laid at a guessed
  // size, in a photograph or in a video's frames, nor drawn by the camera.
  struct Case {
    const char* name;
    bool withThumb, painted;
  } cases[] = {{"beside the thumb, measured", true, true}, {"alone", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lqtest::SyntheticHand::Params p;
    p.nailLift = 0.15;
    const auto hand = lqtest::SyntheticHand::generate(p);
    cv::Mat mask = hand.mask.clone(), picture = hand.frame.clone();
    hideMiddleFingersSides(hand, mask, picture);
    std::vector<VZNailPainter::Finger> fingers;
    for (size_t i : {size_t(0), size_t(2)})
      if (i == 2 || c.withThumb)
        fingers.push_back(
            {{hand.fingers[i].tip.x, hand.fingers[i].tip.y}, {hand.fingers[i].base.x, hand.fingers[i].base.y}});
    const VZNailPainter painter(solidDesign({200, 40, 40, 255}));
    cv::Mat photo = picture.clone();
    const auto nails = painter.paint(photo, mask, fingers);
    ASSERT_EQ(nails.size(), fingers.size());
    EXPECT_EQ(nails.back().painted, c.painted);
    EXPECT_EQ(nails.back().refused, !c.painted);
    if (!c.painted) {
      EXPECT_EQ(cv::norm(photo, picture, cv::NORM_INF), 0);
    }
    for (size_t i = 0; i < fingers.size(); ++i) fingers[i].track = int(i) + 1;
    VZNailPainter::Memory memory;
    for (int frame = 0; frame < 3; ++frame) {
      const auto pictures = painter.paintPictures(picture, mask, fingers, nullptr, &memory);
      ASSERT_EQ(pictures.size(), fingers.size());
      EXPECT_EQ(pictures.back().refused, !c.painted || frame == 0) << "frame " << frame;
    }
  }
}

TEST(NailPainter, AFingerMeasuredAcrossAGapInItsOutlineIsSizedAsTheHandsOtherFingers) {
  // The middle finger's tip is given at a corner of its end, and its outline has a slit along the
  // finger beside it (as a nail the skin mask leaves out, or a fold, gives): measured from there,
  // the finger would be a quarter of its width.
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.15;
  auto hand = lqtest::SyntheticHand::generate(p);
  const auto& m = hand.fingers[2];
  const cv::Point2d along = (m.base - m.tip) / cv::norm(m.base - m.tip), across(along.y, -along.x);
  const auto band = [&](double from, double to) {
    const cv::Point2d a = m.tip - along * m.width, b = m.tip + along * (2 * m.width);
    const std::vector<cv::Point> corners{a + across * (from * m.width), b + across * (from * m.width),
                                         b + across * (to * m.width), a + across * (to * m.width)};
    return corners;
  };
  cv::fillConvexPoly(hand.mask, band(-0.25, -0.15), cv::Scalar(0));
  std::vector<VZNailPainter::Finger> fingers;
  for (const auto& f : hand.fingers) fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}});
  const cv::Point2d corner = m.tip + along * (0.2 * m.width) - across * (0.3 * m.width);
  fingers[2] = {{corner.x, corner.y}, {m.base.x - across.x * 0.3 * m.width, m.base.y - across.y * 0.3 * m.width}};
  cv::Mat frame = hand.frame.clone();
  const auto nails = VZNailPainter(solidDesign({200, 40, 40, 255})).paint(frame, hand.mask, fingers);
  ASSERT_EQ(nails.size(), hand.fingers.size());
  ASSERT_TRUE(nails[2].painted);
  EXPECT_GT(nails[2].width, 0.5 * VZNailPainter::kPlateWidthShare * m.width);
  EXPECT_LT(nails[2].width, 1.5 * VZNailPainter::kPlateWidthShare * m.width);
}

TEST(NailPainter, OnlyATipAtAFingersEndInTheOpenGetsADesign) {
  // A nail lies at the end of a finger: a "tip" with the hand ahead of it, in its outline or in
  // the photograph's colours, is no fingertip.
  struct Case {
    const char* name;
    bool painted;
  } cases[] = {{"the finger's own end", true},
               {"on the back of the hand", false},
               {"where the skin mask stops short on the finger", false},
               {"at a gap in the outline between two parts of the hand", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lqtest::SyntheticHand::Params p;
    p.nailLift = 0.15;
    auto hand = lqtest::SyntheticHand::generate(p);
    const auto& m = hand.fingers[2];
    const cv::Point2d along = (m.base - m.tip) / cv::norm(m.base - m.tip), across(along.y, -along.x);
    VZNailPainter::Finger finger{{m.tip.x, m.tip.y}, {m.base.x, m.base.y}};
    const std::string name = c.name;
    const cv::Point2d cut = m.tip + along * (1.2 * m.width);
    const auto clearAhead = [&](cv::Point2d from, double length) {
      const cv::Point2d far = from - along * length;
      const std::vector<cv::Point> ahead{from + across * m.width, from - across * m.width, far - across * m.width,
                                         far + across * m.width};
      cv::fillConvexPoly(hand.mask, ahead, cv::Scalar(0));
    };
    if (name == "on the back of the hand") {
      finger = {{hand.palmCenter.x, hand.palmCenter.y},
                {hand.palmCenter.x + along.x * m.length, hand.palmCenter.y + along.y * m.length}};
    } else if (name == "where the skin mask stops short on the finger") {
      clearAhead(cut, 2 * m.width);
      finger.tip = {cut.x, cut.y};
    } else if (name == "at a gap in the outline between two parts of the hand") {
      clearAhead(cut, 0.1 * m.width);  // a slit across the finger, in the mask and the picture
      const cv::Point2d far = cut - along * (0.1 * m.width);
      const std::vector<cv::Point> slit{cut + across * m.width, cut - across * m.width, far - across * m.width,
                                        far + across * m.width};
      cv::fillConvexPoly(hand.frame, slit,
                         cv::Scalar(hand.backgroundBgr[0], hand.backgroundBgr[1], hand.backgroundBgr[2], 255));
      finger.tip = {cut.x, cut.y};
    }
    cv::Mat frame = hand.frame.clone();
    const auto nails = VZNailPainter(solidDesign({200, 40, 40, 255})).paint(frame, hand.mask, {finger});
    ASSERT_EQ(nails.size(), 1u);
    EXPECT_EQ(nails[0].painted, c.painted);
    EXPECT_EQ(nails[0].refused, !c.painted) << "the camera draws no design there at its fixed size either";
    if (!c.painted) {
      EXPECT_EQ(cv::norm(frame, hand.frame, cv::NORM_INF), 0);
    }
  }
}

TEST(NailPainter, AFingertipWithoutANailPlateGetsNoDesign) {
  // The palm side of a hand has the outline of its back; its fingertips are pads, skin to their
  // ends without a plate's edge across them. One such end gets no design, and a hand of them is
  // found with no nails at all, so that the camera's hint may say it is a palm.
  struct Case {
    const char* name;
    double nailLift;
    bool plates;
  } cases[] = {{"the back of a hand", 0.15, true}, {"fingertips as pads", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lqtest::SyntheticHand::Params p;
    p.nailLift = c.nailLift;
    const auto hand = lqtest::SyntheticHand::generate(p);
    std::vector<VZNailPainter::Finger> fingers;
    for (const auto& f : hand.fingers) fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}});
    EXPECT_EQ(VZNailPainter::showsNailPlates(hand.frame, hand.mask, fingers), c.plates);
    cv::Mat frame = hand.frame.clone();
    const auto nails = VZNailPainter(solidDesign({200, 40, 40, 255})).paint(frame, hand.mask, fingers);
    ASSERT_EQ(nails.size(), fingers.size());
    for (size_t i = 0; i < nails.size(); ++i) {
      EXPECT_EQ(nails[i].painted, c.plates) << i;
      EXPECT_EQ(nails[i].refused, !c.plates) << i;
    }
    const BGRAVideoFrame f{size_t(hand.frame.cols), size_t(hand.frame.rows), size_t(hand.frame.step), hand.frame.data};
    const auto detected = VZTryOnPipeline::detect(f);
    EXPECT_EQ(detected.detection.ok, c.plates);
    if (!c.plates) {
      EXPECT_TRUE(detected.detection.tips.empty());
    }
  }
}

TEST(NailPainter, AVideosNewFingerGetsItsNailOnceItShowsAPlateInTwoFramesInARow) {
  // In a video a finger refused for want of a plate is judged again in every frame, and one noisy
  // frame may lift the skin's step over the threshold: a plate, faint or clear, is taken for one on
  // the second frame in a row; so is a finger that cannot be measured, whose plate is not judged, on
  // the second frame in a row that it ends in the open. A photograph is judged once.
  struct Case {
    const char* name;
    double nailLift;
    bool video, measured;
    std::vector<bool> painted;  // frame by frame
  } cases[] = {{"a clear plate in a video", 0.15, true, true, {false, true, true}},
               {"a faint plate in a video", 0.085, true, true, {false, true, true}},
               {"a finger that cannot be measured in a video", 0.15, true, false, {false, true, true}},
               {"a clear plate in a photograph", 0.15, false, true, {true}},
               {"a faint plate in a photograph", 0.085, false, true, {true}},
               {"a finger that cannot be measured in a photograph", 0.15, false, false, {true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lqtest::SyntheticHand::Params p;
    p.nailLift = c.nailLift;
    const auto hand = lqtest::SyntheticHand::generate(p);
    std::vector<VZNailPainter::Finger> fingers;
    for (size_t i = 0; i < hand.fingers.size(); ++i) {
      const auto& f = hand.fingers[i];
      fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}, c.video ? int(i) + 1 : 0});
    }
    cv::Mat mask = hand.mask.clone(), picture = hand.frame.clone();
    // Without its sides, the middle finger beside the thumb, measured: the hand has a size.
    if (!c.measured) hideMiddleFingersSides(hand, mask, picture), fingers = {fingers[0], fingers[2]};
    const VZNailPainter painter(solidDesign({200, 40, 40, 255}));
    VZNailPainter::Memory memory;
    for (size_t k = 0; k < c.painted.size(); ++k) {
      cv::Mat frame = picture.clone();
      const auto nails = painter.paint(frame, mask, fingers, nullptr, c.video ? &memory : nullptr);
      ASSERT_EQ(nails.size(), fingers.size());
      for (size_t i = 0; i < nails.size(); ++i) {
        EXPECT_EQ(nails[i].painted, c.painted[k]) << "frame " << k << ", finger " << i;
        EXPECT_EQ(nails[i].refused, !c.painted[k]) << "frame " << k << ", finger " << i;
      }
    }
  }
}

TEST(NailPainter, AVideosHandLostForAFewFramesIsPaintedAtOnceWhereItIsFoundAgain) {
  // The detector loses the whole hand for a frame or two: no finger is drawn then, and the fingers
  // come back on new tracks where they were. They take their nails over, a faint plate that was
  // seen twice included, and are painted in the frame they come back; a hand lost for longer than
  // its nails are held is judged afresh.
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.085;  // a faint plate: painted in a video once seen in two frames in a row
  const auto hand = lqtest::SyntheticHand::generate(p);
  auto fingersOn = [&](int firstTrack) {
    std::vector<VZNailPainter::Finger> fingers;
    for (size_t i = 0; i < hand.fingers.size(); ++i) {
      const auto& f = hand.fingers[i];
      fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}, firstTrack + int(i)});
    }
    return fingers;
  };
  const VZNailPainter painter(solidDesign({200, 40, 40, 255}));
  struct Case {
    const char* name;
    int framesLost;
    bool paintedAtOnce;
  } cases[] = {{"lost for a frame", 1, true},
               {"lost for as long as nails are held", VZNailPainter::kHandHeldFrames, true},
               {"lost for longer", VZNailPainter::kHandHeldFrames + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VZNailPainter::Memory memory;
    std::vector<VZNailPainter::Nail> before;
    for (int frame = 0; frame < 2; ++frame) {
      cv::Mat f = hand.frame.clone();
      before = painter.paint(f, hand.mask, fingersOn(1), nullptr, &memory);
    }
    for (const auto& n : before) {
      ASSERT_TRUE(n.painted);
    }
    for (int frame = 0; frame < c.framesLost; ++frame) {
      cv::Mat f = hand.frame.clone();
      EXPECT_TRUE(painter.paint(f, hand.mask, {}, nullptr, &memory).empty());
    }
    cv::Mat f = hand.frame.clone();
    const auto again = painter.paint(f, hand.mask, fingersOn(11), nullptr, &memory);
    ASSERT_EQ(again.size(), before.size());
    for (size_t i = 0; i < again.size(); ++i) {
      EXPECT_EQ(again[i].painted, c.paintedAtOnce) << "finger " << i;
      if (c.paintedAtOnce && again[i].painted) {
        EXPECT_EQ(again[i].centre, before[i].centre) << "finger " << i;
      }
    }
  }
}

TEST(NailPainter, AFingerWhoseDarkNailTheSkinMaskLeavesOutEndsWhereItsNailEnds) {
  // A painted nail is not skin-coloured: the skin mask stops at its cuticle, and the detector's tip
  // lies there. The finger ends where the photograph's finger ends, past the nail.
  lqtest::SyntheticHand::Params p;
  auto hand = lqtest::SyntheticHand::generate(p);
  const auto& m = hand.fingers[2];
  const cv::Point2d along = (m.base - m.tip) / cv::norm(m.base - m.tip), across(along.y, -along.x);
  cv::Mat nail = cv::Mat::zeros(hand.nailMask.size(), CV_8UC1);
  cv::circle(nail, cv::Point(m.tip + along * (0.5 * m.width)), int(0.6 * m.width), cv::Scalar(255), -1);
  nail &= hand.nailMask;
  hand.frame.setTo(cv::Scalar(70, 30, 150, 255), nail);
  const cv::Point2d cuticle = m.tip + along * m.width, far = cuticle - along * (1.5 * m.width);
  const std::vector<cv::Point> ahead{cuticle + across * m.width, cuticle - across * m.width, far - across * m.width,
                                     far + across * m.width};
  cv::fillConvexPoly(hand.mask, ahead, cv::Scalar(0));
  cv::Mat frame = hand.frame.clone();
  const auto nails = VZNailPainter(solidDesign({200, 40, 40, 255}))
                         .paint(frame, hand.mask, {{{cuticle.x, cuticle.y}, {m.base.x, m.base.y}}});
  ASSERT_EQ(nails.size(), 1u);
  ASSERT_TRUE(nails[0].painted);
  const cv::Point2d end(nails[0].end.x, nails[0].end.y);
  EXPECT_LT(cv::norm(end - m.tip), 0.15 * m.width) << "the finger's end, not the cuticle";
  EXPECT_GE(paintOf(hand.frame, frame, nail).medianCoverage(), 0.7) << "the dark nail is painted";
}

TEST(NailPainter, AHandWhoseDarkNailsTheSkinMaskLeavesOutShowsNailPlates) {
  // Painted nails are not skin-coloured: the skin mask stops at every cuticle and the detector's
  // tips lie there. The plates are seen from the fingers' ends past the mask, where the painter lays
  // them, not from the mask's ends, whose stretch inwards is the finger's bare skin, as a pad's is.
  lqtest::SyntheticHand::Params p;
  auto hand = lqtest::SyntheticHand::generate(p);
  std::vector<VZNailPainter::Finger> fingers;
  for (const auto& m : hand.fingers) {
    const cv::Point2d along = (m.base - m.tip) / cv::norm(m.base - m.tip), across(along.y, -along.x);
    cv::Mat nail = cv::Mat::zeros(hand.nailMask.size(), CV_8UC1);
    cv::circle(nail, cv::Point(m.tip + along * (0.5 * m.width)), int(0.6 * m.width), cv::Scalar(255), -1);
    nail &= hand.nailMask;
    hand.frame.setTo(cv::Scalar(70, 30, 150, 255), nail);
    const cv::Point2d cuticle = m.tip + along * m.width, far = cuticle - along * (1.5 * m.width);
    const std::vector<cv::Point> ahead{cuticle + across * m.width, cuticle - across * m.width, far - across * m.width,
                                       far + across * m.width};
    fingers.push_back({{cuticle.x, cuticle.y}, {m.base.x, m.base.y}});
    cv::fillConvexPoly(hand.mask, ahead, cv::Scalar(0));
  }
  EXPECT_TRUE(VZNailPainter::showsNailPlates(hand.frame, hand.mask, fingers));
  cv::Mat frame = hand.frame.clone();
  const auto nails = VZNailPainter(solidDesign({200, 40, 40, 255})).paint(frame, hand.mask, fingers);
  EXPECT_GE(std::count_if(nails.begin(), nails.end(), [](const auto& n) { return n.painted; }), 3);
  const BGRAVideoFrame f{size_t(hand.frame.cols), size_t(hand.frame.rows), size_t(hand.frame.step), hand.frame.data};
  EXPECT_TRUE(VZTryOnPipeline::detect(f).detection.ok) << "the detector's own mask leaves the dark nails out too";
}

TEST(NailPainter, ATipOutsideTheFramePaintsNothingEvenWhereItsLineCrossesTheHand) {
  // The camera parks the nails it does not draw past the frame's right edge; the line from there
  // to a finger's base runs over the hand.
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.15;
  const auto hand = lqtest::SyntheticHand::generate(p);
  const auto& f = hand.fingers[2];
  const cv::Point2d outside(hand.frame.cols + 5, f.tip.y);
  cv::Mat frame = hand.frame.clone();
  const auto nails = VZNailPainter(solidDesign({200, 40, 40, 255}))
                         .paint(frame, hand.mask, {{{outside.x, outside.y}, {f.tip.x, f.tip.y}}});
  ASSERT_EQ(nails.size(), 1u);
  EXPECT_FALSE(nails[0].painted);
  EXPECT_EQ(cv::norm(frame, hand.frame, cv::NORM_INF), 0);
}

TEST(NailPainter, AFingerRunningOutOfTheFrameGetsNoDesign) {
  // The frame's edge cuts the middle finger through its fingertip, just beyond its nail: what the
  // outline shows as its end is the frame's edge, not the finger's, and its nail's place and length
  // are not seen. The other fingers keep theirs.
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.15;
  const auto hand = lqtest::SyntheticHand::generate(p);
  const auto& middle = hand.fingers[2];
  const cv::Point2d along = (middle.base - middle.tip) / cv::norm(middle.base - middle.tip);
  const cv::Point2d cut = middle.tip + along * (0.05 * middle.width);
  ASSERT_GT(std::abs(along.x), std::abs(along.y));  // the finger points across the frame
  const cv::Rect kept = along.x > 0 ? cv::Rect(cvRound(cut.x), 0, hand.frame.cols - cvRound(cut.x), hand.frame.rows)
                                    : cv::Rect(0, 0, cvRound(cut.x), hand.frame.rows);
  cv::Mat frame = hand.frame(kept).clone(), mask = hand.mask(kept).clone();
  std::vector<VZNailPainter::Finger> fingers;
  for (const auto& f : hand.fingers) {
    const cv::Point2d tip = &f == &middle ? cut + along : f.tip;
    fingers.push_back({{tip.x - kept.x, tip.y - kept.y}, {f.base.x - kept.x, f.base.y - kept.y}});
  }
  const auto nails = VZNailPainter(solidDesign({200, 40, 40, 255})).paint(frame, mask, fingers);
  ASSERT_EQ(nails.size(), fingers.size());
  EXPECT_FALSE(nails[2].painted);
  EXPECT_TRUE(nails[2].refused);
  int others = 0;
  for (size_t i = 0; i < nails.size(); ++i)
    if (i != 2 && kept.contains(cv::Point(hand.fingers[i].tip))) others += nails[i].painted ? 1 : 0;
  EXPECT_GE(others, 1);
}

TEST(NailPainter, AFingertipsPadIsJudgedAlikeInAPictureTwiceAsLarge) {
  // Pads with the grain of a photograph's skin (noise of a few levels in every pixel): at twice
  // the size the grain is twice as coarse, and a box of set pixels would see its steps as edges.
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    lqtest::SyntheticHand::Params p;
    p.nailLift = 0, p.noiseSigma = 6, p.seed = seed;
    const auto hand = lqtest::SyntheticHand::generate(p);
    for (double scale : {1.0, 2.0}) {
      SCOPED_TRACE(scale);
      cv::Mat frame, mask;
      cv::resize(hand.frame, frame, {}, scale, scale, cv::INTER_CUBIC);
      cv::resize(hand.mask, mask, {}, scale, scale, cv::INTER_NEAREST);
      std::vector<VZNailPainter::Finger> fingers;
      for (const auto& f : hand.fingers)
        fingers.push_back({{f.tip.x * scale, f.tip.y * scale}, {f.base.x * scale, f.base.y * scale}});
      EXPECT_FALSE(VZNailPainter::showsNailPlates(frame, mask, fingers));
    }
  }
}

TEST(NailPainter, APhotographsNailsDrawnByHandAreCoveredWithLittlePaintOffThem) {
  const cv::Mat photo = cv::imread(lqtest::fixturePath("hands/hand-002.jpg"), cv::IMREAD_COLOR);
  const cv::Mat nails = cv::imread(lqtest::fixturePath("hands/hand-002.mask.png"), cv::IMREAD_GRAYSCALE);
  ASSERT_FALSE(photo.empty());
  ASSERT_EQ(nails.size(), photo.size());
  cv::Mat bgra;
  cv::cvtColor(photo, bgra, cv::COLOR_BGR2BGRA);
  VZDesktopTryOn tryOn(defaultDesign());
  const auto result = tryOn.tryOnPhoto(*kit::imageFromMat(bgra));
  ASSERT_TRUE(result.found);
  const Paint paint = paintOf(photo, kit::matOf(*result.picture), nails > 0);
  EXPECT_EQ(paint.coverage.size(), 5u);
  EXPECT_GE(paint.medianCoverage(), 0.85);
  EXPECT_LE(paint.spill, 0.28);
}

TEST(NailPainter, APhotographIsPaintedTheSameWhateverRanBeforeIt) {
  const cv::Mat photo = cv::imread(lqtest::fixturePath("hands/hand-002.jpg"), cv::IMREAD_COLOR);
  ASSERT_FALSE(photo.empty());
  cv::Mat bgra;
  cv::cvtColor(photo, bgra, cv::COLOR_BGR2BGRA);
  VZDesktopTryOn tryOn(defaultDesign());
  cv::theRNG().state = 1;
  const cv::Mat first = kit::matOf(*tryOn.tryOnPhoto(*kit::imageFromMat(bgra.clone())).picture).clone();
  cv::theRNG().state = 0xdeadbeef;  // as after other work on this thread
  const cv::Mat second = kit::matOf(*tryOn.tryOnPhoto(*kit::imageFromMat(bgra.clone())).picture).clone();
  EXPECT_EQ(cv::theRNG().state, 0xdeadbeefu) << "the thread's generator is left as it was";
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(cv::norm(first, second, cv::NORM_INF), 0);
}

cv::Mat withNoise(const cv::Mat& frame, uint64_t seed) {
  cv::Mat noise(frame.size(), CV_16SC4), wide, out;
  cv::RNG rng(seed);
  rng.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar(4, 4, 4, 0));
  frame.convertTo(wide, CV_16SC4);
  wide += noise;
  wide.convertTo(out, CV_8UC4);
  return out;
}

cv::Mat paintedOf(const cv::Mat& before, const cv::Mat& after) {
  cv::Mat diff, most;
  cv::absdiff(bgr(before), bgr(after), diff);
  cv::transform(diff, most, cv::Matx13f(1, 1, 1));
  return most > 24;
}

// A video's new finger gets its nail in the second frame in a row that shows its plate: the frame
// that shows the fingers' plates first, painting none of them.
void showPlatesOnce(const VZNailPainter& painter, const cv::Mat& frame, const cv::Mat& mask,
                    const std::vector<VZNailPainter::Finger>& fingers, VZNailPainter::Memory& memory) {
  cv::Mat f = frame.clone();
  for (const auto& n : painter.paint(f, mask, fingers, nullptr, &memory)) EXPECT_FALSE(n.painted);
}

TEST(NailPainter, AVideosSteadyFingersKeepTheirOutlineAndALostFingersPaintFades) {
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.15;
  const auto hand = lqtest::SyntheticHand::generate(p);
  std::vector<VZNailPainter::Finger> fingers;
  for (size_t i = 0; i < hand.fingers.size(); ++i) {
    const auto& f = hand.fingers[i];
    fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}, int(i) + 1});
  }
  const VZNailPainter painter(solidDesign({200, 40, 40, 255}));
  // Two frames of a still hand, with fresh noise each: painted alike with the first frame kept,
  // and less alike without.
  const cv::Mat a = withNoise(hand.frame, 1), b = withNoise(hand.frame, 2);
  auto changing = [&](bool keep) {
    VZNailPainter::Memory memory;
    if (keep) showPlatesOnce(painter, a, hand.mask, fingers, memory);
    cv::Mat first = a.clone(), second = b.clone();
    const auto nailsA = painter.paint(first, hand.mask, fingers, nullptr, keep ? &memory : nullptr);
    const auto nailsB = painter.paint(second, hand.mask, fingers, nullptr, keep ? &memory : nullptr);
    for (size_t i = 0; i < nailsA.size(); ++i) EXPECT_TRUE(nailsA[i].painted && nailsB[i].painted) << i;
    const cv::Mat pa = paintedOf(a, first), pb = paintedOf(b, second);
    return double(cv::countNonZero(pa ^ pb)) / cv::countNonZero(pa | pb);
  };
  const double kept = changing(true), afresh = changing(false);
  EXPECT_LT(kept, 0.02);
  EXPECT_LT(kept, afresh);

  // The detector's tip jumps by 0.4 of its finger's width in one frame, and comes back: the nail
  // stays where it was painted.
  VZNailPainter::Memory memory;
  showPlatesOnce(painter, a, hand.mask, fingers, memory);
  cv::Mat first = a.clone();
  const auto before = painter.paint(first, hand.mask, fingers, nullptr, &memory);
  for (const double jump : {0.4, 0.0}) {
    auto jumped = fingers;
    const auto& f = hand.fingers[2];
    const cv::Point2d along = (f.base - f.tip) / cv::norm(f.base - f.tip), across(along.y, -along.x);
    jumped[2].tip.x += across.x * jump * f.width, jumped[2].tip.y += across.y * jump * f.width;
    cv::Mat frame = b.clone();
    const auto nails = painter.paint(frame, hand.mask, jumped, nullptr, &memory);
    ASSERT_TRUE(nails[2].painted) << jump;
    EXPECT_EQ(nails[2].centre, before[2].centre) << jump;
  }

  // A finger that moved by a third of its width keeps its nail in its first frames there, until
  // most of its last tips put it at its new place in two frames in a row, and is then measured again
  // where it is now.
  const double shift = hand.fingers[2].width / 3;
  const cv::Mat m = (cv::Mat_<double>(2, 3) << 1, 0, shift, 0, 1, 0);
  cv::Mat movedFrame, movedMask;
  cv::warpAffine(b, movedFrame, m, b.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  cv::warpAffine(hand.mask, movedMask, m, b.size(), cv::INTER_NEAREST);
  auto movedFingers = fingers;
  for (auto& f : movedFingers) f.tip.x += shift, f.base.x += shift;
  cv::Mat once = movedFrame.clone();
  const auto held = painter.paint(once, movedMask, movedFingers, nullptr, &memory);
  std::vector<VZNailPainter::Nail> after;
  int frames = 1;
  for (; frames <= VZNailPainter::kMeasuresKept; ++frames) {
    cv::Mat frame = movedFrame.clone();
    after = painter.paint(frame, movedMask, movedFingers, nullptr, &memory);
    if (after[2].centre != before[2].centre) break;
  }
  EXPECT_LE(frames, VZNailPainter::kMeasuresKept);
  cv::Mat last = movedFrame.clone();
  after = painter.paint(last, movedMask, movedFingers, nullptr, &memory);
  movedFrame = last;
  for (size_t i = 0; i < after.size(); ++i) {
    ASSERT_TRUE(held[i].painted && after[i].painted) << i;
    EXPECT_EQ(held[i].centre, before[i].centre) << i;
    EXPECT_NEAR(after[i].centre.x - before[i].centre.x, shift, 0.15 * hand.fingers[i].width) << i;
  }

  // The middle finger is lost: its paint stays where it was, at half its strength, on a frame
  // without the hand.
  cv::Mat empty(hand.frame.size(), CV_8UC4,
                cv::Scalar(hand.backgroundBgr[0], hand.backgroundBgr[1], hand.backgroundBgr[2], 255));
  cv::Mat faded = empty.clone();
  auto lost = movedFingers;
  lost[2].opacity = 0.5;
  const auto fading = painter.paint(faded, cv::Mat::zeros(hand.mask.size(), CV_8UC1) + 1, lost, nullptr, &memory);
  EXPECT_TRUE(fading[2].painted);
  EXPECT_EQ(fading[2].centre, after[2].centre);
  const cv::Point c(cvRound(after[2].centre.x), cvRound(after[2].centre.y));
  // Half of the colour painted there before over what is there now.
  const cv::Vec4b lit = movedFrame.at<cv::Vec4b>(c), painted = faded.at<cv::Vec4b>(c), under = empty.at<cv::Vec4b>(c);
  for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(painted[ch], (lit[ch] + under[ch]) / 2.0, 12) << ch;
}

TEST(NailPainter, AVideosLostFingerFadesOverNoMoreFramesThanItsNailWasPainted) {
  // A nail painted in a frame or two was as likely no nail at all (a tip on the skin whose step one
  // frame's noise lifted): when its finger is lost it goes sooner than one painted for long.
  struct Case {
    int painted, fading;
  } cases[] = {{1, 1}, {2, 2}, {VZNailTracker::kFadeFrames + 3, VZNailTracker::kFadeFrames}};
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.15;
  const auto hand = lqtest::SyntheticHand::generate(p);
  const auto& m = hand.fingers[2];
  const VZNailPainter painter(solidDesign({200, 40, 40, 255}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.painted);
    VZNailPainter::Memory memory;
    VZNailPainter::Finger finger{{m.tip.x, m.tip.y}, {m.base.x, m.base.y}, 1};
    showPlatesOnce(painter, hand.frame, hand.mask, {finger}, memory);
    for (int i = 0; i < c.painted; ++i) {
      cv::Mat frame = withNoise(hand.frame, uint64_t(i));
      ASSERT_TRUE(painter.paint(frame, hand.mask, {finger}, nullptr, &memory)[0].painted) << i;
    }
    int fading = 0;
    for (int k = 1; k <= VZNailTracker::kFadeFrames; ++k) {
      finger.opacity = 1 - double(k) / (VZNailTracker::kFadeFrames + 1);
      cv::Mat frame = hand.frame.clone();
      if (painter.paint(frame, hand.mask, {finger}, nullptr, &memory)[0].painted) {
        EXPECT_EQ(fading, k - 1) << "a nail gone does not come back";
        fading = k;
      }
    }
    EXPECT_EQ(fading, c.fading);
  }
}

TEST(NailPainter, AVideosStillFingerWhoseTipJumpsForTwoFramesOrWhoseLineTurnsKeepsItsNail) {
  // The detector's tips on a still hand alternate between points of a finger's end: the middle
  // finger's tip lies 0.4 of its width to one side in two frames in a row, or its base a third of
  // its length to the side (its measured line turns by about 20 degrees) in two frames, and comes
  // back; a finger is where most of its last few frames put it, and keeps its nail.
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.15;
  const auto hand = lqtest::SyntheticHand::generate(p);
  std::vector<VZNailPainter::Finger> fingers;
  for (size_t i = 0; i < hand.fingers.size(); ++i) {
    const auto& f = hand.fingers[i];
    fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}, int(i) + 1});
  }
  const VZNailPainter painter(solidDesign({200, 40, 40, 255}));
  const auto& f = hand.fingers[2];
  const cv::Point2d along = (f.base - f.tip) / cv::norm(f.base - f.tip), across(along.y, -along.x);
  auto jumped = fingers, turned = fingers;
  jumped[2].tip.x += across.x * 0.4 * f.width, jumped[2].tip.y += across.y * 0.4 * f.width;
  const double length = cv::norm(f.base - f.tip);
  turned[2].base.x += across.x * length / 3, turned[2].base.y += across.y * length / 3;
  for (const auto* noisy : {&jumped, &turned}) {
    SCOPED_TRACE(noisy == &jumped ? "tip" : "line");
    VZNailPainter::Memory memory;
    showPlatesOnce(painter, hand.frame, hand.mask, fingers, memory);
    std::vector<VZNailPainter::Nail> first;
    uint64_t seed = 1;
    for (int frame = 0; frame < 3; ++frame) {
      cv::Mat m = withNoise(hand.frame, seed++);
      const auto nails = painter.paint(m, hand.mask, fingers, nullptr, &memory);
      if (frame == 0) first = nails;
    }
    ASSERT_TRUE(first[2].painted);
    const std::vector<const std::vector<VZNailPainter::Finger>*> frames{noisy, noisy, &fingers, &fingers};
    for (const auto* given : frames) {
      cv::Mat m = withNoise(hand.frame, seed++);
      const auto nails = painter.paint(m, hand.mask, *given, nullptr, &memory);
      ASSERT_TRUE(nails[2].painted);
      EXPECT_EQ(nails[2].centre, first[2].centre);
      EXPECT_DOUBLE_EQ(nails[2].angle, first[2].angle);
      EXPECT_DOUBLE_EQ(nails[2].width, first[2].width);
    }
  }
}

TEST(NailPainter, AVideosKeptNailGoesOnlyWhenItsEndLooksClosedTwiceAndIsTakenOverWhereItsFingerIsFoundAgain) {
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.15;
  const auto hand = lqtest::SyntheticHand::generate(p);
  std::vector<VZNailPainter::Finger> fingers;
  for (size_t i = 0; i < hand.fingers.size(); ++i) {
    const auto& f = hand.fingers[i];
    fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}, int(i) + 1});
  }
  const VZNailPainter painter(solidDesign({200, 40, 40, 255}));
  const auto& m = hand.fingers[2];
  const cv::Point2d along = (m.base - m.tip) / cv::norm(m.base - m.tip), across(along.y, -along.x);
  // A frame in which skin runs on from the middle finger's end to the frame's edge (no fingertip).
  cv::Mat closedFrame = hand.frame.clone(), closedMask = hand.mask.clone();
  const cv::Point2d far = m.tip - along * double(hand.frame.cols + hand.frame.rows);
  const std::vector<cv::Point> ahead{m.tip + across * (0.6 * m.width), m.tip - across * (0.6 * m.width),
                                     far - across * (0.6 * m.width), far + across * (0.6 * m.width)};
  const cv::Vec3b skin = hand.skinBgr;
  cv::fillConvexPoly(closedFrame, ahead, cv::Scalar(skin[0], skin[1], skin[2], 255));
  cv::fillConvexPoly(closedMask, ahead, cv::Scalar(255));
  {
    SCOPED_TRACE("closed");
    VZNailPainter::Memory memory;
    showPlatesOnce(painter, hand.frame, hand.mask, fingers, memory);
    std::vector<VZNailPainter::Nail> first;
    uint64_t seed = 1;
    for (int frame = 0; frame < 3; ++frame) {
      cv::Mat f = withNoise(hand.frame, seed++);
      const auto nails = painter.paint(f, hand.mask, fingers, nullptr, &memory);
      if (frame == 0) first = nails;
    }
    ASSERT_TRUE(first[2].painted);
    // Closed in one frame: the nail stays; in two frames in a row: it goes.
    for (const bool closed : {true, false, true, true}) {
      cv::Mat f = withNoise(closed ? closedFrame : hand.frame, seed++);
      painter.paint(f, closed ? closedMask : hand.mask, fingers, nullptr, &memory);
    }
    cv::Mat f = withNoise(closedFrame, seed++);
    EXPECT_TRUE(painter.paint(f, closedMask, fingers, nullptr, &memory)[2].refused);
    VZNailPainter::Memory fresh;
    showPlatesOnce(painter, closedFrame, closedMask, fingers, fresh);
    cv::Mat g = withNoise(closedFrame, seed++);
    EXPECT_TRUE(painter.paint(g, closedMask, fingers, nullptr, &fresh)[2].refused) << "no nail is laid there";
    VZNailPainter::Memory once;
    showPlatesOnce(painter, hand.frame, hand.mask, fingers, once);
    std::vector<VZNailPainter::Nail> laid;
    for (int frame = 0; frame < 3; ++frame) {
      cv::Mat h = withNoise(hand.frame, seed++);
      const auto nails = painter.paint(h, hand.mask, fingers, nullptr, &once);
      if (frame == 0) laid = nails;
    }
    cv::Mat h = withNoise(closedFrame, seed++);
    const auto kept = painter.paint(h, closedMask, fingers, nullptr, &once);
    ASSERT_TRUE(laid[2].painted && kept[2].painted);
    EXPECT_EQ(kept[2].centre, laid[2].centre);
  }
  {
    // The middle finger comes on a new track (the tracker lost it: its tip jumped), its old track
    // fading: the new track takes the nail over where it was, and the faded paint is not drawn.
    SCOPED_TRACE("found again");
    VZNailPainter::Memory memory;
    showPlatesOnce(painter, hand.frame, hand.mask, fingers, memory);
    std::vector<VZNailPainter::Nail> first;
    uint64_t seed = 20;
    for (int frame = 0; frame < 3; ++frame) {
      cv::Mat f = withNoise(hand.frame, seed++);
      const auto nails = painter.paint(f, hand.mask, fingers, nullptr, &memory);
      if (frame == 0) first = nails;
    }
    auto again = fingers;
    again[2].track = 9;
    again[2].tip.x += across.x * 0.3 * m.width, again[2].tip.y += across.y * 0.3 * m.width;
    auto lost = fingers[2];
    lost.opacity = 0.8;
    again.push_back(lost);
    cv::Mat f = withNoise(hand.frame, seed++);
    const auto nails = painter.paint(f, hand.mask, again, nullptr, &memory);
    ASSERT_EQ(nails.size(), 6u);
    ASSERT_TRUE(nails[2].painted);
    EXPECT_EQ(nails[2].centre, first[2].centre);
    EXPECT_FALSE(nails[5].painted);
  }
}

TEST(NailPainter, TheLiveCamerasSteadyFingersKeepTheirPlatesAndALostFingersPictureIsItsPaintAsItWas) {
  // The camera paints each frame's nails as pictures for its GL view: once locked (tracks and
  // opacities given), a still hand's nails keep their plates through fresh noise, and a lost
  // finger's picture is its last paint, which the GL view draws at the finger's opacity.
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.15;
  const auto hand = lqtest::SyntheticHand::generate(p);
  std::vector<VZNailPainter::Finger> fingers;
  for (size_t i = 0; i < hand.fingers.size(); ++i) {
    const auto& f = hand.fingers[i];
    fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}, int(i) + 1});
  }
  const VZNailPainter painter(solidDesign({200, 40, 40, 255}));
  auto paintFrame = [&](uint64_t seed, const std::vector<float>& opacities, VZNailPainter::Memory* memory) {
    auto tracked = fingers;
    for (size_t i = 0; i < tracked.size(); ++i) tracked[i].opacity = opacities[i];
    return painter.paintPictures(withNoise(hand.frame, seed), hand.mask, tracked, nullptr, memory);
  };
  auto coverage = [](const VZNailPainter::Nail& n) {
    cv::Mat alpha;
    cv::extractChannel(kit::matOf(*n.picture.picture), alpha, 3);
    return alpha;
  };
  const std::vector<float> opaque(fingers.size(), 1.0f);
  VZNailPainter::Memory memory;
  for (const auto& n : paintFrame(0, opaque, &memory)) EXPECT_FALSE(n.painted) << "a new finger's plate seen once";
  const auto first = paintFrame(1, opaque, &memory);
  const auto second = paintFrame(2, opaque, &memory);
  ASSERT_EQ(second.size(), first.size());
  double keptChange = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    ASSERT_TRUE(first[i].painted && second[i].painted) << i;
    ASSERT_EQ(second[i].picture.rect, first[i].picture.rect) << i;
    EXPECT_EQ(second[i].centre, first[i].centre) << i;
    keptChange += cv::norm(coverage(first[i]) >= 128, coverage(second[i]) >= 128, cv::NORM_L1) / 255;
  }
  EXPECT_EQ(keptChange, 0) << "the plates' outlines do not boil";

  auto lost = opaque;
  lost[2] = 0.5f;
  const auto fading = paintFrame(3, lost, &memory);
  ASSERT_TRUE(fading[2].painted);
  ASSERT_EQ(fading[2].picture.rect, second[2].picture.rect);
  EXPECT_EQ(cv::norm(coverage(fading[2]), coverage(second[2]), cv::NORM_INF), 0) << "full strength: GL fades it";
}

TEST(NailPainter, AVideosFingerThatCannotBeMeasuredInAFrameKeepsTheWidthItWasMeasuredAt) {
  // The middle finger measured in one frame; in the next the hand's skin runs on far to both its
  // sides up to its end (its sides cannot be found) and it has moved a little, so its nail is laid
  // again (in the second frame there): it keeps its own width, where a finger never measured takes the hand's middle
  // width.
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.15;
  const auto hand = lqtest::SyntheticHand::generate(p);
  std::vector<VZNailPainter::Finger> fingers;
  for (size_t i = 0; i < hand.fingers.size(); ++i) {
    const auto& f = hand.fingers[i];
    fingers.push_back({{f.tip.x, f.tip.y}, {f.base.x, f.base.y}, int(i) + 1});
  }
  const VZNailPainter painter(solidDesign({200, 40, 40, 255}));
  VZNailPainter::Memory memory;
  showPlatesOnce(painter, hand.frame, hand.mask, fingers, memory);
  cv::Mat first = hand.frame.clone();
  const auto before = painter.paint(first, hand.mask, fingers, nullptr, &memory);

  cv::Mat wide = hand.mask.clone(), second = hand.frame.clone();
  hideMiddleFingersSides(hand, wide, second);
  const auto& m = hand.fingers[2];
  const cv::Point2d along = (m.base - m.tip) / cv::norm(m.base - m.tip);
  auto moved = fingers;
  const cv::Point2d tip = m.tip + along * (0.2 * m.width);
  moved[2].tip = {tip.x, tip.y};
  VZNailPainter::Memory none;
  cv::Mat fresh = second.clone();
  painter.paint(fresh, wide, moved, nullptr, &none);  // new fingers get their nails in their second frame
  fresh = second.clone();
  const auto unknown = painter.paint(fresh, wide, moved, nullptr, &none);
  // Two frames there: a finger out of its steady band in one frame alone keeps its nail.
  cv::Mat once = second.clone();
  painter.paint(once, wide, moved, nullptr, &memory);
  const auto after = painter.paint(second, wide, moved, nullptr, &memory);
  ASSERT_EQ(after.size(), before.size());
  ASSERT_TRUE(before[2].painted && after[2].painted && unknown[2].painted);
  EXPECT_DOUBLE_EQ(after[2].width, before[2].width);
  EXPECT_NE(unknown[2].width, before[2].width) << "a finger never measured takes the hand's width";
}

TEST(NailPainter, TheDesignsLuminanceFollowsTheNailsUnderIt) {
  // Half of every fingertip (one side of its finger's line), plate and skin, lies in shadow: the
  // paint over the plate's shaded half darkens too.
  lqtest::SyntheticHand::Params p;
  p.nailLift = 0.2;
  auto hand = lqtest::SyntheticHand::generate(p);
  cv::Mat shade = cv::Mat::zeros(hand.frame.size(), CV_8UC1);
  for (int y = 0; y < shade.rows; ++y)
    for (int x = 0; x < shade.cols; ++x) {
      for (const auto& f : hand.fingers) {
        const cv::Point2d d = f.tip - f.base, q = cv::Point2d(x, y) - f.base;
        if (std::hypot(x - f.tip.x, y - f.tip.y) < 1.5 * f.width && d.x * q.y - d.y * q.x > 0)
          shade.at<uchar>(y, x) = 255;
      }
    }
  cv::Mat darker;
  cv::multiply(hand.frame, cv::Scalar(0.75, 0.75, 0.75, 1), darker);
  darker.copyTo(hand.frame, shade & hand.mask);
  const cv::Mat dark = shade & hand.nailMask;
  const cv::Mat bright = hand.nailMask & ~dark;
  // Away from the edges, where the paint is whole.
  cv::Mat darkCore, brightCore;
  cv::erode(dark, darkCore, cv::getStructuringElement(cv::MORPH_ELLIPSE, {9, 9}));
  cv::erode(bright, brightCore, cv::getStructuringElement(cv::MORPH_ELLIPSE, {9, 9}));
  ASSERT_GT(cv::countNonZero(darkCore), 100);
  ASSERT_GT(cv::countNonZero(brightCore), 100);

  VZDesktopTryOn tryOn(solidDesign({150, 120, 200, 255}));
  const auto result = tryOn.tryOnPhoto(*kit::imageFromMat(hand.frame.clone()));
  ASSERT_TRUE(result.found);
  cv::Mat luma;
  cv::cvtColor(bgr(kit::matOf(*result.picture)), luma, cv::COLOR_BGR2GRAY);
  const double paintedDark = cv::mean(luma, darkCore)[0], paintedBright = cv::mean(luma, brightCore)[0];
  // A pasted design would give the same luminance on both halves.
  EXPECT_LT(paintedDark / paintedBright, 0.85) << paintedDark << " vs " << paintedBright;
  EXPECT_GT(paintedDark / paintedBright, 0.4) << paintedDark << " vs " << paintedBright;
  // The paint is the design's colour lit, not the photograph: it stays blue-violet on both halves.
  const cv::Scalar onDark = cv::mean(bgr(kit::matOf(*result.picture)), darkCore);
  EXPECT_GT(onDark[2], onDark[1]);
}

}  // namespace
