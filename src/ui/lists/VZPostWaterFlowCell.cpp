#include "ui/lists/VZPostWaterFlowCell.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/images/VZCustomImageView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/text/Font.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/VZInterface.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

template <class T>
std::shared_ptr<T> makeView(const std::shared_ptr<kit::View>& parent) {
  auto v = kit::make<T>();
  v->initWithFrame({});
  v->setBackgroundColor(kit::Color::whiteColor());
  parent->addSubview(v);
  return v;
}

std::shared_ptr<kit::Label> makeLabel(const std::shared_ptr<kit::View>& parent, double size, int64_t color) {
  auto l = makeView<kit::Label>(parent);
  l->setFont(vzfont::appFont(size));
  l->setTextColor(colorWithHex(color));
  return l;
}

}  // namespace

void VZPostWaterFlowCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  setup();
}

void VZPostWaterFlowCell::setup() {
  setBackgroundColor(kit::Color::whiteColor());
  const auto& content = contentView();
  content->setBackgroundColor(kit::Color::whiteColor());
  layer()->setCornerRadius(2);
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xE9E9E9));
  layer()->setMasksToBounds(true);

  postImageView_ = makeView<VZCustomImageView>(content);
  baskImageView_ = kit::make<kit::ImageView>();
  baskImageView_->initWithFrame({});
  postImageView_->addSubview(baskImageView_);
  lblContent_ = makeLabel(content, 13, 0x333333);
  lblContent_->setNumberOfLines(0);
  likeImageView_ = makeView<kit::ImageView>(content);
  lblLikeNum_ = makeLabel(content, 11, 0x999999);
  lblCreateTime_ = makeLabel(content, 11, 0x999999);
  lblCreateTime_->setTextAlignment(kit::TextAlignment::Right);

  bottomView_ = makeView<kit::View>(content);
  bottomView_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(
      this, kit::guard(weakSelf<VZPostWaterFlowCell>(), [this](kit::GestureRecognizer&) { onBottomTapped(); }));
  bottomView_->addGestureRecognizer(tap);
  headImageView_ = makeView<kit::ImageView>(bottomView_);
  headImageView_->setClipsToBounds(true);
  headImageView_->layer()->setBorderWidth(0.5);
  headImageView_->layer()->setBorderColor(colorWithHex(0xE9E9E9));
  lblUserName_ = makeLabel(bottomView_, 12, 0xFF4770);
  lblUserName_->setTextAlignment(kit::TextAlignment::Left);
  lineView_ = makeView<kit::View>(content);
}

double VZPostWaterFlowCell::heightForTitle(const std::optional<std::string>& text) {
  return VZPostDetailItem::heightForTitle(text, 0);
}

void VZPostWaterFlowCell::fillPostWaterFlowData(const std::shared_ptr<VZPostDetailItem>& post) {
  if (!post) return;
  postDetailItem_ = post;
  if (post->image_info) imageWithUrlStr(postImageView_, post->image_info->getImageUrlWithImageHeight(0, 0), nullptr);
  lblCreateTime_->setText(VZTimeParser::shareInstance()->parserTime(post->create_time()));
  lblContent_->setText(post->post_content().value_or(""));
  const bool noPicture = !post->image_info || !post->image_info->imageid() || post->image_info->imageid()->empty();
  if (noPicture) lblUserName_->setText("图片已被删除");
  likeImageView_->setImage(kit::Image::imageNamed("3tagCustomLike.png"));
  lblLikeNum_->setText(post->like_num ? std::to_string(*post->like_num) : "");
  baskImageView_->setImage(post->is_share_order ? kit::Image::imageNamed("baseBask.png") : nullptr);
  fillBottomView(post);
  setNeedsLayout();
}

void VZPostWaterFlowCell::fillBottomView(const std::shared_ptr<VZPostDetailItem>& post) {
  lineView_->setBackgroundColor(colorWithHex(0xE9E9E9));
  if (!post || !post->user) return;
  if (VZStringUtil::shareInstance()->isNONil(post->user->user_nick())) lblUserName_->setText(*post->user->user_nick());
  const std::string url = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)") +
                          post->user->user_image().value_or("(null)") + "_150_150";
  imageWithUrlStr(headImageView_, url, kit::Image::imageNamed("3tagBaseHeader.png"));
}

void VZPostWaterFlowCell::onBottomTapped() {
  if (auto d = delegate()) d->onWaterFlowBottomViewClick(postDetailItem_);
}

void VZPostWaterFlowCell::prepareForReuse() {
  kit::CollectionViewCell::prepareForReuse();
  lblLikeNum_->setText("");
  lblContent_->setText("");
  lblUserName_->setText("");
  lblCreateTime_->setText("");
  likeImageView_->setImage(nullptr);
  postImageView_->setImage(nullptr);
  headImageView_->setImage(nullptr);
  baskImageView_->setImage(nullptr);
}

void VZPostWaterFlowCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  contentView()->setFrame(bounds());
  if (!postDetailItem_) return;
  const double w = bounds().size.width;
  const double hi = postDetailItem_->getimageHeight(w);
  postImageView_->setFrame({0, 0, w, hi});
  baskImageView_->setFrame({10, 0, 28, 22});
  double ht = 0, y = hi;
  auto util = VZStringUtil::shareInstance();
  const auto& text = postDetailItem_->post_content();
  if (util->isNONil(text)) {
    const std::string before = text->substr(0, text->find('$'));
    if (util->isNONil(before)) {
      ht = heightForTitle(before);
      lblContent_->setFrame({8, hi + 7.5, w - 16, ht});
    }
    y = hi + ht;
  } else {
    lblContent_->setFrame({});
  }
  if (ht != 0) y += 7.5;
  y += 7.5;
  likeImageView_->setFrame({8, y, 12, 11});
  lblLikeNum_->setFrame({22, y - 1, 40, 14});
  lblCreateTime_->setFrame({60, y - 1, w - 65, 14});
  y += 18;
  lineView_->setFrame({0, y, w, 0.5});
  y += 1;
  bottomView_->setFrame({0, y, w, 41});
  headImageView_->setFrame({8, 7, 27, 27});
  headImageView_->layer()->setCornerRadius(13.5);
  lblUserName_->setFrame({40, 10, w - 45, 21});
}
