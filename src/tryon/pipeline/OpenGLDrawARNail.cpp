/*
 * Passes the camera screen's calls on to one SimpleVisualizationController, which initWithGLView
 * makes; while none is set, the forwarding is skipped. Each forwarding method fetches the
 * controller through the locked getter, which copies the pointer, so the object stays alive for
 * the call even if another thread replaces it. Textures, sizes and the page switch only change
 * state, while the methods that take point lists, and pauseGL, also draw a frame.
 */
#include "tryon/pipeline/OpenGLDrawARNail.h"

#include "tryon/pipeline/EAGLView.h"

void OpenGLDrawARNail::initWithGLView(const std::shared_ptr<EAGLView>& glview,
                                      const std::vector<std::string>& texture2D) {
  auto controller = kit::make<SimpleVisualizationController>();
  controller->initWithGLView(glview, texture2D);
  setVisualizationController(controller);
  setM_tranArray(std::make_shared<std::vector<std::any>>());
  setIsFoundMarkers(false);
  // Matches the controller, whose own set-up has just switched 2D drawing on.
  draw2D_ = true;
}

std::shared_ptr<SimpleVisualizationController> OpenGLDrawARNail::visualizationController() const {
  std::lock_guard lock(mu_);
  return visualizationController_;
}

void OpenGLDrawARNail::setVisualizationController(std::shared_ptr<SimpleVisualizationController> controller) {
  std::lock_guard lock(mu_);
  visualizationController_ = std::move(controller);
}

std::shared_ptr<std::vector<std::any>> OpenGLDrawARNail::getTranArray() const {
  std::lock_guard lock(mu_);
  return tranArray_;
}

void OpenGLDrawARNail::setM_tranArray(std::shared_ptr<std::vector<std::any>> list) {
  std::lock_guard lock(mu_);
  tranArray_ = std::move(list);
}

void OpenGLDrawARNail::drawFrame() {
  if (auto c = visualizationController()) c->drawFrame();
}

void OpenGLDrawARNail::switchDraw(int64_t page) {
  // After page 1, a value such as 2 leaves draw2D_ false. The switch is forwarded either way but
  // draws nothing itself, so it shows with the next frame.
  if (page == 0) draw2D_ = true;
  if (page == 1) draw2D_ = false;
  if (auto c = visualizationController()) c->setDraw2DNail(draw2D_);
}

void OpenGLDrawARNail::drawWithPointArray(const SimpleVisualizationController::PointList& points,
                                          const SimpleVisualizationController::AngleList& angles) {
  if (auto c = visualizationController()) {
    c->setPointArray(points, angles);
    c->drawFrame();
  }
}

void OpenGLDrawARNail::drawWithPointArray(const SimpleVisualizationController::PointList& points,
                                          const SimpleVisualizationController::AngleList& angles,
                                          const SimpleVisualizationController::PointList& bottoms) {
  if (auto c = visualizationController()) {
    // The overload without bottoms leaves those from the last call of this one in place.
    c->setPointArray(points, angles, bottoms);
    c->drawFrame();
  }
}

void OpenGLDrawARNail::drawWithPaintedNails(const SimpleVisualizationController::PointList& points,
                                            const SimpleVisualizationController::AngleList& angles,
                                            const std::vector<VZNailPicture>& pictures,
                                            const std::vector<float>& opacities) {
  if (auto c = visualizationController()) {
    // The order matters: setPointArray drops the pictures and opacities, and setNailPictures drops
    // the opacities again, so opacities set any earlier would be lost.
    c->setPointArray(points, angles);
    c->setNailPictures(pictures);
    c->setNailOpacities(opacities);
    c->drawFrame();
  }
}

void OpenGLDrawARNail::update2DTexture(const std::vector<std::string>& paths) {
  if (auto c = visualizationController()) c->update2DTexture(paths);
}

void OpenGLDrawARNail::update3DTexture(const std::vector<std::string>& paths) {
  if (auto c = visualizationController()) c->update3DTexture(paths);
}

void OpenGLDrawARNail::setNailSizeWidth(float width, float height) {
  if (auto c = visualizationController()) c->setNailSizeWidth(width, height);
}

void OpenGLDrawARNail::setImageSize(const kit::Size& size) {
  if (auto c = visualizationController()) c->setImageSize(size);
}

void OpenGLDrawARNail::pauseGL() {
  if (auto c = visualizationController()) {
    // The controller only swaps its lists here; the frame drawn next brings the change to the
    // screen.
    c->pauseGL();
    c->drawFrame();
  }
}

void OpenGLDrawARNail::clearAllDraw() {
  if (auto c = visualizationController()) c->clearAllDraw();
}
