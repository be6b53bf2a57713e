/*
 * Shows one user with avatar, nick, role badge and counts, and reports taps on the avatar.
 * initWithStyle makes the views once, setFansItem refills them for each user, and layoutSubviews
 * places them by the nick's measured width. The item is kept so that a tap hands over the user on
 * show.
 */
#include "people/VZUserFansCell.h"

#include <cfloat>
#include <cmath>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/text/Text.h"
#include "kit/views/TapGestureRecognizer.h"
#include "people/VZFansItem.h"
#include "service/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// A missing count reads as 0.
std::string count(const std::optional<int64_t>& n) {
  return std::to_string(n.value_or(0));
}

}  // namespace

void VZUserFansCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  headerImageView_ = vzfeed::child<kit::ImageView>(content, {15, 12, 46, 46});
  // Half of the 46 point side, which makes the square a circle; the clipping below cuts the
  // picture to it.
  headerImageView_->layer()->setCornerRadius(23);
  headerImageView_->setClipsToBounds(true);
  headerImageView_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weakSelf<VZUserFansCell>(), [this](kit::GestureRecognizer&) { onHeaderTap(); }));
  headerImageView_->addGestureRecognizer(tap);
  nameLabel_ = vzfeed::child<kit::Label>(content);
  nameLabel_->setFont(vzfont::appFont(15));
  nameLabel_->setTextColor(colorWithHex(0xFF4770));
  roleImageView_ = vzfeed::child<kit::ImageView>(content);
  countLabel_ = vzfeed::child<kit::Label>(content);
  countLabel_->setFont(vzfont::appFont(12));
  countLabel_->setTextColor(colorWithHex(0x999999));
  lineView_ = vzfeed::strip(content, {}, 0xF2F2F2);
}

void VZUserFansCell::setFansItem(const std::shared_ptr<VZFansItem>& item) {
  if (!item) return;
  fansItem_ = item;
  const auto& user = item->userInfo;
  nameLabel_->setText(kit::text::prefix(user ? user->user_nick().value_or("") : "", 12));
  // A missing user or type becomes an empty string, which matches neither role, so the badge is
  // cleared and hidden.
  const std::string type = user && user->user_type() ? std::to_string(*user->user_type()) : "";
  roleImageView_->setImage(type == "1"   ? kit::Image::imageNamed("3tagNailer.png")
                           : type == "2" ? kit::Image::imageNamed("3tagShopKeeper.png")
                                         : nullptr);
  roleImageView_->setHidden(type != "1" && type != "2");
  countLabel_->setText("发帖 " + count(item->post_num) + "   粉丝 " + count(item->fans_num));
  // Replaces the previous user's avatar at once, so a reused row does not show it while the new
  // one loads.
  headerImageView_->setImage(kit::Image::imageNamed("3tagBaseHeader.png"));
  imageWithUrlStr(headerImageView_, user ? user->getUserImageURLWithSize(150) : std::nullopt,
                  kit::Image::imageNamed("3tagBaseHeader.png"));
  // The badge follows the end of the nick, so a new nick needs a new layout.
  setNeedsLayout();
}

void VZUserFansCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width;
  const double x = headerImageView_->frame().maxX() + 10;
  // Rounded up so that a fraction of a point does not cut the text, and capped to leave room for
  // the badge. In a row 320 wide, x is 71 and the cap is 320 - 71 - 40 = 209; the badge then runs
  // from 285 to 301.
  const double name = std::min(
      std::ceil(VZStringUtil::getSizeWith(nameLabel_->text(), vzfont::appFont(15), {DBL_MAX, 20}).width), w - x - 40);
  nameLabel_->setFrame({x, 15, name, 20});
  roleImageView_->setFrame({x + name + 5, 17, 16, 16});
  countLabel_->setFrame({x, 40, w - x - 15, 16});
  lineView_->setFrame({15, bounds().size.height - 0.5, w - 15, 0.5});
}

void VZUserFansCell::onHeaderTap() {
  // No item has been set yet, so there is no user to report.
  if (!fansItem_) return;
  if (auto d = delegate()) d->onUserFansCellHeaderClick(fansItem_->userInfo);
}
