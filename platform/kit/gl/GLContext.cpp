/*
 * Wraps EGL contexts and does the EGL and GL work in closures handed to the render thread, with
 * results coming back through captured locals. A context is created, made current, given storage
 * for its bound renderbuffer, which ties that buffer to a layer, and then presented, which reads
 * the frame back for that layer. Which context is current is recorded twice, as a weak pointer and
 * as a raw handle, and the two change together.
 */
#include "kit/gl/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <opencv2/core.hpp>

#include "kit/core/Expects.h"
#include "kit/gl/GLES.h"
#include "kit/gl/GLRenderThread.h"
#include "kit/graphics/ImageCV.h"

namespace kit {

namespace {

// Only the render thread reads or writes these.
std::weak_ptr<GLContext>& currentSlot() {
  // Weak, so being current does not keep a context alive. In the destructor this pointer has
  // already expired, which is why the raw handle is kept as well.
  static std::weak_ptr<GLContext> current;
  return current;
}
EGLContext& currentEGL() {
  static EGLContext current = EGL_NO_CONTEXT;
  return current;
}

}  // namespace

std::shared_ptr<GLContext> GLContext::create(API api) {
  auto context = kit::make<GLContext>();
  context->api_ = api;
  GLRenderThread::shared().perform([&] {
    auto display = static_cast<EGLDisplay>(GLRenderThread::shared().display());
    if (!display || !eglBindAPI(EGL_OPENGL_ES_API)) return;
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, static_cast<EGLint>(api), EGL_NONE};
    // Made without a config, as it is only ever bound without surfaces; drawing goes to
    // framebuffer objects.
    EGLContext egl = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (egl != EGL_NO_CONTEXT) context->egl_ = egl;
  });
  // Whichever step failed above, egl_ is still null.
  if (!context->egl_) return nullptr;
  return context;
}

GLContext::~GLContext() {
  if (!egl_) return;
  void* egl = egl_;
  GLRenderThread::shared().perform([egl] {
    auto display = static_cast<EGLDisplay>(GLRenderThread::shared().display());
    if (currentEGL() == egl) {
      // EGL puts off destroying a context while it is current, so it is released first.
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      currentEGL() = EGL_NO_CONTEXT;
      currentSlot().reset();
    }
    eglDestroyContext(display, static_cast<EGLContext>(egl));
  });
}

bool GLContext::setCurrentContext(const std::shared_ptr<GLContext>& context) {
  bool ok = false;
  GLRenderThread::shared().perform([&] {
    auto display = static_cast<EGLDisplay>(GLRenderThread::shared().display());
    if (!display) return;
    EGLContext egl = context ? static_cast<EGLContext>(context->egl_) : EGL_NO_CONTEXT;
    // Skips a needless switch. For a non-null context the weak pointer must name the same object
    // too.
    if (egl == currentEGL() && (!context || currentSlot().lock() == context)) {
      ok = true;
      return;
    }
    ok = eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl) == EGL_TRUE;
    // The record changes only on success, so it keeps matching what EGL has bound.
    if (ok) {
      currentEGL() = egl;
      currentSlot() = context;
    }
  });
  return ok;
}

std::shared_ptr<GLContext> GLContext::currentContext() {
  std::shared_ptr<GLContext> current;
  GLRenderThread::shared().perform([&] { current = currentSlot().lock(); });
  return current;
}

bool GLContext::renderbufferStorage(unsigned target, const std::shared_ptr<GLLayer>& layer) {
  bool ok = false;
  GLRenderThread::shared().perform([&] {
    // GL calls act on the current context, so going on with another one current would change that
    // one's buffers.
    if (!layer || currentEGL() != egl_ || !egl_) return;
    const auto& fbo = gl::framebufferOES();
    if (!fbo.complete()) return;
    int w = layer->drawableWidth(), h = layer->drawableHeight();
    if (w <= 0 || h <= 0) return;
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &bound);
    if (bound == 0) return;
    // Clears errors left by earlier calls, so the check after the allocation speaks for it alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    fbo.renderbufferStorage(target, GL_RGBA8_OES, w, h);
    if (glGetError() != GL_NO_ERROR) return;
    // Keyed by renderbuffer name; giving storage again replaces the earlier layer.
    layers_[static_cast<unsigned>(bound)] = layer;
    ok = true;
  });
  return ok;
}

bool GLContext::presentRenderbuffer(unsigned target) {
  bool ok = false;
  GLRenderThread::shared().perform([&] {
    if (currentEGL() != egl_ || !egl_) return;
    const auto& fbo = gl::framebufferOES();
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &bound);
    auto it = layers_.find(static_cast<unsigned>(bound));
    if (it == layers_.end()) return;
    auto layer = it->second.lock();
    if (!layer) return;
    glFinish();
    // Set before the read-back, so a layer that wants no pixels still counts as presented.
    ok = true;
    if (!layer->readsBackFrames()) return;
    GLint w = 0, h = 0;
    fbo.getRenderbufferParameteriv(target, GL_RENDERBUFFER_WIDTH_OES, &w);
    fbo.getRenderbufferParameteriv(target, GL_RENDERBUFFER_HEIGHT_OES, &h);
    if (w <= 0 || h <= 0) return;
    // The read buffer is kept from frame to frame (all GL work runs on this one thread).
    thread_local cv::Mat rgba;
    rgba.create(h, w, CV_8UC4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data);
    // GL rows run bottom-up; images run top-down. Swap R and B on the way, in one pass into
    // pixels that a frame let go of.
    cv::Mat bgra = reusablePixels(h, w, CV_8UC4);
    for (int y = 0; y < h; ++y) {
      // With h = 3, output row 0 comes from GL row 2.
      const auto* from = rgba.ptr<uint32_t>(h - 1 - y);
      auto* to = bgra.ptr<uint32_t>(y);
      for (int x = 0; x < w; ++x) {
        const uint32_t p = from[x];  // bytes R, G, B, A
        // Green and alpha stay put while red and blue trade places: on a little-endian machine
        // bytes 11 22 33 44 load as 0x44332211 and become 0x44112233, stored as 33 22 11 44.
        to[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
      }
    }
    layer->deliverFrame(imageFromMat(bgra));
  });
  return ok;
}

}  // namespace kit
