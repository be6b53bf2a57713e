#pragma once

#include <memory>
#include <string>

#include "kit/controls/Button.h"

// The picture buttons of the photo-edit bars.
namespace vzeditbar {

constexpr uint32_t kBarColour = 0x353535;

// A custom button on the bar with its normal picture and a second one for `secondState`.
inline std::shared_ptr<kit::Button> imageButton(kit::View& bar, const kit::Rect& frame, const std::string& normal,
                                                const std::string& second, unsigned secondState) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setImage(kit::Image::imageNamed(normal), kit::ControlStateNormal);
  button->setImage(kit::Image::imageNamed(second), secondState);
  bar.addSubview(button);
  return button;
}

}  // namespace vzeditbar
