/*
 * Builds and lays out the head of the shop page: cover, logo, name with its marks, stars, follower
 * count, score, buttons and address strip. initWithFrame creates the views with provisional
 * frames, and resetSubviewsWithItem later fits them to a shop and can run again for the next one.
 * Its rows are placed from the top down, each from the frame of the one before, so the order of
 * its steps matters. showLogo and showFans fill in the parts that depend on an image load or on
 * measured text. Taps are passed to the delegate and do nothing when there is none.
 */
#include "shop/VZStoreHeader.h"

#include <algorithm>
#include <cmath>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/text/AttributedString.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/ImageBlur.h"
#include "lq/images/WebImageViews.h"
#include "lq/views/StarRatingView.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZShopProfileItem.h"
#include "shop/VZShopImages.h"
#include "ui/controls/scoreView.h"
#include "ui/shop/VZShopStars.h"
#include "ui/shop/VZStarStoreSignal.h"

namespace {

constexpr double kBlurRadius = 8;
constexpr double kLogoSide = 58.5;
constexpr double kLogoTop = 32;
constexpr double kStripHeight = 38;
constexpr double kNameHeight = 20;
constexpr double kMarkWidth = 28, kMarkHeight = 14;
constexpr double kMarkGap = 2, kBadgeGap = 6, kBadgeCorner = 3;
// Width taken from the name for each mark shown. The verified mark uses 30 of its 34: a gap of 2
// and a width of 28.
constexpr double kMarkRoom = 34, kBadgeRoom = 46;
constexpr double kButtonWidth = 125, kButtonHeight = 31;
constexpr double kFansHeight = 20;
constexpr double kManageWidth = 137;

std::shared_ptr<kit::Button> customButton() {
  return kit::Button::buttonWithType(kit::ButtonType::Custom);
}

// The title and its colour are set per state, but the font belongs to the label and so holds for
// all of them.
void titled(kit::Button& button, const std::string& title, unsigned state) {
  button.setTitle(title, state);
  button.setTitleColor(kit::Color::whiteColor(), state);
  button.titleLabel()->setFont(vzfont::appFont(15));
}

// A missing flag counts as not set.
bool isOne(const std::optional<int64_t>& flag) {
  return flag && *flag == 1;
}

}  // namespace

