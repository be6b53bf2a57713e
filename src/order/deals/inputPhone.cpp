/*
 * Lays out a phone icon and a phone-pad text field at fixed positions in one row, whose own height
 * replaces the one the caller's frame asks for.
 */
#include "order/deals/inputPhone.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/TextField.h"
#include "ui/controls/VZFeedViews.h"

void inputPhone::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  vzview::panel(*this);
  setClipsToBounds(true);
  auto me = self<kit::View>();
  auto icon = vzfeed::child<kit::ImageView>(me, {10, 10, 19, 24});
  icon->setImage(vzscreenscale::scaledResource("input_phone"));
  // Centred in the row: (44 - 25) / 2 leaves 9.5 pt above and below the field.
  phoneField_ = vzfeed::child<kit::TextField>(me, {40, (kHeight - 25) / 2, 240, 25});
  phoneField_->setFont(vzfont::appFont(14));
  phoneField_->setTextColor(colorWithHex(0x333333));
  phoneField_->setPlaceholder("请输入手机号");
  phoneField_->setKeyboardType(kit::KeyboardType::PhonePad);
  phoneField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  setFrame({frame.origin.x, frame.origin.y, frame.size.width, kHeight});
}
