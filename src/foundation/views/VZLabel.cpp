/*
 * Builds labels in layers. The forms taking a size and a hex number resolve the font and colour,
 * then call the forms taking those objects, and clear starts from make before changing the
 * background. A change to the first make therefore reaches every label built here.
 */
#include "foundation/views/VZLabel.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/core/Make.h"

namespace vzlabel {

std::shared_ptr<kit::Label> make(const kit::Rect& frame, const kit::Font& font, kit::Color colour) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame(frame);
  label->setFont(font);
  label->setTextColor(colour);
  return label;
}

std::shared_ptr<kit::Label> make(const kit::Rect& frame, double size, int64_t hex) {
  return make(frame, vzfont::appFont(size), colorWithHex(hex));
}

std::shared_ptr<kit::Label> clear(const kit::Rect& frame, const kit::Font& font, kit::Color colour) {
  auto label = make(frame, font, colour);
  label->setBackgroundColor(kit::Color::clearColor());
  return label;
}

std::shared_ptr<kit::Label> clear(const kit::Rect& frame, double size, int64_t hex) {
  return clear(frame, vzfont::appFont(size), colorWithHex(hex));
}

}  // namespace vzlabel
