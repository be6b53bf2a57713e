/*
 * Builds the channel grid and the card once, at load, from fixed offsets and the screen's width. A
 * tap goes through a weak reference to the page into one click method, which calls the shared
 * social model: the Weibo and QQ methods pass a fresh invitation record, the WeChat ones a flag.
 * The model has to be fetched before a tap can arrive, and the panel has to exist before a channel
 * is added to it.
 */
#include "promo/awards/VZInviteVC.h"

#include <algorithm>
#include <cmath>

#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"
#include "tencent/QQApiInterface.h"
#include "wechat/WXApi.h"

namespace {

constexpr const char* kInviteText =
    "欢迎光顾这颗自由生长的美甲星球，快与我一起共享海量美图，了解趋势风潮，结交美甲爱好者，开掌上美甲店吧~";
constexpr const char* kInviteTitle = "甲漆坊最炫指尖派对，邀你一起狂欢~";
constexpr double kButtonSide = 40;

// Makes a new record per call, so a change made to one invitation cannot leak into the next.
std::shared_ptr<VZShareData> invitation() {
  auto data = std::make_shared<VZShareData>();
  data->content = kInviteText;
  data->userName = kInviteTitle;
  return data;
}

}  // namespace

void VZInviteVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("邀请好友");
  view()->setBackgroundColor(colorWithHex(0xF2F2F2));
  snsModel_ = VZSnsModel::shareInstance();
  // The model is shared by the application, so this makes the page its delegate in place of an
  // earlier one.
  snsModel_->setDelegate(std::dynamic_pointer_cast<VZResultDelegate>(self<VZInviteVC>()));

  const double top = vzsystem::isSystem7OrLater() ? 64 : 44;
  const double width = kit::Screen::main().bounds().size.width;
  panel_ = vzview::filled({0, top + 15, width, 210}, kit::Color::whiteColor());
  view()->addSubview(panel_);

  const bool weChat = WXApi::isWXAppInstalled();
  const bool qq = QQApiInterface::isQQInstalled();
  auto weak = weakSelf<VZInviteVC>();
  // Turns a click method into a button action. The page owns the buttons, so a strong capture here
  // would keep the page alive through them; with the weak one, a tap after the page is gone does
  // nothing.
  auto act = [weak](void (VZInviteVC::*op)()) {
    return [weak, op] {
      if (auto page = weak.lock()) ((*page).*op)();
    };
  };
  using vzscreenscale::scaledResource;
  // Centres sit at the quarters of the width: on a screen 320 wide at 80, 160 and 240, with the
  // two rows at 46 and 136 inside the panel.
  frindBtn_ = addChannel(scaledResource("wxMomentsIcon"), false, "朋友圈", {width / 4, 46}, 40, weChat,
                         act(&VZInviteVC::frindBtnClick));
  wechartBtn_ = addChannel(scaledResource("wxIcon"), true, "微信", {width / 2, 46}, 40, weChat,
                           act(&VZInviteVC::wechartBtnClick));
  // Weibo has no installation test here and is shown in any case.
  sinaBtn_ = addChannel(scaledResource("sinaIcon"), false, "微博", {3 * width / 4, 46}, 40, true,
                        act(&VZInviteVC::sinaBtnClick));
  qqBtn_ = addChannel(scaledResource("qqSpaceIcon"), false, "QQ空间", {width / 4, 136}, 50, qq,
                      act(&VZInviteVC::qqBtnClick));
  qqFriendBtn_ = addChannel(kit::Image::imageNamed("qqIcon.png"), false, "QQ好友", {width / 2, 136}, 50, qq,
                            act(&VZInviteVC::onQQFriend));
  addInvitationCard(panel_->frame().maxY() + 15, width);
}

void VZInviteVC::addInvitationCard(double top, double width) {
  // What a friend receives, under the channels: the application's icon, the invitation's title and
  // its words.
  constexpr double kMargin = 15, kIcon = 60;
  // On a screen 320 wide the text starts at 15 + 60 + 12 = 87 and is 320 - 87 - 15 = 218 wide.
  const double textX = kMargin + kIcon + 12, textWidth = width - textX - kMargin;
  auto title = vzlabel::clear({textX, kMargin, textWidth, 0}, 15, 0x333333);
  title->setNumberOfLines(0);
  title->setText(kInviteTitle);
  // The text must be set before it is measured. Rounding the height up keeps a fraction of a point
  // from cutting the last line, and the words below are placed from this frame.
  title->setFrame({textX, kMargin, textWidth, std::ceil(title->sizeThatFits({textWidth, 1000}).height)});
  auto words = vzlabel::clear({textX, title->frame().maxY() + 8, textWidth, 0}, 13, 0x999999);
  words->setNumberOfLines(0);
  words->setText(kInviteText);
  words->setFrame(
      {textX, title->frame().maxY() + 8, textWidth, std::ceil(words->sizeThatFits({textWidth, 1000}).height)});
  // The taller of icon and text decides, plus a margin above and below: text ending at 100 gives
  // max(60, 85) + 30 = 115, text ending at 60 gives 90, the icon's height with its margins.
  invitationCard_ = vzview::filled({0, top, width, std::max(kIcon, words->frame().maxY() - kMargin) + 2 * kMargin},
                                   kit::Color::whiteColor());
  auto icon = vzview::picture({kMargin, kMargin, kIcon, kIcon}, kit::Image::imageNamed("Icon.png"));
  icon->layer()->setCornerRadius(12);
  icon->setClipsToBounds(true);
  invitationCard_->addSubview(icon);
  invitationCard_->addSubview(title);
  invitationCard_->addSubview(words);
  view()->addSubview(invitationCard_);
}

std::shared_ptr<kit::Button> VZInviteVC::addChannel(const kit::ImagePtr& icon, bool asBackground,
                                                    const std::string& caption, kit::Point centre, double captionWidth,
                                                    bool shown, std::function<void()> action) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame({0, 0, kButtonSide, kButtonSide});
  button->setCenter(centre);
  if (asBackground) {
    button->setBackgroundImage(icon, kit::ControlStateNormal);
  } else {
    button->setImage(icon, kit::ControlStateNormal);
  }
  button->addTarget(this, std::move(action), kit::ControlEventTouchUpInside);
  button->setHidden(!shown);
  panel_->addSubview(button);

  const kit::Rect frame = button->frame();
  // The caption starts 9 points under the icon: with the centre at 46 the button covers 26 to 66
  // and the caption 75 to 95, clear of the second row, which begins at 116.
  auto label = vzlabel::clear({frame.origin.x, frame.origin.y + frame.size.height + 9, captionWidth, 20}, 11, 0x9F9D9E);
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setText(caption);
  label->setHidden(!shown);
  panel_->addSubview(label);
  return button;
}

void VZInviteVC::frindBtnClick() {
  // Asked again at the tap, because the button's visibility was settled once at load. The flag is
  // true for Moments and false for a chat.
  if (snsModel_->installWeiXin()) snsModel_->initFriendToUseAppisFriend(true);
}

void VZInviteVC::wechartBtnClick() {
  if (snsModel_->installWeiXin()) snsModel_->initFriendToUseAppisFriend(false);
}

void VZInviteVC::sinaBtnClick() {
  snsModel_->inviteSinaUseApp(invitation());
}

void VZInviteVC::qqBtnClick() {
  snsModel_->inviteQQUseApp(invitation());
}

void VZInviteVC::onQQFriend() {
  snsModel_->inviteQQFriendUseApp(invitation());
}

void VZInviteVC::goBack() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
