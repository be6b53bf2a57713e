/*
 * Shows a list of shops to choose from, fed by two requests: initLoad for the shops near the user,
 * and search for a typed key or a changed city. A showing that starts with an empty list needs a
 * location first; getCity then stores the city and coordinates and calls initLoad. Both requests
 * end in showShops or requestFailed, and each of these takes the loading message down. Rows are
 * read from dataArray_ and the tick follows store_id_, so a change to either needs a table reload.
 * createModel has to run before a request, because the services are used without a null check.
 */
#include "publish/VZPostSearchVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZCoordinateText.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "search/VZSearchService.h"
#include "service/VZServices.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZShopService.h"
#include "ui/location/VZStoreLeftView.h"
#include "ui/routes/VZLocationRoutes.h"
#include "ui/shop/VZShopTableCell.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

// The observer is matched by this text, so it must stay equal to the name the notification is
// posted under.
constexpr const char* kSelectedCitySpecial = "SelectedCitySpecialNotificationName";

}  // namespace

VZPostSearchVC::~VZPostSearchVC() {
  // The observer was registered under the raw `this`, so the entry must go before the object does.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZPostSearchVC::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseVC::initWithNibName(nibName, bundle);
  // Registered at init and removed only in the destructor, so a city change is also heard while
  // the page is off screen. The handler starts a search at once.
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kSelectedCitySpecial,
      kit::guard(weakSelf<VZPostSearchVC>(), [this](const kit::Notification& n) { onCitySelected(n.userInfo()); }));
}

// Can run more than once: the services are made only the first time, while the list is emptied
// each time. The empty list is what makes the next viewWillAppear load again.
void VZPostSearchVC::createModel() {
  vzservices::madeOnce(shopService_);
  if (!searchService_) {
    searchService_ = kit::make<VZSearchService>();
    searchService_->init();
    searchService_->setSearchType(1);
  }
  dataArray_.clear();
}

void VZPostSearchVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("店铺");
  // Stays up until getCity or locationFailed hides it.
  showLoadingView(*this, std::string("定位中。。。"));
  navigationItem()->setHidesBackButton(true);
  auto nav = navigationController();
  if (nav) nav->navigationItem()->setHidesBackButton(true);

  const kit::Size screen = kit::Screen::main().bounds().size;
  leftView_ = kit::make<VZStoreLeftView>();
  // On a 320 wide screen this spans x 240 to 310, which leaves 10 points to the right edge.
  leftView_->initWithFrame({screen.width - 80, 0, 70, 44});
  leftView_->setBackgroundColor(kit::Color::clearColor());
  leftView_->setDelegate(weakSelf<VZPostSearchVC>());
  if (nav) nav->navigationBar()->addSubview(leftView_);

  tableView_ = kit::make<kit::TableView>();
  const kit::Size size = view()->bounds().size;
  if (vzsystem::isSystem7OrLater()) {
    tableView_->initWithFrame({0, 0, screen.width, screen.height});
    // The table covers the whole screen here, so its rows start 64 points down.
    // didSelectRowAtIndexPath reads this top inset back when it scrolls to the first row.
    tableView_->setContentInset({64, 0, 0, 0});
  } else {
    tableView_->initWithFrame({0, 44, size.width, size.height - 40});
  }
  tableView_->setBackgroundColor(kit::Color::clearColor());
  tableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setSeparatorInset({});
  tableView_->setRowHeight(90);
  tableView_->setDataSource(weakSelf<VZPostSearchVC>());
  tableView_->setDelegate(weakSelf<VZPostSearchVC>());
  view()->addSubview(tableView_);
}

// Built on first use, because viewWillAppear and the table's header both ask for it and either may
// come first. Later calls return the same bar, so its text and delegate last.
const std::shared_ptr<kit::SearchBar>& VZPostSearchVC::searchBar() {
  if (!searchBar_) {
    searchBar_ = kit::make<kit::SearchBar>();
    searchBar_->initWithFrame({0, 0, view()->bounds().size.width, 44});
    searchBar_->setPlaceholder("店铺名/地点");
    searchBar_->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
    searchBar_->setAutocorrectionType(kit::TextAutocorrectionType::No);
    if (searchBar_->backgroundView()) searchBar_->backgroundView()->setHidden(true);
    searchBar_->setBackgroundColor(kit::Color::clearColor());
    searchBar_->setDelegate(weakSelf<VZPostSearchVC>());
  }
  return searchBar_;
}

void VZPostSearchVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // Un-picks count per showing, so an earlier one must not make goBack report again.
  unpicked_ = false;
  // A list kept from an earlier showing is reused without a request. When it is empty, a known
  // location leads straight to getCity; otherwise locating starts and didMAlocationSuccess calls
  // getCity later.
  if (dataArray_.empty()) {
    auto model = VZLocationModel::shareIntance();
    if (model->userLocation())
      getCity();
    else
      model->startMALocation(std::weak_ptr<locationDelegate>(self<VZPostSearchVC>()));
  }
  searchBar()->setText("");
  // The rows follow the shop the opener set for this showing.
  if (tableView_) tableView_->reloadData();
}

// The two texts are the page's entering and leaving names, in that order.
VZBaseVC::PageAppearance VZPostSearchVC::pageAppearance() const {
  return {"进入发帖选择店铺页面", "离开发帖选择店铺页面"};
}

void VZPostSearchVC::viewDidDisappear(bool animated) {
  VZBaseVC::viewDidDisappear(animated);
  if (tableView_) tableView_->reloadData();
}

// ---- Locating and loading ----

void VZPostSearchVC::getCity() {
  hidLoadingView(*this);
  auto model = VZLocationModel::shareIntance();
  // Overwrites a city chosen by hand with the located one. Coordinates change only when a location
  // exists; otherwise the earlier values stay.
  city_ = model->city();
  province_ = model->province();
  if (const auto& location = model->userLocation()) {
    laitude_ = location->coordinate().latitude;
    lonlatude_ = location->coordinate().longitude;
    lai_ = vzcoordinate::text(laitude_);
    lon_ = vzcoordinate::text(lonlatude_);
  }
  if (leftView_) leftView_->placeLabel()->setText(city_.value_or(""));
  initLoad();
}

// Asks for the shops near the user. Each key is sent only when its value is known, and the
// coordinates go only as a pair, so a missing location leaves both out instead of sending zeros.
void VZPostSearchVC::initLoad() {
  showLoadingView(*this, std::string("获取附近美甲店。。"));
  json parameters = json::object();
  if (province_) parameters["province"] = *province_;
  if (city_) parameters["city"] = *city_;
  if (isPost_) parameters["store_type"] = 0;
  if (auto item = VZCityParse::sharedInstance()->getItemWithCityName(city_)) {
    if (VZStringUtil::shareInstance()->isNONil(item->geo_id)) parameters["geoID"] = *item->geo_id;
  }
  if (lai_ && lon_) {
    parameters["latitude"] = *lai_;
    parameters["longitude"] = *lon_;
  }
  auto weak = weakSelf<VZPostSearchVC>();
  shopService_->getSearchShop(
      parameters, false,
      kit::guard(weak, [this](const std::string&,
                              const ShopList& shops) { showShops(shops, "什么都没有哦!~,去别的城市找找吧"); }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        requestFailed(error, response);
      }));
}

// Common end of both requests. The post's shop is moved or added before the emptiness test, so a
// remembered shop put into an empty answer counts as content and the empty message stays away.
void VZPostSearchVC::showShops(const ShopList& shops, const std::string& emptyText) {
  hidLoadingView(*this);
  dataArray_ = shops;
  checkSelectStore();
  tableView_->reloadData();
  if (dataArray_.empty()) {
    emptyView();
    showEmptyView(emptyText, true);
  } else {
    showEmptyView(std::string(), false);
  }
}

void VZPostSearchVC::requestFailed(const std::optional<kit::Error>& error, const json& response) {
  hidLoadingView(*this);
  auto nav = navigationController();
  // The loading message goes in any case, but the error is shown only while a picker is the
  // visible page, so a late failure does not appear over another page.
  if (nav && std::dynamic_pointer_cast<VZPostSearchVC>(nav->visibleViewController())) showNetWrokError(error, response);
}

// ---- Searching ----

void VZPostSearchVC::searchBarTextDidBeginEditing(kit::SearchBar& bar) {
  bar.setShowsCancelButton(true, true);
  if (const auto& cancel = bar.cancelButton()) {
    cancel->setTitle(std::string("取消"), kit::ControlStateNormal);
    cancel->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateNormal);
  }
}

void VZPostSearchVC::searchBarSearchButtonClicked(kit::SearchBar& bar) {
  // An empty key is refused here only. reloadSearchData passes the bar's text on as it is, so a
  // city change with nothing typed still searches.
  const std::string text = bar.text();
  if (text.empty()) {
    showErrorTip(*this, "请输入搜索内容");
    return;
  }
  resignSearchBar();
  beginSearch(text);
}

void VZPostSearchVC::searchBarCancelButtonClicked(kit::SearchBar&) {
  resignSearchBar();
}

