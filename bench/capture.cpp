// Camera capture and code reading: frames a second from a 1920 × 1080 video to an empty delegate
// (decode, conversion into padded BGRA rows and hand-over), the decode into rows alone, the bare
// decode; and the time of one QR scan of a 1280 × 720 frame, whole and inside the scan square.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <thread>

#include "kit/capture/CaptureSource.h"
#include "kit/capture/CaptureVideoDataOutput.h"
#include "kit/capture/CodeScanner.h"
#include "kit/core/Queue.h"
#include "support/CodePictures.h"

namespace {

// A 1920 × 1080 clip of moving shapes, written once; its announced rate (240) is above what the
// pipeline reaches, so the session runs as fast as it can decode.
const std::string& clipPath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "lacquer-bench-1080p.avi").string();
    cv::VideoWriter w(p, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 240, cv::Size(1920, 1080));
    for (int i = 0; i < 60; ++i) {
      cv::Mat f(1080, 1920, CV_8UC3, cv::Scalar(40, 90, 160));
      cv::circle(f, cv::Point(200 + i * 25, 540), 180, cv::Scalar(230, 200, 180), cv::FILLED);
      cv::rectangle(f, cv::Rect(900, 100 + i * 10, 400, 300), cv::Scalar(20, 20, 20), cv::FILLED);
      w.write(f);
    }
    return p;
  }();
  return path;
}

struct EmptyDelegate : kit::CaptureVideoDataOutputSampleBufferDelegate {
  std::atomic<uint64_t> frames{0};
  void captureOutputDidOutputSampleBuffer(kit::CaptureVideoDataOutput&, const kit::CaptureSampleBuffer&,
                                          kit::CaptureConnection&) override {
    ++frames;
  }
};

void BM_VideoToEmptyDelegate(benchmark::State& state) {
  kit::Error error;
  auto source = kit::CaptureSource::videoFile(clipPath(), &error);
  if (!source) return state.SkipWithError(error.localizedDescription.c_str());
  kit::CaptureDevice::Config camera;
  camera.makeSource = [source](kit::Size, kit::Error*) { return source; };
  kit::CaptureDevice::setDevicesForTests({camera});
  auto session = kit::make<kit::CaptureSession>();
  session->addInput(kit::CaptureDeviceInput::deviceInputWithDevice(
      kit::CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo), &error));
  auto output = kit::make<kit::CaptureVideoDataOutput>();
  auto delegate = std::make_shared<EmptyDelegate>();
  auto queue = kit::Queue::serial("myQueue");
  output->setSampleBufferDelegate(delegate, queue);
  session->addOutput(output);
  uint64_t frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const uint64_t before = delegate->frames;
    const auto t0 = std::chrono::steady_clock::now();
    session->startRunning();
    while (delegate->frames < before + 120) std::this_thread::yield();
    session->stopRunning();
    queue->waitIdle();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    frames += delegate->frames - before;
  }
  state.counters["fps"] = frames / seconds;
  state.counters["dropped"] = double(output->frameCounts().dropped);
}
BENCHMARK(BM_VideoToEmptyDelegate)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DecodeIntoPaddedBGRARows(benchmark::State& state) {
  kit::Error error;
  auto source = kit::CaptureSource::videoFile(clipPath(), &error);
  if (!source) return state.SkipWithError(error.localizedDescription.c_str());
  cv::Mat rows(1080, 1920 + 16, CV_8UC4);
  for (auto _ : state) {
    benchmark::DoNotOptimize(source->readFrame(rows.data, rows.step[0]));
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeIntoPaddedBGRARows)->Unit(benchmark::kMillisecond);

void BM_BareDecode(benchmark::State& state) {
  cv::VideoCapture cap(clipPath(), cv::CAP_FFMPEG);
  cv::Mat frame;
  for (auto _ : state) {
    if (!cap.read(frame)) {
      cap.open(clipPath(), cv::CAP_FFMPEG);
      cap.read(frame);
    }
    benchmark::DoNotOptimize(frame.data);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond);

// A 1280 × 720 frame with one QR code inside the scan-to-pay square (as an aspect-fill portrait
// preview maps it onto the sensor), scanned whole (arg 0) or inside the square (arg 1).
void BM_ScanQR1280x720(benchmark::State& state) {
  cv::Mat frame(720, 1280, CV_8UC4, cv::Scalar(200, 200, 200, 255));
  lqtest::pasteGrey(frame, lqtest::drawQRCode("{\"subscribe_func\":\"pay\",\"shop_id\":1024,\"amount\":\"88.00\"}"),
                    450, 220);
  const kit::Rect square =
      state.range(0) ? kit::Rect{172.5 / 667, 1 - 312.5 / 375, 250.0 / 667, 250.0 / 375} : kit::Rect{0, 0, 1, 1};
  kit::CodeScanner scanner;
  scanner.setSymbology(kit::CodeScanner::kSymbologyNone, kit::CodeScanner::kConfigEnable, 0);
  scanner.setSymbology(kit::CodeScanner::kSymbologyQRCode, kit::CodeScanner::kConfigEnable, 1);
  for (auto _ : state) {
    auto found = scanner.scan(frame.data, frame.cols, frame.rows, frame.step[0], square);
    if (found.size() != 1) return state.SkipWithError("the code was not read");
  }
}
BENCHMARK(BM_ScanQR1280x720)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
