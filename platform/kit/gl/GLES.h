#pragma once

// OpenGL ES 1.1 for the code that draws with it. Include only in .cpp files that issue GL calls;
// every call must run on the render thread (kit/GLRenderThread.h) with a context current.
#include <GLES/gl.h>
#include <GLES/glext.h>

namespace kit::gl {

// The framebuffer-object extension, fetched once through eglGetProcAddress.
struct FramebufferOES {
  PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
  PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
  PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
  PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
  PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
  PFNGLGETRENDERBUFFERPARAMETERIVOESPROC getRenderbufferParameteriv = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;

  bool complete() const;
};

// The extension's entry points; complete() is false when the driver lacks them.
const FramebufferOES& framebufferOES();

}  // namespace kit::gl
