/*
 * Shows the account rows from the session straight away, then asks the service for the account
 * facts and reloads the table with the answer. Two flags kept here, hasPassword_ and hasBind_,
 * come from that answer and decide the password row's wording and whether its section appears; the
 * row texts themselves come from the session. Notifications of a finished binding or an added
 * password start the same request again. A changed account number instead arrives through the
 * delegate call and is written directly into its cell.
 */
#include "account/VZBindingCountVC.h"

#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZActViewController.h"
#include "account/VZChangeNickVC.h"
#include "account/VZSecFindPasswordVC.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "lq/Convert.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/me/VZSettingTableViewCell.h"

namespace {
constexpr const char* kCellIdentifier = "cellIdentifier";
constexpr uint32_t kValueGrey = 0xACACAC;
}  // namespace

VZBindingCountVC::~VZBindingCountVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZBindingCountVC::createModel() {
  vzaccount::ensureUserService(*this);
}

void VZBindingCountVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("我的账号");
  // Until the service says otherwise a password is assumed, so the last row first reads as a
  // change and not as an addition.
  hasPassword_ = true;
  auto& center = kit::NotificationCenter::defaultCenter();
  auto weak = weakSelf<VZBindingCountVC>();
  // Both observers are registered under this object, which is how the destructor removes them in
  // one call.
  center.addObserver(this, VZActViewController::kPhoneBound,
                     kit::guard(weak, [this](const kit::Notification&) { bindingSuccess(); }));
  center.addObserver(this, VZSecFindPasswordVC::kPasswordAdded,
                     kit::guard(weak, [this](const kit::Notification&) { addPSDSuccess(); }));
  createModel();

  const kit::Size size = view()->bounds().size;
  bindingTableView_ = kit::make<kit::TableView>();
  bindingTableView_->initWithFrame({0, 15, size.width, size.height}, kit::TableViewStyle::Grouped);
  bindingTableView_->setContentInset({64, 0, 0, 0});
  bindingTableView_->setRowHeight(44);
  bindingTableView_->setSeparatorColor(colorWithHex(vzaccount::kHairline));
  bindingTableView_->setShowsVerticalScrollIndicator(false);
  bindingTableView_->setSectionHeaderHeight(0);
  bindingTableView_->setSectionFooterHeight(0);
  // cellForRowAtIndexPath() uses the dequeued cell without a null test, so the class has to be
  // registered before the table asks for rows.
  bindingTableView_->registerClass<VZSettingTableViewCell>(kCellIdentifier);
  bindingTableView_->setDelegate(std::dynamic_pointer_cast<kit::TableViewDelegate>(self<VZBindingCountVC>()));
  bindingTableView_->setDataSource(std::dynamic_pointer_cast<kit::TableViewDataSource>(self<VZBindingCountVC>()));
  view()->addSubview(bindingTableView_);
  // Asked last, when the table exists: it can show the session's values while the answer is on its
  // way and is there to be reloaded.
  getUserInfo();
}

void VZBindingCountVC::getUserInfo() {
  auto weak = weakSelf<VZBindingCountVC>();
  userService()->getChectUserBind(
      nlohmann::json::object(),
      kit::guard(weak, [this](const std::string&, const nlohmann::json& response) { answered(response); }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        showNetWrokError(error, response);
      }));
}

// Takes the answer key by key. A missing key leaves the flag or session value as it was, and an
// answer that is not an object changes nothing but still reloads the table.
void VZBindingCountVC::answered(const nlohmann::json& response) {
  if (response.is_object()) {
    if (response.contains("is_password")) hasPassword_ = vzaccount::boolValue(response["is_password"]);
    // The value is turned into text first, so a number sent as a JSON number can be checked too.
    // The flag is only ever raised here: a later answer without a valid number does not lower it.
    if (response.contains("mobile_phone") &&
        VZStringUtil::checkIsPhoneNumber(lq::convert::describe(response["mobile_phone"]))) {
      hasBind_ = true;
    }
    if (response.contains("content") && response["content"].is_object()) {
      // A key that is present overwrites the session even when its value is null, since
      // sessionText() then gives nothing: {"email": null} empties the stored address, while an
      // answer without "email" keeps it.
      const nlohmann::json& content = response["content"];
      auto session = gdm();
      if (content.contains("mobilephone"))
        session->setUser_moible_phone(vzaccount::sessionText(content, "mobilephone"));
      if (content.contains("email")) session->setUserEmail(vzaccount::sessionText(content, "email"));
      if (content.contains("user_name")) session->setUserName(vzaccount::sessionText(content, "user_name"));
      // Saved once, after the fields above have been taken over, and before the reload that reads
      // them.
      session->archive();
    }
  }
  if (bindingTableView_) bindingTableView_->reloadData();
}

void VZBindingCountVC::bindingSuccess() {
  getUserInfo();
}

