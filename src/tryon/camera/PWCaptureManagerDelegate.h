#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/core/Error.h"

class PWCaptureManager;

// What the still capture manager reports. Each operation answers false when not implemented.
class PWCaptureManagerDelegate {
 public:
  virtual ~PWCaptureManagerDelegate() = default;
  virtual bool captureManagerDidFailWithError(PWCaptureManager& manager, const kit::Error& error) {
    return (void)manager, (void)error, false;
  }
  virtual bool captureManagerDidCapturedImage(PWCaptureManager& manager,
                                              const std::shared_ptr<const kit::Image>& image) {
    return (void)manager, (void)image, false;
  }
};
