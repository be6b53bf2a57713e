/*
 * Sizes, fills and draws a small pop-up menu on top of what VZPopMenu supplies. getViewFrame works
 * out the frame from the titles and the point shown at, tableFrame places the rows inside it, and
 * drawRect paints the body and arrow. show removes a leftover backdrop before it calls present,
 * and dismiss runs the callback before the base class does the closing.
 */
#include "ui/controls/VZRadioSet.h"

#include <algorithm>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "ui/popups/PopMenuAnimation.h"

void VZRadioSet::initWithFrame(const kit::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  layer()->setCornerRadius(4);
  layer()->setMasksToBounds(true);
}

// Three titles give a height of 3 * 28 + 10 + 10 = 104, so a point at y 200 puts the top at 200 -
// 52 - 3 = 145.
kit::Rect VZRadioSet::getViewFrame() const {
  const double height = static_cast<double>(titleArray_.size()) * kRowHeight + 10 + kArrowHeight;
  const kit::Font font = vzfont::appFont(16);
  double width = 0;
  for (const auto& title : titleArray_) width = std::max(width, VZStringUtil::getLabelLength(title, font, 100));
  width += showsIcons() ? 45 : 10;
  width += 40;
  double x = showPoint_.x - width / 2;
  if (x < 5) x = 5;
  // The right limit is applied last and so wins over the left margin of 5. A 120-wide menu shown
  // at x 300 would run from 240 to 360, and moves to 195.
  if (x + width > kRightLimit) x = kRightLimit - width;
  return {x, showPoint_.y - height / 2 - 3, width, height};
}

kit::Rect VZRadioSet::tableFrame(const kit::Rect& f) const {
  return {10, 4, f.width() - 20, f.height()};
}

std::shared_ptr<kit::TableViewCell> VZRadioSet::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) {
    cell = kit::make<kit::TableViewCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kCellIdentifier);
  }
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  const auto row = static_cast<size_t>(ip.row);
  if (showsIcons()) cell->imageView()->setImage(kit::Image::imageNamed(imageArray_[row]));
  const auto& label = cell->textLabel();
  label->setFont(vzfont::appFont(14));
  label->setTextColor(colorWithHex(0xC0C0C0));
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setText(titleArray_[row]);
  return cell;
}

void VZRadioSet::drawRect(const kit::Rect&) {
  auto* context = kit::GraphicsContext::current();
  if (!context) return;
  const kit::Rect b = bounds();
  const double w = b.width(), h = b.height();
  context->setFillColor(kit::Color::blackColor().withAlpha(0.7));
  // The body stops 10 points short of the bottom, leaving a strip that only the arrow, 14 points
  // wide at its base, fills.
  context->fillRect({0, 0, w, h - kArrowHeight});
  kit::Path arrow;
  arrow.moveTo({w / 2 - 7, h - kArrowHeight});
  arrow.addLineTo({w / 2, h});
  arrow.addLineTo({w / 2 + 7, h - kArrowHeight});
  arrow.closeSubpath();
  context->fillPath(arrow);
}

void VZRadioSet::show() {
  auto window = kit::Window::keyWindow();
  if (!window) return;
  // A menu shown again while open leaves no second backdrop behind to swallow every tap.
  if (auto old = handerView_.lock()) old->removeFromSuperview();
  present(*window, nullptr);
}

void VZRadioSet::dismiss(bool animated) {
  if (dismissBlock_) dismissBlock_();
  VZPopMenu::dismiss(animated);
}
