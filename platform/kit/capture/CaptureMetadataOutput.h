#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/capture/CaptureSession.h"

namespace kit {

class Queue;
class CodeScanner;
class CaptureMetadataOutput;

inline constexpr const char* kMetadataObjectTypeQRCode = "org.iso.QRCode";

// A code read from a frame; bounds and corners in the normalised sensor space.
struct MetadataMachineReadableCodeObject {
  std::string type;
  std::string stringValue;
  Rect bounds;
  std::vector<Point> corners;
};

class CaptureMetadataOutputObjectsDelegate {
 public:
  virtual ~CaptureMetadataOutputObjectsDelegate() = default;
  virtual void captureOutputDidOutputMetadataObjects(CaptureMetadataOutput& output,
                                                     const std::vector<MetadataMachineReadableCodeObject>& objects,
                                                     CaptureConnection& connection) = 0;
};

// Reads QR codes from the session's frames, inside the rect of interest, on a queue of its own
// (a frame arriving while one is being read is dropped). The codes of one frame go to the delegate
// on its queue; a frame without a code makes no call.
class CaptureMetadataOutput : public CaptureOutput {
 public:
  CaptureMetadataOutput();
  ~CaptureMetadataOutput() override;

  // The QR type once the session has a camera input; nothing before.
  std::vector<std::string> availableMetadataObjectTypes() const;
  const std::vector<std::string>& metadataObjectTypes() const { return types_; }
  // A type that is not available is refused with a console line and changes nothing.
  void setMetadataObjectTypes(const std::vector<std::string>& types);
  Rect rectOfInterest() const;
  void setRectOfInterest(const Rect& rect);
  // The delegate's queue; null for the main loop.
  void setMetadataObjectsDelegate(std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate,
                                  std::shared_ptr<Queue> queue);

 protected:
  void frameArrived(const CaptureFrame& frame) override;

 private:
  std::vector<std::string> types_;
  mutable std::mutex mu_;
  Rect rect_{0, 0, 1, 1};
  std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate_;
  std::shared_ptr<Queue> delegateQueue_;
  std::shared_ptr<Queue> scanQueue_;
  std::shared_ptr<CodeScanner> scanner_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> scanning_{false};
};

}  // namespace kit
