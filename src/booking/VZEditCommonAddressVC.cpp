/*
 * Edits one address, new or existing, in a form and sends it to the user service. createModel
 * picks the working record currentAddressItem_ by mode, and the cells are filled from it. Name,
 * mobile and door number stay in their text fields until judgeEnableSave copies them into the
 * record, while the place and its coordinates are written there as soon as the map page reports
 * them. A successful add, update or delete ends in operationSuccessWith, which posts a
 * notification and leaves the screen.
 */
#include "booking/VZEditCommonAddressVC.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "booking/VZOrderToHomeMarkLocationVC.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "service/VZServices.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/order/VZCommitOrderInfoCell.h"
#include "umeng/MobClick.h"

namespace {

constexpr double kRowHeight = 51;

// Writes a fixed eight decimals, so 31.5 becomes "31.50000000". The longest coordinate, such as
// "-180.00000000", takes 13 characters and fits the buffer easily.
std::string coordinateText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.8f", value);
  return buffer;
}

// Missing text gives 0, and so does text that does not start with a number, because strtod then
// converts nothing.
double coordinateOf(const std::optional<std::string>& text) {
  return text ? std::strtod(text->c_str(), nullptr) : 0;
}

}  // namespace

// Null is kept as null; createModel puts an empty record in its place when an address is being
// edited.
void VZEditCommonAddressVC::setEditAddressItem(const std::shared_ptr<VZCommonAddressItem>& item) {
  editAddressItem_ = item ? item->copy() : nullptr;
}

// This record counts only when adding, where it can prefill the form. In edit mode createModel
// replaces it with editAddressItem_.
void VZEditCommonAddressVC::setCurrentAddressItem(const std::shared_ptr<VZCommonAddressItem>& item) {
  currentAddressItem_ = item ? item->copy() : nullptr;
}

void VZEditCommonAddressVC::createModel() {
  vzservices::madeOnce(userService_);
  if (isAdding()) {
    if (!currentAddressItem_) currentAddressItem_ = kit::make<VZCommonAddressItem>();
  } else {
    // The editor's own copy: the opener's record stays as it was until its list reloads.
    if (!editAddressItem_) editAddressItem_ = kit::make<VZCommonAddressItem>();
    // From here both pointers share one record, so changes made through currentAddressItem_ also
    // show in editAddressItem_, whose id the update and the delete send.
    currentAddressItem_ = editAddressItem_;
  }
}

void VZEditCommonAddressVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(isAdding() ? "新增地址" : "编辑地址");

  saveButton_ = kit::make<kit::Button>();
  saveButton_->initWithFrame({0, 0, 60, 44});
  saveButton_->setTitle("保存", kit::ControlStateNormal);
  saveButton_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  saveButton_->titleLabel()->setFont(vzfont::appFont(15));
  saveButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
  saveButton_->addTarget(
      this, [this] { saveAction(); }, kit::ControlEventTouchUpInside);
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithCustomView(saveButton_);
  navigationItem()->setRightBarButtonItem(item);

  const kit::Rect screen = kit::Screen::main().bounds();
  addressTableView_ = kit::make<kit::TableView>();
  addressTableView_->initWithFrame({0, 64, screen.size.width, screen.size.height - 64}, kit::TableViewStyle::Grouped);
  addressTableView_->setScrollEnabled(false);
  addressTableView_->setBackgroundColor(kit::Color::clearColor());
  addressTableView_->setSeparatorColor(colorWithHex(0xDFDFDF));
  // The screen owns the table, so the table is given weak pointers back to it; strong ones could
  // keep both alive in a cycle.
  addressTableView_->setDataSource(weakSelf<VZEditCommonAddressVC>());
  addressTableView_->setDelegate(weakSelf<VZEditCommonAddressVC>());

  // The delete button exists only for an existing address, so deleteButton_ stays unset when
  // adding.
  if (!isAdding()) {
    auto footer = vzview::filled({0, 0, screen.size.width, 100}, colorWithHex(0xF2F2F2));
    deleteButton_ = kit::make<kit::Button>();
    deleteButton_->initWithFrame({15, 53, screen.size.width - 30, 44});
    deleteButton_->layer()->setCornerRadius(3);
    vzview::panel(*deleteButton_);
    deleteButton_->setTitle("删除地址", kit::ControlStateNormal);
    deleteButton_->setTitleColor(kit::Color::redColor(), kit::ControlStateNormal);
    deleteButton_->titleLabel()->setFont(vzfont::appFont(15));
    deleteButton_->addTarget(
        this, [this] { deleteAction(); }, kit::ControlEventTouchUpInside);
    footer->addSubview(deleteButton_);
    addressTableView_->setTableFooterView(footer);
  }
  view()->addSubview(addressTableView_);
}

