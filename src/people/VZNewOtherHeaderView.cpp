/*
 * Builds the header's views once, on `initWithFrame`, and sends their taps on to the delegate. The
 * page then writes texts and pictures into the elements, calls `addPersonIdentityViewWithInfo` to
 * place the nick with its badges, and calls `addSHopView` for a user with a shop. Positions come
 * from the screen width and the constants below, not from the frame passed in.
 */
#include "people/VZNewOtherHeaderView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// The cover's 213 and the 50 of the counts row under it add up to this height, so the three must
// change together.
constexpr double kPanelHeight = 263;
constexpr double kCoverHeight = 213;
constexpr double kAvatarTop = 36;
constexpr double kAvatarSide = 66;
constexpr double kNameTop = kAvatarTop + kAvatarSide + 11;  // 113

std::shared_ptr<kit::Label> label(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, double size,
                                  int64_t color) {
  auto l = vzfeed::label(parent, frame, size, color);
  l->setBackgroundColor(kit::Color::clearColor());
  return l;
}

}  // namespace

void VZNewOtherHeaderView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpViewWithFrame(frame);
}

void VZNewOtherHeaderView::setUpViewWithFrame(const kit::Rect&) {
  const double w = vzscreen::width();
  auto self = this->self<kit::View>();
  auto weak = weakSelf<VZNewOtherHeaderView>();
  // Turns a delegate method into a button action. The header and its delegate are looked up at the
  // moment of the tap, so a delegate set after the setup is still reached, and a tap does nothing
  // once either is gone.
  auto tapAction = [weak](void (VZNewOtherHeaderViewDelegate::*op)()) {
    return [weak, op](kit::Control&) {
      if (auto header = weak.lock())
        if (auto d = header->delegate()) ((*d).*op)();
    };
  };

  headerBackView_ = vzfeed::child<kit::View>(self, {0, 0, w, kPanelHeight});
  headerBackView_->setBackgroundColor(kit::Color::whiteColor());

  auto cover = vzfeed::child<kit::View>(headerBackView_, {0, 0, w, kCoverHeight});
  cover->setClipsToBounds(true);
  // Centres a square of the screen's width on the lower cover. At a width of 320 this is (213 -
  // 320) / 2 = -53.5, so 53.5 points stick out above and below, and the cover's clipping cuts them
  // off.
  const double coverTop = (kCoverHeight - w) / 2;
  backImageView_ = vzfeed::child<kit::ImageView>(cover, {0, coverTop, w, w});
  backImageView_->setBackgroundColor(kit::Color::clearColor());
  // Added after the picture, so it darkens the picture alone. The avatar and the texts are added
  // to the panel later and lie above it.
  auto veil = vzfeed::child<kit::View>(cover, {0, coverTop, w, w});
  veil->setBackgroundColor(kit::Color::rgb(0, 0, 0, 0.15));

  const double avatarX = (w - kAvatarSide) / 2;
  headerImageView_ = vzfeed::child<kit::ImageView>(headerBackView_, {avatarX, kAvatarTop, kAvatarSide, kAvatarSide});
  // Half the side, 33, makes the square a circle, and clipping below cuts the picture to it.
  headerImageView_->layer()->setCornerRadius(kAvatarSide / 2);
  headerImageView_->layer()->setBorderWidth(1);
  headerImageView_->layer()->setBorderColor(colorWithHex(0xF9F9F9));
  headerImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  headerImageView_->setClipsToBounds(true);

  // Gets no frame here, as its place depends on the nick and the badges.
  // `addPersonIdentityViewWithInfo` settles it.
  nameLabel_ = vzfeed::child<kit::Label>(headerBackView_);
  nameLabel_->setTextAlignment(kit::TextAlignment::Center);
  nameLabel_->setTextColor(kit::Color::whiteColor());
  nameLabel_->setFont(vzfont::appFont(17));
  nameLabel_->setBackgroundColor(kit::Color::clearColor());
  nameLabel_->setShadowColor(kit::Color::rgb(0, 0, 0, 0.2));
  nameLabel_->setShadowOffset({1, 1});

  lqNumberLabel_ = label(headerBackView_, {(w - 120) / 2, 138, 120, 20}, 11, 0xF1F1F1);
  lqNumberLabel_->setTextAlignment(kit::TextAlignment::Center);

  postMessageButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Two buttons of 125 and a gap of 21 are centred as one block. At a width of 320 the first runs
  // from 24.5 to 149.5 and the second from 170.5 to 295.5, which leaves 24.5 on the right as well.
  postMessageButton_->setFrame({(w - 250 - 21) / 2, 168, 125, 31});
  postMessageButton_->setImage(kit::Image::imageNamed("3tagPersonalMessage"), kit::ControlStateNormal);
  postMessageButton_->setHidden(true);
  postMessageButton_->addTarget(this, tapAction(&VZNewOtherHeaderViewDelegate::clickPostMessageButton),
                                kit::ControlEventTouchUpInside);
  headerBackView_->addSubview(postMessageButton_);
  fellowOtherButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  fellowOtherButton_->setFrame({postMessageButton_->frame().maxX() + 21, 168, 125, 31});
  fellowOtherButton_->setImage(kit::Image::imageNamed("3tag_follow"), kit::ControlStateNormal);
  fellowOtherButton_->setHidden(true);
  fellowOtherButton_->addTarget(this, tapAction(&VZNewOtherHeaderViewDelegate::clickFellowOtherButton),
                                kit::ControlEventTouchUpInside);
  headerBackView_->addSubview(fellowOtherButton_);

  auto counts = vzfeed::child<kit::View>(headerBackView_, {0, kCoverHeight, w, 50});
  counts->setBackgroundColor(kit::Color::clearColor());
  // Margins of 20 on both sides and two gaps of 1 are taken off before dividing by three. At 320
  // each button is about 92.7 wide and the last one ends at 300.
  const double b = (w - 40 - 2) / 3;
  // Points at the member fields, so the loop can store each new button and number label where the
  // accessors find them.
  struct Count {
    std::shared_ptr<kit::Button>* button;
    std::shared_ptr<kit::Label>* number;
    const char* caption;
    void (VZNewOtherHeaderViewDelegate::*op)();
  };
  const Count rows[] = {
      {&likedButton_, &likNumberLabel_, "喜欢", &VZNewOtherHeaderViewDelegate::clickLikedButton},
      {&fansButton_, &fansNumberLabel_, "粉丝", &VZNewOtherHeaderViewDelegate::clickFansButton},
      {&fellowButton_, &fellowNumberLabel_, "关注", &VZNewOtherHeaderViewDelegate::clickFellowButton},
  };
  double x = 20;
  for (const auto& row : rows) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({x, 10, b, 35});
    button->setBackgroundColor(kit::Color::clearColor());
    button->addTarget(this, tapAction(row.op), kit::ControlEventTouchUpInside);
    counts->addSubview(button);
    auto number = label(button, {0, 0, b, 12.5}, 13, 0x333333);
    number->setTextAlignment(kit::TextAlignment::Center);
    auto caption = label(button, {0, 17.5, b, 12.5}, 12, 0x666666);
    caption->setTextAlignment(kit::TextAlignment::Center);
    caption->setText(row.caption);
    *row.button = button;
    *row.number = number;
    x = button->frame().maxX() + 1;
  }

  // The avatar's tap target lies over everything else of the header.
  headerClearView_ = vzfeed::child<kit::View>(self, {0, 0, 65, 65});
  // The panel starts at the header's origin, so the avatar's centre can be used here although the
  // two views have different parents.
  headerClearView_->setCenter(headerImageView_->center());
  headerClearView_->setBackgroundColor(kit::Color::clearColor());
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto header = weak.lock())
      if (auto d = header->delegate()) d->clickHeaderImageView();
  });
  headerClearView_->addGestureRecognizer(tap);

  // Added to the header itself and last, so the badges lie above the panel that holds the nick.
  badges_.addTo(self, "3tagNailer", "3tagShopKeeper");
}

