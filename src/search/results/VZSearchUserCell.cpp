/*
 * Lays out one row of the user results by hand: the frames are set once and then corrected on each
 * fill. The fill measures the nick first, puts the role badge after it and the verified badge
 * after that, then the fan count after the post count, so later steps read frames that earlier
 * ones have just set. A tap on the follow button is only passed on to the delegate.
 */
#include "search/results/VZSearchUserCell.h"

#include <cmath>
#include <cstdio>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "service/records/VZUserInfoItem.h"

namespace {
constexpr double kNameWidth = 100;
constexpr double kRightMargin = 3;
constexpr int64_t kNailer = 1, kShopKeeper = 2;

std::shared_ptr<kit::Label> makeLabel(const kit::Rect& frame, double size, int64_t colour) {
  auto label = vzlabel::clear(frame, size, colour);
  label->setNumberOfLines(1);
  return label;
}

// Whole points, so that the drawn text is never cut by a fraction.
double textWidth(const kit::Label& label, double height) {
  return std::ceil(VZStringUtil::getLabelLength(label.text(), label.font(), height));
}

void setX(kit::View& view, double x) {
  kit::Rect f = view.frame();
  view.setFrame({x, f.y(), f.width(), f.height()});
}

void setWidth(kit::View& view, double width) {
  kit::Rect f = view.frame();
  view.setFrame({f.x(), f.y(), width, f.height()});
}
}  // namespace

void VZSearchUserCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  auto content = contentView();
  headView_ = kit::make<kit::ImageView>();
  headView_->initWithFrame({15, 13, 49, 49});
  headView_->layer()->setCornerRadius(24.5);
  headView_->setClipsToBounds(true);
  content->addSubview(headView_);

  userName_ = makeLabel({74, 13, kNameWidth, 15}, 14, 0x333333);
  userName_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  content->addSubview(userName_);
  userID_ = makeLabel({74, userName_->frame().maxY() + 4, 150, 15}, 12, 0x999999);
  content->addSubview(userID_);
  postNum_ = makeLabel({74, userID_->frame().maxY() + 3, 60, 15}, 12, 0x999999);
  content->addSubview(postNum_);
  fansNum_ = makeLabel({140, postNum_->frame().y(), 80, 15}, 12, 0x999999);
  content->addSubview(fansNum_);

  const double screenWidth = kit::Screen::main().bounds().width();
  followBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  followBtn_->setFrame({screenWidth - 63 - 15, kFollowY, 63, 27});
  followBtn_->setImage(kit::Image::imageNamed("user_follow"), kit::ControlStateNormal);
  followBtn_->setImage(kit::Image::imageNamed("user_unfollow"), kit::ControlStateSelected);
  // The action is kept by the button itself, so it holds a plain pointer; a shared one would make
  // the button own itself and never be freed.
  kit::Button* raw = followBtn_.get();
  followBtn_->addTarget(
      this, [this, raw] { followUser(*raw); }, kit::ControlEventTouchUpInside);
  content->addSubview(followBtn_);
}

const std::shared_ptr<kit::ImageView>& VZSearchUserCell::identifyView() {
  if (!identifyView_) {
    identifyView_ = kit::make<kit::ImageView>();
    identifyView_->initWithFrame({15, 10, 55, 17});
    contentView()->addSubview(identifyView_);
  }
  return identifyView_;
}

const std::shared_ptr<kit::ImageView>& VZSearchUserCell::approvedView() {
  if (!approvedView_) {
    approvedView_ = vzview::picture({15, 10, 33, 17}, kit::Image::imageNamed("nail_approve"));
    contentView()->addSubview(approvedView_);
  }
  return approvedView_;
}

// An absent count reads as 0. The limit itself is still written in full: 10000 gives "10000",
// while 12345 becomes 1.2345 and prints as "1.23万".
std::string VZSearchUserCell::countText(const char* prefix, const std::optional<int64_t>& value) {
  char buffer[64];
  if (!value) {
    std::snprintf(buffer, sizeof buffer, "%s 0", prefix);
  } else if (*value > 10000) {
    std::snprintf(buffer, sizeof buffer, "%s %.2f万", prefix,
                  static_cast<double>(static_cast<float>(*value) / 10000.0f));
  } else {
    std::snprintf(buffer, sizeof buffer, "%s %lld", prefix, static_cast<long long>(*value));
  }
  return buffer;
}

