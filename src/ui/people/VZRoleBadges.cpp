/*
 * Keeps a nick and its role badges centred as one line. addTo has to run before place, which uses
 * both role badges without a check. place can be called again for another user, since it measures
 * the nick and sets the badges' visibility anew each time.
 */
#include "ui/people/VZRoleBadges.h"

#include <algorithm>
#include <cfloat>

#include "foundation/values/VZStringUtil.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/text/Font.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

constexpr double kBadgeGap = 2;
constexpr double kNailerWidth = 33;
constexpr double kShopKeeperWidth = 25;
constexpr double kBadgeHeight = 17;

std::shared_ptr<kit::ImageView> badge(const std::shared_ptr<kit::View>& parent, const std::string& name) {
  auto image = kit::Image::imageNamed(name);
  auto view = vzfeed::child<kit::ImageView>(parent);
  view->setImage(image);
  if (image) view->setFrame({0, 0, image->size().width, image->size().height});
  // Hidden until place knows the user's role.
  view->setHidden(true);
  return view;
}

}  // namespace

void VZRoleBadges::addTo(const std::shared_ptr<kit::View>& parent, const std::string& nailerImage,
                         const std::string& shopKeeperImage) {
  parent_ = parent;
  nailer_ = badge(parent, nailerImage);
  shopKeeper_ = badge(parent, shopKeeperImage);
}

void VZRoleBadges::place(kit::Label& name, const VZUserInfoItem& user, const kit::Font& font, double width,
                         double top) {
  // The cap of width - 110 leaves room for the widest badges, 2 × (2 + 33) = 70, and 20 points at
  // either side.
  const double w =
      std::min(VZStringUtil::getSizeWith(user.user_nick().value_or(""), font, {FLT_MAX, 20}).width, width - 110);
  const int64_t type = user.user_type().value_or(0);
  const bool verified = type == 1 && user.verify_status.value_or(0) == 1;
  // For a verified technician with a nick 60 wide in a width of 320, the line is 60 + 35 + 35 =
  // 130. The nick then starts at 95, the badge at 157 and the approval mark at 192.
  double line = w;
  if (type == 1) line += kBadgeGap + kNailerWidth + (verified ? kBadgeGap + kNailerWidth : 0);
  if (type == 2) line += kBadgeGap + kShopKeeperWidth;
  name.setFrame({(width - line) / 2, top, w, 20});
  const double after = name.frame().maxX() + kBadgeGap;
  const double badgeTop = name.frame().y() + 1.5;

  nailer_->setHidden(type != 1);
  shopKeeper_->setHidden(type != 2);
  // The mark may remain from an earlier verified user, so it is hidden again for anyone else.
  if (approve_) approve_->setHidden(!verified);
  if (type == 1) {
    nailer_->setFrame({after, badgeTop, kNailerWidth, kBadgeHeight});
    if (verified) {
      // The parent is held weakly; if it is gone, no mark is made.
      auto parent = parent_.lock();
      if (!approve_ && parent) {
        approve_ = vzfeed::child<kit::ImageView>(parent);
        approve_->setImage(kit::Image::imageNamed("nail_approve.png"));
      }
      if (approve_) approve_->setFrame({nailer_->frame().maxX() + kBadgeGap, badgeTop, kNailerWidth, kBadgeHeight});
    }
  } else if (type == 2) {
    shopKeeper_->setFrame({after, badgeTop, kShopKeeperWidth, kBadgeHeight});
  }
}
