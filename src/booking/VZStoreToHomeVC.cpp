/*
 * Loads and shows a paged list of shops for a booking form. A pull, a sort choice or the owner's
 * call leads through loadData() to request(), and the end of the list through loadMoreData(); both
 * build their parameters from the current form, keyword and sort. Answers fill `storeListArray_`,
 * from which the table's rows and taps are served. The form and keyword setters load nothing
 * themselves, so a caller that changes them must ask for a load afterwards.
 */
#include "booking/VZStoreToHomeVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/core/Guard.h"
#include "lq/views/RefreshHeader.h"
#include "service/VZAnswer.h"
#include "service/VZServices.h"
#include "service/orders/AffirExtinfo.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZShopService.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/shop/VZShopTableCell.h"

using json = nlohmann::json;

namespace {
constexpr double kBarTop = 64;
// Sort texts and titles share the segment index: segment 1 shows "销量" and sends "sales_num*desc".
const char* const kSorts[] = {"recommend*desc", "sales_num*desc"};
const char* const kTitles[] = {"推荐", "销量"};
}  // namespace

const std::shared_ptr<VZShopService>& VZStoreToHomeVC::shopService() {
  vzservices::madeOnce(shopService_);
  return shopService_;
}

void VZStoreToHomeVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  const double width = view()->bounds().size.width;
  headerView_ = kit::make<VZExtendSegmentView>();
  headerView_->initWithFrame({0, kBarTop, width, kSortBarHeight}, 0, 2, weakSelf<VZStoreToHomeVC>(),
                             weakSelf<VZStoreToHomeVC>());
  headerView_->setSuperView(view());
  view()->addSubview(headerView_);
  auto inset = tableView()->contentInset();
  // The bar is a sibling of the table and does not scroll, so the rows start below it at 37 + 64 =
  // 101. request() reads this inset back to scroll to the top.
  inset.top = kSortBarHeight + kBarTop;
  tableView()->setContentInset(inset);
}

json VZStoreToHomeVC::getParames() const {
  json p = json::object();
  // The shops come to the service address: the service takes their city from it (as it checks the
  // booking), not from the city chosen on Home.
  if (affirExtinfo_ && affirExtinfo_->subscribe_address) {
    p["subscribe_address"] = *affirExtinfo_->subscribe_address;
  } else {
    p["city"] = VZStringUtil::getCityNameWithOutSuffix(GlobalDataModel::sharedInstance()->user_selected_city());
  }
  // Without a form the request still goes out, with a default coordinate, the chosen city and hour
  // 0 in place of the booking's values.
  const kit::LocationCoordinate2D place = affirExtinfo_ ? affirExtinfo_->locationOfToHome : kit::LocationCoordinate2D{};
  p["latitude"] = static_cast<float>(place.latitude);
  p["longitude"] = static_cast<float>(place.longitude);
  if (affirExtinfo_ && affirExtinfo_->subscribe_year) p["service_day"] = *affirExtinfo_->subscribe_year;
  p["service_time"] = affirExtinfo_ ? affirExtinfo_->subscribe_hour : 0;
  // The sort's parameter name is itself a variable; at the start this adds "order" with
  // "recommend*desc".
  p[searchKeyName_] = searchKeyValue_;
  // A blank keyword is left out altogether rather than sent as an empty text.
  if (VZStringUtil::shareInstance()->isNONil(searchText_)) p["search_content"] = *searchText_;
  return p;
}

json VZStoreToHomeVC::searchKey() const {
  return {{"key", searchKeyName_}, {"value", searchKeyValue_}};
}

void VZStoreToHomeVC::startRefresh() {
  if (header()) header()->beginRefreshing();
  loadData();
}

void VZStoreToHomeVC::loadData() {
  VZTableBaseVC::loadData();
  if (!checkNetWorkForFirstPage()) return;
  request(false);
}

void VZStoreToHomeVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  if (!checkNetWork()) {
    showNoNetTip();
    return;  // the base ended the footer's refresh
  }
  request(true);
}

// Both answers come later and use a bare `this`, so each is wrapped with a weak reference to the
// page. `loadMore` is captured by value, so an answer is handled by the kind of request that
// caused it.
void VZStoreToHomeVC::request(bool loadMore) {
  auto weak = weakSelf<VZStoreToHomeVC>();
  shopService()->searchStoreListToHome(
      getParames(), loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZShopService::ShopList& shops) {
                   // `storeListArray_` is handed over together with whether this is a first page,
                   // which starts the list anew, or a next one.
                   pageLoaded(storeListArray_, shops, !loadMore, std::string(kEmptyText));
                   // The top of the list, below the sort bar.
                   if (!loadMore) tableView()->setContentOffset({0, -tableView()->contentInset().top}, true);
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        // The list keeps what it shows, and a failed next page can be asked for again; an address
        // no shop comes to leaves no list, and says so.
        if (error && error->code == kOutsideServiceArea) {
          // The rows must go before reloadData(), which asks for their number again; the service's
          // message then takes their place.
          storeListArray_.clear();
          tableView()->reloadData();
          showEmptyView(vzanswer::memberText(response, "message"), true);
        }
        // Runs for the refused address as well as for other failures, so the refresh is ended in
        // either case.
        loadDataFailWithHeader(!loadMore);
        showNetWrokError(error, response);
      }));
}

long VZStoreToHomeVC::numberOfSegmentInView(VZExtendSegmentView&) {
  return 2;
}

long VZStoreToHomeVC::viewTypeForSegmentAtIndex(VZExtendSegmentView&, long) {
  return 2;
}

std::vector<long> VZStoreToHomeVC::stateArrayForSegmentAtIndex(VZExtendSegmentView&, long) {
  return {0, 2};
}

kit::ImagePtr VZStoreToHomeVC::imageForSegmentAtIndex(VZExtendSegmentView&, long, long) {
  return nullptr;
}

std::optional<std::string> VZStoreToHomeVC::titileForSegmentAtIndex(VZExtendSegmentView&, long index, long) {
  // The title table has two entries; an index outside it gives no title instead of reading past
  // the end.
  if (index < 0 || index > 1) return std::nullopt;
  return std::string(kTitles[index]);
}

void VZStoreToHomeVC::didSelectedSegmentView(VZExtendSegmentView&, VZExtendItemView&, long index) {
  if (index < 0 || index > 1) return;
  // Name and value are set before loadData(), because getParames() reads them while the request is
  // built. The load asks for the first page in the new order, and the old rows stay until it
  // answers.
  searchKeyName_ = "order";
  searchKeyValue_ = kSorts[index];
  loadData();
}

int64_t VZStoreToHomeVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(storeListArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZStoreToHomeVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                           const kit::IndexPath& ip) {
  return VZShopTableCell::recommendedRow(table, kCellIdentifier, vzindex::at(storeListArray_, ip.row));
}

void VZStoreToHomeVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // A tap on a row that the list no longer holds is ignored; the check also makes the cast to an
  // unsigned index below valid.
  if (!vzindex::within(storeListArray_, ip.row)) return;
  pushVC(VZRoutes::store(storeListArray_[static_cast<size_t>(ip.row)]));
}
