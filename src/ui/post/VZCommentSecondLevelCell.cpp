/*
 * Builds, measures and lays out one reply row. The static functions make the text and compute the
 * row height from the record alone, so a table can size the row before a cell exists. A cell is
 * set up by initWithStyle, then filled; filling stores the reply, which the picture grid's data
 * source methods and layoutSubviews read back later. replyRowHeight and layoutSubviews repeat the
 * same margins, so a change to one has to be matched in the other.
 */
#include "ui/post/VZCommentSecondLevelCell.h"

#include <cfloat>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/text/AttributedString.h"
#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostCommentItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/post/VZCommentSelecedImageCell.h"

namespace {

// A missing user and a missing nick both become an empty string. replyLine and colouredReplyLine
// share this rule, which keeps the coloured ranges in step with the text.
std::string nick(const std::shared_ptr<VZUserInfoItem>& user) {
  return user ? user->user_nick().value_or("") : "";
}

// A count above zero also proves that comment_info and image_list are non-null; the grid methods
// dereference both on the strength of it.
size_t pictureCount(const VZCommentChildrenItem& reply) {
  return reply.comment_info && reply.comment_info->image_list ? reply.comment_info->image_list->size() : 0;
}

// 61 is a 56-point item plus 5 points of line spacing or section inset, matching the flow layout
// set in initWithStyle: two rows take 56 + 5 + 56 + 5 = 122.
double gridHeight(size_t pictures) {
  return static_cast<double>(VZStringUtil::getHangNumberWith(static_cast<int64_t>(pictures))) * 61;
}

double lineHeight(const std::string& text, double width) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(14), {width, DBL_MAX}).height;
}

}  // namespace

std::string VZCommentSecondLevelCell::replyLine(const VZCommentChildrenItem& reply) {
  const std::string text = reply.comment_info ? reply.comment_info->comment_content.value_or("") : "";
  return nick(reply.user_info) + "回复" + nick(reply.discuss_user_info) + " ：" + text;
}

// Ranges are counted with kit::text::length, not in bytes, and "回复" counts as 2. With writer
// "Ann", answered "Bob" and text "hi" the runs are {0, 3}, {3, 2}, {5, 3} and {8, 4}, the last
// covering " ：hi". Changing the format in replyLine means changing these offsets too.
kit::AttributedString VZCommentSecondLevelCell::colouredReplyLine(const VZCommentChildrenItem& reply) {
  kit::AttributedString line(replyLine(reply));
  const int64_t writer = kit::text::length(nick(reply.user_info));
  const int64_t answered = kit::text::length(nick(reply.discuss_user_info));
  const auto accent = colorWithHex(0xFF4770), grey = colorWithHex(0x797878);
  line.addAttributes({.foregroundColor = accent}, {0, writer});
  line.addAttributes({.foregroundColor = grey}, {writer, 2});
  line.addAttributes({.foregroundColor = accent}, {writer + 2, answered});
  line.addAttributes({.foregroundColor = grey}, {writer + 2 + answered, line.length() - writer - 2 - answered});
  return line;
}

double VZCommentSecondLevelCell::replyRowHeight(const std::shared_ptr<VZCommentChildrenItem>& reply, double width) {
  if (!reply) return 0;
  const size_t pictures = pictureCount(*reply);
  return lineHeight(replyLine(*reply), width) + 10 + 10 + (pictures > 0 ? gridHeight(pictures) + 10 : 15);
}

kit::ImagePtr VZCommentSecondLevelCell::separatorImage() {
  auto line = resourceImage("3tagbaseLine@2x", "png");
  return line ? line->resizableImageWithCapInsets({20, 0, 1, 1}, kit::ImageResizingMode::Stretch) : nullptr;
}

void VZCommentSecondLevelCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  fengeImageView_ = vzfeed::child<kit::ImageView>(content);
  replyOfContentLable_ = vzfeed::child<kit::Label>(content);
  replyOfContentLable_->setFont(vzfont::appFont(14));
  replyOfContentLable_->setNumberOfLines(0);
  replyOfContentLable_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  replyOfContentLable_->setTextAlignment(kit::TextAlignment::Left);
  replyOfContentLable_->setBackgroundColor(kit::Color::clearColor());
  replyTimeLabel_ = vzfeed::label(content, {}, 11, 0x999999);
  replyTimeLabel_->setTextAlignment(kit::TextAlignment::Left);

  // Three items across need 5 + 3 × 56 + 2 × 5 + 5 = 188 points, the grid width that
  // layoutSubviews sets; changing the item size, spacing or insets affects that width and
  // gridHeight.
  layout_ = kit::make<kit::CollectionViewFlowLayout>();
  layout_->init();
  layout_->setItemSize({56, 56});
  layout_->setMinimumLineSpacing(5);
  layout_->setMinimumInteritemSpacing(5);
  layout_->setSectionInset({0, 5, 5, 5});
  imageCollecView_ = kit::make<kit::CollectionView>();
  imageCollecView_->initWithFrame({}, layout_);
  imageCollecView_->setBackgroundColor(kit::Color::clearColor());
  // The grid is given the height of all its rows, so it has nothing to scroll and leaves dragging
  // to the surrounding table.
  imageCollecView_->setScrollEnabled(false);
  imageCollecView_->setShowsHorizontalScrollIndicator(false);
  imageCollecView_->setShowsVerticalScrollIndicator(false);
  imageCollecView_->registerClass<VZCommentSelecedImageCell>(kImageIdentifier);
  imageCollecView_->setDataSource(weakSelf<VZCommentSecondLevelCell>());
  imageCollecView_->setDelegate(weakSelf<VZCommentSecondLevelCell>());
  addSubview(imageCollecView_);
}

void VZCommentSecondLevelCell::fillSecondCellWith(const std::shared_ptr<VZCommentChildrenItem>& reply) {
  // Stored before reloadData, because the data source methods take their count and pictures from
  // childItem_.
  childItem_ = reply;
  if (!reply) return;
  replyOfContentLable_->setText(replyLine(*reply));
  replyOfContentLable_->setAttributedText(colouredReplyLine(*reply));
  replyTimeLabel_->setText(
      VZTimeParser::shareInstance()->parserTime(reply->comment_info ? reply->comment_info->update_time : std::nullopt));
  fengeImageView_->setImage(separatorImage());
  imageCollecView_->reloadData();
  setNeedsLayout();
}

void VZCommentSecondLevelCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  replyOfContentLable_->setText("");
  replyTimeLabel_->setText("");
  fengeImageView_->setImage(nullptr);
  // With no reply held, the grid reports zero items and a tap on it does nothing until the next
  // fill.
  childItem_ = nullptr;
}

void VZCommentSecondLevelCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const auto size = bounds().size;
  // The text is measured at the label's own width, 5 less than the cell's, so the wrapped lines
  // fit the frame set next.
  const double lh = lineHeight(replyOfContentLable_->text(), size.width - 5);
  replyOfContentLable_->setFrame({5, 10, size.width - 5, lh});
  const size_t pictures = childItem_ ? pictureCount(*childItem_) : 0;
  const double gh = pictures > 0 ? gridHeight(pictures) : 0;
  imageCollecView_->setFrame({0, 10 + lh + 10, 188, gh});
  const double tw = VZStringUtil::getSizeWith(replyTimeLabel_->text(), vzfont::appFont(11), {DBL_MAX, 10}).width;
  // With pictures the time ends 5 above the grid's bottom, level with the last thumbnails; without
  // them it starts 5 below the text. Either way the row height from replyRowHeight leaves room
  // beneath it.
  const double ty = pictures > 0 ? 10 + lh + 10 + gh - 15 : 10 + lh + 5;
  replyTimeLabel_->setFrame({size.width - tw - 6, ty, tw, 10});
  fengeImageView_->setFrame({5, size.height - 1, size.width - 5, 1});
}

int64_t VZCommentSecondLevelCell::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  return static_cast<int64_t>(childItem_ ? pictureCount(*childItem_) : 0);
}

std::shared_ptr<kit::CollectionViewCell> VZCommentSecondLevelCell::cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                                          const kit::IndexPath& ip) {
  auto cell = std::dynamic_pointer_cast<VZCommentSelecedImageCell>(
      cv.dequeueReusableCellWithReuseIdentifier(kImageIdentifier, ip));
  if (!cell) return cell;
  cell->setBackgroundColor(kit::Color::clearColor());
  const size_t i = static_cast<size_t>(ip.row);
  // The index is checked again against the current reply; an item out of range is returned without
  // a picture.
  if (childItem_ && i < pictureCount(*childItem_))
    cell->fillCollectionCellWith((*childItem_->comment_info->image_list)[i]);
  return cell;
}

void VZCommentSecondLevelCell::didSelectItemAtIndexPath(kit::CollectionView& cv, const kit::IndexPath& ip) {
  if (!childItem_ || pictureCount(*childItem_) == 0) return;
  VZCommentSelecedImageCell::showPhotoBrowser(*childItem_->comment_info->image_list, cv, static_cast<size_t>(ip.row),
                                              *this);
}
