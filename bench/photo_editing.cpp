// The photo-editing steps of the beautify page per megapixel on one thread: the whitening round
// trip, the bilateral skin smoothing at its defaults, every preset look with its maps, the nails
// composed onto a photo, and the GIF writer per 375 × 500 frame.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include "kit/graphics/ImageCV.h"
#include "kit/stores/Sandbox.h"
#include "lq/images/ImagePipeline.h"
#include "photo/editing/VZFilterViewController.h"
#include "photo/filters/ColorBalanceIOS.h"
#include "photo/filters/DermabrasionFilter.h"
#include "photo/filters/IFImageFilter.h"
#include "photo/filters/IFPresets.h"
#include "photo/gif/CreateGifTool.h"

namespace {

// Times the editing steps one by one on generated pictures, with pictures, filters and maps
// prepared before each timed loop so that mostly the step itself is measured. The comma expression
// runs during static initialisation, so OpenCV is set to one thread before any benchmark starts.
// The preset looks are chained as a picture feeding a filter, while the other steps are direct
// calls on an image.
const bool kSingleThread = (cv::setNumThreads(1), true);

// A one-megapixel photo-like picture: smooth gradients with noise.
kit::ImagePtr megapixel(int w = 1000, int h = 1000) {
  cv::Mat m(h, w, CV_8UC4);
  cv::RNG rng(7);
  for (int y = 0; y < m.rows; ++y) {
    for (int x = 0; x < m.cols; ++x) {
      const int n = rng.uniform(-12, 12);
      // The noise runs from -12 to 11, as the upper bound is excluded. Saturation keeps the ends
      // in range: at x = 999 the sum can reach 249 + 11 = 260 and is stored as 255, and at x = 0 a
      // negative sum becomes 0.
      m.at<cv::Vec4b>(y, x) = cv::Vec4b(cv::saturate_cast<uchar>(x / 4 + n), cv::saturate_cast<uchar>(y / 4 + n),
                                        cv::saturate_cast<uchar>(180 + n), 255);
    }
  }
  return kit::imageFromMat(m);
}

void WhiteningRoundTrip(benchmark::State& state) {
  auto image = megapixel();
  auto wrapper = kit::make<ColorBalanceIOS>();
  wrapper->init();
  float level = 0.05f;
  for (auto _ : state) {
    // Setting the image inside the loop makes each pass pay for handing it in as well as for the
    // result.
    wrapper->setColorBalanceImage(image);
    const double v = level;
    benchmark::DoNotOptimize(wrapper->getColorBalanceImageWithValue(25 * v, v, v, 2 * v));
    // The level changes between passes so that consecutive calls get different values; at 0.05 the
    // four arguments are 1.25, 0.05, 0.05 and 0.1.
    level = level >= 1 ? 0.05f : level + 0.05f;
  }
  state.SetLabel("per megapixel");
}
BENCHMARK(WhiteningRoundTrip)->Unit(benchmark::kMillisecond);

void DermabrasionDefaults(benchmark::State& state) {
  auto image = megapixel();
  auto smoother = kit::make<DermabrasionFilter>();
  smoother->initWithImage(image);
  for (auto _ : state) benchmark::DoNotOptimize(smoother->getImageWithDefaultParameter());
  state.SetLabel("per megapixel");
}
BENCHMARK(DermabrasionDefaults)->Unit(benchmark::kMillisecond);

void PresetLook(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  // The pointer is used unchecked, so the registered range 0 to 17 must match existing presets.
  const ifpresets::Preset* preset = ifpresets::at(index);
  auto image = megapixel();
  auto look = preset->make();
  std::vector<std::shared_ptr<lq::Picture>> maps;
  for (size_t k = 0; k < preset->maps.size(); ++k) {
    maps.push_back(std::make_shared<lq::Picture>(ifpresets::loadMap(index, preset->maps[k])));
    maps.back()->processImage();
    // Input 0 is kept for the photo, so map k goes to input k + 1.
    maps.back()->addTarget(look, static_cast<int>(k) + 1);
  }
  // Only the photo is processed in the loop, so inputs 1 to 5 get no new frame there and their
  // frame check is switched off, whatever the number of maps.
  for (int k = 1; k <= 5; ++k) look->disableFrameCheck(k);
  auto source = std::make_shared<lq::Picture>(image);
  source->addTarget(look, 0);
  for (auto _ : state) {
    look->useNextFrameForImageCapture();
    source->processImage();
    benchmark::DoNotOptimize(look->imageFromCurrentFramebuffer());
  }
  state.SetLabel(std::string(preset->className) + " (" + std::to_string(preset->maps.size()) + " maps) per megapixel");
}
BENCHMARK(PresetLook)->DenseRange(0, 17)->Unit(benchmark::kMillisecond);

void NailComposition(benchmark::State& state) {
  auto page = kit::make<VZFilterViewController>();
  std::vector<VZNailRecord> nails;
  auto nail = megapixel(60, 90);
  for (int i = 0; i < 5; ++i) {
    // The nails run from (200, 500) to (800, 340), with third values from -0.6 to 0.6 in steps of
    // 0.3, and share one image.
    nails.push_back({{200.0 + 150 * i, 500.0 - 40 * i}, {60, 90}, 0.3f * static_cast<float>(i - 2), nail});
  }
  page->setNailsInfoArray(nails);
  auto photo = megapixel();
  for (auto _ : state) benchmark::DoNotOptimize(page->saveImageWithUIImage(photo));
  state.SetLabel("five nails per megapixel");
}
BENCHMARK(NailComposition)->Unit(benchmark::kMillisecond);

void GifFrame(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  std::vector<kit::ImagePtr> images;
  // 750 × 1000 pixels at scale 2 make 375 × 500 points. The generator is reseeded on each call, so
  // the frames are all alike.
  for (int i = 0; i < frames; ++i) images.push_back(kit::imageFromMat(kit::matOf(*megapixel(750, 1000)), 2));
  auto tool = kit::make<CreateGifTool>();
  const std::string path = kit::Sandbox::tmp() + "/bench.gif";
  for (auto _ : state) benchmark::DoNotOptimize(tool->createGifWithImageArray(images, path, 0.15f));
  // The counter multiplies frames by iterations, divides by time and inverts: 10 frames over 4
  // passes in 8 s give 0.2 seconds per frame.
  state.counters["seconds_per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel("375 x 500 frames at scale 2");
}
BENCHMARK(GifFrame)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
