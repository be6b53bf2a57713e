/*
 * Builds and runs the account-and-password login page. viewDidLoad lays out the form and registers
 * for three notifications; the login button and a changed password both end in commitUserName,
 * which asks the user service, stores the answer and posts the login notifications. The page
 * closes as an observer of kLoginSuccess, not straight from the answer, so a login announced
 * elsewhere closes it in the same way. Links lead on to registration, the dynamic-password login
 * and password recovery.
 */
#include "account/VZLoginViewController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZDynamicPasswordVC.h"
#include "account/VZFindPasswordVC.h"
#include "account/VZPhoneAndMailRegisterVC.h"
#include "account/VZShortcutVC.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VScrollView.h"
#include "ui/routes/VZMeRoutes.h"
#include "umeng/MobClick.h"

namespace {

// Set on the two fields and the login button. The handlers below tell the fields apart by pointer,
// so they don't depend on these values.
constexpr long kAccountTag = 151;
constexpr long kPasswordTag = 152;
constexpr long kLoginTag = 153;

// The text with every blank removed, wherever it stands.
std::string withoutBlanks(std::string text) {
  // Only the space and the tab count as blanks: "a b c" becomes "abc", while a line break would
  // stay. The text is taken by value, so the caller's string is untouched.
  std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
  return text;
}

// Holds what both fields share. The caller still has to set the return key, the delegate and, for
// the password, secure entry, and has to add the field to a view.
std::shared_ptr<kit::TextField> loginField(const kit::Rect& frame, long tag, const char* placeholder) {
  auto field = kit::make<kit::TextField>();
  field->initWithFrame(frame);
  field->setTag(tag);
  field->setPlaceholder(placeholder);
  field->setFont(vzfont::appFont(15));
  field->setBorderStyle(kit::TextBorderStyle::None);
  field->setBackgroundColor(kit::Color::clearColor());
  field->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
  field->setKeyboardType(kit::KeyboardType::EmailAddress);
  field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  return field;
}

}  // namespace

// The notifications are registered under this page's raw pointer, so the registrations must go
// before the pointer becomes invalid.
VZLoginViewController::~VZLoginViewController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZLoginViewController::viewDidLoad() {
  VZLoginBaseController::viewDidLoad();
  setTitle("登录");
  MobClick::event("enterloginpage");
  createModel();
  auto& center = kit::NotificationCenter::defaultCenter();
  auto weak = weakSelf<VZLoginViewController>();
  center.addObserver(this, vzaccount::kFirstUpdate,
                     kit::guard(weak, [this](const kit::Notification&) { userFirstUpdate(); }));
  center.addObserver(this, vzaccount::kLoginSuccess,
                     kit::guard(weak, [this](const kit::Notification&) { didFinishedLogin(); }));
  // A notification without a JSON object is passed on as a null value, which
  // findbackPasswordSuccess turns away with its is_object test.
  center.addObserver(this, vzaccount::kPasswordUpdated, kit::guard(weak, [this](const kit::Notification& n) {
                       const auto* object = n.objectAs<nlohmann::json>();
                       findbackPasswordSuccess(object ? *object : nlohmann::json());
                     }));
  // The fields and the button exist only from here on; textFieldEditChanged and cancelKeyboard use
  // them without a null check.
  buildForm();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [this](kit::GestureRecognizer&) { cancelKeyboard(); });
  // The tap closes the keyboard but must not swallow the touch, or the buttons and fields under it
  // would stop reacting.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
  if (auto nav = navigationController())
    nav->setDelegate(std::dynamic_pointer_cast<kit::NavigationControllerDelegate>(self<VZLoginViewController>()));

  const double h = view()->bounds().size.height;
  auto row = shortCut();
  kit::Rect frame = row->frame();
  // Places the social row from the bottom of the page: with a height of 568 it starts at 568 - 100
  // - 64 - 105 = 299. A 640x960 screen uses the smaller offset of 180, so the row sits lower
  // relative to the bottom edge.
  frame.origin.y = kit::Screen::main().hasPixelSize(640, 960) ? h - 100 - 80 : h - 100 - 64 - 105;
  row->setFrame(frame);
  // The content ends where the row ends, so this has to follow the final setFrame; the row can
  // then be reached by scrolling when the page is too short.
  loginScroll()->setContentSize({view()->bounds().size.width, frame.origin.y + frame.size.height});
}

