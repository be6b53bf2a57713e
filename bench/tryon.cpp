// Five nails drawn into a 960 x 1280 framebuffer and read back, as the camera screen draws a frame.
#include <benchmark/benchmark.h>

#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <filesystem>

#include "kit/graphics/ImageCV.h"
#include "tryon/EAGLView.h"
#include "tryon/OpenGLDrawARNail.h"

static void BM_TryonFiveNailsFrameWithReadBack(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "lacquer-bench-tryon";
  std::filesystem::create_directories(dir);
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    cv::Mat nail(128, 64, CV_8UC4, cv::Scalar(40 * i, 80, 255 - 40 * i, 200));
    auto path = (dir / ("nail" + std::to_string(i) + ".png")).string();
    cv::imwrite(path, nail);
    paths.push_back(path);
  }
  auto view = kit::make<EAGLView>();
  view->initWithMyFrame({0, 0, 1280, 960}, true);  // a 1280 x 960 framebuffer: 960 x 1280 on screen
  int frames = 0;
  view->glLayer()->setFrameSink([&](const kit::ImagePtr&) { ++frames; });
  auto facade = kit::make<OpenGLDrawARNail>();
  facade->initWithGLView(view, paths);
  facade->setNailSizeWidth(22 * 2, 44 * 2);
  facade->setImageSize({1280, 720});
  const SimpleVisualizationController::PointList points = {{400, 200}, {560, 150}, {700, 160}, {840, 220}, {900, 420}};
  const SimpleVisualizationController::AngleList angles = {10, 0, -5, -15, -60};
  for (auto _ : state) facade->drawWithPointArray(points, angles);
  state.counters["frames"] = frames;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TryonFiveNailsFrameWithReadBack)->Unit(benchmark::kMillisecond);
