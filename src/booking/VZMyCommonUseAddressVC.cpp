#include "booking/VZMyCommonUseAddressVC.h"

#include <nlohmann/json.hpp>

#include "booking/VZEditCommonAddressVC.h"
#include "booking/VZMyCommonUseAddressCell.h"
#include "foundation/values/VZStringUtil.h"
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
#include "lq/Convert.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "umeng/MobClick.h"

namespace {
constexpr const char* kAddressNotification = "OperationCommonAddressSuccessNotification";
constexpr int64_t kMaxAddresses = 100;
}  // namespace

VZMyCommonUseAddressVC::~VZMyCommonUseAddressVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZMyCommonUseAddressVC::createModel() {
  if (!userService_) {
    userService_ = kit::make<VZUserService>();
    userService_->init();
  }
}

void VZMyCommonUseAddressVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("常用地址");

  rightButton_ = kit::make<kit::Button>();
  rightButton_->initWithFrame({0, 0, 60, 44});
  rightButton_->setTitle("新增", kit::ControlStateNormal);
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
      kit::guard(weakSelf<VZMyCommonUseAddressVC>(), [this](const kit::Notification&) { loadData(); }));
}

void VZMyCommonUseAddressVC::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入常用地址页面");
}

void VZMyCommonUseAddressVC::viewWillDisappear(bool animated) {
  VZTableBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开常用地址页面");
}

bool VZMyCommonUseAddressVC::judgeNetAndLogin() {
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

void VZMyCommonUseAddressVC::loadData() {
  VZTableBaseVC::loadData();
  if (!judgeNetAndLogin()) {
    loadDataFailWithHeader(true);
    return;
  }
  request(false);
}

void VZMyCommonUseAddressVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  if (!judgeNetAndLogin()) {
    loadDataFailWithHeader(false);
    return;
  }
  request(true);
}

void VZMyCommonUseAddressVC::request(bool loadMore) {
  nlohmann::json parameters = {{"user_id", gdm()->userId().value_or("")}};
  auto weak = weakSelf<VZMyCommonUseAddressVC>();
  userService_->getCommonAddressListWith(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZUserService::CommonAddressPage& result) {
                   const auto page = result.array.value_or(std::vector<std::shared_ptr<VZCommonAddressItem>>{});
                   if (!loadMore) {
                     isShowRightAddButtonWith(result.count);
                     addressDataArray_.clear();
                   }
                   loadDataFinishWithHeader(!loadMore, page);
                   if (!loadMore) {
                     if (page.empty()) {
                       showEmptyView("您还没有添加过地址哦！", true);
                     } else {
                       showEmptyView(std::nullopt, false);
                     }
                   }
                   addressDataArray_.insert(addressDataArray_.end(), page.begin(), page.end());
                   tableView()->reloadData();
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        // A failed page keeps the rows and can be asked for again.
        loadDataFailWithHeader(!loadMore);
        showNetWrokError(error, response);
      }));
}

void VZMyCommonUseAddressVC::isShowRightAddButtonWith(const std::string& count) {
  // "(null)" and "<null>" stand for a missing count.
  if (!VZStringUtil::shareInstance()->isNONil(count)) return;
  rightButton_->setHidden(lq::convert::integerValue(count) >= kMaxAddresses);
}

void VZMyCommonUseAddressVC::rightButtonAction() {
  auto editor = kit::make<VZEditCommonAddressVC>();
  editor->initWithShowBackButton(true);
  editor->setManageType(1);
  pushVC(editor);
}

bool VZMyCommonUseAddressVC::clickEditButtonWith(const std::shared_ptr<VZCommonAddressItem>& item) {
  if (!item) return true;
  auto editor = kit::make<VZEditCommonAddressVC>();
  editor->initWithShowBackButton(true);
  editor->setManageType(0);
  editor->setEditAddressItem(item);
  pushVC(editor);
  return true;
}

int64_t VZMyCommonUseAddressVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(addressDataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZMyCommonUseAddressVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                                  const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZMyCommonUseAddressCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = kit::make<VZMyCommonUseAddressCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  }
  cell->setDelegate(weakSelf<VZMyCommonUseAddressVC>());
  const auto row = static_cast<size_t>(ip.row);
  cell->configMyCommonUseAddressCellWith(row < addressDataArray_.size() ? addressDataArray_[row] : nullptr);
  return cell;
}

std::optional<double> VZMyCommonUseAddressVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  const auto row = static_cast<size_t>(ip.row);
  if (row >= addressDataArray_.size()) return 0;
  return VZMyCommonUseAddressCell::getAddressCellHeightWith(addressDataArray_[row]) + 17;
}
