/*
 * Fills and lays out a post card whose subviews setUp creates without frames. fillCellWithObject
 * stores the post, finds its picture in the cache or on the network and asks for a layout;
 * layoutSubviews then derives the frames from that post. rowHeightForObject tells the grid the
 * height without needing a cell, so its sum has to change together with the layout. Until setUp
 * has run there is no picture view, and filling, reuse and layout leave the post's parts alone.
 */
#include "feed/VZShowFeedCell.h"

#include <random>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/images/VZCustomImageView.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "lq/images/ImageCache.h"
#include "service/VZInterface.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// The strip's colours, one drawn at random on every layout pass.
int64_t stripColour() {
  // Static, so the generator is seeded once and its sequence carries on from call to call.
  static std::mt19937 random{std::random_device{}()};
  static const int64_t colours[] = {0xAC8FB7, 0xFF9989, 0x7ECEF4, 0x85D2C5, 0xFADC9C};
  // Both bounds are inclusive: 0 to 4 reaches the five colours and must be changed along with the
  // array.
  return colours[std::uniform_int_distribution<int>(0, 4)(random)];
}

}  // namespace

void VZShowFeedCell::setUp() {
  setBackgroundColor(kit::Color::whiteColor());
  // The new variable's name is already in scope in its own initialiser, so this-> is needed to
  // reach the member template.
  auto self = this->self<kit::View>();
  postImageView_ = vzfeed::child<VZCustomImageView>(self);
  btnCollect_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  addSubview(btnCollect_);
  lblCollectCount_ = vzfeed::label(self, {}, 11, 0x919191);
  lblCollectCount_->setTextAlignment(kit::TextAlignment::Left);
  lblCreateTime_ = vzfeed::label(self, {}, 11, 0x929292);
  lblCreateTime_->setTextAlignment(kit::TextAlignment::Right);
  bottomView_ = vzfeed::child<kit::View>(self);
}

// A picture 200 high gives 222: a gap of 3, the text line of 15 and the 4 points of the strip that
// remain visible, since the strip is 5 high and the cell clips to its bounds. An object that is
// not a post gets 0.
double VZShowFeedCell::rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth) {
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(object);
  return post ? post->getimageHeight(columnWidth) + 18 + 4 : 0;
}

void VZShowFeedCell::fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                        int64_t index) {
  lq::WaterfallGridCell::fillCellWithObject(grid, object, index);
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(object);
  if (!post || !postImageView_) return;
  postDetailItem_ = post;
  if (const auto& image = post->image_info) {
    // Joins the API string, the image id and the size suffix. A missing part is written as
    // "(null)", so a key is formed in any case.
    const std::string key = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)") +
                            image->imageid().value_or("(null)") + "_300_300";
    auto cache = lq::ImageCache::sharedImageCache();
    // The memory cache is asked only after a miss on disk; a hit in either sets the picture at
    // once and skips the request.
    kit::ImagePtr cached = cache->imageFromDiskCacheForKey(key);
    if (!cached) cached = cache->imageFromMemoryCacheForKey(key);
    if (cached) {
      postImageView_->setImage(cached);
    } else {
      // Held weakly so that a pending download does not keep the picture view alive.
      auto weakView = std::weak_ptr<VZCustomImageView>(postImageView_);
      imageWithUrlStr(postImageView_, image->getDefaultImageURL(), nullptr, nullptr,
                      kit::guard(weakSelf<VZShowFeedCell>(), [weakView](kit::ImagePtr picture, auto&&...) {
                        if (auto view = weakView.lock(); view && picture) view->setImage(picture);
                      }));
    }
  }
  btnCollect_->setBackgroundImage(kit::Image::imageNamed(post->isLiked ? "collected.png" : "un_collected.png"),
                                  kit::ControlStateNormal);
  // A missing count leaves the label blank, whereas a count of zero is shown as "0".
  lblCollectCount_->setText(post->like_num ? std::to_string(*post->like_num) : "");
  lblCreateTime_->setText(post->create_time() ? VZTimeParser::shareInstance()->parserTime(post->create_time()) : "");
  // The picture's height depends on the post, so frames computed for an earlier post no longer
  // fit.
  setNeedsLayout();
}

// Removes the old picture because fillCellWithObject does not clear it while a new one is
// downloading. The time and the like mark need no reset, as filling overwrites them.
void VZShowFeedCell::prepareForReuse() {
  lq::WaterfallGridCell::prepareForReuse();
  if (!postImageView_) return;
  postImageView_->setImage(nullptr);
  lblCollectCount_->setText("");
}

void VZShowFeedCell::layoutSubviews() {
  lq::WaterfallGridCell::layoutSubviews();
  layer()->setCornerRadius(3);
  setClipsToBounds(true);
  setBackgroundColor(kit::Color::whiteColor());
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xCCCCCC));
  // The card's border and corners above apply even to an empty cell; the frames below need a post
  // for the picture's height.
  if (!postImageView_ || !postDetailItem_) return;
  const double w = bounds().size.width;
  const double hi = postDetailItem_->getimageHeight(w);
  postImageView_->setFrame({0, 0, w, hi});
  // With a picture 200 high the text line starts at 203, the like mark at 206 and the strip at
  // 218.
  double y = hi + 3;
  btnCollect_->setFrame({9, y + 3, 8, 8});
  lblCollectCount_->setFrame({25, y, 50, 15});
  // Overlaps the count label between 50 and 75; the count is left-aligned and the time
  // right-aligned, which keeps short texts apart.
  lblCreateTime_->setFrame({50, y, w - 61, 15});
  y += 15;
  bottomView_->setFrame({0, y, w, 5});
  bottomView_->setBackgroundColor(colorWithHex(stripColour()));
}
