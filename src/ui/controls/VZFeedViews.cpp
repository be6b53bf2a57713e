#include "ui/controls/VZFeedViews.h"

#include "foundation/views/UIColor+Hex.h"

namespace vzfeed {

std::shared_ptr<kit::View> strip(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, int64_t color) {
  auto v = child<kit::View>(parent, frame);
  v->setBackgroundColor(colorWithHex(color));
  return v;
}

}  // namespace vzfeed
