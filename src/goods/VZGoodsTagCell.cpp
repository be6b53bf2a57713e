/*
 * Builds a table row with a caption at the left and a strip of tag chips that scrolls sideways in
 * the remaining width. The two views are created at initialisation, which must come before layout
 * and filling, since both use them unchecked. Layout places them for the current row size, and a
 * flag keeps the chips of the first fill for the cell's whole life.
 */
#include "goods/VZGoodsTagCell.h"

#include <cmath>
#include <random>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "goods/VZGoodsDetailLayout.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"

using namespace vzgoodsdetail;

namespace {
constexpr double kChipHeight = 22;
constexpr int64_t kTitleColours[] = {0xFF4770, 0xFF9400, 0x53A43C};
}  // namespace

void VZGoodsTagCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const std::string caption = "标签：";
  titleLabel_ = label({15, 0, std::ceil(textWidth(caption, vzfont::appFont(13), 15)), 15}, vzfont::appFont(13),
                      0x666666, caption);
  contentView()->addSubview(titleLabel_);
  tagScrollView_ = kit::make<kit::ScrollView>();
  // The width is 0 only until layoutSubviews gives the strip its real frame.
  tagScrollView_->initWithFrame({0, 0, 0, 24});
  tagScrollView_->setAlwaysBounceVertical(false);
  tagScrollView_->setAlwaysBounceHorizontal(true);
  tagScrollView_->setShowsHorizontalScrollIndicator(false);
  tagScrollView_->setShowsVerticalScrollIndicator(false);
  tagScrollView_->setBackgroundColor(kit::Color::clearColor());
  contentView()->addSubview(tagScrollView_);
}

void VZGoodsTagCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const auto bounds = contentView()->bounds();
  auto caption = titleLabel_->frame();
  caption.origin.y = (bounds.size.height - caption.size.height) / 2;
  titleLabel_->setFrame(caption);
  const double x = caption.maxX() + 5;
  // With a caption ending at 55 in a row 320 wide, x is 60 and the strip gets 320 - 15 - 60 = 245.
  // The lower bound of 0 prevents a negative width in a very narrow row.
  tagScrollView_->setFrame({x, (bounds.size.height - 24) / 2, std::max(0.0, bounds.size.width - 15 - x), 24});
}

void VZGoodsTagCell::assigmentGoodsTagCellWith(const std::shared_ptr<VZSubscribeListItem>& item) {
  if (isLoadTag_) return;
  isLoadTag_ = true;
  if (!item || !item->goods_info) return;
  static std::minstd_rand random(std::random_device{}());
  double x = 0;
  for (const auto& tag : item->goods_info->sort_list) {
    x += 5;
    const auto r = static_cast<size_t>(random() % 3);
    auto chip = kit::Button::buttonWithType(kit::ButtonType::Custom);
    chip->setTitle(tag, kit::ControlStateNormal);
    chip->titleLabel()->setFont(vzfont::appFont(12));
    chip->setTitleColor(colorWithHex(kTitleColours[r]), kit::ControlStateNormal);
    // The same r picks colour and picture, so they stay paired: r = 1 gives 0xFF9400 and
    // "3tagTagBack2". The unnumbered picture is used if that one cannot be loaded.
    auto back = kit::Image::imageNamed("3tagTagBack" + std::to_string(r + 1));
    if (!back) back = kit::Image::imageNamed("3tagTagBack");
    chip->setBackgroundImage(back, kit::ControlStateNormal);
    const double width = std::ceil(textWidth(tag, kit::Font::system(12), kChipHeight)) + 15;
    // A top of 1 centres the 22-high chip in the 24-high strip.
    chip->setFrame({x, 1, width, kChipHeight});
    chip->setBackgroundColor(kit::Color::clearColor());
    tagScrollView_->addSubview(chip);
    x += width;
  }
  tagScrollView_->setContentSize({x, kChipHeight});
}
