/*
 * Builds a picker thumbnail from three stacked layers: the photo, a black veil and the tick mark.
 * The setter for the tick state only stores it; a caller must then call showSelectedImageView,
 * which reads the flag and animates veil and mark together. A layout pass refits the layers to the
 * cell's current size.
 */
#include "photo/library/VZMoreSelectCell.h"

#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Value.h"
#include "lq/views/SpringAnimation.h"

void VZMoreSelectCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  const kit::Rect bounds{0, 0, frame.size.width, frame.size.height};
  imageView_ = kit::make<kit::ImageView>();
  imageView_->initWithFrame(bounds);
  imageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  contentView()->addSubview(imageView_);
  blackView_ = vzview::filled(bounds, kit::Color::blackColor());
  blackView_->setAlpha(0);
  contentView()->addSubview(blackView_);
  // The mark is given zero size, so it stays unseen until a spring enlarges it.
  selectedImageView_ = vzview::picture({frame.size.width - 15, 15, 0, 0}, kit::Image::imageNamed("xuanzhong@2x.png"));
  contentView()->addSubview(selectedImageView_);
}

void VZMoreSelectCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  const kit::Rect b = bounds();
  imageView_->setFrame({0, 0, b.size.width, b.size.height});
  blackView_->setFrame({0, 0, b.size.width, b.size.height});
  // Only the centre is set, because a new frame would overwrite the size the spring has given the
  // mark.
  selectedImageView_->setCenter({b.size.width - 15, 15});
}

void VZMoreSelectCell::showSelectedImageView() {
  if (isselected_) {
    showSelectedAnimation();
  } else {
    hideSelectedAnimation();
  }
}

namespace {

void springMark(kit::View& mark, double side, double bounciness, const std::string& key) {
  auto spring = lq::SpringAnimation::animationWithPropertyNamed("bounds");
  // Animating the bounds leaves the centre in place, so the mark grows and shrinks around its own
  // middle.
  spring->setToValue(kit::Value(kit::Rect{0, 0, side, side}));
  spring->setSpringBounciness(bounciness);
  spring->setSpringSpeed(21);
  lq::addAnimation(mark, spring, key);
}

}  // namespace

void VZMoreSelectCell::showSelectedAnimation() {
  auto black = blackView_;
  kit::View::animateWithDuration(0.2, [black] { black->setAlpha(0.5); });
  springMark(*selectedImageView_, kTickSide, 21, "changesize");
}

void VZMoreSelectCell::hideSelectedAnimation() {
  auto black = blackView_;
  kit::View::animateWithDuration(0.2, [black] { black->setAlpha(0); });
  springMark(*selectedImageView_, 0, 0, "changesize2");
}
