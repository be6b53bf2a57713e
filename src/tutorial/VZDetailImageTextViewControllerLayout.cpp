// The tutorial page's article: the author strip, the title and source, one view per block, the
// recommendation box, then the places of the likes row, the comment table and the tag row.
#include <cmath>
#include <limits>
#include <random>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImage+UIColor.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "kit/text/AttributedString.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/VZInterface.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZImageTextItem.h"
#include "service/records/VZUserInfoItem.h"
#include "tutorial/VZDetaiImageTextBuyView.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/controls/VZTapGestureRecognizer.h"
#include "ui/post/VZContentLikeView.h"
#include "ui/post/VZContentTabBar.h"
#include "ui/post/VZContentTagView.h"
#include "ui/routes/VZPeopleRoutes.h"

namespace {

constexpr double kStripHeight = 67;
constexpr double kBuyHeight = 63;

// The engine is a function static, so it is seeded once, on the first call, and later calls carry
// on the same sequence. Draws are made without a lock.
uint32_t random32() {
  static std::mt19937 engine{std::random_device{}()};
  return static_cast<uint32_t>(engine());
}

// Wraps vzfeed::label and clears the background, so the text shows what lies behind it. The inner
// call must stay qualified: a plain label there would name this function and recurse.
std::shared_ptr<kit::Label> label(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, double size,
                                  int64_t colour) {
  auto l = vzfeed::label(parent, frame, size, colour);
  l->setBackgroundColor(kit::Color::clearColor());
  return l;
}

// A missing setting gives the text "(null)" rather than an empty prefix, so callers can append to
// the result without a check.
std::string imageBase() {
  return VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)");
}

}  // namespace

// Measures the text wrapped at the given width with practically unlimited height, then rounds up
// to whole points: a measured 40.3 becomes 41, so a fractional last line is not cut.
double VZDetailImageTextViewController::heightForString(const std::string& text, double fontSize, double width) {
  const auto size =
      VZStringUtil::getSizeWith(text, vzfont::appFont(fontSize), {width, std::numeric_limits<float>::max()});
  return std::ceil(size.height);
}

// Builds the author strip with its top at y and returns its bottom edge, so 0 gives 67. The width
// argument is unnamed and unused; the strip spans the screen. The views are kept in members
// because setUserView fills in the picture, name and signature later.
double VZDetailImageTextViewController::setOwnContentView(double y, double, const std::shared_ptr<kit::View>& onView) {
  const double w = kit::Screen::main().bounds().size.width;
  userInfoView_ = vzfeed::child<kit::View>(onView, {0, y, w, kStripHeight});
  userInfoView_->setBackgroundColor(kit::Color::clearColor());
  userHeader_ = vzfeed::child<kit::ImageView>(userInfoView_, {15, 10, 50, 50});
  // Radius 25 is half the 50 point side, which together with clipping to bounds makes the picture
  // a circle.
  userHeader_->layer()->setCornerRadius(25);
  userHeader_->setBackgroundColor(kit::Color::clearColor());
  userHeader_->setClipsToBounds(true);
  userHeader_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The callback holds a bare this, so it is bound to a weak reference. A shared one would let the
  // controller, its view and the recognizer keep one another alive.
  tap->initWithTarget(this, kit::guard(weakSelf<VZDetailImageTextViewController>(),
                                       [this](kit::GestureRecognizer&) { onUserHeaderBtnClick(); }));
  userHeader_->addGestureRecognizer(tap);
  userNameLabel_ = label(userInfoView_, {75, 18, 200, 20}, 15, 0xFF4770);
  userSignatureLabel_ = label(userInfoView_, {75, 38, 160, 15}, 12, 0x999999);
  fellowButton_ = vzfeed::child<kit::Button>(userInfoView_, {w - 15 - 68, 21, 68, 28});
  fellowButton_->setBackgroundColor(kit::Color::clearColor());
  fellowButton_->addTarget(this,
                           kit::Control::Action(kit::guard(weakSelf<VZDetailImageTextViewController>(),
                                                           [this](kit::Control&) { fellowButtonAction(); })),
                           kit::ControlEventTouchUpInside);
  // Reads the member, so imageTextItem_ has to be set before the layout starts; with no item, user
  // or follow type the button gets state 0. The conditional produces a temporary pointer, whose
  // life the const reference extends.
  const auto& user = imageTextItem_ ? imageTextItem_->user_info : nullptr;
  setFollowImages(user && user->follow_type ? *user->follow_type : 0);
  return y + kStripHeight;
}

