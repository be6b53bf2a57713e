#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "kit/graphics/Image.h"
#include "kit/views/Layer.h"

namespace kit {

// The OpenGL ES layer behind a GL view: what it shows is the colour renderbuffer that a context
// gave storage from it (GLContext::renderbufferStorage) and then presented.
// There is no screen here: a presented frame is read back and handed to the frame sink.
class GLLayer : public Layer {
 public:
  using FrameSink = std::function<void(const ImagePtr& frame)>;

  // The drawable's format; only RGBA8 exists here.
  struct DrawableProperties {
    bool retainedBacking = false;
    std::string colorFormat = "kEAGLColorFormatRGBA8";
  };

  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  DrawableProperties drawableProperties() const;
  void setDrawableProperties(const DrawableProperties& p);

  // The drawable's size in pixels: the bounds times the contents scale, each truncated.
  int drawableWidth() const;
  int drawableHeight() const;

  // Receives every presented frame (BGRA, top row first), on the render thread.
  // Without a sink a presentation reads nothing back.
  void setFrameSink(FrameSink sink);
  bool hasFrameSink() const;
  void deliverFrame(const ImagePtr& frame);
  // The last presented frame that was read back, or null.
  ImagePtr lastFrame() const;

 private:
  mutable std::mutex mu_;
  bool opaque_ = false;
  DrawableProperties drawable_;
  FrameSink sink_;
  ImagePtr lastFrame_;
};

}  // namespace kit
