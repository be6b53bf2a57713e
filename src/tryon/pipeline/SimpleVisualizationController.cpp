/*
 * Draws nails as blended, textured quads in an EAGLView. Setters store points, angles, textures,
 * pictures and sizes under m_lock, and drawFrame holds the same lock while the render thread
 * clears, draws and presents. Entry i of these lists describes the same nail throughout. A
 * position in the camera frame goes through a FrameFit to the view, then through a half turn to
 * the model's axes, and loadProjection maps those to the framebuffer. A picture replaces its
 * nail's design until dropPictures runs, which each new point list triggers.
 */
#include "tryon/pipeline/SimpleVisualizationController.h"

#include <algorithm>
#include <iostream>

#include "kit/gl/GLContext.h"
#include "kit/gl/GLES.h"
#include "kit/gl/GLRenderThread.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/View.h"
#include "tryon/pipeline/EAGLView.h"

namespace {

constexpr size_t kNailCount = 5;

// Four quarters meeting at the nail point, each a strip of four vertices; s = 0.5 + x / width,
// t = 0.5 + y / height, so texture (0, 0) lies at (-w, -h).
const GLfloat kNailTexCoords[4][8] = {
    {0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f},
    {0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f},
    {0.5f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f},
    {0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f},
};

}  // namespace

SimpleVisualizationController::~SimpleVisualizationController() = default;

void SimpleVisualizationController::initWithGLView(const std::shared_ptr<EAGLView>& glview,
                                                   const std::vector<std::string>& texture2D) {
  m_glview = glview;
  kit::GLRenderThread::shared().perform([&] {
    if (!m_glview || !m_glview->context()) return;
    kit::GLContext::setCurrentContext(m_glview->context());
    // The texture bound now is the default object, name 0: the background picture's.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glEnable(GL_DEPTH_TEST);
  });
  maxTextureNum_ = 0;
  m_draw2D = true;
  initTexture2D(texture2D);
  setlock = false;
  backImage_ = kit::imageFromMat(cv::Mat());
}

void SimpleVisualizationController::initTexture2D(const std::vector<std::string>& paths) {
  std::lock_guard lock(m_lock);
  textures2D_.clear();
  textures3D_.clear();
  textures2D_ = loadTable(paths, false);
}

void SimpleVisualizationController::initTexture3D(const std::vector<std::string>& resourceNames) {
  std::lock_guard lock(m_lock);
  textures3D_.clear();
  textures3D_ = loadTable(resourceNames, true);
}

void SimpleVisualizationController::initTexture2D(const std::vector<std::string>& paths2D,
                                                  const std::vector<std::string>& resourceNames3D) {
  std::lock_guard lock(m_lock);
  textures2D_.clear();
  textures3D_.clear();
  textures2D_ = loadTable(paths2D, false);
  textures3D_ = loadTable(resourceNames3D, true);
}

SimpleVisualizationController::TextureTable SimpleVisualizationController::loadTable(
    const std::vector<std::string>& entries, bool namedResources) {
  TextureTable table;
  // A list of another length gives an empty table, and with an empty 2D table draw2DNail draws no
  // nail. An entry that fails to load keeps its place as 0, so the other textures stay with their
  // own nails.
  if (entries.size() != kNailCount) return table;
  for (const auto& entry : entries) table.push_back(loadTexture(entry, namedResources));
  return table;
}

// Returns 0, which stands for no texture, when there is no image, no view or context, or the
// upload fails. The image is looked up on the calling thread; only the upload goes to the render
// thread, where the context is made current.
int32_t SimpleVisualizationController::loadTexture(const std::string& entry, bool namedResource) {
  kit::ImagePtr image;
  if (namedResource) {
    image = kit::Image::imageNamed(entry);
  } else if (!entry.empty()) {
    image = kit::Image::imageWithContentsOfFile(entry);
  }
  if (!image || !m_glview || !m_glview->context()) return 0;
  int32_t name = 0;
  kit::GLRenderThread::shared().perform([&] {
    kit::GLContext::setCurrentContext(m_glview->context());
    if (auto info = kit::GLTextureLoader::textureWithImage(*image)) {
      textureInfo_ = *info;
      name = static_cast<int32_t>(info->name);
    }
  });
  return name;
}

void SimpleVisualizationController::deleteTexture(int32_t name) {
  // 0 marks an empty slot and is also GL's default texture, which cannot be deleted.
  if (name == 0 || !m_glview || !m_glview->context()) return;
  kit::GLRenderThread::shared().perform([&] {
    kit::GLContext::setCurrentContext(m_glview->context());
    GLuint n = static_cast<GLuint>(name);
    glDeleteTextures(1, &n);
  });
}