// States 0 and 1 share a normal and a highlighted picture; 2 and 3 share one picture with no
// highlighted version; other values leave both null. Both control states are set each time, so a
// highlighted picture from an earlier state does not linger. Does nothing until the strip has been
// built.
void VZDetailImageTextViewController::setFollowImages(int64_t followType) {
  if (!fellowButton_) return;
  kit::ImagePtr normal, highlighted;
  if (followType == 0 || followType == 1) {
    normal = resourceImage("3tagDetailFellowNormal@2x", "png");
    highlighted = resourceImage("3tagDetailFellowHit@2x", "png");
  } else if (followType == 2 || followType == 3) {
    normal = resourceImage("3tagDetailFellowed@2x", "png");
  }
  fellowButton_->setImage(normal, kit::ControlStateNormal);
  fellowButton_->setImage(highlighted, kit::ControlStateHighlighted);
}

// Rebuilds the whole article, with y moving down as the bottom edge of what has been placed so
// far. scrollView_ and activityIndicator_ must exist before the call. contentView_ holds the
// article on white; totalView_ holds that plus the likes row, comment table and tag row.
// setUserView has to come afterwards, since it needs tagView_ and contentViewHeight_. A null item
// leaves the present page untouched.
void VZDetailImageTextViewController::setContentByDate(const std::shared_ptr<VZImageTextItem>& item) {
  if (!item) return;
  const double w = kit::Screen::main().bounds().size.width;
  const double cw = w - 30;
  likeNum_ = item->like_num.value_or(0);
  commentNum_ = static_cast<int32_t>(item->comment_num.value_or(0));
  const auto& user = item->user_info;
  const std::string nick = user ? user->user_nick().value_or("") : "";
  setTitle(nick);
  isLiked_ = item->isLiked;
  // Removing the old container takes the previous article off the screen, and both counters
  // restart below, so a second call replaces the page and numbers its pictures and videos afresh.
  if (totalView_) totalView_->removeFromSuperview();
  index_ = kFirstPictureTag;
  videoIndex_ = 0;
  totalView_ = vzfeed::child<kit::View>(scrollView_);
  totalView_->setBackgroundColor(kit::Color::clearColor());
  contentView_ = vzfeed::child<kit::View>(totalView_);
  contentView_->setBackgroundColor(kit::Color::whiteColor());

  double y = setOwnContentView(0, cw, contentView_);
  y += 11;
  // The rule belongs to totalView_ and is added after contentView_, so it lies over the white
  // background. Both views start at 0, 0, so y means the same in either. Here y is 67 + 11 = 78.
  auto line = vzfeed::child<kit::ImageView>(totalView_, {15, y, cw, 1});
  line->setImage(resourceImage("3tagbaseLine@2x", "png"));
  y += 20;
  const std::string title = item->title.value_or("");
  const double h = heightForString(title, 17, cw);
  titleLabel_ = label(contentView_, {15, y, cw, h + 5}, 17, 0x333333);
  titleLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setText(title);
  // With a text height of 21 the title starts at 98, is 26 high and ends at 124; y becomes 129 and
  // the source row starts at 135.
  y += titleLabel_->frame().size.height + 5;
  const double sourceY = titleLabel_->frame().maxY() + 11;
  auto source = label(contentView_, {15, sourceY, 30, 15}, 11, 0x999999);
  source->setTextAlignment(kit::TextAlignment::Center);
  source->setText("来源:");
  auto author = label(contentView_, {45, sourceY, 200, 15}, 11, 0x999999);
  author->setText(nick);
  auto time = label(contentView_, {w - 15 - 120, sourceY, 120, 15}, 11, 0x999999);
  time->setTextAlignment(kit::TextAlignment::Right);
  time->setText(VZTimeParser::shareInstance()->parserTime(item->create_time) + "发布");
  // The 13 taken off makes up for the 13 added before the first block. Continuing the example, 129
  // + 33 = 162, so that block starts at 175, 25 below the source row's end at 150.
  y += 11 + 15 + 20 - 13;

  // The bottom edge returned for one block is the start for the next. Two blocks of 100 from 162
  // run from 175 to 275 and from 288 to 388. A null, empty or unknown block adds no height but
  // still takes its gap of 13.
  if (item->detailArray)
    for (const auto& block : *item->detailArray) y = layoutBlock(block, y + 13, cw);

  y += 38;
  buildRecommendBox(y, cw);
  // 104 is the height buildRecommendBox gives its view; the two must change together.
  y += 104;
  getRecommendInfo();
  // contentView_ had no size until now, because its height depends on the blocks. The extra 40 is
  // white space under the box.
  contentView_->setFrame({0, 0, scrollView_->frame().size.width, y + 40});
  y += 40;
  contentLikeView_ = vzfeed::child<VZContentLikeView>(totalView_, {0, y, w, 116});
  contentLikeView_->setBackgroundColor(kit::Color::whiteColor());
  contentLikeView_->setDelegate(weakSelf<VZDetailImageTextViewController>());
  y += 116;
  // The table starts with an empty frame and adds nothing to y. Its own scrolling is off because
  // it sits inside scrollView_, which moves the page as a whole.
  commentTableView_ = kit::make<kit::TableView>();
  commentTableView_->initWithFrame({}, kit::TableViewStyle::Plain);
  commentTableView_->setDelegate(weakSelf<VZDetailImageTextViewController>());
  commentTableView_->setDataSource(weakSelf<VZDetailImageTextViewController>());
  commentTableView_->setShowsVerticalScrollIndicator(false);
  commentTableView_->setShowsHorizontalScrollIndicator(false);
  commentTableView_->setScrollEnabled(false);
  commentTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  totalView_->addSubview(commentTableView_);
  tagView_ = vzfeed::child<VZContentTagView>(totalView_);
  tagView_->setDelegate(weakSelf<VZDetailImageTextViewController>());
  activityIndicator_->stopAnimating();
  activityIndicator_->setHidden(true);
  // y is now the bottom of the likes row, which is where setUserView puts the tag row.
  contentViewHeight_ = y;
  totalView_->setFrame({0, 0, w, y});
  // A content width of 0 leaves nothing to scroll sideways.
  scrollView_->setContentSize({0, totalView_->frame().size.height - 30});
  scrollView_->setBackgroundColor(kit::Color::clearColor());
  getUserLike();
}

