/*
 * Lists shops page by page from one fixed set of request parameters. createModel builds the
 * parameters and starts the first load; loadData and loadMoreData both end in request, which
 * differs only by its flag and hands the result to pageLoaded to update storeArray_. The table
 * methods read that array directly, so rows and taps follow what was last loaded.
 */
#include "deal/VZApplyStoresController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZCoordinateText.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "kit/core/Guard.h"
#include "kit/location/Location.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "service/VZServices.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZShopProfileItem.h"
#include "shop/VZShopService.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/shop/VZShopTableCell.h"

void VZApplyStoresController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("适用店铺");
  const auto size = view()->bounds().size;
  const bool seventhOrLater = vzsystem::isSystem7OrLater();
  auto f = tableView()->frame();
  // On a 568-point-high view the table becomes 504 high, or 524 on the older systems.
  tableView()->setFrame({f.origin.x, f.origin.y, size.width, size.height - (seventhOrLater ? 64 : 44)});
  // The rows start under the status and navigation bars, as the platform insets a screen's table.
  if (seventhOrLater) {
    tableView()->setContentInset({64, 0, 0, 0});
  }
  tableView()->setRowHeight(90);
}

// Set the item before this runs: the parameters are built on the first call and then kept, so a
// later item or position does not reach the request.
void VZApplyStoresController::createModel() {
  vzservices::madeOnce(shopService_);
  if (!storeParmas_) {
    auto parameters = std::make_shared<nlohmann::json>(nlohmann::json::object());
    // Without a fix both coordinates are left out of the request.
    if (const auto& fix = VZLocationModel::shareIntance()->userLocation()) {
      (*parameters)["user_latitude"] = vzcoordinate::text(fix->coordinate().latitude);
      (*parameters)["user_longitude"] = vzcoordinate::text(fix->coordinate().longitude);
    }
    if (item_ && item_->coupons_id) (*parameters)["coupons_id"] = *item_->coupons_id;
    storeParmas_ = std::move(parameters);
  }
  loadData();
}

const nlohmann::json& VZApplyStoresController::storeParmas() const {
  // Static, because the function returns a reference that must outlive the call.
  static const nlohmann::json kNone;
  return storeParmas_ ? *storeParmas_ : kNone;
}

void VZApplyStoresController::loadData() {
  VZTableBaseVC::loadData();
  // The service is null until createModel has made it; a load before that sends no request.
  if (shopService_) request(false);
}

void VZApplyStoresController::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  if (shopService_) request(true);
}

// loadMore = false asks for a refresh, and its negation tells pageLoaded and the failure handler
// so. The weak reference goes to guard together with the raw this, because the reply may come
// after the page has closed.
void VZApplyStoresController::request(bool loadMore) {
  auto weak = weakSelf<VZApplyStoresController>();
  shopService_->getPlatforeCouponsStore(
      storeParmas(), loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZShopService::ShopList& shops) {
                   pageLoaded(storeArray_, shops, !loadMore);
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        loadDataFailWithHeader(!loadMore);
        auto nav = navigationController();
        // The loading state is ended in any case, but the error shows only while a page of this
        // class is on top of the navigation stack. The cast tests the type, not this very
        // instance.
        if (nav && std::dynamic_pointer_cast<VZApplyStoresController>(nav->topViewController()))
          showNetWrokError(error, response);
      }));
}

int64_t VZApplyStoresController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(storeArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZApplyStoresController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                   const kit::IndexPath& ip) {
  return VZShopTableCell::recommendedRow(table, kCellIdentifier, vzindex::at(storeArray_, ip.row));
}

void VZApplyStoresController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // Guards the unchecked index below, as the row number comes from the table and not from the
  // array.
  if (!vzindex::within(storeArray_, ip.row)) return;
  pushVC(VZRoutes::store(storeArray_[static_cast<size_t>(ip.row)]));
}