VZBaseVC::PageAppearance VZEditCommonAddressVC::pageAppearance() const {
  return {isAdding() ? "进入增加地址页面" : "进入编辑地址页面", isAdding() ? "离开增加地址页面" : "离开编辑地址页面"};
}

// Each row's cell is made on first use and kept in cells_, outside the table's reuse queue,
// because its text field is the only place that holds the typed text before saving. The table,
// fieldText and saveAction therefore all get the same cell. It is filled from the working record
// once, when made; rows outside 0 to 3 give nullptr.
std::shared_ptr<VZCommitOrderInfoCell> VZEditCommonAddressVC::rowCell(int64_t row) {
  if (row < 0 || row > 3) return nullptr;
  auto& cell = cells_[static_cast<size_t>(row)];
  if (!cell) {
    cell = kit::make<VZCommitOrderInfoCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setSeparatorInset({0, 15, 0, 0});
    cell->configNewEditCommonAddressVCCellWith(kit::IndexPath::indexPathForRow(row, 0), currentAddressItem_);
  }
  return cell;
}

std::shared_ptr<kit::TableViewCell> VZEditCommonAddressVC::cellForRowAtIndexPath(kit::TableView&,
                                                                                 const kit::IndexPath& ip) {
  auto cell = rowCell(ip.row);
  // The place row follows the working record; the text rows keep what the user typed.
  if (cell && ip.row == 2) cell->configNewEditCommonAddressVCCellWith(ip, currentAddressItem_);
  return cell;
}

std::optional<double> VZEditCommonAddressVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // The place row grows with its address but never drops below the common height: a cell height of
  // 40 gives 51, one of 72 gives 72.
  if (ip.row == 2) return std::max(kRowHeight, VZCommitOrderInfoCell::cellHeight(currentAddressItem_));
  return kRowHeight;
}

void VZEditCommonAddressVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (ip.row == 2) openMapPin();
}

// A row without a cell or text field reads as empty text, which the checks in judgeEnableSave then
// treat like a field left blank.
std::string VZEditCommonAddressVC::fieldText(int64_t row) {
  auto cell = rowCell(row);
  return cell && cell->contentTextField() ? cell->contentTextField()->text() : std::string();
}

void VZEditCommonAddressVC::saveAction() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  for (int64_t row : {0, 1})
    if (auto cell = rowCell(row); cell && cell->contentTextField()) cell->contentTextField()->resignFirstResponder();
  if (!judgeEnableSave()) return;
  if (isAdding()) {
    addAddress();
  } else {
    updateAddress();
  }
}

// The checks run in a fixed order and only the first failure is shown. The record is written after
// all of them have passed, so a refused save leaves it as it was.
bool VZEditCommonAddressVC::judgeEnableSave() {
  const std::string name = fieldText(0), mobile = fieldText(1), door = fieldText(3);
  // The length is not taken from size(), which counts bytes: a Chinese name of two characters
  // takes six bytes in UTF-8. Lengths of 2 and 15 pass, 1 and 16 fail.
  const int64_t nameLength = kit::text::length(name);
  const char* failure = nullptr;
  if (nameLength < 2 || nameLength > 15) {
    failure = "姓名需要2~15个字符";
  } else if (!VZStringUtil::checkIsPhoneNumber(mobile)) {
    failure = "请检查手机号格式";
  } else if (!VZStringUtil::shareInstance()->isNONil(door)) {
    // The door number comes from a text field, but the address checked next is read from the
    // record, since it is set by the map page and not typed.
    failure = "请填写您的楼号和门牌号";
  } else if (!VZStringUtil::shareInstance()->isNONil(currentAddressItem_->common_address)) {
    failure = "请选择您的详细地址";
  }
  if (failure) {
    showErrorTip(*this, failure);
    return false;
  }
  currentAddressItem_->contact_name = name;
  currentAddressItem_->contact_mobile = mobile;
  currentAddressItem_->common_detail_address = door;
  return true;
}

void VZEditCommonAddressVC::addAddress() {
  nlohmann::json parameters = currentAddressItem_->JSONDictionaryFromModel();
  // Overwrites any id that a prefilled record carries, so a new address is sent with id 0.
  parameters["id"] = 0;
  parameters["user_id"] = gdm() ? gdm()->userId().value_or("") : "";
  send(true, parameters);
}

void VZEditCommonAddressVC::updateAddress() {
  nlohmann::json parameters = currentAddressItem_->JSONDictionaryFromModel();
  parameters["id"] = editAddressItem_ ? editAddressItem_->common_address_id : 0;
  send(false, parameters);
}

