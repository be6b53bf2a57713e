/*
 * Switches a button between its usable and unusable state, and reads that state back.
 */
#include "ui/controls/VZActionButton.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"

namespace vzactionbutton {

void setActionEnabled(kit::Button& button, bool enabled) {
  button.setBackgroundColor(colorWithHex(enabled ? kActionOn : kActionOff));
  // Interaction stays on either way, so the enabled flag alone decides what isActionEnabled then
  // answers.
  button.setUserInteractionEnabled(true);
  button.setEnabled(enabled);
}

bool isActionEnabled(const kit::Button& button) {
  return button.isUserInteractionEnabled() && button.isEnabled();
}

}  // namespace vzactionbutton
