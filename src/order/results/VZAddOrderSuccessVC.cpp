/*
 * Runs the result page of a paid add-item order. Loading the page requests the order by
 * subscribe_id, which must therefore be set beforehand; the reply stores the order, requests the
 * shop and builds the table. The shop may arrive before or after the section header exists, so
 * whichever comes second offers the chat. Callbacks capture a bare this and rely on kit::guard
 * with a weak reference to the page.
 */
#include "order/results/VZAddOrderSuccessVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Control.h"
#include "kit/core/Guard.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "order/results/VZAddOrderResultHeaderView.h"
#include "order/results/VZOrderResultCell.h"
#include "order/results/VZOrderResultPage.h"
#include "order/results/VZOrderResultSectionHeaderView.h"
#include "pay/VZPayService.h"
#include "service/VZServices.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZShopService.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "umeng/MobClick.h"

using nlohmann::json;

void VZAddOrderSuccessVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // When the login callback runs, the chat is offered again with the shop already held. If the
  // section header is not built yet nothing is lost, since its creation makes the same offer.
  vzresult::followLogin(*this, kit::guard(weakSelf<VZAddOrderSuccessVC>(), [this] {
    if (sectionHeaderView_) vzresult::offerChat(*sectionHeaderView_, chatItem_);
  }));
  setTitle("支付结果");
  // The services must exist before the order is requested, because getMyOrderDetail uses
  // payService_ without a check.
  createModels();
  getMyOrderDetail();
  vzresult::setUpLeaveButton(*this, "完成",
                             kit::guard(weakSelf<VZAddOrderSuccessVC>(), [this] { rightButtonAction(); }));
}

void VZAddOrderSuccessVC::createModels() {
  // A service that is already set is kept, so calling this again does not replace it.
  if (!payService_) payService_ = kit::make<VZPayService>();
  vzservices::madeOnce(shopService_);
}

void VZAddOrderSuccessVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // Repeated at each appearance, so it also runs on return from a page opened from here.
  vzresult::takeSwipeBack(*this, weakSelf<VZAddOrderSuccessVC>());
}

VZBaseVC::PageAppearance VZAddOrderSuccessVC::pageAppearance() const {
  return {"进入加项订单成功页面", "离开加项订单成功页面"};
}

bool VZAddOrderSuccessVC::gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) {
  return vzresult::gestureMayBegin(*this, gesture);
}

void VZAddOrderSuccessVC::rightButtonAction() {
  vzresult::leaveToRoot(*this);
}

void VZAddOrderSuccessVC::getMyOrderDetail() {
  // Both outcomes below hide this loading view before doing anything else.
  showLoadingView(*this, "正在加载数据");
  const auto weak = weakSelf<VZAddOrderSuccessVC>();
  payService_->getMyOrderDetail(
      json{{"subscribe_id", subscribe_id_.value_or("")}},
      kit::guard(weak,
                 [this](const std::string&, const std::shared_ptr<VZSubscribeDetailItem>& detail) {
                   hidLoadingView(*this);
                   // A reply without an order is replaced by an empty item, because getShopInfo
                   // dereferences orderDetailItem_ without a null check.
                   orderDetailItem_ = detail ? detail : kit::make<VZSubscribeDetailItem>();
                   getShopInfo();
                   setUpViews();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        vzresult::reportLoadError(*this, error, response);
      }));
}

void VZAddOrderSuccessVC::getShopInfo() {
  // Without a store_id no request is sent, and chatItem_ stays as it was, which is null on a fresh
  // page.
  if (!orderDetailItem_->store_id) return;
  shopService_->getShopInformation(
      json{{"store_id", *orderDetailItem_->store_id}},
      kit::guard(weakSelf<VZAddOrderSuccessVC>(),
                 [this](const std::string&, const std::shared_ptr<VZShopProfileItem>& shop) {
                   chatItem_ = shop;
                   // If the table has not asked for its section header yet, the shop just waits in
                   // chatItem_ until viewForHeaderInSection picks it up. A failed shop request is
                   // ignored, and the rest of the page still shows.
                   if (sectionHeaderView_) vzresult::offerChat(*sectionHeaderView_, chatItem_);
                 }),
      [](const std::optional<kit::Error>&, const json&) {});
}

// Needs orderDetailItem_ to be set, as the header is filled here and the table's cells read the
// same item. Each call makes a new header and a new table.
void VZAddOrderSuccessVC::setUpViews() {
  const auto screen = kit::Screen::main().bounds().size;
  headerView_ = kit::make<VZAddOrderResultHeaderView>();
  headerView_->initWithFrame({0, 0, screen.width, 215});
  headerView_->configAddOrderHeaderViewWith(orderDetailItem_);
  resultTableView_ =
      vzresult::addResultTable(*this, weakSelf<VZAddOrderSuccessVC>(), weakSelf<VZAddOrderSuccessVC>(), headerView_);
}

std::shared_ptr<kit::TableViewCell> VZAddOrderSuccessVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                               const kit::IndexPath& ip) {
  auto cell = vzresult::resultCell(table, "addOrderResultReuseIdentifier", ip);
  cell->configAddOrderCellWithOrderInfo(orderDetailItem_, ip);
  return cell;
}

std::shared_ptr<kit::View> VZAddOrderSuccessVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  // The section header is built on first demand and then reused, so repeated requests from the
  // table return the same view with its chat state.
  if (!sectionHeaderView_) {
    sectionHeaderView_ = kit::make<VZOrderResultSectionHeaderView>();
    // The height of 131 has to agree with heightForHeaderInSection.
    sectionHeaderView_->initAddOrderResultWithFrame({0, 0, kit::Screen::main().bounds().size.width, 131},
                                                    orderDetailItem_);
    sectionHeaderView_->setBackgroundColor(kit::Color::whiteColor());
    sectionHeaderView_->setDelegate(weakSelf<VZAddOrderSuccessVC>());
    vzresult::offerChat(*sectionHeaderView_, chatItem_);
  }
  return sectionHeaderView_;
}

std::shared_ptr<kit::View> VZAddOrderSuccessVC::viewForFooterInSection(kit::TableView&, int64_t) {
  return vzresult::orderFooter(orderDetailItem_);
}

void VZAddOrderSuccessVC::clickShopIcon() {
  vzresult::openShop(*this, orderDetailItem_);
}

void VZAddOrderSuccessVC::clickContactService() {
  // chatItem_ is null until the shop has loaded, so this can pass a null shop.
  vzresult::chatWithOwner(*this, chatItem_);
}
