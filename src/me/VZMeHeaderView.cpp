/*
 * Builds the head of a personal page, with avatar, name, number and three counters, and fills it
 * from a user record. initWithFrame creates all the views through setUpViewWithFrame;
 * assigmentMeHeader then only changes their contents and can be called again for newer data. Taps
 * on the avatar and the counters run small methods that pass them to the delegate, and without a
 * delegate they do nothing.
 */
#include "me/VZMeHeaderView.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

constexpr double kTopHeight = 186;
constexpr double kAvatarTop = 45;
constexpr double kAvatarSide = 63;
constexpr double kNameTop = kAvatarTop + kAvatarSide + 10;  // 118

// Stands in both for a user without a picture and for a picture that could not be loaded.
kit::ImagePtr defaultAvatar() {
  return kit::Image::imageNamed("3tagBaseHeader.png");
}

// A counter as the header shows it: shortened to "万" from five digits; nothing shows nothing.
std::string counterText(const std::optional<int64_t>& n) {
  // Only an unset counter gives an empty text; a count of zero goes on as "0".
  if (!n) return "";
  return VZStringUtil::backNewStrWithOldStr(std::to_string(*n)).value_or("");
}

}  // namespace

void VZMeHeaderView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpViewWithFrame(frame);
}

// Positions are worked out once from the width given here. Each call adds a whole new set of
// subviews and points the fields at it, so it should run once per view. The parts reach down to
// 186 + 51 = 237.
void VZMeHeaderView::setUpViewWithFrame(const kit::Rect& frame) {
  const double w = frame.size.width;
  auto self = this->self<kit::View>();
  auto top = vzfeed::child<kit::View>(self, {0, 0, w, kTopHeight});
  top->setBackgroundColor(kit::Color::clearColor());

  const double avatarX = (w - kAvatarSide) / 2;
  // The ring shows 2.5 around the avatar: 63 + 2 * 2.5 = 68, and half of that, 34, makes it a
  // circle. At a width of 320 the avatar starts at x = 128.5 and the ring at 126.
  auto ring = vzfeed::child<kit::View>(top, {avatarX - 2.5, kAvatarTop - 2.5, 68, 68});
  ring->setBackgroundColor(kit::Color::rgb(0, 0, 0, 0.15));
  ring->layer()->setCornerRadius(34);
  ring->setClipsToBounds(true);

  headerImageView_ = vzfeed::child<kit::ImageView>(top, {avatarX, kAvatarTop, kAvatarSide, kAvatarSide});
  headerImageView_->layer()->setCornerRadius(kAvatarSide / 2);
  headerImageView_->layer()->setBorderWidth(1);
  headerImageView_->layer()->setBorderColor(colorWithHex(0xF9F9F9));
  headerImageView_->setClipsToBounds(true);
  headerImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  headerImageView_->setUserInteractionEnabled(true);

  // This clear view has the avatar's frame but is added to the header after the top area, so it
  // lies above the picture and receives the tap.
  headerClearView_ = vzfeed::child<kit::View>(self, {avatarX, kAvatarTop, kAvatarSide, kAvatarSide});
  headerClearView_->setBackgroundColor(kit::Color::clearColor());
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this,
                      kit::guard(weakSelf<VZMeHeaderView>(), [this](kit::GestureRecognizer&) { headerTapGesture(); }));
  headerClearView_->addGestureRecognizer(tap);

  // The label gets no frame here; assigmentMeHeader passes it to badges_.place together with its
  // top and the available width.
  nameLabel_ = vzfeed::child<kit::Label>(top);
  nameLabel_->setTextAlignment(kit::TextAlignment::Center);
  nameLabel_->setTextColor(kit::Color::whiteColor());
  nameLabel_->setFont(vzfont::appFont(16));
  nameLabel_->setBackgroundColor(kit::Color::clearColor());
  nameLabel_->setShadowColor(kit::Color::rgb(0, 0, 0, 0.2));
  nameLabel_->setShadowOffset({1, 1});

  lqNumberLabel_ = vzfeed::label(top, {(w - 120) / 2, 144, 120, 12}, 11, 0xFFFFFF);
  lqNumberLabel_->setTextAlignment(kit::TextAlignment::Center);

  auto panel = vzfeed::child<kit::View>(self, {0, kTopHeight, w, 51});
  vzview::panel(*panel);

  // The margins of 15 on both sides leave three equal columns: at a width of 320, b = 290 / 3,
  // about 96.7, and the buttons start at 15, about 111.7 and about 209.3.
  const double b = (panel->frame().size.width - 30) / 3;
  struct Counter {
    std::shared_ptr<kit::Button>* button;
    std::shared_ptr<kit::Label>* number;
    const char* title;
    double x;
    void (VZMeHeaderView::*action)();
  };
  // Each entry points at the fields its button and number label are stored in, so the loop below
  // fills the members themselves. A new counter needs its two fields, a title, a position and a
  // click method.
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
    auto number = vzfeed::label(button, {0, 0, b, 12.5}, 13, 0x333333);
    number->setBackgroundColor(kit::Color::clearColor());
    number->setTextAlignment(kit::TextAlignment::Center);
    auto title = vzfeed::label(button, {0, 17.5, b, 12.5}, 12, 0x797878);
    title->setBackgroundColor(kit::Color::clearColor());
    title->setText(c.title);
    title->setTextAlignment(kit::TextAlignment::Center);
    *c.button = button;
    *c.number = number;
  }

  badges_.addTo(self, "3tagNailer.png", "3tagShopKeeper.png");
}

// The header must have been set up before, since the labels are used unchecked. A null user leaves
// the current contents as they are.
void VZMeHeaderView::assigmentMeHeader(const std::shared_ptr<VZUserInfoItem>& user) {
  if (!user) return;
  if (VZStringUtil::shareInstance()->isNONil(user->user_image())) {
    // Clears the former picture first, so that it does not stay next to the new name while the new
    // one loads.
    headerImageView_->setImage(nullptr);
    // The size suffix is added to the stored path. The callback holds the image view weakly
    // because the answer may come after the header is gone, and an answer without an image shows
    // the default avatar.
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
  // Comes after the name is set, because the label is handed over with its text for placing the
  // badges.
  badges_.place(*nameLabel_, *user, vzfont::appFont(17), bounds().size.width, kNameTop);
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
