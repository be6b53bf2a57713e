// Text measuring as the list cells measure their texts, a screen-sized tree rendered at scale 2 as
// a snapshot is taken, and photos drawn small (a list's avatars and thumbnails) the first time.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/text/PangoTextMeasurer.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"

namespace {

const std::string kComment = "今天做的美甲，春天的颜色，粉色和白色的渐变，再加一点点亮片，朋友们都说好看！#春天#";

void MeasureWrappedText(benchmark::State& state) {
  kit::PangoTextMeasurer measurer;
  kit::TextLayoutOptions options;
  options.maxSize = {300, 0};
  auto font = kit::Font::named("FZLanTingHeiS-EL-GB", 14);
  for (auto _ : state) benchmark::DoNotOptimize(measurer.measure(kComment, font, options));
}
BENCHMARK(MeasureWrappedText);

void RenderScreen(benchmark::State& state) {
  auto root = kit::make<kit::View>();
  root->initWithFrame({0, 0, 375, 667});
  root->setBackgroundColor(kit::Color::hex(0xF2F2F2));
  for (int i = 0; i < 8; ++i) {
    auto cell = kit::make<kit::View>();
    cell->initWithFrame({10, 10 + i * 80.0, 355, 70});
    cell->setBackgroundColor(kit::Color::whiteColor());
    cell->layer()->setCornerRadius(6);
    if (i % 2) cell->setAlpha(0.9);
    root->addSubview(cell);
    auto avatar = kit::make<kit::View>();
    avatar->initWithFrame({10, 10, 50, 50});
    avatar->setBackgroundColor(kit::Color::hex(0xFF6699));
    avatar->layer()->setCornerRadius(25);
    avatar->setClipsToBounds(true);
    cell->addSubview(avatar);
  }
  for (auto _ : state) benchmark::DoNotOptimize(kit::Renderer::render(*root, 2));
}
BENCHMARK(RenderScreen)->Unit(benchmark::kMillisecond);

// An opaque photo of noise, w × h pixels.
cv::Mat noisePhoto(int w, int h) {
  cv::Mat photo(h, w, CV_8UC4);
  cv::randu(photo, cv::Scalar::all(0), cv::Scalar::all(256));
  photo.reshape(1, int(photo.total())).col(3).setTo(255);
  return photo;
}

// A 600 × 600 photo drawn at scale 2 into a square `state.range(0)` points wide, as a picture never
// drawn before: each time a picture of its own over the same pixels, so nothing drawn is kept.
void DrawPhotoSmall(benchmark::State& state) {
  const cv::Mat photo = noisePhoto(600, 600);
  const double side = double(state.range(0));
  kit::GraphicsContext g({side + 20, side + 20}, true, 2);
  for (auto _ : state) {
    auto picture = kit::imageFromMat(photo, 1);
    g.drawImage(*picture, {10.25, 10.5, side, side});
  }
}
BENCHMARK(DrawPhotoSmall)->Arg(27)->Arg(60)->Arg(110)->Unit(benchmark::kMicrosecond);

// A 359 × 478 photo drawn at scale 2 a hair smaller than its own size (178.8 points wide, as a
// picture cell draws one), never drawn before.
void DrawPhotoNearItsSize(benchmark::State& state) {
  const cv::Mat photo = noisePhoto(359, 478);
  kit::GraphicsContext g({200, 260}, true, 2);
  for (auto _ : state) {
    auto picture = kit::imageFromMat(photo, 1);
    g.drawImage(*picture, {10.25, 10.5, 178.8, 238});
  }
}
BENCHMARK(DrawPhotoNearItsSize)->Unit(benchmark::kMicrosecond);

}  // namespace

// A camera frame of 1920 × 1080 pixels as the sensor gives it (turned: shown a quarter turn
// clockwise), a new picture each time, drawn at scale 2 into the try-on screen's preview (375 ×
// 623 points, the aspect kept): the camera picture a live screen draws for every frame. Arg 1: the
// same frame upright (1080 × 1920).
void DrawCameraFrame(benchmark::State& state) {
  const bool turned = state.range(0) == 0;
  const cv::Mat frame = turned ? noisePhoto(1920, 1080) : noisePhoto(1080, 1920);
  kit::GraphicsContext g({375, 667}, true, 2);
  const double h = 623, w = h * 1080 / 1920;
  for (auto _ : state) {
    auto picture = kit::imageFromMat(frame, 1, turned ? kit::ImageOrientation::Right : kit::ImageOrientation::Up);
    g.drawImage(*picture, {(375 - w) / 2, 44, w, h});
  }
}
BENCHMARK(DrawCameraFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
