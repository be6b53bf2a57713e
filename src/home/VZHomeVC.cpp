/*
 * Drives the home screen, a four-section list: an entry cell under a banner carousel, two blocks
 * of activities, and goods led by a time row. A refresh starts separate requests for goods,
 * banners, activities and theme ids; their answers land in the member arrays or the theme manager
 * and reach the screen by reloadData, or directly in the carousel's case. Once the requests are
 * out, the goods answer is the one that ends the pull-to-refresh state. createModel has to run
 * before the loaders, which use the services unchecked. Counts, cells, sizes and insets are keyed
 * by section number and must change together.
 */
#include "home/VZHomeVC.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/values/VZCoordinateText.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "home/VZGoodsListCell.h"
#include "home/VZHomeFiveEntryCell.h"
#include "home/VZIndexActiveCell.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "search/VZSearchService.h"
#include "service/VZAnswer.h"
#include "service/VZHomeService.h"
#include "service/VZServices.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZActivityItem.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "service/session/VZThemeManager.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/goods/VZHomeGoodsListTimeCell.h"
#include "ui/lists/VZPlazaCycleView.h"
#include "ui/location/VZStoreLeftView.h"
#include "ui/search/VZBaseSearchHeaderView.h"
#include "umeng/MobClick.h"

namespace {

kit::Size screenSize() {
  return kit::Screen::main().bounds().size;
}

// The width as the number prints: 375, not 375.0.
nlohmann::json screenWidthValue() {
  const double width = screenSize().width;
  if (width == std::floor(width)) return static_cast<int64_t>(width);
  return width;
}

}  // namespace

VZHomeVC::~VZHomeVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZHomeVC::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseVC::initWithNibName(nibName, bundle);
  addNotifiction();
}

void VZHomeVC::addNotifiction() {
  auto& center = kit::NotificationCenter::defaultCenter();
  // Clearing first keeps a repeated call from subscribing twice, which would run each handler
  // twice per notification.
  center.removeObserver(this);
  // The handlers capture a bare this, so they depend on kit::guard and the weak reference to be
  // skipped once the screen is gone.
  auto weak = weakSelf<VZHomeVC>();
  center.addObserver(this, "GuideCompleteSuccessNotificationName",
                     kit::guard(weak, [this](const kit::Notification&) { endGuide(); }));
  center.addObserver(this, "UserBindingMobilePhoneSuccessName",
                     kit::guard(weak, [this](const kit::Notification&) { checkUserBindStatus(); }));
  center.addObserver(this, vzsession::kLoginSuccess,
                     kit::guard(weak, [this](const kit::Notification&) { checkUserBindStatus(); }));
  center.addObserver(this, "AppBecomeActiveSuccessNotificationName",
                     kit::guard(weak, [this](const kit::Notification&) { onAppBecomeActive(); }));
}

void VZHomeVC::createModel() {
  vzservices::madeOnce(searchService_);
  vzservices::madeOnce(homeService_);
  if (!userService()) {
    auto service = kit::make<VZUserService>();
    service->init();
    setUserService(service);
  }
  // Capacity hints, not limits: the second array takes whatever follows the first three activities
  // and may outgrow 4.
  dataOfactivitySecondArray_.reserve(3);
  dataOfactivityThreeArray_.reserve(4);
}

void VZHomeVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createSearchView();
  createCityView();
  createServiceButton();
  checkTagJsonFile();

  auto session = gdm() ? gdm() : GlobalDataModel::sharedInstance();
  if (session->isCompleteUserGuide()) {
    // The overlay isn't kept in a member: the window and its timed step hold it after this block,
    // and it refers back to this screen weakly as its delegate.
    auto overlay = kit::make<VZHomeStartAdView>();
    overlay->initWithFrame(kit::Screen::main().bounds());
    overlay->setDelegate(weakSelf<VZHomeVC>());
    overlay->showAdView();
  }

  const kit::Size screen = screenSize();
  doubleLayout_ = kit::make<lq::WaterfallLayout>();
  doubleLayout_->setDelegate(weakSelf<VZHomeVC>());
  homeCollectionView_ = kit::make<kit::CollectionView>();
  homeCollectionView_->initWithFrame({0, 0, screen.width, screen.height}, doubleLayout_);
  homeCollectionView_->setBackgroundColor(kit::Color::clearColor());
  homeCollectionView_->setDelegate(weakSelf<VZHomeVC>());
  homeCollectionView_->setDataSource(weakSelf<VZHomeVC>());
  homeCollectionView_->setShowsHorizontalScrollIndicator(false);
  homeCollectionView_->setShowsVerticalScrollIndicator(false);
  homeCollectionView_->setAlwaysBounceHorizontal(false);
  homeCollectionView_->setContentInset({64, 0, 0, 0});

  homeCollectionView_->registerClassForSupplementaryViewOfKind<kit::CollectionReusableView>(
      kit::kCollectionElementKindSectionHeader, kHeaderId);
  // cellForItemAtIndexPath uses the dequeued cells after a cast it doesn't check, so each
  // identifier must stay paired with the class it is cast to there.
  homeCollectionView_->registerClass<VZHomeFiveEntryCell>(kFiveEntryCellId);
  homeCollectionView_->registerClass<VZIndexActiveCell>(kActivityCellId);
  homeCollectionView_->registerClass<VZHomeGoodsListTimeCell>(kTimeCellId);
  homeCollectionView_->registerClass<VZGoodsListCell>(kGoodsCellId);

  auto weak = weakSelf<VZHomeVC>();
  refreshHeader_ = lq::RefreshHeader::attachTo(homeCollectionView_, kit::guard(weak, [this] { refreshData(); }));
  refreshFooter_ =
      lq::RefreshFooter::attachTo(homeCollectionView_, kit::guard(weak, [this] { loadGoodsDataWith(true); }));

  view()->addSubview(homeCollectionView_);
  refreshHeader_->beginRefreshing();
  setUpIMDelegates();
}

void VZHomeVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入首页预约页面");
  showNavigationBarViews(true);
  navigationItem()->setLeftBarButtonItem(nullptr);
  VZRoutes::hidesTabBar(false, true);
  checkUserBindStatus();
  VZOrderTypeInfoObject::defaultOrderObject()->reSetInfo();
}

void VZHomeVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开首页预约页面");
  showNavigationBarViews(false);
  if (searchService_) searchService_->cancel();
  if (homeService_) homeService_->cancel();
  if (userService()) userService()->cancel();
}

void VZHomeVC::showNavigationBarViews(bool show) {
  if (leftView_) leftView_->setHidden(!show);
  if (searchHeaderView_) searchHeaderView_->setHidden(!show);
  if (serviceBtn_) serviceBtn_->setHidden(!show);
}

void VZHomeVC::endGuide() {
  auto session = gdm() ? gdm() : GlobalDataModel::sharedInstance();
  if (session->user_selected_city()) {
    if (leftView_) leftView_->setCityName(*session->user_selected_city());
  } else {
    showSelectCityController(false);
  }
}

void VZHomeVC::endHeaderRefreshing() {
  if (refreshHeader_) refreshHeader_->endRefreshing();
}

void VZHomeVC::endFooterRefreshing() {
  if (refreshFooter_) refreshFooter_->endRefreshing();
}

void VZHomeVC::refreshData() {
  // Both early exits must end the header themselves, because no request has been sent whose answer
  // would do it.
  if (!checkNetWork()) {
    showNoNetTip();
    endHeaderRefreshing();
    return;
  }
  // Nothing is requested until the city view exists and its name passes isNONil; what the list
  // already shows stays.
  if (!leftView_ || !VZStringUtil::shareInstance()->isNONil(leftView_->cityName())) {
    endHeaderRefreshing();
    return;
  }
  loadGoodsDataWith(false);
  loadCircleImageData();
  loadHomeActivityData();
  loadConfigFile();
}

nlohmann::json VZHomeVC::getParames() const {
  nlohmann::json parameters{{"city", "北京"}, {"fromid", "index"}, {"order", "recommend*desc"}};
  if (auto location = VZLocationModel::shareIntance()->userLocation()) {
    parameters["latitude"] = vzcoordinate::text(location->coordinate().latitude);
    parameters["longitude"] = vzcoordinate::text(location->coordinate().longitude);
  }
  return parameters;
}

