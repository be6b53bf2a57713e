/*
 * Loads the goods list page, turns its conditions into requests and opens the goods that is
 * tapped. The conditions live in members that getParames() reads, and request() sends both first
 * and further pages and passes the answers to the feed view. The mode, filtertype_, has to be set
 * before the view loads, because the search service, the top bar and the card type are chosen from
 * it during loading. The banner comes over the user service, independently of the goods. Callbacks
 * are tied to a weak reference to the page, and the destructor cancels both services.
 */
#include "goods/VZSearchOrderVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZCoordinateText.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZPlainView.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/location/Location.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/Convert.h"
#include "lq/images/WebImageViews.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "lq/views/WaterfallGridView.h"
#include "search/VZSearchService.h"
#include "service/VZAnswer.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZImageItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZExtendSegmentView.h"
#include "ui/lists/VZCompoundListView.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZFeedRoutes.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/search/VZPopFilterView.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

// Together with the 37 of kSegmentBarHeight this gives the 101 points by which the list's content
// is kept below the bars.
constexpr double kNavigationBottom = 64;
constexpr double kBannerHeight = 50;
constexpr int kToStoreOrHomeCards = 7, kStoreGoodsCards = 4;

// An absent id stays absent, so the goods page can tell it from an id of 0.
std::optional<std::string> idText(const std::optional<int64_t>& id) {
  return id ? std::optional<std::string>(std::to_string(*id)) : std::nullopt;
}

// The analytics page names of the three modes, entering and leaving.
const char* pageName(int64_t filtertype, bool entering) {
  // The default covers keyword search (3) and also 0, the value before a mode is set.
  switch (filtertype) {
    case 1:
      return entering ? "进入到店款型页面" : "离开到店款型页面";
    case 2:
      return entering ? "进入上门款型页面" : "离开上门款型页面";
    default:
      return entering ? "进入搜索款型页面" : "离开搜索款型页面";
  }
}

}  // namespace

// The panel's observer is cleared first, so that a panel which something else still holds cannot
// call into a destroyed page. The services are null if the page was never loaded, hence the
// checks.
VZSearchOrderVC::~VZSearchOrderVC() {
  if (filterView_) {
    filterView_->setSelectionObserver(nullptr);
    filterView_->removeFromSuperview();
  }
  if (searchService_) searchService_->cancel();
  if (userService_) userService_->cancel();
}

void VZSearchOrderVC::createModel() {
  activityArray_.clear();
  searchService_ = kit::make<VZSearchService>();
  searchService_->init();
  // The mode is read once here; changing filtertype_ afterwards does not reach the service.
  if (isAtHome()) searchService_->setIsToHome(true);
  userService_ = kit::make<VZUserService>();
  userService_->init();
}

// The order matters. createModel() has to run before anything sends a request, and the sort, the
// cities and the position must be in place before setupFeedView(), which already asks for the
// first page with them.
void VZSearchOrderVC::viewDidLoad() {
  VZBaseSearchCtl::viewDidLoad();
  createModel();
  styleType_ = kByRecommendation;
  auto gdm = GlobalDataModel::sharedInstance();
  city_ = VZStringUtil::getCityNameWithOutSuffix(gdm->user_selected_city());
  locationCity_ = VZStringUtil::getCityNameWithOutSuffix(gdm->last_location_city());
  // The user's position only from a location fix: without one no position is sent at all.
  if (const auto& fix = VZLocationModel::shareIntance()->userLocation()) {
    latitude_ = vzcoordinate::text(fix->coordinate().latitude);
    longitude_ = vzcoordinate::text(fix->coordinate().longitude);
  }
  setupTopView();
  reloadJsonData();
  getbannerInfo();
  setupFeedView();
  setupHeaderView();
  getActivityData();
  getBusinessAreaListWithCity(city_);
}

