/*
 * Swaps a view's picture, then starts an opacity animation whose block holds the view alive.
 */
#include "foundation/images/UIImageView+Extensions.h"

void setImageGradually(const std::shared_ptr<kit::ImageView>& view, const kit::ImagePtr& image) {
  if (!view) return;
  view->setImage(image);
  kit::View::animateWithDuration(static_cast<double>(0.1f), [view] {
    view->setAlpha(0.6);
    view->setAlpha(1);
  });
}
