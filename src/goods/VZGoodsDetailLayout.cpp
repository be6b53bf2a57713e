/*
 * Stateless helpers that measure text, make labels and rules from plain numbers, load pictures and
 * give the screen's width.
 */
#include "goods/VZGoodsDetailLayout.h"

#include <limits>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"

namespace vzgoodsdetail {

// The largest float stands for unlimited width, so width never forces a wrap; textHeight leaves
// the height open in the same way.
double textWidth(const std::string& text, const kit::Font& font, double height) {
  return VZStringUtil::getSizeWith(text, font, {std::numeric_limits<float>::max(), height}).width;
}

double textHeight(const std::string& text, const kit::Font& font, double width) {
  return VZStringUtil::getSizeWith(text, font, {width, std::numeric_limits<float>::max()}).height;
}

std::shared_ptr<kit::Label> label(const kit::Rect& frame, const kit::Font& font, int64_t hex, const std::string& text) {
  auto l = vzlabel::clear(frame, font, colorWithHex(hex));
  l->setText(text);
  return l;
}

std::shared_ptr<kit::View> rule(const kit::Rect& frame, int64_t hex) {
  return vzview::filled(frame, colorWithHex(hex));
}

// Callers must expect null. The name comes without its extension, since "png" is passed
// separately.
kit::ImagePtr bundlePicture(const std::string& name) {
  auto path = kit::Bundle::main().pathForResource(name, "png");
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

// This is the whole screen, not a cell's bounds, so views sized by it don't follow a narrower
// cell.
double screenWidth() {
  return kit::Screen::main().bounds().size.width;
}

}  // namespace vzgoodsdetail