void VZNewOtherHeaderView::addPersonIdentityViewWithInfo(const std::shared_ptr<VZUserInfoItem>& user) {
  if (!user) return;
  // A missing role counts as 0, so such a user's nick is still placed.
  const int64_t type = user->user_type().value_or(0);
  if (type != 0 && type != 1 && type != 2) return;
  badges_.place(*nameLabel_, *user, vzfont::appFont(18), vzscreen::width(), kNameTop);
}

void VZNewOtherHeaderView::addSHopView() {
  // The page calls this on each fill for a user with a shop, and a second call must not stack
  // another block on the first.
  if (shopBackView_) return;
  const double w = vzscreen::width();
  // The block runs from 273 to 363. The page's `kShopHeaderHeight` is that same 363, so a change
  // here has to be made there too.
  shopBackView_ = vzfeed::child<kit::View>(self<kit::View>(), {0, kPanelHeight + 10, w, 90});
  shopBackView_->setBackgroundColor(kit::Color::whiteColor());
  label(shopBackView_, {15, 5, 100, 20}, 12, 0x666666)->setText("TA的店铺");
  vzfeed::strip(shopBackView_, {15, 30, w - 15, 0.5}, 0xDFDFDF);
  shopImageView_ = vzfeed::child<kit::ImageView>(shopBackView_, {15, 38.5, 42, 42});
  shopImageView_->layer()->setCornerRadius(21);
  shopImageView_->setClipsToBounds(true);
  shopImageView_->setBackgroundColor(kit::Color::clearColor());
  // The text column starts 10 points right of the logo: 15 + 42 + 10 = 67.
  shopNameLabel_ = label(shopBackView_, {67, 43.5, w - 80, 15}, 14, 0x333333);
  shopAddressLabel_ = label(shopBackView_, {67, 63.5, w - 80, 15}, 11, 0x666666);
}
