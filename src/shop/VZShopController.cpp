/*
 * Runs the shop list by keeping each narrowing choice in a member and turning them into one
 * parameter object per request. The area list sets district_ and selectedBusinessArea_, the
 * segment bar sets secondeType_, the search page sets searchText_, and the filter panel keeps its
 * own marks; getParames reads them when a request is made. Area and sort changes call loadData
 * directly, while a keyword or a confirmed filter goes through startRefresh. Answers land in
 * storeDataArray_, which the table callbacks read.
 */
#include "shop/VZShopController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZCoordinateText.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/location/Location.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "search/VZSearchService.h"
#include "service/VZServices.h"
#include "service/location/VZLocationModel.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZFilterStoreView.h"
#include "shop/VZShopService.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZBusinessAreas.h"
#include "ui/lists/VZCompoundListView.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/shop/VZShopTableCell.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

constexpr double kBarTop = 64;
constexpr double kBarTopBefore7 = 44;
constexpr double kHeaderGap = 13;
constexpr double kAreaListHeight = 325;
// Segment 0 is the area drop-down and the others are sorts, so the segment callbacks branch on
// this index.
constexpr long kAreaItem = 0;

// The filter rows, their icons, and what each adds to a request (rows 1 and 2 add to the booking
// flag, the others set their key to "1").
const std::vector<std::string> kFilterTitles = {"全部店铺", "可预约到店", "可预约上门", "支持团购", "支持红包", "星店"};
// Pairs with kFilterTitles by position. getParames addresses the rows by the same positions, so
// reordering them changes which key a mark sends.
const std::vector<std::string> kFilterImages = {
    "", "tostore@2x", "tohome@2x", "3tag_ka_drop@2x", "3tag_red_drop@2x", "store_star@2x"};

std::optional<std::string> nonBlank(const std::optional<std::string>& text) {
  if (VZStringUtil::shareInstance()->isNONil(text)) return text;
  return std::nullopt;
}

}  // namespace

// The order matters: the header titles need the city names from initConfiguration, the last two
// calls use the services unchecked, and the answer with the areas goes straight into areaList_,
// which createTableViewHeader makes.
void VZShopController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  createModel();
  tableView()->setRowHeight(90);
  initConfiguration();
  createTableViewHeader();
  createSearchView();
  getBusinessAreaListWithCity(city_);
  loadData();
}

void VZShopController::createModel() {
  vzservices::madeOnce(shopService_);
  vzservices::madeOnce(searchService_);
}

void VZShopController::initConfiguration() {
  secondeType_ = 0;
  const auto session = GlobalDataModel::sharedInstance();
  city_ = VZStringUtil::getCityNameWithOutSuffix(session->user_selected_city());
  locationCity_ = VZStringUtil::getCityNameWithOutSuffix(session->last_location_city());
  // Without a fix the position stays unset, so the distance sort sends none (never 0, 0).
  if (const auto fix = VZLocationModel::shareIntance()->userLocation()) {
    // Degrees are scaled to millionths before they become text: a latitude of 31.25 goes in as
    // 31250000.
    latitude_ = vzcoordinate::text(fix->coordinate().latitude * 1000000);
    longitude_ = vzcoordinate::text(fix->coordinate().longitude * 1000000);
  }
}

