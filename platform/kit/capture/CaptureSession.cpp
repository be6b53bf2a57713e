/*
 * Runs a capture session: pulls frames from the input's source, paces them, and fans them out to
 * outputs and previews. startPump begins a run, either with a thread that calls pumpOne at the
 * source's frame rate or with a push handler on a test source, and stopPump ends it. The run
 * counter ties this together: stopPump raises it, and the pump, pumpOne and the frames compare
 * their own number with it to tell whether they are stale. Impl is shared with the pump thread,
 * and its mutex is released before outputs get a frame or the thread is joined.
 */
#include "kit/capture/CaptureSession.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "kit/capture/CaptureFrame.h"
#include "kit/capture/CaptureSource.h"
#include "kit/core/Log.h"

namespace kit {

struct CaptureSession::Impl {
  mutable std::mutex mu;
  std::condition_variable wake;
  std::vector<std::shared_ptr<CaptureDeviceInput>> inputs;
  std::vector<std::shared_ptr<CaptureOutput>> outputs;
  std::vector<std::weak_ptr<CaptureOutput>> previews;
  bool running = false;
  std::thread pump;
  std::shared_ptr<CaptureSource> pumping;
  // Shared so that a frame still held by an output can check its run after the session is gone.
  std::shared_ptr<std::atomic<uint64_t>> run = std::make_shared<std::atomic<uint64_t>>(0);
  size_t padding = 64;
  std::vector<cv::Mat> pool;  // whole padded buffers; reused once nothing else holds them

  // Padding is rounded up to whole 4-byte pixels: 64 bytes give (64 + 3) / 4 = 16 extra columns,
  // so a 1280-wide frame gets 1296 columns, or 5184 bytes a row; 1 byte still gives one column.
  // Takes mu, so the caller must not hold it.
  cv::Mat acquire(cv::Size size) {
    std::lock_guard lock(mu);
    const int cols = size.width + int((padding + 3) / 4);
    for (auto& m : pool) {
      // Adding 0 reads the count atomically; 1 means the pool is the sole holder. Returning the
      // Mat raises it to 2, which reserves the buffer until the last frame using it goes.
      if (m.rows == size.height && m.cols == cols && CV_XADD(&m.u->refcount, 0) == 1) return m;
    }
    pool.erase(std::remove_if(pool.begin(), pool.end(), [&](const cv::Mat& m) { return m.cols != cols; }), pool.end());
    pool.emplace_back(size.height, cols, CV_8UC4, cv::Scalar::all(0));
    return pool.back();
  }

