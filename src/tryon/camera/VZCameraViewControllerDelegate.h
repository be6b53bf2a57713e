#pragma once

#include <memory>

#include "kit/Forward.h"
#include "vision/BGRAVideoFrame.h"

class OpenGLDrawARNail;

// What the try-on camera controller tells its page. Every operation is asked for before it is
// called: each answers false when the page does not implement it.
class VZCameraViewControllerDelegate {
 public:
  virtual ~VZCameraViewControllerDelegate() = default;
  // Every delivered frame, on the frame queue "myQueue", while its pixels are locked: the record
  // and the picture are valid during the call only.
  virtual bool processImage(const BGRAVideoFrame& frame, const std::shared_ptr<OpenGLDrawARNail>& glDraw,
                            const std::shared_ptr<const kit::Image>& image) {
    return (void)frame, (void)glDraw, (void)image, false;
  }
  virtual bool displayFoundMarkers(bool found) { return (void)found, false; }
  // A double tap on the camera picture.
  virtual bool snapPhoto() { return false; }
};