void SimpleVisualizationController::update2DTexture(const std::vector<std::string>& paths) {
  std::lock_guard lock(m_lock);
  if (paths.size() != kNailCount) return;
  // Zeros make deleteTexture skip the slots that have no texture yet.
  if (textures2D_.size() != kNailCount) textures2D_.assign(kNailCount, 0);
  for (size_t i = 0; i < kNailCount; ++i) {
    // The old texture goes before the new image is loaded, so a path that fails leaves 0 and that
    // nail undrawn instead of showing the earlier design.
    deleteTexture(textures2D_[i]);
    textures2D_[i] = loadTexture(paths[i], false);
  }
}

void SimpleVisualizationController::update3DTexture(const std::vector<std::string>& paths) {
  std::lock_guard lock(m_lock);
  if (paths.size() != kNailCount) return;
  // The 3D table may still be empty (set-up loads only the 2D one): the replacement fills it.
  if (textures3D_.size() != kNailCount) textures3D_.assign(kNailCount, 0);
  for (size_t i = 0; i < kNailCount; ++i) {
    deleteTexture(textures3D_[i]);
    textures3D_[i] = loadTexture(paths[i], false);
  }
}

void SimpleVisualizationController::setImageSize(const kit::Size& size) {
  std::lock_guard lock(m_lock);
  // The first size wins: later calls are ignored until initWithGLView resets setlock.
  if (setlock) return;
  // Sorted by length, so 1280 x 720 and 720 x 1280 both give height 1280 and width 720.
  imageHeight_ = static_cast<float>(std::max(size.width, size.height));
  imageWidth_ = static_cast<float>(std::min(size.width, size.height));
  setlock = true;
}

void SimpleVisualizationController::setPlacement(const kit::Rect& bounds, kit::ContentMode mode,
                                                 kit::ImageOrientation orientation) {
  std::lock_guard lock(m_lock);
  placement_ = Placement{bounds, mode, orientation};
}

// The caller holds m_lock. draw2DNail uses this and not frameFit, because drawFrame already has
// the lock.
kit::FrameFit SimpleVisualizationController::fitLocked(double wf, double hf) const {
  // The frames are the sensor's, landscape: the image's longer side is their width.
  const kit::Size frame{imageHeight_, imageWidth_};
  if (placement_) return kit::FrameFit::of(frame, placement_->bounds, placement_->mode, placement_->orientation);
  return kit::FrameFit::of(frame, {0, 0, wf, hf}, kit::ContentMode::ScaleToFill, kit::ImageOrientation::Right);
}

kit::FrameFit SimpleVisualizationController::frameFit() const {
  const kit::Rect frame = m_glview ? m_glview->frame() : kit::Rect{};
  std::lock_guard lock(m_lock);
  return fitLocked(frame.width(), frame.height());
}

float SimpleVisualizationController::imageWidth() const {
  std::lock_guard lock(m_lock);
  return imageWidth_;
}

float SimpleVisualizationController::imageHeight() const {
  std::lock_guard lock(m_lock);
  return imageHeight_;
}

void SimpleVisualizationController::setNailSizeWidth(float width, float height) {
  std::lock_guard lock(m_lock);
  nailWidth_ = width;
  nailHeight_ = height;
}

void SimpleVisualizationController::setPointArray(const PointList& points, const AngleList& angles) {
  // The copies are made before locking to keep the lock short. The new lists replace the old ones
  // whole, so a reader that holds the earlier pointer still sees an unchanged list.
  auto a = std::make_shared<const AngleList>(angles);
  auto p = std::make_shared<const PointList>(points);
  std::lock_guard lock(m_lock);
  angles_ = std::move(a);
  points_ = std::move(p);
  // Pictures and opacities were given for the earlier points; if kept, entry i would be drawn for
  // a nail it does not belong to.
  dropPictures();
}

void SimpleVisualizationController::setNailOpacities(const std::vector<float>& opacities) {
  std::lock_guard lock(m_lock);
  opacities_ = opacities;
}

void SimpleVisualizationController::dropPictures() {
  for (auto& t : pictures_) deleteTexture(t.name);
  pictures_.clear();
  opacities_.clear();
}

void SimpleVisualizationController::setNailPictures(const std::vector<VZNailPicture>& pictures) {
  std::lock_guard lock(m_lock);
  dropPictures();
  for (const auto& p : pictures) {
    PictureTexture t;
    if (p.picture && !p.picture->isEmpty() && !p.rect.isEmpty() && m_glview && m_glview->context()) {
      kit::GLRenderThread::shared().perform([&] {
        kit::GLContext::setCurrentContext(m_glview->context());
        if (auto info = kit::GLTextureLoader::textureWithImage(*p.picture))
          t = {static_cast<int32_t>(info->name), p.rect};
      });
    }
    // Pushed even without a texture, so that index i keeps matching point i; draw2DNail falls back
    // to the design there.
    pictures_.push_back(t);
  }
}