void VZShopController::createTableViewHeader() {
  tableView()->setBackgroundColor(kit::Color::clearColor());
  tableView()->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  setShowTopBtn(true);
  headerTitles_ = {"全城", "推荐", "销量"};
  // Distance is offered just when the chosen city is also the last located one, so the bar has
  // three or four segments. The titles are filled before the bar is made because
  // numberOfSegmentInView counts them.
  if (locationCity_ == city_) headerTitles_.push_back("距离");

  const double width = view()->bounds().size.width;
  headerV_ = kit::make<VZExtendSegmentView>();
  headerV_->initWithFrame({0, vzsystem::isSystem7OrLater() ? kBarTop : kBarTopBefore7, width, kBarHeight}, 1, 2,
                          weakSelf<VZShopController>(), weakSelf<VZShopController>());
  headerV_->setSuperView(view());
  view()->addSubview(headerV_);

  const double screenHeight = kit::Screen::main().bounds().size.height;
  // Screens taller than 480 points scale the list against a height of 568: 568 gives 325, 667
  // gives about 381.6, while 480 keeps the plain 325.
  const double listHeight = screenHeight > 480 ? kAreaListHeight * screenHeight / 568 : kAreaListHeight;
  areaList_ = VZCompoundListView::compoundListViewWithDataSourceForLeft(
      {}, {}, {0, headerV_->frame().maxY(), width, view()->bounds().size.height}, listHeight);
  headerV_->setExtendView(areaList_);
  auto weak = weakSelf<VZShopController>();
  areaList_->setDidSelectedRightItemBlock(kit::guard(
      weak, [this](int64_t leftIndex, const std::string& left, int64_t rightIndex, const std::string& right) {
        // Both members are set before the bar hears of the change, since its title callback reads
        // them; loadData then sends them as "business" and "county".
        std::tie(district_, selectedBusinessArea_) = vzbusinessarea::choice(leftIndex, left, rightIndex, right);
        headerV_->closeCurrentExtendViewAfterDataSourceChange();
        loadData();
      }));
  areaList_->setDidHiddenAtTapBottomArea(kit::guard(weak, [this] { closeAreaList(); }));

  if (vzsystem::isSystem7OrLater()) {
    // The inset is 64 + 40 - 13 = 91, and the empty header view of 13 points brings the first row
    // to 104, the lower edge of the segment bar. On older systems the inset is 40 and the table is
    // made 40 shorter instead.
    tableView()->setContentInset({kBarTop + kBarHeight - kHeaderGap, 0, kBarHeight, 0});
    auto gap = kit::make<kit::View>();
    gap->initWithFrame({0, 0, width, kHeaderGap});
    tableView()->setTableHeaderView(gap);
  } else {
    tableView()->setContentInset({kBarHeight, 0, kBarHeight, 0});
    auto frame = tableView()->frame();
    frame.size.height -= kBarHeight;
    tableView()->setFrame(frame);
  }
}

void VZShopController::createSearchView() {
  const bool eightOrLater = kit::Device::current().systemVersionNumber() >= 8;
  const double x = eightOrLater ? 45 : 35;
  const double width = view()->bounds().size.width;
  // On a 320-point screen with x at 45 the strip is 275 wide: the search bar takes 227 and the
  // 44-point filter button starts at 229, so the two do not overlap.
  topView_ = vzview::filled({x, 0, width - x, 44}, kit::Color::clearColor());
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(topView_);
  const double topWidth = topView_->bounds().size.width;

  searchBar_ = kit::make<kit::SearchBar>();
  searchBar_->initWithFrame({0, 0, topWidth - 48, 44});
  searchBar_->setDelegate(weakSelf<VZShopController>());
  if (vzsystem::isSystem7OrLater()) searchBar_->setBarStyle(kit::BarStyle::Default);
  if (VZStringUtil::shareInstance()->isNONil(searchText_)) searchBar_->setText(searchText_);
  searchBar_->setPlaceholder("搜索店铺");
  if (auto background = searchBar_->backgroundView()) background->removeFromSuperview();
  searchBar_->setBarTintColor(kit::Color::clearColor());
  searchBar_->setBackgroundColor(kit::Color::clearColor());
  searchBar_->setTintColor(colorWithHex(0xFF4770));
  searchBar_->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
  searchBar_->setAutocorrectionType(kit::TextAutocorrectionType::No);
  auto field = searchBar_->searchField();
  field->setFont(vzfont::appFont(13));
  // Half of the 28-point field height set below, which makes the ends fully round; change the two
  // together.
  field->layer()->setCornerRadius(14);
  field->setClipsToBounds(true);
  field->setFrame({1, 8, topWidth - 55, 28});
  field->setBackgroundColor(colorWithHex(0xEAEAEA));
  auto icon = kit::make<kit::ImageView>();
  icon->initWithImage(kit::Image::imageNamed("tagSearchIconmid.png"));
  field->setLeftView(icon);
  field->setEnablesReturnKeyAutomatically(false);
  searchBar_->setImage(kit::Image::imageNamed("clear_x.png"), kit::SearchBarIcon::Clear, kit::ControlStateNormal);
  topView_->addSubview(searchBar_);

  const double side = topView_->bounds().size.height;
  filterButton_ = kit::make<kit::Button>();
  filterButton_->initWithFrame({topWidth - side - 2, 0, side, side});
  filterButton_->setTitle("筛选", kit::ControlStateNormal);
  filterButton_->titleLabel()->setFont(vzfont::appFont(16));
  filterButton_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  filterButton_->addTarget(this,
                           std::function<void()>(kit::guard(weakSelf<VZShopController>(), [this] { showFilter(); })),
                           kit::ControlEventTouchUpInside);
  topView_->addSubview(filterButton_);
}

void VZShopController::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入店铺列表页面");
  // The strip sits on the navigation bar, not in this page's view, so it has to be shown here and
  // hidden on leaving.
  if (topView_) topView_->setHidden(false);
  if (searchBar_) {
    searchBar_->setHidden(false);
    if (VZStringUtil::shareInstance()->isNONil(searchText_)) searchBar_->setText(searchText_);
  }
  VZRoutes::hidesTabBar(true, true);
}

