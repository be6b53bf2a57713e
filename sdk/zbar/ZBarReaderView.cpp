/*
 * Runs the camera behind the reader's view and turns its frames into at most one report per start.
 * start() builds the session, preview and input once and attaches the Tap; the Tap scans accepted
 * frames on its serial queue and posts the first find to the main loop, where deliver() hands it
 * to the read handler. The Tap's busy flag limits scanning to one frame at a time, and its
 * reported flag stays set until the next start().
 */
#include "zbar/ZBarReaderView.h"

#include <atomic>
#include <mutex>

#include "kit/capture/CaptureFrame.h"
#include "kit/capture/CaptureSession.h"
#include "kit/capture/CaptureVideoPreviewLayer.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "zbar/ZBarImageScanner.h"

// Takes the session's frames like an output and reads them, one at a time, on a queue of its
// own; a frame arriving while one is read is dropped.
class ZBarReaderView::Tap : public kit::CaptureOutput {
 public:
  // Weak, because the view owns the Tap and a strong pointer back would keep both alive.
  std::weak_ptr<ZBarReaderView> view;
  std::shared_ptr<ZBarImageScanner> scanner;
  std::shared_ptr<kit::Queue> queue = kit::Queue::serial("zbar.reader");
  std::mutex mu;
  kit::Rect crop{0, 0, 1, 1};
  std::atomic<bool> busy{false};
  std::atomic<bool> reported{false};

 protected:
  void frameArrived(const kit::CaptureFrame& frame) override {
    // busy is claimed last, so a frame turned away by the first two checks does not leave it set.
    if (reported || !scanner || busy.exchange(true)) return;
    kit::Rect region;
    {
      std::lock_guard lock(mu);
      region = crop;
    }
    auto weak = weakSelf<Tap>();
    queue->async([weak, frame, region] {
      auto tap = weak.lock();
      if (!tap) return;
      auto symbols = tap->scanner->scan(frame.rows.data, frame.rows.cols, frame.rows.rows, frame.rows.step[0], region);
      // Cleared before the result is judged, so a frame without codes does not block the next one.
      tap->busy = false;
      // isCurrent() is tested before the exchange, so a frame that is no longer current does not
      // use up this start's report.
      if (symbols.empty() || !frame.isCurrent() || tap->reported.exchange(true)) return;
      kit::RunLoop::main().post([weak, symbols = std::move(symbols)]() mutable {
        auto t = weak.lock();
        if (!t) return;
        if (auto v = t->view.lock()) v->deliver(std::move(symbols));
      });
    });
  }
};

ZBarReaderView::~ZBarReaderView() {
  if (session_) session_->stopRunning();
}

// Without a device the mode is just stored, and start() applies it once the camera exists.
void ZBarReaderView::setTorchMode(int mode) {
  torchMode_ = mode;
  applyTorch();
}

kit::Rect ZBarReaderView::scanCrop() const {
  if (!tap_) return {0, 0, 1, 1};
  std::lock_guard lock(tap_->mu);
  return tap_->crop;
}

void ZBarReaderView::setScanCrop(const kit::Rect& crop) {
  // Created here as well as in start(), so a crop set before the first start is kept.
  if (!tap_) tap_ = std::make_shared<Tap>();
  std::lock_guard lock(tap_->mu);
  tap_->crop = crop;
}

void ZBarReaderView::applyTorch() {
  if (!device_ || !device_->hasTorch()) return;
  const auto mode = kit::CaptureTorchMode(torchMode_);
  if (!device_->isTorchModeSupported(mode)) return;
  kit::Error error;
  if (!device_->lockForConfiguration(&error)) return;
  device_->setTorchMode(mode);
  device_->unlockForConfiguration();
}

// A later call reuses the session but takes the current scanner and clears reported, so the view
// can report again. The session is started even without an input; the result tells whether it has
// one.
bool ZBarReaderView::start() {
  if (!tap_) tap_ = std::make_shared<Tap>();
  tap_->view = self<ZBarReaderView>();
  tap_->scanner = scanner_;
  tap_->reported = false;
  if (!session_) {
    session_ = kit::make<kit::CaptureSession>();
    previewLayer_ = kit::CaptureVideoPreviewLayer::layerWithSession(session_);
    previewLayer_->setVideoGravity(kit::kLayerVideoGravityResizeAspectFill);
    previewLayer_->setFrame(bounds());
    layer()->addSublayer(previewLayer_);
    device_ = kit::CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo);
    kit::Error error;
    auto input = device_ ? kit::CaptureDeviceInput::deviceInputWithDevice(device_, &error) : nullptr;
    if (input && session_->canAddInput(input)) session_->addInput(input);
    if (session_->canAddOutput(tap_)) session_->addOutput(tap_);
  }
  applyTorch();
  session_->startRunning();
  return !session_->inputs().empty();
}

void ZBarReaderView::stop() {
  if (session_) session_->stopRunning();
}

bool ZBarReaderView::isRunning() const {
  return session_ && session_->isRunning();
}

void ZBarReaderView::layoutSubviews() {
  kit::View::layoutSubviews();
  if (previewLayer_) previewLayer_->setFrame(bounds());
}

void ZBarReaderView::deliver(std::vector<ZBarSymbol> symbols) {
  // Holds the view while the handler runs, since the handler may release its last other owner.
  auto keep = self<ZBarReaderView>();
  if (readHandler_) readHandler_(std::move(symbols));
}
