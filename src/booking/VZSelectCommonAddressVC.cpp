#include "booking/VZSelectCommonAddressVC.h"

#include <nlohmann/json.hpp>

#include "booking/VZEditCommonAddressVC.h"
#include "booking/VZMyCommonUseAddressCell.h"
#include "booking/VZMyCommonUseAddressVC.h"
#include "booking/VZSelectCommonAddressVCDelegate.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "umeng/MobClick.h"

namespace {
constexpr const char* kAddressNotification = "OperationCommonAddressSuccessNotification";
}  // namespace

VZSelectCommonAddressVC::~VZSelectCommonAddressVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZSelectCommonAddressVC::setSelectAddressItem(const std::shared_ptr<VZCommonAddressItem>& item) {
  selectAddressItem_ = item ? item->copy() : nullptr;
}

void VZSelectCommonAddressVC::createModel() {
  if (!userService_) {
    userService_ = kit::make<VZUserService>();
    userService_->init();
  }
  // An opener's address without a contact name marks nothing.
  if (currentAddressItem_ && currentAddressItem_->hasContact()) {
    setSelectAddressItem(currentAddressItem_);
  } else {
    setSelectAddressItem(kit::make<VZCommonAddressItem>());
  }
}

void VZSelectCommonAddressVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("常用地址");

  rightButton_ = kit::make<kit::Button>();
  rightButton_->initWithFrame({0, 0, 60, 44});
  rightButton_->setTitle("管理", kit::ControlStateNormal);
  rightButton_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  rightButton_->titleLabel()->setFont(vzfont::appFont(15));
  rightButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
  rightButton_->addTarget(
      this, [this] { rightButtonAction(); }, kit::ControlEventTouchUpInside);
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithCustomView(rightButton_);
  navigationItem()->setRightBarButtonItem(item);

  const kit::Rect screen = kit::Screen::main().bounds();
  tableView()->setFrame({0, 64, screen.size.width, screen.size.height - 64});
  tableView()->setContentInset({});
  tableView()->setBackgroundColor(kit::Color::clearColor());
  auto top = kit::make<kit::View>();
  top->initWithFrame({0, 0, screen.size.width, 8});
  tableView()->setTableHeaderView(top);

  if (header()) header()->beginRefreshing();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kAddressNotification,
      kit::guard(weakSelf<VZSelectCommonAddressVC>(), [this](const kit::Notification&) { loadData(); }));
}

void VZSelectCommonAddressVC::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入选择常用地址页面");
}

void VZSelectCommonAddressVC::viewWillDisappear(bool animated) {
  VZTableBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开选择常用地址页面");
}

bool VZSelectCommonAddressVC::judgeNetAndLogin() {
  if (!checkNetWork()) {
    showNoNetTip();
    return false;
  }
  if (!gdm() || !gdm()->isLogin()) {
    showLoginVC(false);
    return false;
  }
  return true;
}

void VZSelectCommonAddressVC::loadData() {
  VZTableBaseVC::loadData();
  if (!judgeNetAndLogin()) {
    loadDataFailWithHeader(true);
    return;
  }
  request(false);
}

void VZSelectCommonAddressVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  if (!judgeNetAndLogin()) {
    loadDataFailWithHeader(false);
    return;
  }
  request(true);
}

void VZSelectCommonAddressVC::request(bool loadMore) {
  nlohmann::json parameters = {{"user_id", gdm()->userId().value_or("")}};
  auto weak = weakSelf<VZSelectCommonAddressVC>();
  userService_->getCommonAddressListWith(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZUserService::CommonAddressPage& result) {
                   const auto page = result.array.value_or(std::vector<std::shared_ptr<VZCommonAddressItem>>{});
                   if (!loadMore) addressDataArray_.clear();
                   loadDataFinishWithHeader(!loadMore, page);
                   addressDataArray_.insert(addressDataArray_.end(), page.begin(), page.end());
                   tableView()->reloadData();
                   if (loadMore) return;
                   if (addressDataArray_.empty()) {
                     showEmptyView("您还没有添加过地址哦！", true);
                     rightButton_->setTitle("新增", kit::ControlStateNormal);
                   } else {
                     rightButton_->setTitle("管理", kit::ControlStateNormal);
                     showEmptyView(std::nullopt, false);
                   }
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        // A failed page keeps the rows and can be asked for again.
        loadDataFailWithHeader(!loadMore);
        showNetWrokError(error, response);
      }));
}

void VZSelectCommonAddressVC::rightButtonAction() {
  if (addressDataArray_.empty()) {
    auto editor = kit::make<VZEditCommonAddressVC>();
    editor->initWithShowBackButton(true);
    editor->setManageType(1);
    pushVC(editor);
    return;
  }
  auto list = kit::make<VZMyCommonUseAddressVC>();
  list->initWithShowBackButton(true, true, true);
  pushVC(list);
}

int64_t VZSelectCommonAddressVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(addressDataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZSelectCommonAddressVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                                   const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZMyCommonUseAddressCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = kit::make<VZMyCommonUseAddressCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  }
  const auto row = static_cast<size_t>(ip.row);
  // Without a chosen address (no contact name) nothing is marked, not even a row the answer gave no id.
  const auto marked = selectAddressItem_ && selectAddressItem_->hasContact() ? selectAddressItem_ : nullptr;
  cell->configSelectCommonAddressVCCellWith(row < addressDataArray_.size() ? addressDataArray_[row] : nullptr, marked);
  return cell;
}

std::optional<double> VZSelectCommonAddressVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  const auto row = static_cast<size_t>(ip.row);
  if (row >= addressDataArray_.size()) return 0;
  return VZMyCommonUseAddressCell::getAddressCellHeightWith(addressDataArray_[row]) + 15;
}

void VZSelectCommonAddressVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  const auto row = static_cast<size_t>(ip.row);
  if (row >= addressDataArray_.size()) return;
  const auto item = addressDataArray_[row];
  setSelectAddressItem(item);
  if (auto d = delegate()) d->selectAddressWith(item);
  goBack();
}