void VZShopController::viewWillDisappear(bool animated) {
  VZTableBaseVC::viewWillDisappear(animated);
  closeAreaList();
  if (topView_) topView_->setHidden(true);
  if (searchBar_) {
    searchBar_->resignFirstResponder();
    searchBar_->setHidden(true);
  }
  MobClick::endLogPageView("离开店铺列表页面");
  if (shopService_ && shopService_->isLoading()) {
    shopService_->cancel();
    // A cancelled request calls nothing back: no refresh control is left spinning.
    if (header()) header()->endRefreshing();
    if (footer()) footer()->endRefreshing();
  }
}

void VZShopController::closeAreaList() {
  if (headerV_) headerV_->closeCurrentExtendViewAfterDataSourceChange();
}

// Builds a fresh object from the current choices on each call and leaves a key out where there is
// no value. The city comes from the session, the selected one before the last located one, and not
// from city_.
json VZShopController::getParames() const {
  json parameters = json::object();
  const auto session = GlobalDataModel::sharedInstance();
  if (const auto& selected = session->user_selected_city())
    parameters["city"] = *selected;
  else if (const auto& located = session->last_location_city())
    parameters["city"] = *located;
  if (auto county = nonBlank(district_)) parameters["county"] = *county;
  // The marks are read at request time, so a load started by another control carries them too.
  // Until the panel has been opened once it does not exist and no filter key is sent.
  if (filterView_) {
    const auto& rows = filterView_->dropItems();
    auto chosen = [&](size_t row) { return row < rows.size() && rows[row]->selected; };
    // Two rows share one key as a sum: row 1 alone sends "1", row 2 alone "2", both "3", and with
    // neither the key is left out.
    long booking = 0;
    if (chosen(1)) booking += 1;
    if (chosen(2)) booking += 2;
    if (chosen(3)) parameters["is_coupons"] = "1";
    if (chosen(4)) parameters["is_red"] = "1";
    if (chosen(5)) parameters["star_ac"] = "1";
    if (booking > 0) parameters["is_subscribe"] = std::to_string(booking);
  }
  // The cases are the values that didSelectedSegmentView takes from kSorts. Sorting by distance
  // sends the position instead of an order flag, and needs both coordinates.
  switch (secondeType_) {
    case 1:
      if (latitude_ && longitude_) {
        parameters["latitude"] = *latitude_;
        parameters["longitude"] = *longitude_;
      }
      break;
    case 0:
      parameters["recommend_order"] = "1";
      break;
    case 4:
      parameters["subscribe_order"] = "1";
      break;
    default:
      break;
  }
  if (VZStringUtil::shareInstance()->isNONil(searchText_)) parameters["store_name"] = searchText_;
  if (auto area = nonBlank(selectedBusinessArea_)) parameters["business"] = *area;
  return parameters;
}

void VZShopController::getBusinessAreaListWithCity(const std::string& city) {
  auto weak = weakSelf<VZShopController>();
  searchService_->getBusinessAreaList(json{{"city", city}},
                                      kit::guard(weak,
                                                 [this](const std::string&, const json& content) {
                                                   auto [left, right] = vzbusinessarea::columns(content);
                                                   // With no failure handler passed, a failed request
                                                   // leaves the drop-down with the columns it had, at
                                                   // first two empty ones.
                                                   areaList_->resetDataSourceForLeft(std::move(left), std::move(right));
                                                 }),
                                      nullptr);
}

// Sends no request itself but leaves that to the refresh header; without a header nothing happens.
void VZShopController::startRefresh() {
  if (header()) header()->beginRefreshing();
}

// Serves the first page and the following ones. The callbacks capture a raw this, so they have to
// stay wrapped in guard with the weak handle.
void VZShopController::request(bool loadMore) {
  auto weak = weakSelf<VZShopController>();
  shopService_->getSearchShop(
      getParames(), loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZShopService::ShopList& shops) {
                   pageLoaded(storeDataArray_, shops, !loadMore, std::string(kEmptyText));
                   // A new first page scrolls back to its resting position, which is the negative
                   // top inset: -91 from system 7 on, -40 before. Further pages leave the position
                   // alone.
                   if (!loadMore) tableView()->setContentOffset({0, -tableView()->contentInset().top}, true);
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        loadDataFailWithHeader(!loadMore);
        showNetWrokError(error, response);
      }));
}

