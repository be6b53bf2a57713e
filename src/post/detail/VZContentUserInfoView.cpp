/*
 * Builds the author bar and keeps it in step with the author and the viewer's session.
 * initWithFrame creates the subviews and fetches the shared session model, so it has to run before
 * fillUserInfo, which writes into those views and asks the model who is logged in. layoutSubviews
 * sets frames, fonts and colours, leaving texts and pictures to fillUserInfo. Taps go out through
 * the weakly held delegate and are dropped once it is gone.
 */
#include "post/detail/VZContentUserInfoView.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/Convert.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/controls/VZFeedViews.h"

void VZContentUserInfoView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setClipsToBounds(true);
  const auto me = self<kit::View>();
  headerImageView_ = vzfeed::child<kit::ImageView>(me);
  headerImageView_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The guard ties the handler to a weak reference to this view, because the lambda itself
  // captures a raw this.
  tap->initWithTarget(
      this, kit::guard(weakSelf<VZContentUserInfoView>(), [this](kit::GestureRecognizer&) { onHeaderTap(); }));
  headerImageView_->addGestureRecognizer(tap);
  lblName_ = vzfeed::child<kit::Label>(me);
  lblInfo_ = vzfeed::child<kit::Label>(me);
  followBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  followBtn_->addTarget(this,
                        std::function<void()>(kit::guard(weakSelf<VZContentUserInfoView>(), [this] { onFollowTap(); })),
                        kit::ControlEventTouchUpInside);
  addSubview(followBtn_);
  lineImageView_ = vzfeed::child<kit::ImageView>(me);
  gdm_ = GlobalDataModel::sharedInstance();
}

// A null user is stored, so a later avatar tap reports null, but the views keep what they showed
// before.
void VZContentUserInfoView::fillUserInfo(const std::shared_ptr<VZUserInfoItem>& user) {
  userInfo_ = user;
  if (!user) return;
  imageWithUrlStr(headerImageView_, user->getUserImageURLWithSize(150), resourceImage("3tagBaseHeader@2x", "png"));
  const auto util = VZStringUtil::shareInstance();
  if (util->isNONil(user->user_nick())) lblName_->setText(*user->user_nick());
  if (util->isNONil(user->signature)) lblInfo_->setText(*user->signature);
  if (auto line = resourceImage("3tagbaseLine@2x", "png"))
    lineImageView_->setImage(line->resizableImageWithCapInsets({15, 0, 1, 1}));
  const auto normal = resourceImage("3tagDetailFellowNormal@2x", "png");
  const auto hit = resourceImage("3tagDetailFellowHit@2x", "png");
  // Without a session there is no viewer to compare with, so the button appears in its unfollowed
  // look whatever follow_type says.
  if (!gdm_->isLogin()) {
    followBtn_->setHidden(false);
    followBtn_->setImage(normal, kit::ControlStateNormal);
    followBtn_->setImage(hit, kit::ControlStateHighlighted);
    return;
  }
  // The session keeps its user id as text, so the numeric author id is converted before comparing.
  // An author without an id is not taken for the viewer, and the button stays visible.
  const auto author = user->user_id ? std::optional<std::string>(std::to_string(*user->user_id)) : std::nullopt;
  if (author && author == gdm_->userId()) {
    followBtn_->setHidden(true);
    return;
  }
  followBtn_->setHidden(false);
  // Values 0 and 1 give the follow picture, 2 and 3 the followed one. A missing follow_type
  // becomes empty text, which matches neither pair.
  const std::string follow = user->follow_type ? std::to_string(*user->follow_type) : "";
  if (follow == "0" || follow == "1") {
    followBtn_->setImage(normal, kit::ControlStateNormal);
    followBtn_->setImage(hit, kit::ControlStateHighlighted);
  } else if (follow == "2" || follow == "3") {
    followBtn_->setImage(resourceImage("3tagDetailFellowed@2x", "png"), kit::ControlStateNormal);
  }
}

void VZContentUserInfoView::layoutSubviews() {
  kit::View::layoutSubviews();
  setBackgroundColor(kit::Color::whiteColor());
  const double w = bounds().size.width;
  headerImageView_->setFrame({15, 10, 45, 45});
  // Half of the 45-point side, which together with clipping turns the square avatar into a circle.
  headerImageView_->layer()->setCornerRadius(22.5);
  headerImageView_->setClipsToBounds(true);
  const auto avatar = headerImageView_->frame();
  lblName_->setFrame({avatar.maxX() + 7, 12, 150, 20});
  lblName_->setFont(vzfont::appFont(15));
  lblName_->setTextColor(colorWithHex(0xFF4770));
  // The avatar ends at x = 60, so both labels start at 67; the name spans y 12 to 32, which puts
  // this label at 36.
  lblInfo_->setFrame({avatar.maxX() + 7, lblName_->frame().maxY() + 4, 150, 14});
  lblInfo_->setFont(vzfont::appFont(12));
  lblInfo_->setTextColor(colorWithHex(0x999999));
  // Anchored to the right edge with a margin of 15: at a width of 375 the button starts at x =
  // 292.
  followBtn_->setFrame({w - 15 - 68, 21, 68, 28});
  lineImageView_->setFrame({15, avatar.maxY() + 10, w - 20, 1});
}

void VZContentUserInfoView::onHeaderTap() {
  if (auto d = delegate()) d->onContentuserHeaderClick(userInfo_);
}

void VZContentUserInfoView::onFollowTap() {
  if (auto d = delegate()) d->onContentUserFollowBtnClick();
}
