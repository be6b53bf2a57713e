/*
 * Shows the business districts of a goods' shop in a table row and computes the height that row
 * needs. The same joinedAreas text feeds both the label and the height, so a screen must pass one
 * expanded flag to both. Filling only sets texts and the arrow; frames follow in layoutSubviews. A
 * tap on the arrow goes to the delegate, and the row changes when the screen fills it again.
 */
#include "goods/VZGoodsDetailTradAreaCell.h"

#include "foundation/views/VZFont.h"
#include "goods/VZGoodsDetailLayout.h"
#include "goods/VZGoodsDetailTradAreaCellDelegate.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZMantleStoreItem.h"

using namespace vzgoodsdetail;

namespace {

constexpr const char* kCaption = "服务商圈：";

// Returns a pointer into the item's own list, valid only while the item lives, or null when the
// shop or its extra info is missing.
const std::vector<std::string>* areasOf(const std::shared_ptr<VZSubscribeListItem>& item) {
  if (!item || !item->store_info || !item->store_info->extinfo) return nullptr;
  return &item->store_info->extinfo->store_business_district;
}

size_t areaCount(const std::shared_ptr<VZSubscribeListItem>& item) {
  const auto* areas = areasOf(item);
  return areas ? areas->size() : 0;
}

double captionWidth() {
  return textWidth(kCaption, vzfont::appFont(12), 15) + 5;
}

}  // namespace

std::string VZGoodsDetailTradAreaCell::joinedAreas(const std::shared_ptr<VZSubscribeListItem>& item, bool isMore) {
  const auto* areas = areasOf(item);
  std::string text;
  if (!areas) return text;
  // With 12 districts the collapsed text stops after the tenth and the expanded one has all 12.
  const size_t limit = isMore ? areas->size() : std::min(areas->size(), kCollapsedCount);
  for (size_t i = 0; i < limit; ++i) text += (i == 0 ? "" : ",  ") + (*areas)[i];
  return text;
}

double VZGoodsDetailTradAreaCell::getTradAreaHeightWith(const std::shared_ptr<VZSubscribeListItem>& item, bool isMore) {
  // The label starts at 34 plus the caption width and stops 15 short of the edge, so on a
  // screen-wide cell it is 49 plus the caption narrower than the screen. Measuring with 50 is one
  // point stricter.
  const double h = textHeight(joinedAreas(item, isMore), vzfont::appFont(13), screenWidth() - captionWidth() - 50);
  // The 30 covers the 11 points above the text and the space below. The extra 20 makes room for
  // the arrow, which ends 11 + 5 + 30 = 46 points beyond the text height, within the 50 reserved.
  return 30 + h + (areaCount(item) > kCollapsedCount ? 20 : 0);
}

void VZGoodsDetailTradAreaCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  addressIcon_ = kit::make<kit::ImageView>();
  addressIcon_->initWithFrame({15, 11, 14, 12});
  contentView()->addSubview(addressIcon_);
  tipLabel_ = label({0, 11, 0, 15}, vzfont::appFont(13), 0x666666);
  contentView()->addSubview(tipLabel_);
  areaLabel_ = label({0, 11, 0, 0}, vzfont::appFont(13), 0x666666);
  areaLabel_->setNumberOfLines(0);
  areaLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  areaLabel_->setBackgroundColor(kit::Color::whiteColor());
  contentView()->addSubview(areaLabel_);
  moreButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  auto weak = weakSelf<VZGoodsDetailTradAreaCell>();
  moreButton_->addTarget(
      this,
      [weak] {
        if (auto self = weak.lock()) self->showMoreArea();
      },
      kit::ControlEventTouchUpInside);
  addSubview(moreButton_);
  makeContraints();
  // Registers the cell with the shared location model through a weak reference, so this call does
  // not pass it ownership of the cell.
  VZLocationModel::shareIntance()->startMALocation(weakSelf<VZGoodsDetailTradAreaCell>());
}

void VZGoodsDetailTradAreaCell::makeContraints() {
  captionWidth_ = captionWidth();
}

// Works from left to right and then down: caption after the icon, names after the caption, arrow
// under the names. The width is clamped at zero for a cell too narrow for its caption.
void VZGoodsDetailTradAreaCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width;
  tipLabel_->setFrame({addressIcon_->frame().maxX() + 5, 11, captionWidth_, 15});
  const double x = tipLabel_->frame().maxX();
  const double width = std::max(0.0, w - 15 - x);
  areaLabel_->setFrame({x, 11, width, textHeight(areaLabel_->text(), vzfont::appFont(13), width)});
  moreButton_->setFrame({(w - 40) / 2, areaLabel_->frame().maxY() + 5, 40, 30});
}

void VZGoodsDetailTradAreaCell::assigmentTradAreaCell(const std::shared_ptr<VZSubscribeListItem>& item,
                                                      bool isShowMore) {
  addressIcon_->setImage(kit::Image::imageNamed("order_trad_area"));
  tipLabel_->setText(kCaption);
  areaLabel_->setText(joinedAreas(item, isShowMore));
  if (areaCount(item) > kCollapsedCount) {
    moreImageName_ = isShowMore ? "arrowUp" : "citySelectV";
    moreButton_->setHidden(false);
    moreButton_->setImage(kit::Image::imageNamed(moreImageName_), kit::ControlStateNormal);
    moreButton_->setAccessibilityLabel(isShowMore ? "收起" : "查看更多");
  } else {
    moreImageName_.clear();
    moreButton_->setHidden(true);
  }
  // The names' height and the arrow's position depend on the new text, so the frames must be
  // computed again.
  setNeedsLayout();
}

// Leaves the row as it is; the delegate decides whether to switch the flag and refill.
void VZGoodsDetailTradAreaCell::showMoreArea() {
  if (auto d = delegate()) d->clickMoreArea();
}