// Creates the subviews once, in drawing order: a later one lies over an earlier one, so the cover
// has to come first. The frames here are only a start, and several are derived from views made
// just before.
void VZStoreHeader::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double W = frame.size.width, H = frame.size.height;
  setBackgroundColor(kit::Color::whiteColor());
  // The actions are stored in controls that this view owns. A strong pointer in them would form a
  // cycle, and the header would never be freed.
  auto weak = weakSelf<VZStoreHeader>();
  // Wraps a method without arguments as a control action. The follow button does not use it,
  // because its method needs the button itself.
  auto action = [weak](void (VZStoreHeader::*op)()) {
    return kit::Control::Action([weak, op](kit::Control&) {
      if (auto self = weak.lock()) ((*self).*op)();
    });
  };

  bgView_ = kit::make<kit::ImageView>();
  bgView_->initWithFrame({0, 0, W, H - 33});
  bgView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  // Aspect fill lets a cover of another shape run past the frame; clipping cuts that off.
  bgView_->setClipsToBounds(true);
  addSubview(bgView_);
  // Darkens the cover by a fifth beneath the white name. As a child of the cover it uses the
  // cover's bounds, not its frame.
  maskView_ = vzview::filled(bgView_->bounds(), kit::Color{0, 0, 0, 0.2});
  bgView_->addSubview(maskView_);

  logoView_ = kit::make<kit::ImageView>();
  logoView_->initWithFrame({(W - 59) / 2, 31, 59, 59});
  // Half of the 59 side, which makes the square a circle.
  logoView_->layer()->setCornerRadius(29.5);
  logoView_->setClipsToBounds(true);
  logoView_->layer()->setBorderWidth(1);
  logoView_->layer()->setBorderColor(kit::Color::whiteColor());
  logoView_->setBackgroundColor(kit::Color::clearColor());
  logoView_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto self = weak.lock()) self->logoTap();
  });
  logoView_->addGestureRecognizer(tap);
  addSubview(logoView_);

  identifyView_ = kit::make<kit::ImageView>();
  identifyView_->initWithFrame({(W - 30) / 2, 31 + 51, kMarkWidth, kMarkHeight});
  identifyView_->setBackgroundColor(kit::Color::clearColor());
  identifyView_->setImage(kit::Image::imageNamed("store_idenmark.png"));
  identifyView_->setHidden(true);
  addSubview(identifyView_);

  nameLabel_ = vzlabel::make({(W - 200) / 2, 90, 200, kNameHeight}, 17, 0xFFFFFF);
  nameLabel_->setTextAlignment(kit::TextAlignment::Center);
  nameLabel_->setNumberOfLines(0);
  nameLabel_->setShadowColor(kit::Color{0, 0, 0, 0.2});
  nameLabel_->setShadowOffset({1, 1});
  nameLabel_->setBackgroundColor(kit::Color::clearColor());
  addSubview(nameLabel_);

  // The star-shop badge on a white tag of its own, as the follower count: its pink reads on a light
  // cover as on a dark one.
  starSignalView_ = VZStarStoreSignal::VZStarStoreSignalWithDefault();
  starSignalView_->setBackgroundColor(kit::Color::whiteColor());
  starSignalView_->layer()->setCornerRadius(kBadgeCorner);
  starSignalView_->setClipsToBounds(true);
  const auto mark = identifyView_->frame();
  starSignalView_->setFrame({mark.maxX() + kBadgeGap, mark.midY() - VZStarStoreSignal::kHeight / 2,
                             VZStarStoreSignal::kWidth, VZStarStoreSignal::kHeight});
  starSignalView_->setHidden(true);
  addSubview(starSignalView_);

  starView_ = vzshopstars::gradeStars({(W - 100) / 2, nameLabel_->frame().maxY() + 11, 100, 13});
  addSubview(starView_);

  // The follower count on a white tag of its own: it reads on a light cover as on a dark one.
  fansLabel_ = kit::make<kit::Label>();
  // Left empty, because the size depends on the count; showFans sets it.
  fansLabel_->initWithFrame({});
  fansLabel_->setFont(vzfont::appFont(12));
  fansLabel_->setBackgroundColor(kit::Color::whiteColor());
  fansLabel_->setTextAlignment(kit::TextAlignment::Center);
  fansLabel_->layer()->setCornerRadius(kFansHeight / 2);
  fansLabel_->setClipsToBounds(true);
  fansLabel_->setUserInteractionEnabled(true);
  auto fansTap = kit::make<kit::TapGestureRecognizer>();
  fansTap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto self = weak.lock()) self->clickfollowLabel();
  });
  fansLabel_->addGestureRecognizer(fansTap);
  addSubview(fansLabel_);

  score_view_ = kit::make<scoreView>();
  score_view_->initWithFrame({0, starView_->frame().maxY() + 3.5, W, 13}, false);
  addSubview(score_view_);

  chatBtn_ = customButton();
  // The faces carry no words: the titles say what the buttons do.
  chatBtn_->setBackgroundImage(kit::Image::imageNamed("store_message"), kit::ControlStateNormal);
  chatBtn_->setBackgroundImage(kit::Image::imageNamed("store_message"), kit::ControlStateHighlighted);
  titled(*chatBtn_, "联系店铺", kit::ControlStateNormal);
  chatBtn_->addTarget(this, action(&VZStoreHeader::chat), kit::ControlEventTouchUpInside);
  addSubview(chatBtn_);

  followBtn_ = customButton();
  followBtn_->setBackgroundImage(kit::Image::imageNamed("store_unfollow@2x"), kit::ControlStateNormal);
  followBtn_->setBackgroundImage(kit::Image::imageNamed("store_followed@2x"), kit::ControlStateSelected);
  titled(*followBtn_, "关注", kit::ControlStateNormal);
  titled(*followBtn_, "已关注", kit::ControlStateSelected);
  followBtn_->addTarget(this, kit::Control::Action([weak](kit::Control& c) {
                          // The cast holds because this action is attached to followBtn_ alone.
                          if (auto self = weak.lock()) self->followbuttonClick(static_cast<kit::Button&>(c));
                        }),
                        kit::ControlEventTouchUpInside);
  addSubview(followBtn_);

  arrowView_ = vzview::picture({10, 231, 14, 14}, kit::Image::imageNamed("store_address"));
  arrowView_->setHidden(true);
  addSubview(arrowView_);

  addressLabel_ = vzlabel::clear({30, 220, W - 90, kStripHeight}, 13, 0x333333);
  addressLabel_->setNumberOfLines(2);
  addressLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  // The address button lies inside this label and would get no taps if the label refused touches.
  addressLabel_->setUserInteractionEnabled(true);
  addSubview(addressLabel_);

  callBtn_ = customButton();
  callBtn_->setImage(kit::Image::imageNamed("store_phone"), kit::ControlStateNormal);
  callBtn_->addTarget(this, action(&VZStoreHeader::call), kit::ControlEventTouchUpInside);
  callBtn_->setFrame({W - 55, 220, 50, kStripHeight});
  callBtn_->setHidden(true);
  auto separator = vzview::filled({0, 7, 0.5, 24}, kit::Color{214 / 255.0, 214 / 255.0, 214 / 255.0, 1});
  callBtn_->addSubview(separator);
  addSubview(callBtn_);

  // A clear button that makes the whole address tappable. It is a child of the label, so it takes
  // the label's bounds and must be resized whenever the label is.
  addressButton_ = customButton();
  addressButton_->setBackgroundColor(kit::Color::clearColor());
  addressButton_->setFrame(addressLabel_->bounds());
  addressButton_->addTarget(this, action(&VZStoreHeader::addressButtonClick), kit::ControlEventTouchUpInside);
  addressLabel_->addSubview(addressButton_);
}

