/*
 * Lays out a comment list as table rows and supplies their count, heights and cells. The functions
 * keep no state and share one set of cases: an empty list is a single row, rows below kShownFloors
 * are comments, and the row at kShownFloors leads on to the rest. A change to one case has to be
 * made in each function, or the table's count, heights and cells stop matching.
 */
#include "post/comments/VZCommentFloors.h"

#include <algorithm>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/post/VZCommentFirstLevelCell.h"
#include "ui/post/VZNewDetailCommentCell.h"

namespace vzcommentfloors {

int64_t rowCount(const Comments& comments) {
  if (comments.empty()) return 1;
  // The extra row exists only past ten comments: 10 comments give min(10, 11) = 10 rows, while 11
  // or 25 comments both give 11.
  return static_cast<int64_t>(std::min(comments.size(), kShownFloors + 1));
}

double rowHeight(const Comments& comments, size_t row, double width, const Look& look) {
  if (comments.empty()) return look.emptyHeight;
  if (row >= kShownFloors) return kMoreRowHeight;
  if (row >= comments.size()) return 0;
  return VZCommentFirstLevelCell::rowHeight(comments[row], width);
}

double blockHeight(const Comments& comments, double width, const Look& look) {
  if (comments.empty()) return look.emptyHeight;
  double total = 0;
  for (size_t i = 0; i < std::min(comments.size(), kShownFloors); ++i) total += rowHeight(comments, i, width, look);
  // Mirrors rowCount: 12 comments add ten floor heights and then 44, 10 comments add the floor
  // heights alone.
  if (comments.size() > kShownFloors) total += kMoreRowHeight;
  return total;
}

std::shared_ptr<kit::TableViewCell> cell(kit::TableView& table, int64_t row, const Comments& comments, double width,
                                         const Look& look, std::weak_ptr<VZCommentFirstLevelCellDelegate> delegate) {
  if (comments.empty()) {
    auto cell = table.dequeueReusableCellWithIdentifier(look.emptyIdentifier);
    // The rule and the label are added only while making the cell, so a reused one does not
    // collect second copies.
    if (!cell) {
      cell = kit::make<kit::TableViewCell>();
      cell->initWithStyle(kit::TableViewCellStyle::Default, look.emptyIdentifier);
      auto line = vzfeed::child<kit::ImageView>(cell->contentView(), {15, 0, width - 15, 1});
      line->setImage(resourceImage(look.emptyRule, "png"));
      auto label = vzfeed::label(cell->contentView(), {0, 0, width, look.emptyHeight}, look.emptyFontSize, 0xACACAC);
      label->setText("还没有人评论哦,快来评论吧!~");
      label->setTextAlignment(kit::TextAlignment::Center);
    }
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    return cell;
  }
  if (row >= static_cast<int64_t>(kShownFloors)) {
    auto cell =
        std::dynamic_pointer_cast<VZNewDetailCommentCell>(table.dequeueReusableCellWithIdentifier(look.moreIdentifier));
    if (!cell) {
      cell = kit::make<VZNewDetailCommentCell>();
      cell->initWithStyle(kit::TableViewCellStyle::Default, look.moreIdentifier);
    }
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    return cell;
  }
  auto cell =
      std::dynamic_pointer_cast<VZCommentFirstLevelCell>(table.dequeueReusableCellWithIdentifier(look.floorIdentifier));
  if (!cell) {
    cell = kit::make<VZCommentFirstLevelCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, look.floorIdentifier);
  }
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  // Set on reused cells too, since one may still carry the delegate of an earlier use.
  cell->setDelegate(std::move(delegate));
  if (vzindex::within(comments, row)) cell->fillCellWith(comments[static_cast<size_t>(row)]);
  return cell;
}

}  // namespace vzcommentfloors
