// The hand and nail detector per camera frame, whole and stage by stage, on one thread, with the
// bare conversion and reduction of the same frame as the floor every frame pays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "support/SyntheticHand.h"
#include "vision/LQInterface.h"
#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/hand/HandMask.h"
#include "vision/Processing/hand/HandShape.h"
#include "vision/Processing/outlines/HandContours.h"
#include "vision/Processing/smoother/KM2DNail.h"

namespace {

// One synthetic camera frame and what each stage needs from the stages before it.
struct Sample {
  lqtest::SyntheticHand hand;
  // Borrows the pixels owned by the hand above, so it is valid only while that image keeps its
  // buffer.
  BGRAVideoFrame frame;
  cv::Mat detection;  // the frame reduced to a third, BGR
  cv::Mat mask;
  VisionGroups contours;
  cv::Point palmCenter;
  double palmRadius = 0;
  // A starting value, replaced once sample() has computed the orientation.
  int orientation = 7;
};

// Runs the stages once per width and keeps the result, so a benchmark entered again with more
// iterations does not pay for them twice. Map nodes do not move, so a returned reference stays
// valid when another width is added. Callers fetch the sample before their timed loop, which keeps
// this work out of the figures.
const Sample& sample(int width) {
  static std::map<int, Sample> cache;
  auto [it, fresh] = cache.try_emplace(width);
  Sample& s = it->second;
  if (!fresh) return s;

  lqtest::SyntheticHand::Params p;
  p.width = width;
  p.height = width * 9 / 16;
  p.rowPaddingPixels = 16;
  p.seed = 5;
  p.noiseSigma = 3;
  p.shading = 0.1;
  s.hand = lqtest::SyntheticHand::generate(p);
  s.frame.width = static_cast<uint64_t>(s.hand.frame.cols);
  s.frame.height = static_cast<uint64_t>(s.hand.frame.rows);
  // Rows may be longer than width times 4 bytes because of the padding asked for above, so the
  // stride comes from the image itself.
  s.frame.stride = s.hand.frame.step[0];
  s.frame.data = s.hand.frame.data;

  cv::Mat bgr;
  cv::cvtColor(s.hand.frame, bgr, cv::COLOR_BGRA2BGR);
  // Integer division cuts the size: 1280 × 720 becomes 426 × 240, and 1920 × 1080 becomes 640 ×
  // 360.
  cv::resize(bgr, s.detection, cv::Size(p.width / 3, p.height / 3), 0, 0, cv::INTER_LINEAR);
  Hand hand;
  s.mask = getHandMask(hand, s.detection, 10000);
  // The stages are called one by one here, so the mask and its flag are put into the hand
  // explicitly before the contour step. The clone gives the hand its own pixels, apart from the
  // mask kept in the sample.
  hand.mask = s.mask.clone();
  hand.maskFound = true;
  extractHandContours(hand, s.mask, hand.contours);
  s.contours = hand.contours;
  const auto [centre, radius] = getPalmCenter(hand, s.mask);
  s.palmCenter = centre;
  s.palmRadius = radius;
  // Comes last because it needs both the mask and the contours.
  s.orientation = computeHandOrientation(hand, s.mask, s.contours);
  return s;
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1280)->Arg(1920);
}

// The height follows the same 16:9 rule as the sample, so 1920 is labelled 1920x1080.
void label(benchmark::State& state) {
  state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(0) * 9 / 16));
}

// Floor: wrap the frame, drop alpha, reduce to a third.
void BM_ConvertAndResize(benchmark::State& state) {
  cv::setNumThreads(1);
  const Sample& s = sample(static_cast<int>(state.range(0)));
  const int w = static_cast<int>(s.frame.width), h = static_cast<int>(s.frame.height);
  for (auto _ : state) {
    // Wraps the frame without copying it. The cast is needed because the constructor takes a
    // mutable pointer; the pixels are only read, as the source of the conversion.
    const cv::Mat bgra(h, w, CV_8UC4, const_cast<uint8_t*>(s.frame.data), static_cast<size_t>(s.frame.stride));
    // Declared inside the loop so that each frame starts with empty images and pays for their
    // buffers.
    cv::Mat bgr, small;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    cv::resize(bgr, small, cv::Size(w / 3, h / 3), 0, 0, cv::INTER_LINEAR);
    benchmark::DoNotOptimize(small.data);
  }
  label(state);
}
BENCHMARK(BM_ConvertAndResize)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The camera's whole road for one frame: a new facade, automatic detection, results read back.
void BM_WholeFrame(benchmark::State& state) {
  cv::setNumThreads(1);
  const Sample& s = sample(static_cast<int>(state.range(0)));
  double nails = 0;
  for (auto _ : state) {
    auto facade = kit::make<LQInterface>();
    const bool found = facade->DetectHandOnly_BitMap(s.frame);
    const auto tips = facade->getNailsPosition_test();
    // Each pass overwrites the count, so the counter shows the last one; it is 0 when no hand is
    // found or no tips come back.
    nails = found && tips ? static_cast<double>(tips->size()) : 0;
    benchmark::DoNotOptimize(nails);
  }
  state.counters["nails"] = nails;
  label(state);
}
BENCHMARK(BM_WholeFrame)->Apply(sizes)->Unit(benchmark::kMillisecond);

