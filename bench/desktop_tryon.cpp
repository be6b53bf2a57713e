// The whole try-on of one camera frame: detection, the five nails measured on their fingers, their
// plates found in the picture, the designs painted on them, and the frame turned back into a picture.
// On the synthetic hand, and on a real photograph scaled to a camera's 1080p frame, whose nails are
// as large as a hand held at arm's length gives them. And a live camera frame at the try-on screen,
// from its delivery to the composed screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "Clip.h"
#include "kit/capture/CaptureSource.h"
#include "kit/core/Clock.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/FastPng.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/ScreenFrames.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/views/Window.h"
#include "support/SyntheticHand.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tryon/camera/VZCameraViewController.h"
#include "tryon/pipeline/VZDesktopTryOn.h"
#include "tryon/pipeline/VZTryOnFrameLoop.h"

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

// The processor time of all the program's threads so far, in milliseconds.
double processCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs the photo try-on on `frame` for every iteration and reports the stages' times.
void measurePhotos(benchmark::State& state, const cv::Mat& frame) {
  cv::setNumThreads(1);
  auto image = kit::imageFromMat(frame.clone());
  VZDesktopTryOn tryOn(design());
  // The first frame warms the caches and is not a frame of a running video.
  benchmark::DoNotOptimize(tryOn.tryOnPhoto(*image).picture);
  size_t nails = 0;
  double detect = 0, plate = 0, draw = 0, compose = 0;
  for (auto _ : state) {
    auto r = tryOn.tryOnPhoto(*image);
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

void BM_TryOnFrame(benchmark::State& state) {
  lqtest::SyntheticHand::Params p;
  p.width = static_cast<int>(state.range(0));
  p.height = static_cast<int>(state.range(1));
  p.seed = 2;
  measurePhotos(state, lqtest::SyntheticHand::generate(p).frame);
}
BENCHMARK(BM_TryOnFrame)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

// A photograph of the source tree's, and its size scaled so that its long side is 1920 pixels.
cv::Mat photo(const std::string& relative) {
  return cv::imread(kit::fs::join(LACQUER_SOURCE_DIR, relative), cv::IMREAD_COLOR);
}
cv::Size at1920(cv::Size size) {
  const double k = 1920.0 / std::max(size.width, size.height);
  return {cvRound(size.width * k), cvRound(size.height * k)};
}

// The photograph scaled so that its long side is 1920 pixels, as BGRA.
cv::Mat photoAt1920(const std::string& relative) {
  const cv::Mat picture = photo(relative);
  if (picture.empty()) return {};
  cv::Mat scaled, bgra;
  cv::resize(picture, scaled, at1920(picture.size()), 0, 0, cv::INTER_CUBIC);
  cv::cvtColor(scaled, bgra, cv::COLOR_BGR2BGRA);
  return bgra;
}

void BM_TryOnPhoto(benchmark::State& state, const char* relative) {
  const cv::Mat frame = photoAt1920(relative);
  if (frame.empty()) {
    state.SkipWithError((std::string("cannot read ") + relative).c_str());
    return;
  }
  measurePhotos(state, frame);
}
// A sample photograph of the repository's (607 x 1079, five nails found), at 1080 x 1920.
BENCHMARK_CAPTURE(BM_TryOnPhoto, hand_008, "resources/samples/hand-008.jpg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The photo tool's work on one JPEG photograph at 1080 x 1920 with its files: the photo decoded
// from its bytes, tried on, and its picture encoded as the JPEG lacquer-tryon writes for it, all it
// writes unless the record of the paint is asked for (reading and writing the files themselves is
// left out). Processor time, one thread.
void BM_TryOnPhotoWithFiles(benchmark::State& state, const char* relative) {
  cv::setNumThreads(1);
  const cv::Mat frame = photoAt1920(relative);
  std::vector<uchar> jpeg;
  if (frame.empty() || !cv::imencode(".jpg", frame, jpeg, {cv::IMWRITE_JPEG_QUALITY, 92})) {
    state.SkipWithError((std::string("cannot read ") + relative).c_str());
    return;
  }
  const std::string bytes(jpeg.begin(), jpeg.end());
  VZDesktopTryOn tryOn(design());
  benchmark::DoNotOptimize(tryOn.tryOnPhoto(*kit::Image::imageWithData(bytes)).picture);  // warms the caches
  double decode = 0, tryingOn = 0, encode = 0;
  for (auto _ : state) {
    const double t0 = processCpuMs();
    auto photo = kit::Image::imageWithData(bytes);
    const double t1 = processCpuMs();
    auto r = tryOn.tryOnPhoto(*photo);
    const double t2 = processCpuMs();
    auto written = kit::jpegRepresentation(*r.picture, 0.9);
    const double t3 = processCpuMs();
    decode += t1 - t0, tryingOn += t2 - t1, encode += t3 - t2;
    benchmark::DoNotOptimize(written);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["decode_ms"] = decode / n;
  state.counters["tryon_ms"] = tryingOn / n;
  state.counters["encode_ms"] = encode / n;
  state.counters["cpu_ms"] = (decode + tryingOn + encode) / n;
}
BENCHMARK_CAPTURE(BM_TryOnPhotoWithFiles, hand_008, "resources/samples/hand-008.jpg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same with a PNG photograph at 1080 x 1920, its picture written as lacquer-tryon writes a PNG's
// (kit::fastPngRepresentation). Processor time, one thread.
void BM_TryOnPngPhotoWithFiles(benchmark::State& state, const char* relative) {
  cv::setNumThreads(1);
  const cv::Mat frame = photoAt1920(relative);
  std::vector<uchar> png;
  if (frame.empty() || !cv::imencode(".png", frame, png)) {
    state.SkipWithError((std::string("cannot read ") + relative).c_str());
    return;
  }
  const std::string bytes(png.begin(), png.end());
  VZDesktopTryOn tryOn(design());
  benchmark::DoNotOptimize(tryOn.tryOnPhoto(*kit::Image::imageWithData(bytes)).picture);  // warms the caches
  double decode = 0, tryingOn = 0, encode = 0;
  size_t written = 0;
  for (auto _ : state) {
    const double t0 = processCpuMs();
    auto photo = kit::Image::imageWithData(bytes);
    const double t1 = processCpuMs();
    auto r = tryOn.tryOnPhoto(*photo);
    const double t2 = processCpuMs();
    auto picture = kit::fastPngRepresentation(*r.picture);
    const double t3 = processCpuMs();
    decode += t1 - t0, tryingOn += t2 - t1, encode += t3 - t2;
    written = picture ? picture->size() : 0;
    benchmark::DoNotOptimize(picture);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["decode_ms"] = decode / n;
  state.counters["tryon_ms"] = tryingOn / n;
  state.counters["encode_ms"] = encode / n;
  state.counters["cpu_ms"] = (decode + tryingOn + encode) / n;
  state.counters["png_kb"] = static_cast<double>(written) / 1024;
}
BENCHMARK_CAPTURE(BM_TryOnPngPhotoWithFiles, hand_008, "resources/samples/hand-008.jpg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The try-on's picture of a 1080 x 1920 photograph written as a PNG: /0 by OpenCV's encoder at its
// fastest setting (deflate level 1, run-length matches, the "sub" filter: what lacquer-tryon wrote
// before), /1 as it writes one now (kit::fastPngRepresentation). Processor time, one thread.
void BM_TryOnPictureAsPng(benchmark::State& state) {
  cv::setNumThreads(1);
  const cv::Mat frame = photoAt1920("resources/samples/hand-008.jpg");
  if (frame.empty()) {
    state.SkipWithError("cannot read the photograph");
    return;
  }
  VZDesktopTryOn tryOn(design());
  const auto picture = tryOn.tryOnPhoto(*kit::imageFromMat(frame)).picture;
  double encode = 0;
  size_t written = 0;
  for (auto _ : state) {
    const double t0 = processCpuMs();
    if (state.range(0) == 0) {
      std::vector<uchar> out;
      cv::imencode(".png", kit::uprightBGR(*picture), out);
      written = out.size();
    } else {
      written = kit::fastPngRepresentation(*picture).value_or("").size();
    }
    encode += processCpuMs() - t0;
  }
  state.counters["encode_ms"] = encode / static_cast<double>(state.iterations());
  state.counters["png_kb"] = static_cast<double>(written) / 1024;
}
BENCHMARK(BM_TryOnPictureAsPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A video of 100 frames at 1080 x 1920 made from the photograph, moved and scaled with noise added,
// through the try-on's video path from its first frame (the warm-up's 20 included): frames a second.
void BM_TryOnVideo(benchmark::State& state, const char* relative) {
  cv::setNumThreads(1);
  const cv::Mat picture = photo(relative);
  if (picture.empty()) {
    state.SkipWithError((std::string("cannot read ") + relative).c_str());
    return;
  }
  visioneval::Clip::Params params;
  const cv::Size size = at1920(picture.size());
  params.width = size.width, params.height = size.height;
  const visioneval::Clip clip(picture, {}, params);
  double seconds = 0;
  int64_t count = 0, painted = 0;
  for (auto _ : state) {
    VZDesktopTryOn tryOn(design());
    for (int i = 0; i < clip.frames(); ++i) {
      state.PauseTiming();
      auto frame = kit::imageFromMat(clip.frame(i));
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      auto r = tryOn.tryOnVideoFrame(*frame);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++count;
      for (const auto& n : r.nails) painted += n.painted ? 1 : 0;
      benchmark::DoNotOptimize(r.picture);
    }
  }
  state.counters["fps"] = seconds > 0 ? count / seconds : 0;
  state.counters["nails_painted"] = count > 0 ? static_cast<double>(painted) / count : 0;
}
BENCHMARK_CAPTURE(BM_TryOnVideo, hand_008, "resources/samples/hand-008.jpg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// One live camera frame at the try-on screen in its window, from its delivery by the camera to the
// composed screen: the frame pushed by the camera source, its work on the frame queue (detection,
// the loop, the nails sized on their fingers and painted), the drawing it posts run on the main
// queue (GL draws the painted nails and its frame is read back) and the whole screen composed as
// the window shows it (the kept frame, only what changed drawn again). The camera films the
// synthetic hand moving: a clip made from it (moved and scaled about the middle, with fresh noise
// in every frame, as the moving clips of the vision evaluation), played in a loop, so that no frame
// finds the hand where the one before left it. Arg 3 is the clip's length: 100 frames move it as
// the vision evaluation's clips do (a few pixels a frame, so a finger often keeps its nail and
// plate from the frame before, as a steady hand's does: about two of the five plates are found
// again in a frame); 25 frames move it four times as fast, out of the steady band in nearly every
// frame, so that nearly every nail painted is sized and its plate found afresh and what is kept
// from frame to frame does not flatter the figure (fast enough for the tracker to lose a finger
// now and then: `painted_nails` gives the nails painted per frame). The loop is locked, so every
// frame paints its nails. One thread works at a time (the camera's, the main one, the GL one), each
// on one core; making the clip's frames is not timed.
void BM_LiveFrameToScreen(benchmark::State& state) {
  ::setenv("LACQUER_HOME", "/tmp/lacquer-bench/home", 0);
  ::setenv("LP_NUM_THREADS", "1", 0);  // Mesa's software rasteriser on one core too
  cv::setNumThreads(1);
  kit::ScopedManualClock clock;
  const kit::Size size{double(state.range(0)), double(state.range(1))};
  auto source = std::make_shared<kit::TestCaptureSource>(size);
  kit::CaptureDevice::Config camera;
  camera.position = kit::CaptureDevicePosition::Back;
  camera.makeSource = [source](kit::Size, kit::Error*) { return source; };
  kit::CaptureDevice::setDevices({camera});
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
  auto screen = kit::make<VZCameraMainViewController>();
  screen->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(screen);
  auto window = kit::make<kit::Window>();
  window->init();
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  clock.advance(5);  // the opening shutter and the hand outline are gone

  lqtest::SyntheticHand::Params p;
  p.width = static_cast<int>(size.width);
  p.height = static_cast<int>(size.height);
  p.seed = 2;
  cv::Mat hand;
  cv::cvtColor(lqtest::SyntheticHand::generate(p).frame, hand, cv::COLOR_BGRA2BGR);
  visioneval::Clip::Params moving;
  moving.frames = static_cast<int>(state.range(2));
  const visioneval::Clip clip(hand, {}, moving);
  int next = 0;
  kit::ScreenFrames frames;
  double queue = 0, gl = 0, composed = 0, cpu = 0;
  int64_t painted = 0;
  auto deliver = [&](bool timed) {
    if (timed) state.PauseTiming();
    // Made from a colour photograph, the clip's frames are opaque, as a camera's decoded frames are.
    const auto frame = kit::imageFromOpaqueMat(clip.frame(next));
    next = (next + 1) % clip.frames();
    if (timed) state.ResumeTiming();
    const double c0 = processCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    source->push(*frame);
    screen->cameraController()->frameQueue()->waitIdle();
    const auto t1 = std::chrono::steady_clock::now();
    kit::RunLoop::main().runPending();
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(frames.draw());
    const auto t3 = std::chrono::steady_clock::now();
    cpu += processCpuMs() - c0;
    queue += std::chrono::duration<double, std::milli>(t1 - t0).count();
    gl += std::chrono::duration<double, std::milli>(t2 - t1).count();
    composed += std::chrono::duration<double, std::milli>(t3 - t2).count();
    if (timed) {
      state.PauseTiming();
      for (const auto& n : screen->lastNails()) painted += n.painted ? 1 : 0;
      state.ResumeTiming();
    }
  };
  for (int i = 0; i < VZTryOnFrameLoop::kLockFrames + 2; ++i) deliver(false);
  queue = gl = composed = cpu = 0;
  painted = 0;
  for (auto _ : state) deliver(true);
  const double n = static_cast<double>(state.iterations());
  // The frame queue's work (delivery, detection, the loop, painting), the drawing on the main
  // queue (GL and its read-back) and composing the screen.
  state.counters["queue_ms"] = queue / n;
  state.counters["gl_ms"] = gl / n;
  state.counters["screen_ms"] = composed / n;
  // The processor time all the program's threads spent on it (one works at a time): what the
  // frame costs on a core of its own, whatever else the machine runs.
  state.counters["cpu_ms"] = cpu / n;
  // The nails painted in a frame, on average.
  state.counters["painted_nails"] = static_cast<double>(painted) / n;
  state.counters["locked"] = screen->frameLoop()->frameLock();
  screen->cameraController()->stop();
  window->setHidden(true);
}
BENCHMARK(BM_LiveFrameToScreen)
    ->Args({1920, 1080, 100})
    ->Args({1920, 1080, 25})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
