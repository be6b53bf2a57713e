/*
 * Makes coloured strips and labels through the child template, which creates the view, frames it
 * and adds it to the parent before the styling here, so the parent must not be null.
 */
#include "ui/controls/VZFeedViews.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"

namespace vzfeed {

std::shared_ptr<kit::View> strip(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, int64_t color) {
  auto v = child<kit::View>(parent, frame);
  v->setBackgroundColor(colorWithHex(color));
  return v;
}

std::shared_ptr<kit::Label> label(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, double size,
                                  int64_t colour) {
  auto l = child<kit::Label>(parent, frame);
  l->setFont(vzfont::appFont(size));
  l->setTextColor(colorWithHex(colour));
  return l;
}

}  // namespace vzfeed
