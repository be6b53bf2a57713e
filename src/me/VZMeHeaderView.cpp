#include "me/VZMeHeaderView.h"

#include <algorithm>
#include <cfloat>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "me/VZMeViews.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZUserInfoItem.h"

namespace {

constexpr double kTopHeight = 186;
constexpr double kAvatarTop = 45;
constexpr double kAvatarSide = 63;
constexpr double kNameTop = kAvatarTop + kAvatarSide + 10;  // 118
constexpr double kBadgeGap = 2;
constexpr double kNailerWidth = 33;
constexpr double kShopKeeperWidth = 25;
constexpr double kBadgeHeight = 17;

kit::ImagePtr defaultAvatar() {
  return kit::Image::imageNamed("3tagBaseHeader.png");
}

// A counter as the header shows it: shortened to "万" from five digits; nothing shows nothing.
std::string counterText(const std::optional<int64_t>& n) {
  if (!n) return "";
  return VZStringUtil::backNewStrWithOldStr(std::to_string(*n)).value_or("");
}

}  // namespace

void VZMeHeaderView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpViewWithFrame(frame);
}

void VZMeHeaderView::setUpViewWithFrame(const kit::Rect& frame) {
  const double w = frame.size.width;
  auto self = this->self<kit::View>();
  auto top = vzme::child<kit::View>(self, {0, 0, w, kTopHeight});
  top->setBackgroundColor(kit::Color::clearColor());

  const double avatarX = (w - kAvatarSide) / 2;
  auto ring = vzme::child<kit::View>(top, {avatarX - 2.5, kAvatarTop - 2.5, 68, 68});
  ring->setBackgroundColor(kit::Color::rgb(0, 0, 0, 0.15));
  ring->layer()->setCornerRadius(34);
  ring->setClipsToBounds(true);

  headerImageView_ = vzme::child<kit::ImageView>(top, {avatarX, kAvatarTop, kAvatarSide, kAvatarSide});
  headerImageView_->layer()->setCornerRadius(kAvatarSide / 2);
  headerImageView_->layer()->setBorderWidth(1);
  headerImageView_->layer()->setBorderColor(colorWithHex(0xF9F9F9));
  headerImageView_->setClipsToBounds(true);
  headerImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  headerImageView_->setUserInteractionEnabled(true);

  headerClearView_ = vzme::child<kit::View>(self, {avatarX, kAvatarTop, kAvatarSide, kAvatarSide});
  headerClearView_->setBackgroundColor(kit::Color::clearColor());
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this,
                      kit::guard(weakSelf<VZMeHeaderView>(), [this](kit::GestureRecognizer&) { headerTapGesture(); }));
  headerClearView_->addGestureRecognizer(tap);

  nameLabel_ = vzme::child<kit::Label>(top);
  nameLabel_->setTextAlignment(kit::TextAlignment::Center);
  nameLabel_->setTextColor(kit::Color::whiteColor());
  nameLabel_->setFont(vzfont::appFont(16));
  nameLabel_->setBackgroundColor(kit::Color::clearColor());
  nameLabel_->setShadowColor(kit::Color::rgb(0, 0, 0, 0.2));
  nameLabel_->setShadowOffset({1, 1});

  lqNumberLabel_ = vzme::child<kit::Label>(top, {(w - 120) / 2, 144, 120, 12});
  lqNumberLabel_->setFont(vzfont::appFont(11));
  lqNumberLabel_->setTextColor(colorWithHex(0xFFFFFF));
  lqNumberLabel_->setTextAlignment(kit::TextAlignment::Center);

  auto panel = vzme::child<kit::View>(self, {0, kTopHeight, w, 51});
  panel->setBackgroundColor(kit::Color::whiteColor());
  panel->layer()->setBorderWidth(0.5);
  panel->layer()->setBorderColor(colorWithHex(0xDFDFDF));

  const double b = (panel->frame().size.width - 30) / 3;
  struct Counter {
    std::shared_ptr<kit::Button>* button;
    std::shared_ptr<kit::Label>* number;
    const char* title;
    double x;
    void (VZMeHeaderView::*action)();
  };
  const Counter counters[] = {
      {&likedButton_, &likNumberLabel_, "我喜欢的", 15, &VZMeHeaderView::clickLike},
      {&fansButton_, &fansNumberLabel_, "我的粉丝", 15 + b, &VZMeHeaderView::clickFans},
      {&fellowButton_, &fellowNumberLabel_, "我关注的", 15 + 2 * b + 1, &VZMeHeaderView::clickFellow},
  };
  for (const auto& c : counters) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({c.x, 10, b, 35});
    button->setBackgroundColor(kit::Color::clearColor());
    button->addTarget(
        this,
        [weak = weakSelf<VZMeHeaderView>(), action = c.action](kit::Control&) {
          if (auto header = weak.lock()) ((*header).*action)();
        },
        kit::ControlEventTouchUpInside);
    panel->addSubview(button);
    auto number = vzme::child<kit::Label>(button, {0, 0, b, 12.5});
    number->setTextColor(colorWithHex(0x333333));
    number->setFont(vzfont::appFont(13));
    number->setTextAlignment(kit::TextAlignment::Center);
    number->setBackgroundColor(kit::Color::clearColor());
    auto title = vzme::child<kit::Label>(button, {0, 17.5, b, 12.5});
    title->setText(c.title);
    title->setTextColor(colorWithHex(0x797878));
    title->setFont(vzfont::appFont(12));
    title->setTextAlignment(kit::TextAlignment::Center);
    title->setBackgroundColor(kit::Color::clearColor());
    *c.button = button;
    *c.number = number;
  }

  auto badge = [&](const char* name) {
    auto image = kit::Image::imageNamed(name);
    auto view = vzme::child<kit::ImageView>(self);
    view->setImage(image);
    if (image) view->setFrame({0, 0, image->size().width, image->size().height});
    view->setHidden(true);
    return view;
  };
  nailerImageView_ = badge("3tagNailer.png");
  shopKeeperImageView_ = badge("3tagShopKeeper.png");
}