  // Reads one frame of the source into pooled rows and hands it to every output.
  bool pumpOne(CaptureSource& source, uint64_t runId) {
    const Size s = source.frameSize();
    const cv::Size size(int(s.width), int(s.height));
    if (size.width <= 0 || size.height <= 0) return false;
    cv::Mat whole = acquire(size);
    CaptureFrame frame;
    // Shares the buffer and keeps its full step, so readers must advance by step[0] and not by
    // cols * 4.
    frame.rows = whole.colRange(0, size.width);
    frame.run = runId;
    frame.currentRun = run;
    if (!source.readFrame(frame.rows.data, frame.rows.step[0])) return false;
    frame.opaque = source.lastFrameOpaque();
    if (CaptureDevice::authorizationStatusForMediaType(kMediaTypeVideo) != AuthorizationStatus::Authorized) {
      return true;  // no frames before access is allowed
    }
    std::vector<std::shared_ptr<CaptureOutput>> targets;
    {
      std::lock_guard lock(mu);
      // A stop may have come during the read, so the run is checked again before the targets are
      // copied. They are called after mu is released, since an output may call session methods
      // that lock it.
      if (!running || run->load() != runId) return true;
      targets = outputs;
      for (auto& p : previews) {
        if (auto o = p.lock()) targets.push_back(o);
      }
    }
    for (auto& o : targets) o->frameArrived(frame);
    return true;
  }
};

namespace {

std::atomic<int>& owedFrames() {
  static std::atomic<int> owed{0};
  return owed;
}

}  // namespace

OwedFrame::OwedFrame() {
  owedFrames().fetch_add(1);
}

OwedFrame::~OwedFrame() {
  owedFrames().fetch_sub(1);
}

int CaptureSession::framesOwed() {
  return owedFrames().load();
}

namespace {
std::atomic<uint64_t>& takenFrames() {
  static std::atomic<uint64_t> taken{0};
  return taken;
}
}  // namespace

void noteFrameTaken() {
  takenFrames().fetch_add(1);
}

uint64_t CaptureSession::framesTaken() {
  return takenFrames().load();
}

namespace {

const std::map<std::string, Size>& presets() {
  static const std::map<std::string, Size> p = {
      {kCaptureSessionPresetLow, {192, 144}},
      {kCaptureSessionPresetMedium, {480, 360}},
      {kCaptureSessionPresetHigh, {1280, 720}},
      {kCaptureSessionPresetPhoto, {10000, 10000}},  // the camera answers with its largest
  };
  return p;
}

// Needs impl->pump to hold no thread, since assigning over a joinable one terminates the program;
// restartIfRunning therefore stops first, even when the source has already run out.
void startPump(const std::shared_ptr<CaptureSession::Impl>& impl) {
  std::shared_ptr<CaptureSource> source;
  {
    std::lock_guard lock(impl->mu);
    if (!impl->running || impl->inputs.empty()) return;
    source = impl->inputs.front()->source();
    impl->pumping = source;
  }
  if (!source) return;
  const uint64_t runId = impl->run->load();
  if (auto pushed = std::dynamic_pointer_cast<TestCaptureSource>(source)) {
    // Weak, because impl owns the source and the source keeps this handler; a shared pointer would
    // form a cycle that frees neither.
    std::weak_ptr<CaptureSession::Impl> weak = impl;
    pushed->setPushHandler([weak, raw = pushed.get(), runId] {
      if (auto i = weak.lock()) i->pumpOne(*raw, runId);
    });
    return;
  }
  // The first frame is owed from the start until it has been handed on (or the run ends first).
  auto first = std::make_unique<OwedFrame>();
  impl->pump = std::thread([impl, source, runId, first = std::move(first)]() mutable {
    // A rate below 1 counts as 1, so 30 gives about 33 ms, and 0 gives a second instead of a
    // division by zero.
    const auto interval = std::chrono::duration<double>(1.0 / std::max(1.0, source->frameRate()));
    auto next = std::chrono::steady_clock::now();
    for (;;) {
      {
        std::unique_lock lock(impl->mu);
        // The first deadline is now, so the first frame is read at once. True means the run number
        // has moved, that is, stopPump was called.
        if (impl->wake.wait_until(lock, next, [&] { return impl->run->load() != runId; })) return;
      }
      // Counted from the last due time and not from now, so a slow read is made up for by shorter
      // waits and the rate does not drift.
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(interval);
      const bool more = impl->pumpOne(*source, runId);
      first.reset();
      if (!more) {
        logWarning("capture: " + source->description() + " has no more frames");
        return;
      }
    }
  });
}

// The number changes under mu, so the pump cannot miss it between testing its condition and going
// to sleep. The join happens without mu, which pumpOne needs to finish; once it returns, the pump
// thread hands on no more frames. With nothing running it just raises the number, so the
// destructor may follow stopRunning.
void stopPump(const std::shared_ptr<CaptureSession::Impl>& impl) {
  std::thread pump;
  std::shared_ptr<CaptureSource> source;
  {
    std::lock_guard lock(impl->mu);
    ++*impl->run;
    pump.swap(impl->pump);
    source.swap(impl->pumping);
  }
  impl->wake.notify_all();
  if (auto pushed = std::dynamic_pointer_cast<TestCaptureSource>(source)) pushed->setPushHandler(nullptr);
  if (pump.joinable()) pump.join();
}

}  // namespace

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::deviceInputWithDevice(
    const std::shared_ptr<CaptureDevice>& device, Error* error) {
  auto fail = [&](Error e) -> std::shared_ptr<CaptureDeviceInput> {
    if (error) *error = std::move(e);
    return nullptr;
  };
  if (!device) return fail(Error{"AVFoundationErrorDomain", -11814, "no camera"});
  const auto status = CaptureDevice::authorizationStatusForMediaType(kMediaTypeVideo);
  if (status == AuthorizationStatus::Restricted || status == AuthorizationStatus::Denied) {
    return fail(Error{"AVFoundationErrorDomain", -11852, "camera access is not allowed"});
  }
  // Does not wait for the answer: the input is made anyway, and pumpOne withholds frames until the
  // status is Authorized.
  if (status == AuthorizationStatus::NotDetermined) CaptureDevice::requestAccessForMediaType(kMediaTypeVideo, {});
  if (device->config_.inputError) return fail(*device->config_.inputError);
  if (!device->config_.makeSource) return fail(Error{"AVFoundationErrorDomain", -11814, "the camera has no source"});
  Error sourceError;
  auto source = device->config_.makeSource(CaptureSession::presetSize(kCaptureSessionPresetHigh), &sourceError);
  if (!source) return fail(sourceError);
  auto input = make<CaptureDeviceInput>();
  input->device_ = device;
  input->source_ = std::move(source);
  return input;
}

std::vector<CaptureInputPort> CaptureDeviceInput::ports() const {
  return {CaptureInputPort{kMediaTypeVideo, source_->frameSize()}};
}

std::vector<CaptureInputPort> CaptureConnection::inputPorts() const {
  auto s = session_.lock();
  if (!s) return {};
  auto inputs = s->inputs();
  return inputs.empty() ? std::vector<CaptureInputPort>{} : inputs.front()->ports();
}

std::vector<std::shared_ptr<CaptureConnection>> CaptureOutput::connections() const {
  auto s = session_.lock();
  if (!s || s->inputs().empty()) return {};
  return {connection_};
}

std::shared_ptr<CaptureConnection> CaptureOutput::connectionWithMediaType(const std::string& mediaType) const {
  auto c = connections();
  return mediaType == kMediaTypeVideo && !c.empty() ? c.front() : nullptr;
}

CaptureSession::CaptureSession() : impl_(std::make_shared<Impl>()) {}

CaptureSession::~CaptureSession() {
  stopPump(impl_);
}

bool CaptureSession::canSetSessionPreset(const std::string& preset) const {
  return presets().count(preset) > 0;
}

void CaptureSession::setSessionPreset(const std::string& preset) {
  if (!canSetSessionPreset(preset)) {
    logWarning("CaptureSession: unknown preset " + preset);
    return;
  }
  preset_ = preset;
  for (auto& i : inputs()) i->source()->setPreferredSize(presetSize(preset_));
}

Size CaptureSession::presetSize(const std::string& preset) {
  auto it = presets().find(preset);
  return it == presets().end() ? Size{1280, 720} : it->second;
}

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
  std::lock_guard lock(impl_->mu);
  return input && impl_->inputs.empty();
}