// Creates the button on first use. Its frame is read from score_view_, so initWithFrame must have
// run before. resetSubviewsWithItem calls this for visitors too, which means the button exists for
// them but is hidden.
const std::shared_ptr<kit::Button>& VZStoreHeader::manageStoreBtn() {
  if (!manageStoreBtn_) {
    manageStoreBtn_ = customButton();
    manageStoreBtn_->setBackgroundImage(vzshopimages::png("manageMyStore@2x"), kit::ControlStateNormal);
    titled(*manageStoreBtn_, "管理我的店铺", kit::ControlStateNormal);
    auto weak = weakSelf<VZStoreHeader>();
    manageStoreBtn_->addTarget(this, kit::Control::Action([weak](kit::Control&) {
                                 if (auto self = weak.lock()) self->manageMyStore();
                               }),
                               kit::ControlEventTouchUpInside);
    manageStoreBtn_->setFrame(
        {(bounds().size.width - kManageWidth) / 2, score_view_->frame().maxY() + 17, kManageWidth, kButtonHeight});
    addSubview(manageStoreBtn_);
  }
  return manageStoreBtn_;
}

void VZStoreHeader::dataWithObjcet(const std::shared_ptr<VZShopProfileItem>& item, bool mineStore, bool isVirturl) {
  resetSubviewsWithItem(item, mineStore, isVirturl);
}

