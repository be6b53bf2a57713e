// The photo engines per megapixel on one thread: skin smoothing, colour-balance mapping and the
// bilateral blur at its callers' settings; and one preview pass of the eighteen looks at the
// beautifying page's cell size.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "photo/filters/ColorBalanceClass.h"
#include "photo/filters/GaussianFilter.h"
#include "photo/filters/ImageProcessingBEEPS.h"
#include "photo/filters/TableViewImageFilter.h"
#include "photo/filters/TableViewImageFilterDelegate.h"
#include "photofx/PhotoFXEngine.h"

namespace {

// Single thread: OpenCV's own thread pool stays out of the figures.
const bool kSingleThread = (cv::setNumThreads(1), true);

// A one-megapixel photo-like picture: smooth gradients with noise.
cv::Mat megapixel() {
  cv::Mat m(1000, 1000, CV_8UC4);
  cv::RNG rng(7);
  for (int y = 0; y < m.rows; ++y) {
    for (int x = 0; x < m.cols; ++x) {
      int n = rng.uniform(-12, 12);
      m.at<cv::Vec4b>(y, x) = cv::Vec4b(cv::saturate_cast<uchar>(x / 4 + n), cv::saturate_cast<uchar>(y / 4 + n),
                                        cv::saturate_cast<uchar>(180 + n), 255);
    }
  }
  return m;
}

void SkinSmoothing(benchmark::State& state) {
  auto image = kit::imageFromMat(megapixel());
  ImageProcessingBEEPS beeps;
  for (auto _ : state) benchmark::DoNotOptimize(beeps.imageProcessingBEEPS(image, 15));
  state.SetLabel("per megapixel");
}
BENCHMARK(SkinSmoothing)->Unit(benchmark::kMillisecond);

void ColourBalanceMapping(benchmark::State& state) {
  cv::Mat bgra = megapixel();
  ColorBalanceClass engine;
  engine.setSourceMat(bgra);
  cv::Mat out;
  double value = 0;
  for (auto _ : state) {
    engine.balancedImageRGB(out, value, 0.5, 0, -0.5);
    value = value > 30 ? -30 : value + 1;  // as the slider moves
    benchmark::DoNotOptimize(out.data);
  }
  state.SetLabel("per megapixel");
}
BENCHMARK(ColourBalanceMapping)->Unit(benchmark::kMillisecond);

// Spacing and radius of the three callers: the try-on cover, the tag page, the beautifying page.
void BilateralBlur(benchmark::State& state) {
  auto image = kit::imageFromMat(megapixel());
  const float spacing = static_cast<float>(state.range(0)), radius = static_cast<float>(state.range(1));
  for (auto _ : state) {
    auto blur = kit::make<GaussianFilter>();
    blur->initWithImage(image);
    benchmark::DoNotOptimize(blur->getImageWithFilterSpaceParameter(spacing, radius));
  }
  state.SetLabel("per megapixel");
}
BENCHMARK(BilateralBlur)->Args({3, 40})->Args({1, 17})->Args({1, 20})->Unit(benchmark::kMillisecond);

// The nine effects of the photo-effect engine, as the effect strip asks for them.
const char* const kEffects[] = {"Effect=FX_Normal",
                                "Effect=FX_Skin_Soft",
                                "Effect=FX_Skin_DepthClean",
                                "Effect=FX_Skin_SoftWhitening",
                                "Effect=FX_LightColor_SweetRed",
                                "Effect=FX_LightColor_Beauty",
                                "Effect=FX_LOMO_Recall",
                                "Effect=FX_Enhance_Auto",
                                "Effect=FX_Dream_Stand"};

void EngineEffect(benchmark::State& state) {
  auto image = kit::imageFromMat(megapixel());
  PhotoFXEngine engine;
  const char* effect = kEffects[state.range(0)];
  for (auto _ : state) {
    engine.setSourceImage(image, 0);
    engine.setEffect(effect);
    engine.makeEffect();
    benchmark::DoNotOptimize(engine.getMadeImage());
    engine.clearMadeImage(2);
  }
  state.SetLabel(std::string(effect) + " per megapixel");
}
BENCHMARK(EngineEffect)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

struct PassDone : TableViewImageFilterDelegate {
  bool done = false;
  bool getTabelViewImageArray(const std::vector<kit::ImagePtr>&) override {
    done = true;
    return true;
  }
};

void PreviewPass(benchmark::State& state) {
  auto photo = kit::imageFromMat(megapixel());
  for (auto _ : state) {
    auto renderer = kit::make<TableViewImageFilter>();
    renderer->initWithImageSize({0, 0, 134, 176}, false, photo, nullptr);
    auto delegate = std::make_shared<PassDone>();
    renderer->setChdelegate(delegate);
    renderer->makeTableViewImage();
    kit::RunLoop::main().runUntil([&] { return delegate->done; }, 60);
  }
  state.SetLabel("18 looks at 134 x 176");
}
BENCHMARK(PreviewPass)->Unit(benchmark::kMillisecond);

}  // namespace
