/*
 * Lays the row out from the frame it is given, with the caption at the left and the value and
 * arrow at the right. A clear button on top turns a tap into a call of toRed, which runs the
 * owner's block.
 */
#include "promo/redpackets/toRedView.h"

#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"

void toRedView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.size.width, h = frame.size.height;
  setBackgroundColor(kit::Color::whiteColor());
  redLabel_ = CreateWidget::createLabelWith({15, 0, 120, h}, 15, kit::Color::whiteColor(), colorWithHex(0x666666));
  redLabel_->setText("获取可用红包");
  addSubview(redLabel_);
  redValueLabel_ =
      CreateWidget::createLabelWith({w - 150, 0, 125, h}, 15, kit::Color::whiteColor(), colorWithHex(0x666666));
  redValueLabel_->setTextAlignment(kit::TextAlignment::Right);
  redValueLabel_->setText("未使用");
  addSubview(redValueLabel_);
  // The arrow ends 10 points from the right edge and the value label stops 8 points before it: at
  // w = 320 the label ends at 295 and the arrow spans 303 to 310.
  auto arrow = vzview::picture({w - 17, (h - 13) / 2 + 1, 7, 13}, kit::Image::imageNamed("3tag_into@2x"));
  addSubview(arrow);
  // Added last so that it lies over the labels and the arrow and takes the taps meant for them.
  auto button = CreateWidget::createButtonWithFrame({10, 0, w - 20, h}, std::nullopt, kit::Color::clearColor(),
                                                    vzfont::appFont(10),
                                                    kit::guard(weakSelf<toRedView>(), [this] { toRed(); }), this);
  addSubview(button);
}

void toRedView::toRed() {
  if (rblock_) rblock_();
}