// Fits the header to one shop and to one of two kinds of viewer, the owner or a visitor. Views
// that do not apply are hidden rather than removed, so a later call can bring them back.
void VZStoreHeader::resetSubviewsWithItem(const std::shared_ptr<VZShopProfileItem>& item, bool myStore,
                                          bool vriturlStore) {
  auto strings = VZStringUtil::shareInstance();
  const double W = bounds().size.width;
  const double H = vriturlStore ? kVirtualHeight : kHeight;
  auto f = frame();
  f.size.height = H;
  // The shop page reads this height to work out where its tabs rest and when they pin, so it has
  // to match the layout below.
  setFrame(f);
  ismyStore_ = myStore;
  item_ = item;
  // Stands in for a null item, so the code below reads missing fields instead of testing the
  // pointer. It must outlive the reference taken from it.
  const VZShopProfileItem empty;
  const VZShopProfileItem& shop = item ? *item : empty;

  logoView_->setFrame({(W - kLogoSide) / 2, kLogoTop, kLogoSide, kLogoSide});
  showLogo(item);

  // The name, the mark and the badge stand centred as one group.
  const bool verified = isOne(shop.store_verify);
  const bool star = isOne(shop.star_ac);
  // On a width of 320 the row has 290. With both marks the name may take 210 and extra is 80. A
  // name measured at 105 gives a left edge of (320 - 185) / 2 = 67.5; one of 300 is cut to 210 and
  // starts at 15.
  double room = W - 15 - 15, extra = 0;
  if (verified) room -= kMarkRoom, extra += kMarkRoom;
  if (star) room -= kBadgeRoom, extra += kBadgeRoom;
  const double measured =
      VZStringUtil::getLabelLength(shop.store_name.value_or(""), vzfont::appFont(17), kNameHeight) + 5;
  const double nameWidth = std::min(measured, room);
  const double left = (W - (nameWidth + extra)) * 0.5;
  nameLabel_->setFrame({left, logoView_->frame().maxY() + 8, nameWidth, kNameHeight});
  if (strings->isNONil(shop.store_name)) nameLabel_->setText(*shop.store_name);
  const auto name = nameLabel_->frame();

  identifyView_->setHidden(!verified);
  if (verified)
    identifyView_->setFrame({name.maxX() + kMarkGap, name.midY() - kMarkHeight / 2, kMarkWidth, kMarkHeight});
  // Beside the mark when there is one, else beside the name, where the reserved width expects it.
  starSignalView_->setHidden(!star);
  const auto anchor = verified ? identifyView_->frame() : name;
  // After that mark the badge starts at 208.5; without a mark it would follow the name itself.
  starSignalView_->setFrame({anchor.maxX() + kBadgeGap, anchor.midY() - VZStarStoreSignal::kHeight / 2,
                             VZStarStoreSignal::kWidth, VZStarStoreSignal::kHeight});

  // Must be placed before showFans, which puts the follower count beside the stars and reads their
  // frame.
  starView_->setFrame({(W - 100) / 2, name.maxY() + 12, 100, 13});
  showFans(item);
  score_view_->setFrame({0, starView_->frame().maxY() + 3, W, 20});
  const double buttonsTop = score_view_->frame().maxY() + 10;

  auto& manage = manageStoreBtn();
  // The owner gets one centred button in the row where a visitor gets two, placed 10 to either
  // side of the middle.
  if (myStore) {
    manage->setFrame({(W - kManageWidth) / 2, buttonsTop, kManageWidth, kButtonHeight});
    manage->setHidden(false);
    followBtn_->setHidden(true);
    chatBtn_->setHidden(true);
  } else {
    manage->setHidden(true);
    followBtn_->setHidden(false);
    chatBtn_->setHidden(false);
    followBtn_->setFrame({W / 2 + 10, buttonsTop, kButtonWidth, kButtonHeight});
    chatBtn_->setFrame({W / 2 - 10 - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight});
    // Only the value 2 shows the button as followed; a missing value or any other leaves it
    // unselected.
    followBtn_->setSelected(shop.is_followed && *shop.is_followed == 2);
  }

  // A virtual shop has no address strip, so its cover fills the header. Otherwise the lowest 38
  // are left free for the strip.
  bgView_->setFrame({0, 0, W, vriturlStore ? H : H - kStripHeight});
  // The mask does not follow the cover by itself, so it is resized after each change.
  maskView_->setFrame(bgView_->bounds());

  addressLabel_->setHidden(vriturlStore);
  arrowView_->setHidden(vriturlStore);
  callBtn_->setHidden(vriturlStore);
  if (!vriturlStore) {
    if (strings->isNONil(shop.store_address)) addressLabel_->setText(*shop.store_address);
    // The strip begins where the cover ends, so the cover's frame has to be set first. On a width
    // of 320 the label runs from 30 to 272 and the call button takes the remaining 48.
    const double top = bgView_->frame().maxY();
    addressLabel_->setFrame({30, top, W - 30 - 48, kStripHeight});
    addressButton_->setFrame(addressLabel_->bounds());
    arrowView_->setFrame({10, top + (kStripHeight - 14) / 2, 14, 14});
    callBtn_->setFrame({addressLabel_->frame().maxX(), top, W - addressLabel_->frame().maxX(), kStripHeight});
  }
}

