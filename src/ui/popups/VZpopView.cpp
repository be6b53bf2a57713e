#include "ui/popups/VZpopView.h"

#include <algorithm>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZCells.h"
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
  setClipsToBounds(true);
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

kit::Rect VZpopView::tableFrame(const kit::Rect& f) const {
  return {0, kArrowHeight, f.width(), f.height() - kArrowHeight};
}

std::shared_ptr<kit::TableViewCell> VZpopView::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZStoreMoreInfoCell>(table, kCellIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  const auto row = static_cast<size_t>(ip.row);
  if (showsIcons()) cell->leftIcon()->setImage(kit::Image::imageNamed(imageArray_[row]));
  cell->contentLabel()->setText(titleArray_[row]);
  cell->lineView()->setHidden(row + 1 == titleArray_.size());
  return cell;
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
  present(*window, [weak] {
    if (auto self = weak.lock()) self->animating_ = false;
  });
}

void VZpopView::dismiss(bool animated) {
  if (animating_) return;
  VZPopMenu::dismiss(animated);
}
