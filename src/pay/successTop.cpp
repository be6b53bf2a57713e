/*
 * Stacks a name, a separator and an order line, first for a one-line name and then again whenever
 * setOrderName gets a new one. initWithFrame must run before setOrderName, which uses the labels
 * and the separator without a null check.
 */
#include "pay/successTop.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/core/Make.h"

namespace {
constexpr double kLeft = 15, kNameTop = 5, kLineHeight = 0.5, kOrderLineGap = 10, kOrderLineHeight = 20;
}  // namespace

void successTop::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  vzview::panel(*this);
  setClipsToBounds(true);
  const double w = frame.size.width;
  orderNameLabel_ = vzlabel::make({kLeft, kNameTop, w - 40, 20}, 15, 0x333333);
  orderNameLabel_->setNumberOfLines(0);
  orderNameLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  addSubview(orderNameLabel_);
  line_ = kit::make<kit::View>();
  line_->initWithFrame({0, kNameTop + 20, w, kLineHeight});
  line_->setBackgroundColor(colorWithHex(0xEBEBEB));
  addSubview(line_);
  spendCode_ = vzlabel::make({kLeft, kNameTop + 20 + kOrderLineGap, w - 2 * kLeft, kOrderLineHeight}, 15, 0x666666);
  addSubview(spendCode_);
}

// For a measured height of 36 the label is 46 high and ends at 51, the order line runs from 61 to
// 81, and the block becomes 86 high. The view changes its own frame here, so a parent that places
// something below it must read the frame afterwards.
void successTop::setOrderName(std::string name) {
  orderName_ = std::move(name);
  orderNameLabel_->setText(orderName_);
  const kit::Rect f = frame();
  const double height = VZStringUtil::getLabelHeight(orderName_, vzfont::appFont(15), f.size.width - 10);
  kit::Rect label = orderNameLabel_->frame();
  label.size.height = height + 10;
  orderNameLabel_->setFrame(label);
  const double below = label.origin.y + label.size.height;
  line_->setFrame({0, below, f.size.width, kLineHeight});
  kit::Rect order = spendCode_->frame();
  // Only y moves; the left edge and width stay as initWithFrame set them.
  order.origin.y = below + kOrderLineGap;
  spendCode_->setFrame(order);
  setFrame({f.origin.x, f.origin.y, f.size.width, height + 50});
}
