/*
 * Builds, fills, empties and places the parts of a post card inside a view that the caller
 * supplies. Building comes first and makes the parts with empty frames; filling changes only texts
 * and pictures, and layout then works out the frames from the post and the width. The card keeps
 * the look but not the post, so the caller passes the same post to filling and to layout.
 */
#include "ui/lists/VZPostCard.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/images/VZCustomImageView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"

namespace {

constexpr int64_t kHairline = 0xE9E9E9;
constexpr double kAvatarSide = 27;

template <class T>
std::shared_ptr<T> part(kit::View& parent, bool onWhite) {
  auto v = kit::make<T>();
  v->initWithFrame({});
  if (onWhite) v->setBackgroundColor(kit::Color::whiteColor());
  parent.addSubview(v);
  return v;
}

std::shared_ptr<kit::Label> label(kit::View& parent, bool onWhite, double size, int64_t colour) {
  auto l = part<kit::Label>(parent, onWhite);
  l->setFont(vzfont::appFont(size));
  l->setTextColor(colorWithHex(colour));
  return l;
}

}  // namespace

// Call once per card: a second call would add another set of parts to the host. fill and
// fillAuthor use the parts unchecked and need this first, while clear and layout do nothing before
// it.
void VZPostCard::build(kit::View& host, const Look& look, std::function<void()> onAuthor) {
  look_ = look;
  postImageView_ = part<VZCustomImageView>(host, look.onWhite);
  baskImageView_ = part<kit::ImageView>(*postImageView_, false);
  lblContent_ = label(host, look.onWhite, 13, 0x333333);
  lblContent_->setNumberOfLines(0);
  likeImageView_ = part<kit::ImageView>(host, look.onWhite);
  lblLikeNum_ = label(host, look.onWhite, 11, 0x999999);
  lblCreateTime_ = label(host, look.onWhite, 11, 0x999999);
  lblCreateTime_->setTextAlignment(kit::TextAlignment::Right);

  bottomView_ = part<kit::View>(host, look.onWhite);
  bottomView_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [onAuthor = std::move(onAuthor)](kit::GestureRecognizer&) {
    if (onAuthor) onAuthor();
  });
  bottomView_->addGestureRecognizer(tap);
  headImageView_ = part<kit::ImageView>(*bottomView_, look.onWhite);
  headImageView_->setClipsToBounds(true);
  // Half of 27 is 13.5, which makes a circle of the square avatar that layout places.
  headImageView_->layer()->setCornerRadius(kAvatarSide / 2);
  headImageView_->layer()->setBorderWidth(0.5);
  headImageView_->layer()->setBorderColor(colorWithHex(kHairline));
  lblUserName_ = label(*bottomView_, look.onWhite, 12, 0xFF4770);
  lblUserName_->setTextAlignment(kit::TextAlignment::Left);

  lineView_ = part<kit::View>(host, false);
  lineView_->setBackgroundColor(colorWithHex(kHairline));
}

void VZPostCard::fill(const VZPostDetailItem& post, const std::optional<std::string>& pictureAddress) {
  // Without image info the picture view keeps what it shows, so a reused card relies on clear to
  // empty it.
  if (post.image_info) imageWithUrlStr(postImageView_, pictureAddress, nullptr);
  lblCreateTime_->setText(VZTimeParser::shareInstance()->parserTime(post.create_time()));
  lblContent_->setText(post.post_content().value_or(""));
  const bool noPicture = !post.image_info || !post.image_info->imageid() || post.image_info->imageid()->empty();
  // fillAuthor writes this label too when there is a nick, so the later call decides the text.
  if (noPicture) lblUserName_->setText("图片已被删除");
  lblLikeNum_->setText(post.like_num ? std::to_string(*post.like_num) : "");
  baskImageView_->setImage(post.is_share_order ? kit::Image::imageNamed("baseBask.png") : nullptr);
}

void VZPostCard::fillAuthor(const VZPostDetailItem& post, const std::optional<std::string>& avatarAddress,
                            kit::ImagePtr placeholder) {
  if (!post.user) return;
  if (VZStringUtil::shareInstance()->isNONil(post.user->user_nick())) lblUserName_->setText(*post.user->user_nick());
  imageWithUrlStr(headImageView_, avatarAddress, std::move(placeholder));
}

void VZPostCard::clear() {
  // build makes the parts together, so one label stands for the whole set.
  if (!lblContent_) return;
  lblLikeNum_->setText("");
  lblContent_->setText("");
  lblUserName_->setText("");
  lblCreateTime_->setText("");
  postImageView_->setImage(nullptr);
  headImageView_->setImage(nullptr);
  baskImageView_->setImage(nullptr);
}

// Stacks from the top, with y as the running edge. With a picture 200 high and text 30 high, the
// text starts at 207.5, the like row at 245, the hairline at 263 and the author bar at 264, ending
// at 305. Without text its 7.5 gap goes too, and the card ends at 267.5.
void VZPostCard::layout(const VZPostDetailItem& post, double w) {
  if (!postImageView_) return;
  const double hi = post.getimageHeight(w);
  postImageView_->setFrame({0, 0, w, hi});
  baskImageView_->setFrame({10, 0, 28, 22});
  double ht = 0, y = hi;
  auto util = VZStringUtil::shareInstance();
  const auto& text = post.post_content();
  if (util->isNONil(text)) {
    // Only the text before the first '$' counts for the height; without one, find returns npos and
    // substr takes it all.
    const std::string before = text->substr(0, text->find('$'));
    if (util->isNONil(before)) {
      ht = VZPostDetailItem::heightForTitle(before, w);
      lblContent_->setFrame({8, hi + 7.5, w - 16, ht});
    }
    y = hi + ht;
  } else if (look_.emptyTextFrame) {
    lblContent_->setFrame({});
  }
  if (ht != 0) y += 7.5;
  y += 7.5;
  likeImageView_->setFrame({8, y, 12, 11});
  lblLikeNum_->setFrame({22, y - look_.likeCountRise, 40, 14});
  // With w 160 and a right margin of 5 the label is 95 wide and ends at 155.
  lblCreateTime_->setFrame({60, y - 1, w - 60 - look_.timeRightMargin, 14});
  y += 18;
  lineView_->setFrame({0, y, w, 0.5});
  y += 1;
  bottomView_->setFrame({0, y, w, 41});
  headImageView_->setFrame({8, 7, kAvatarSide, kAvatarSide});
  lblUserName_->setFrame({40, 10, w - 45, 21});
}
