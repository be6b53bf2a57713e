/*
 * Lets the user write a private message and sends it through the user service. viewDidLoad builds
 * the text box, the counter and the send button; each edit then updates the counter and decides
 * whether the button is live. sendMessage checks the network, the text, the addressee and the
 * login in that order before it sends, and sending_ holds off a second send until one of the two
 * callbacks clears it. The button sits on the navigation bar rather than in this screen's view, so
 * appearing, disappearing and destruction each have to deal with it.
 */
#include "people/VZSendMessageVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "service/VZServices.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

// The text without spaces and tabs at either end; line breaks stay.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // Both ends are inclusive, hence the + 1: for "  hi " the first kept character is at 2 and the
  // last at 3, giving length 2.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Nothing to send: blanks and line breaks only, or a text that stands for nothing.
bool saysNothing(const std::string& text) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
  return !VZStringUtil::shareInstance()->isNONil(text);
}

}  // namespace

// Without a user or a nick the title is empty, or a lone "@" for a reply.
void VZSendMessageVC::initWithUserInfo(std::shared_ptr<VZUserInfoItem> user, bool isReplay) {
  initWithShowBackButton(true);
  userItem_ = std::move(user);
  const std::string nick = userItem_ ? userItem_->user_nick().value_or("") : "";
  setTitle(isReplay ? "@" + nick : nick);
}

VZSendMessageVC::~VZSendMessageVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  // The bar outlives this screen and has the button as its subview, so the button has to be taken
  // off here or it would stay behind.
  if (rightBtn_) rightBtn_->removeFromSuperview();
}

void VZSendMessageVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // The base clears the bar's title: the addressee's goes back on.
  setTitle(title());
  createModel();
  const double top = vzsystem::isSystem7OrLater() ? 64 : 44;
  const double w = view()->bounds().size.width;

  textBox_ = kit::make<kit::View>();
  textBox_->initWithFrame({9, top + 10, w - 18, 145});
  textBox_->layer()->setCornerRadius(5);
  textBox_->layer()->setBorderWidth(1);
  textBox_->layer()->setBorderColor(kit::Color::whiteColor());
  textBox_->setBackgroundColor(kit::Color::clearColor());
  view()->addSubview(textBox_);
  textView_ = kit::make<kit::TextView>();
  textView_->initWithFrame({0, 0, w - 18, 145});
  textView_->setBackgroundColor(kit::Color::whiteColor());
  textView_->setFont(vzfont::appFont(15));
  textView_->setDelegate(weakSelf<VZSendMessageVC>());
  textBox_->addSubview(textView_);

  rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightBtn_->setTitle(std::string("发送"), kit::ControlStateNormal);
  rightBtn_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  rightBtn_->titleLabel()->setFont(vzfont::appFont(15));
  rightBtn_->addTarget(
      this, kit::Control::Action(kit::guard(weakSelf<VZSendMessageVC>(), [this](kit::Control&) { sendMessage(); })),
      kit::ControlEventTouchUpInside);
  // The box starts empty; textViewDidChange turns the button on with the first character.
  setSendEnabled(false);

  wordLabel_ = kit::make<kit::Label>();
  // The counter's right edge is at w - 18 and its bottom at top + 151, while the box ends at w - 9
  // and top + 155: it sits just inside the box's lower right corner. It is added after the box so
  // that it draws over it.
  wordLabel_->initWithFrame({w - 88, top + 125, 70, 26});
  wordLabel_->setTextAlignment(kit::TextAlignment::Right);
  wordLabel_->setTextColor(kit::Color::rgb(206 / 255.0, 204 / 255.0, 202 / 255.0));
  wordLabel_->setBackgroundColor(kit::Color::clearColor());
  wordLabel_->setAdjustsFontSizeToFitWidth(true);
  wordLabel_->setMinimumScaleFactor(8);
  // The limit is written out here, while later counts take it from kLimit: the two have to change
  // together.
  wordLabel_->setText("0/128");
  view()->addSubview(wordLabel_);
}

void VZSendMessageVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入发送私信页面");
  if (auto nav = navigationController(); nav && rightBtn_) {
    const kit::Rect bar = nav->navigationBar()->frame();
    // The place is worked out from the bar at each appearance: 15 points from the right edge and 3
    // below the middle, so y is 8 on a bar 44 high. The button joins the bar once; later
    // appearances just unhide it.
    rightBtn_->setFrame({bar.size.width - 15 - 34, (bar.size.height - 34) / 2 + 3, 34, 34});
    if (!rightBtn_->superview()) nav->navigationBar()->addSubview(rightBtn_);
    rightBtn_->setHidden(false);
  }
}

void VZSendMessageVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开发送私信页面");
  // The button lives on the shared navigation bar: it must not show over other screens.
  if (rightBtn_) rightBtn_->setHidden(true);
}

void VZSendMessageVC::createModel() {
  vzservices::madeOnce(userService_);
}

// Keeps the button's state and its look in step, and does nothing before viewDidLoad has made the
// button.
void VZSendMessageVC::setSendEnabled(bool enabled) {
  if (!rightBtn_) return;
  rightBtn_->setEnabled(enabled);
  rightBtn_->setAlpha(enabled ? 1 : 0.4);
}

bool VZSendMessageVC::shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                              const std::string& replacement) {
  if (replacement == "\n") textView.resignFirstResponder();
  // An edit is judged by where it starts, not by its length: one at 127 passes however long the
  // pasted text is, and textViewDidChange cuts the result. One at 128 is refused.
  return range.location < kLimit;
}

void VZSendMessageVC::textViewDidChange(kit::TextView& textView) {
  // A paste may bring the text past the limit: it is cut to the limit, on a character boundary.
  if (kit::text::length(textView.text()) > kLimit) textView.setText(kit::text::prefix(textView.text(), kLimit));
  // Counted again after the cut, so a paste of 200 characters shows "128/128".
  const int64_t n = kit::text::length(textView.text());
  wordLabel_->setText(std::to_string(n) + "/" + std::to_string(kLimit));
  // Typing during a send must not bring the button back; the send's callbacks do that.
  if (!sending_) setSendEnabled(n > 0);
}

void VZSendMessageVC::sendMessage() {
  if (sending_) return;
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前网络有问题,请检查您的网络");
    return;
  }
  textView_->resignFirstResponder();
  // From here on, each early return has to enable the button again, or the user could not retry
  // without editing the text.
  setSendEnabled(false);
  const std::string text = trimmed(textView_->text());
  if (saysNothing(text)) {
    showErrorTip(*this, "您还什么都没写呢!~");
    setSendEnabled(true);
    return;
  }
  // The id is dereferenced just below, so a missing user or id has to end here.
  if (!userItem_ || !userItem_->user_id) {
    setSendEnabled(true);
    return;
  }
  json parameters = {{"msg", text}, {"to_user_id", *userItem_->user_id}};
  // The own user id is read only past this check, and a user who is not logged in is led to the
  // login screen with the text still in the box.
  if (!gdm()->isLogin()) {
    setSendEnabled(true);
    showErrorTip(*this, "您还没登录呢,请登录再发私信!~");
    showLoginVC(false);
    return;
  }
  parameters["from_user_id"] = *gdm()->userId();
  createModel();
  // Set before the call, not after it: a callback that ran during the call would clear the flag,
  // and setting it afterwards would block later sends for good.
  sending_ = true;
  auto weak = weakSelf<VZSendMessageVC>();
  userService_->sendMessage(parameters,
                            kit::guard(weak,
                                       [this](const std::string&, const json&) {
                                         sending_ = false;
                                         // Announced before goBack, while this screen is still on
                                         // the navigation stack.
                                         postNotification();
                                         showErrorTip(*this, "私信发送成功");
                                         setSendEnabled(true);
                                         goBack();
                                       }),
                            // The text stays for another try.
                            kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                              sending_ = false;
                              setSendEnabled(true);
                              // The error shows only while a message screen is on top, so a late
                              // failure does not disturb whatever the user has moved on to.
                              auto nav = navigationController();
                              if (nav && std::dynamic_pointer_cast<VZSendMessageVC>(nav->topViewController()))
                                showNetWrokError(error, response);
                            }));
}

void VZSendMessageVC::goBack() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void VZSendMessageVC::postNotification() {
  // The notification is posted with its name alone: a listener learns that a message was sent, not
  // which one or to whom.
  kit::NotificationCenter::defaultCenter().post(kCreatedNotification);
}
