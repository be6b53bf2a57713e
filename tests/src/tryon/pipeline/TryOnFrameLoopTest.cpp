#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/SyntheticHand.h"
#include "tryon/pipeline/VZTryOnFrameLoop.h"
#include "tryon/pipeline/VZTryOnPipeline.h"
#include "vision/BGRAVideoFrame.h"

namespace {

using Detection = VZTryOnFrameLoop::Detection;

struct Recorder {
  std::vector<std::vector<kit::Point>> smoothed;  // what went into the smoother
  std::vector<std::vector<kit::Point>> drawnPoints;
  std::vector<std::vector<float>> drawnAngles;
  std::vector<std::string> calls;
  std::vector<int64_t> conditions;
  std::vector<bool> conditionNails;                       // with each condition: whether its frame matched nails
  std::vector<size_t> restarts;                           // how many steps the smoother had taken at each restart
  std::vector<std::pair<size_t, size_t>> fingerRestarts;  // (steps taken, filter) at each restart of one filter

  VZTryOnFrameLoop::Hooks hooks() {
    VZTryOnFrameLoop::Hooks h;
    h.smooth = [this](const std::vector<kit::Point>& five, double) {
      smoothed.push_back(five);
      return five;  // a pass-through smoother makes the drawn points visible
    };
    h.restartSmoother = [this] { restarts.push_back(smoothed.size()); };
    h.restartFinger = [this](size_t k) { fingerRestarts.push_back({smoothed.size(), k}); };
    h.pauseGL = [this] { calls.push_back("pause"); };
    h.switchDraw = [this](int m) { calls.push_back("switch" + std::to_string(m)); };
    h.draw = [this](std::vector<kit::Point> p, std::vector<float> a) {
      drawnPoints.push_back(std::move(p));
      drawnAngles.push_back(std::move(a));
    };
    h.conditionChanged = [this](int64_t c, bool nailsFound) {
      conditions.push_back(c);
      conditionNails.push_back(nailsFound);
    };
    return h;
  }
};

Detection nails(int n, int64_t condition = 1) {
  Detection d;
  d.ok = true;
  d.condition = condition;
  for (int i = 0; i < n; ++i) {
    d.tips.push_back({300.0 + 30 * i, 200.0 + i});
    d.angles.push_back(10.0f * i);
    d.bottoms.push_back({330.0 + 30 * i, 200.0 + i});
  }
  return d;
}

Detection noHand() {
  return Detection{false, -1, {}, {}, {}};
}

void run(VZTryOnFrameLoop& loop, const Detection& d, int times = 1, double height = 720) {
  for (int i = 0; i < times; ++i) loop.processFrame(1280, height, [&] { return d; });
}

TEST(TryOnFrameLoop, ParkingPointStaysOutOfThePicture) {
  struct Row {
    double width, height;
    kit::Point park;
  } rows[] = {{1334, 750, {1434, 100}}, {1920, 1080, {2020, 100}}, {1280, 720, {1380, 100}}, {1440, 1080, {1500, 100}},
              {960, 720, {1000, 100}},  {640, 480, {1000, 100}},   {0, 0, {1000, 100}}};
  for (const auto& r : rows)
    EXPECT_EQ(VZTryOnFrameLoop::parkingPoint(r.width, r.height), r.park) << r.width << " x " << r.height;
}

TEST(TryOnFrameLoop, TwentiethFrameIsStillParkedAndTheTwentyFirstDrawsTheTips) {
  Recorder rec;
  VZTryOnFrameLoop loop(rec.hooks());
  const kit::Point park{1380, 100};
  run(loop, nails(5), 20);
  EXPECT_TRUE(loop.frameLock());
  EXPECT_EQ(rec.drawnPoints.back(), std::vector<kit::Point>(5, park));
  run(loop, nails(5));
  EXPECT_EQ(rec.drawnPoints.back(), nails(5).tips);
  EXPECT_EQ(rec.drawnAngles.back(), nails(5).angles);
  // The first frame switched the renderer to 2D after clearing it, once.
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "switch0"), 1);
  EXPECT_EQ(rec.calls.front(), "pause");
}

