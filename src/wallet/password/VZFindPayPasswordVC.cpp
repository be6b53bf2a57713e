/*
 * Shows the ways to recover the pay password as a table and pushes the page for the row that is
 * tapped. hasSecurityQuestion reads the session and decides both how many rows the table has and
 * whether a tap on the second one goes through. Row numbers carry the meaning: VZPayManageCell
 * picks the title from the row, and didSelectRowAtIndexPath picks the page from the same row, so
 * the two must change together.
 */
#include "wallet/password/VZFindPayPasswordVC.h"

#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/IndexPath.h"
#include "service/session/GlobalDataModel.h"
#include "umeng/MobClick.h"
#include "wallet/VZWalletForms.h"
#include "wallet/VZWalletTables.h"
#include "wallet/password/VZFindPayPasswordByCodeVC.h"
#include "wallet/password/VZPayManageCell.h"
#include "wallet/security/VZSecurityVC.h"

void VZFindPayPasswordVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("找回支付密码");
  findPasswordTypeTableview_ =
      vzwallettable::groupedTable({0, 64, vzwallet::screenWidth(), vzwallet::screenHeight() - 64});
  findPasswordTypeTableview_->registerClass<VZPayManageCell>(kCellIdentifier);
  findPasswordTypeTableview_->setDataSource(weakSelf<VZFindPayPasswordVC>());
  findPasswordTypeTableview_->setDelegate(weakSelf<VZFindPayPasswordVC>());
  view()->addSubview(findPasswordTypeTableview_);
}

VZBaseVC::PageAppearance VZFindPayPasswordVC::pageAppearance() const {
  return {"进入找回密码页面", "离开找回密码页面"};
}

// Read from the session at every call and not cached; without a session the question counts as not
// set.
bool VZFindPayPasswordVC::hasSecurityQuestion() const {
  return gdm() && gdm()->user_finance_issue_status();
}

int64_t VZFindPayPasswordVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return hasSecurityQuestion() ? 2 : 1;
}

std::shared_ptr<kit::TableViewCell> VZFindPayPasswordVC::cellForRowAtIndexPath(kit::TableView& tv,
                                                                               const kit::IndexPath& ip) {
  // The cast holds because viewDidLoad registers VZPayManageCell under this identifier.
  auto cell = std::dynamic_pointer_cast<VZPayManageCell>(tv.dequeueReusableCellWithIdentifier(kCellIdentifier, ip));
  cell->configFindPayPasswordTypeCellWith(ip);
  return cell;
}

void VZFindPayPasswordVC::didSelectRowAtIndexPath(kit::TableView& tv, const kit::IndexPath& ip) {
  tv.deselectRowAtIndexPath(ip, false);
  if (ip.row == 0) {
    auto byCode = kit::make<VZFindPayPasswordByCodeVC>();
    byCode->initWithShowBackButton(true);
    pushVC(byCode);
    return;
  }
  // Row 1 is listed only while a question is set, but this page does not reload its table on
  // appearing, so the status is asked again at the tap.
  if (!hasSecurityQuestion()) {
    showErrorTip(*this, "您还未设置密保问题，请先设置密保问题");
    return;
  }
  auto security = kit::make<VZSecurityVC>();
  security->initWithShowBackButton(true);
  security->setShowPsdView(true);
  pushVC(security);
}
