#include "ui/feed/VZFeedCell.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/images/VZCustomImageView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

template <class T>
std::shared_ptr<T> makeView() {
  auto v = kit::make<T>();
  v->initWithFrame({});
  return v;
}

}  // namespace

void VZFeedCell::initWithFrame(const kit::Rect& frame) {
  lq::WaterfallGridCell::initWithFrame(frame);
  setClipsToBounds(true);
  setBackgroundColor(kit::Color::whiteColor());
}

void VZFeedCell::setUp() {
  postImageView_ = makeView<VZCustomImageView>();
  addSubview(postImageView_);
  baskImageView_ = makeView<kit::ImageView>();
  postImageView_->addSubview(baskImageView_);

  lblContent_ = makeView<kit::Label>();
  lblContent_->setNumberOfLines(0);
  lblContent_->setFont(vzfont::appFont(13));
  lblContent_->setTextColor(colorWithHex(0x333333));
  addSubview(lblContent_);

  selectView_ = makeView<kit::ImageView>();
  selectView_->setClipsToBounds(true);
  selectView_->layer()->setCornerRadius(14);
  selectView_->setHidden(true);
  addSubview(selectView_);

  likeImageView_ = makeView<kit::ImageView>();
  addSubview(likeImageView_);
  lblLikeNum_ = makeView<kit::Label>();
  lblLikeNum_->setFont(vzfont::appFont(11));
  lblLikeNum_->setTextColor(colorWithHex(0x999999));
  addSubview(lblLikeNum_);

  lblCreateTime_ = makeView<kit::Label>();
  lblCreateTime_->setFont(vzfont::appFont(11));
  lblCreateTime_->setTextAlignment(kit::TextAlignment::Right);
  lblCreateTime_->setTextColor(colorWithHex(0x999999));
  addSubview(lblCreateTime_);

  bottomView_ = makeView<kit::View>();
  bottomView_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weakSelf<VZFeedCell>(), [this](kit::GestureRecognizer&) { onBottomTapped(); }));
  bottomView_->addGestureRecognizer(tap);
  addSubview(bottomView_);
  headImageView_ = makeView<kit::ImageView>();
  headImageView_->setBackgroundColor(kit::Color::clearColor());
  headImageView_->setClipsToBounds(true);
  headImageView_->layer()->setCornerRadius(13.5);
  headImageView_->layer()->setBorderWidth(0.5);
  headImageView_->layer()->setBorderColor(colorWithHex(0xE9E9E9));
  bottomView_->addSubview(headImageView_);
  lblUserName_ = makeView<kit::Label>();
  lblUserName_->setFont(vzfont::appFont(12));
  lblUserName_->setTextColor(colorWithHex(0xFF4770));
  lblUserName_->setTextAlignment(kit::TextAlignment::Left);
  lblUserName_->setBackgroundColor(kit::Color::clearColor());
  bottomView_->addSubview(lblUserName_);

  lineView_ = makeView<kit::View>();
  lineView_->setBackgroundColor(colorWithHex(0xE9E9E9));
  addSubview(lineView_);

  layer()->setCornerRadius(2);
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xE9E9E9));

  likeImageView_->setImage(vzscreenscale::scaledResource("3tagCustomLike"));
}

double VZFeedCell::heightForImage(const VZImageItem* image, double columnWidth) {
  return VZPostDetailItem::heightForImage(image, columnWidth);
}

double VZFeedCell::heightForTitle(const std::optional<std::string>& text, double columnWidth) {
  return VZPostDetailItem::heightForTitle(text, columnWidth);
}

double VZFeedCell::rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth) {
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(object);
  return post ? post->getRowHeight(columnWidth) : 0;
}

