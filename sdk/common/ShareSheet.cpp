/*
 * Makes room for a picture in an alert box the base class has already laid out: the views below
 * the title move down, the scaled picture fills the gap, and the box grows by the same amount.
 * Setting the picture only stores it, so it has to be set before the box is built.
 */
#include "common/ShareSheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"

namespace devchannel {

void ShareSheet::setPicture(kit::ImagePtr picture) {
  picture_ = picture && !picture->isEmpty() ? std::move(picture) : nullptr;
}

void ShareSheet::buildBox() {
  kit::AlertView::buildBox();
  if (!picture_ || !box_ || !titleLabel_) return;
  // The picture goes under the title; what the alert laid out below the title moves down by its
  // height.
  const kit::Rect box = box_->frame();
  const double inner = box.width() - 2 * titleLabel_->frame().minX();
  const kit::Size size = picture_->size();
  // The smallest ratio wins. With an inner width of 240, a 600 x 300 picture gets min(1, 0.4, 0.5)
  // = 0.4 and is shown at 240 x 120.
  const double scale = std::min({1.0, inner / size.width, kPictureHeight / size.height});
  const double w = std::round(size.width * scale), h = std::round(size.height * scale);
  const double top = titleLabel_->frame().maxY() + kPictureGap;
  const double shift = h + kPictureGap;
  for (const auto& v : std::vector<std::shared_ptr<kit::View>>(box_->subviews())) {
    if (v == titleLabel_ || v == pictureView_) continue;
    kit::Rect f = v->frame();
    if (f.minY() < top - kPictureGap) continue;
    f.origin.y += shift;
    v->setFrame(f);
  }
  if (!pictureView_) {
    pictureView_ = kit::make<kit::ImageView>();
    pictureView_->initWithFrame({});
    pictureView_->setContentMode(kit::ContentMode::ScaleAspectFit);
    box_->addSubview(pictureView_);
  }
  pictureView_->setImage(picture_);
  pictureView_->setFrame({std::round((box.width() - w) / 2), top, w, h});
  const kit::Rect b = bounds();
  // The box is now taller by shift, so its y is worked out again to keep it vertically centred.
  box_->setFrame({box.minX(), std::round((b.height() - box.height() - shift) / 2), box.width(), box.height() + shift});
}

}  // namespace devchannel