TEST(TryOnFrameLoop, TheSmootherRestartsAtTheFirstRealTipsAfterEveryParkedStretch) {
  Recorder rec;
  VZTryOnFrameLoop loop(rec.hooks());
  run(loop, nails(5), 20);
  EXPECT_TRUE(rec.restarts.empty()) << "the warm-up feeds the parking point only";
  run(loop, nails(5), 10);
  EXPECT_EQ(rec.restarts, (std::vector<size_t>{20})) << "once, just before the 21st step";
  run(loop, nails(0));  // locked, no nails: the smoother still gets the tips of nobody
  run(loop, noHand());  // a failed detection feeds the parking point
  run(loop, nails(5));
  EXPECT_EQ(rec.restarts, (std::vector<size_t>{20, 32}));
  // Page one, then back: warm-up again, restarted at the first real tips after it.
  loop.processPageOneFrame(1280, 720);
  run(loop, nails(5), 21);
  EXPECT_EQ(rec.restarts.size(), 3u);
  EXPECT_EQ(rec.restarts.back(), rec.smoothed.size() - 1);
}

TEST(TryOnFrameLoop, SyntheticHandThroughTheLockNeverOvershootsItsTips) {
  // The camera's pipeline with its real smoother: a hand that drifts a pixel a frame to the left.
  lqtest::SyntheticHand::Params params;
  const auto hand = lqtest::SyntheticHand::generate(params);
  const kit::Point park = VZTryOnFrameLoop::parkingPoint(params.width, params.height);
  VZTryOnPipeline pipeline;
  double worst = 0;  // the largest distance from a drawn nail to its tip, in jumps from the parking point
  for (int frame = 1; frame <= 100; ++frame) {
    cv::Mat moved;
    cv::warpAffine(hand.frame, moved, cv::Mat_<double>({2, 3}, {1, 0, -double(frame), 0, 1, 0}), hand.frame.size(),
                   cv::INTER_NEAREST, cv::BORDER_REPLICATE);
    const BGRAVideoFrame f{size_t(moved.cols), size_t(moved.rows), size_t(moved.step), moved.data};
    const auto result = pipeline.processFrame(f);
    const auto& tips = pipeline.frameLoop()->positionData();
    if (frame <= VZTryOnFrameLoop::kLockFrames) continue;
    ASSERT_GE(tips.size(), 5u) << "frame " << frame;
    const auto& nails = result.drawing.back();
    ASSERT_EQ(nails.kind, VZTryOnPipeline::Drawing::Kind::Nails);
    for (size_t k = 0; k < 5; ++k) {
      const double jump = std::hypot(park.x - tips[k].x, park.y - tips[k].y);
      const double off = std::hypot(nails.points[k].x - tips[k].x, nails.points[k].y - tips[k].y) / jump;
      worst = std::max(worst, off);
      EXPECT_LE(off, 0.1) << "frame " << frame << ", nail " << k;
    }
  }
  EXPECT_LT(worst, 0.02) << "a pixel a frame stays within a few pixels of the tips";
}

TEST(TryOnFrameLoop, ThreeNailsLockedSendFivePointsToTheSmootherAndDrawThree) {
  Recorder rec;
  VZTryOnFrameLoop loop(rec.hooks());
  run(loop, nails(3), 20);
  run(loop, nails(3));
  const auto& five = rec.smoothed.back();
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five[3], (kit::Point{1380, 100}));
  EXPECT_EQ(five[4], (kit::Point{1380, 100}));
  EXPECT_EQ(rec.drawnAngles.back().size(), 3u);  // the angles limit the nails drawn
}