// At home the host page has its own bar, so this one is only hidden. Otherwise the search bar
// gives up 42 points of width for the filter button; each call would take another 42, so this runs
// once per page.
void VZSearchOrderVC::setupTopView() {
  if (isAtHome()) {
    if (topView()) topView()->setHidden(true);
    return;
  }
  const auto& bar = searchBar();
  bar->setPlaceholder("搜索款式");
  auto frame = bar->frame();
  frame.size.width -= 42;
  bar->setFrame(frame);
  bar->setText(searchText().value_or(""));
  if (topView()) topView()->addSubview(filterButton());
}

void VZSearchOrderVC::reloadJsonData() {
  loadCityData();
  GlobalDataModel::sharedInstance()->setIsLoadCityData(true);
}

// Repeats the hiding at each appearance, so that bars shown in the meantime do not reappear in the
// at-home mode. In the other modes the current keyword is put back into the search bar, unless
// there is none.
void VZSearchOrderVC::viewWillAppear(bool animated) {
  VZBaseSearchCtl::viewWillAppear(animated);
  if (isAtHome()) {
    if (topView()) topView()->setHidden(true);
    if (searchBar()) searchBar()->setHidden(true);
    if (filterButton_) filterButton_->setHidden(true);
  } else if (VZStringUtil::shareInstance()->isNONil(searchText()) && searchBar()) {
    searchBar()->setText(*searchText());
  }
}

VZBaseVC::PageAppearance VZSearchOrderVC::pageAppearance() const {
  return {pageName(filtertype_, true), pageName(filtertype_, false)};
}

// Creates the list once and starts the first load; a second call returns at once.
void VZSearchOrderVC::setupFeedView() {
  if (feedView_) return;
  const double width = view()->bounds().size.width;
  const bool seven = vzsystem::isSystem7OrLater();
  // From system 7 on the list takes the full screen height and runs beneath the bars, with 64 + 37
  // = 101 points of top inset holding its content clear of them. Before that the list is 37 points
  // shorter than the view and its inset covers only the segment bar.
  const kit::Rect frame = seven ? kit::Rect{0, 0, width, kit::Screen::main().bounds().size.height}
                                : kit::Rect{0, 0, width, view()->bounds().size.height - kSegmentBarHeight};
  // At-shop and at-home goods share one kind of card (7); keyword search uses the other (4).
  const int type = filtertype_ == 1 || isAtHome() ? kToStoreOrHomeCards : kStoreGoodsCards;
  feedView_ = VZRoutes::feedList(type, frame, true, true, true);
  const auto& grid = feedView_->collectionView();
  if (seven) {
    grid->setContentInset({kNavigationBottom + kSegmentBarHeight, 0, 30, 0});
    feedView_->liftHeader(kNavigationBottom);
  } else {
    grid->setContentInset({kSegmentBarHeight, 0, 0, 0});
  }
  feedView_->setDelegate(weakSelf<VZSearchOrderVC>());
  feedView_->setIsSearch(true);
  feedView_->listView()->setBackgroundColor(kit::Color::clearColor());
  view()->addSubview(feedView_->listView());
  feedView_->setTopOriginY(-(kNavigationBottom + kSegmentBarHeight));
  // Shown before the load starts, because request() takes it down again on each outcome of a first
  // page, including the immediate one without a network.
  showLoadingView(*this, std::string("加载中"), true);
  onFeedViewLoadData();
}

void VZSearchOrderVC::onFeedViewLoadData() {
  request(false);
}

void VZSearchOrderVC::onFeedViewLoadMoreData() {
  request(true);
}

