/*
 * Shows the pay management table and pushes the page for the tapped row: change, recover, or set a
 * security question. The number of sections comes from the session, and viewWillAppear reloads the
 * table so that it follows a status changed on a page pushed from here. Sections and rows have
 * fixed meanings shared with configPayManageCellWith, so a new or moved row has to be changed
 * there and in didSelectRowAtIndexPath alike.
 */
#include "wallet/password/VZPayManageVC.h"

#include "kit/core/IndexPath.h"
#include "service/session/GlobalDataModel.h"
#include "umeng/MobClick.h"
#include "wallet/VZWalletForms.h"
#include "wallet/VZWalletTables.h"
#include "wallet/password/VZChangePayPasswordVC.h"
#include "wallet/password/VZFindPayPasswordVC.h"
#include "wallet/password/VZPayManageCell.h"
#include "wallet/security/VZSecurityVC.h"

void VZPayManageVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("支付管理");
  payManageTableView_ = vzwallettable::groupedTable({0, 64, vzwallet::screenWidth(), vzwallet::screenHeight() - 64});
  payManageTableView_->registerClass<VZPayManageCell>(kCellIdentifier);
  payManageTableView_->setDataSource(weakSelf<VZPayManageVC>());
  payManageTableView_->setDelegate(weakSelf<VZPayManageVC>());
  view()->addSubview(payManageTableView_);
}

void VZPayManageVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // Without this the second section would stay on screen after a question had been set and the
  // user came back.
  payManageTableView_->reloadData();
}

VZBaseVC::PageAppearance VZPayManageVC::pageAppearance() const {
  return {"进入支付管理页面", "离开支付管理页面"};
}

int64_t VZPayManageVC::numberOfSectionsInTableView(kit::TableView&) {
  // Without a session the answer is 2, so the row for setting a question is offered then too.
  return gdm() && gdm()->user_finance_issue_status() ? 1 : 2;
}

int64_t VZPayManageVC::numberOfRowsInSection(kit::TableView&, int64_t section) {
  return section == 0 ? 2 : 1;
}

std::shared_ptr<kit::TableViewCell> VZPayManageVC::cellForRowAtIndexPath(kit::TableView& tv, const kit::IndexPath& ip) {
  // The cast relies on viewDidLoad having registered VZPayManageCell under this identifier.
  auto cell = std::dynamic_pointer_cast<VZPayManageCell>(tv.dequeueReusableCellWithIdentifier(kCellIdentifier, ip));
  cell->configPayManageCellWith(ip);
  return cell;
}

std::shared_ptr<kit::View> VZPayManageVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  return vzwallettable::emptyView();
}

std::shared_ptr<kit::View> VZPayManageVC::viewForFooterInSection(kit::TableView&, int64_t) {
  return vzwallettable::emptyView();
}

void VZPayManageVC::didSelectRowAtIndexPath(kit::TableView& tv, const kit::IndexPath& ip) {
  tv.deselectRowAtIndexPath(ip, false);
  if (ip.section == 0 && ip.row == 0) {
    auto change = kit::make<VZChangePayPasswordVC>();
    change->initWithShowBackButton(true);
    pushVC(change);
  } else if (ip.section == 0) {
    auto find = kit::make<VZFindPayPasswordVC>();
    find->initWithShowBackButton(true);
    pushVC(find);
  } else {
    // Only the second section gets here. The same page is also pushed for recovery from
    // VZFindPayPasswordVC, but there without a security type, so the type set here is what tells
    // the two uses apart.
    auto security = kit::make<VZSecurityVC>();
    security->initWithShowBackButton(true);
    security->setSecurityType(1);
    security->setShowPsdView(true);
    pushVC(security);
  }
}
