/*
 * Turns a list of texts into equally high toggle buttons and keeps a selected flag for each. The
 * texts, flags and buttons are filled together, so that one index serves all three. A tap reaches
 * selectRow with that index, which updates flag and button before the delegate hears of it.
 */
#include "order/drawbackReason.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "ui/controls/VZFeedViews.h"

void drawbackReason::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::white(1));
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xDDDDDD));
}

void drawbackReason::setReasonArray(const std::vector<std::string>& reasons) {
  for (const auto& row : rows_) row->removeFromSuperview();
  rows_.clear();
  reasonArray_ = reasons;
  selected_.assign(reasons.size(), false);
  const double w = bounds().size.width;
  // The rows share the height the view has at this moment: 132 pt and four reasons give 33 pt
  // each. An empty list skips the division.
  const double h = reasons.empty() ? 0 : bounds().size.height / double(reasons.size());
  for (size_t i = 0; i < reasons.size(); ++i) {
    auto row = kit::Button::buttonWithType(kit::ButtonType::Custom);
    row->setFrame({0, h * double(i), w, h});
    row->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
    row->setContentEdgeInsets({0, 12, 0, 12});
    row->titleLabel()->setFont(vzfont::appFont(14));
    row->setTitle("○  " + reasons[i], kit::ControlStateNormal);
    row->setTitle("✓  " + reasons[i], kit::ControlStateSelected);
    row->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    row->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateSelected);
    row->addTarget(this, std::function<void()>(kit::guard(weakSelf<drawbackReason>(), [this, i] { selectRow(i); })),
                   kit::ControlEventTouchUpInside);
    if (i > 0) vzfeed::strip(self<kit::View>(), {12, h * double(i), w - 24, 0.5}, 0xEEEEEE);
    addSubview(row);
    rows_.push_back(row);
  }
}

void drawbackReason::selectRow(size_t row) {
  if (row >= selected_.size()) return;
  const bool now = !selected_[row];
  // Single choice clears the whole list first; the tapped row is set afterwards, so it survives
  // the loop.
  if (now && !supportMultiple_) {
    for (size_t i = 0; i < selected_.size(); ++i) {
      selected_[i] = false;
      rows_[i]->setSelected(false);
    }
  }
  selected_[row] = now;
  rows_[row]->setSelected(now);
  // Called last, so a delegate that asks isRowSelected gets the new state.
  if (auto d = delegate()) d->selectDrawBackReason(reasonArray_[row], now);
}

bool drawbackReason::isRowSelected(size_t row) const {
  return row < selected_.size() && selected_[row];
}
