/*
 * Takes a clear label in white 15-point application font and centres its text.
 */
#include "foundation/views/UILabel+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"

std::shared_ptr<kit::Label> customLabelWithFrame(const kit::Rect& frame) {
  auto label = vzlabel::clear(frame, vzfont::appFont(15), kit::Color::whiteColor());
  label->setTextAlignment(kit::TextAlignment::Center);
  return label;
}
