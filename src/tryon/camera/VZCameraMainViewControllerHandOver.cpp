// The try-on screen's hand-over of a shot to the nail adjustment page.
#include <cmath>

#include "kit/screens/NavigationController.h"
#include "tryon/camera/VZCameraEditViewController.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tryon/camera/VZCameraViewController.h"
#include "tryon/pipeline/OpenGLDrawARNail.h"
#include "tryon/pipeline/VZTryOnFrameLoop.h"

void VZCameraMainViewController::onCameraComplete() {
  // One snapshot of the last processed frame: its tips, angles and size belong together, whatever
  // the frame queue is replacing meanwhile.
  const VZTryOnFrameLoop::Snapshot detections = frameLoop()->snapshot();
  VZCameraEditArray array;
  array.sourceImage = sourceImage_;
  array.pageIndex = pageIndex_;
  array.nailIndex = pageIndex_ == 0 ? nailIndex_2d_ : nailIndex_3d_;
  array.imageSize = detections.frameSize;
  // No frame processed yet: the shot keeps its own proportions.
  if ((array.imageSize.width <= 0 || array.imageSize.height <= 0) && sourceImage_)
    array.imageSize = {sourceImage_->size().height, sourceImage_->size().width};
  array.lists = designLists_;
  // Where the last frame's nails were measured on their fingers, the stickers start from them: the
  // design's free edge at the nail's, along the finger, as wide as the nail.
  std::vector<kit::Point> points = detections.tips;
  std::vector<double> angles(detections.angles.begin(), detections.angles.end());
  const auto nails = lastNails();
  for (size_t i = 0; i < nails.size() && i < points.size() && i < angles.size(); ++i) {
    const auto& n = nails[i];
    array.nailWidths.push_back(n.painted ? n.width : 0);
    if (!n.painted) continue;
    const double a = n.angle * M_PI / 180, inset = VZNailPainter::kFreeEdgeInset * n.fingerWidth;
    points[i] = {n.end.x + inset * std::sin(a), n.end.y + inset * std::cos(a)};
    angles[i] = n.angle;
  }

  std::shared_ptr<std::vector<std::any>> tranArray;
  if (pageIndex_ == 1 && cameraController_) {
    if (auto draw = cameraController_->m_glDraw()) {
      if (auto list = draw->m_tranArray()) tranArray = std::make_shared<std::vector<std::any>>(*list);
    }
  }
  editView_ = kit::make<VZCameraEditViewController>();
  editView_->initWithArray(array, points, angles, tranArray);
  if (auto nav = navigationController()) nav->pushViewController(editView_, false);
}