void VZPostSearchVC::scrollViewWillBeginDragging(kit::ScrollView&) {
  resignSearchBar();
}

// Tests the member instead of calling searchBar(), so that closing the keyboard never builds a
// bar. Used before a search, on cancel, on a drag, on a row tap and on leaving.
void VZPostSearchVC::resignSearchBar() {
  if (!searchBar_) return;
  searchBar_->resignFirstResponder();
  searchBar_->setShowsCancelButton(false, true);
}

void VZPostSearchVC::beginSearch(const std::string& text) {
  search(text);
}

void VZPostSearchVC::reloadSearchData() {
  search(searchBar()->text());
}

// Searches in city_, which may be a chosen city, while the coordinates remain those of the user's
// last known location. Unlike initLoad it sends no province.
void VZPostSearchVC::search(const std::string& text) {
  json parameters = json::object();
  if (city_) parameters["city"] = *city_;
  if (auto item = VZCityParse::sharedInstance()->getItemWithCityName(city_)) {
    if (VZStringUtil::shareInstance()->isNONil(item->geo_id)) parameters["geoID"] = *item->geo_id;
  }
  parameters["search_key"] = text;
  parameters["latitude"] = vzcoordinate::text(laitude_);
  parameters["longitude"] = vzcoordinate::text(lonlatude_);
  if (isPost_) parameters["store_type"] = 0;
  showLoadingView(*this, std::string("正在搜索"));
  auto weak = weakSelf<VZPostSearchVC>();
  searchService_->searchFromService(
      parameters, false,
      VZSearchService::ShopsSuccess{kit::guard(
          weak, [this](const std::string&, const ShopList& shops) { showShops(shops, "没有搜索到店铺哦！"); })},
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        requestFailed(error, response);
      }));
}

// ---- City ----

void VZPostSearchVC::onSelectCityClick() {
  // The city page gets this picker as its delegate and answers through selectedCity.
  auto nav = VZRoutes::selectCity(1, weakSelf<VZPostSearchVC>());
  if (auto own = navigationController()) own->presentViewController(nav, true);
}

void VZPostSearchVC::selectedCity(uint64_t, const std::shared_ptr<VZHotCityItem>& item) {
  if (!item) return;
  // Requests use the full cityName, while the label shows the form from noHufName. The label is
  // set before the new search starts.
  city_ = item->cityName;
  if (leftView_) leftView_->placeLabel()->setText(item->noHufName().value_or(""));
  reloadSearchData();
}

void VZPostSearchVC::onCitySelected(const json& userInfo) {
  // The payload is checked step by step, because reading a missing key or a non-string would fail.
  // Without a usable city the old one is kept, and the search still runs.
  if (userInfo.is_object() && userInfo.contains("city") && userInfo["city"].is_string())
    city_ = userInfo["city"].get<std::string>();
  reloadSearchData();
}

// Changes the label only; city_, which the requests send, stays as it was.
void VZPostSearchVC::getUserProvinceName(const std::string&, const std::string& city) {
  if (leftView_) leftView_->placeLabel()->setText(city);
}

// ---- Location answers ----

void VZPostSearchVC::didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) {
  // Without a location nothing happens here.
  if (userLocation) getCity();
}

void VZPostSearchVC::didMALocationFailWithError(const std::optional<kit::Error>& error) {
  locationFailed(error);
}

void VZPostSearchVC::onGetUserLocationFailed(const std::optional<kit::Error>& error) {
  locationFailed(error);
}

void VZPostSearchVC::locationFailed(const std::optional<kit::Error>& error) {
  // The locating message would otherwise stay over the page.
  hidLoadingView(*this);
  if (isVisibleInItsStack()) showLocationError(error);
}

// Compares with this very object, so another picker on top does not count, whereas requestFailed
// accepts any picker. Without a navigation controller the answer is false.
bool VZPostSearchVC::isVisibleInItsStack() const {
  auto nav = navigationController();
  return nav && nav->visibleViewController().get() == this;
}

// ---- The post's shop first ----

bool VZPostSearchVC::isPostShop(const VZShopProfileItem& shop) const {
  // Both ids must be present, so a shop without an id never matches, even against the empty
  // store_id_ that an un-pick leaves.
  return store_id_ && shop.store_id && shop.storeIdText() == *store_id_;
}

