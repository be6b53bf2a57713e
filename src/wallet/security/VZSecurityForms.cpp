/*
 * Creates the answer field and the main button for the security-question forms, so that both forms
 * look and behave alike. The caller gets each control ready styled, adds it to its own view and
 * attaches its own action. Buttons start disabled, and setButtonAbility is then used to follow the
 * state of the answer.
 */
#include "wallet/security/VZSecurityForms.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/TextField.h"
#include "kit/views/Layer.h"

namespace vzsecurityform {

std::shared_ptr<kit::TextField> answerField(const kit::Rect& frame) {
  auto field = kit::make<kit::TextField>();
  field->initWithFrame(frame);
  field->setFont(vzfont::appFont(14));
  field->setPlaceholder(kAnswerPlaceholder);
  vzview::panel(*field);
  field->layer()->setCornerRadius(2);
  // An empty view 10 points wide serves as the left padding; the Always mode keeps it there
  // whether or not the field is being edited.
  auto inset = kit::make<kit::View>();
  inset->initWithFrame({0, 0, 10, frame.height()});
  field->setLeftView(inset);
  field->setLeftViewMode(kit::TextFieldViewMode::Always);
  field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  return field;
}

std::shared_ptr<kit::Button> formButton(const kit::Rect& frame, const std::string& title) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->initWithFrame(frame);
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(15));
  button->layer()->setCornerRadius(2);
  setButtonAbility(*button, false);
  return button;
}

// Changes state and colour together, so a disabled button is never left in the enabled pink by
// this call.
void setButtonAbility(kit::Button& button, bool enabled) {
  button.setEnabled(enabled);
  button.setBackgroundColor(colorWithHex(enabled ? 0xFF4770 : 0xFBAEBF));
}

}  // namespace vzsecurityform
