// The renderer's background picture, test drawings and framebuffer snapshot.
#include <opencv2/imgproc.hpp>

#include "kit/controls/AlertView.h"
#include "kit/gl/GLContext.h"
#include "kit/gl/GLES.h"
#include "kit/gl/GLRenderThread.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/Bundle.h"
#include "tryon/pipeline/EAGLView.h"
#include "tryon/pipeline/SimpleVisualizationController.h"

// Uploads a picture as the background texture, draws it and some line figures in the GL view, and
// reads the framebuffer back as an image. Pictures are prepared on the calling thread, then GL
// calls go through perform(). Those blocks capture locals by reference and their results are read
// straight after, so the code relies on perform() returning only once the block has run.
// updateBackground() has to come before the first drawBackground(), which fixes its texture
// coordinates from the picture size stored there.
kit::ImagePtr SimpleVisualizationController::scalarImage(const kit::Image& image, const kit::Size& size) {
  int w = std::max(0, static_cast<int>(size.width)), h = std::max(0, static_cast<int>(size.height));
  cv::Mat out;
  // cv::resize throws on an empty source or a zero target size, so in those cases `out` stays
  // empty and an empty image is returned.
  if (w > 0 && h > 0 && !image.isEmpty()) cv::resize(kit::matOf(image), out, cv::Size(w, h), 0, 0, cv::INTER_LINEAR);
  return kit::imageFromMat(out);
}

void SimpleVisualizationController::updateBackground(const kit::Image& image) {
  if (!m_glview || !m_glview->context()) return;
  const kit::Size b = m_glview->bounds().size;
  // Width and height are swapped because the turn below swaps them back: for a 320 x 480 view the
  // picture is scaled to 480 x 320 and ends up 320 x 480.
  auto scaled = scalarImage(image, {b.height, b.width});
  // A quarter turn clockwise on the screen: the picture's size becomes (Wb, Hb).
  cv::Mat turned;
  if (!scaled->isEmpty()) cv::rotate(kit::matOf(*scaled), turned, cv::ROTATE_90_CLOCKWISE);
  // Stored with rows as the width: the 320 x 480 picture gives (480, 320). drawBackground()
  // computes with the sides in this order.
  backgroundImageSize_ = {static_cast<double>(turned.rows), static_cast<double>(turned.cols)};
  cv::Mat rgba(turned.rows, turned.cols, CV_8UC4);
  if (!turned.empty()) cv::cvtColor(turned, rgba, cv::COLOR_BGRA2RGBA);
  kit::GLRenderThread::shared().perform([&] {
    m_glview->setFramebuffer();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, m_backgroundTextureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.cols, rgba.rows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.empty() ? nullptr : rgba.data);
    // Reading the error flag clears it, so an error recorded here does not turn up in a later
    // check.
    glGetError();
  });
}

namespace {

// After the projection: no depth writes, no colour material, the background texture.
void beginTestDrawing(unsigned backgroundTexture) {
  // Depth writes stay off after the drawing; drawTestArrays() turns only texturing off again.
  glDepthMask(GL_FALSE);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, backgroundTexture);
}

// Draws `count` vertices as `mode` in white, textured by `coords` when there are any, and leaves
// texturing off.
void drawTestArrays(GLenum mode, const GLfloat* vertices, const GLfloat* coords, GLsizei count) {
  // GL keeps only the pointer and reads the vertices at glDrawArrays, so the caller's arrays must
  // live until then.
  glVertexPointer(2, GL_FLOAT, 0, vertices);
  if (coords) glTexCoordPointer(2, GL_FLOAT, 0, coords);
  glEnableClientState(GL_VERTEX_ARRAY);
  if (coords) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glColor4f(1, 1, 1, 1);
  glDrawArrays(mode, 0, count);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (coords) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_TEXTURE_2D);
}

}  // namespace

void SimpleVisualizationController::drawBackground() {
  if (!m_glview || !m_glview->context()) return;
  const kit::Size b = m_glview->bounds().size;
  if (!backgroundCoordsSet_) {
    // For a stored size of (480, 320) this gives (160 * 4 - 2) / 320 = 1.99. The first texture
    // coordinate runs from that value at y = 0 down to 0 at y = h, while the second follows x, so
    // the picture lies turned on the view.
    double kd = ((backgroundImageSize_.width / 3) * 4 - 2) / backgroundImageSize_.height;
    float k = static_cast<float>(kd);
    const float coords[8] = {k, 0, k, 1, 0, 0, 0, 1};
    std::copy(coords, coords + 8, backgroundCoords_);
    backgroundCoordsSet_ = true;
  }
  const GLfloat w = static_cast<GLfloat>(b.width), h = static_cast<GLfloat>(b.height);
  const GLfloat vertices[8] = {0, 0, w, 0, 0, h, w, h};
  kit::GLRenderThread::shared().perform([&] {
    kit::GLContext::setCurrentContext(m_glview->context());
    loadProjection(w, h);
    beginTestDrawing(m_backgroundTextureId);
    drawTestArrays(GL_TRIANGLE_STRIP, vertices, backgroundCoords_, 4);
  });
}

