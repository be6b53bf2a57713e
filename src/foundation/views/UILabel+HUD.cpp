#include "foundation/views/UILabel+HUD.h"
#include "foundation/views/VZFont.h"

std::shared_ptr<kit::Label> customLabelWithFrame(const kit::Rect& frame) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame(frame);
  label->setBackgroundColor(kit::Color::clearColor());
  label->setTextColor(kit::Color::whiteColor());
  label->setFont(vzfont::appFont(15));
  label->setTextAlignment(kit::TextAlignment::Center);
  return label;
}
