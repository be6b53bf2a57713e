/*
 * Builds the two picture halves and moves them as mirror images, leaving timing and direction to
 * the subclasses. Positions are multiples of the view's size: side 0 covers the view, and side -1
 * puts the left half one whole size up and to the left, with the right half opposite. slideHalves
 * moves the halves from wherever they stand, so they must be put back in place before a replay.
 */
#include "tryon/camera/CameraShutterView.h"

#include "kit/controls/ImageView.h"
#include "kit/graphics/Image.h"
#include "kit/views/TapGestureRecognizer.h"

void CameraShutterView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setupLeftImageView();
  setupRightImageView();
}

void CameraShutterView::initWithFrame(const kit::Rect& frame, ImagePtr leftImage, ImagePtr rightImage) {
  kit::View::initWithFrame(frame);
  leftImage_ = std::move(leftImage);
  rightImage_ = std::move(rightImage);
  auto weak = weakSelf<CameraShutterView>();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // Weak, so that the handler does not keep its own view alive.
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto view = weak.lock()) view->startAnimation();
  });
  addGestureRecognizer(tap);
  setUserInteractionEnabled(true);
  setupLeftImageView();
  setupRightImageView();
}

std::shared_ptr<kit::ImageView> CameraShutterView::makeHalf(const ImagePtr& image, double side) {
  auto half = kit::make<kit::ImageView>();
  const kit::Size size = frame().size;
  half->initWithFrame({side * size.width, side * size.height, size.width, size.height});
  half->setImage(image);
  addSubview(half);
  return half;
}

// startSide is virtual, so this must run after construction, when the subclass's answer applies.
void CameraShutterView::setupLeftImageView() {
  leftImageView_ = makeHalf(leftImage_, startSide());
}

void CameraShutterView::setupRightImageView() {
  rightImageView_ = makeHalf(rightImage_, -startSide());
}

void CameraShutterView::placeHalves(double side) {
  const kit::Size size = frame().size;
  leftImageView_->setFrame({side * size.width, side * size.height, size.width, size.height});
  rightImageView_->setFrame({-side * size.width, -side * size.height, size.width, size.height});
}

void CameraShutterView::slideHalves(double dx, double duration, std::function<void()> then) {
  auto weak = weakSelf<CameraShutterView>();
  kit::View::animateWithDuration(
      duration,
      [weak, dx] {
        auto view = weak.lock();
        if (!view) return;
        const kit::Size size = view->frame().size;
        auto move = [&](const std::shared_ptr<kit::ImageView>& half, double sign) {
          // Relative to the current frame: in a view 300 wide, dx 1 takes the left half from -300
          // to 0 and the right one from 300 to 0.
          kit::Rect f = half->frame();
          f.origin.x += sign * dx * size.width;
          f.origin.y += sign * dx * size.height;
          half->setFrame(f);
        };
        move(view->leftImageView_, 1);
        move(view->rightImageView_, -1);
      },
      [then = std::move(then)](bool) { then(); });
}
