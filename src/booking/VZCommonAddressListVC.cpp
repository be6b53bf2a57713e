/*
 * Loads the user's addresses page by page and keeps them as the rows the table reads. loadData and
 * loadMoreData both pass the network and login check before request asks the user service for a
 * page. The answer goes through pageLoaded into addressDataArray_, and a first page is then
 * announced to the derived screen. A notification about a changed address runs loadData again.
 */
#include "booking/VZCommonAddressListVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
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
#include "service/VZServices.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/booking/VZMyCommonUseAddressCell.h"

namespace {
// This has to equal the name the address editor posts under; with another string the list would
// not reload after a change.
constexpr const char* kAddressNotification = "OperationCommonAddressSuccessNotification";
}  // namespace

VZCommonAddressListVC::~VZCommonAddressListVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZCommonAddressListVC::createModel() {
  // request uses userService_ without a null check, so this has to run before the first load.
  vzservices::madeOnce(userService_);
}

void VZCommonAddressListVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("常用地址");

  rightButton_ = kit::make<kit::Button>();
  rightButton_->initWithFrame({0, 0, 60, 44});
  rightButton_->setTitle(rightButtonTitle(), kit::ControlStateNormal);
  rightButton_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  rightButton_->titleLabel()->setFont(vzfont::appFont(15));
  rightButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
  rightButton_->addTarget(
      this, [this] { rightButtonAction(); }, kit::ControlEventTouchUpInside);
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithCustomView(rightButton_);
  navigationItem()->setRightBarButtonItem(item);

  const kit::Rect screen = kit::Screen::main().bounds();
  // The table starts 64 points down and is 64 shorter, so it ends at the screen's bottom edge: a
  // height of 667 gives 603. The frame already leaves the gap at the top, so the content inset is
  // cleared.
  tableView()->setFrame({0, 64, screen.size.width, screen.size.height - 64});
  tableView()->setContentInset({});
  tableView()->setBackgroundColor(kit::Color::clearColor());
  auto top = kit::make<kit::View>();
  top->initWithFrame({0, 0, screen.size.width, 8});
  tableView()->setTableHeaderView(top);

  if (header()) header()->beginRefreshing();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kAddressNotification,
      kit::guard(weakSelf<VZCommonAddressListVC>(), [this](const kit::Notification&) { loadData(); }));
}

// The network is checked first, so a logged-out user who is offline gets the tip and not the login
// screen. A missing session counts as logged out.
bool VZCommonAddressListVC::judgeNetAndLogin() {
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

void VZCommonAddressListVC::loadData() {
  VZTableBaseVC::loadData();
  if (!judgeNetAndLogin()) {
    // No request goes out here, so the load is reported as failed at once; true stands for the
    // first page, false for a further one.
    loadDataFailWithHeader(true);
    return;
  }
  request(false);
}

void VZCommonAddressListVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  if (!judgeNetAndLogin()) {
    loadDataFailWithHeader(false);
    return;
  }
  request(true);
}

void VZCommonAddressListVC::request(bool loadMore) {
  // Both callers have passed judgeNetAndLogin, which is why gdm() is used without a null check. A
  // missing user id is sent as an empty string.
  nlohmann::json parameters = {{"user_id", gdm()->userId().value_or("")}};
  auto weak = weakSelf<VZCommonAddressListVC>();
  userService_->getCommonAddressListWith(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZUserService::CommonAddressPage& result) {
                   // An answer without an array counts as an empty page, so pageLoaded still runs.
                   const auto page = result.array.value_or(std::vector<std::shared_ptr<VZCommonAddressItem>>{});
                   pageLoaded(addressDataArray_, page, !loadMore, "您还没有添加过地址哦！");
                   if (!loadMore) didLoadFirstPage(result.count);
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        // A failed page keeps the rows and can be asked for again.
        loadDataFailWithHeader(!loadMore);
        showNetWrokError(error, response);
      }));
}

int64_t VZCommonAddressListVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(addressDataArray_.size());
}

std::shared_ptr<VZMyCommonUseAddressCell> VZCommonAddressListVC::dequeueAddressCell(kit::TableView& table,
                                                                                    const char* identifier) {
  auto cell = vzcells::reusable<VZMyCommonUseAddressCell>(
      table, identifier, kit::TableViewCellStyle::Default,
      [&](VZMyCommonUseAddressCell& made) { made.setSelectionStyle(kit::TableViewCellSelectionStyle::None); });
  return cell;
}

std::shared_ptr<VZCommonAddressItem> VZCommonAddressListVC::addressAt(const kit::IndexPath& ip) const {
  // A negative row turns into a huge unsigned number and so falls past the list like any row that
  // is too large.
  const auto row = static_cast<size_t>(ip.row);
  return vzindex::at(addressDataArray_, row);
}

double VZCommonAddressListVC::addressRowHeight(const kit::IndexPath& ip, double gap) const {
  const auto row = static_cast<size_t>(ip.row);
  // The gap is left out for a missing row. With three addresses, row 3 gives 0, while a card of 90
  // with a gap of 10 gives 100.
  if (row >= addressDataArray_.size()) return 0;
  return VZMyCommonUseAddressCell::getAddressCellHeightWith(addressDataArray_[row]) + gap;
}
