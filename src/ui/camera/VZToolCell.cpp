/*
 * Makes the name label with an empty frame; the cell that asks for it keeps it, places it and
 * colours it.
 */
#include "ui/camera/VZToolCell.h"

#include "kit/controls/Label.h"
#include "kit/text/Font.h"

std::shared_ptr<kit::Label> VZToolCell::addNameLabel() {
  auto label = kit::make<kit::Label>();
  label->initWithFrame({});
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setFont(kit::Font::system(13));
  label->setBackgroundColor(kit::Color::clearColor());
  contentView()->addSubview(label);
  return label;
}