void VZHomeVC::loadGoodsDataWith(bool loadMore) {
  // A refresh has had its network check in refreshData, so just paging needs one here, and it ends
  // the footer instead of the header.
  if (loadMore && !checkNetWork()) {
    showNoNetTip();
    endFooterRefreshing();
    return;
  }
  // The blocks hold the screen weakly: a request still on its way when the screen goes keeps it
  // from nothing.
  auto weak = weakSelf<VZHomeVC>();
  searchService_->getSearchStyle(
      getParames(), loadMore,
      [weak, loadMore](const std::string&, const GoodsList& page) {
        auto me = weak.lock();
        if (!me) return;
        for (const auto& goods : page) {
          // Skipping here concerns only the picture address: an entry without goods info or images
          // still stays in the page and gets its row.
          if (!goods || !goods->goods_info || goods->goods_info->image_info_list.empty()) continue;
          const auto& first = goods->goods_info->image_info_list.front();
          if (!first) continue;
          // The goods are shared objects, so the address written here goes into the list with
          // them. A missing height or width is passed as 0.
          first->imageUrl = first->getImageUrlWithImageHeight(static_cast<double>(first->height.value_or(0)),
                                                              static_cast<double>(first->width.value_or(0)));
        }
        if (loadMore) {
          // An empty page marks the end of the results. The list is left alone, and a later
          // refresh resets the footer so that paging can start again.
          if (page.empty()) {
            if (me->refreshFooter_) me->refreshFooter_->endRefreshingWithNoMoreData();
          } else {
            me->dataOfGoodsListArray_.insert(me->dataOfGoodsListArray_.end(), page.begin(), page.end());
            me->homeCollectionView_->reloadData();
            me->endFooterRefreshing();
          }
        } else {
          if (me->refreshFooter_) me->refreshFooter_->resetNoMoreData();
          // Saved under the time cell's own key ahead of the reload, because the reload leads to
          // updateTime on that cell.
          kit::UserDefaults::standard().setDouble(VZHomeGoodsListTimeCell::kLastUpdateKey,
                                                  kit::Clock::current().date());
          kit::UserDefaults::standard().synchronize();
          me->dataOfGoodsListArray_ = page;
          me->homeCollectionView_->reloadData();
          me->endHeaderRefreshing();
          // Cleared before the indexing below, so a refresh leaves just its own page in the index,
          // while a page loaded later is added to what is there.
          VZRoutes::clearSpotlightIndex();
        }
        VZRoutes::indexInSpotlight(std::vector<std::shared_ptr<kit::Object>>(page.begin(), page.end()));
      },
      [weak](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        auto me = weak.lock();
        if (!me) return;
        me->endHeaderRefreshing();
        me->endFooterRefreshing();
        auto nav = me->navigationController();
        // The error is shown only while a home screen is on top of the navigation stack, so a late
        // failure doesn't appear over another screen.
        auto top = nav ? nav->topViewController() : nullptr;
        if (top && dynamic_cast<VZHomeVC*>(top.get())) me->showNetWrokError(error, response);
      });
}

void VZHomeVC::loadCircleImageData() {
  homeService_->setType(0);
  homeService_->getHomeBanner(nlohmann::json{{"channel", "index"}, {"banner_type", "banner"}}, false,
                              kit::guard(weakSelf<VZHomeVC>(),
                                         [this](const std::string&, const BannerList& banners) {
                                           dataOfbannerArray_ = banners;
                                           // The carousel may not have been built yet; in that
                                           // case viewForSupplementaryElementOfKind fills it from
                                           // the saved array. A failed request leaves the earlier
                                           // banners.
                                           if (plazaCycleView_) plazaCycleView_->fillAscrollData(dataOfbannerArray_);
                                         }),
                              [](const std::optional<kit::Error>&, const nlohmann::json&) {});
}

void VZHomeVC::loadHomeActivityData() {
  homeService_->getHomeActivity(nlohmann::json::object(),
                                kit::guard(weakSelf<VZHomeVC>(),
                                           [this](const std::string&, const std::optional<ActivityList>& list) {
                                             // An answer without a list counts as an empty one and
                                             // clears both activity sections, whereas a failure
                                             // leaves them as they were.
                                             setUpActivityArrayWithArray(list.value_or(ActivityList{}));
                                           }),
                                [](const std::optional<kit::Error>&, const nlohmann::json&) {});
}

void VZHomeVC::setUpActivityArrayWithArray(const ActivityList& list) {
  dataOfactivitySecondArray_.clear();
  dataOfactivityThreeArray_.clear();
  // The first three activities go to section 1 and the rest to section 2: five split into 3 and 2,
  // two into 2 and 0. The minimum keeps the iterators inside a short list.
  const size_t first = std::min<size_t>(list.size(), 3);
  dataOfactivitySecondArray_.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(first));
  dataOfactivityThreeArray_.assign(list.begin() + static_cast<std::ptrdiff_t>(first), list.end());
  if (homeCollectionView_) homeCollectionView_->reloadData();
}