void VZEditCommonAddressVC::send(bool adding, const nlohmann::json& parameters) {
  showLoadingView(*this, std::string("正在保存"));
  // The answer can arrive after the screen has gone, so both callbacks are guarded by a weak
  // pointer to it.
  auto weak = weakSelf<VZEditCommonAddressVC>();
  auto succeeded = kit::guard(weak, [this, adding](const std::string&, const nlohmann::json&) {
    hidLoadingView(*this);
    showErrorTip(*this, "保存成功");
    // Adding reports "1" and updating "3"; deleteAddress reports "2".
    operationSuccessWith(adding ? "1" : "3");
  });
  // A failure does not leave the screen, so the typed text remains and the user can save again.
  auto failed = kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
    hidLoadingView(*this);
    showNetWrokError(error, response);
  });
  if (adding) {
    userService_->addCommonAddressWith(parameters, std::move(succeeded), std::move(failed));
  } else {
    userService_->updateCommonAddressWith(parameters, std::move(succeeded), std::move(failed));
  }
}

void VZEditCommonAddressVC::deleteAction() {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("确定要删除此常用地址？", "", {}, std::nullopt, {});
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  // Deleting starts only from this button; the cancel button has no handler. The alert may outlive
  // the screen, hence the weak guard.
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default,
                            kit::guard(weakSelf<VZEditCommonAddressVC>(), [this] { deleteAddress(); }));
  alert->show();
}

void VZEditCommonAddressVC::deleteAddress() {
  // The network is checked after the user confirms, as the connection may have changed while the
  // alert was open.
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  const nlohmann::json parameters = {{"id", editAddressItem_ ? editAddressItem_->common_address_id : 0}};
  showErrorTip(*this, "正在删除");
  auto weak = weakSelf<VZEditCommonAddressVC>();
  userService_->deleteCommonAddressWith(
      parameters,
      kit::guard(weak,
                 [this](const std::string&, const nlohmann::json&) {
                   hidLoadingView(*this);
                   showErrorTip(*this, "删除成功");
                   operationSuccessWith("2");
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        hidLoadingView(*this);
        showNetWrokError(error, response);
      }));
}

// Builds the message by operation. Updating address 42 posts "3", the id 42 and the saved record
// as content; deleting it posts "2" and the id; adding posts "1" alone.
void VZEditCommonAddressVC::operationSuccessWith(const std::string& operationNumber) {
  nlohmann::json object = {{"operationNumber", operationNumber}};
  if (operationNumber != "1") object["common_address_id"] = editAddressItem_ ? editAddressItem_->common_address_id : 0;
  if (operationNumber == "3") object["content"] = currentAddressItem_->JSONDictionaryFromModel();
  // The notification goes out before goBack, so observers hear of the change before this screen
  // starts to close.
  kit::NotificationCenter::defaultCenter().post(kNotification, object);
  goBack();
}

void VZEditCommonAddressVC::openMapPin() {
  auto page = kit::make<VZOrderToHomeMarkLocationVC>();
  page->initWithShowBackButton(true);
  if (!isAdding()) page->setIsOldAddress(true);
  page->setOldTitleAddress(currentAddressItem_->common_title);
  page->setOldCommonAddress(currentAddressItem_->common_address);
  kit::LocationCoordinate2D old{};
  // A record without coordinates passes 0, 0 to the map page.
  old.latitude = coordinateOf(currentAddressItem_->profile_latitude);
  old.longitude = coordinateOf(currentAddressItem_->profile_longitude);
  page->setOldCoordinate(old);
  // The chosen place comes back through clicktOkMark, which updates the working record.
  page->setDelegate(weakSelf<VZEditCommonAddressVC>());
  pushVC(page);
}

// Replaces the address, its title and both coordinates together, so they go on describing the same
// place. Nothing is sent until the user saves.
void VZEditCommonAddressVC::clicktOkMark(kit::LocationCoordinate2D coordinate, const std::string& titleAddress,
                                         const std::string& commonAddress) {
  currentAddressItem_->common_address = commonAddress;
  currentAddressItem_->common_title = titleAddress;
  currentAddressItem_->profile_latitude = coordinateText(coordinate.latitude);
  currentAddressItem_->profile_longitude = coordinateText(coordinate.longitude);
  // Reloading only the place row refreshes its text and height and leaves the typed rows alone.
  // The table is missing if the view has not been loaded yet.
  if (addressTableView_) addressTableView_->reloadRowsAtIndexPaths({kit::IndexPath::indexPathForRow(2, 0)});
}
