/*
 * Shared pieces for the account screens: input checks, small view builders, and the steps that
 * write a login into the session or clear it. The checks return a tip to show or nullopt when the
 * input passes, and passes() turns that into a yes or no. For a login, loginContent() finds the
 * content object in the response, and storeAccountLogin() or storeQuickLogin() copies its fields
 * into the screen's GlobalDataModel, deals with the chat token and archives the session. signOut()
 * clears that same session.
 */
#include "account/VZAccountParts.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/TextField.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "rongcloud/RCIM.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "ui/VZRoutes.h"
#include "ui/base/VZBaseVC.h"

namespace vzaccount {

// Emptiness is tested first so that a blank field gets its own tip rather than the one for a
// malformed number.
std::optional<std::string> phoneTip(const std::string& phone, const char* emptyTip, const char* wrongTip) {
  if (phone.empty()) return emptyTip;
  if (!VZStringUtil::checkIsPhoneNumber(phone)) return wrongTip;
  return std::nullopt;
}

// Returns the first problem found, with the code judged before the password. Both length limits
// are inclusive: 6 and 20 pass, 5 and 21 give the length tip.
std::optional<std::string> codeAndPasswordTip(const std::string& code, const std::string& password) {
  if (!VZStringUtil::shareInstance()->isNONil(code)) return "验证码错误";
  if (password.empty()) return "密码不能为空";
  const int64_t length = kit::text::length(password);
  if (length < 6 || length > 20) return "密码长度不符";
  return std::nullopt;
}

bool passes(kit::ViewController& screen, const std::optional<std::string>& tip) {
  if (tip) showErrorTip(screen, *tip);
  return !tip;
}

void observeTextChanges(const void* observer, const std::shared_ptr<kit::TextField>& field,
                        std::function<void(kit::TextField&)> changed) {
  // The observer block holds the field weakly, so observing it does not keep it alive; a
  // notification after the field is gone does nothing.
  std::weak_ptr<kit::TextField> weak = field;
  kit::NotificationCenter::defaultCenter().addObserver(
      observer, kit::kTextFieldTextDidChangeNotification,
      [weak, changed = std::move(changed)](const kit::Notification&) {
        if (auto f = weak.lock()) changed(*f);
      },
      field.get());
}

std::shared_ptr<kit::View> addLine(kit::View& parent, const kit::Rect& frame, uint32_t rgb) {
  auto line = vzview::filled(frame, colorWithHex(rgb));
  parent.addSubview(line);
  return line;
}

// Null when the main bundle has no PNG of that name; addIcon() passes that null on to its picture
// view.
kit::ImagePtr resourceImage(const std::string& name) {
  auto path = kit::Bundle::main().pathForResource(name, "png");
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

void addIcon(kit::View& parent, const std::string& name, const kit::Rect& frame) {
  auto icon = vzview::picture(frame, resourceImage(name));
  parent.addSubview(icon);
}

std::shared_ptr<kit::View> keyboardBar(std::function<void()> done, uint32_t background, uint32_t titleColor) {
  const double w = vzscreen::width();
  auto bar = vzview::filled({0, 0, w, 30}, colorWithHex(background));
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // The button takes the last 50 points of the bar: on a screen 320 wide it starts at x = 270.
  button->initWithFrame({w - 50, 0, 50, 30});
  button->setTitle(std::string("完成"), kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(titleColor), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(15));
  button->addTarget(bar.get(), std::move(done), kit::ControlEventTouchUpInside);
  bar->addSubview(button);
  return bar;
}

std::string textOf(const std::shared_ptr<kit::TextField>& field) {
  return field ? field->text() : std::string();
}

std::string agreementURL() {
  return kit::Settings::shared().string("web_site").value_or("") + "/agreement.html";
}

std::shared_ptr<kit::ViewController> agreementPage() {
  return VZRoutes::plainWebPage("隐私协议", agreementURL());
}

// The result points into response, so it is valid only while response lives and is not changed. An
// absent, non-object or empty content gives null, which callers must test before use.
const nlohmann::json* loginContent(const nlohmann::json& response) {
  if (!response.is_object()) return nullptr;
  auto it = response.find("content");
  if (it == response.end() || !it->is_object() || it->empty()) return nullptr;
  return &*it;
}

// nullopt for a missing key lets a setter clear the session field, where an empty string would
// count as a value.
std::optional<std::string> sessionText(const nlohmann::json& content, const char* key) {
  if (!content.is_object()) return std::nullopt;
  auto it = content.find(key);
  if (it == content.end()) return std::nullopt;
  return lq::convert::textOf(*it);
}

// Numbers are true when non-zero. Text is judged by one character, after leading spaces or tabs
// and one optional sign: " -3" skips to '3' and is true, while "no", "+" and blank text are false.
// Null, arrays and objects are false.
bool boolValue(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  auto start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  char c = text[start];
  if (c == '+' || c == '-') {
    if (start + 1 >= text.size()) return false;
    c = text[start + 1];
  }
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

void contentMissing(VZBaseVC& screen) {
  // The loading view is taken down first, then the failure is reported without a message of its
  // own.
  hidLoadingView(screen);
  screen.didNetworkError(std::optional<std::string>());
}

// Uses the token that came with the login when there is one, and otherwise has the screen request
// it. The get<std::string>() below throws on a non-string, so this branch depends on isNONil()
// turning such values away.
void takeIMToken(VZBaseVC& screen, const nlohmann::json& content) {
  auto token = content.is_object() && content.contains("token") ? content["token"] : nlohmann::json();
  if (VZStringUtil::shareInstance()->isNONil(token)) {
    screen.gdm()->setUser_token(token.get<std::string>());
    screen.connectIMToken();
  } else {
    screen.getUserToken();
  }
}

// Creates the service on first use and leaves it on the screen, so later calls share it.
std::shared_ptr<VZUserService> ensureUserService(VZBaseVC& screen) {
  if (!screen.userService()) {
    auto service = kit::make<VZUserService>();
    service->init();
    screen.setUserService(service);
  }
  return screen.userService();
}

// A key missing from content clears its session field, except for the phone number, which is
// written only when the answer carries one.
void storeAccountLogin(VZBaseVC& screen, const nlohmann::json& content, const std::string& loginName,
                       const std::string& password) {
  auto session = screen.gdm();
  session->setUserId(sessionText(content, "user_id"));
  session->setUserName(sessionText(content, "user_name"));
  session->setPassWord(password);
  session->setUserLoginName(loginName);
  session->setUserSession(sessionText(content, "session_id"));
  session->setIsShowMessage(true);
  session->setUser_type(sessionText(content, "user_type"));
  if (content.contains("my_mobile_phone")) session->setUser_moible_phone(sessionText(content, "my_mobile_phone"));
  // Runs before archive(), so a token delivered with the login is saved along with the other
  // fields.
  takeIMToken(screen, content);
  session->archive();
}

// Does nothing until the application has a device token. user_id is copied as the JSON value
// received, without conversion to text.
void bindPushToken(VZBaseVC& screen, const nlohmann::json& content) {
  const std::string& token = kit::Application::sharedApplication().deviceToken();
  if (token.empty()) return;
  nlohmann::json parameters = {{"push_token", token}};
  if (content.contains("user_id")) parameters["user_id"] = content["user_id"];
  // Both callbacks are empty: the outcome of the binding does not affect the login.
  ensureUserService(screen)->sendBindingDeviceToken(
      parameters, [](const std::string&, const nlohmann::json&) {},
      [](const std::optional<kit::Error>&, const nlohmann::json&) {});
}

// Walks down content, imagecode and is_image_code, moving value one level per turn. A missing key
// or a non-object on the way means no image code is needed; the last value is compared as text.
bool needsImageCode(const nlohmann::json& response) {
  const nlohmann::json* value = &response;
  for (const char* key : {"content", "imagecode", "is_image_code"}) {
    if (!value->is_object() || !value->contains(key)) return false;
    value = &(*value)[key];
  }
  return lq::convert::describe(*value) == "1";
}

// The order matters: the third-party site is read from the session before loginOut(), and
// tellService runs before the chat connection is closed. By then the user id, names and password
// are already cleared, so tellService cannot take them from the session.
void signOut(GlobalDataModel& session, VZSnsModel* sns,
             const std::function<void(const nlohmann::json& parameters)>& tellService) {
  session.setUserId(std::nullopt);
  session.setUserName(std::nullopt);
  session.setUserLoginName(std::nullopt);
  session.setPassWord(std::nullopt);
  const std::string site = session.thirdSiteType().value_or("");
  // Only sites "2" and "8" are signed out through sns; for "8" this calls loginOut(8).
  if (sns && (site == "2" || site == "8")) sns->loginOut(site == "2" ? 2 : 8);
  const std::string orders = kit::fs::join(kit::Sandbox::documents(), "userOrderName");
  if (kit::fs::exists(orders)) kit::fs::remove(orders);
  // Made an object explicitly, so that without a device token the service gets {} rather than
  // null.
  nlohmann::json parameters = nlohmann::json::object();
  if (const auto& token = kit::Application::sharedApplication().deviceToken(); !token.empty())
    parameters["device_token"] = token;
  tellService(parameters);
  RCIM::sharedRCIM()->disconnect(false);
  session.loginOut();
}

// Marks the session as a quick login, and stores neither a login name nor a password.
void storeQuickLogin(VZBaseVC& screen, const nlohmann::json& content, const std::string& phone) {
  auto session = screen.gdm();
  session->setIsQuickLogin(true);
  session->setUserId(sessionText(content, "user_id"));
  session->setUserName(sessionText(content, "user_name"));
  session->setUserSession(sessionText(content, "session_id"));
  session->setIsShowMessage(true);
  // The number typed in serves as the fallback; my_mobile_phone, when the answer has it, replaces
  // it below.
  session->setUser_moible_phone(phone);
  session->setUser_type(sessionText(content, "user_type"));
  if (auto mobile = sessionText(content, "my_mobile_phone")) session->setUser_moible_phone(mobile);
  takeIMToken(screen, content);
  session->archive();
}

// The message check comes last, once the new user is in the session.
void storeGateLogin(VZBaseVC& screen, const nlohmann::json& content, const std::string& phone) {
  storeQuickLogin(screen, content, phone);
  screen.checkUserMessage();
}

// Counts a UTF-16 unit below 0x80 as one half and any other as two, then rounds up to whole
// characters. "abc中" is 3 + 2 = 5 halves, so (5 + 1) / 2 = 3. A character outside the basic plane
// takes two units and counts as 2.
int64_t unicodeLengthOfString(const std::string& text) {
  int64_t units = 0;
  for (char16_t c : kit::text::toUtf16(text)) units += c < 0x80 ? 1 : 2;
  return (units + 1) / 2;
}

// Deleting or replacing (a non-empty range) is accepted even at the limit, so a full field can
// still be edited. For an insertion the text already in the field is measured: 30 ASCII characters
// count as 15 and accept more, 31 count as 16 and do not.
bool acceptsCardInput(const kit::TextField& field, const kit::Range& range) {
  constexpr int64_t kCardInputLimit = 16;
  return range.length > 0 || unicodeLengthOfString(field.text()) < kCardInputLimit;
}

// The button is already in parent when returned, so callers need the result just to adjust it
// later. It leaves 10 points on either side: 300 wide on a screen of 320.
std::shared_ptr<kit::Button> addSaveButton(kit::View& parent, double y, std::function<void()> action) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->initWithFrame({10, y, vzscreen::width() - 20, 41});
  button->setBackgroundImage(kit::Image::imageNamed("3tagBtnBackGround"), kit::ControlStateNormal);
  button->setTitle(std::string("保存"), kit::ControlStateNormal);
  button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  button->addTarget(&parent, std::move(action), kit::ControlEventTouchUpInside);
  parent.addSubview(button);
  return button;
}

}  // namespace vzaccount
