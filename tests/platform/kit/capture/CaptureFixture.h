/*
 * Supplies both ends of a capture test: a camera configuration fed by a source the test holds, and
 * a recorder that notes what reaches the delegate. VideoPipeline joins them through a session, an
 * output and a serial queue. Devices must be installed with setDevicesForTests before a pipeline
 * is built, because its constructor takes the default camera. The recorder is used from the queue
 * and from the test, so its methods lock mu.
 */
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <opencv2/core.hpp>
#include <vector>

#include "kit/capture/CaptureSource.h"
#include "kit/capture/CaptureVideoDataOutput.h"
#include "kit/core/Queue.h"
#include "kit/graphics/ImageCV.h"

namespace capturetest {

// A camera configuration whose frames come from the given source.
inline kit::CaptureDevice::Config cameraWith(std::shared_ptr<kit::CaptureSource> source,
                                             kit::CaptureDevicePosition position = kit::CaptureDevicePosition::Back) {
  kit::CaptureDevice::Config c;
  c.position = position;
  c.focusPointOfInterestSupported = true;
  c.focusModes = {kit::CaptureFocusMode::AutoFocus, kit::CaptureFocusMode::ContinuousAutoFocus};
  // Ignores the requested size and returns the same source on each call, so the test can push into
  // the very source the session reads.
  c.makeSource = [source](kit::Size, kit::Error*) { return source; };
  return c;
}

// A flat picture of one colour (BGR) with its top-left pixel marked white.
inline kit::ImagePtr flatPicture(int w, int h, cv::Scalar bgr, bool markTopLeft = false) {
  cv::Mat m(h, w, CV_8UC4, cv::Scalar(bgr[0], bgr[1], bgr[2], 255));
  if (markTopLeft) m.at<cv::Vec4b>(0, 0) = cv::Vec4b(255, 255, 255, 255);
  return kit::imageFromMat(m);
}

// Records what reaches the delegate; a test may hold the delegate inside its call.
struct FrameRecorder : kit::CaptureVideoDataOutputSampleBufferDelegate {
  // Only plain values are kept, so nothing points into the buffer once the delegate has returned.
  struct Seen {
    size_t width, height, stride;
    cv::Vec4b firstPixel;
    bool imageOverRows;
  };
  std::mutex mu;
  std::condition_variable cv;
  std::vector<Seen> seen;
  bool hold = false;
  bool inCall = false;

  void captureOutputDidOutputSampleBuffer(kit::CaptureVideoDataOutput&, const kit::CaptureSampleBuffer& b,
                                          kit::CaptureConnection&) override {
    const kit::PixelBuffer* p = b.imageBuffer();
    // The last field is true only if there is an image that starts at the buffer's address and has
    // its stride, so it shares the rows and is no copy.
    Seen s{p->width, p->height, p->bytesPerRow, *reinterpret_cast<const cv::Vec4b*>(p->baseAddress),
           p->image && kit::matOf(*p->image).data == p->baseAddress && kit::matOf(*p->image).step[0] == p->bytesPerRow};
    std::unique_lock lock(mu);
    seen.push_back(s);
    inCall = true;
    cv.notify_all();
    // The frame is recorded before this wait, so waitFor can succeed while the delegate is still
    // held. The wait gives up mu, which lets the test look at inCall and call release.
    cv.wait(lock, [&] { return !hold; });
    inCall = false;
  }
  void release() {
    std::lock_guard lock(mu);
    hold = false;
    cv.notify_all();
  }
  bool waitFor(size_t count, double seconds = 10) {
    std::unique_lock lock(mu);
    // False means the time ran out with fewer than count frames.
    return cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return seen.size() >= count; });
  }
  size_t count() {
    std::lock_guard lock(mu);
    return seen.size();
  }
};

// Adds an input on the default camera to the session.
inline void addDefaultCameraInput(kit::CaptureSession& session) {
  kit::Error error;
  auto input = kit::CaptureDeviceInput::deviceInputWithDevice(
      kit::CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo), &error);
  // A failed ASSERT leaves only this function; the caller goes on without an input.
  ASSERT_TRUE(input) << error.localizedDescription;
  session.addInput(input);
}

// A session on the default camera with a video-data output delivering to a recorder on "myQueue".
struct VideoPipeline {
  std::shared_ptr<kit::CaptureSession> session = kit::make<kit::CaptureSession>();
  std::shared_ptr<kit::CaptureVideoDataOutput> output = kit::make<kit::CaptureVideoDataOutput>();
  std::shared_ptr<FrameRecorder> recorder = std::make_shared<FrameRecorder>();
  std::shared_ptr<kit::Queue> queue = kit::Queue::serial("myQueue");

  explicit VideoPipeline(bool discardLate = true) {
    addDefaultCameraInput(*session);
    output->setAlwaysDiscardsLateVideoFrames(discardLate);
    output->setSampleBufferDelegate(recorder, queue);
    session->addOutput(output);
  }
  ~VideoPipeline() {
    // The delegate is let go first, since one still held would keep the queue from becoming idle.
    // Stopping comes before the wait so that no new frames follow.
    recorder->release();
    session->stopRunning();
    queue->waitIdle();
  }
};

}  // namespace capturetest