void VZLoginViewController::buildForm() {
  const double W = vzscreen::width();
  const double viewW = view()->bounds().size.width;
  auto scroll = loginScroll();

  auto item = kit::make<kit::BarButtonItem>();
  item->initWithTitle("注册  ", kit::BarButtonItemStyle::Plain,
                      kit::guard(weakSelf<VZLoginViewController>(), [this] { handleRegisterBtnAction(); }));
  kit::TextAttributes attributes;
  attributes.foregroundColor = colorWithHex(0x666666);
  attributes.font = vzfont::appFont(15);
  item->setTitleTextAttributes(attributes, kit::ControlStateNormal);
  navigationItem()->setRightBarButtonItem(item);

  // The line runs behind the caption added next. The caption has a background of its own and so
  // interrupts the line: at a width of 320 the line spans x 15 to 305 and the caption covers 100
  // to 220, from y 30 to 45.
  vzaccount::addLine(*scroll, {15, 37, W - 30, 0.5});
  auto caption = vzlabel::make({(W - 120) / 2, 37 - 7, 120, 15}, 14, 0x666666);
  caption->setText("甲漆坊账号登录");
  caption->setTextAlignment(kit::TextAlignment::Center);
  caption->setBackgroundColor(colorWithHex(0xF2F2F2));
  scroll->addSubview(caption);

  // Two rows of about 44 points with a divider at 44. Icons and fields share their centres: the
  // account icon 11 + 22 / 2 = 22 and its field -0.25 + 44.5 / 2 = 22, the password row 66 for
  // both. Moving one means moving the other.
  auto box = vzview::filled({0, 64, viewW, 89}, kit::Color::whiteColor());
  box->layer()->setBorderWidth(0.5);
  box->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  scroll->addSubview(box);
  vzaccount::addLine(*box, {0, 44, W, 0.5});
  vzaccount::addIcon(*box, "3tag_user_name@2x", {19, 11, 22, 22});
  vzaccount::addIcon(*box, "3tag_password@2x", {19, 55, 22, 22});
  auto delegate = std::dynamic_pointer_cast<kit::TextFieldDelegate>(self<VZLoginViewController>());
  userName_ = loginField({48.5, -0.25, viewW - 48.5, 44.5}, kAccountTag, "输入手机号/邮箱");
  userName_->setReturnKeyType(kit::ReturnKeyType::Next);
  userName_->setDelegate(delegate);
  box->addSubview(userName_);
  passWord_ = loginField({48.5, 43.75, viewW - 48.5, 44.5}, kPasswordTag, "输入密码");
  passWord_->setSecureTextEntry(true);
  passWord_->setReturnKeyType(kit::ReturnKeyType::Done);
  passWord_->setDelegate(delegate);
  box->addSubview(passWord_);
  // Either field reports to the same handler, which looks at both texts, so the order of typing
  // doesn't matter.
  for (const auto& field : {userName_, passWord_})
    vzaccount::observeTextChanges(this, field, [this](kit::TextField&) { textFieldEditChanged(); });

  loginButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  loginButton_->initWithFrame({15, 167.5, viewW - 30, 39});
  loginButton_->setTag(kLoginTag);
  loginButton_->setTitle(std::string("登 录"), kit::ControlStateNormal);
  loginButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  loginButton_->titleLabel()->setFont(vzfont::appFont(15));
  loginButton_->setContentEdgeInsets({1, 0, 0, 0});
  loginButton_->setTintColor(colorWithHex(0xEBEBEB));
  loginButton_->layer()->setCornerRadius(2);
  loginButton_->addTarget(
      this, [this] { handleLoginBtnClickAction(); }, kit::ControlEventTouchUpInside);
  // Both fields start empty, so the button starts disabled; textFieldEditChanged enables it.
  vzaccount::setActionEnabled(*loginButton_, false);
  scroll->addSubview(loginButton_);

  linkButton({W - 80, 220.5, 65, 15}, "忘记密码?", true)
      ->addTarget(
          this, [this] { handleFindPasswordBtnAction(); }, kit::ControlEventTouchUpInside);
  linkButton({15, 220.5, 100, 15}, "手机快捷登录", false)
      ->addTarget(
          this, [this] { handleShortcutLoginBtnAction(); }, kit::ControlEventTouchUpInside);
}

