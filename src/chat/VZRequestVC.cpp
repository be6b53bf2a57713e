/*
 * Prefills the help desk's ticket form from the user's session. Loading the view settles which
 * session to use, sets the bar looks and asks the help desk for its custom fields. When the answer
 * arrives, fillFields walks the field definitions, setParams translates each known title into a
 * session value, and the finished dictionary goes to the form in one call.
 */
#include "chat/VZRequestVC.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "chat/VZServiceLooks.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kf5/KFConfig.h"
#include "kit/controls/Control.h"
#include "kit/core/Guard.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "lq/Convert.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"

using json = nlohmann::json;

// The dictionary exists from construction on, so userDic() can be read before the view loads. It
// is held by pointer because the header only forward-declares json.
VZRequestVC::VZRequestVC() : userDic_(std::make_unique<json>(json::object())) {}
// Defined here because unique_ptr needs the complete json type to destroy it.
VZRequestVC::~VZRequestVC() = default;

// No session is set on this form, so it uses the shared one.
void VZRequestVC::presentNewFrom(kit::ViewController& from) {
  auto request = kit::make<VZRequestVC>();
  request->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(request);
  from.presentViewController(nav, true);
}

void VZRequestVC::viewDidLoad() {
  KFRequestViewController::viewDidLoad();
  setTitle("问题反馈");
  *userDic_ = json::object();
  // A session given earlier wins. The pointer must be set before the request below, since
  // setParams dereferences it unchecked.
  if (!gdm_) gdm_ = GlobalDataModel::sharedInstance();

  vzservicelooks::applyTitleLook();
  vzservicelooks::applyBackButtonLook();
  auto& items = kit::BarButtonItem::appearance();
  // The back button's title goes out of sight.
  items.backButtonTitlePositionAdjustment = {static_cast<double>(INT64_MIN), static_cast<double>(INT64_MIN)};
  kit::TextAttributes normal;
  // These attributes go to the shared appearance, so they also reach bar buttons of other screens.
  normal.font = vzfont::appFont(15);
  normal.foregroundColor = colorWithHex(0x333333);
  items.titleTextAttributes[kit::ControlStateNormal] = normal;
  kit::TextAttributes disabled;
  disabled.font = kit::Font::system(15);
  disabled.foregroundColor = kit::Color::lightGrayColor();
  items.titleTextAttributes[kit::ControlStateDisabled] = disabled;

  // The answer can arrive after the form has closed, so the callback must not own the screen.
  std::weak_ptr<VZRequestVC> weak = weakSelf<VZRequestVC>();
  KFConfig::shareConfig()->getCustomFiledsWithSuccess(
      kit::guard(weak, [this](const json& answer) { fillFields(answer); }), nullptr);
}

void VZRequestVC::viewWillAppear(bool animated) {
  KFRequestViewController::viewWillAppear(animated);
  VZRoutes::hidesTabBar(true, true);
}

void VZRequestVC::fillFields(const json& answer) {
  if (!answer.is_object()) return;
  const auto fields = answer.find("ticket_fields");
  if (fields == answer.end() || !fields->is_array()) return;
  // A field with name "field_7" and title "昵称" stores the user's nick under "field_7". Entries
  // that are not objects, or that lack either text, are passed over without stopping the rest.
  for (const json& field : *fields) {
    if (!field.is_object()) continue;
    const auto name = lq::convert::textOf(field.value("name", json()));
    const auto title = lq::convert::textOf(field.value("enduser_title", json()));
    if (name && title) setParams(*name, *title);
  }
  // With nothing to fill in, the form's own field dictionary is left untouched.
  if (!userDic_->empty()) setFieldDict(*userDic_);
}

void VZRequestVC::setParams(const std::string& name, const std::string& kind) {
  const GlobalDataModel& session = *gdm_;
  auto put = [&](const std::optional<std::string>& value) {
    // An absent session value leaves the key out instead of storing an empty text.
    if (value) (*userDic_)[name] = *value;
  };
  // Titles are compared as exact text, so renaming a field at the help desk stops it from being
  // filled. Here only "2" means a merchant; a missing type counts as an ordinary user.
  if (kind == "用户类型") {
    (*userDic_)[name] = session.user_type() == std::optional<std::string>("2") ? "入驻商家" : "普通用户";
  } else if (kind == "手机号") {
    put(session.user_moible_phone());
  } else if (kind == "邮箱") {
    put(session.userEmail());
  } else if (kind == "昵称") {
    put(session.userNick());
  } else if (kind == "甲漆坊id") {
    put(session.userId());
  } else if (kind == "性别") {
    // 1 gives "男" and every other present value "女"; an absent one stores nothing.
    if (session.user_sex()) (*userDic_)[name] = *session.user_sex() == 1 ? "男" : "女";
  } else if (kind == "所在地") {
    put(session.user_city());
  }
}
