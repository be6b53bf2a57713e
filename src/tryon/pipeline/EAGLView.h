#pragma once

#include <memory>

#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "kit/gl/GLContext.h"
#include "kit/gl/GLLayer.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

// The view the try-on draws into: an OpenGL ES layer with its own OpenGL ES 1.1 context and one
// framebuffer made of a colour renderbuffer that shows in the layer and a 16-bit depth renderbuffer.
// Turned a quarter turn at creation, a landscape framebuffer shows upright on a portrait screen.
// Every GL step runs on the render thread (kit::GLRenderThread); callers on other threads wait.
class EAGLView : public kit::View {
 public:
  ~EAGLView() override;

  // The layer class behind every GL view.
  static std::shared_ptr<kit::Layer> layerClass() { return kit::make<kit::GLLayer>(); }

  // The view with that frame; with turn, its layer is rotated by +pi/2 about its centre.
  virtual void initWithMyFrame(const kit::Rect& frame, bool turnView);

  void initContext();
  std::shared_ptr<kit::GLContext> context() const { return context_; }
  void setContext(const std::shared_ptr<kit::GLContext>& context);

  void createFramebuffer();
  void deleteFramebuffer();
  void setFramebuffer();
  bool presentFramebuffer();
  virtual void layoutSubviews();
  // A picture of what the layer shows (the last presented frame), at the view's size.
  kit::ImagePtr renderToImage() const;
  void reset() {}

  std::shared_ptr<kit::GLLayer> glLayer() const { return std::static_pointer_cast<kit::GLLayer>(layer()); }

  unsigned defaultFramebuffer() const { return defaultFramebuffer_; }
  unsigned colorRenderbuffer() const { return colorRenderbuffer_; }
  unsigned depthRenderbuffer() const { return depthRenderbuffer_; }
  int framebufferWidth() const { return framebufferWidth_; }
  void setFramebufferWidth(int w) { framebufferWidth_ = w; }
  int framebufferHeight() const { return framebufferHeight_; }
  void setFramebufferHeight(int h) { framebufferHeight_ = h; }

 protected:
  std::shared_ptr<kit::Layer> makeLayer() const override { return layerClass(); }

 private:
  unsigned defaultFramebuffer_ = 0;
  unsigned colorRenderbuffer_ = 0;
  unsigned depthRenderbuffer_ = 0;
  int framebufferWidth_ = 0;
  int framebufferHeight_ = 0;
  std::shared_ptr<kit::GLContext> context_;
};

// The twin used by the nail-adjustment screen: every layout drops the framebuffer, so the next
// setFramebuffer makes one of the layer's new size.
class EAGLViewSAR : public EAGLView {
 public:
  void layoutSubviews() override;
};