void VZHomeVC::loadConfigFile() {
  homeService_->getHomePageStyle(nlohmann::json{{"screen_width", screenWidthValue()}},
                                 kit::guard(weakSelf<VZHomeVC>(),
                                            [this](const std::string&, const nlohmann::json& response) {
                                              const nlohmann::json* content = vzanswer::contentObject(response);
                                              // A missing content object or key gives nullopt, and
                                              // the setters below still run, so ids from an
                                              // earlier answer are replaced rather than kept.
                                              auto list = [content](const char* key) -> VZThemeIds {
                                                if (!content || !content->contains(key)) return std::nullopt;
                                                return VZThemeManager::idsFromJSON((*content)[key]);
                                              };
                                              auto theme = VZThemeManager::shareInstance();
                                              theme->setIndex_action_bg(list("index_action_bg"));
                                              theme->setTab_bg(list("tab_bg"));
                                              theme->setIndex_action_array(list("index_action_array"));
                                              theme->setTab_hit_array(list("tab_hit_array"));
                                              theme->setTab_nor_array(list("tab_nor_array"));
                                              VZRoutes::reloadTabBarImages();
                                              if (homeCollectionView_) homeCollectionView_->reloadData();
                                            }),
                                 [](const std::optional<kit::Error>&, const nlohmann::json&) {});
}

double VZHomeVC::heightScale() {
  const double height = screenSize().height;
  // 568 points is the base height, so a 667-point screen gives about 1.17. At 480 or less the
  // factor is 1 and not 0.85, so rows aren't shrunk there.
  return height > 480 ? height / 568.0 : 1.0;
}

// ---- The list ----

int64_t VZHomeVC::numberOfItemsInSection(kit::CollectionView&, int64_t section) {
  switch (section) {
    case 0:
      return 1;
    case 1:
      return static_cast<int64_t>(dataOfactivitySecondArray_.size());
    case 2:
      return static_cast<int64_t>(dataOfactivityThreeArray_.size());
    case 3:
      // The extra item is the time row at row 0, so 20 goods make 21 items. With no goods it goes
      // too and the section is empty.
      return dataOfGoodsListArray_.empty() ? 0 : static_cast<int64_t>(dataOfGoodsListArray_.size()) + 1;
    default:
      return 0;
  }
}

