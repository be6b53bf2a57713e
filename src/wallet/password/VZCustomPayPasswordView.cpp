/*
 * Lays out a white row around one centred text field and cuts the text back on each edit. The
 * initWithFrame() with the two line flags must be used, since it alone creates contentTextField_;
 * until then the accessor returns null.
 */
#include "wallet/password/VZCustomPayPasswordView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"

namespace {

std::shared_ptr<kit::View> hairline(double y) {
  return vzview::filled({0, y, kit::Screen::main().bounds().width(), 0.5}, colorWithHex(0xDFDFDF));
}

}  // namespace

void VZCustomPayPasswordView::initWithFrame(const kit::Rect& frame, bool isShowHeaderLineView,
                                            bool isShowFooterLineView) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  const double w = frame.width(), h = frame.height();
  contentTextField_ = kit::make<kit::TextField>();
  // In a row 320 by 44 the field is 290 wide and starts at y 12.
  contentTextField_->initWithFrame({15, (h - 20) / 2, w - 30, 20});
  // This picks a keyboard and checks nothing; whether the text is all digits is left to the code
  // that reads it.
  contentTextField_->setKeyboardType(kit::KeyboardType::NumberPad);
  contentTextField_->setFont(vzfont::appFont(14));
  contentTextField_->setTextColor(colorWithHex(0x333333));
  contentTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  contentTextField_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZCustomPayPasswordView>(), [this] { textFieldDidChanged(); })),
      kit::ControlEventEditingChanged);
  addSubview(contentTextField_);
  if (isShowHeaderLineView) addSubview(hairline(0));
  if (isShowFooterLineView) addSubview(hairline(h - 0.5));
}

void VZCustomPayPasswordView::textFieldDidChanged() {
  const std::string text = contentTextField_->text();
  // A pasted "12345678" becomes "123456". Text within the limit is not written back.
  if (kit::text::length(text) > kMaxLength) contentTextField_->setText(kit::text::prefix(text, kMaxLength));
}