void VZSearchUserCell::fillUserObject(const std::shared_ptr<VZUserInfoItem>& user) {
  userInfo_ = user;
  if (!user) return;
  const auto& nick = user->user_nick();
  userName_->setText(nick.value_or(""));
  double nameWidth = kNameWidth;
  // A reused row may still have the width of its last nick, so it goes back to 100 first. A nick
  // that fails the check below keeps that width, which puts a role badge at 74 + 100 + 3 = 177.
  setWidth(*userName_, nameWidth);
  // The follow button sits at its own height unless this row's nick reaches it.
  kit::Rect follow = followBtn_->frame();
  followBtn_->setFrame({follow.x(), kFollowY, follow.width(), follow.height()});
  if (nick && VZStringUtil::shareInstance()->isNONil(*nick)) {
    nameWidth = textWidth(*userName_, 20);
    setWidth(*userName_, nameWidth);
    // On a 320-point screen the button starts at 242, so a nick wider than 168 reaches it. The
    // nick's frame ends at 28 and the button normally starts at 25; moved down to 34, it clears
    // the nick.
    if (userName_->frame().maxX() > followBtn_->frame().x())
      followBtn_->setFrame({follow.x(), kFollowYBelowNick, follow.width(), follow.height()});
  }
  imageWithUrlStr(headView_, user->getUserImageURLWithSize(150), resourceImage("3tagBaseHeader", "png"));
  // The public account number, as her own page and the Me page show it (not the internal id).
  userID_->setText("甲ID：" + user->user_name.value_or(""));
  // The field is tested instead of calling the getter, which would make the badge for rows that
  // have no use for it.
  if (approvedView_) approvedView_->setHidden(true);

  // The role badge after the nick; any kind but a nail technician or a shop keeper shows none.
  const int64_t role = user->user_type().value_or(0);
  const double nameRight = userName_->frame().maxX();
  auto badge = identifyView();
  if (role == kNailer) {
    badge->setImage(kit::Image::imageNamed("3tagNailer"));
    badge->setFrame({nameRight + 3, 12, 33, 17});
  } else if (role == kShopKeeper) {
    badge->setImage(kit::Image::imageNamed("3tagShopKeeper"));
    badge->setFrame({nameRight + 3, 12, 25, 17});
  } else {
    // The empty frame matters as well as the missing picture: its zero width keeps the badge out
    // of the width check below.
    badge->setImage(nullptr);
    badge->setFrame({});
  }
  const double cellWidth = bounds().width();
  // Keeps nick and badge inside the cell. With a 320-point cell and a 33-point badge the nick may
  // take 320 - 3 - 74 - 33 = 210; a longer one is cut to that, and the badge moves to 284, right
  // against the nick without the usual gap of 3.
  if (userName_->frame().x() + nameWidth + badge->frame().width() > cellWidth - kRightMargin) {
    nameWidth = cellWidth - kRightMargin - userName_->frame().x() - badge->frame().width();
    setWidth(*userName_, nameWidth);
    if (role == kNailer || role == kShopKeeper) setX(*badge, userName_->frame().maxX());
  }
  // Runs after the nick has been cut, because its place comes from the final frame of the role
  // badge.
  if (role == kShopKeeper && user->verify_status == 1) {
    auto approved = approvedView();
    approved->setHidden(false);
    kit::Rect b = badge->frame();
    approved->setFrame({b.maxX() + 3, b.y(), approved->frame().width(), approved->frame().height()});
  }

  // Each text must be set before its width is measured, and the post count needs its new width
  // before the fan count can get its x.
  postNum_->setText(countText("发帖", user->post_num));
  setWidth(*postNum_, textWidth(*postNum_, 15));
  fansNum_->setText(countText("粉丝", user->fans_num));
  setX(*fansNum_, postNum_->frame().x() + postNum_->frame().width() + 13);
  setWidth(*fansNum_, textWidth(*fansNum_, 15));

  // Types 2 and 3 both count as followed. The selected state is more than a picture: the results
  // page reads it to choose between following and cancelling.
  const auto follow_type = user->follow_type;
  followBtn_->setSelected(follow_type == 2 || follow_type == 3);
}

// The delegate is held weakly, so once it is gone a tap does nothing.
void VZSearchUserCell::followUser(kit::Button& button) {
  if (auto d = delegate()) d->follow(userInfo_, button);
}