std::shared_ptr<kit::CollectionViewCell> VZHomeVC::cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                          const kit::IndexPath& ip) {
  switch (ip.section) {
    case 0: {
      auto cell = std::dynamic_pointer_cast<VZHomeFiveEntryCell>(
          cv.dequeueReusableCellWithReuseIdentifier(kFiveEntryCellId, ip));
      cell->configEntryCellWith(nullptr);
      cell->setActionBlock(kit::guard(weakSelf<VZHomeVC>(), [this](long index) { clickFirstSectionEntryWith(index); }));
      return cell;
    }
    case 1:
    case 2: {
      auto cell =
          std::dynamic_pointer_cast<VZIndexActiveCell>(cv.dequeueReusableCellWithReuseIdentifier(kActivityCellId, ip));
      const ActivityList& list = ip.section == 1 ? dataOfactivitySecondArray_ : dataOfactivityThreeArray_;
      const auto item = static_cast<size_t>(ip.row);
      // Both activity sections share this cell class, told apart by the 0 or 1. The last argument
      // is the size of section 2's list even for a cell in section 1.
      cell->fillData(vzindex::at(list, item), ip, ip.section == 1 ? 0 : 1,
                     static_cast<long>(dataOfactivityThreeArray_.size()));
      return cell;
    }
    default:
      break;
  }
  if (ip.row == 0) {
    auto cell =
        std::dynamic_pointer_cast<VZHomeGoodsListTimeCell>(cv.dequeueReusableCellWithReuseIdentifier(kTimeCellId, ip));
    cell->updateTime();
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<VZGoodsListCell>(cv.dequeueReusableCellWithReuseIdentifier(kGoodsCellId, ip));
  // Row 0 is taken by the time cell, so row 1 shows goods 0.
  const auto index = static_cast<size_t>(ip.row - 1);
  cell->configGoodsListCellWith(vzindex::at(dataOfGoodsListArray_, index));
  return cell;
}

std::shared_ptr<kit::CollectionReusableView> VZHomeVC::viewForSupplementaryElementOfKind(kit::CollectionView& cv,
                                                                                         const std::string& kind,
                                                                                         const kit::IndexPath& ip) {
  if (ip.section != 0 || kind != kit::kCollectionElementKindSectionHeader) return nullptr;
  auto header = cv.dequeueReusableSupplementaryViewOfKind(kind, kHeaderId, ip);
  header->setBackgroundColor(kit::Color::whiteColor());
  // Header views are reused, so the tag finds a carousel added on an earlier pass and avoids
  // stacking a second one on top. A found carousel isn't refilled here, as new banners reach it
  // through plazaCycleView_.
  auto cycle = std::dynamic_pointer_cast<VZPlazaCycleView>(header->viewWithTag(kCycleViewTag));
  if (!cycle) {
    cycle = kit::make<VZPlazaCycleView>();
    // The height must match heightForHeaderInSection: 133 points at a scale of 1, about 156 on a
    // 667-point screen.
    cycle->initWithFrame({0, 0, screenSize().width, 133 * heightScale()});
    // The header is sized after it is handed out: the carousel keeps its own frame.
    cycle->setAutoresizingMask(kit::AutoresizingNone);
    cycle->setUserInteractionEnabled(true);
    cycle->setDelegate(weakSelf<VZHomeVC>());
    cycle->setTag(kCycleViewTag);
    header->addSubview(cycle);
    cycle->fillAscrollData(dataOfbannerArray_);
  }
  // Set on every pass, so loadCircleImageData writes to the carousel in the header handed out
  // last.
  plazaCycleView_ = cycle;
  return header;
}

kit::Size VZHomeVC::sizeForItemAtIndexPath(kit::CollectionView&, lq::WaterfallLayout&, const kit::IndexPath& ip) {
  const double w = screenSize().width;
  const double k = heightScale();
  switch (ip.section) {
    case 0:
      return {w, 91};
    case 1:
      // The first item is as tall as two of the others, so three items can fill the two columns
      // evenly, one tall beside two stacked.
      return {w / 2, ip.row == 0 ? 160 * k : 80 * k};
    case 2:
      return {w / 2, 76 * k};
    default: {
      // The 18 is two side insets of 6 and one column gap of 6, as given by the methods below. On
      // a 320-point screen a column is 151 wide and a goods cell 151 by 216, while the time row
      // has the same width and is 45 high.
      const double column = (w - 18) / 2;
      return {column, ip.row == 0 ? 45 : column + 65};
    }
  }
}

std::optional<int64_t> VZHomeVC::columnCountForSection(kit::CollectionView&, lq::WaterfallLayout&, int64_t section) {
  // Section 0 is a single full-width row; the other sections' item widths are worked out for two
  // columns.
  return section == 0 ? 1 : 2;
}

std::optional<kit::EdgeInsets> VZHomeVC::insetForSectionAtIndex(kit::CollectionView&, lq::WaterfallLayout&,
                                                                int64_t section) {
  if (section == 0) return kit::EdgeInsets{0, 0, 0, 0};
  // The side insets of 6 are part of the 18 in sizeForItemAtIndexPath; change them together.
  if (section == 3) return kit::EdgeInsets{10, 6, 0, 6};
  return kit::EdgeInsets{10, 0, 0, 0};
}

std::optional<double> VZHomeVC::minimumColumnSpacingForSection(kit::CollectionView&, lq::WaterfallLayout&,
                                                               int64_t section) {
  // This gap of 6 completes that 18. The activity sections need 0, because their items are exactly
  // half the screen wide.
  return section == 3 ? 6.0 : 0.0;
}

std::optional<double> VZHomeVC::minimumInteritemSpacingForSection(kit::CollectionView&, lq::WaterfallLayout&,
                                                                  int64_t section) {
  return section == 3 ? 6.0 : 0.0;
}

std::optional<double> VZHomeVC::heightForHeaderInSection(kit::CollectionView&, lq::WaterfallLayout&, int64_t section) {
  // A height of 0 leaves the other sections without a header, in line with the nullptr that
  // viewForSupplementaryElementOfKind returns for them.
  return section == 0 ? 133 * heightScale() : 0.0;
}
