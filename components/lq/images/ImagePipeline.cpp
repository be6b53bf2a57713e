/*
 * Runs pictures through a graph of linked filters on the CPU and shows or captures the result.
 * Picture::processImage pushes its image to the linked targets; a filter collects frames until its
 * inputs are ready, renders, and pushes its output on, so the whole chain runs inside that one
 * call on the calling thread. PipelineView ends a chain by putting the frame on its layer on the
 * main thread. processingLock serialises linking and rendering, while a separate mutex guards the
 * capture state. To capture, arm the output with useNextFrameForImageCapture, process, then call
 * imageFromCurrentFramebuffer.
 */
#include "lq/images/ImagePipeline.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/core/Expects.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/Layer.h"

namespace lq {

namespace {

std::atomic<double> gCaptureTimeout{3.0};

// Capture hand-over between the rendering thread and the one that takes the frame.
std::mutex gCaptureMutex;
// One condition variable serves all outputs, so pushFrame wakes every waiter and each one checks
// its own captured_.
std::condition_variable gCaptureArrived;

bool isEmptyFrame(const kit::ImagePtr& frame) {
  return !frame || frame->isEmpty();
}

}  // namespace

// Recursive because processImage holds it while pushFrame calls Filter::newFrame, which takes it
// again on the same thread. A plain mutex would deadlock there.
std::recursive_mutex& processingLock() {
  static std::recursive_mutex lock;
  return lock;
}

double ImageOutput::captureTimeout() {
  return gCaptureTimeout.load();
}
void ImageOutput::setCaptureTimeoutForTests(double seconds) {
  gCaptureTimeout.store(seconds);
}

ImageOutput::~ImageOutput() = default;

void ImageOutput::addTarget(const std::shared_ptr<ImageInput>& target) {
  if (!target) return;
  addTarget(target, target->nextAvailableTextureIndex());
}

// A target is linked once per source: adding it again does nothing, even with another index. The
// link is recorded before didAddTarget runs, because that call may deliver a frame at once.
void ImageOutput::addTarget(const std::shared_ptr<ImageInput>& target, int index) {
  if (!target) return;
  std::lock_guard lock(processingLock());
  auto same = [&](const Link& l) { return l.target == target; };
  if (std::any_of(links_.begin(), links_.end(), same)) return;
  links_.push_back({target, index});
  target->linkInput(index, true);
  didAddTarget(target, index);
}

void ImageOutput::didAddTarget(const std::shared_ptr<ImageInput>&, int) {}

void ImageOutput::removeTarget(const std::shared_ptr<ImageInput>& target) {
  std::lock_guard lock(processingLock());
  auto it = std::find_if(links_.begin(), links_.end(), [&](const Link& l) { return l.target == target; });
  if (it == links_.end()) return;
  it->target->linkInput(it->index, false);
  links_.erase(it);
}

void ImageOutput::removeAllTargets() {
  std::lock_guard lock(processingLock());
  for (auto& l : links_) l.target->linkInput(l.index, false);
  links_.clear();
}

std::vector<std::shared_ptr<ImageInput>> ImageOutput::targets() const {
  std::lock_guard lock(processingLock());
  std::vector<std::shared_ptr<ImageInput>> out;
  for (const auto& l : links_) out.push_back(l.target);
  return out;
}

void ImageOutput::useNextFrameForImageCapture() {
  std::lock_guard lock(gCaptureMutex);
  captureArmed_ = true;
  // Drops a frame left from an earlier capture, which would otherwise satisfy the next wait
  // immediately.
  captured_.reset();
}

// Returns null at once when nothing was armed or captured, instead of sitting out the timeout. The
// wait releases the mutex so that a rendering thread can store the frame. After a timeout the
// output is disarmed and a late frame is not kept. Taking the frame empties captured_, so a second
// call without arming again gets null.
kit::ImagePtr ImageOutput::imageFromCurrentFramebuffer() {
  std::unique_lock lock(gCaptureMutex);
  if (!captureArmed_ && !captured_) return nullptr;
  auto timeout = std::chrono::duration<double>(captureTimeout());
  gCaptureArrived.wait_for(lock, timeout, [this] { return captured_ != nullptr; });
  captureArmed_ = false;
  return std::exchange(captured_, nullptr);
}

void ImageOutput::pushFrame(const kit::ImagePtr& frame) {
  {
    // The scope releases this non-recursive mutex before the targets run, since a filter among
    // them calls pushFrame in turn and locks it again.
    std::lock_guard lock(gCaptureMutex);
    if (captureArmed_) {
      captured_ = frame;
      captureArmed_ = false;
      gCaptureArrived.notify_all();
    }
  }
  auto links = links_;  // a target may relink while it renders
  for (const auto& l : links) l.target->newFrame(frame, l.index);
}

Picture::Picture(kit::ImagePtr image) : image_(std::move(image)) {}

bool Picture::processImage() {
  if (isEmptyFrame(image_)) return false;
  std::lock_guard lock(processingLock());
  // Set before the push, so a target linked while the chain renders gets the image through
  // didAddTarget. pushFrame walks a copy of the links, so that target is not served twice.
  processed_ = true;
  pushFrame(image_);
  return true;
}

void Picture::removeAllTargets() {
  std::lock_guard lock(processingLock());
  ImageOutput::removeAllTargets();
  // Targets added after this wait for the next processImage instead of getting the image on
  // linking.
  processed_ = false;
}

// Serves a target linked after processing, so a picture may be processed first and linked later.
void Picture::didAddTarget(const std::shared_ptr<ImageInput>& target, int index) {
  if (processed_) target->newFrame(image_, index);
}

Filter::Filter(int inputCount) : inputCount_(std::clamp(inputCount, 1, kMaxInputs)) {}

// With two inputs and input 0 linked the answer is 1. When the last input is linked it stays 1, so
// the result is a valid index.
int Filter::nextAvailableTextureIndex() const {
  // One past the highest input in use, so sources linked one after another fill 0, 1, 2 …
  for (int i = inputCount_ - 1; i >= 0; --i) {
    if (inputs_[i].linked) return std::min(i + 1, inputCount_ - 1);
  }
  return 0;
}

// Changes the flag alone; a frame already held by the slot stays there.
void Filter::linkInput(int index, bool linked) {
  if (index < 0 || index >= inputCount_) return;
  inputs_[index].linked = linked;
}

void Filter::disableFrameCheck(int index, bool disabled) {
  if (index < 0 || index >= inputCount_) return;
  std::lock_guard lock(processingLock());
  inputs_[index].checkDisabled = disabled;
}

bool Filter::isFrameCheckDisabled(int index) const {
  return index >= 0 && index < inputCount_ && inputs_[index].checkDisabled;
}
bool Filter::hasReceivedFrame(int index) const {
  return index >= 0 && index < inputCount_ && inputs_[index].received;
}
bool Filter::hasFrame(int index) const {
  return index >= 0 && index < inputCount_ && inputs_[index].frame;
}
bool Filter::isInputLinked(int index) const {
  return index >= 0 && index < inputCount_ && inputs_[index].linked;
}

// An input with its check disabled does not hold up rendering, so its entry in the vector given to
// renderFrame may be null or a frame from an earlier round.
bool Filter::readyToRender() const {
  for (int i = 0; i < inputCount_; ++i) {
    if (!inputs_[i].received && !inputs_[i].checkDisabled) return false;
  }
  return true;
}

// Stores the frame and renders once the inputs are ready. With two inputs, a frame on 0 waits
// until one arrives on 1, then both flags clear and the frame on 1 stays bound. The next frame on
// 0 waits for input 1 again, unless disableFrameCheck was set for it; then it renders at once with
// the kept frame. A second frame on an input that is still waiting replaces the first.
void Filter::newFrame(const kit::ImagePtr& frame, int index) {
  if (index < 0 || index >= inputCount_) return;
  std::lock_guard lock(processingLock());
  InputSlot& slot = inputs_[index];
  if (isEmptyFrame(frame)) {
    // A zero size frees the input: its frame goes and the slot is free to link again.
    slot.frame.reset();
    slot.received = false;
    slot.linked = false;
    return;
  }
  auto allReceived = [this] {
    for (int i = 0; i < inputCount_; ++i) {
      if (!inputs_[i].received) return false;
    }
    return true;
  };
  if (allReceived()) return;
  slot.frame = frame;
  slot.received = true;
  if (!readyToRender()) return;
  std::vector<kit::ImagePtr> frames(inputCount_);
  for (int i = 0; i < inputCount_; ++i) frames[i] = inputs_[i].frame;
  // Cleared before rendering, so frames that arrive while the output is being pushed count towards
  // the next round.
  for (auto& s : inputs_) s.received = false;
  // Input 0 is consumed; maps stay bound for the next frame.
  inputs_[0].frame.reset();
  ++renderCount_;
  kit::ImagePtr out = renderFrame(frames);
  // A null result ends the chain here: the targets get nothing, though the render was counted.
  if (out) pushFrame(out);
}

kit::ImagePtr PassthroughFilter::renderFrame(const std::vector<kit::ImagePtr>& inputs) {
  return inputs[0];
}

namespace {

// The 1-D Gaussian weights of a radius in pixels, sampled every `spacing` pixels: the kernel
// reaches the radius in units of the spacing, σ = radius / 2 as the pipeline draws it.
std::vector<float> gaussianWeights(double radius, double spacing, int& taps) {
  // The floor of 0.5 keeps sigma at 0.25 or more, so the exponent does not divide by zero. Radius
  // 4 gives sigma 2, 4 taps and 9 weights, the outermost being exp(-2), about 0.135 of the centre.
  const double sigma = std::max(radius, 0.5) / 2.0;
  taps = std::max(1, static_cast<int>(std::floor(radius)));
  std::vector<float> w(2 * taps + 1);
  double sum = 0;
  for (int i = -taps; i <= taps; ++i) {
    double v = std::exp(-(i * i) / (2 * sigma * sigma));
    w[i + taps] = static_cast<float>(v);
    sum += v;
  }
  // Makes the weights add up to 1, so areas of one colour keep their brightness.
  for (auto& v : w) v = static_cast<float>(v / sum);
  (void)spacing;
  return w;
}

cv::Mat blurMat(const cv::Mat& in, double radius, double spacing) {
  int taps = 0;
  std::vector<float> w = gaussianWeights(radius, spacing, taps);
  const int step = std::max(1, static_cast<int>(std::lround(spacing)));
  // A kernel with `step` pixels between its samples.
  cv::Mat kernel = cv::Mat::zeros(1, 2 * taps * step + 1, CV_32F);
  // The entries between samples stay zero. Radius 2 with spacing 3 gives 2 taps and a step of 3: a
  // kernel of 13 with weights at 0, 3, 6, 9 and 12, reaching 6 pixels to either side of the
  // centre.
  for (int i = 0; i < static_cast<int>(w.size()); ++i) kernel.at<float>(0, i * step) = w[i];
  cv::Mat out;
  // Replicating the border pixels keeps the edges from darkening. The same kernel, transposed,
  // does the vertical pass.
  cv::sepFilter2D(in, out, -1, kernel, kernel.t(), cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
  return out;
}

}  // namespace

kit::ImagePtr GaussianBlurFilter::renderFrame(const std::vector<kit::ImagePtr>& inputs) {
  // Too small a radius to blur: the same image goes on without conversion or copy.
  if (blurRadiusInPixels_ < 0.5) return inputs[0];
  cv::Mat in = kit::uprightBGRA(*inputs[0]);
  return kit::imageFromMat(blurMat(in, blurRadiusInPixels_, texelSpacingMultiplier_));
}

BilateralFilter::BilateralFilter() {
  setBlurRadiusInPixels(4.0);
}

kit::ImagePtr BilateralFilter::renderFrame(const std::vector<kit::ImagePtr>& inputs) {
  const double radius = blurRadiusInPixels();
  if (radius < 0.5) return inputs[0];
  cv::Mat in = kit::uprightBGRA(*inputs[0]);
  int taps = 0;
  std::vector<float> w = gaussianWeights(radius, texelSpacingMultiplier(), taps);
  const int step = std::max(1, static_cast<int>(std::lround(texelSpacingMultiplier())));
  const double factor = distanceNormalizationFactor_;
  // Two separable passes; each sample's Gaussian weight falls with its colour distance to the
  // centre pixel: w · (1 − min(distance · factor, 1)), colours on the 0–1 scale.
  auto pass = [&](const cv::Mat& src, bool horizontal) {
    cv::Mat dst(src.size(), src.type());
    for (int y = 0; y < src.rows; ++y) {
      for (int x = 0; x < src.cols; ++x) {
        const cv::Vec4b centre = src.at<cv::Vec4b>(y, x);
        double sum[4] = {0, 0, 0, 0}, total = 0;
        for (int k = -taps; k <= taps; ++k) {
          // Positions past the edge repeat the border pixel.
          int sx = horizontal ? std::clamp(x + k * step, 0, src.cols - 1) : x;
          int sy = horizontal ? y : std::clamp(y + k * step, 0, src.rows - 1);
          const cv::Vec4b s = src.at<cv::Vec4b>(sy, sx);
          double dist = 0;
          // Distance is measured on the three colour channels; alpha is left out here but averaged
          // with the same weights below.
          for (int c = 0; c < 3; ++c) {
            double d = (s[c] - centre[c]) / 255.0;
            dist += d * d;
          }
          // With a factor of 4, a sample 51 levels off in one channel has distance 0.2 and keeps 1
          // - 0.8 = 0.2 of its Gaussian weight. From 64 levels on it counts for nothing, which
          // keeps strong edges sharp.
          double weight = w[k + taps] * (1.0 - std::min(std::sqrt(dist) * factor, 1.0));
          for (int c = 0; c < 4; ++c) sum[c] += s[c] * weight;
          total += weight;
        }
        cv::Vec4b outPx;
        for (int c = 0; c < 4; ++c) outPx[c] = cv::saturate_cast<uchar>(total > 0 ? sum[c] / total : centre[c]);
        dst.at<cv::Vec4b>(y, x) = outPx;
      }
    }
    return dst;
  };
  // The vertical pass compares colours already smoothed by the horizontal one, so the order
  // affects the result. At radius 4 the two passes read 18 samples per pixel, where a full square
  // would take 81.
  return kit::imageFromMat(pass(pass(in, true), false));
}

// lastFrame_ and the layer are changed on the main thread alone. From another thread the frame is
// posted and rendering goes on without waiting; the weak reference lets the view go away before
// the post runs.
void PipelineView::newFrame(const kit::ImagePtr& frame, int) {
  auto show = [](PipelineView& view, const kit::ImagePtr& f) {
    view.lastFrame_ = f;
    view.layer()->setContents(f);
  };
  if (kit::isMainThread()) {
    show(*this, frame);
    return;
  }
  kit::RunLoop::main().post([weak = weakSelf<PipelineView>(), frame, show] {
    if (auto view = weak.lock()) show(*view, frame);
  });
}

}  // namespace lq
