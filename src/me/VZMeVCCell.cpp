/*
 * Builds a reusable list row of six views and fills it from a table keyed by section and row. The
 * views are made once, when the cell is initialised. A later fill changes texts, pictures and
 * hidden flags, notes the size of the badge and asks for a new layout. The measuring is left to
 * the layout pass, because the title's width and the badge's size depend on what was filled in
 * last.
 */
#include "me/VZMeVCCell.h"

#include <cfloat>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/views/Layer.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

struct Row {
  int64_t section;
  int64_t row;  // -1: any row of the section
  const char* icon;
  const char* title;
};
// Sections 0 and 5 carry -1, so their entry serves whatever row number comes in; the others need
// the exact pair. No two entries overlap, and they must not: the lookup runs to the end of the
// table, so a later match would replace an earlier one.
const Row kRows[] = {
    {0, -1, "balance_logo", "我的余额"},    {1, 0, "3tagMeMessage", "我的消息"},
    {1, 1, "3tagMeMyShop", "我的店铺"},     {2, 0, "3tagMeMyOrder", "我的预约"},
    {2, 1, "3tagMeMyGroupBuy", "我的团购"}, {3, 0, "3tagMeMyTicket", "我的团购券"},
    {3, 1, "3tagMeMyRed", "我的红包"},      {4, 0, "3tagMeMyShow", "我的秀"},
    {4, 1, "3tagMeMyAlbum", "我的收藏"},    {5, -1, "balance_recommend", "推荐有奖"},
};

}  // namespace

void VZMeVCCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setUpMeCell();
}

void VZMeVCCell::setUpMeCell() {
  const auto& content = contentView();
  leftIcon_ = vzfeed::child<kit::ImageView>(content);
  leftIcon_->setContentMode(kit::ContentMode::ScaleToFill);
  titleLabel_ = vzfeed::label(content, {}, 14, 0x333333);
  titleLabel_->setTextAlignment(kit::TextAlignment::Left);
  contentLabel_ = vzfeed::label(content, {}, 13, 0x666666);
  rightLabel_ = vzfeed::label(content, {}, 12, 0x999999);
  rightLabel_->setTextAlignment(kit::TextAlignment::Right);
  alterNumberLabel_ = vzfeed::child<kit::Label>(content);
  alterNumberLabel_->setTextColor(kit::Color::whiteColor());
  alterNumberLabel_->setFont(kit::Font::system(11));
  alterNumberLabel_->setBackgroundColor(colorWithHex(0xE50202));
  // Half of the unread badge's 16 points, which turns it into a circle; the clipping below makes
  // the red background follow the curve.
  alterNumberLabel_->layer()->setCornerRadius(8);
  alterNumberLabel_->setClipsToBounds(true);
  alterNumberLabel_->setTextAlignment(kit::TextAlignment::Center);
  rightArrowImageView_ = vzfeed::child<kit::ImageView>(content);
  rightArrowImageView_->setImage(vzscreenscale::scaledResource("3tagMeRightArrow"));
}

void VZMeVCCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const auto b = contentView()->bounds();
  const double w = b.size.width;
  const double mid = b.size.height / 2;
  leftIcon_->setFrame({15, mid - 9.5, 19, 19});
  const double arrowX = w - 10 - 20;
  rightArrowImageView_->setFrame({arrowX, mid - 10, 20, 20});
  // The boxes overlap. At a width of 320 the arrow starts at 290, this label runs from 203 to 303,
  // and the content label ends at 223.
  rightLabel_->setFrame({arrowX + 13 - 100, mid - 6.5, 100, 13});
  const double titleWidth =
      VZStringUtil::getSizeWith(titleLabel_->text(), vzfont::appFont(14), {FLT_MAX, 15}).width + 5;
  // Has to be placed before the content label, which starts 2 points after the title's right edge.
  titleLabel_->setFrame({45, mid - 7.5, titleWidth, 15});
  const double contentX = titleLabel_->frame().maxX() + 2;
  contentLabel_->setFrame({contentX, mid - 7, rightLabel_->frame().x() + 20 - contentX, 14});
  // The right edge stays 5.5 points left of the arrow and the badge grows to the left: at a width
  // of 320 the 29 point tag starts at 255.5, the 16 point badge at 268.5.
  alterNumberLabel_->setFrame(
      {arrowX - 5.5 - badgeSize_.width, mid - badgeSize_.height / 2, badgeSize_.width, badgeSize_.height});
}

std::string VZMeVCCell::balanceText(std::optional<int64_t> fen) {
  return "(￥" + vzmoney::yuanText(fen.value_or(0)) + ")";
}

void VZMeVCCell::assigmentMeCellWith(const std::shared_ptr<VZUserInfoItem>& user, const kit::IndexPath& indexPath,
                                     std::optional<int64_t> balance) {
  // A reused cell may still show the extras of its former row, so both are hidden before the
  // branches below bring back what the new row needs.
  alterNumberLabel_->setHidden(true);
  contentLabel_->setHidden(true);
  const Row* row = nullptr;
  for (const auto& r : kRows) {
    if (r.section == indexPath.section && (r.row < 0 || r.row == indexPath.row)) row = &r;
  }
  if (!row) return;
  leftIcon_->setImage(vzscreenscale::scaledResource(row->icon));
  titleLabel_->setText(row->title);
  if (indexPath.section == 0) {
    contentLabel_->setHidden(false);
    alterNumberLabel_->setHidden(false);
    contentLabel_->setText(balanceText(balance));
    alterNumberLabel_->setText("NEW");
    alterNumberLabel_->setFont(kit::Font::boldSystem(9));
    badgeSize_ = {29, 15};
  } else if (indexPath.section == 1 && indexPath.row == 0) {
    // Undoes the bold 9 point font that a balance row may have left on this cell. The badge stays
    // hidden here.
    alterNumberLabel_->setFont(kit::Font::system(11));
    badgeSize_ = {16, 16};
  } else if (indexPath.section == 4 && indexPath.row == 0) {
    contentLabel_->setHidden(false);
    const auto& posts = user ? user->post_num : std::nullopt;
    contentLabel_->setText(posts ? "(" + std::to_string(*posts) + ")" : "(0)");
  }
  // The title's width and the badge's size may have changed, so the old frames no longer fit.
  setNeedsLayout();
}