void SimpleVisualizationController::drawBoundTest() {
  if (!m_glview || !m_glview->context()) return;
  const kit::Size b = m_glview->bounds().size;
  const GLfloat w = static_cast<GLfloat>(b.width), h = static_cast<GLfloat>(b.height);
  // GL_LINES takes the vertices in pairs, so each corner is given twice: eight vertices make the
  // four sides of a frame just inside the view's edges.
  const GLfloat vertices[16] = {1, 1, w - 1, 1, w - 1, 1, w - 1, h - 1, w - 1, h - 1, 0, h - 1, 0, h - 1, 1, 1};
  // The last four vertices repeat the first four's coordinates.
  const GLfloat coords[16] = {1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 1};
  kit::GLRenderThread::shared().perform([&] {
    kit::GLContext::setCurrentContext(m_glview->context());
    loadProjection(w, h);
    beginTestDrawing(m_backgroundTextureId);
    drawTestArrays(GL_LINES, vertices, coords, 8);
  });
}

void SimpleVisualizationController::drawLine() {
  if (!m_glview || !m_glview->context()) return;
  const kit::Rect f = m_glview->frame();
  const double wf = f.width(), hf = f.height();
  PointList points, bottoms;
  kit::FrameFit fit;
  {
    // Points, bottoms and fit are taken under one lock so that they belong to the same frame; the
    // lock is released before the GL work.
    std::lock_guard lock(m_lock);
    points = *points_;
    bottoms = *bottoms_;
    fit = fitLocked(wf, hf);
  }
  // A point without a bottom gets no line.
  const size_t n = std::min(points.size(), bottoms.size());
  kit::GLRenderThread::shared().perform([&] {
    kit::GLContext::setCurrentContext(m_glview->context());
    for (size_t i = 0; i < n; ++i) {
      // Where the point shows in the view, in the model's axes (the view's turned half a turn).
      auto map = [&](kit::Point p) {
        const kit::Point shown = fit.toShown(p);
        // In a 320 x 480 view, a point shown at (100, 50) becomes (220, 430).
        return kit::Point{wf - shown.x, hf - shown.y};
      };
      kit::Point a = map(points[i]), c = map(bottoms[i]);
      const GLfloat vertices[4] = {static_cast<GLfloat>(a.x), static_cast<GLfloat>(a.y), static_cast<GLfloat>(c.x),
                                   static_cast<GLfloat>(c.y)};
      loadProjection(static_cast<float>(wf), static_cast<float>(hf));
      beginTestDrawing(m_backgroundTextureId);
      drawTestArrays(GL_LINES, vertices, nullptr, 2);
    }
  });
}

kit::ImagePtr SimpleVisualizationController::mglToUIImage() {
  if (!m_glview) return backImage_;
  const kit::Size b = m_glview->bounds().size;
  const int w = static_cast<int>(b.width), h = static_cast<int>(b.height);
  // Negative sides are clamped before the conversion to size_t, where they would turn into huge
  // sizes.
  const size_t size = static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)) * 4;
  buffer.assign(size, 0);
  buffer2.assign(size, 0);
  if (size == 0) return backImage_ = kit::imageFromMat(cv::Mat());
  kit::GLRenderThread::shared().perform([&] {
    if (m_glview->context()) kit::GLContext::setCurrentContext(m_glview->context());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
  });
  const size_t row = static_cast<size_t>(w) * 4;
  // glReadPixels gives the bottom row first, so the rows are reversed: with h = 480, row 0 goes to
  // row 479.
  for (int y = 0; y < h; ++y) std::copy_n(&buffer[y * row], row, &buffer2[(h - 1 - y) * row]);
  // The image owns a copy of its pixels; the fourth byte is ignored (the picture is opaque).
  cv::Mat rgba(h, w, CV_8UC4, buffer2.data());
  cv::Mat bgra;
  cv::cvtColor(rgba, bgra, cv::COLOR_RGBA2BGRA);
  std::vector<cv::Mat> channels;
  cv::split(bgra, channels);
  channels[3].setTo(255);
  cv::merge(channels, bgra);
  cv::Mat turned;
  // The opposite of the turn in updateBackground(): a 320 x 480 view gives a 480 x 320 image.
  cv::rotate(bgra, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
  backImage_ = kit::imageFromMat(turned);
  return backImage_;
}

void SimpleVisualizationController::imageSavedToPhotosAlbum(const kit::ImagePtr&,
                                                            const std::optional<kit::Error>& error, void*) {
  const auto& bundle = kit::Bundle::main();
  const std::string title = bundle.localizedString(error ? "SaveFailedTitle" : "SaveSuccessTitle");
  // A failed save shows the error's own description; only the success text comes from the bundle.
  const std::string message = error ? error->localizedDescription : bundle.localizedString("SaveSuccessMessage");
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle(title, message, {}, bundle.localizedString("ButtonOK"), {});
  alert->show();
}