TEST(TryOnFrameLoop, LockedFiltersFollowTheirFingersAndALostFingersNailFades) {
  Recorder rec;
  VZTryOnFrameLoop loop(rec.hooks());
  run(loop, nails(3), 21);
  const auto first = rec.drawnPoints.back();
  ASSERT_EQ(first, nails(3).tips);
  // The detector lists the same fingers the other way round: each filter keeps its finger.
  Detection reversed = nails(3);
  std::reverse(reversed.tips.begin(), reversed.tips.end());
  std::reverse(reversed.angles.begin(), reversed.angles.end());
  std::reverse(reversed.bottoms.begin(), reversed.bottoms.end());
  run(loop, reversed);
  EXPECT_EQ(rec.drawnPoints.back(), first);
  EXPECT_EQ(rec.drawnAngles.back(), nails(3).angles);
  EXPECT_EQ(rec.smoothed.back()[0], first[0]);
  EXPECT_TRUE(rec.fingerRestarts.empty());
  // The middle finger is lost: its nail stays where it was, fading, and its filter is held there
  // rather than sent to the parking point.
  Detection two = nails(3);
  for (auto* list : {&two.tips, &two.bottoms}) list->erase(list->begin() + 1);
  two.angles.erase(two.angles.begin() + 1);
  run(loop, two);
  ASSERT_EQ(rec.drawnPoints.back().size(), 3u);
  EXPECT_EQ(rec.drawnPoints.back()[1], first[1]);
  EXPECT_EQ(rec.smoothed.back()[1], first[1]);
  EXPECT_EQ(rec.smoothed.back()[3], (kit::Point{1380, 100}));
  const auto& drawn = loop.drawnNails();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_LT(drawn[1].opacity, 1);
  EXPECT_EQ(drawn[1].source, -1);
  EXPECT_EQ(drawn[0].opacity, 1);
  // Found again: the same filter, started afresh there.
  run(loop, nails(3));
  EXPECT_EQ(rec.fingerRestarts, (std::vector<std::pair<size_t, size_t>>{{rec.smoothed.size() - 1, 1}}));
  EXPECT_EQ(loop.drawnNails()[1].opacity, 1);
}

TEST(TryOnFrameLoop, DetectionWithoutNailsNeitherCountsNorUnlocks) {
  Recorder rec;
  VZTryOnFrameLoop loop(rec.hooks());
  run(loop, nails(5), 20);
  run(loop, nails(0));
  EXPECT_EQ(loop.frameCnt(), 20);
  EXPECT_TRUE(loop.frameLock());
  EXPECT_EQ(loop.cannotFoundAnyNailCnt(), 1);
}

TEST(TryOnFrameLoop, TwentyEmptyFramesKeepTheLockAndTheTwentyFirstResets) {
  Recorder rec;
  VZTryOnFrameLoop loop(rec.hooks());
  run(loop, nails(5), 25);
  run(loop, noHand(), 20);
  EXPECT_TRUE(loop.frameLock());
  EXPECT_TRUE(loop.positionData().empty());
  run(loop, noHand());
  EXPECT_FALSE(loop.frameLock());
  EXPECT_EQ(loop.frameCnt(), 0);
  // Warm-up again: 20 parked frames, then the 21st with nails draws the tips.
  run(loop, nails(4), 20);
  EXPECT_EQ(rec.drawnPoints.back(), std::vector<kit::Point>(5, kit::Point{1380, 100}));
  run(loop, nails(4));
  EXPECT_EQ(rec.drawnPoints.back()[0], nails(4).tips[0]);
}

TEST(TryOnFrameLoop, FailedDetectionClearsAndFeedsTheParkingPoint) {
  Recorder rec;
  bool hidden = false;
  auto hooks = rec.hooks();
  hooks.detectionFailed = [&] { hidden = true; };
  VZTryOnFrameLoop loop2(hooks);
  run(loop2, nails(5), 3);
  size_t draws = rec.drawnPoints.size();
  run(loop2, noHand(), 1, 1080);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(rec.calls.back(), "pause");
  EXPECT_EQ(rec.drawnPoints.size(), draws);  // nothing drawn
  EXPECT_EQ(rec.smoothed.back(), std::vector<kit::Point>(5, kit::Point{1500, 100}));
  EXPECT_TRUE(loop2.anglesSourceData().empty());
  EXPECT_EQ(loop2.bottomData().size(), 5u);  // the bottoms stay
}