// Places one block with its top at y, the gap already included, and returns its bottom edge. A
// null block or an unrecognised type adds no view and returns y unchanged. Pictures and videos
// take their tags from running counters, so blocks must be laid out in article order.
double VZDetailImageTextViewController::layoutBlock(const std::shared_ptr<VZImageTextDetailItem>& block, double y,
                                                    double cw) {
  if (!block) return y;
  const std::string type = block->type.value_or("");
  auto weak = weakSelf<VZDetailImageTextViewController>();
  if (type == "text") {
    // The label starts 0 high and keeps that height when the description is empty, so such a block
    // takes no room.
    auto text = label(contentView_, {15, y, cw, 0}, 16, 0x666666);
    text->setLineBreakMode(kit::LineBreakMode::WordWrap);
    text->setNumberOfLines(0);
    const std::string description = block->imageTextDescription.value_or("");
    if (!description.empty()) {
      kit::ParagraphStyle paragraph;
      paragraph.lineSpacing = 4;
      kit::TextAttributes attributes;
      attributes.paragraphStyle = paragraph;
      text->setAttributedText(kit::AttributedString(description, attributes));
      // Measured after the attributed text is set, so that the 4 points between lines are counted.
      const auto fitted = text->sizeThatFits({cw, std::numeric_limits<float>::max()});
      text->setFrame({15, y, cw, std::ceil(fitted.height)});
    }
    return y + text->frame().size.height;
  }
  if (type == "image") {
    const auto& image = block->imageItem;
    const double iw = image && image->width ? static_cast<double>(*image->width) : 0;
    double h = image && image->height ? static_cast<double>(*image->height) : 0;
    // A picture wider than the column shrinks in proportion: 580 by 400 in a column of 290 becomes
    // 200 high. A narrower one keeps its height and is centred in the full-width view. A missing
    // width counts as 0 and so does not reach the division; a missing height gives a view 0 high.
    if (iw > cw) h = h * cw / iw;
    auto picture = vzfeed::child<kit::ImageView>(contentView_, {15, y, cw, h});
    picture->setContentMode(kit::ContentMode::ScaleAspectFit);
    // Tags run upwards from kFirstPictureTag in article order, and a block without picture data
    // uses up a number too.
    picture->setTag(index_++);
    picture->setUserInteractionEnabled(true);
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer& g) {
                          if (auto v = g.view()) onImageTapped(*v);
                        }));
    picture->addGestureRecognizer(tap);
    static const int64_t kColours[] = {0xAC8FB7, 0xFF9989, 0x7ECEF4, 0x85D2C5, 0xFADC9C};
    // One of five colours, drawn at random, fills the space until the picture arrives. The same
    // image goes to the loader as its placeholder, and it stays if there is no picture data.
    const auto placeholder = createImageWithColor(colorWithHex(kColours[random32() % 5]));
    picture->setImage(placeholder);
    if (image) imageWithUrlStr(picture, image->getDefaultImageURL(), placeholder, nullptr, nullptr);
    return y + h;
  }
  if (type == "video") {
    // The still has a 4:3 shape: 290 wide gives 217.5 high, and the 47 point play button is then
    // centred at an origin of 121.5, 85.25.
    const double h = cw * 0.75;
    auto still = vzfeed::child<kit::ImageView>(contentView_, {15, y, cw, h});
    still->setContentMode(kit::ContentMode::ScaleAspectFit);
    still->setBackgroundColor(kit::Color::clearColor());
    still->setClipsToBounds(true);
    // The play button is a child of the still, and a view that refuses touches also blocks those
    // meant for its children.
    still->setUserInteractionEnabled(true);
    if (block->videoItem) imageWithUrlStr(still, block->videoItem->firstKeyFrame, nullptr);
    auto play = vzfeed::child<kit::Button>(still, {(cw - 47) / 2, (h - 47) / 2, 47, 47});
    play->setImage(resourceImage("3tagDetailVideo@2x", "png"), kit::ControlStateNormal);
    // Videos are counted from 0 separately from pictures, so the tag less kFirstVideoTag is the
    // position among the video blocks.
    play->setTag(kFirstVideoTag + videoIndex_++);
    play->addTarget(this,
                    kit::Control::Action(kit::guard(weak, [this](kit::Control& sender) { videoButtonAction(sender); })),
                    kit::ControlEventTouchUpInside);
    return y + h;
  }
  if (type == "url") {
    // The row keeps its 63 points even when the link is null.
    addBuyView(contentView_, {15, y, cw, kBuyHeight}, block->urlItem);
    return y + kBuyHeight;
  }
  if (type == "group") {
    const auto& group = block->groupItem;
    auto heading = label(contentView_, {15, y, cw, 20}, 15, 0x666666);
    heading->setTextAlignment(kit::TextAlignment::Left);
    heading->setText(group ? group->groupTitle.value_or("") : "");
    const size_t n = group ? group->groupListArray.size() : 0;
    // The heading takes 20 and a gap of 5, then come n rows of 63: three rows make the area 189
    // high and the block 214. Rows are placed in the area's own coordinates, so the first one is
    // at 0.
    auto area = vzfeed::child<kit::View>(contentView_, {15, y + 25, cw, kBuyHeight * static_cast<double>(n)});
    area->setBackgroundColor(kit::Color::clearColor());
    for (size_t i = 0; i < n; ++i)
      addBuyView(area, {0, kBuyHeight * static_cast<double>(i), cw, kBuyHeight}, group->groupListArray[i]);
    return y + 25 + kBuyHeight * static_cast<double>(n);
  }
  return y;
}

