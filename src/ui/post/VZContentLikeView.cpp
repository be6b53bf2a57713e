/*
 * Draws a post's like and comment counts with a strip of liker avatars between them. The owner
 * sets the two counts, then fillLikeContent writes them to the labels, stores the likers, lays the
 * row out and builds the avatars, in that order. The choice between the strip and the line for no
 * likers depends on whether the stored list is empty, not on the like count. Taps leave through a
 * weakly held delegate and are dropped once it is gone.
 */
#include "ui/post/VZContentLikeView.h"

#include <cfloat>
#include <cmath>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// Seven fit without scrolling on a view 320 wide: the last avatar starts at 5 + 37 * 6 = 227 and
// ends at 259, inside a strip of 320 - 55 = 265.
constexpr size_t kMostAvatars = 7;

}  // namespace

void VZContentLikeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  const auto me = self<kit::View>();
  lblLike_ = vzfeed::child<kit::Label>(me);
  lblLikeNum_ = vzfeed::child<kit::Label>(me);
  bottomView_ = vzfeed::child<kit::View>(me);
  bottomView_->setBackgroundColor(kit::Color::whiteColor());
  likeScrollView_ = vzfeed::child<kit::ScrollView>(bottomView_);
  likeScrollView_->setShowsHorizontalScrollIndicator(false);
  likeScrollView_->setShowsVerticalScrollIndicator(false);
  likeScrollView_->setBackgroundColor(kit::Color::clearColor());
  likeScrollView_->setBounces(true);
  likeRightView_ = vzfeed::child<kit::ImageView>(bottomView_);
  likeRightView_->setUserInteractionEnabled(true);
  lblComment_ = vzfeed::child<kit::Label>(me);
  lblCommentNum_ = vzfeed::child<kit::Label>(me);
  lblNoLike_ = vzfeed::child<kit::Label>(bottomView_);
  for (const auto& l : {lblLike_, lblLikeNum_, lblComment_, lblCommentNum_}) {
    l->setFont(vzfont::appFont(12));
    l->setTextColor(colorWithHex(0x999999));
  }
}

// The likers do not matter because the layout is fixed: the band ends at 33 + 50 = 83 and the
// comment count at 93 + 20 = 113. Change those frames and this number together.
double VZContentLikeView::contentLikeViewHeight(const std::vector<std::shared_ptr<VZFansItem>>&) {
  return 116;
}

// Reads both counts from the fields, so setLikeNum and setCommentNum must come first; the length
// of the list does not alter the number shown.
void VZContentLikeView::fillLikeContent(const std::vector<std::shared_ptr<VZFansItem>>& likers) {
  dataArray_.clear();
  lblLike_->setText("喜欢");
  lblLikeNum_->setText(std::to_string(likeNum_));
  lblComment_->setText("评论");
  lblCommentNum_->setText(std::to_string(commentNum_));
  likeRightView_->setImage(vzscreenscale::scaledResource("3tagMeRightArrow"));
  dataArray_ = likers;
  // Runs before addScrollViewContent because the empty branch here styles and places the line
  // which that method then fills and shows.
  layoutSubviews();
  addScrollViewContent();
}

// Updates the comment count without a full refill. A count of 0 stays visible only until the next
// layout, which hides it.
void VZContentLikeView::fillCommentNum(int64_t count) {
  commentNum_ = count;
  lblCommentNum_->setHidden(false);
  lblCommentNum_->setText(" " + std::to_string(count));
}