std::vector<kit::Rect> SimpleVisualizationController::nailPictureRects() const {
  std::lock_guard lock(m_lock);
  std::vector<kit::Rect> rects;
  for (const auto& t : pictures_) rects.push_back(t.name ? t.rect : kit::Rect{});
  return rects;
}

void SimpleVisualizationController::setPointArray(const PointList& points, const AngleList& angles,
                                                  const PointList& bottoms) {
  auto a = std::make_shared<const AngleList>(angles);
  auto p = std::make_shared<const PointList>(points);
  auto b = std::make_shared<const PointList>(bottoms);
  std::lock_guard lock(m_lock);
  angles_ = std::move(a);
  points_ = std::move(p);
  bottoms_ = std::move(b);
  dropPictures();
}

void SimpleVisualizationController::setDraw2DNail(bool draw2D) {
  std::lock_guard lock(m_lock);
  m_draw2D = draw2D;
}

bool SimpleVisualizationController::draw2D() const {
  std::lock_guard lock(m_lock);
  return m_draw2D;
}

void SimpleVisualizationController::setMaxTextureNum(int32_t count) {
  maxTextureNum_ = count;
}

void SimpleVisualizationController::pauseGL() {
  // Five points at (-100, -100), outside the camera frame, take the place of the real nails, so
  // the lists keep a full length. Nothing is redrawn here; the caller has to draw a frame.
  auto p = std::make_shared<const PointList>(kNailCount, kit::Point{-100, -100});
  auto a = std::make_shared<const AngleList>(kNailCount, 0.0f);
  std::lock_guard lock(m_lock);
  points_ = std::move(p);
  angles_ = std::move(a);
  dropPictures();
}

void SimpleVisualizationController::drawFrame() {
  std::lock_guard lock(m_lock);
  if (!m_glview) return;
  kit::GLRenderThread::shared().perform([&] {
    // This comes first because it makes the context current, binds the framebuffer and clears the
    // colour. With 2D drawing off, the cleared frame is still presented, which removes the nails
    // drawn before.
    m_glview->setFramebuffer();
    if (m_draw2D) draw2DNail();
    bool presented = m_glview->presentFramebuffer();
    GLenum error = m_glview->context() ? glGetError() : GL_NO_ERROR;
    if (!presented || error != GL_NO_ERROR) std::cerr << "GL error detected. Error code:" << error << std::endl;
  });
}

void SimpleVisualizationController::loadProjection(float w, float h) {
  // The matrix is stored by columns, so entries 1 and 4 swap the axes: clip x = 1 - 2y / h and
  // clip y = 1 - 2x / w. With w = 320 and h = 480, (0, 0) lands at (1, 1), (160, 240) at (0, 0)
  // and (320, 480) at (-1, -1). The swap suits a framebuffer whose layer is turned a quarter turn.
  // Neither w nor h may be 0.
  GLfloat projection[16] = {0};
  projection[1] = -2.0f / w;
  projection[4] = -2.0f / h;
  projection[10] = 1;
  projection[12] = 1;
  projection[13] = 1;
  projection[15] = 1;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection);
  // Leaves the model-view matrix selected and reset, so the caller's translation and rotations
  // start from identity.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void SimpleVisualizationController::draw2DNail() {
  if (!m_glview || !m_glview->context()) return;
  // Each list is read once: the counts and the entries drawn belong to the same lists.
  const auto points = points_;
  const auto angles = angles_;
  const TextureTable textures = textures2D_;
  kit::Rect frame = m_glview->frame();
  const double wf = frame.width(), hf = frame.height();
  const kit::FrameFit fit = fitLocked(wf, hf);
  const float w = nailWidth_ / 2, h = nailHeight_ / 2;
  const GLfloat vertices[4][8] = {
      {0, 0, w, 0, 0, h, w, h},
      {0, 0, -w, 0, 0, h, -w, h},
      {0, -h, w, -h, 0, 0, w, 0},
      {0, 0, -w, 0, 0, -h, -w, -h},
  };
  // Indexes stay inside the shortest list. The design table counts as well, so while it is empty
  // no picture is drawn either.
  const size_t n = std::min({points->size(), angles->size(), textures.size()});
  kit::GLRenderThread::shared().perform([&] {
    kit::GLContext::setCurrentContext(m_glview->context());
    for (size_t i = 0; i < n; ++i) {
      // With two opacities in the list, nails 2 to 4 are drawn at 1; a value of 1.5 is clamped to
      // 1.
      const float opacity = i < opacities_.size() ? std::clamp(opacities_[i], 0.0f, 1.0f) : 1.0f;
      if (!(opacity > 0)) continue;
      if (i < pictures_.size() && pictures_[i].name != 0) {
        drawPicture(pictures_[i], fit, wf, hf, opacity);
        continue;
      }
      // A texture that failed to load leaves its nail undrawn.
      if (textures[i] == 0) continue;
      // Reset for each nail, or the translation and rotations of the one before would add up.
      loadProjection(static_cast<float>(wf), static_cast<float>(hf));
      // The nails lie at the same depth, so one that wrote depth could hide the part of a later
      // one that overlaps it.
      glDepthMask(GL_FALSE);
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures[i]));
      // Where the nail's point shows in the view, and its angle as seen there: the model's axes
      // are the view's turned half a turn (x = wf - shown x, y = hf - shown y).
      const kit::Point shown = fit.toShown((*points)[i]);
      const double tx = wf - shown.x;
      const double ty = hf - shown.y;
      // GL applies the last call to the vertices first: the quad turns by minus the shown angle,
      // then half a turn for the reversed axes, then moves to its point. A shown angle of 30 makes
      // a total turn of 150 degrees.
      glTranslatef(static_cast<float>(tx), static_cast<float>(ty), 0);
      glRotatef(180, 0, 0, 1);
      glRotatef(static_cast<float>(-fit.toShownAngle((*angles)[i])), 0, 0, 1);
      glEnable(GL_TEXTURE_2D);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glColor4f(1, 1, 1, opacity);  // the texels' alpha times the nail's opacity
      for (int q = 0; q < 4; ++q) {
        glVertexPointer(2, GL_FLOAT, 0, vertices[q]);
        glTexCoordPointer(2, GL_FLOAT, 0, kNailTexCoords[q]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
      }
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_BLEND);
    }
    // drawPicture leaves both arrays enabled too, so they are switched off once here, after the
    // last nail.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  });
}

