/*
 * Lays out the quick-login row once, in initWithFrame: the heading is measured first, the two
 * lines take the room it leaves, and the buttons follow from left to right along a running x.
 * Whether QQ is installed is asked a single time and decides the number of buttons, the starting x
 * and some picture names, so a later install does not change an existing row. Taps are passed to a
 * weakly held delegate and have no effect once it is gone.
 */
#include "account/VZShortcutVC.h"

#include <functional>
#include <string>

#include "account/VZAccountParts.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZScreen.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "tencent/QQApiInterface.h"
#include "wechat/WXApi.h"

namespace {

constexpr double kButtonSide = 50;
constexpr double kButtonGap = 20;
constexpr const char* kHeading = "第三方账号快捷登录";

}  // namespace

void VZShortcutVC::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  const double width = frame.size.width;

  const kit::Font font = vzfont::appFont(14);
  const kit::Size size = VZStringUtil::getSizeWith(kHeading, font, {vzscreen::width(), 11});
  topLabel_ = vzlabel::clear({(width - size.width) / 2, 0, size.width, size.height}, font, colorWithHex(0x666666));
  topLabel_->setText(kHeading);
  topLabel_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(topLabel_);
  const kit::Rect heading = topLabel_->frame();
  // Leaves 15 points at the outer edge and 15 beside the heading. With a width of 375 and a
  // heading of 126, the heading starts at 124.5 and the lines are 94.5 long: from 15 to 109.5 and
  // from 265.5 to 360.
  const double lineWidth = heading.origin.x - 30;
  vzaccount::addLine(*this, {15, 7, lineWidth, 0.5});
  vzaccount::addLine(*this, {heading.origin.x + heading.size.width + 15, 7, lineWidth, 0.5});

  const bool withQQ = QQApiInterface::isQQInstalled();
  const std::string scale = vzscreenscale::suffix();
  const double top = heading.origin.y + heading.size.height + 24;
  // Width of the whole group: 4 × 50 + 3 × 20 = 260 with QQ, 3 × 50 + 2 × 20 = 190 without. These
  // numbers must change along with kButtonSide and kButtonGap. In a row 375 wide the first button
  // starts at 57.5 or 92.5.
  double x = (width - (withQQ ? 260 : 190)) / 2;
  // Every call places a button at x and then moves x on by 70, so the order of the calls below is
  // the order on screen. The lambda refers to locals and must not be kept beyond this method.
  auto next = [&](std::function<void()> action) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->initWithFrame({x, top, kButtonSide, kButtonSide});
    button->addTarget(this, std::move(action), kit::ControlEventTouchUpInside);
    addSubview(button);
    x += kButtonSide + kButtonGap;
    return button;
  };
  wxBtn_ = next([this] { wxBtnClick(); });
  // The four-button row names the files with their scale, the three-button row plainly; both
  // come from the same pictures.
  wxBtn_->setBackgroundImage(kit::Image::imageNamed("wxIcon"), kit::ControlStateNormal);
  wxBtn_->setHidden(!WXApi::isWXAppInstalled());
  // Without QQ no button is made and qqBtn_ stays null, so users of qqBtn() must check it.
  if (withQQ) {
    qqBtn_ = next([this] { loginWithTencent(); });
    qqBtn_->setBackgroundImage(vzaccount::resourceImage("qqIcon" + scale), kit::ControlStateNormal);
  }
  wbBtn_ = next([this] { loginWithSina(); });
  wbBtn_->setBackgroundImage(vzaccount::resourceImage("sinaIcon" + scale), kit::ControlStateNormal);
  fbBtn_ = next([this] { loginWithFB(); });
  fbBtn_->setImage(withQQ ? vzaccount::resourceImage("facebookIcon@2x") : kit::Image::imageNamed("facebookIcon"),
                   kit::ControlStateNormal);
}

void VZShortcutVC::wxBtnClick() {
  if (auto d = delegate()) d->onWXLoginSelected();
}

void VZShortcutVC::loginWithTencent() {
  if (auto d = delegate()) d->onQQZoneLoginSelected();
}

void VZShortcutVC::loginWithSina() {
  if (auto d = delegate()) d->onWBLoginSelected();
}

void VZShortcutVC::loginWithFB() {
  if (auto d = delegate()) d->onFBLoginSelected();
}
