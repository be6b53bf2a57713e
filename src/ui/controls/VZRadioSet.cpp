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

void VZRadioSet::initWithPoint(kit::Point point, std::vector<std::string> titles, std::vector<std::string> images) {
  initWithFrame({});
  showPoint_ = point;
  titleArray_ = std::move(titles);
  imageArray_ = std::move(images);
  setFrame(getViewFrame());
  addSubview(tableView());
}

kit::Rect VZRadioSet::getViewFrame() const {
  const double height = static_cast<double>(titleArray_.size()) * kRowHeight + 10 + kArrowHeight;
  const kit::Font font = vzfont::appFont(16);
  double width = 0;
  for (const auto& title : titleArray_) width = std::max(width, VZStringUtil::getLabelLength(title, font, 100));
  width += showsIcons() ? 45 : 10;
  width += 40;
  double x = showPoint_.x - width / 2;
  if (x < 5) x = 5;
  if (x + width > kRightLimit) x = kRightLimit - width;
  return {x, showPoint_.y - height / 2 - 3, width, height};
}

const std::shared_ptr<kit::TableView>& VZRadioSet::tableView() {
  if (!tableView_) {
    const kit::Rect f = frame();
    tableView_ = popmenu::makeRowsTable({10, 4, f.width() - 20, f.height()}, kRowHeight, self<VZRadioSet>());
  }
  return tableView_;
}

int64_t VZRadioSet::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(titleArray_.size());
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

void VZRadioSet::willDisplayCell(kit::TableView&, kit::TableViewCell& cell, const kit::IndexPath&) {
  cell.setBackgroundColor(kit::Color::clearColor());
}

void VZRadioSet::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  table.deselectRowAtIndexPath(ip, false);
  auto keep = self<VZRadioSet>();
  if (selectRowAtIndex_) selectRowAtIndex_(ip.row);
  dismiss(true);
}

void VZRadioSet::drawRect(const kit::Rect&) {
  auto* context = kit::GraphicsContext::current();
  if (!context) return;
  const kit::Rect b = bounds();
  const double w = b.width(), h = b.height();
  context->setFillColor(kit::Color::blackColor().withAlpha(0.7));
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
  auto weak = weakSelf<VZRadioSet>();
  auto backdrop = popmenu::makeBackdrop([weak] {
    if (auto self = weak.lock()) self->dismiss();
  });
  handerView_ = backdrop;
  backdrop->addSubview(self<VZRadioSet>());
  window->addSubview(backdrop);
  popmenu::growOutOfPoint(*this, *backdrop, showPoint_, getViewFrame(), nullptr);
}

void VZRadioSet::dismiss() {
  dismiss(true);
}

void VZRadioSet::dismiss(bool animated) {
  if (dismissBlock_) dismissBlock_();
  popmenu::close(*this, handerView_.lock(), animated);
}