// The strip is added before the null check, so a missing item still fills its row but gets no
// content and no tap. The address is put together from the base, the picture id and a size suffix:
// id "abc" ends in "abc_120_120".
void VZDetailImageTextViewController::addBuyView(const std::shared_ptr<kit::View>& onView, const kit::Rect& frame,
                                                 const std::shared_ptr<VZUrlOfDetailTextItem>& item) {
  auto strip = vzfeed::child<VZDetaiImageTextBuyView>(onView, frame);
  if (!item) return;
  const auto& image = item->imageItem;
  strip->configBuyViewWithUrl(imageBase() + (image ? image->imageid().value_or("(null)") : "(null)") + "_120_120",
                              item->title, item->price);
  auto tap = kit::make<VZTapGestureRecognizer>();
  tap->setData(item->url);
  // The recognizer carries the link and also owns the callback that reads it. Capturing it by
  // shared pointer would make it own itself and stay alive for good.
  std::weak_ptr<VZTapGestureRecognizer> weakTap = tap;
  tap->initWithTarget(this,
                      kit::guard(weakSelf<VZDetailImageTextViewController>(), [this, weakTap](kit::GestureRecognizer&) {
                        if (auto t = weakTap.lock()) urlTapActionWithUrlString(t->data());
                      }));
  strip->setUserInteractionEnabled(true);
  strip->addGestureRecognizer(tap);
}

