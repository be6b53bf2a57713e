/*
 * Builds a form row in one of two kinds: a text field whose caption sits in its left view, or a
 * button showing a value with an arrow at its right. Each public initialiser sets up the base view
 * first, because the sizes are read from its bounds. The two text field forms share
 * buildTextField, and the two button forms share buildButton. Positions are worked out once from
 * those bounds and no layout pass here revises them.
 */
#include "ui/controls/VZCustomTextFieldView.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Label.h"
#include "kit/core/Make.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"

namespace {

std::shared_ptr<kit::ImageView> imageView(const kit::Rect& frame, kit::ImagePtr image) {
  return vzview::picture(frame, std::move(image));
}

// The star is this exact file on every screen; the arrow follows the screen width.
std::shared_ptr<kit::ImageView> redStar(const kit::Rect& frame) {
  return imageView(frame, resourceImage("3tagStar@2x", "png"));
}

std::shared_ptr<kit::ImageView> rightArrow(const kit::Rect& frame) {
  return imageView(frame, vzscreenscale::scaledResource("3tagMeRightArrow"));
}

std::shared_ptr<kit::Label> caption(const std::string& text, const kit::Rect& frame) {
  auto label = vzlabel::clear(frame, VZCustomTextFieldView::kFontSize, 0x333333);
  label->setText(text);
  return label;
}

}  // namespace

// This overload fixes both choices: the star is shown and the field gets a clear button during
// editing.
void VZCustomTextFieldView::initWithLeftStr(const std::string& leftStr, const std::string& placeHolder,
                                            double leftViewWidth, const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  buildTextField(leftStr, placeHolder, leftViewWidth, true, true);
}

// This overload leaves the choice of the star to the caller and sets no clear button mode.
void VZCustomTextFieldView::initWithLeftStr(const std::string& leftStr, const std::string& placeHolder,
                                            double leftViewWidth, const kit::Rect& frame, bool showRed) {
  kit::View::initWithFrame(frame);
  buildTextField(leftStr, placeHolder, leftViewWidth, showRed, false);
}

// Only textField_ is filled here; contentButton_ and contImageView_ stay null in this kind of row.
void VZCustomTextFieldView::buildTextField(const std::string& leftStr, const std::string& placeHolder,
                                           double leftViewWidth, bool star, bool clearsWhileEditing) {
  const kit::Size size = bounds().size;
  const double L = leftViewWidth;
  textField_ = kit::make<kit::TextField>();
  textField_->initWithFrame({0, 0, size.width, size.height});
  textField_->setBorderStyle(kit::TextBorderStyle::None);
  // The caption travels inside the field's left view, so the typed text starts after it;
  // leftViewWidth therefore sets where typing begins.
  auto left = vzview::filled({0, 7, L + 5, 30}, kit::Color::clearColor());
  if (star) {
    // At 12 with a height of 6 the star's middle is 15, the middle of the 30-point caption.
    left->addSubview(redStar({10, 12, 6, 6}));
    left->addSubview(caption(leftStr, {15, 0, L - 5, 30}));
  } else {
    left->addSubview(caption(leftStr, {9, 0, L, 30}));
  }
  textField_->setLeftView(left);
  // Always keeps the caption in view both while editing and when the field holds text.
  textField_->setLeftViewMode(kit::TextFieldViewMode::Always);
  textField_->setPlaceholder(placeHolder);
  textField_->setFont(vzfont::appFont(kFontSize));
  if (clearsWhileEditing) textField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  textField_->setContentVerticalAlignment(kit::ControlContentVerticalAlignment::Center);
  addSubview(textField_);
}

std::shared_ptr<kit::Button> VZCustomTextFieldView::buildButton(const std::string& title, const kit::Rect& frame,
                                                                uint32_t color, bool hideArrow) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(color), kit::ControlStateNormal);
  button->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
  button->titleLabel()->setFont(vzfont::appFont(kFontSize));
  const kit::Size b = button->bounds().size;
  // The arrow ends at the button's right edge and is centred in its height: a button of 345 by 44
  // puts it at x 325, y 12. The button's frame must be set before this.
  auto arrow = rightArrow({b.width - 20, (b.height - 20) / 2, 20, 20});
  // The arrow is added even when hidden, so both cases have the same subviews.
  arrow->setHidden(hideArrow);
  button->addSubview(arrow);
  return button;
}

void VZCustomTextFieldView::initWithContentStr(const std::string& contentStr, bool isShowRedStar, bool isShowRightArrow,
                                               const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const kit::Size size = bounds().size;
  // The button is inset 15 points on each side, so a row 375 wide gives it 345.
  contentButton_ = buildButton(contentStr, {15, 0, size.width - 30, size.height}, 0x333333, isShowRightArrow);
  const double B = contentButton_->bounds().size.width;
  // Leaves 5 points before the arrow: at a button width of 345 the picture spans 280 to 320 and
  // the arrow starts at 325. It starts without an image, for the owner to set through
  // contImageView.
  contImageView_ = imageView({B - 20 - 45, 2, 40, 40}, nullptr);
  contImageView_->setClipsToBounds(true);
  // Index 0 puts the picture behind the button's other subviews.
  contentButton_->insertSubview(contImageView_, 0);
  addSubview(contentButton_);
  // The vertical place is fixed: 19 + 3 = 22 is the middle of a row 44 high, and other heights do
  // not move it.
  auto star = redStar({10, 19, 6, 6});
  star->setHidden(isShowRedStar);
  addSubview(star);
}

// The star and caption belong to the row itself, and only the value is inside the button. No
// picture slot is made, so contImageView_ stays null.
void VZCustomTextFieldView::initWithLeftStr(const std::string& leftStr, double leftLabelWidth,
                                            const std::string& labelContent, bool isShowRedStar, bool isShowRightArrow,
                                            const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const kit::Size size = bounds().size;
  const double L = leftLabelWidth;
  auto star = redStar({10, 19, 6, 6});
  star->setHidden(isShowRedStar);
  addSubview(star);
  addSubview(caption(leftStr, {16, 12, L, 20}));
  // The button follows the caption and stops 15 points short of the right edge: with a caption
  // width of 80 in a row of 375, it starts at 96 and is 264 wide, ending at 360.
  contentButton_ =
      buildButton(labelContent, {L + 16, 0, size.width - 16 - L - 15, size.height}, 0xCCCCCC, isShowRightArrow);
  addSubview(contentButton_);
}
