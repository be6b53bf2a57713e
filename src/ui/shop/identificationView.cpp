/*
 * Lays out up to four small badge pictures in a row from the flags of one shop record.
 * Initialising creates the picture views hidden; afterwards the two fill methods move, show or
 * hide those same views, so the strip must be initialised before it is filled. Both methods read
 * the booking mode through one helper and take the badges in a fixed order: at the shop, at home,
 * coupons, red. They differ in spacing and in how far an unknown mode stops them, and the second
 * one also resizes the strip.
 */
#include "ui/shop/identificationView.h"

#include "foundation/images/UIImage+Extend.h"
#include "kit/controls/ImageView.h"
#include "service/records/VZShopProfileItem.h"

namespace {

constexpr double kBookingStep = 22;
constexpr double kOtherStep = 15;
constexpr double kFrameStart = 4;
constexpr double kFrameGap = 2;
constexpr double kFrameTop = 2;

std::shared_ptr<kit::ImageView> badge(kit::View& strip, kit::ImagePtr image) {
  auto view = kit::make<kit::ImageView>();
  view->initWithImage(std::move(image));
  view->setHidden(true);
  strip.addSubview(view);
  return view;
}

// Which booking badges a booking mode shows (at the shop, at home); nothing for an unknown mode.
std::optional<std::pair<bool, bool>> bookingBadges(const VZShopProfileItem& shop) {
  // A missing mode counts as 0 and hides both booking badges. A present value outside 0 to 3 gives
  // nullopt, which the callers treat differently from a pair of false.
  switch (shop.store_Issubscribe.value_or(0)) {
    case 0:
      return std::pair{false, false};
    case 1:
      return std::pair{true, false};
    case 2:
      return std::pair{false, true};
    case 3:
      return std::pair{true, true};
    default:
      return std::nullopt;
  }
}

}  // namespace

void identificationView::init() {
  initWithFrame({0, 0, kWidth, kHeight});
}

void identificationView::initWithFrame(const kit::Rect& frame) {
  // Takes the origin from the given frame and drops its size, because the centring of the badges
  // relies on kHeight.
  kit::View::initWithFrame({frame.origin.x, frame.origin.y, kWidth, kHeight});
  setBackgroundColor(kit::Color::whiteColor());
  orderStoreImage_ = badge(*this, resourceImage("tostore@2x", "png"));
  orderHomeImage_ = badge(*this, resourceImage("tohome@2x", "png"));
  cardImage_ = badge(*this, kit::Image::imageNamed("3tag_ka_drop.png"));
  redImage_ = badge(*this, kit::Image::imageNamed("3tag_red_drop.png"));
}

void identificationView::fillIdentifyViewWithItem(const std::shared_ptr<VZShopProfileItem>& shop) {
  if (!shop) return;
  double offset = 0;
  auto place = [&](const std::shared_ptr<kit::ImageView>& view, double step) {
    // Without a picture the frame is 0 by 0, yet the step is still added, so the following badges
    // keep their places. A picture 10 high sits at y (12 - 10) / 2 = 1.
    const auto size = view->image() ? view->image()->size() : kit::Size{0, 0};
    view->setFrame({offset, (kHeight - size.height) / 2, size.width, size.height});
    view->setHidden(false);
    offset += step;
  };
  // With mode 3, coupons and red all set, the badges start at x 0, 22, 44 and 59.
  if (const auto booking = bookingBadges(*shop)) {
    if (booking->first)
      place(orderStoreImage_, kBookingStep);
    else
      orderStoreImage_->setHidden(true);
    if (booking->second)
      place(orderHomeImage_, kBookingStep);
    else
      orderHomeImage_->setHidden(true);
  } else {
    // An unknown mode keeps the booking badges; the next badges follow those still shown.
    for (const auto* view : {&orderStoreImage_, &orderHomeImage_})
      if (!(*view)->isHidden()) offset += kBookingStep;
  }
  if (shop->store_Iscoupons.value_or(0) == 1)
    place(cardImage_, kOtherStep);
  else
    cardImage_->setHidden(true);
  if (shop->is_red.value_or(0) == 1)
    place(redImage_, kOtherStep);
  else
    redImage_->setHidden(true);
  layoutIfNeeded();
}

double identificationView::fileWithShopItem(const std::shared_ptr<VZShopProfileItem>& shop) {
  if (!shop) return bounds().size.width;
  const auto booking = bookingBadges(*shop);
  // Returns before any view is touched, so here an unknown mode leaves the coupon and red badges
  // alone too, unlike in fillIdentifyViewWithItem.
  if (!booking) return bounds().size.width;
  double right = 0;
  auto follow = [&](const std::shared_ptr<kit::ImageView>& view, double width) {
    // A right edge of 0 means no badge has been placed yet. Mode 3 with coupons gives 4 to 23, 25
    // to 44 and 46 to 58, so the returned width is 60.
    view->setFrame({right == 0 ? kFrameStart : right + kFrameGap, kFrameTop, width, kHeight});
    view->setHidden(false);
    right = view->frame().maxX();
  };
  if (booking->first) {
    orderStoreImage_->setImage(resourceImage("tostore@2x", "png"));
    follow(orderStoreImage_, 19);
  } else {
    orderStoreImage_->setHidden(true);
  }
  if (booking->second) {
    orderHomeImage_->setImage(resourceImage("tohome@2x", "png"));
    follow(orderHomeImage_, 19);
  } else {
    orderHomeImage_->setHidden(true);
  }
  if (shop->store_Iscoupons.value_or(0) == 1)
    follow(cardImage_, 12);
  else
    cardImage_->setHidden(true);
  if (shop->is_red.value_or(0) == 1)
    follow(redImage_, 12);
  else
    redImage_->setHidden(true);
  const double width = right == 0 ? 0 : right + kFrameGap;
  auto frame = this->frame();
  frame.size.width = width;
  setFrame(frame);
  return width;
}