void VZContentLikeView::layoutSubviews() {
  kit::View::layoutSubviews();
  const double w = bounds().size.width;
  const double c = std::ceil(VZStringUtil::getSizeWith("喜欢", vzfont::appFont(12), {DBL_MAX, 18}).width);
  lblLike_->setFrame({15, 10, c, 18});
  lblLikeNum_->setHidden(likeNum_ == 0);
  if (likeNum_ != 0) lblLikeNum_->setFrame({15 + c + 3, 10, 100, 20});
  bottomView_->setFrame({15, 33, w - 30, 50});
  bottomView_->setBackgroundColor(colorWithHex(0xF2F2F2));
  if (!dataArray_.empty()) {
    lblNoLike_->setHidden(true);
    // A non-empty list shows the count even when likeNum_ is 0, overriding the test above.
    lblLikeNum_->setHidden(false);
    lblLikeNum_->setFrame({15 + c + 3, 10, 100, 20});
    likeRightView_->setHidden(false);
    likeScrollView_->setHidden(false);
    likeScrollView_->setFrame({0, 0, w - 55, 50});
    // The strip leaves 25 points of the band, which is w - 30 wide. The arrow takes 16 of them and
    // ends at w - 39, 9 short of the band's edge.
    likeRightView_->setFrame({w - 55, 17, 16, 16});
  } else {
    likeScrollView_->setHidden(true);
    likeRightView_->setHidden(true);
    // The loop walks a copy because removing a view changes the list of subviews.
    for (const auto& v : std::vector(likeScrollView_->subviews())) v->removeFromSuperview();
    lblNoLike_->setTextColor(colorWithHex(0xACACAC));
    lblNoLike_->setTextAlignment(kit::TextAlignment::Center);
    lblNoLike_->setFont(vzfont::appFont(14));
    lblNoLike_->setFrame({10, 15, 250, 20});
  }
  lblComment_->setFrame({15, 93, c, 18});
  lblCommentNum_->setFrame({15 + c + 3, 93, 100, 20});
  lblCommentNum_->setHidden(commentNum_ == 0);
}

void VZContentLikeView::addScrollViewContent() {
  if (dataArray_.empty()) {
    lblNoLike_->setHidden(false);
    lblNoLike_->setText("还没有人喜欢我哦,快来喜欢我吧!~");
    return;
  }
  likeScrollView_->setUserInteractionEnabled(true);
  // This method runs on each fill while the strip itself stays, so the flag keeps recognizers from
  // piling up on it.
  if (!stripTapAdded_) {
    stripTapAdded_ = true;
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->initWithTarget(
        this, kit::guard(weakSelf<VZContentLikeView>(), [this](kit::GestureRecognizer&) { onLikeBtnClick(); }));
    likeScrollView_->addGestureRecognizer(tap);
  }
  lblNoLike_->setHidden(true);
  for (const auto& v : std::vector(likeScrollView_->subviews())) v->removeFromSuperview();
  const bool all = dataArray_.size() < kMostAvatars;
  const size_t n = std::min(dataArray_.size(), kMostAvatars);
  for (size_t i = 0; i < n; ++i) {
    // The step of 37 is a 32-point avatar and a 5-point gap; 9 points above and below centre it in
    // the 50-point band, and a radius of 16 makes it round.
    auto avatar = vzfeed::child<kit::ImageView>(likeScrollView_, {5 + 37 * static_cast<double>(i), 9, 32, 32});
    avatar->layer()->setCornerRadius(16);
    avatar->setClipsToBounds(true);
    avatar->setTag(static_cast<long>(i));
    if (all) avatar->setBackgroundColor(kit::Color::whiteColor());
    // A null liker still takes its slot, so each tag stays equal to the index in dataArray_.
    const auto& user = dataArray_[i] ? dataArray_[i]->userInfo : nullptr;
    imageWithUrlStr(avatar, user ? user->getUserImageURLWithSize(150) : std::nullopt,
                    resourceImage("3tagBaseHeader@2x", "png"));
    // Without a user or a picture address the placeholder is set directly.
    if (!user || !user->getUserImageURLWithSize(150)) avatar->setImage(resourceImage("3tagBaseHeader@2x", "png"));
  }
}

void VZContentLikeView::onLikeBtnClick() {
  if (auto d = delegate()) d->onLikeListClick();
}

void VZContentLikeView::onUserLikeViewHeaderClick(kit::GestureRecognizer& tap) {
  const auto view = tap.view();
  // The tag is used as an index, so it is checked first: with three likers, tag 3 is ignored.
  if (!view || view->tag() < 0 || static_cast<size_t>(view->tag()) >= dataArray_.size()) return;
  if (auto d = delegate()) d->onLikeViewHeaerClick(dataArray_[static_cast<size_t>(view->tag())]->userInfo);
}
