/*
 * Runs the group-deal list: it turns city, district, search text and sort into a request, keeps
 * the answer in groupItem_ and serves the table from it. The content type of the latest page
 * decides whether that list is read as shop sections holding deals or as one flat run of deals.
 * Rows, headers and footers find their entries through shopSection and dealAt, which give null
 * when nothing fits. createModel has to run before a load, since the loads use the service and
 * groupItem_ without testing them.
 */
#include "deal/VZGetGrouponController.h"

#include <nlohmann/json.hpp>

#include "deal/GetGroupFooterView.h"
#include "deal/GetGroupHeaderView.h"
#include "deal/VZGetGrouponCell.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZCells.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "pay/VZPayService.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/couponContentItem.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/search/VZSelectionView.h"
#include "umeng/MobClick.h"

namespace {

constexpr const char* kEmptyText = "未搜索到您想要的内容哦!~";
// Content types that come with a page: with the first, each entry is a shop whose coupons_list
// holds its deals; with the second, each entry is itself a deal. Another type shows no rows.
constexpr int64_t kByShop = 1;
constexpr int64_t kFlat = 2;
constexpr int64_t kFoldedRows = 2;
constexpr double kOtherRowHeight = 101;

// The sort number is the index, so the names must keep this order: 3 gives price_high. A number
// outside 0 to 5 gives null, and the request then goes without order_by.
const char* orderName(int32_t sortType) {
  static const char* const names[] = {"distance", "latest", "sale_high", "price_high", "price_low", "recommend"};
  return sortType >= 0 && sortType <= 5 ? names[sortType] : nullptr;
}

}  // namespace

// Keeps objects that already exist, so a repeated call does not drop the loaded list.
void VZGetGrouponController::createModel() {
  VZBaseSearchController::createModel();
  if (!payService_) payService_ = kit::make<VZPayService>();
  if (!groupItem_) groupItem_ = kit::make<couponContentItem>();
}

void VZGetGrouponController::viewDidLoad() {
  VZBaseSearchController::viewDidLoad();
  createTableViewHeader();
  sortType_ = 5;
  VZCityParse::sharedInstance()->parseDataSuccess([](const VZCityParse::CityList&) {}, [] {});
}

void VZGetGrouponController::createTableViewHeader() {
  const auto& table = tableView();
  if (!table) return;
  if (vzsystem::isSystem7OrLater()) {
    // The empty 13-point header adds to the inset of 91, so the first section starts 104 points
    // below the table's top edge.
    table->setContentInset({91, 0, 40, 0});
    auto header = kit::make<kit::View>();
    header->initWithFrame({0, 0, table->bounds().width(), 13});
    table->setTableHeaderView(header);
  } else {
    table->setContentInset({40, 0, 40, 0});
    auto frame = table->frame();
    // The table gives up the height of the selection bar, or nothing when there is no bar.
    frame.size.height = view()->bounds().height() - (headV() ? headV()->frame().size.height : 0);
    table->setFrame(frame);
  }
}

void VZGetGrouponController::viewWillAppear(bool animated) {
  VZBaseSearchController::viewWillAppear(animated);
  MobClick::beginLogPageView("进入抢团购页面");
  VZRoutes::hidesTabBar(true, true);
  kit::Application::sharedApplication().setStatusBarHidden(false);
}

VZBaseVC::PageAppearance VZGetGrouponController::pageAppearance() const {
  return {"", "离开抢团购页面"};
}

// Builds the filters shared by first and further pages. It holds no page number; the flag passed
// to getCouponsList tells the two apart. An absent value leaves its key out. With sort 3, for
// instance, the coordinates stay out and order_by is price_high.
nlohmann::json VZGetGrouponController::getParames() const {
  const auto& util = *VZStringUtil::shareInstance();
  nlohmann::json p = nlohmann::json::object();
  const auto selected = GlobalDataModel::sharedInstance()->user_selected_city();
  if (util.isNONil(selected)) p["city_location"] = VZStringUtil::getCityNameWithOutSuffix(selected);
  if (util.isNONil(district_)) p["county_location"] = *district_;
  if (util.isNONil(searchText_)) p["coupons_name"] = *searchText_;
  p["current_city"] = isLocatedCity() ? "1" : "0";
  // The position goes only with the sorts that use it, and only from a fix.
  if (sortType_ == 0 || sortType_ == 5) {
    if (util.isNONil(latitude_)) p["user_latitude"] = *latitude_;
    if (util.isNONil(longitude_)) p["user_longitude"] = *longitude_;
  }
  if (const char* name = orderName(sortType_)) p["order_by"] = name;
  return p;
}