void VZBindingCountVC::addPSDSuccess() {
  getUserInfo();
}

// Touches the visible cell only and needs no reload: the session already holds the new number when
// the delegate is called, so a cell built later shows the same text. Without a cell for that row
// nothing is set.
bool VZBindingCountVC::changeNickSuccessedWithNewLq(const std::string& number) {
  auto cell = std::dynamic_pointer_cast<VZSettingTableViewCell>(
      bindingTableView_->cellForRowAtIndexPath(kit::IndexPath::indexPathForRow(0, 0)));
  if (cell) cell->contentLabel()->setText(number);
  return true;
}

// Asks the session, not hasBind_. The two can differ, because hasBind_ follows the top-level
// "mobile_phone" of the answer and the session follows "mobilephone" inside "content".
bool VZBindingCountVC::phoneBound() const {
  return VZStringUtil::shareInstance()->isNONil(gdm()->user_moible_phone());
}

// A user with a third-site type and no number confirmed by the service gets one section, which
// leaves out the password row. With hasBind_ raised, or without a third-site type, there are two
// sections: three rows and then one.
int64_t VZBindingCountVC::numberOfSectionsInTableView(kit::TableView&) {
  const bool socialUser = VZStringUtil::shareInstance()->isNONil(gdm()->thirdSiteType());
  return socialUser && !hasBind_ ? 1 : 2;
}

int64_t VZBindingCountVC::numberOfRowsInSection(kit::TableView&, int64_t section) {
  return section == 0 ? 3 : 1;
}

// The first section sits almost against the top, and the password row is set apart by a gap of 20.
std::optional<double> VZBindingCountVC::heightForHeaderInSection(kit::TableView&, int64_t section) {
  return section == 0 ? 0.1 : 20;
}

std::shared_ptr<kit::TableViewCell> VZBindingCountVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                            const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZSettingTableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  auto strings = VZStringUtil::shareInstance();
  auto session = gdm();
  auto& value = cell->contentLabel();
  // Cells are reused, so colour, visibility and selection style are set back here before the
  // branches change them; otherwise the password row's hidden label would carry over to another
  // row.
  value->setTextColor(colorWithHex(kValueGrey));
  value->setHidden(false);
  cell->switchBtn()->setHidden(true);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::Gray);
  bool arrow = true;
  if (ip.section == 0 && ip.row == 0) {
    cell->nameLabel()->setText("甲ID");
    value->setText(session->userName().value_or(""));
    value->setTextColor(colorWithHex(0x666666));
  } else if (ip.section == 0 && ip.row == 1) {
    cell->nameLabel()->setText("手机号");
    const bool bound = phoneBound();
    // The dereference relies on phoneBound() having tested the same session value just before.
    value->setText(bound ? *session->user_moible_phone() : std::string("点击可以绑定手机号"));
    // The arrow marks a row that still leads somewhere, so it goes once a number is bound.
    arrow = !bound;
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  } else if (ip.section == 0) {
    cell->nameLabel()->setText("邮箱地址");
    value->setText(strings->isNONil(session->userEmail()) ? *session->userEmail() : std::string("未绑定"));
    arrow = false;
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  } else {
    cell->nameLabel()->setText(hasPassword_ ? "修改密码" : "添加密码");
    value->setHidden(true);
  }
  cell->rightImage()->setHidden(!arrow);
  return cell;
}

bool VZBindingCountVC::shouldHighlightRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  return !(ip.section == 0 && (ip.row == 1 || ip.row == 2));
}

void VZBindingCountVC::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  // Deselected before anything else, so the row does not stay marked when the method returns early
  // or another page opens.
  table.deselectRowAtIndexPath(ip, true);
  auto nav = navigationController();
  if (!nav) return;
  if (ip.section == 0 && ip.row == 0) {
    auto page = kit::make<VZChangeNickVC>();
    page->initWithShowBackButton(true);
    // The page reports the new number back through this delegate, which updates the first row.
    page->setDelegate(std::dynamic_pointer_cast<VZChangeNickVCDelegate>(self<VZBindingCountVC>()));
    nav->pushViewController(page, true);
  } else if (ip.section == 0 && ip.row == 1) {
    if (phoneBound()) return;
    auto binding = kit::make<VZActViewController>();
    binding->initWithShowBackButton(true);
    binding->setIsBinding(true);
    nav->presentViewController(VZRoutes::navigationController(binding), true);
  } else if (ip.section == 1) {
    auto page = kit::make<VZSecFindPasswordVC>();
    page->initWithShowBackButton(true);
    // The type follows the same flag as the row's title, so the page opened matches the words
    // tapped: 0 for changing a password, 1 for adding one.
    page->setType(hasPassword_ ? 0 : 1);
    nav->pushViewController(page, true);
  }
}
