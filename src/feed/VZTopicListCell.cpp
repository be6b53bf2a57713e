/*
 * Creates its views once, with empty frames, then fills them from a post and places them by hand.
 * fillTopicListCellWith stores the post and asks for a new layout; layoutSubviews reads that
 * stored post again to measure the text and the comment count. The small pictures come from a
 * nested collection view whose data source is the cell itself. The static height functions share
 * textHeight with the layout, so a change to the vertical spacing must be made in both
 * rowHeightForPost and layoutSubviews. A recycled cell has to pass through prepareForReuse before
 * the next fill.
 */
#include "feed/VZTopicListCell.h"

#include <algorithm>
#include <cfloat>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/VZInterface.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/post/VZCommentSelecedImageCell.h"

namespace {

// The frame starts empty because layoutSubviews sets the real one.
std::shared_ptr<kit::Label> label(const std::shared_ptr<kit::View>& parent) {
  auto l = kit::make<kit::Label>();
  l->initWithFrame({});
  parent->addSubview(l);
  return l;
}

// A missing post and a missing count both read "0". The label's text and its measured width both
// come from here, so they stay in step.
std::string commentText(const std::shared_ptr<VZPostDetailItem>& post) {
  if (!post || !post->comment_num) return "0";
  return std::to_string(*post->comment_num);
}

}  // namespace

void VZTopicListCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  lineView_ = vzfeed::strip(content, {}, 0xCDCDCD);

  headerImageView_ = kit::make<kit::ImageView>();
  headerImageView_->initWithFrame({});
  headerImageView_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The lambda holds a bare this, so it goes through kit::guard with a weak reference to the cell
  // instead of owning it.
  tap->initWithTarget(this, kit::guard(weakSelf<VZTopicListCell>(), [this](kit::GestureRecognizer&) { headerTap(); }));
  headerImageView_->addGestureRecognizer(tap);
  content->addSubview(headerImageView_);

  nameLabel_ = label(content);
  nameLabel_->setFont(vzfont::appFont(15));
  nameLabel_->setTextColor(colorWithHex(0xFF4770));
  titleLabel_ = label(content);
  titleLabel_->setFont(vzfont::appFont(15));
  titleLabel_->setTextColor(colorWithHex(0x3C3C3C));
  titleLabel_->setNumberOfLines(2);
  titleLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);

  flowLayout_ = kit::make<kit::CollectionViewFlowLayout>();
  flowLayout_->init();
  flowLayout_->setMinimumLineSpacing(5);
  flowLayout_->setMinimumInteritemSpacing(5);
  flowLayout_->setSectionInset({});
  flowLayout_->setItemSize({51, 51});
  showImageCV_ = kit::make<kit::CollectionView>();
  showImageCV_->initWithFrame({}, flowLayout_);
  // The pictures take no touches of their own.
  showImageCV_->setUserInteractionEnabled(false);
  showImageCV_->setClipsToBounds(true);
  showImageCV_->setBackgroundColor(kit::Color::clearColor());
  showImageCV_->setShowsHorizontalScrollIndicator(false);
  showImageCV_->setShowsVerticalScrollIndicator(false);
  // The identifier must be the one cellForItemAtIndexPath dequeues with.
  showImageCV_->registerClass<VZCommentSelecedImageCell>(kImageCellIdentifier);
  // Passed weakly because the cell owns the collection view; a strong link back would keep both
  // alive.
  showImageCV_->setDataSource(weakSelf<VZTopicListCell>());
  content->addSubview(showImageCV_);

  timeLabel_ = label(content);
  timeLabel_->setFont(vzfont::appFont(12));
  timeLabel_->setTextColor(colorWithHex(0x999999));
  commentImageView_ = kit::make<kit::ImageView>();
  commentImageView_->initWithFrame({});
  content->addSubview(commentImageView_);
  commentNumberLabel_ = label(content);
  commentNumberLabel_->setFont(vzfont::appFont(12));
  commentNumberLabel_->setTextColor(colorWithHex(0x999999));
}

// A null post is stored too, which leaves no pictures to count and no author to report, but the
// views keep what they showed.
void VZTopicListCell::fillTopicListCellWith(const std::shared_ptr<VZPostDetailItem>& post) {
  postDetailItem_ = post;
  if (!post) return;
  const auto& user = post->user_info;
  // Missing parts are written as "(null)", so an author without a picture gives the base address
  // followed by "(null)_40_40".
  const std::string url = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)") +
                          (user ? user->user_image().value_or("(null)") : std::string("(null)")) + "_40_40";
  imageWithUrlStr(headerImageView_, url, kit::Image::imageNamed("3tagBaseHeader"));
  nameLabel_->setText(user ? user->user_nick().value_or("") : "");
  timeLabel_->setText(VZTimeParser::shareInstance()->parserTime(post->create_time()));
  titleLabel_->setText(post->post_content().value_or(""));
  // Appends rather than replaces, and so relies on prepareForReuse having emptied the array.
  imageArray_.insert(imageArray_.end(), post->image_list.begin(), post->image_list.end());
  showImageCV_->reloadData();
  commentImageView_->setImage(kit::Image::imageNamed("3tag_comment"));
  commentNumberLabel_->setText(commentText(post));
  setNeedsLayout();
}

