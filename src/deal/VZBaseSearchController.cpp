/*
 * Holds the search conditions of a list page and reloads it when one changes. A search bar inside
 * the navigation bar supplies searchText_, and a strip of tabs supplies district_ and sortType_.
 * The city data arrives through a callback that fills dataArray_[0], from which the strip reads
 * its district rows. createModel has to run before that callback, because it creates this first
 * entry.
 */
#include "deal/VZBaseSearchController.h"

#include "foundation/values/VZCoordinateText.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/TextField.h"
#include "kit/location/Location.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "search/bar/VZSearchBarLook.h"
#include "service/location/VZLocationModel.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/search/VZSelectionView.h"

namespace {

// Sits at index 0 of the district list, where chooseAtSection takes it to mean no district.
constexpr const char* kWholeCity = "全城";
constexpr int32_t kGroupDealSearch = 5;

}  // namespace

void VZBaseSearchController::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseGroupTableVC::initWithNibName(nibName, bundle);
  createModel();
}

void VZBaseSearchController::createModel() {
  // A second call must not replace loaded districts with the single whole-city row.
  if (modelCreated_) return;
  modelCreated_ = true;
  dataArray_ = {{kWholeCity}};
  districtDataArray_.clear();
}

void VZBaseSearchController::viewDidLoad() {
  VZBaseGroupTableVC::viewDidLoad();
  const auto gdm = GlobalDataModel::sharedInstance();
  locationCity_ = VZStringUtil::getCityNameWithOutSuffix(gdm->last_location_city());
  selectCity_ = VZStringUtil::getCityNameWithOutSuffix(gdm->user_selected_city());
  // The position only from a fix: without one no coordinate is sent.
  if (const auto& fix = VZLocationModel::shareIntance()->userLocation()) {
    latitude_ = vzcoordinate::text(fix->coordinate().latitude);
    longitude_ = vzcoordinate::text(fix->coordinate().longitude);
  }
  // The callback writes to dataArray_ and not to the strip, so it may run before or after headV_
  // exists.
  reloadJsonData();
  createSearchHeader();
  // The same value that didSelectSection sets for tab 1, the tab marked as current below.
  sortType_ = 5;
  const double top = vzsystem::isSystem7OrLater() ? 64 : 44;
  std::vector<std::string> titles = {kWholeCity, "推荐", "销量"};
  // The distance tab goes before the price tab, which therefore has index 4 with it and 3 without
  // it. didSelectSection tells the two cases apart by the number of titles.
  if (isLocatedCity()) titles.push_back("距离");
  titles.push_back("价格");
  headV_ = kit::make<VZSelectionView>();
  headV_->initWithFrame({0, top, view()->bounds().width(), 40}, titles, weakSelf<VZBaseSearchController>(),
                        weakSelf<VZBaseSearchController>());
  headV_->setMSuperView(view());
  headV_->setCurrentExtendSection(1);
  view()->addSubview(headV_);
}

void VZBaseSearchController::viewWillAppear(bool animated) {
  VZBaseGroupTableVC::viewWillAppear(animated);
  if (searchBar_ && VZStringUtil::shareInstance()->isNONil(searchText_)) searchBar_->setText(*searchText_);
  // Undoes the hiding in viewWillDisappear when the page comes back.
  if (topView_) topView_->setHidden(false);
}

void VZBaseSearchController::viewWillDisappear(bool animated) {
  VZBaseGroupTableVC::viewWillDisappear(animated);
  // topView_ is a subview of the navigation bar and not of this page's view, so it would otherwise
  // stay visible over the next page's bar.
  if (topView_) topView_->setHidden(true);
}

void VZBaseSearchController::reloadJsonData() {
  // Emptied first because the callback appends. If parsing fails, nothing more happens and the
  // district list keeps its present rows.
  allCityData().clear();
  auto weak = weakSelf<VZBaseSearchController>();
  VZCityParse::sharedInstance()->parseDataSuccess(
      [weak](const VZCityParse::CityList& cities) {
        auto self = weak.lock();
        if (!self) return;
        auto& all = self->allCityData();
        all.insert(all.end(), cities.begin(), cities.end());
        GlobalDataModel::sharedInstance()->setIsLoadCityData(true);
        self->getUserDistrict();
      },
      [] {});
}

void VZBaseSearchController::getUserDistrict() {
  const auto selected = GlobalDataModel::sharedInstance()->user_selected_city();
  // Matches by prefix, since the selected name may lack the suffix: "北京" finds "北京市". The loop
  // does not stop at a match, so the last one wins; without a match hotCityItem_ keeps its value.
  if (selected && !selected->empty())
    for (const auto& city : allCityData())
      if (city && city->cityName && city->cityName->starts_with(*selected)) hotCityItem_ = city;
  // assign drops the old districts, so repeated calls do not pile up rows.
  districtDataArray_.assign({kWholeCity});
  if (hotCityItem_)
    districtDataArray_.insert(districtDataArray_.end(), hotCityItem_->districtArray.begin(),
                              hotCityItem_->districtArray.end());
  dataArray_[0] = districtDataArray_;
}