void CaptureSession::addInput(const std::shared_ptr<CaptureDeviceInput>& input) {
  if (!canAddInput(input)) {
    logWarning("CaptureSession: cannot add the input");
    return;
  }
  input->source()->setPreferredSize(presetSize(preset_));
  {
    std::lock_guard lock(impl_->mu);
    impl_->inputs.push_back(input);
  }
  restartIfRunning();
}

void CaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input) {
  {
    std::lock_guard lock(impl_->mu);
    auto& v = impl_->inputs;
    auto it = std::find(v.begin(), v.end(), input);
    if (it == v.end()) return;
    v.erase(it);
  }
  restartIfRunning();
}

std::vector<std::shared_ptr<CaptureDeviceInput>> CaptureSession::inputs() const {
  std::lock_guard lock(impl_->mu);
  return impl_->inputs;
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureOutput>& output) const {
  std::lock_guard lock(impl_->mu);
  return output && output->session_.expired() &&
         std::find(impl_->outputs.begin(), impl_->outputs.end(), output) == impl_->outputs.end();
}

void CaptureSession::addOutput(const std::shared_ptr<CaptureOutput>& output) {
  if (!canAddOutput(output)) {
    logWarning("CaptureSession: cannot add the output");
    return;
  }
  // Set before the output joins the list, as the pump may call frameArrived as soon as it does. No
  // restart is needed: the next pumpOne copies the list anew.
  output->session_ = self<CaptureSession>();
  output->connection_->session_ = self<CaptureSession>();
  {
    std::lock_guard lock(impl_->mu);
    impl_->outputs.push_back(output);
  }
  output->sessionChanged();
}

