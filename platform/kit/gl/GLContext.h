#pragma once

#include <map>
#include <memory>

#include "kit/core/Make.h"
#include "kit/gl/GLLayer.h"

namespace kit {

// An OpenGL ES context (the platform's EAGLContext). Contexts live on the render thread:
// creating one, making it current, giving storage and presenting all run there
// (GLRenderThread::perform); called from another thread they hand themselves over and wait.
class GLContext : public Object {
 public:
  enum class API { OpenGLES1 = 1 };

  // A new context for the API, or null when the platform refuses one.
  static std::shared_ptr<GLContext> create(API api = API::OpenGLES1);
  ~GLContext() override;

  API api() const { return api_; }

  // Makes the context current on the render thread (null: none); false when EGL refuses.
  static bool setCurrentContext(const std::shared_ptr<GLContext>& context);
  static std::shared_ptr<GLContext> currentContext();

  // Gives the bound renderbuffer (target GL_RENDERBUFFER_OES) colour storage of the layer's
  // drawable size and remembers the layer as the one it shows in. False without a current
  // context, or for an empty drawable.
  bool renderbufferStorage(unsigned target, const std::shared_ptr<GLLayer>& layer);
  // Finishes the frame of the bound renderbuffer and hands it to its layer: unless the layer reads
  // nothing back, the bound framebuffer is read back (un-flipped to top-down BGRA) and delivered.
  // False when the bound renderbuffer shows in no layer or the context is not current.
  bool presentRenderbuffer(unsigned target);

 private:
  API api_ = API::OpenGLES1;
  void* egl_ = nullptr;                                // EGLContext
  std::map<unsigned, std::weak_ptr<GLLayer>> layers_;  // renderbuffer name -> layer
};

}  // namespace kit
