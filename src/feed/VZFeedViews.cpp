/*
 * Supplies the font, pictures and coloured strips for the feed's cells; strip relies on the
 * header's child template to frame the view and add it to its parent.
 */
#include "feed/VZFeedViews.h"

#include "foundation/UIColor+Hex.h"
#include "foundation/UIImage+Extend.h"
#include "kit/system/Device.h"

namespace vzfeed {

kit::Font appFont(double size) {
  return kit::Font::named("FZLanTingHeiS-EL-GB", size);
}

kit::ImagePtr scaledResource(const std::string& name) {
  // The comparison is strict: a width of 375 still takes "@2x", and 414 takes "@3x".
  const char* suffix = kit::Screen::main().bounds().size.width > 375 ? "@3x" : "@2x";
  return resourceImage(name + suffix, "png");
}

std::shared_ptr<kit::View> strip(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, int64_t color) {
  auto v = child<kit::View>(parent, frame);
  v->setBackgroundColor(colorWithHex(color));
  return v;
}

}  // namespace vzfeed