void VZGetGrouponController::loadData() {
  // Without a network the load ends here as a failed refresh, before a request is made, and the
  // list already shown is not touched.
  if (!checkNetWork()) {
    hidLoadingView(*this);
    showNoNetTip();
    loadDataFailWithHeader(true);
    return;
  }
  VZBaseSearchController::loadData();
  auto weak = weakSelf<VZGetGrouponController>();
  payService_->getCouponsList(
      getParames(), false,
      kit::guard(weak,
                 [this](const std::string&, const std::shared_ptr<couponContentItem>& page) {
                   // Cleared only once the answer is in, so the old list stays up during the
                   // request and after a failure.
                   groupItem_->coupons.clear();
                   groupItem_->content_type = page->content_type;
                   groupItem_->coupons.insert(groupItem_->coupons.end(), page->coupons.begin(), page->coupons.end());
                   // Has to be set before reloadData, because the table callbacks read it to
                   // interpret the entries.
                   content_type_ = groupItem_->content_type;
                   if (groupItem_->coupons.empty())
                     showEmptyView(kEmptyText, true);
                   else
                     showEmptyView(std::string(), false);
                   if (tableView()) tableView()->reloadData();
                   loadDataFinishWithHeader(true, page->coupons);
                   // The list was replaced, so the table goes back to its top; a further page
                   // skips this and leaves the user's place alone.
                   if (tableView()) tableView()->scrollRectToVisible({0, 0, 1, 1}, true);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        failed(true, error, response);
      }));
}

// Appends without looking for duplicates, so a shop that comes on two pages becomes two sections.
// The type of the new page then applies to the whole list, so the pages of one search need to
// share a type.
void VZGetGrouponController::loadMoreData() {
  VZBaseSearchController::loadMoreData();
  showEmptyView(std::nullopt, false);
  auto weak = weakSelf<VZGetGrouponController>();
  payService_->getCouponsList(
      getParames(), true,
      kit::guard(weak,
                 [this](const std::string&, const std::shared_ptr<couponContentItem>& page) {
                   groupItem_->content_type = page->content_type;
                   groupItem_->coupons.insert(groupItem_->coupons.end(), page->coupons.begin(), page->coupons.end());
                   content_type_ = groupItem_->content_type;
                   if (tableView()) tableView()->reloadData();
                   loadDataFinishWithHeader(false, page->coupons);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        failed(false, error, response);
      }));
}

void VZGetGrouponController::failed(bool isHeader, const std::optional<kit::Error>& error,
                                    const nlohmann::json& response) {
  hidLoadingView(*this);
  // The list shown stays; a failed next page is asked for again with the same index.
  loadDataFailWithHeader(isHeader);
  auto nav = navigationController();
  // A late failure shows its message only while a screen of this class is the visible one; without
  // a navigation controller none is shown.
  if (nav && dynamic_cast<VZGetGrouponController*>(nav->visibleViewController().get()))
    showNetWrokError(error, response);
}

std::string VZGetGrouponController::getStoreDistance(const VZShopProfileItem& shop) {
  // A shop without both coordinates has no distance (the model's 1000 m stand-in would read "1.0km").
  if (!shop.store_latitude || !shop.store_longitude) return {};
  return VZLocationModel::distanceText(VZLocationModel::shareIntance()->getUserLocationDistanceWithLa(
      nlohmann::json(*shop.store_latitude), nlohmann::json(*shop.store_longitude)));
}

// Returns the list's own object, not a copy, so a change to its isShowAll lasts across table
// reloads. For a flat list it gives null, and the header and footer views rely on that to show
// nothing.
std::shared_ptr<VZCouponsItem> VZGetGrouponController::shopSection(int64_t section) const {
  if (content_type_ != kByShop || !vzindex::within(groupItem_->coupons, section)) return nullptr;
  return groupItem_->coupons[static_cast<size_t>(section)];
}

// Folding hides the tail of coupons_list, so row numbers match its indices whether folded or not.
// That list holds general objects, hence the cast, which gives null for an entry that is no deal.
// A flat list has one section, so only the row counts there.
std::shared_ptr<VZCouponsItem> VZGetGrouponController::dealAt(const kit::IndexPath& ip) const {
  if (content_type_ == kByShop) {
    const auto shop = shopSection(ip.section);
    if (!shop || !vzindex::within(shop->coupons_list, ip.row)) return nullptr;
    return std::dynamic_pointer_cast<VZCouponsItem>(shop->coupons_list[static_cast<size_t>(ip.row)]);
  }
  if (content_type_ == kFlat && vzindex::within(groupItem_->coupons, ip.row))
    return groupItem_->coupons[static_cast<size_t>(ip.row)];
  return nullptr;
}

int64_t VZGetGrouponController::numberOfSectionsInTableView(kit::TableView&) {
  return content_type_ == kByShop ? static_cast<int64_t>(groupItem_->coupons.size()) : 1;
}

