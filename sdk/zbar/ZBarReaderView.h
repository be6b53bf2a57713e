#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/views/View.h"
#include "zbar/ZBarReaderDelegate.h"

class ZBarImageScanner;

// The reader's live view: the default camera's picture filling the view, the torch, and the
// frames read by the scanner inside the crop. It reports the first frame in which it found
// codes, once per start, on the main loop.
class ZBarReaderView : public kit::View {
 public:
  ~ZBarReaderView() override;

  // ZBar's torch modes: 0 off, 1 on, 2 auto; applied to a camera that has a torch at start.
  int torchMode() const { return torchMode_; }
  void setTorchMode(int mode);

  const std::shared_ptr<ZBarImageScanner>& scanner() const { return scanner_; }
  void setScanner(std::shared_ptr<ZBarImageScanner> scanner) { scanner_ = std::move(scanner); }
  // The normalised part of each frame that is read (x, y, width, height).
  kit::Rect scanCrop() const;
  void setScanCrop(const kit::Rect& crop);
  // Where the codes of a read go (main loop).
  void setReadHandler(std::function<void(std::vector<ZBarSymbol>)> handler) { readHandler_ = std::move(handler); }

  // Opens the camera (when access allows) and reads frames until stop. False without a camera
  // input; the view then stays dark.
  bool start();
  void stop();
  bool isRunning() const;

  const std::shared_ptr<kit::CaptureSession>& session() const { return session_; }
  const std::shared_ptr<kit::CaptureVideoPreviewLayer>& previewLayer() const { return previewLayer_; }
  const std::shared_ptr<kit::CaptureDevice>& device() const { return device_; }

  void layoutSubviews() override;

 private:
  class Tap;
  void applyTorch();
  void deliver(std::vector<ZBarSymbol> symbols);

  int torchMode_ = 2;
  std::shared_ptr<ZBarImageScanner> scanner_;
  std::shared_ptr<kit::CaptureSession> session_;
  std::shared_ptr<kit::CaptureVideoPreviewLayer> previewLayer_;
  std::shared_ptr<kit::CaptureDevice> device_;
  std::shared_ptr<Tap> tap_;
  std::function<void(std::vector<ZBarSymbol>)> readHandler_;
};
