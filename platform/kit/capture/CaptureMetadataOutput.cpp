/*
 * Takes frames on the capture thread, scans them for QR codes on a serial queue, and passes what
 * it finds to a delegate on the delegate's queue or the main loop. frameArrived decides whether to
 * take a frame; the scan and the delivery are two further hops, each holding the output weakly so
 * that queued work does not keep it alive. The mutex covers the rect, the delegate and its queue,
 * while two atomics gate the capture thread.
 */
#include "kit/capture/CaptureMetadataOutput.h"

#include <algorithm>

#include "kit/capture/CaptureFrame.h"
#include "kit/capture/CodeScanner.h"
#include "kit/core/Log.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"

namespace kit {

CaptureMetadataOutput::CaptureMetadataOutput()
    : scanQueue_(Queue::serial("com.kit.capture.metadata")), scanner_(std::make_shared<CodeScanner>()) {
  scanner_->setSymbology(CodeScanner::kSymbologyNone, CodeScanner::kConfigEnable, 0);
  scanner_->setSymbology(CodeScanner::kSymbologyQRCode, CodeScanner::kConfigEnable, 1);
}

CaptureMetadataOutput::~CaptureMetadataOutput() = default;

std::vector<std::string> CaptureMetadataOutput::availableMetadataObjectTypes() const {
  if (connections().empty()) return {};
  return {kMetadataObjectTypeQRCode};
}

// Types are checked against what is available now, so asking for QR before the output's session
// has an input is refused. One unknown entry refuses the whole list; an empty list passes and
// turns scanning off.
void CaptureMetadataOutput::setMetadataObjectTypes(const std::vector<std::string>& types) {
  const auto available = availableMetadataObjectTypes();
  for (const auto& t : types) {
    if (std::find(available.begin(), available.end(), t) == available.end()) {
      logWarning("CaptureMetadataOutput: unsupported type " + t + " found; use availableMetadataObjectTypes");
      return;
    }
  }
  types_ = types;
  scanning_ = std::find(types_.begin(), types_.end(), kMetadataObjectTypeQRCode) != types_.end();
}

Rect CaptureMetadataOutput::rectOfInterest() const {
  std::lock_guard lock(mu_);
  return rect_;
}

void CaptureMetadataOutput::setRectOfInterest(const Rect& rect) {
  std::lock_guard lock(mu_);
  rect_ = rect;
}

void CaptureMetadataOutput::setMetadataObjectsDelegate(std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate,
                                                       std::shared_ptr<Queue> queue) {
  std::lock_guard lock(mu_);
  delegate_ = std::move(delegate);
  delegateQueue_ = std::move(queue);
}

void CaptureMetadataOutput::frameArrived(const CaptureFrame& frame) {
  // The exchange comes last, so a frame turned away by the first two tests leaves busy_ clear.
  if (!scanning_ || !connection_->isEnabled() || busy_.exchange(true)) return;
  auto weak = weakSelf<CaptureMetadataOutput>();
  // The captured frame shares the pooled rows, which keeps the session from reusing them until the
  // scan is done.
  scanQueue_->async([weak, frame, rect = rectOfInterest()] {
    auto self = weak.lock();
    if (!self) return;
    const auto symbols =
        self->scanner_->scan(frame.rows.data, frame.rows.cols, frame.rows.rows, frame.rows.step[0], rect);
    self->busy_ = false;
    // A session stopped or restarted during the scan has moved its run on, and the result is
    // dropped.
    if (symbols.empty() || !frame.isCurrent()) return;
    std::vector<MetadataMachineReadableCodeObject> objects;
    for (const auto& s : symbols) objects.push_back({kMetadataObjectTypeQRCode, s.text, s.bounds, s.corners});
    std::shared_ptr<Queue> queue;
    {
      std::lock_guard lock(self->mu_);
      queue = self->delegateQueue_;
    }
    auto deliver = [weak, objects = std::move(objects)] {
      auto output = weak.lock();
      if (!output) return;
      std::shared_ptr<CaptureMetadataOutputObjectsDelegate> delegate;
      {
        std::lock_guard lock(output->mu_);
        delegate = output->delegate_.lock();
      }
      // Called with mu_ released, so the delegate may set the rect or replace itself from inside
      // the call.
      if (delegate) delegate->captureOutputDidOutputMetadataObjects(*output, objects, *output->connection_);
    };
    if (queue) {
      queue->async(std::move(deliver));
    } else {
      RunLoop::main().post(std::move(deliver));
    }
  });
}

}  // namespace kit
