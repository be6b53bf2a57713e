// The whole try-on of one camera frame: detection, the five nails measured on their fingers, their
// plates found in the picture, the designs painted on them, and the frame turned back into a picture.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"
#include "support/SyntheticHand.h"
#include "tryon/pipeline/VZDesktopTryOn.h"

namespace {

std::vector<std::string> design() {
  std::vector<std::string> paths;
  std::string dir = kit::fs::join(kit::fs::join("/tmp", "lacquer-bench"), "design");
  kit::fs::createDirectory(dir);
  for (int i = 0; i < 5; ++i) {
    std::string path = kit::fs::join(dir, "nail" + std::to_string(i) + ".png");
    cv::imwrite(path, cv::Mat(64, 32, CV_8UC4, cv::Scalar(200, 80, 40, 255)));
    paths.push_back(path);
  }
  return paths;
}

void BM_TryOnFrame(benchmark::State& state) {
  cv::setNumThreads(1);
  lqtest::SyntheticHand::Params p;
  p.width = static_cast<int>(state.range(0));
  p.height = static_cast<int>(state.range(1));
  p.seed = 2;
  auto hand = lqtest::SyntheticHand::generate(p);
  auto frame = kit::imageFromMat(hand.frame.clone());
  VZDesktopTryOn tryOn(design());
  // The first frame warms the caches and is not a frame of a running video.
  benchmark::DoNotOptimize(tryOn.tryOnPhoto(*frame).picture);
  size_t nails = 0;
  double detect = 0, plate = 0, draw = 0, compose = 0;
  for (auto _ : state) {
    auto r = tryOn.tryOnPhoto(*frame);
    nails = r.nails.size();
    detect += r.detectMs, plate += r.plateMs, draw += r.drawMs, compose += r.composeMs;
    benchmark::DoNotOptimize(r.picture);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["nails"] = static_cast<double>(nails);
  state.counters["detect_ms"] = detect / n;
  state.counters["plate_ms"] = plate / n;
  state.counters["draw_ms"] = draw / n;
  state.counters["compose_ms"] = compose / n;
}
BENCHMARK(BM_TryOnFrame)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