// Brings the post's shop to the front by a swap, not a shift: found at index 3, it trades places
// with row 0 while rows 1 and 2 stay. If it is not in the list, the remembered shop is inserted
// instead and the list grows by one.
void VZPostSearchVC::checkSelectStore() {
  for (size_t i = 0; i < dataArray_.size(); ++i) {
    if (dataArray_[i] && isPostShop(*dataArray_[i])) {
      std::swap(dataArray_[0], dataArray_[i]);
      return;
    }
  }
  // An empty id means the user un-picked the shop, so the remembered one must not come back.
  if (!store_id_ || store_id_->empty()) return;
  if (auto remembered = GlobalDataModel::sharedInstance()->last_storeDic())
    if (auto shop = lq::modelByName<VZShopProfileItem>(*remembered)) dataArray_.insert(dataArray_.begin(), shop);
}

void VZPostSearchVC::clearStoreName() {
  auto session = GlobalDataModel::sharedInstance();
  session->setLast_storeDic(nullptr);
  // Archiving comes after the reset, so the stored session no longer holds the shop either.
  session->archive();
}

// ---- Rows ----

int64_t VZPostSearchVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZPostSearchVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                          const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZShopTableCell>(table, "cells", kit::TableViewCellStyle::Subtitle);
  cell->setIsRecommend(true);
  // The table must get a cell in any case, so a row out of range or a null shop returns one
  // without new data.
  if (!vzindex::within(dataArray_, ip.row) || !dataArray_[ip.row]) return cell;
  const auto& shop = dataArray_[ip.row];
  cell->setCellData(shop);
  const bool picked = isPostShop(*shop);
  // Both images are set for every row, because a reused cell still carries the state of its former
  // row. The tick and the arrow exclude each other.
  cell->okImageView()->setHidden(!picked);
  cell->arrowImageView()->setHidden(picked);
  return cell;
}

std::optional<double> VZPostSearchVC::heightForHeaderInSection(kit::TableView&, int64_t) {
  return 44.0;
}

std::optional<double> VZPostSearchVC::heightForFooterInSection(kit::TableView&, int64_t) {
  return 0.01;
}

std::shared_ptr<kit::View> VZPostSearchVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  // Kept between calls, so that a table reload gives back the same header with the same search bar
  // in it.
  if (!searchHeader_) {
    searchHeader_ = vzview::filled({0, 0, view()->bounds().size.width, 44}, colorWithHex(0xF0F0F0));
    searchHeader_->addSubview(searchBar());
  }
  return searchHeader_;
}

// Tapping a shop other than the post's reports it and closes the page; tapping the ticked one
// un-picks it and stays. Only the first case tells the delegate at once, the second waits for
// goBack.
void VZPostSearchVC::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  resignSearchBar();
  if (!vzindex::within(dataArray_, ip.row) || !dataArray_[ip.row]) return;
  currentIndex_ = ip.row;
  auto shop = dataArray_[ip.row];
  if (!isPostShop(*shop)) {
    if (auto d = delegate()) d->onTableViewCellSelected(shop);
    store_item_ = shop;
    auto weak = weakSelf<VZPostSearchVC>();
    auto nav = navigationController();
    // Runs after the dismissal, so the reordering is not seen. The page may be gone by then, hence
    // the lock, and the list may have been replaced, hence the index check: with index 5 in a list
    // of 3, nothing is swapped.
    auto done = [weak] {
      auto page = weak.lock();
      if (!page) return;
      const auto index = static_cast<size_t>(page->currentIndex_);
      if (index < page->dataArray_.size()) std::swap(page->dataArray_[0], page->dataArray_[index]);
      page->tableView_->reloadData();
      // With a top inset of 64 the offset is -64, which puts the first row just below the bar.
      page->tableView_->setContentOffset({0, -page->tableView_->contentInset().top}, false);
    };
    if (nav)
      nav->dismissViewControllerAnimated(true, done);
    else
      dismissViewControllerAnimated(true, done);
    return;
  }
  store_item_.reset();
  // Set to an empty string rather than to no value; checkSelectStore treats both as no shop.
  store_id_ = std::string();
  unpicked_ = true;
  clearStoreName();
  // Only the tapped row can have carried the tick, so reloading it is enough.
  table.reloadRowsAtIndexPaths({ip}, kit::TableViewRowAnimation::Automatic);
}

void VZPostSearchVC::goBack() {
  resignSearchBar();
  // Only an un-pick on this showing changes the post's shop; otherwise it keeps the one it had.
  if (unpicked_) {
    // store_item_ was reset by the un-pick, so the delegate gets null, its sign for a post without
    // a shop.
    if (auto d = delegate()) d->onTableViewCellSelected(store_item_);
  }
  if (auto nav = navigationController())
    nav->dismissViewControllerAnimated(true);
  else
    dismissViewControllerAnimated(true);
}
