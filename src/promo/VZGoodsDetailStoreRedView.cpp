/*
 * Draws a shop's red packets as a panel at the bottom of a dimmed view and passes row taps to the
 * delegate. The view needs its frame before the packets are assigned, because the panel is laid
 * out from the current bounds. Each assignment rebuilds the panel, and showing or closing only
 * attaches or detaches the view.
 */
#include "promo/VZGoodsDetailStoreRedView.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/views/Window.h"
#include "promo/VZGoodsDetailStoreRedViewDelegate.h"
#include "promo/VZRedPacketItem.h"
#include "ui/VZRoutes.h"

namespace {
constexpr double kTitleHeight = 44;
constexpr size_t kVisibleRows = 5;
}  // namespace

void VZGoodsDetailStoreRedView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color{0, 0, 0, 0.4});
}

void VZGoodsDetailStoreRedView::assigmentStoreRedViewWith(const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
  // The old panel goes first; otherwise a second assignment would stack a new one over it.
  if (panel_) panel_->removeFromSuperview();
  rows_.clear();
  const auto size = bounds().size;
  // The height follows the packets up to five rows: three give 44 + 3 * 60 = 224, and eight give
  // 44 + 5 * 60 = 344.
  const double height = kTitleHeight + kRowHeight * static_cast<double>(std::min(reds.size(), kVisibleRows));
  panel_ = kit::make<kit::View>();
  panel_->initWithFrame({0, size.height - height, size.width, height});
  panel_->setBackgroundColor(kit::Color::whiteColor());
  addSubview(panel_);

  auto title = kit::make<kit::Label>();
  title->initWithFrame({15, 0, size.width - 74, kTitleHeight});
  title->setText("店铺红包");
  title->setFont(vzfont::appFont(15));
  title->setTextColor(colorWithHex(0x333333));
  panel_->addSubview(title);
  auto close = kit::Button::buttonWithType(kit::ButtonType::Custom);
  close->setFrame({size.width - 59, 0, 44, kTitleHeight});
  close->setTitle(std::string("关闭"), kit::ControlStateNormal);
  close->setTitleColor(colorWithHex(0x999999), kit::ControlStateNormal);
  // The buttons belong to this view, so a strong capture in their actions would make a cycle and
  // keep it alive.
  auto weak = weakSelf<VZGoodsDetailStoreRedView>();
  close->addTarget(
      this,
      [weak] {
        if (auto self = weak.lock()) self->closeStoreRedView();
      },
      kit::ControlEventTouchUpInside);
  panel_->addSubview(close);

  // Packets after the fifth get no row.
  for (size_t i = 0; i < reds.size() && i < kVisibleRows; ++i) {
    const auto& red = reds[i];
    auto row = kit::Button::buttonWithType(kit::ButtonType::Custom);
    row->setFrame({0, kTitleHeight + kRowHeight * static_cast<double>(i), size.width, kRowHeight});
    // Values "5" and "100" read "5元  满100元可用"; a null packet keeps its row with both amounts
    // blank.
    const std::string text = (red ? red->red_value.value_or("") : "") + "元  满" +
                             (red ? red->red_min_order_val.value_or("") : "") + "元可用";
    row->setTitle(text, kit::ControlStateNormal);
    row->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateNormal);
    row->titleLabel()->setFont(vzfont::appFont(14));
    // The position in the assigned vector, from 0.
    const long index = static_cast<long>(i);
    row->addTarget(
        this,
        [weak, index] {
          auto self = weak.lock();
          if (!self) return;
          if (auto d = self->delegate()) d->clickGetRedWith(index);
        },
        kit::ControlEventTouchUpInside);
    panel_->addSubview(row);
    rows_.push_back(row);
  }
}

void VZGoodsDetailStoreRedView::showStoreRedView() {
  if (auto window = VZRoutes::mainWindow()) window->addSubview(self<VZGoodsDetailStoreRedView>());
}

void VZGoodsDetailStoreRedView::closeStoreRedView() {
  removeFromSuperview();
}