// The single path for first and further pages. Whatever the outcome, the matching indicator has to
// be ended: the header for a first page, the footer for a further one.
void VZSearchOrderVC::request(bool loadMore) {
  if (!feedView_) return;
  const json parameters = getParames();
  if (!checkNetWork() || parameters.empty()) {
    // Without a network (or, sorting by distance with nothing else to say, without anything to
    // ask) nothing is sent and the refresh ends; the list keeps what it shows.
    if (!checkNetWork()) showNoNetTip();
    if (!loadMore) hidLoadingView(*this);
    if (loadMore && feedView_->footer()) feedView_->footer()->endRefreshing();
    if (!loadMore && feedView_->header()) feedView_->header()->endRefreshing();
    return;
  }
  auto weak = weakSelf<VZSearchOrderVC>();
  // Both callbacks use the bare this, so they go through kit::guard with the weak reference;
  // without it an answer after the page is gone would touch freed memory.
  searchService_->getSearchStyle(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZSearchService::GoodsList& goods) {
                   const VZFeedList::Items items(goods.begin(), goods.end());
                   // A further page is added and leaves the scroll position alone. A first page
                   // replaces the list and scrolls to the top, by making the one-point corner of
                   // the content visible.
                   if (loadMore) {
                     feedView_->didLoadMoreDataFinish(items);
                     return;
                   }
                   feedView_->didLoadDataFinish(items, true);
                   feedView_->collectionView()->scrollRectToVisible({0, 0, 1, 1}, true);
                   // Takes away the notice that failed() puts up for an address outside the
                   // service area; only the at-home mode shows it.
                   if (isAtHome()) showEmptyView(std::nullopt, false);
                   hidLoadingView(*this);
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        failed(loadMore, error, response);
      }));
}

// Ends the list's loading state first and then decides what the user is told. An ordinary failure
// keeps the goods already shown.
void VZSearchOrderVC::failed(bool loadMore, const std::optional<kit::Error>& error, const json& response) {
  if (loadMore)
    feedView_->didLoadMoreDataFail();
  else
    feedView_->didLoadDataFail();
  // A service address no shop comes to: no styles, and the service's word for it in their place.
  if (isAtHome() && error && error->code == kOutsideServiceArea) {
    feedView_->clearData();
    showEmptyView(vzanswer::memberText(response, "message"), true);
  }
  // Only a goods list that is the visible screen speaks: not one covered by another screen, nor
  // the at-home list inside its host page.
  auto nav = navigationController();
  if (nav && dynamic_cast<VZSearchOrderVC*>(nav->visibleViewController().get())) showNetWrokError(error, response);
  if (!loadMore) hidLoadingView(*this);
}

void VZSearchOrderVC::didSelectCell(VZFeedView&, lq::WaterfallGridCell&, int64_t index) {
  // The list may have changed since the cell was drawn, so the index is checked, and items that
  // are not goods are ignored.
  const auto& items = feedView_->dataArray();
  if (!vzindex::within(items, index)) return;
  auto goods = std::dynamic_pointer_cast<VZSubscribeListItem>(items[static_cast<size_t>(index)]);
  if (!goods) return;
  auto page = kit::make<VZOrderGoodsDetailVC>();
  page->initWithShowBackButton(true);
  page->setAffirExtinfo(affirExtinfo_);
  page->setGoodsID(idText(goods->goods_id));
  page->setStoreID(idText(goods->store_id));
  // The goods page gets 1 for an at-shop order, 2 for at-home and 0 from a keyword search, where
  // the kind of service is still open.
  page->setOrderType(filtertype_ == 1 ? 1 : isAtHome() ? 2 : 0);
  last_key_ = searchText();
  pushVC(page);
}

// Returning false keeps the bar itself from ever taking the keyboard. An open drop-down is closed
// first so that it is not left standing behind the input page.
bool VZSearchOrderVC::searchBarShouldBeginEditing(kit::SearchBar& bar) {
  if (headerV_) headerV_->closeCurrentExtendViewAfterDataSourceChange();
  auto input = VZRoutes::searchTextPage(weakSelf<VZSearchOrderVC>(), bar.text(), 4, true);
  // Remembers the keyword the list stands for; textSearchWithKeyword() compares the new one with
  // it.
  last_key_ = searchText();
  if (auto nav = navigationController()) nav->presentViewController(VZRoutes::navigationController(input), false);
  return false;
}