void VZFeedCell::fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                    int64_t index) {
  lq::WaterfallGridCell::fillCellWithObject(grid, object, index);
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(object);
  if (!post) return;
  postDetailItem_ = post;
  if (post->image_info) imageWithUrlStr(postImageView_, post->image_info->littleImageUrl, nullptr);
  lblCreateTime_->setText(VZTimeParser::shareInstance()->parserTime(post->create_time()));
  lblContent_->setText(post->post_content().value_or(""));
  const bool noPicture = !post->image_info || !post->image_info->imageid() || post->image_info->imageid()->empty();
  if (noPicture) lblUserName_->setText("图片已被删除");
  lblLikeNum_->setText(post->like_num ? std::to_string(*post->like_num) : "");
  baskImageView_->setImage(post->is_share_order ? kit::Image::imageNamed("baseBask.png") : nullptr);
  fillBottomView(object);
  setNeedsLayout();
}

void VZFeedCell::fillBottomView(const std::shared_ptr<kit::Object>& object) {
  itemObject_ = object;
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(object);
  if (!post) return;
  if (isSelected_) {
    selectView_->setImage(nullptr);
    selectView_->setImage(
        resourceImage(post->isSelected ? "3tagSelectedShowHit@2x" : "3tagSelectedShowNormal@2x", "png"));
  }
  if (post->user) {
    if (VZStringUtil::shareInstance()->isNONil(post->user->user_nick()))
      lblUserName_->setText(*post->user->user_nick());
    imageWithUrlStr(headImageView_, post->user->headerUrl, resourceImage("3tagBaseHeader@2x", "png"));
  }
}

void VZFeedCell::setIsSelected(bool selected) {
  isSelected_ = selected;
  if (!bottomView_) return;
  bottomView_->setUserInteractionEnabled(!selected);
  if (selected) {
    selectView_->setHidden(false);
    bringSubviewToFront(selectView_);
    selectView_->setImage(resourceImage("3tagSelectedShowNormal", "png"));
  }
}

void VZFeedCell::setIsUnSelected(bool chosen) {
  isUnSelected_ = chosen;
  if (!selectView_) return;
  selectView_->setHidden(false);
  selectView_->setImage(resourceImage(chosen ? "3tagSelectedShowHit@2x" : "3tagSelectedShowNormal@2x", "png"));
}

void VZFeedCell::onBottomTapped() {
  if (auto d = delegate()) d->onBottomViewClick(itemObject_);
}

void VZFeedCell::prepareForReuse() {
  lq::WaterfallGridCell::prepareForReuse();
  if (!lblContent_) return;
  lblLikeNum_->setText("");
  lblContent_->setText("");
  lblUserName_->setText("");
  lblCreateTime_->setText("");
  postImageView_->setImage(nullptr);
  headImageView_->setImage(nullptr);
  baskImageView_->setImage(nullptr);
  selectView_->setImage(nullptr);
}

void VZFeedCell::layoutSubviews() {
  lq::WaterfallGridCell::layoutSubviews();
  if (!postImageView_ || !postDetailItem_) return;
  const double w = bounds().size.width;
  const double hi = heightForImage(postDetailItem_->image_info.get(), w);
  postImageView_->setFrame({0, 0, w, hi});
  baskImageView_->setFrame({10, 0, 28, 22});
  double ht = 0;
  double y = hi;
  auto util = VZStringUtil::shareInstance();
  const auto& text = postDetailItem_->post_content();
  if (util->isNONil(text)) {
    const std::string before = text->substr(0, text->find('$'));
    if (util->isNONil(before)) {
      ht = heightForTitle(before, w);
      lblContent_->setFrame({8, hi + 7.5, w - 16, ht});
      lblContent_->setFont(vzfont::appFont(13));
      lblContent_->setTextColor(colorWithHex(0x333333));
    }
    y = hi + ht;
  }
  if (ht != 0) y += 7.5;
  y += 7.5;
  likeImageView_->setFrame({8, y, 12, 11});
  lblLikeNum_->setFrame({22, y, 40, 14});
  lblCreateTime_->setFrame({60, y - 1, w - 68, 14});
  selectView_->setFrame({w - 34, 6, 28, 28});
  y += 18;
  lineView_->setFrame({0, y, w, 0.5});
  y += 1;
  bottomView_->setFrame({0, y, w, 41});
  headImageView_->setFrame({8, 7, 27, 27});
  lblUserName_->setFrame({40, 10, w - 45, 21});
}
