// Five nails drawn into a 960 x 1280 framebuffer and read back, as the camera screen draws a frame;
// and the screen's whole work on one camera frame.
#include <benchmark/benchmark.h>

#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <filesystem>

#include "kit/capture/CaptureSource.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "support/SyntheticHand.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tryon/camera/VZCameraViewController.h"
#include "tryon/pipeline/EAGLView.h"
#include "tryon/pipeline/OpenGLDrawARNail.h"
#include "tryon/pipeline/VZTryOnFrameLoop.h"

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

// The try-on screen's work on one camera frame: from the call on the frame queue (detection, the
// loop, the smoother) to the drawing block it posts to the main queue, run there. The synthetic
// hand is in view, so after the warm-up every frame draws its nails at the tips.
static void BM_TryonScreenFrame(benchmark::State& state) {
  ::setenv("LACQUER_HOME", "/tmp/lacquer-bench/home", 0);
  cv::setNumThreads(1);
  kit::CaptureDevice::Config camera;
  camera.position = kit::CaptureDevicePosition::Back;
  const kit::Size size{static_cast<double>(state.range(0)), static_cast<double>(state.range(1))};
  camera.makeSource = [size](kit::Size, kit::Error*) { return std::make_shared<kit::TestCaptureSource>(size); };
  kit::CaptureDevice::setDevices({camera});
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
  auto screen = kit::make<VZCameraMainViewController>();
  screen->init();
  screen->view();
  lqtest::SyntheticHand::Params p;
  p.width = static_cast<int>(size.width);
  p.height = static_cast<int>(size.height);
  p.seed = 2;
  auto hand = lqtest::SyntheticHand::generate(p);
  const BGRAVideoFrame frame{static_cast<uint64_t>(p.width), static_cast<uint64_t>(p.height), hand.frame.step[0],
                             hand.frame.data};
  auto image = kit::imageFromMat(hand.frame);
  auto glDraw = screen->cameraController() ? screen->cameraController()->m_glDraw() : nullptr;
  for (int i = 0; i < VZTryOnFrameLoop::kLockFrames + 1; ++i) {
    screen->processImage(frame, glDraw, image);
    kit::RunLoop::main().runPending();
  }
  for (auto _ : state) {
    screen->processImage(frame, glDraw, image);
    kit::RunLoop::main().runPending();
  }
  state.counters["locked"] = screen->frameLoop()->frameLock();
  if (screen->cameraController()) screen->cameraController()->stop();
}
BENCHMARK(BM_TryonScreenFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