// Shows the shop's logo and uses a blurred copy of the same image as the cover. Without a logo, or
// when the load fails, both views get their default pictures, so the two always change together.
void VZStoreHeader::showLogo(const std::shared_ptr<VZShopProfileItem>& item) {
  // Takes the views as arguments and captures nothing, so the load callback can keep a copy
  // without keeping the header alive.
  auto showDefaults = [](kit::ImageView& logo, kit::ImageView& bg) {
    logo.setImage(kit::Image::imageNamed("3tag_shop_default"));
    bg.setImage(kit::Image::imageNamed("3tag_header_bg"));
  };
  if (!item || !VZStringUtil::shareInstance()->isNONil(item->store_logo)) {
    // Stops a load begun for an earlier shop, whose logo would otherwise arrive later and replace
    // the defaults.
    lq::cancelCurrentImageLoad(*logoView_);
    showDefaults(*logoView_, *bgView_);
    return;
  }
  // The load may finish after the header is gone; the callback then finds no object and returns.
  std::weak_ptr<VZStoreHeader> weak = weakSelf<VZStoreHeader>();
  lq::setImageWithURL(logoView_, imageBaseAddress() + *item->store_logo + "_300_300", nullptr, lq::WebImageRetryFailed,
                      nullptr, [weak, showDefaults](kit::ImagePtr image, auto&&...) {
                        auto self = weak.lock();
                        if (!self) return;
                        if (!image) {
                          showDefaults(*self->logoView_, *self->bgView_);
                          return;
                        }
                        self->logoView_->setImage(image);
                        self->bgView_->setImage(lq::applyBlur(*image, kBlurRadius, kit::Color::clearColor(), 1));
                      });
}

// Writes the follower count and sizes its tag to the text, to the right of the stars. A missing
// count is shown as 0.
void VZStoreHeader::showFans(const std::shared_ptr<VZShopProfileItem>& item) {
  const int64_t fans = item && item->fans_num ? *item->fans_num : 0;
  fansLabel_->setAttributedText(getTextWithSuffix(" 粉丝", std::to_string(fans)));
  const auto stars = starView_->frame();
  // On a width of 320 the stars end at 210, which leaves 92. The tag starts at 218, so even at
  // full width it ends at 310, 10 short of the edge.
  const double room = bounds().size.width - stars.maxX() - 18;
  // The tag's height is added as padding, 10 on each side, which keeps the text clear of the round
  // ends. A text of 45.2 is rounded up to 46 and gives a tag of 66.
  const double width = std::ceil(fansLabel_->sizeThatFits({room, kFansHeight}).width) + kFansHeight;
  fansLabel_->setFrame({stars.maxX() + 8, stars.midY() - kFansHeight / 2, std::min(width, room), kFansHeight});
}

// The number is the second argument but comes first in the result: the text 12 with the follower
// suffix reads "12 粉丝", the number in pink and the suffix in grey.
kit::AttributedString VZStoreHeader::getTextWithSuffix(const std::string& suffix, const std::string& text) {
  kit::AttributedString result(text, kit::TextAttributes{.foregroundColor = colorWithHex(0xFF4770)});
  result.append(kit::AttributedString(suffix, kit::TextAttributes{.foregroundColor = colorWithHex(0xACACAC)}));
  return result;
}

void VZStoreHeader::logoTap() {
  if (auto d = delegate()) d->logoClick();
}
void VZStoreHeader::chat() {
  if (auto d = delegate()) d->sendMessage();
}
// The button is passed along and its selected state is not changed here; in this class only
// resetSubviewsWithItem sets it, from the shop's record.
void VZStoreHeader::followbuttonClick(kit::Button& button) {
  if (auto d = delegate()) d->storeFollow(button);
}
void VZStoreHeader::clickfollowLabel() {
  if (auto d = delegate()) d->followlabelClick();
}
void VZStoreHeader::addressButtonClick() {
  if (auto d = delegate()) d->toAddress();
}
void VZStoreHeader::call() {
  if (auto d = delegate()) d->storePhoneCall();
}
// Reached only in the user's own shop, since the button is hidden for everyone else.
void VZStoreHeader::manageMyStore() {
  if (auto d = delegate()) d->toManageMyStore();
}