// Makes a grey text button and adds it to the scroll view itself; the caller only attaches the
// action. The alignment puts the title against the left or right edge of the frame, so the two
// links line up with the outer margins.
std::shared_ptr<kit::Button> VZLoginViewController::linkButton(const kit::Rect& frame, const char* title,
                                                               bool alignRight) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->initWithFrame(frame);
  button->setTitle(std::string(title), kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(14));
  button->setContentHorizontalAlignment(alignRight ? kit::ControlContentHorizontalAlignment::Right
                                                   : kit::ControlContentHorizontalAlignment::Left);
  loginScroll()->addSubview(button);
  return button;
}

VZBaseVC::PageAppearance VZLoginViewController::pageAppearance() const {
  return {"进入登录页面", "离开登录页面", TabBarOnAppear::Hidden};
}

void VZLoginViewController::viewDidDisappear(bool animated) {
  VZLoginBaseController::viewDidDisappear(animated);
  GlobalDataModel::sharedInstance()->setIsShowingLogin(false);
}

// Tests the raw texts, so a field holding only spaces enables the button;
// handleLoginBtnClickAction catches that case after removing the blanks.
void VZLoginViewController::textFieldEditChanged() {
  vzaccount::setActionEnabled(*loginButton_, !userName_->text().empty() && !passWord_->text().empty());
}

void VZLoginViewController::cancelKeyboard() {
  userName_->resignFirstResponder();
  passWord_->resignFirstResponder();
}

// Return in the account field moves on to the password. In the password field it just closes the
// keyboard and doesn't start the login.
bool VZLoginViewController::textFieldShouldReturn(kit::TextField& field) {
  field.resignFirstResponder();
  if (&field == userName_.get()) passWord_->becomeFirstResponder();
  return true;
}

// Checks the account before the password, each after its blanks are gone, and shows one message at
// a time. The loading view appears only in commitUserName, so the early returns have nothing to
// hide.
void VZLoginViewController::handleLoginBtnClickAction() {
  cancelKeyboard();
  const std::string account = withoutBlanks(userName_->text());
  const std::string password = withoutBlanks(passWord_->text());
  if (account.empty()) {
    showErrorTip(*this, "不存在的用户名");
    return;
  }
  if (password.empty()) {
    showErrorTip(*this, "您还没有输入密码哦");
    return;
  }
  commitUserName(account, password);
}