// Builds an empty box 104 high: 25 for the heading and its gap, then a bordered frame of 79. The
// title, time and picture views are kept in members so that they can be filled later.
void VZDetailImageTextViewController::buildRecommendBox(double y, double cw) {
  recommendView_ = vzfeed::child<kit::View>(contentView_, {15, y, cw, 104});
  recommendView_->setBackgroundColor(kit::Color::whiteColor());
  auto heading = label(recommendView_, {0, 0, 60, 20}, 14, 0xDF9D00);
  heading->setBackgroundColor(kit::Color::whiteColor());
  heading->setText("精品推荐");
  auto box = vzfeed::child<kit::View>(recommendView_, {0, 25, cw, 79});
  box->layer()->setBorderWidth(1);
  box->layer()->setBorderColor(colorWithHex(0xF2F2F2));
  box->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weakSelf<VZDetailImageTextViewController>(),
                                       [this](kit::GestureRecognizer&) { recommendAction(); }));
  box->addGestureRecognizer(tap);
  recommendTitleLabel_ = label(box, {6, 16, 190, 20}, 13, 0x666666);
  recommendTimeLabel_ = label(box, {6, 46, 150, 20}, 11, 0x999999);
  recommendImageView_ = vzfeed::child<kit::ImageView>(box, {cw - 75, 5, 70, 70});
  recommendImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  recommendImageView_->setBackgroundColor(kit::Color::clearColor());
  // The picture takes no touches itself, so a tap on it goes to the bordered box and its
  // recognizer.
  recommendImageView_->setUserInteractionEnabled(false);
}

// Fills the author strip and like state into views that setContentByDate has built; a null
// tagView_ means that has not happened, and the call does nothing. Without a user the strip stays
// as it was.
void VZDetailImageTextViewController::setUserView(const std::shared_ptr<VZImageTextItem>& item) {
  if (!item || !tagView_) return;
  // A tutorial has no tags or place: its tag row stays empty, 0 high.
  tagView_->setFrame({1, contentViewHeight_, view()->bounds().size.width - 12, 0});
  isLiked_ = item->isLiked;
  setLikeImage(isLiked_);
  const auto& user = item->user_info;
  if (!user) return;
  imageWithUrlStr(userHeader_, user->getUserImageURLWithSize(150), resourceImage("3tagBaseHeader@2x", "png"));
  userNameLabel_->setText(user->user_nick().value_or(""));
  // An absent signature leaves the label's present text alone instead of clearing it.
  if (VZStringUtil::shareInstance()->isNONil(user->signature)) userSignatureLabel_->setText(*user->signature);
}

// Does nothing while there is no tab bar, so the state also has to be kept in isLiked_.
void VZDetailImageTextViewController::setLikeImage(bool liked) {
  if (!tabBar_) return;
  tabBar_->likeBtnImage()->setImage(vzscreenscale::scaledResource(liked ? "3tagDetailLikeHit" : "3tagDetailLike"));
}

void VZDetailImageTextViewController::onUserHeaderBtnClick() {
  setOnUserHeaderClick(imageTextItem_);
}

// Opens the author's page for the item; a null item is ignored, so a tap before the data is there
// has no effect.
void VZDetailImageTextViewController::setOnUserHeaderClick(const std::shared_ptr<VZImageTextItem>& item) {
  if (!item) return;
  pushVC(VZRoutes::userPage(item->user_info));
}