void SimpleVisualizationController::drawPicture(const PictureTexture& t, const kit::FrameFit& fit, double wf, double hf,
                                                float opacity) {
  // Upright over its rectangle in the frame: each corner drawn where it shows in the view, the
  // picture's top row (t = 0) along the rectangle's top in the frame.
  const kit::Rect& r = t.rect;
  // Strip order: top left, top right, bottom left, bottom right, the same as in coords below.
  const kit::Point corners[4] = {
      {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
  GLfloat vertices[8];
  for (int k = 0; k < 4; ++k) {
    const kit::Point shown = fit.toShown(corners[k]);
    // The corners are converted straight to the model's axes, so no translation or rotation
    // follows; any turn comes from fit.
    vertices[2 * k] = static_cast<GLfloat>(wf - shown.x);
    vertices[2 * k + 1] = static_cast<GLfloat>(hf - shown.y);
  }
  const GLfloat coords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  loadProjection(static_cast<float>(wf), static_cast<float>(hf));
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t.name));
  glEnable(GL_TEXTURE_2D);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glColor4f(1, 1, 1, opacity);
  glVertexPointer(2, GL_FLOAT, 0, vertices);
  glTexCoordPointer(2, GL_FLOAT, 0, coords);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
}

void SimpleVisualizationController::freeBuffer() {
  std::lock_guard lock(m_lock);
  dropPictures();
  for (int32_t name : textures3D_) deleteTexture(name);
  for (int32_t name : textures2D_) deleteTexture(name);
  // Emptied once the textures are deleted, since a name left behind would be drawn or deleted
  // again later.
  textures3D_.clear();
  textures2D_.clear();
  buffer.clear();
  buffer.shrink_to_fit();
  buffer2.clear();
  buffer2.shrink_to_fit();
}

SimpleVisualizationController::PointList SimpleVisualizationController::m_pointArray() const {
  std::lock_guard lock(m_lock);
  // Copied under the lock, so later setters do not affect the caller's list.
  return *points_;
}

SimpleVisualizationController::AngleList SimpleVisualizationController::m_angleArray() const {
  std::lock_guard lock(m_lock);
  return *angles_;
}

SimpleVisualizationController::PointList SimpleVisualizationController::m_bottomArray() const {
  std::lock_guard lock(m_lock);
  return *bottoms_;
}

SimpleVisualizationController::TextureTable SimpleVisualizationController::m_textureIDArray2D() const {
  std::lock_guard lock(m_lock);
  return textures2D_;
}

void SimpleVisualizationController::setM_textureIDArray2D(const TextureTable& table) {
  std::lock_guard lock(m_lock);
  // The names given here become the controller's to delete: update2DTexture and freeBuffer pass
  // them to deleteTexture.
  textures2D_ = table;
}

SimpleVisualizationController::TextureTable SimpleVisualizationController::m_textureIDArray3D() const {
  std::lock_guard lock(m_lock);
  return textures3D_;
}

void SimpleVisualizationController::setM_textureIDArray3D(const TextureTable& table) {
  std::lock_guard lock(m_lock);
  textures3D_ = table;
}