// One Hand run on the detection image (every stage of the automatic mode, no conversion).
void BM_HandRun(benchmark::State& state) {
  cv::setNumThreads(1);
  const Sample& s = sample(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new hand per pass keeps results of one run from reaching the next.
    Hand hand;
    int count = 0;
    benchmark::DoNotOptimize(hand.detectHand(s.detection, count, 1));
  }
  label(state);
}
BENCHMARK(BM_HandRun)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_StageMask(benchmark::State& state) {
  cv::setNumThreads(1);
  const Sample& s = sample(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Hand hand;
    // Uses the same 10000 as sample(), so the stage timed here is the one that made the stored
    // mask.
    cv::Mat mask = getHandMask(hand, s.detection, 10000);
    benchmark::DoNotOptimize(mask.data);
  }
  label(state);
}
BENCHMARK(BM_StageMask)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_StageContours(benchmark::State& state) {
  cv::setNumThreads(1);
  const Sample& s = sample(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Hand hand;
    VisionGroups contours;
    benchmark::DoNotOptimize(extractHandContours(hand, s.mask, contours));
  }
  label(state);
}
BENCHMARK(BM_StageContours)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_StagePalmCentre(benchmark::State& state) {
  cv::setNumThreads(1);
  const Sample& s = sample(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Hand hand;
    benchmark::DoNotOptimize(getPalmCenter(hand, s.mask));
  }
  label(state);
}
BENCHMARK(BM_StagePalmCentre)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_StageOrientationAndCondition(benchmark::State& state) {
  cv::setNumThreads(1);
  const Sample& s = sample(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Hand hand;
    // The contours are copied here and again for the orientation call, so both copies are part of
    // the time. The palm centre comes from the sample, which leaves the palm search out.
    hand.contours = s.contours;
    hand.contourFound = true;
    const int orientation = computeHandOrientation(hand, s.mask, VisionGroups(s.contours));
    benchmark::DoNotOptimize(computeHandCondition(hand, s.mask, s.palmCenter, orientation));
  }
  label(state);
}
BENCHMARK(BM_StageOrientationAndCondition)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_StageFingers(benchmark::State& state) {
  cv::setNumThreads(1);
  const Sample& s = sample(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Hand hand;
    // Rebuilds by hand the state left by the earlier stages, so that only the finger search and
    // this setup are timed. Assigning the mask shares its pixels with the sample, whereas the
    // contours are copied. Each flag must go with its data: contourFound is false when the sample
    // has no contours.
    hand.mask = s.mask;
    hand.maskFound = true;
    hand.contours = s.contours;
    hand.contourFound = !s.contours.empty();
    hand.palmCenter = s.palmCenter;
    hand.palmRadius = s.palmRadius;
    hand.palmFound = true;
    benchmark::DoNotOptimize(hand.findFingers(s.mask, s.contours, s.palmCenter, hand.fingerPairs, hand.fingerFlags));
  }
  state.counters["orientation"] = sample(static_cast<int>(state.range(0))).orientation;
  label(state);
}
BENCHMARK(BM_StageFingers)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// Five tips wandering a few pixels per frame through the smoother's five filters.
void BM_Smoother(benchmark::State& state) {
  cv::setNumThreads(1);
  // Lives outside the loop, so the frames reach one smoother as a continuous sequence.
  KM2DNail smoother;
  std::vector<cv::Point2f> in(5), out;
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      // Tip i swings 4 pixels either side of x = 300 + 60 i and 3 either side of y = 400, moving
      // at most about 1.2 and 0.6 pixels between frames. Frame 0 puts tip 0 at (300, 403); adding
      // or subtracting i shifts the phase so that the tips do not move in step.
      in[i] = {300.0f + 60 * i + 4 * std::sin(0.3f * frame + i), 400.0f + 3 * std::cos(0.2f * frame - i)};
    }
    smoother.setAndGetNail(in, out, 0);
    benchmark::DoNotOptimize(out.data());
    ++frame;
  }
}
BENCHMARK(BM_Smoother)->Unit(benchmark::kMicrosecond);

}  // namespace
