// Text measuring as the list cells measure their texts, and a screen-sized tree rendered at
// scale 2 as a snapshot is taken.
#include <benchmark/benchmark.h>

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

}  // namespace
