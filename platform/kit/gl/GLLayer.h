#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "kit/graphics/Image.h"
#include "kit/views/Layer.h"

namespace kit {

// The OpenGL ES layer behind a GL view: what it shows is the colour renderbuffer that a context
// gave storage from it (GLContext::renderbufferStorage) and then presented.
// There is no screen here: a presented frame is read back on the render thread and kept as the
// layer's last frame, which the renderer draws where the layer is (as premultiplied colour, over
// what lies under it), and handed to the frame sink.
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
  void setFrameSink(FrameSink sink);
  bool hasFrameSink() const;
  // Whether a presentation reads the frame back (on by default). A layer that is never shown and
  // whose owner reads its framebuffer itself turns it off; a frame sink reads back all the same.
  bool readsBackFrames() const;
  void setReadsBackFrames(bool reads);
  // Called on the render thread with each presented frame: kept as the last frame (what the
  // renderer draws; the main thread takes it without waiting for the render thread), then handed
  // to the sink.
  void deliverFrame(const ImagePtr& frame);
  // The last presented frame that was read back, or null.
  ImagePtr lastFrame() const;

 private:
  mutable std::mutex mu_;
  bool opaque_ = false;
  bool readsBack_ = true;
  DrawableProperties drawable_;
  FrameSink sink_;
  ImagePtr lastFrame_;
};

}  // namespace kit