// A shop with 5 deals shows 2 rows while folded and 5 once isShowAll is set; a shop with 2 deals
// shows both in either state.
int64_t VZGetGrouponController::numberOfRowsInSection(kit::TableView&, int64_t section) {
  if (content_type_ == kByShop) {
    const auto shop = shopSection(section);
    if (!shop) return 0;
    const auto count = static_cast<int64_t>(shop->coupons_list.size());
    return count > kFoldedRows && !shop->isShowAll ? kFoldedRows : count;
  }
  return content_type_ == kFlat ? static_cast<int64_t>(groupItem_->coupons.size()) : 0;
}

// The height is read as stored on the deal, so it has to be filled in before the table reloads;
// the fixed height serves where no deal is found.
std::optional<double> VZGetGrouponController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (content_type_ != kByShop && content_type_ != kFlat) return kOtherRowHeight;
  const auto deal = dealAt(ip);
  return deal ? deal->rowHeight : kOtherRowHeight;
}

std::optional<double> VZGetGrouponController::heightForHeaderInSection(kit::TableView&, int64_t section) {
  if (content_type_ != kByShop) return 0.0;
  // From the second section on, 10 more points set the shops apart.
  return section == 0 ? GetGroupHeaderView::kBandHeight : GetGroupHeaderView::kBandHeight + 10;
}

// Has to use the same test as viewForFooterInSection, or a footer would get no height or an empty
// gap would appear.
std::optional<double> VZGetGrouponController::heightForFooterInSection(kit::TableView&, int64_t section) {
  const auto shop = shopSection(section);
  return shop && static_cast<int64_t>(shop->coupons_list.size()) > kFoldedRows ? GetGroupFooterView::kHeight : 0.0;
}

std::shared_ptr<kit::View> VZGetGrouponController::viewForHeaderInSection(kit::TableView&, int64_t section) {
  const auto shop = shopSection(section);
  if (!shop) return nullptr;
  auto header = kit::make<GetGroupHeaderView>();
  header->initWithReuseIdentifier("header");
  header->setDelegate(weakSelf<VZGetGrouponController>());
  // Worked out anew for each header, before the record is handed over, so the text follows the
  // user's current position.
  if (shop->store_info) shop->store_info->distance = getStoreDistance(*shop->store_info);
  header->dataForHeader(shop->store_info, section);
  return header;
}

std::shared_ptr<kit::View> VZGetGrouponController::viewForFooterInSection(kit::TableView&, int64_t section) {
  const auto shop = shopSection(section);
  if (!shop || static_cast<int64_t>(shop->coupons_list.size()) <= kFoldedRows) return nullptr;
  auto footer = kit::make<GetGroupFooterView>();
  footer->initWithReuseIdentifier("foot");
  footer->setDelegate(weakSelf<VZGetGrouponController>());
  footer->footStatus(shop->isShowAll, section);
  return footer;
}

std::shared_ptr<kit::TableViewCell> VZGetGrouponController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                  const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZGetGrouponCell>(
      table, "cell", kit::TableViewCellStyle::Default,
      [&](VZGetGrouponCell& made) { made.setSelectionStyle(kit::TableViewCellSelectionStyle::None); });
  const auto deal = dealAt(ip);
  // A reused cell still carries the flags of its last row, so both branches set both flags, and do
  // so before fillObject reads them.
  if (content_type_ == kFlat) {
    cell->setIsShowName(true);
    if (deal && deal->store_info) deal->store_info->distance = getStoreDistance(*deal->store_info);
    cell->setIsShowDis(isLocatedCity());
  } else {
    cell->setIsShowName(false);
    cell->setIsShowDis(false);
  }
  cell->fillObject(deal, ip.row);
  return cell;
}

void VZGetGrouponController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  const auto deal = dealAt(ip);
  if (!deal) return;
  // A deal found in by-shop mode proves that its section exists, so shopSection is not null here.
  const auto shop = content_type_ == kByShop ? shopSection(ip.section)->store_info : deal->store_info;
  pushVC(VZRoutes::voucher(deal, std::nullopt, shop));
}

void VZGetGrouponController::didselectedHeaderInSection(int64_t section) {
  if (const auto shop = shopSection(section)) pushVC(VZRoutes::store(shop->store_info));
}

void VZGetGrouponController::didselectedFooterInSection(int64_t section) {
  const auto shop = shopSection(section);
  if (!shop) return;
  // The flag lives on the shop record; reloading the section makes the table ask again for the row
  // count and the footer, which both follow it.
  shop->isShowAll = !shop->isShowAll;
  if (tableView()) tableView()->reloadSections({section}, kit::TableViewRowAnimation::Automatic);
}
