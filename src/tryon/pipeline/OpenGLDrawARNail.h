#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "kit/graphics/Image.h"
#include "tryon/pipeline/SimpleVisualizationController.h"

class EAGLView;

// Adopted by the camera controller; the facade never sends it.
class OpenGLDrawARNailDelegate {
 public:
  virtual ~OpenGLDrawARNailDelegate() = default;
  virtual void displayFoundMarkers(bool found) = 0;
};

// The one object through which the camera screen drives the try-on drawing: it creates the
// renderer on the screen's GL view, forwards sizes, textures and nail lists, pairs each change of
// the nail lists with a drawn frame and turns the page index into the renderer's 2D switch.
class OpenGLDrawARNail : public kit::Object {
 public:
  virtual void initWithGLView(const std::shared_ptr<EAGLView>& glview, const std::vector<std::string>& texture2D);

  void uiImage2BGRAFrame(const kit::Image&) {}
  void drawFrame();
  // The same list every time; the facade never adds to it.
  std::shared_ptr<std::vector<std::any>> getTranArray() const;
  // 0: the 2D page (nails drawn), 1: the 3D page (none), other values keep the choice.
  void switchDraw(int64_t page);
  void drawWithPointArray(const SimpleVisualizationController::PointList& points,
                          const SimpleVisualizationController::AngleList& angles);
  void drawWithPointArray(const SimpleVisualizationController::PointList& points,
                          const SimpleVisualizationController::AngleList& angles,
                          const SimpleVisualizationController::PointList& bottoms);
  // Nails painted on the camera frame: nail i drawn from its picture where it has one (the design
  // at point i, at the nail size, where it has none) at its opacity (1 past the end of the list:
  // a nail whose finger is lost fades), then a frame drawn.
  void drawWithPaintedNails(const SimpleVisualizationController::PointList& points,
                            const SimpleVisualizationController::AngleList& angles,
                            const std::vector<VZNailPicture>& pictures, const std::vector<float>& opacities = {});
  void update2DTexture(const std::vector<std::string>& paths);
  void update3DTexture(const std::vector<std::string>& paths);
  void setNailSizeWidth(float width, float height);
  void setImageSize(const kit::Size& size);
  void pauseGL();
  void clearAllDraw();

  bool draw2D() const { return draw2D_; }
  std::shared_ptr<SimpleVisualizationController> visualizationController() const;
  void setVisualizationController(std::shared_ptr<SimpleVisualizationController> controller);
  std::shared_ptr<std::vector<std::any>> m_tranArray() const { return getTranArray(); }
  void setM_tranArray(std::shared_ptr<std::vector<std::any>> list);
  std::shared_ptr<OpenGLDrawARNailDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<OpenGLDrawARNailDelegate>& delegate) { delegate_ = delegate; }
  void setIsFoundMarkers(bool found) { isFoundMarkers_ = found; }

 private:
  std::atomic<bool> draw2D_ = true;
  bool isFoundMarkers_ = false;
  mutable std::mutex mu_;  // makes the two object properties atomic
  std::shared_ptr<SimpleVisualizationController> visualizationController_;
  std::shared_ptr<std::vector<std::any>> tranArray_;
  std::weak_ptr<OpenGLDrawARNailDelegate> delegate_;
};