TEST(TryOnFrameLoop, OnTheHundredAndFirstFrameTheRawTipsAreDrawn) {
  Recorder rec;
  VZTryOnFrameLoop loop(rec.hooks());
  Detection d = nails(5);
  run(loop, d, 100);
  EXPECT_TRUE(loop.kmEnable());
  d.tips[0] = {303.5, 198};  // the same finger, a little moved: drawn where it is, not smoothed
  run(loop, d);
  EXPECT_FALSE(loop.kmEnable());
  EXPECT_EQ(rec.drawnPoints.back()[0], (kit::Point{303.5, 198}));
  EXPECT_EQ(rec.smoothed.back(), std::vector<kit::Point>(5, kit::Point{1380, 100}));
}

TEST(TryOnFrameLoop, ConditionIsReportedOnlyWhenItChanges) {
  Recorder rec;
  VZTryOnFrameLoop loop(rec.hooks());
  run(loop, nails(5, 1), 3);
  run(loop, noHand());
  run(loop, nails(5, 2));
  EXPECT_EQ(rec.conditions, (std::vector<int64_t>{1, -1, 2}));
}

TEST(TryOnFrameLoop, AnOpenHandsConditionIsReportedAgainWhenItsNailsAreFoundOrLost) {
  // Code 0 (an open hand's shape) is shown one way on a hand whose nails were matched and another
  // on one without: a change between the two is a change of hint. Other codes keep one hint.
  Recorder rec;
  VZTryOnFrameLoop loop(rec.hooks());
  Detection shapeOnly = noHand(), lit = noHand();
  shapeOnly.condition = 0;
  lit.condition = 2;
  run(loop, nails(5, 0), 2);
  run(loop, shapeOnly, 2);
  run(loop, nails(4, 0));
  run(loop, nails(5, 2));
  run(loop, lit);
  EXPECT_EQ(rec.conditions, (std::vector<int64_t>{0, 0, 0, 2}));
  EXPECT_EQ(rec.conditionNails, (std::vector<bool>{true, false, true, true}));
}

TEST(TryOnFrameLoop, PageOneRunsNoDetectionAndLeavesWarmUp) {
  Recorder rec;
  VZTryOnFrameLoop loop(rec.hooks());
  run(loop, nails(5), 30);
  loop.processPageOneFrame(1280, 720);
  loop.processPageOneFrame(1280, 720);
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "switch1"), 1);
  EXPECT_FALSE(loop.frameLock());
  EXPECT_EQ(loop.frameCnt(), 0);
  EXPECT_TRUE(loop.kmEnable());
  // Back on page 0 the renderer is switched to 2D again.
  run(loop, nails(5));
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "switch0"), 2);
}

TEST(TryOnFrameLoop, SnapshotTakesTipsAndAnglesOfOneFrame) {
  VZTryOnFrameLoop loop({});
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, reads{0};
  // The main queue reads while the frame queue replaces the lists with 0 to 5 nails.
  std::thread reader([&] {
    while (!done) {
      auto s = loop.snapshot();
      if (s.tips.size() != s.angles.size()) ++torn;
      ++reads;
    }
  });
  for (int i = 0; i < 3000; ++i) {
    if (i % 7 == 3)
      run(loop, noHand());
    else
      run(loop, nails(i % 6));
  }
  while (reads < 10) std::this_thread::yield();
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
  run(loop, nails(3));
  EXPECT_EQ(loop.snapshot().tips.size(), 3u);
  run(loop, noHand());
  EXPECT_TRUE(loop.snapshot().tips.empty());
}

}  // namespace