// Sends the login exactly as given: the button handler has removed blanks beforehand, while
// findbackPasswordSuccess passes its values on unchanged. Both callbacks are guarded by a weak
// reference to the page, so a pending request doesn't own it.
void VZLoginViewController::commitUserName(const std::string& account, const std::string& password) {
  showLoadingView(*this, std::string("正在登录"));
  auto weak = weakSelf<VZLoginViewController>();
  // The callback captures account and password by value, because the references passed in may be
  // gone when the answer arrives.
  userService()->getLogin(
      {{"username", account}, {"password", password}},
      kit::guard(weak,
                 [this, account, password](const std::string&, const nlohmann::json& response) {
                   const nlohmann::json* content = vzaccount::loginContent(response);
                   if (!content) {
                     contentMissing();
                     return;
                   }
                   // The session is filled before the notifications go out, so observers that read
                   // it find the new login.
                   vzaccount::storeAccountLogin(*this, *content, account, password);
                   // Copied before the posts, so that bindPushToken at the end works on its own
                   // data and not through the pointer into the answer.
                   const nlohmann::json kept = *content;
                   auto& center = kit::NotificationCenter::defaultCenter();
                   // This page observes kLoginSuccess too: didFinishedLogin dismisses it, which is
                   // why no dismissal appears here.
                   center.post(vzaccount::kLoginSuccess);
                   center.post(vzaccount::kLoginInCustom);
                   showErrorTip(*this, "登录成功");
                   hidLoadingView(*this);
                   vzaccount::bindPushToken(*this, kept);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        hidLoadingView(*this);
        showNetWrokError(error, response);
      }));
}

// Registration is presented with a navigation controller of its own, so its further pages stack
// there; the other two links push onto the current one.
void VZLoginViewController::handleRegisterBtnAction() {
  auto container = kit::make<VZPhoneAndMailRegisterVC>();
  container->initWithShowBackButton(true);
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(container);
  presentViewController(nav, true);
}

void VZLoginViewController::handleShortcutLoginBtnAction() {
  auto page = kit::make<VZDynamicPasswordVC>();
  page->initWithShowBackButton(true);
  pushVC(page);
}

void VZLoginViewController::handleFindPasswordBtnAction() {
  auto page = kit::make<VZFindPasswordVC>();
  page->initWithShowBackButton(true);
  pushVC(page);
}

// Logs in with the phone number and password carried by the notification, so the user needn't type
// the new password. If either is absent nothing is sent and the page stays as it was.
void VZLoginViewController::findbackPasswordSuccess(const nlohmann::json& object) {
  if (!object.is_object()) return;
  auto phone = vzaccount::sessionText(object, "phoneNumber");
  auto password = vzaccount::sessionText(object, "password");
  if (!phone || !password) return;
  commitUserName(*phone, *password);
}

void VZLoginViewController::userFirstUpdate() {
  goBackAfterFinishedLogin();
}

void VZLoginViewController::didFinishedLogin() {
  goBackAfterFinishedLogin();
}

// Closes after a login and leaves the selected tab alone, unlike goBack, which may return to the
// previous one.
void VZLoginViewController::goBackAfterFinishedLogin() {
  dismissViewControllerAnimated(true);
}

// Leaves without a login. If the page was opened by a tab change, the tab before it is selected
// again, since the user did not get into the one asked for.
void VZLoginViewController::goBack() {
  cancelKeyboard();
  dismissViewControllerAnimated(true);
  if (!isChangeTab_) return;
  VZRoutes::selectPreviousTab();
}

// Opens the profile page prefilled with what the given site supplies. Sites 2 and 8 use the name,
// picture and gender held by the base class; 32 and 64 read them from the object, 64 without a
// gender; other values open an empty profile.
void VZLoginViewController::onThirdTypeFirstLogin(const nlohmann::json& object, int64_t site) {
  auto text = [&](const char* key) { return vzaccount::sessionText(object, key); };
  std::shared_ptr<kit::ViewController> profile;
  switch (site) {
    case 2:
    case 8:
      profile = VZRoutes::profileCompletion(thirdName(), thirdHeader(), gender());
      break;
    case 32:
      // Only the text "1" gives gender 1. Any other text, and an absent gender, gives 2.
      profile = VZRoutes::profileCompletion(text("nickname"), text("headimgurl"), text("gender") == "1" ? 1 : 2);
      break;
    case 64:
      profile = VZRoutes::profileCompletion(text("nickname"), text("headimgurl"));
      break;
    default:
      profile = VZRoutes::profileCompletion();
      break;
  }
  if (auto nav = navigationController()) nav->pushViewController(profile, true);
}
