/*
 * Puts a still picture into the view's layer and works out from the clock which picture of an
 * animation is due. Setters for the pictures and the highlight flag go through updateContents,
 * which hands the layer its contents and scale. No timer runs here: startAnimating records a start
 * time, and isAnimating and displayedImage compare it with the current time when asked.
 */
#include "kit/controls/ImageView.h"

#include <cmath>

#include "kit/core/Clock.h"

namespace kit {

const char* contentsGravityOf(ContentMode mode) {
  switch (mode) {
    case ContentMode::ScaleToFill:
      return "resize";
    case ContentMode::ScaleAspectFit:
      return "resizeAspect";
    case ContentMode::ScaleAspectFill:
      return "resizeAspectFill";
    case ContentMode::Redraw:
      return "resize";
    case ContentMode::Center:
      return "center";
    case ContentMode::Top:
      return "top";  // named by where the picture shows on screen
    case ContentMode::Bottom:
      return "bottom";
    case ContentMode::Left:
      return "left";
    case ContentMode::Right:
      return "right";
    case ContentMode::TopLeft:
      return "topLeft";
    case ContentMode::TopRight:
      return "topRight";
    case ContentMode::BottomLeft:
      return "bottomLeft";
    case ContentMode::BottomRight:
      return "bottomRight";
  }
  return "resize";
}

ImageView::ImageView() {
  setUserInteractionEnabled(false);
  setOpaque(false);
}

void ImageView::initWithImage(ImagePtr image) {
  // The size has to be read before the move below empties the pointer; a null image gives a zero
  // frame.
  initWithFrame({0, 0, image ? image->size().width : 0, image ? image->size().height : 0});
  setImage(std::move(image));
}

void ImageView::setImage(ImagePtr image) {
  image_ = std::move(image);
  updateContents();
}

void ImageView::setHighlightedImage(ImagePtr image) {
  highlightedImage_ = std::move(image);
  updateContents();
}

void ImageView::setHighlighted(bool h) {
  highlighted_ = h;
  updateContents();
}

void ImageView::setContentMode(ContentMode m) {
  View::setContentMode(m);
  layer()->setContentsGravity(contentsGravityOf(m));
}

void ImageView::updateContents() {
  // A highlighted view without a highlighted picture falls back to the normal one.
  layer()->setContents(highlighted_ && highlightedImage_ ? highlightedImage_ : image_);
  if (auto c = layer()->contents()) layer()->setContentsScale(c->scale());
  setNeedsDisplay();
}

double ImageView::cycle() const {
  // Three pictures with no duration set give 3 / 30 = 0.1 s.
  return animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
}

void ImageView::startAnimating() {
  if (animationImages_.empty()) return;
  animating_ = true;
  animationStart_ = Clock::current().now();
}

void ImageView::stopAnimating() {
  animating_ = false;
}

bool ImageView::isAnimating() const {
  if (!animating_) return false;
  if (animationRepeatCount_ <= 0) return true;
  // Expiry is computed, not stored: animating_ stays true after the last repeat. A 0.1 s cycle
  // repeated twice ends 0.2 s after the start.
  return Clock::current().now() - animationStart_ < cycle() * animationRepeatCount_;
}

ImagePtr ImageView::displayedImage() const {
  if (isAnimating()) {
    double c = cycle();
    double t = c > 0 ? std::fmod(Clock::current().now() - animationStart_, c) / c : 0;
    // With four pictures, a 2 s cycle and 2.6 s elapsed, t is 0.6 / 2 = 0.3 and the index is 1.
    // The min keeps a product rounded up to the count inside the list.
    size_t i = std::min(animationImages_.size() - 1, static_cast<size_t>(t * animationImages_.size()));
    return animationImages_[i];
  }
  return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size ImageView::sizeThatFits(Size) const {
  auto img = displayedImage();
  return img ? img->size() : Size{0, 0};
}

}  // namespace kit
