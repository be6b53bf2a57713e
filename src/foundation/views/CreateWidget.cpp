/*
 * Builds labels, image views, text fields and buttons in one call each, replacing absent options
 * by defaults or leaving the widget's own setting alone. Fonts for labels and text fields come
 * from vzfont by size, while a button takes a finished font. The functions keep no state, and the
 * caller receives the new widget without a parent view.
 */
#include "foundation/views/CreateWidget.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/stores/Bundle.h"
#include "kit/views/Layer.h"

std::shared_ptr<kit::Label> CreateWidget::createLabelWith(const kit::Rect& frame, double font,
                                                          std::optional<kit::Color> backGroundColor,
                                                          std::optional<kit::Color> textColor) {
  auto label = vzlabel::make(frame, vzfont::appFont(font), textColor.value_or(kit::Color::blackColor()));
  label->setBackgroundColor(backGroundColor.value_or(kit::Color::clearColor()));
  return label;
}

// The bundled picture wins: the URL is used only when no file is found or the file yields no
// image. With neither, the view shows just its background.
std::shared_ptr<kit::ImageView> CreateWidget::createImageViewWithFrame(const kit::Rect& frame,
                                                                       std::optional<kit::Color> background,
                                                                       const std::string& imageName,
                                                                       const std::optional<std::string>& imageUrlStr,
                                                                       int64_t mode, bool userInteractionEnabled) {
  auto view = kit::make<kit::ImageView>();
  view->initWithFrame(frame);
  view->setBackgroundColor(background.value_or(kit::Color::whiteColor()));
  kit::ImagePtr image;
  if (auto path = kit::Bundle::main().pathForResource(imageName, "png"))
    image = kit::Image::imageWithContentsOfFile(*path);
  if (image) {
    view->setImage(image);
  } else if (imageUrlStr) {
    imageWithUrlStr(view, imageUrlStr, nullptr);
  }
  // The range check comes before the cast so that no number outside the enumeration becomes a
  // ContentMode; for such a number, -1 for example, the view keeps the mode it already has.
  if (mode >= 0 && mode <= static_cast<int64_t>(kit::ContentMode::BottomRight)) {
    view->setContentMode(static_cast<kit::ContentMode>(mode));
  }
  view->setClipsToBounds(true);
  view->setUserInteractionEnabled(userInteractionEnabled);
  return view;
}

std::shared_ptr<kit::TextField> CreateWidget::createTextFieldWithFrame(const kit::Rect& frame, double font,
                                                                       std::optional<kit::Color> backGroundColor,
                                                                       std::optional<kit::Color> textColor,
                                                                       const std::optional<std::string>& placeHolder) {
  auto field = kit::make<kit::TextField>();
  field->initWithFrame(frame);
  field->setFont(vzfont::appFont(font));
  // The background is passed on even when absent, whereas an absent text colour or placeholder
  // leaves the field's own value untouched.
  field->setBackgroundColor(backGroundColor);
  if (textColor) field->setTextColor(*textColor);
  if (placeHolder) field->setPlaceholder(*placeHolder);
  return field;
}

std::shared_ptr<kit::Button> CreateWidget::createButtonWithFrame(const kit::Rect& frame,
                                                                 const std::optional<std::string>& title,
                                                                 std::optional<kit::Color> titleColor,
                                                                 const kit::Font& titleFont,
                                                                 std::function<void()> selecter, const void* target) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  // The check also guards the dereference of a missing title.
  if (VZStringUtil::shareInstance()->isNONil(title)) button->setTitle(*title, kit::ControlStateNormal);
  button->setTitleColor(titleColor, kit::ControlStateNormal);
  button->titleLabel()->setFont(titleFont);
  button->layer()->setCornerRadius(3);
  // Clipping makes the content follow the rounded corners as well as the background.
  button->setClipsToBounds(true);
  // Without an action nothing is registered, and the target is then unused.
  if (selecter) button->addTarget(target, std::move(selecter), kit::ControlEventTouchUpInside);
  return button;
}

// The divisions run in single precision and are widened afterwards, giving about 0.984, 0.169 and
// 0.365. Dividing in double would differ in the last digits and could fail an exact comparison.
kit::Color CreateWidget::getColor() {
  return {static_cast<double>(251 / 255.0f), static_cast<double>(43 / 255.0f), static_cast<double>(93 / 255.0f), 1};
}
