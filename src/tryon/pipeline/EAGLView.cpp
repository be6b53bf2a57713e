/*
 * Owns the try-on's drawing surface: its context, framebuffer, clearing, presenting and snapshot.
 * initContext creates the context and calls setFramebuffer, which builds the framebuffer when
 * there is none; a frame is then setFramebuffer, the drawing, and presentFramebuffer. A name of 0
 * means that the GL object does not exist, which lets deletion and creation be repeated. GL work
 * goes to the render thread through perform, and its lambdas capture locals by reference, so
 * perform has to finish before it returns.
 */
#include "tryon/pipeline/EAGLView.h"

#include <opencv2/imgproc.hpp>

#include "kit/core/Log.h"
#include "kit/gl/GLES.h"
#include "kit/gl/GLRenderThread.h"
#include "kit/graphics/ImageCV.h"

namespace {
constexpr double kQuarterTurn = 1.5707963267948966;
}

EAGLView::~EAGLView() {
  if (!context_) return;
  // GL names can be freed only with their context current, so this runs while context_ is still
  // held. It can leave that context current, which is why it is detached below.
  deleteFramebuffer();
  auto held = context_;
  kit::GLRenderThread::shared().perform([&] {
    if (kit::GLContext::currentContext() == held) kit::GLContext::setCurrentContext(nullptr);
  });
}

void EAGLView::initWithMyFrame(const kit::Rect& frame, bool turnView) {
  kit::View::initWithFrame(frame);
  // About the layer's centre (its anchor point): the frame turns, the bounds keep their shape.
  if (turnView) glLayer()->setAffineTransform(kit::AffineTransform::rotation(kQuarterTurn));
  glLayer()->setOpaque(true);
  glLayer()->setDrawableProperties({false, "kEAGLColorFormatRGBA8"});
  initContext();
}

void EAGLView::initContext() {
  kit::GLRenderThread::shared().perform([&] {
    auto created = kit::GLContext::create(kit::GLContext::API::OpenGLES1);
    if (created) kit::GLContext::setCurrentContext(created);
    // setContext drops the framebuffer of the earlier context and leaves no context current, so
    // setFramebuffer has to follow it to make the new one current and build its framebuffer.
    setContext(created);
    setFramebuffer();
  });
}

void EAGLView::setContext(const std::shared_ptr<kit::GLContext>& context) {
  if (context == context_) return;
  deleteFramebuffer();
  context_ = context;
  kit::GLContext::setCurrentContext(nullptr);
}

void EAGLView::createFramebuffer() {
  if (!context_ || defaultFramebuffer_) return;
  kit::GLRenderThread::shared().perform([&] {
    const auto& fbo = kit::gl::framebufferOES();
    if (!fbo.complete()) return;
    kit::GLContext::setCurrentContext(context_);

    GLuint name = 0;
    fbo.genFramebuffers(1, &name);
    defaultFramebuffer_ = name;
    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, defaultFramebuffer_);

    fbo.genRenderbuffers(1, &name);
    colorRenderbuffer_ = name;
    fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, colorRenderbuffer_);
    // The layer supplies the colour storage and so decides its size. The size is read back only
    // afterwards, and the depth buffer gets the same one, because attachments of differing sizes
    // make an OES framebuffer incomplete.
    context_->renderbufferStorage(GL_RENDERBUFFER_OES, glLayer());
    GLint w = 0, h = 0;
    fbo.getRenderbufferParameteriv(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &w);
    fbo.getRenderbufferParameteriv(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES, &h);
    framebufferWidth_ = w;
    framebufferHeight_ = h;
    fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, colorRenderbuffer_);

    fbo.genRenderbuffers(1, &name);
    depthRenderbuffer_ = name;
    fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, depthRenderbuffer_);
    fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, framebufferWidth_, framebufferHeight_);
    fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, depthRenderbuffer_);

    // An incomplete framebuffer is not acted on: drawing into it shows nothing.
    fbo.checkFramebufferStatus(GL_FRAMEBUFFER_OES);
  });
}

void EAGLView::deleteFramebuffer() {
  if (!context_) return;
  kit::GLRenderThread::shared().perform([&] {
    const auto& fbo = kit::gl::framebufferOES();
    if (!fbo.complete()) return;
    kit::GLContext::setCurrentContext(context_);
    if (defaultFramebuffer_) {
      GLuint name = defaultFramebuffer_;
      fbo.deleteFramebuffers(1, &name);
      defaultFramebuffer_ = 0;
    }
    if (colorRenderbuffer_) {
      GLuint name = colorRenderbuffer_;
      fbo.deleteRenderbuffers(1, &name);
      colorRenderbuffer_ = 0;
    }
    if (depthRenderbuffer_) {
      GLuint name = depthRenderbuffer_;
      fbo.deleteRenderbuffers(1, &name);
      depthRenderbuffer_ = 0;
    }
  });
}

void EAGLView::setFramebuffer() {
  if (!context_) return;
  kit::GLRenderThread::shared().perform([&] {
    kit::GLContext::setCurrentContext(context_);
    // Builds again after deleteFramebuffer has zeroed the name; otherwise the existing framebuffer
    // is reused at its old size.
    if (!defaultFramebuffer_) createFramebuffer();
    const auto& fbo = kit::gl::framebufferOES();
    if (!fbo.complete()) return;
    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, defaultFramebuffer_);
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
  });
}

bool EAGLView::presentFramebuffer() {
  if (!context_) return false;
  bool ok = false;
  kit::GLRenderThread::shared().perform([&] {
    kit::GLContext::setCurrentContext(context_);
    const auto& fbo = kit::gl::framebufferOES();
    if (!fbo.complete()) return;
    // createFramebuffer leaves the depth renderbuffer bound, while presenting takes the one bound
    // to this target, so the colour one is bound first.
    fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, colorRenderbuffer_);
    ok = context_->presentRenderbuffer(GL_RENDERBUFFER_OES);
  });
  return ok;
}

void EAGLView::layoutSubviews() {
  // The framebuffer keeps the size it was made with.
}

kit::ImagePtr EAGLView::renderToImage() const {
  kit::Rect f = frame();
  int w = static_cast<int>(f.width()), h = static_cast<int>(f.height());
  double scale = glLayer()->contentsScale();
  // A 320 x 480 view at scale 2 gives 640 x 960 pixels. The canvas starts transparent and is
  // returned that way when there is no presented frame.
  cv::Mat canvas(std::max(0, static_cast<int>(h * scale)), std::max(0, static_cast<int>(w * scale)), CV_8UC4,
                 cv::Scalar(0, 0, 0, 0));
  auto shown = glLayer()->lastFrame();
  if (shown && !shown->isEmpty() && !canvas.empty()) {
    cv::Mat pixels = kit::matOf(*shown);
    // The layer's quarter turn shows the framebuffer turned clockwise on screen.
    auto t = glLayer()->affineTransform();
    // For a rotation by an angle a, t.b is sin a, so the quarter turn gives 1; the tolerance
    // absorbs rounding.
    if (std::abs(t.b - 1) < 1e-9) cv::rotate(pixels, pixels, cv::ROTATE_90_CLOCKWISE);
    cv::resize(pixels, canvas, canvas.size(), 0, 0, cv::INTER_LINEAR);
  }
  return kit::imageFromMat(canvas, scale);
}

void EAGLViewSAR::layoutSubviews() {
  // The stored width and height keep their old values until createFramebuffer reads new ones.
  deleteFramebuffer();
  kit::logInfo("layoutSubviews");
}
