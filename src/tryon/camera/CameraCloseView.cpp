/*
 * Puts both halves outside the view, slides them one full size inwards, then detaches the view.
 */
#include "tryon/camera/CameraCloseView.h"

void CameraCloseView::startAnimation() {
  placeHalves(-1);
  changeFrame();
}

void CameraCloseView::changeFrame() {
  auto weak = weakSelf<CameraCloseView>();
  slideHalves(1, kDuration, [weak] {
    if (auto view = weak.lock()) view->removeFromSuperview();
  });
}
