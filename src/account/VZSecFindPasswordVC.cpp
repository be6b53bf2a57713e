/*
 * Shows a two-field password form that either changes a password or adds a first one, depending on
 * type_. The save button leads to registButton, which checks the input locally, then the network,
 * and only then sends the request. Both modes use the same service call and differ in what they
 * send as the old password. Fields are not kept as members but found again by tag, 1 for the upper
 * and 2 for the lower.
 */
#include "account/VZSecFindPasswordVC.h"

#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Text.h"
#include "service/users/VZUserService.h"

namespace {
// Title and the two placeholders of one mode. The rows of the table below are indexed by type_, so
// their order must match: 0 changes a password, 1 adds one.
struct Mode {
  const char* title;
  const char* first;
  const char* second;
};
constexpr Mode kModes[] = {{"修改密码", "请输入当前密码", "请输入新密码"}, {"添加密码", "请输入密码", "请确认密码"}};
}  // namespace

void VZSecFindPasswordVC::createModel() {
  vzaccount::ensureUserService(*this);
}

void VZSecFindPasswordVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createModel();
  const double w = vzscreen::width();
  topView_ = vzview::filled({0, 79, view()->bounds().size.width, 91}, kit::Color::whiteColor());
  view()->addSubview(topView_);
  // Also keeps the table index in range; with another type the card stays without title and
  // fields.
  if (type_ == 0 || type_ == 1) {
    const Mode& mode = kModes[type_];
    setTitle(mode.title);
    topView_->addSubview(createTextFieldWithPlactor(mode.first, "", 1, 1));
    topView_->addSubview(createTextFieldWithPlactor(mode.second, "", 2, 45));
  }
  // The lines frame two rows. With the offset of 7 added, the fields run from y 8 to 38 and from
  // 52 to 82, on either side of the middle line at 44.5.
  for (double y : {0.0, 44.5, 90.5}) vzaccount::addLine(*topView_, {0, y, w, 0.5});
  const kit::Rect card = topView_->frame();
  // The card ends at 79 + 91 = 170, which puts the button at 190.
  vzaccount::addSaveButton(*view(), card.origin.y + card.size.height + 20, [this] { registButton(); });
}

std::shared_ptr<kit::TextField> VZSecFindPasswordVC::createTextFieldWithPlactor(const std::string& placeholder,
                                                                                const std::string&, int tag,
                                                                                double height) {
  auto field = kit::make<kit::TextField>();
  field->initWithFrame({15, height + 7, vzscreen::width() - 30, 30});
  field->setBackgroundColor(kit::Color::clearColor());
  field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  field->setDelegate(std::dynamic_pointer_cast<kit::TextFieldDelegate>(self<VZSecFindPasswordVC>()));
  field->setPlaceholder(placeholder);
  field->setFont(vzfont::appFont(14));
  // The tag is the only handle on the field later: field() and textFieldShouldReturn depend on it.
  field->setTag(tag);
  field->setReturnKeyType(kit::ReturnKeyType::Next);
  field->setKeyboardType(kit::KeyboardType::Default);
  field->setSecureTextEntry(true);
  return field;
}

std::shared_ptr<kit::TextField> VZSecFindPasswordVC::field(int tag) const {
  // Null before the view is loaded, or when no field carries the tag.
  return topView_ ? std::dynamic_pointer_cast<kit::TextField>(topView_->viewWithTag(tag)) : nullptr;
}

void VZSecFindPasswordVC::registButton() {
  const std::string first = vzaccount::textOf(field(1));
  const std::string second = vzaccount::textOf(field(2));
  const int64_t length = kit::text::length(second);
  // Only the second field is measured: lengths 6 and 20 pass, 5 and 21 are refused. When adding,
  // the equality test below extends this to the first field; when changing, the current password
  // is left for the server to judge.
  if (length < 6 || length > 20) {
    showErrorTip(*this, "密码长度不符合规范,应该在6-20位之间。");
    return;
  }
  if (type_ == 1 && first != second) {
    showErrorTip(*this, "两次输入密码不一致,请重新输入。");
    return;
  }
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  // When adding, the first field holds a repeat of the new password, not an old one, so an empty
  // string is sent instead.
  const nlohmann::json parameters = {{"old_password", type_ == 1 ? std::string() : first}, {"new_password", second}};
  // Both handlers own the page, so it lives until the request is answered, even if it was closed
  // before.
  auto self = this->self<VZSecFindPasswordVC>();
  userService()->getUSerChangePassword(
      parameters,
      [self](const std::string&, const nlohmann::json&) {
        showErrorTip(*self, self->type() == 1 ? "密码添加成功" : "密码更改成功");
        kit::NotificationCenter::defaultCenter().post(kPasswordAdded);
        self->goBack();
      },
      [self](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        auto nav = self->navigationController();
        auto visible = nav ? nav->visibleViewController() : nullptr;
        // The error is shown only while a screen of this class is visible; without a navigation
        // controller it is dropped.
        if (std::dynamic_pointer_cast<VZSecFindPasswordVC>(visible)) self->showNetWrokError(error, response);
      });
}

bool VZSecFindPasswordVC::shouldChangeCharactersInRange(kit::TextField& field, kit::Range range, const std::string&) {
  return vzaccount::acceptsCardInput(field, range);
}

bool VZSecFindPasswordVC::textFieldShouldReturn(kit::TextField& field) {
  field.resignFirstResponder();
  // Return in the upper field moves on to the lower one; in the lower field it just closes the
  // keyboard and doesn't save.
  if (field.tag() == 1) {
    if (auto next = this->field(2)) next->becomeFirstResponder();
  }
  return true;
}
