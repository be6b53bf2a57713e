// One full frame of the desktop host: the Pictures tab of the five-tab root rendered (windows,
// status bar) and composed into the picture the window shows, at the phone's pixel size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "app/CustomNavigationCtlViewController.h"
#include "app/FrameComposer.h"
#include "app/TesselTabBarController.h"
#include "kit/core/Make.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "ui/VZRoutes.h"

namespace {

void BM_PicturesTabFrame(benchmark::State& state) {
  ::setenv("LACQUER_HOME", "/tmp/lacquer-bench/home", 0);
  kit::ScopedScreen screen({static_cast<double>(state.range(0)), static_cast<double>(state.range(1))},
                           static_cast<double>(state.range(2)));
  static const char* const kImages[5][2] = {{"3tagTabHomeNormal", "3tagTabHomeSelected"},
                                            {"3tagTabPicNormal", "3tagTabPicSelected"},
                                            {"3tagTabShowNormal", "3tagTabShowSelected"},
                                            {"3tagTabFindNormal", "3tagTabFindSelected"},
                                            {"3tagTabMeNormal", "3tagTabMeSelected"}};
  std::vector<std::shared_ptr<kit::ViewController>> tabs;
  std::vector<TesselTabImages> images;
  auto screens = VZRoutes::tabScreens();
  for (size_t i = 0; i < screens.size() && i < 5; ++i) {
    auto nav = kit::make<CustomNavigationCtlViewController>();
    nav->initWithRootViewController(screens[i]);
    tabs.push_back(nav);
    images.push_back(
        {{"Default", kit::Image::imageNamed(kImages[i][0])}, {"Seleted", kit::Image::imageNamed(kImages[i][1])}});
  }
  auto root = kit::make<TesselTabBarController>();
  root->initWithViewControllers(tabs, images);
  root->setTabBarTransparent(true);
  auto window = kit::make<kit::Window>();
  window->init();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  root->setSelectedIndex(1);
  kit::RunLoop::main().runPending();
  int width = 0;
  for (auto _ : state) {
    auto frame = apphost::composeFrame();
    width = frame ? frame->pixelWidth() : 0;
    benchmark::DoNotOptimize(frame);
  }
  state.counters["pixels_wide"] = width;
  window->setHidden(true);
  kit::RunLoop::main().runPending();
}
BENCHMARK(BM_PicturesTabFrame)->Args({375, 667, 2})->Args({414, 736, 3})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Like the application, the program ends without tearing kit's singletons down.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