void VZMeHeaderView::assigmentMeHeader(const std::shared_ptr<VZUserInfoItem>& user) {
  if (!user) return;
  if (VZStringUtil::shareInstance()->isNONil(user->user_image())) {
    headerImageView_->setImage(nullptr);
    imageWithUrlStr(headerImageView_, imageBaseAddress() + *user->user_image() + "_150_150", nullptr, nullptr,
                    [view = std::weak_ptr<kit::ImageView>(headerImageView_)](kit::ImagePtr image, auto&&...) {
                      if (auto v = view.lock()) v->setImage(image ? image : defaultAvatar());
                    });
  } else {
    headerImageView_->setImage(defaultAvatar());
  }
  nameLabel_->setText(user->user_nick().value_or(""));
  lqNumberLabel_->setText("甲ID：" + user->user_name.value_or(""));
  likNumberLabel_->setText(counterText(user->like_num));
  fansNumberLabel_->setText(counterText(user->fans_num));
  fellowNumberLabel_->setText(counterText(user->following));
  placeNameAndBadges(*user);
}

void VZMeHeaderView::placeNameAndBadges(const VZUserInfoItem& user) {
  const double width = bounds().size.width;
  const double w = std::min(
      VZStringUtil::getSizeWith(user.user_nick().value_or(""), vzfont::appFont(17), {FLT_MAX, 20}).width, width - 110);
  const int64_t type = user.user_type().value_or(0);
  const bool verified = type == 1 && user.verify_status == 1;
  double groupWidth = w;
  if (type == 1) groupWidth += kBadgeGap + kNailerWidth + (verified ? kBadgeGap + kNailerWidth : 0);
  if (type == 2) groupWidth += kBadgeGap + kShopKeeperWidth;
  nameLabel_->setFrame({(width - groupWidth) / 2, kNameTop, w, 20});
  const auto name = nameLabel_->frame();

  nailerImageView_->setHidden(type != 1);
  shopKeeperImageView_->setHidden(type != 2);
  if (approveIamgeView_) approveIamgeView_->setHidden(!verified);
  if (type == 1) {
    nailerImageView_->setFrame({name.maxX() + kBadgeGap, name.y() + 1.5, kNailerWidth, kBadgeHeight});
    if (verified) {
      if (!approveIamgeView_) {
        approveIamgeView_ = vzme::child<kit::ImageView>(self<kit::View>());
        approveIamgeView_->setImage(kit::Image::imageNamed("nail_approve.png"));
      }
      const auto badge = nailerImageView_->frame();
      approveIamgeView_->setFrame({badge.maxX() + kBadgeGap, badge.y(), kNailerWidth, kBadgeHeight});
      approveIamgeView_->setHidden(false);
    }
  } else if (type == 2) {
    shopKeeperImageView_->setFrame({name.maxX() + kBadgeGap, name.y() + 1.5, kShopKeeperWidth, kBadgeHeight});
  }
}

void VZMeHeaderView::headerTapGesture() {
  if (auto d = delegate()) d->clickHeaderImageView();
}

void VZMeHeaderView::clickLike() {
  if (auto d = delegate()) d->clickLikedButton();
}

void VZMeHeaderView::clickFans() {
  if (auto d = delegate()) d->clickFansButton();
}

void VZMeHeaderView::clickFellow() {
  if (auto d = delegate()) d->clickFellowButton();
}
