#include "ui/popups/VZpopView.h"

#include <algorithm>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "ui/lists/VZStoreMoreInfoCell.h"
#include "ui/popups/PopMenuAnimation.h"

namespace {
const kit::Font kTitleFont = vzfont::appFont(14);
}

void VZpopView::initWithFrame(const kit::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
}

void VZpopView::initWithPoint(kit::Point point, std::vector<std::string> titles, std::vector<std::string> images) {
  initWithFrame({});
  showPoint_ = point;
  titleArray_ = std::move(titles);
  imageArray_ = std::move(images);
  setClipsToBounds(true);
  setFrame(getViewFrame());
  addSubview(tableView());
}

kit::Rect VZpopView::getViewFrame() const {
  const double height = static_cast<double>(titleArray_.size()) * kRowHeight + 2 + kArrowHeight;
  double width = 0;
  for (const auto& title : titleArray_)
    width = std::max(width, VZStringUtil::getSizeWith(title, kTitleFont, {300, 100}).width);
  width += showsIcons() ? 46 : 10;
  width += 15;
  const double screenWidth = kit::Screen::main().bounds().width();
  double x = showPoint_.x - width / 2;
  if (x < 5) x = 5;
  if (x + width > screenWidth - 5) x = screenWidth - 5 - width;
  return {x, showPoint_.y, width, height};
}

const std::shared_ptr<kit::TableView>& VZpopView::tableView() {
  if (!tableView_) {
    const kit::Rect f = frame();
    tableView_ =
        popmenu::makeRowsTable({0, kArrowHeight, f.width(), f.height() - kArrowHeight}, kRowHeight, self<VZpopView>());
  }
  return tableView_;
}

int64_t VZpopView::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(titleArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZpopView::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  auto cell = std::dynamic_pointer_cast<VZStoreMoreInfoCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = kit::make<VZStoreMoreInfoCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kCellIdentifier);
  }
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  const auto row = static_cast<size_t>(ip.row);
  if (showsIcons()) cell->leftIcon()->setImage(kit::Image::imageNamed(imageArray_[row]));
  cell->contentLabel()->setText(titleArray_[row]);
  cell->lineView()->setHidden(row + 1 == titleArray_.size());
  return cell;
}

void VZpopView::willDisplayCell(kit::TableView&, kit::TableViewCell& cell, const kit::IndexPath&) {
  cell.setBackgroundColor(kit::Color::clearColor());
}

void VZpopView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  table.deselectRowAtIndexPath(ip, false);
  auto keep = self<VZpopView>();
  if (selectRowAtIndex_) selectRowAtIndex_(ip.row);
  dismiss(true);
}

void VZpopView::drawRect(const kit::Rect&) {
  auto* context = kit::GraphicsContext::current();
  auto path = kit::Bundle::main().pathForResource("3tag_shre_bg@2x", "png");
  if (!context || !path) return;
  auto bubble = kit::Image::imageWithContentsOfFile(*path);
  if (!bubble) return;
  auto stretched = bubble->resizableImageWithCapInsets({50, 10, 10, 40}, kit::ImageResizingMode::Stretch);
  context->drawImage(*stretched, bounds());
}

void VZpopView::show() {
  if (animating_) return;
  auto window = kit::Window::keyWindow();
  if (!window) return;
  animating_ = true;
  auto weak = weakSelf<VZpopView>();
  auto backdrop = popmenu::makeBackdrop([weak] {
    if (auto self = weak.lock()) self->dismiss();
  });
  handerView_ = backdrop;
  backdrop->addSubview(self<VZpopView>());
  window->addSubview(backdrop);
  popmenu::growOutOfPoint(*this, *backdrop, showPoint_, getViewFrame(), [weak] {
    if (auto self = weak.lock()) self->animating_ = false;
  });
}

void VZpopView::dismiss() {
  dismiss(true);
}

void VZpopView::dismiss(bool animated) {
  if (animating_) return;
  popmenu::close(*this, handerView_.lock(), animated);
}
