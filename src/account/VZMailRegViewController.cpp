/*
 * Runs registration by e-mail address and password, followed at once by a login with the same
 * data. registButton checks the input locally and then chains two requests: getRegister, and from
 * its success getLogin. loginAnswered stores the session and tells the delegate, while a failure
 * of either request ends in showFailure. The page doesn't close itself after success; that is left
 * to the delegate.
 */
#include "account/VZMailRegViewController.h"

#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZProtocolView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Text.h"
#include "lq/DeviceIdentifier.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/lists/VScrollView.h"
#include "umeng/MobClick.h"

// Clears what is registered under this page's raw pointer before the pointer becomes invalid.
VZMailRegViewController::~VZMailRegViewController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZMailRegViewController::init() {
  initWithShowBackButton(true);
}

void VZMailRegViewController::viewDidLoad() {
  VZLoginBaseController::viewDidLoad();
  setTitle("邮箱注册");
  const double W = view()->bounds().size.width;
  // Must exist before the first getTextField call, which adds its field to this view.
  bottomView_ = vzview::filled({0, 15, W, 91}, kit::Color::whiteColor());
  bottomView_->layer()->setBorderWidth(0.5);
  bottomView_->layer()->setBorderColor(colorWithHex(0xD4D6D1));
  bottomView_->setUserInteractionEnabled(true);
  loginScroll()->addSubview(bottomView_);

  vzaccount::addIcon(*bottomView_, "3tag_user_name@2x", {15, 11, 22, 22});
  // The tags 0 and 1 are given in reading order; textFieldShouldReturn relies on 0 being the
  // address.
  mailText_ = getTextField({41, 7, W - 51, 30}, 0, "输入邮箱");
  vzaccount::addIcon(*bottomView_, "3tag_password@2x", {15, 55, 22, 22});
  psdText1_ = getTextField({41, 52, W - 51, 30}, 1, "设置密码(6-20位字符)");
  psdText1_->setSecureTextEntry(true);
  vzaccount::addLine(*bottomView_, {0, 91 / 2.0, W, 0.5});
  for (const auto& field : {mailText_, psdText1_})
    vzaccount::observeTextChanges(this, field, [this](kit::TextField&) { textFieldChanged(); });

  const kit::Rect box = bottomView_->frame();
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->initWithFrame({15, box.origin.y + box.size.height + 20, W - 30, 39});
  button->layer()->setCornerRadius(2);
  button->setClipsToBounds(true);
  // registerButton finds the button again by this tag, as no member keeps it.
  button->setTag(kRegisterButtonTag);
  button->setTitle(std::string("注 册"), kit::ControlStateNormal);
  button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(15));
  button->addTarget(
      this, [this] { registButton(); }, kit::ControlEventTouchUpInside);
  // Starts disabled because both fields are empty; textFieldChanged takes over from here.
  vzaccount::setActionEnabled(*button, false);
  loginScroll()->addSubview(button);

  const kit::Rect b = button->frame();
  auto line = kit::make<VZProtocolView>();
  line->initWithFrame({0, b.origin.y + b.size.height + 10, vzscreen::width(), 30});
  line->agreeLabel()->setText("点击-注册,即表示您同意");
  line->setDelegate(std::dynamic_pointer_cast<protocolSelectDelegate>(self<VZMailRegViewController>()));
  loginScroll()->addSubview(line);
  setProtocolView(line);
  const kit::Rect p = line->frame();
  loginScroll()->setContentSize({W, p.origin.y + p.size.height});
}

// Makes a field, sets this page as its delegate and adds it to bottomView_, so the frame is
// relative to that box and the caller needn't add it.
std::shared_ptr<kit::TextField> VZMailRegViewController::getTextField(const kit::Rect& frame, long tag,
                                                                      const std::string& placeholder) {
  auto field = kit::make<kit::TextField>();
  field->initWithFrame(frame);
  field->setDelegate(std::dynamic_pointer_cast<kit::TextFieldDelegate>(self<VZMailRegViewController>()));
  field->setBorderStyle(kit::TextBorderStyle::None);
  field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  field->setKeyboardType(kit::KeyboardType::EmailAddress);
  field->setContentVerticalAlignment(kit::ControlContentVerticalAlignment::Center);
  field->setPlaceholder(placeholder);
  field->setFont(vzfont::appFont(15));
  field->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
  field->setReturnKeyType(kit::ReturnKeyType::Next);
  field->setTag(tag);
  bottomView_->addSubview(field);
  return field;
}

