#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/text/Font.h"

// Pre-styled widgets in the application's font and look.
class CreateWidget {
 public:
  // A label in the application's font; clear background and black text unless given.
  static std::shared_ptr<kit::Label> createLabelWith(const kit::Rect& frame, double font,
                                                     std::optional<kit::Color> backGroundColor,
                                                     std::optional<kit::Color> textColor);
  // An image view (white background unless given) showing the resource file "<imageName>.png",
  // else the picture of the URL; clipping to its bounds.
  static std::shared_ptr<kit::ImageView> createImageViewWithFrame(const kit::Rect& frame,
                                                                  std::optional<kit::Color> background,
                                                                  const std::string& imageName,
                                                                  const std::optional<std::string>& imageUrlStr,
                                                                  int64_t mode, bool userInteractionEnabled);
  // A text field in the application's font with the colours and placeholder as passed.
  static std::shared_ptr<kit::TextField> createTextFieldWithFrame(const kit::Rect& frame, double font,
                                                                  std::optional<kit::Color> backGroundColor,
                                                                  std::optional<kit::Color> textColor,
                                                                  const std::optional<std::string>& placeHolder);
  // A custom button: the title only when it has real content, the title colour and font, corner
  // radius 3 with clipping, the action on touch-up-inside (registered under the target).
  static std::shared_ptr<kit::Button> createButtonWithFrame(const kit::Rect& frame,
                                                            const std::optional<std::string>& title,
                                                            std::optional<kit::Color> titleColor,
                                                            const kit::Font& titleFont, std::function<void()> selecter,
                                                            const void* target);
  // The accent colour (251, 43, 93).
  static kit::Color getColor();
};