void VZSearchOrderVC::textSearchWithKeyword(const std::string& keyword) {
  setSearchText(keyword);
  if (searchBar()) searchBar()->setText(keyword);
  // Only a changed keyword reloads. If the input opened with "red" and returns "red", the list
  // stays as it is; "blue" asks for the first page.
  if (last_key_ != searchText()) onFeedViewLoadData();
  if (searchBar()) searchBar()->setHidden(false);
}

void VZSearchOrderVC::getbannerInfo() {
  auto weak = weakSelf<VZSearchOrderVC>();
  userService_->getDoNailBannerPort(
      nullptr,
      kit::guard(weak,
                 [this](const std::string&, const json& content) {
                   // Content that is no object is replaced by a null value, because value() throws
                   // on anything else. The link is stored before the banner is added, so a tap
                   // finds it ready.
                   webUrlStr_ = lq::convert::textOf(content.is_object() ? content.value("url", json()) : json());
                   const auto imageId =
                       lq::convert::textOf(content.is_object() ? content.value("image_id", json()) : json());
                   if (VZStringUtil::shareInstance()->isNONil(imageId))
                     addNailBanner(*imageId);
                   else
                     hideDoNailBanner();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>&, const json&) { hideDoNailBanner(); }));
}

void VZSearchOrderVC::addNailBanner(const std::string& imageId) {
  // The banner is the list's header view, so without a list there is nowhere to put it.
  if (!feedView_) return;
  // The list's top inset already keeps its content below the bars, so the banner's box is the
  // banner alone: with room for the bars inside it as well, the banner stood a bar's height and
  // more below the sort bar.
  const double height = vzsystem::isSystem7OrLater() ? kBannerHeight : 0;
  auto container = vzview::filled({0, 0, view()->bounds().size.width, height}, colorWithHex(0xF2F2F2));
  // The tag is how hideDoNailBanner() recognises this container.
  container->setTag(kBannerTag);
  container->setUserInteractionEnabled(true);
  doNailBannerImageView_ = kit::make<kit::ImageView>();
  doNailBannerImageView_->initWithFrame(
      {0, height - kBannerHeight, kit::Screen::main().bounds().size.width, kBannerHeight});
  doNailBannerImageView_->setBackgroundColor(kit::Color::clearColor());
  doNailBannerImageView_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this,
                      kit::guard(weakSelf<VZSearchOrderVC>(), [this](kit::GestureRecognizer&) { bannerTapAction(); }));
  doNailBannerImageView_->addGestureRecognizer(tap);
  container->addSubview(doNailBannerImageView_);
  feedView_->collectionView()->setHeaderView(container);
  // The address is the base, the id and a fixed ending: id "abc" is loaded as "abc_640_100" under
  // the image base address.
  lq::setImageWithURL(doNailBannerImageView_, imageBaseAddress() + imageId + "_640_100", nullptr);
}

void VZSearchOrderVC::hideDoNailBanner() {
  if (!feedView_) return;
  const auto& grid = feedView_->collectionView();
  // Only a header carrying the banner's tag is removed, so another header view stays. The search
  // by tag then catches a container still in the view tree, and calling this with no banner does
  // no harm.
  if (grid->headerView() && grid->headerView()->tag() == kBannerTag) grid->setHeaderView(nullptr);
  if (auto banner = view()->viewWithTag(kBannerTag)) banner->removeFromSuperview();
  doNailBannerImageView_.reset();
}

void VZSearchOrderVC::bannerTapAction() {
  auto page = VZRoutes::webPage(VZRoutes::WebPageOptions{.url = webUrlStr_, .showShare = true, .isPresent = true});
  last_key_ = searchText();
  // Presented from the root tab bar controller and not from this page, which at home is only a
  // part of its host page. Without a root nothing opens.
  if (auto root = VZRoutes::rootTabBarController())
    root->presentViewController(VZRoutes::navigationController(page), true, nullptr);
}