// Gives null when there is no scroll view, when no view has the tag, or when the tagged view isn't
// a button. Callers have to test the result.
std::shared_ptr<kit::Button> VZMailRegViewController::registerButton() const {
  auto v = loginScroll() ? loginScroll()->viewWithTag(kRegisterButtonTag) : nullptr;
  return std::dynamic_pointer_cast<kit::Button>(v);
}

// Needs only some text in both fields; address format and password length are checked when the
// button is pressed.
void VZMailRegViewController::textFieldChanged() {
  if (auto button = registerButton())
    vzaccount::setActionEnabled(*button, !mailText_->text().empty() && !psdText1_->text().empty());
}

void VZMailRegViewController::cancleKeyboard() {
  mailText_->resignFirstResponder();
  psdText1_->resignFirstResponder();
}

// Return in the address field moves to the password; in the password field it only closes the
// keyboard.
bool VZMailRegViewController::textFieldShouldReturn(kit::TextField& field) {
  field.resignFirstResponder();
  if (field.tag() == 0) psdText1_->becomeFirstResponder();
  return true;
}

// Checks run from cheap to specific: network, empty address, address format, password length. Each
// failure shows its message and returns before the loading view is up, so nothing has to be
// undone.
void VZMailRegViewController::registButton() {
  cancleKeyboard();
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请检查您的网络!~");
    return;
  }
  if (!VZStringUtil::shareInstance()->isNONil(mailText_->text())) {
    showErrorTip(*this, "邮箱不能为空哦");
    return;
  }
  // Blanks at both ends are dropped before the format check, and this trimmed address is the one
  // registered, logged in with and stored. The password is used as typed.
  const std::string address = VZStringUtil::backBothEndsRemoveOfSpaceNewStrWithOldStr(mailText_->text());
  if (!VZStringUtil::checkIsEmail(address)) {
    showErrorTip(*this, "邮箱格式错误");
    return;
  }
  const std::string password = psdText1_->text();
  const int64_t length = kit::text::length(password);
  // Both limits are included: 6 and 20 pass, 5 and 21 are refused.
  if (length < 6 || length > 20) {
    showErrorTip(*this, "密码长度不符");
    return;
  }
  showLoadingView(*this, std::string("正在注册"));
  // The registration keeps the page alive until its automatic login has answered.
  auto self = this->self<VZMailRegViewController>();
  // One failure handler serves both requests. It holds the page weakly, so it adds no owner of its
  // own and does nothing if the page is already gone.
  std::weak_ptr<VZMailRegViewController> weak = self;
  auto failure = [weak](const std::optional<kit::Error>& error, const nlohmann::json& response) {
    if (auto page = weak.lock()) page->showFailure(error, response);
  };
  userService()->getRegister(
      {{"username", address}, {"password1", password}, {"device_token", lq::DeviceIdentifier::value()}},
      [self, address, password, failure](const std::string&, const nlohmann::json&) {
        // Counted as soon as the registration succeeds, whether or not the login after it does.
        MobClick::event("add_registeredmail");
        // The login has to wait for this point, since the account exists only once the
        // registration has been answered.
        self->userService()->getLogin(
            {{"username", address}, {"password", password}},
            [self, address, password](const std::string&, const nlohmann::json& response) {
              self->loginAnswered(response, address, password);
            },
            failure);
      },
      failure);
}

void VZMailRegViewController::showFailure(const std::optional<kit::Error>& error, const nlohmann::json& response) {
  hidLoadingView(*this);
  showNetWrokError(error, response);
}

// Handles the answer to the automatic login. Without usable content the delegate isn't told, so
// didFinishedRegisterBymail always means that the login data has been stored.
void VZMailRegViewController::loginAnswered(const nlohmann::json& response, const std::string& address,
                                            const std::string& password) {
  const nlohmann::json* content = vzaccount::loginContent(response);
  if (!content) {
    contentMissing();
    return;
  }
  vzaccount::storeAccountLogin(*this, *content, address, password);
  hidLoadingView(*this);
  // Comes last, so the owner finds the session filled and the loading view hidden. The owner is
  // held weakly and may be gone; then nobody is told.
  if (auto d = delegate()) d->didFinishedRegisterBymail();
}

// Presents the agreement from the navigation controller of parentVC(), not from this page's own.
// Without a parent or its controller nothing happens.
void VZMailRegViewController::showProtocols() {
  auto host = parentVC();
  if (!host) return;
  if (auto nav = host->navigationController()) nav->presentViewController(vzaccount::agreementPage(), true);
}

void VZMailRegViewController::goBack() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