void VZBaseSearchController::createSearchHeader() {
  const bool eightOrLater = kit::Device::current().systemVersionNumber() >= 8;
  const double left = eightOrLater ? 45 : 35, right = eightOrLater ? 14 : 4;
  auto nav = navigationController();
  const double barWidth = nav ? nav->navigationBar()->bounds().width() : view()->bounds().width();
  // On a 320-point bar from system 8 on, the container is 275 wide and the search bar 261. Without
  // a navigation controller the view's width is used and the container is not attached to a bar.
  topView_ = vzview::filled({left, 0, barWidth - left, 44}, kit::Color::clearColor());
  if (nav) nav->navigationBar()->addSubview(topView_);
  if (!searchBar_) {
    const double width = topView_->bounds().width() - right;
    searchBar_ = vzsearchbar::make({0, 0, width, 44}, weakSelf<VZBaseSearchController>(), "搜索团购", true);
    searchBar_->setBarTintColor(kit::Color::clearColor());
    auto field = searchBar_->searchField();
    field->setFrame({-5, 8, width, 28});
    // Keeps the return key usable while the field is empty.
    field->setEnablesReturnKeyAutomatically(false);
    searchBar_->setImage(kit::Image::imageNamed("clear_x@2x"), kit::SearchBarIcon::Clear, kit::ControlStateNormal);
  }
  topView_->addSubview(searchBar_);
}

// Used after a changed keyword or district; the sort tabs call loadData directly.
void VZBaseSearchController::startRefresh() {
  benginLoadData();
}

bool VZBaseSearchController::searchBarShouldBeginEditing(kit::SearchBar& bar) {
  auto page = VZRoutes::searchTextPage(weakSelf<VZBaseSearchController>(), bar.text(), kGroupDealSearch, true);
  // Remembers the keyword in force before the search page opens, for textSearchWithKeyword to
  // compare with.
  last_key_ = searchText_;
  if (auto nav = navigationController()) nav->presentViewController(VZRoutes::navigationController(page), false);
  // Refuses editing in this bar, because the text is typed on the page presented above.
  return false;
}

void VZBaseSearchController::textSearchWithKeyword(const std::string& keyword) {
  searchText_ = keyword;
  if (searchBar_) {
    searchBar_->setText(keyword);
    searchBar_->setHidden(false);
  }
  // Submitting the same keyword again updates the bar but does not reload the list.
  if (last_key_ != searchText_) startRefresh();
}

int64_t VZBaseSearchController::numberOfRowsInSection(VZSelectionView&, int64_t section) {
  // Only the district tab has rows; the other tabs report zero.
  return section == 0 && !dataArray_.empty() ? static_cast<int64_t>(dataArray_[0].size()) : 0;
}

std::string VZBaseSearchController::titleInSection(VZSelectionView&, int64_t section, int64_t index) {
  // Both indexes are checked, and one out of range gives an empty title.
  if (!vzindex::within(dataArray_, section)) return {};
  const auto& rows = dataArray_[static_cast<size_t>(section)];
  return vzindex::within(rows, index) ? rows[static_cast<size_t>(index)] : std::string();
}

kit::ImagePtr VZBaseSearchController::imageForTitleIndex(VZSelectionView& view, int64_t index, unsigned state) {
  if (index == 0) {
    if (state == kit::ControlStateNormal) return kit::Image::imageNamed("3tagStoreGrayDrop@2x");
    if (state == kit::ControlStateSelected) return kit::Image::imageNamed("3tagStoreRedDrop@2x");
    return nullptr;
  }
  // The price tab is the last one: index 4 of five titles, 3 of four. It gets the same image in
  // each state, unlike the district tab.
  const int64_t priceTab = static_cast<int64_t>(view.titlesArray().size()) - 1;
  return index == priceTab ? kit::Image::imageNamed("price_no@2x") : nullptr;
}

int64_t VZBaseSearchController::defaultShowSection(VZSelectionView&, int64_t) {
  return 0;
}

void VZBaseSearchController::didSelectSection(VZSelectionView& view, int64_t section, kit::Button&) {
  if (section == 0) return;  // the district tab opens its list
  // Tab 3 means distance with five titles, giving sort type 0, but price with four. For the price
  // tab the sort type is whatever mode the strip reports at that moment.
  const bool five = view.titlesArray().size() == 5;
  if (section == 1)
    sortType_ = 5;
  else if (section == 2)
    sortType_ = 2;
  else if (five && section == 3)
    sortType_ = 0;
  else if (section == (five ? 4 : 3))
    sortType_ = view.priceMode();
  loadData();
}

bool VZBaseSearchController::chooseAtSection(VZSelectionView&, int64_t section, int64_t index) {
  if (section == 0) {
    // Row 0 clears the district filter; another row stores its title with the suffix taken off.
    if (index == 0)
      district_.reset();
    else
      district_ = VZStringUtil::getCityNameWithOutSuffix(titleInSection(*headV_, 0, index));
  }
  // Runs for each choice, even when the same district is picked again.
  startRefresh();
  return true;
}