void VZShopController::loadData() {
  VZTableBaseVC::loadData();
  if (!checkNetWorkForFirstPage()) return;
  // An empty view left by an earlier result is taken away before the new request, not when its
  // answer arrives.
  showEmptyView(std::nullopt, false);
  request(false);
}

void VZShopController::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  if (!checkNetWork()) {
    showNoNetTip();
    return;  // the base ended the footer's refresh
  }
  request(true);
}

void VZShopController::showFilter() {
  closeAreaList();
  // The panel is built on first use and kept, so its marks last between openings. It hangs on the
  // key window because it has to cover the navigation bar as well as this page.
  if (!filterView_) {
    filterView_ = kit::make<VZFilterStoreView>();
    filterView_->initWithTitles(kFilterTitles, kFilterImages);
    filterView_->setSureHandle(
        kit::guard(weakSelf<VZShopController>(), [this](VZFilterStoreView&) { startRefresh(); }));
    if (auto window = kit::Window::keyWindow()) window->addSubview(filterView_);
  }
  filterView_->show();
}

void VZShopController::toSearch() {
  closeAreaList();
  // The search page gets this controller as a weak handle and starts with the text of the bar, or
  // with searchText_ if no bar was built.
  auto page =
      VZRoutes::searchTextPage(weakSelf<VZShopController>(), searchBar_ ? searchBar_->text() : searchText_, 1, true);
  if (auto nav = navigationController()) nav->presentViewController(VZRoutes::navigationController(page), false);
}

bool VZShopController::searchBarShouldBeginEditing(kit::SearchBar&) {
  toSearch();
  // Refusing the edit keeps the keyboard off this bar; the typing happens on the search page.
  return false;
}

void VZShopController::textSearchWithKeyword(const std::string& keyword) {
  // Stored before the refresh because getParames reads the member, not the bar. A text that
  // isNONil rejects sends no "store_name".
  searchText_ = keyword;
  if (searchBar_) searchBar_->setText(keyword);
  closeAreaList();
  startRefresh();
}

void VZShopController::scrollToTop() {
  tableView()->setContentOffset({0, vzsystem::isSystem7OrLater() ? -(kBarTop + kBarHeight) : 0}, true);
}

long VZShopController::numberOfSegmentInView(VZExtendSegmentView&) {
  return static_cast<long>(headerTitles_.size());
}

long VZShopController::viewTypeForSegmentAtIndex(VZExtendSegmentView&, long index) {
  return index == kAreaItem ? 1 : 2;
}

std::vector<long> VZShopController::stateArrayForSegmentAtIndex(VZExtendSegmentView&, long index) {
  return index == kAreaItem ? std::vector<long>{0, 1} : std::vector<long>{0, 2};
}

kit::ImagePtr VZShopController::imageForSegmentAtIndex(VZExtendSegmentView&, long index, long state) {
  // Only the area segment carries an arrow: grey in state 0, red in its other state.
  if (index != kAreaItem) return nullptr;
  return kit::Image::imageNamed(state == 0 ? "3tagStoreGrayDrop" : "3tagStoreRedUp");
}

std::optional<std::string> VZShopController::titileForSegmentAtIndex(VZExtendSegmentView&, long index, long) {
  if (index < 0 || index >= static_cast<long>(headerTitles_.size())) return std::nullopt;
  if (index != kAreaItem) return headerTitles_[static_cast<size_t>(index)];
  if (!selectedBusinessArea_) return std::string("全城");
  // "全部" alone would not say which district was chosen, so the district's name stands in for it. A
  // specific business area shows its own name.
  if (*selectedBusinessArea_ == "全部") return district_.value_or("全城");
  return *selectedBusinessArea_;
}

void VZShopController::didSelectedSegmentView(VZExtendSegmentView&, VZExtendItemView&, long index) {
  // Indexed by segment: 1 gives 0 (recommended), 2 gives 4 (sales) and 3 gives 1 (distance). Slot
  // 0 is a filler, as the area segment returns below and loads from the area list's own block.
  static constexpr int64_t kSorts[] = {0, 0, 4, 1};
  if (index < 1 || index > 3) return;
  secondeType_ = kSorts[index];
  loadData();
}

int64_t VZShopController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(storeDataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZShopController::cellForRowAtIndexPath(kit::TableView& table,
                                                                            const kit::IndexPath& ip) {
  return VZShopTableCell::recommendedRow(table, kCellIdentifier, vzindex::at(storeDataArray_, ip.row));
}

void VZShopController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // The check has to come before the indexing, which does none of its own; a row out of range is
  // ignored.
  if (!vzindex::within(storeDataArray_, ip.row)) return;
  pushVC(VZRoutes::store(storeDataArray_[static_cast<size_t>(ip.row)]));
}
