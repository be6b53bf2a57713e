#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/text/Font.h"
#include "service/session/VZSessionNotifications.h"
#include "ui/controls/VZActionButton.h"

namespace kit {
using ImagePtr = std::shared_ptr<const Image>;
}  // namespace kit
class GlobalDataModel;
class VZBaseVC;
class VZSnsModel;
class VZUserService;

// What the account screens share: their look (font, action colours, hairlines, icons), the
// agreement page, and the steps every login takes once the service has answered.
namespace vzaccount {

inline constexpr const char* kLoginSuccess = vzsession::kLoginSuccess;
inline constexpr const char* kLoginInCustom = "UserLoginInCustomNotificationName";
inline constexpr const char* kFirstUpdate = "UserFirstUpdateInfomationSuccessName";
inline constexpr const char* kLogOut = vzsession::kLogOut;
inline constexpr const char* kPasswordUpdated = "UserUpdatePassWordSuccessName";

inline constexpr uint32_t kActionOn = vzactionbutton::kActionOn;
inline constexpr uint32_t kActionOff = vzactionbutton::kActionOff;
inline constexpr uint32_t kHairline = 0xDFDFDF;

// What the account forms check in what was typed: the tip a page shows, or nothing when it
// passes. A phone number: `emptyTip` when nothing was typed, `wrongTip` when it is no phone
// number. A verification code and a password, in that order: "验证码错误" for a code without
// content, "密码不能为空" for an empty password, "密码长度不符" outside 6 to 20 characters.
std::optional<std::string> phoneTip(const std::string& phone, const char* emptyTip, const char* wrongTip);
std::optional<std::string> codeAndPasswordTip(const std::string& code, const std::string& password);
// Shows the tip on the screen, if there is one; true when there is none.
bool passes(kit::ViewController& screen, const std::optional<std::string>& tip);

// The action buttons' look (see vzactionbutton).
using vzactionbutton::isActionEnabled;
using vzactionbutton::setActionEnabled;
// Observes the field's text changes under the observer (removed with removeObserver(observer)).
void observeTextChanges(const void* observer, const std::shared_ptr<kit::TextField>& field,
                        std::function<void(kit::TextField&)> changed);
// A view of the colour with the frame, added to the parent.
std::shared_ptr<kit::View> addLine(kit::View& parent, const kit::Rect& frame, uint32_t rgb = kHairline);
// The picture of a resource file of type "png" (none when it is missing).
kit::ImagePtr resourceImage(const std::string& name);
// An image view of a resource picture, added to the parent.
void addIcon(kit::View& parent, const std::string& name, const kit::Rect& frame);
// The bar above the keyboard of a form's fields: screen wide, 30 high, with "完成" at its right
// end calling `done`.
std::shared_ptr<kit::View> keyboardBar(std::function<void()> done, uint32_t background = 0xF8F8F8,
                                       uint32_t titleColor = 0x000000);
// The text of a field with the trailing nothing of an empty field.
std::string textOf(const std::shared_ptr<kit::TextField>& field);

// The user agreement on the service's web site.
std::string agreementURL();
// The agreement page ("隐私协议") as the root of a plain navigation controller, its back button
// dismissing it.
std::shared_ptr<kit::ViewController> agreementPage();

// The answer's "content" when it is a dictionary with at least one entry.
const nlohmann::json* loginContent(const nlohmann::json& response);
// A value of the answer as the session stores it: a text as it is, a number printed, nothing
// for a missing value or null.
std::optional<std::string> sessionText(const nlohmann::json& content, const char* key);
// Truth of a service flag as the platform reads it: true, a non-zero number, or a text starting
// with "Y", "y", "T", "t" or a digit 1 to 9.
bool boolValue(const nlohmann::json& value);
// A code-"1" login answer without a usable content: the loading view comes down and the screen's
// fallback message shows; nothing is stored or posted.
void contentMissing(VZBaseVC& screen);
// The IM token of a login answer: stored and connected when it is usable, else fetched.
void takeIMToken(VZBaseVC& screen, const nlohmann::json& content);
// The screen's user service, made when it has none.
std::shared_ptr<VZUserService> ensureUserService(VZBaseVC& screen);
// The session of an account-and-password login (the password page and both registrations): the
// answer's user, the account and password as sent, the bound number when the answer has the key,
// the IM token; then the session is written back.
void storeAccountLogin(VZBaseVC& screen, const nlohmann::json& content, const std::string& loginName,
                       const std::string& password);
// The session of a code login ("mapi/login_from_gate"): a quick login, the answer's user, the
// number the code went to (or the answer's own bound number when it has one), the IM token; then
// the session is written back.
void storeQuickLogin(VZBaseVC& screen, const nlohmann::json& content, const std::string& phone);
// storeQuickLogin, then the unread messages are asked for.
void storeGateLogin(VZBaseVC& screen, const nlohmann::json& content, const std::string& phone);
// The push token bound to the user when the application holds one; the outcome is ignored.
void bindPushToken(VZBaseVC& screen, const nlohmann::json& content);
// Whether an answer's "content" → "imagecode" → "is_image_code" printed as text is "1".
bool needsImageCode(const nlohmann::json& response);
// Ends the session on this device, in its fixed order: the user's id, names and password are
// forgotten, a Weibo ("2") or QQ ("8") login signs out of `sns` when there is one, the saved order
// names are deleted, `tellService` sends the logout with its parameters (the push token when the
// application holds one), the chat disconnects and the session logs out.
void signOut(GlobalDataModel& session, VZSnsModel* sns,
             const std::function<void(const nlohmann::json& parameters)>& tellService);

// The display length of a text: 1 unit for each ASCII character and 2 for any other, halved and
// rounded up.
int64_t unicodeLengthOfString(const std::string& text);
// The input limit of the account cards' fields: a change that replaces or deletes is taken; an
// insertion only while the field's text is shorter than 16 display units.
bool acceptsCardInput(const kit::TextField& field, const kit::Range& range);
// The save button "保存" of the account cards: (10, y, screen width - 20, 41) on the pink face,
// added to the parent.
std::shared_ptr<kit::Button> addSaveButton(kit::View& parent, double y, std::function<void()> action);
}  // namespace vzaccount
