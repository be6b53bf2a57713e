/*
 * Shows one nail image with its GIF and lets gestures turn, scale and move it. Each rotation or
 * pinch step changes the view's transform and adds the same step to endDeltaAngle_ or
 * endScaleSize_, so the totals can be read without taking the transform apart. Drags move only the
 * centre, measured from prevPoint_, which the Began event sets. Taps on the sticker and on its
 * corner leave through two callbacks.
 */
#include "tryon/camera/VZEditNailView.h"

#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/PinchGestureRecognizer.h"
#include "kit/views/RotationGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "ui/photo/GifView.h"

namespace {
// Largest movement per drag event on either axis, in the recogniser's coordinates: 30 still
// passes, 31 drops the event.
constexpr double kStepLimit = 30;
}

void VZEditNailView::initWithFrame(const kit::Rect& frame, const std::string& contentImageName,
                                   const std::string& gifImageName, float rotate) {
  // The extra 30 leaves 15 on each side of the content for the border and the corner. A 100 x 150
  // nail gives a 130 x 180 view, content at (15, 15), a 120 x 170 border at (5, 5) and the corner
  // at (111, 161).
  const double w = frame.width(), h = frame.height();
  kit::View::initWithFrame({0, 0, w + 30, h + 30});

  auto weak = weakSelf<VZEditNailView>();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto self = weak.lock()) self->handleSelfTapAction(g);
  });
  addGestureRecognizer(tap);

  contentImageView_ = kit::make<kit::ImageView>();
  contentImageView_->initWithFrame({0, 0, w, h});
  contentImageView_->setImage(kit::Image::imageWithContentsOfFile(contentImageName));
  addSubview(contentImageView_);
  contentImageView_->setCenter({(w + 30) / 2, (h + 30) / 2});

  // The border is measured from the content's frame, so the content must be centred first; the
  // corner is added after the border to lie above it.
  setupBgImageView();
  setupDeleteImageView();

  setTransform(kit::AffineTransform::rotation(-rotate));
  // The tracked size is the nail's own, without the 30 points of margin.
  endScaleSize_ = {w, h};
  endDeltaAngle_ = -rotate;

  gifView_ = kit::make<GifView>();
  gifView_->initWithFrame({0, 0, w, h}, gifImageName, 0.15);
  const kit::Size content = contentImageView_->frame().size;
  gifView_->setCenter({content.width / 2, content.height / 2});
  contentImageView_->addSubview(gifView_);
}

void VZEditNailView::setupBgImageView() {
  kit::Rect c = contentImageView_->frame();
  bgImageView_ = kit::make<kit::ImageView>();
  bgImageView_->initWithFrame({c.x() - 10, c.y() - 10, c.width() + 20, c.height() + 20});
  if (auto border = kit::Image::imageNamed("edit_nail_border"))
    bgImageView_->setImage(border->resizableImageWithCapInsets({12, 10, 12, 10}, kit::ImageResizingMode::Stretch));
  addSubview(bgImageView_);
}

void VZEditNailView::setupDeleteImageView() {
  const kit::Rect b = bounds();
  auto corner = kit::make<kit::ImageView>();
  corner->initWithFrame({b.width() - 19, b.height() - 19, 19, 19});
  corner->setUserInteractionEnabled(true);
  auto weak = weakSelf<VZEditNailView>();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto self = weak.lock()) self->handleDeleteAction(g);
  });
  corner->addGestureRecognizer(tap);
  corner->setImage(kit::Image::imageNamed("edit_nail_delete"));
  addSubview(corner);
  deleteImageView_ = corner;
}

// Needs the border and corner views, so it may be called only after initWithFrame.
void VZEditNailView::setSelected(bool selected) {
  selected_ = selected;
  bgImageView_->setHidden(!selected);
  deleteImageView_->setHidden(!selected);
  setNeedsDisplay();
}

void VZEditNailView::rotateSelfWith(kit::RotationGestureRecognizer& recognizer) {
  rotateSelfWith(recognizer.rotation());
}

// Turns on top of the current transform, so the value must be the change since the last call, not
// the gesture's running total: 0.1 and then 0.2 add up to 0.3.
void VZEditNailView::rotateSelfWith(double rotation) {
  setTransform(transform().rotated(rotation));
  endDeltaAngle_ = static_cast<float>(endDeltaAngle_ + rotation);
}

void VZEditNailView::scaleSelfWith(kit::PinchGestureRecognizer& recognizer) {
  scaleSelfWith(recognizer.scale());
}

// Also a relative step: a 100 x 150 nail pinched by 1.2 and then 0.5 ends with endScaleSize_ at 60
// x 90.
void VZEditNailView::scaleSelfWith(double scale) {
  endScaleSize_ = {endScaleSize_.width * scale, endScaleSize_.height * scale};
  setTransform(transform().scaled(scale, scale));
}

void VZEditNailView::locateSelfWith(kit::PanGestureRecognizer& recognizer) {
  auto view = recognizer.view();
  locateSelfWith(recognizer.state(), recognizer.locationInView(view.get()));
}

void VZEditNailView::locateSelfWith(kit::GestureRecognizerState state, kit::Point p) {
  if (state == kit::GestureRecognizerState::Began) {
    prevPoint_ = p;
    return;
  }
  if (state != kit::GestureRecognizerState::Changed) return;
  const float dx = static_cast<float>(p.x - prevPoint_.x);
  const float dy = static_cast<float>(p.y - prevPoint_.y);
  // Returns before prevPoint_ is updated, so the next step is measured from the last accepted
  // point.
  if (dx > kStepLimit || dx < -kStepLimit || dy > kStepLimit || dy < -kStepLimit) return;
  float x = static_cast<float>(center().x + dx);
  float y = static_cast<float>(center().y + dy);
  // Limits the centre, not the edges, so part of the sticker may hang over the parent's border. In
  // a parent 320 wide, a centre at 310 moved by 20 stops at 320.
  if (auto parent = superview()) {
    const kit::Size b = parent->bounds().size;
    if (x > b.width) x = static_cast<float>(b.width);
    if (y > b.height) y = static_cast<float>(b.height);
  }
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  setCenter({x, y});
  prevPoint_ = p;
}

void VZEditNailView::handleSelfTapAction(kit::GestureRecognizer&) {
  if (didTapEditNailView_) didTapEditNailView_(self<VZEditNailView>());
}

void VZEditNailView::handleDeleteAction(kit::GestureRecognizer&) {
  if (didClickDeleteNailView_) didClickDeleteNailView_(self<VZEditNailView>());
}