void CaptureSession::removeOutput(const std::shared_ptr<CaptureOutput>& output) {
  std::lock_guard lock(impl_->mu);
  auto& v = impl_->outputs;
  auto it = std::find(v.begin(), v.end(), output);
  if (it == v.end()) return;
  (*it)->session_.reset();
  v.erase(it);
}

std::vector<std::shared_ptr<CaptureOutput>> CaptureSession::outputs() const {
  std::lock_guard lock(impl_->mu);
  return impl_->outputs;
}

void CaptureSession::attachPreview(const std::shared_ptr<CaptureOutput>& preview) {
  preview->session_ = self<CaptureSession>();
  preview->connection_->session_ = self<CaptureSession>();
  std::lock_guard lock(impl_->mu);
  impl_->previews.push_back(preview);
}

// Expired entries go too, which covers a preview in the middle of its destruction, whose weak
// pointer no longer locks.
void CaptureSession::detachPreview(const CaptureOutput* preview) {
  std::lock_guard lock(impl_->mu);
  auto& v = impl_->previews;
  v.erase(std::remove_if(v.begin(), v.end(),
                         [&](const std::weak_ptr<CaptureOutput>& w) {
                           auto p = w.lock();
                           return !p || p.get() == preview;
                         }),
          v.end());
}

void CaptureSession::beginConfiguration() {
  ++configuring_;
}

// Only the outermost commit acts. Begin, removeInput, addInput, commit raises the count to 1, sets
// the flag at each change, returns to 0 and restarts once. A commit without a begin is ignored.
void CaptureSession::commitConfiguration() {
  if (configuring_ == 0) return;
  if (--configuring_ == 0 && changedWhileConfiguring_) {
    changedWhileConfiguring_ = false;
    restartIfRunning();
  }
}

// Outputs hear of the change even when the session is stopped. outputs() returns a copy, so
// sessionChanged runs without mu held.
void CaptureSession::restartIfRunning() {
  if (configuring_ > 0) {
    changedWhileConfiguring_ = true;
    return;
  }
  for (auto& o : outputs()) o->sessionChanged();
  if (!isRunning()) return;
  stopPump(impl_);
  startPump(impl_);
}

void CaptureSession::startRunning() {
  {
    std::lock_guard lock(impl_->mu);
    if (impl_->running) return;
    // Set before startPump, which gives up unless it is true. Without an input it gives up too,
    // but running stays true, so a later addInput starts the pump.
    impl_->running = true;
  }
  startPump(impl_);
}

void CaptureSession::stopRunning() {
  {
    std::lock_guard lock(impl_->mu);
    if (!impl_->running) return;
    impl_->running = false;
  }
  stopPump(impl_);
}

bool CaptureSession::isRunning() const {
  std::lock_guard lock(impl_->mu);
  return impl_->running;
}

// The next acquire uses the new value; if that changes the column count, pooled buffers of the old
// width are let go there.
void CaptureSession::setRowPaddingBytes(size_t bytes) {
  std::lock_guard lock(impl_->mu);
  impl_->padding = bytes;
}

size_t CaptureSession::rowPaddingBytes() const {
  std::lock_guard lock(impl_->mu);
  return impl_->padding;
}

}  // namespace kit
