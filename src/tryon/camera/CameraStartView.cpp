/*
 * Delays the slide on the main run loop; both callbacks hold the view weakly and do nothing once
 * it has gone.
 */
#include "tryon/camera/CameraStartView.h"

#include "kit/core/RunLoop.h"

void CameraStartView::startAnimation() {
  auto weak = weakSelf<CameraStartView>();
  kit::RunLoop::main().performAfter(
      kDelay,
      [weak] {
        if (auto view = weak.lock()) view->changeFrame();
      },
      this, "changeFrame");
}

void CameraStartView::changeFrame() {
  auto weak = weakSelf<CameraStartView>();
  slideHalves(-1, kDuration, [weak] {
    auto view = weak.lock();
    if (!view) return;
    view->removeFromSuperview();
    // Reset only after detaching, so the halves are not seen jumping back.
    view->placeHalves(0);
  });
}
