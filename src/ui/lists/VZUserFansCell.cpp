/*
 * Shows one user of a list and reports taps on the avatar. The subviews are made once at
 * initialisation; setFansItem then stores the item and writes the texts and the avatar, and asks
 * for a layout. layoutSubviews does the rest from the stored item: fonts, colours, fixed captions,
 * the badge and all frames, each placed from the measured width of the one before it. So whatever
 * changes a text must also ask for a new layout, or the parts after it keep their old places.
 */
#include "ui/lists/VZUserFansCell.h"

#include <cfloat>
#include <cmath>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/TableView.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/Convert.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

constexpr size_t kNickLength = 12;
constexpr double kAvatarSide = 40;

// The width a label's text takes on one line of the given height, rounded up.
double textWidth(const kit::Label& label, double height) {
  // The unbounded width keeps the text on one line, and rounding up keeps a fraction from cutting
  // the last character: 41.2 becomes 42.
  return std::ceil(VZStringUtil::getSizeWith(label.text(), label.font(), {DBL_MAX, height}).width);
}

// The role badge's picture and size by the user's type.
struct Badge {
  const char* image;
  kit::Size size;
};
// A missing user, a missing type and any type other than 1 or 2 give a null image name and a zero
// size, so the caller must test the name before loading a picture.
Badge badgeFor(const VZUserInfoItem* user) {
  const std::string type = user && user->user_type() ? std::to_string(*user->user_type()) : "";
  if (type == "1") return {"3tagNailer.png", {33, 17}};
  if (type == "2") return {"3tagShopKeeper.png", {25, 17}};
  return {nullptr, {0, 0}};
}

}  // namespace

std::shared_ptr<VZUserFansCell> VZUserFansCell::rowOf(kit::TableView& table, const std::string& identifier,
                                                      const std::shared_ptr<VZFansItem>& item) {
  auto cell = vzcells::reusable<VZUserFansCell>(table, identifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  cell->setFansItem(item);
  return cell;
}

void VZUserFansCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  content->setBackgroundColor(kit::Color::whiteColor());
  userHeader_ = vzfeed::child<kit::ImageView>(content);
  lblUserName_ = vzfeed::child<kit::Label>(content);
  userIdentify_ = vzfeed::child<kit::ImageView>(content);
  lblPost_ = vzfeed::child<kit::Label>(content);
  lblPostNum_ = vzfeed::child<kit::Label>(content);
  lblFollow_ = vzfeed::child<kit::Label>(content);
  lblFollowNum_ = vzfeed::child<kit::Label>(content);
  lineView_ = vzfeed::child<kit::View>(content);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The lambda holds a bare this rather than an owning pointer: the cell holds the avatar and the
  // avatar its recognizer, so a strong capture would make a cycle.
  tap->initWithTarget(this,
                      kit::guard(weakSelf<VZUserFansCell>(), [this](kit::GestureRecognizer&) { onUserHeaderClick(); }));
  userHeader_->addGestureRecognizer(tap);
}

void VZUserFansCell::setFansItem(const std::shared_ptr<VZFansItem>& item) {
  if (!item) return;
  item_ = item;
  const auto& user = item->userInfo;
  // Cut on a character boundary, never inside a surrogate pair.
  lblUserName_->setText(kit::text::prefix(user ? user->user_nick().value_or("") : "", kNickLength));
  // The counts are written before the layout request below, because layoutSubviews measures the
  // post count to place the fans caption after it.
  lblPostNum_->setText(lq::convert::digits(item->post_num));
  lblFollowNum_->setText(lq::convert::digits(item->fans_num));
  imageWithUrlStr(userHeader_, user ? user->getUserImageURLWithSize(150) : std::nullopt,
                  kit::Image::imageNamed("3tagBaseHeader.png"));
  // Without a user or a picture address the default avatar is set directly, so a reused row does
  // not depend on how the loader treats an absent address.
  if (!user || !user->getUserImageURLWithSize(150)) userHeader_->setImage(kit::Image::imageNamed("3tagBaseHeader.png"));
  setNeedsLayout();
}

void VZUserFansCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width;
  const double h = bounds().size.height;
  contentView()->setBackgroundColor(kit::Color::whiteColor());

  userHeader_->setFrame({15, (h - kAvatarSide) / 2, kAvatarSide, kAvatarSide});
  userHeader_->layer()->setCornerRadius(kAvatarSide / 2);
  userHeader_->setClipsToBounds(true);
  // Lets the avatar receive the tap whose recognizer was attached in initWithStyle.
  userHeader_->setUserInteractionEnabled(true);

  lblUserName_->setFont(vzfont::appFont(14));
  lblUserName_->setTextColor(colorWithHex(0x333333));
  // The name starts at 15 + 40 + 10 = 65. With a measured width of 50 it ends at 115, and the
  // badge below then starts at 121.
  lblUserName_->setFrame({userHeader_->frame().maxX() + 10, 12, textWidth(*lblUserName_, 20), 15});
  const auto& name = lblUserName_->frame();

  const Badge badge = badgeFor(item_ ? item_->userInfo.get() : nullptr);
  // A null picture clears the badge left by the user this cell showed before.
  userIdentify_->setImage(badge.image ? kit::Image::imageNamed(badge.image) : nullptr);
  userIdentify_->setFrame({name.maxX() + 6, name.y(), badge.size.width, badge.size.height});

  for (const auto& label : {lblPost_, lblPostNum_, lblFollow_, lblFollowNum_}) {
    label->setFont(vzfont::appFont(11));
    label->setTextColor(colorWithHex(0x666666));
  }
  // The captions are written on each layout because prepareForReuse empties them; the layout that
  // setFansItem requests brings them back. They must be set before their widths are measured
  // below.
  lblPost_->setText("发帖");
  lblFollow_->setText("粉丝");
  // The name spans 12 to 27, so the line of counts starts at 34.
  const double top = name.maxY() + 7;
  lblPost_->setFrame({name.x(), top, textWidth(*lblPost_, 16), 16});
  lblPostNum_->setFrame({lblPost_->frame().maxX() + 5, top, textWidth(*lblPostNum_, 16), 16});
  lblFollow_->setFrame({lblPostNum_->frame().maxX() + 30, top, textWidth(*lblFollow_, 16), 16});
  // Nothing follows the fans count, so it takes a fixed 200 points and is not measured; left
  // alignment keeps it next to its caption.
  lblFollowNum_->setFrame({lblFollow_->frame().maxX() + 5, top, 200, 16});
  lblFollowNum_->setTextAlignment(kit::TextAlignment::Left);

  lineView_->setFrame({15, h - 0.5, w - 15, 0.5});
  lineView_->setBackgroundColor(colorWithHex(0xE5E5E5));
}

void VZUserFansCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  userHeader_->setImage(nullptr);
  for (const auto& label : {lblUserName_, lblPost_, lblPostNum_, lblFollow_, lblFollowNum_}) label->setText("");
}

void VZUserFansCell::onUserHeaderClick() {
  if (!item_) return;
  // The delegate is locked for the length of the call; if its owner is gone, the tap does nothing.
  // The user passed on may be null, since an item can come without one.
  if (auto d = delegate()) d->onUserFansCellHeaderClick(item_->userInfo);
}