// Does nothing once the delegate is gone or without a post. The author is passed on unchecked and
// may be null.
void VZTopicListCell::headerTap() {
  if (auto d = delegate(); d && postDetailItem_) d->clickHeaderWith(postDetailItem_->user_info);
}

void VZTopicListCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  headerImageView_->setImage(nullptr);
  commentImageView_->setImage(nullptr);
  nameLabel_->setText("");
  timeLabel_->setText("");
  titleLabel_->setText("");
  commentNumberLabel_->setText("");
  // Without this, a recycled row would keep the previous post's pictures and show the strip for a
  // post that has none.
  imageArray_.clear();
}

// The 62 is the text's left edge at 53 plus 9 on the right. A measured height of 18 stays 18,
// while 36 is over 32 and becomes 38, the fixed height for two lines.
double VZTopicListCell::textHeight(const std::shared_ptr<VZPostDetailItem>& post, double width) {
  const std::string text = post ? post->post_content().value_or("") : "";
  const double h = VZStringUtil::getSizeWith(text, vzfont::appFont(15), {width - 62, FLT_MAX}).height;
  return h > 32 ? 38 : h;
}

// With a text height of 18, a row is 45 + 18 + 12 + 12 + 13 = 100 without pictures and 163 with
// them.
double VZTopicListCell::rowHeightForPost(const std::shared_ptr<VZPostDetailItem>& post, double width) {
  double h = 45 + textHeight(post, width) + 12;
  if (post && !post->image_list.empty()) h += 51 + 12;
  return h + 12 + 13;
}

void VZTopicListCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width;
  const double s = kit::Screen::main().bounds().size.width;
  lineView_->setFrame({0, 0, s, 0.5});
  headerImageView_->setFrame({9, 13, 35, 35});
  // Half of the 35 point side, which makes the avatar a circle.
  headerImageView_->layer()->setCornerRadius(17.5);
  headerImageView_->setClipsToBounds(true);
  headerImageView_->layer()->setBorderWidth(0.5);
  headerImageView_->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  nameLabel_->setFrame({53, 20, w - 73, 15});
  // Measured with the cell's own width, while the topic page computes row heights with the
  // screen's width; the two agree when the cell is as wide as the screen.
  const double ht = textHeight(postDetailItem_, w);
  titleLabel_->setFrame({53, 45, w - 62, ht});
  double y = 45 + ht;
  if (!imageArray_.empty()) {
    showImageCV_->setHidden(false);
    // 219 is four items of 51 plus three gaps of 5.
    showImageCV_->setFrame({53, y + 12, 219, 51});
    y += 12 + 51;
  } else {
    showImageCV_->setHidden(true);
  }
  timeLabel_->setFrame({53, y + 12, 150, 12});
  const std::string count = commentText(postDetailItem_);
  const double wc = VZStringUtil::getSizeWith(count, vzfont::appFont(12), {FLT_MAX, 10}).width;
  // Laid out from the right screen edge: 15 margin, the count, a gap of 4, the 11 wide icon. On a
  // 375 wide screen with a count 10 wide, the icon starts at 335 and the count at 350.
  commentImageView_->setFrame({s - 15 - 4 - wc - 11, y + 12, 11, 12});
  commentNumberLabel_->setFrame({s - 15 - wc, y + 12, wc, 12});
}

// Counts the post's own list, not imageArray_; a post with six pictures shows four.
int64_t VZTopicListCell::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  const auto n = postDetailItem_ ? postDetailItem_->image_list.size() : 0;
  return static_cast<int64_t>(std::min<std::size_t>(n, 4));
}

std::shared_ptr<kit::CollectionViewCell> VZTopicListCell::cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                                 const kit::IndexPath& ip) {
  // The cast gives null when the dequeued cell is of another class, and that null is returned.
  auto cell = std::dynamic_pointer_cast<VZCommentSelecedImageCell>(
      cv.dequeueReusableCellWithReuseIdentifier(kImageCellIdentifier, ip));
  if (cell && postDetailItem_ && ip.row < static_cast<int64_t>(postDetailItem_->image_list.size()))
    cell->fillCollectionCellWith(postDetailItem_->image_list[static_cast<std::size_t>(ip.row)]);
  return cell;
}
