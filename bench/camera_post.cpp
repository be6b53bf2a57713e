// The nail GIF of the camera-result post page on one thread: the canvas of a 375-point-wide
// screen (375 × 500 pixels, the photo, the background image and GIF, five nail GIFs) photographed
// for 12 frames and written as the GIF, per frame and per megapixel of snapshots; and the 12
// snapshots alone. The capture clock is not run: the ticks are called one after the other.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include "kit/controls/ImageView.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Device.h"
#include "kit/system/Reachability.h"
#include "photo/gif/CreateGifTool.h"
#include "publish/VZPostVC.h"

namespace {

const bool kSingleThread = (cv::setNumThreads(1), true);
// The session the pages take watches the reachability; made first, the reachability outlives the
// session when the program ends.
const bool kReachabilityFirst = (kit::Reachability::shared(), true);
constexpr int kFrames = 12;
constexpr double kMegapixelsPerFrame = 375.0 * 500 / 1e6;

// A photo-like picture: smooth gradients with noise.
kit::ImagePtr picture(int w, int h, int seed) {
  cv::Mat m(h, w, CV_8UC4);
  cv::RNG rng(seed);
  for (int y = 0; y < m.rows; ++y) {
    for (int x = 0; x < m.cols; ++x) {
      const int n = rng.uniform(-12, 12);
      m.at<cv::Vec4b>(y, x) = cv::Vec4b(cv::saturate_cast<uchar>(x / 2 + n), cv::saturate_cast<uchar>(y / 2 + n),
                                        cv::saturate_cast<uchar>(150 + 8 * seed + n), 255);
    }
  }
  return kit::imageFromMat(m);
}

std::string gifOf(const std::string& name, int frames, int w, int h) {
  std::vector<kit::ImagePtr> images;
  for (int i = 0; i < frames; ++i) images.push_back(picture(w, h, i));
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), name);
  kit::fs::createDirectory(kit::Sandbox::tmp());
  return kit::make<CreateGifTool>()->createGifWithImageArray(images, path, 0.15f).value_or("");
}

// A page with the whole hand-over record. Loading its view builds the canvas and takes the first
// snapshot. The photo library refuses, so nothing is saved beyond the GIF itself.
std::shared_ptr<VZPostVC> handedOverPage() {
  static const std::string background = gifOf("bench-back.gif", kFrames, 375, 500);
  static const std::string nail = gifOf("bench-nail.gif", 6, 40, 60);
  static const kit::ImagePtr photo = picture(375, 500, 3);
  kit::Screen::main().setForTests({375, 667}, 2);
  kit::PhotoLibrary::shared().setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
  auto page = kit::make<VZPostVC>();
  page->initWithShowBackButton(false);
  page->setThumbImage(photo);
  page->setGuassImage(photo);
  page->setBackGifGdArray({"", background});
  std::vector<VZNailRecord> nails;
  for (int i = 0; i < 5; ++i) nails.push_back({{60.0 + 60 * i, 200.0 - 10 * i}, {30, 45}, 0.2f * (i - 2), nullptr});
  page->setNailsInfoArray(nails);
  page->setGifNailArray(std::vector<std::string>(5, nail));
  return page;
}

void NailGifComposition(benchmark::State& state) {
  handedOverPage();  // the GIF files and the photo, made once outside the measure
  for (auto _ : state) {
    auto page = handedOverPage();
    page->view();                                      // the canvas with its GIF views, and the first snapshot
    for (int k = 1; k < kFrames; ++k) page->cutGif();  // the 12th writes the GIF
    benchmark::DoNotOptimize(page->gifCount());
  }
  state.counters["seconds_per_frame"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["seconds_per_megapixel"] = benchmark::Counter(
      kFrames * kMegapixelsPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel("12 frames of 375 x 500: the canvas placed, 12 snapshots, the GIF written");
}
BENCHMARK(NailGifComposition)->Unit(benchmark::kMillisecond);

void NailGifSnapshots(benchmark::State& state) {
  auto page = handedOverPage();
  page->view();
  for (auto _ : state) {
    for (int k = 0; k < kFrames; ++k) benchmark::DoNotOptimize(page->convertViewToImage(*page->saveImageView()));
  }
  state.counters["seconds_per_frame"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["seconds_per_megapixel"] = benchmark::Counter(
      kFrames * kMegapixelsPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel("12 snapshots of the 375 x 500 canvas");
}
BENCHMARK(NailGifSnapshots)->Unit(benchmark::kMillisecond);

}  // namespace
