/*
 * Builds the tab's screen and routes its searches: the search field opens the search screen, while
 * the filter popup and the tag notification both end in openPostResults. Tab header and swipe view
 * are kept in step through pageIndex_: a tab tap scrolls the pages, a finished swipe selects the
 * tab. The order in viewDidLoad matters, since the service must exist before the tag check
 * dereferences it and the header must be in the view before the swipe view is inserted beneath it.
 * Pages, filter button and popup are made on first use and then kept.
 */
#include "feed/VZPrettyPicturesVC.h"

#include <nlohmann/json.hpp>

#include "feed/VZPrettyPictureCollectionView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "publish/VZTagModel.h"
#include "search/VZSearchService.h"
#include "service/VZServices.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/search/VZBaseSearchHeaderView.h"
#include "ui/search/VZPopFilterView.h"

using json = nlohmann::json;

namespace {

constexpr const char* kClickTagInPicture = "ClickTagInPicture";

}  // namespace

// Takes back what was registered with this object's address: the notification observer is keyed by
// it and the popup's selection callback captures it. The popup is attached to the window, not to
// this view, so it may outlive the screen. The member is read directly because filterView() would
// build a popup here.
VZPrettyPicturesVC::~VZPrettyPicturesVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  if (filterView_) filterView_->setSelectionObserver({});
}

void VZPrettyPicturesVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createModel();
  checkTagJsonFile();
  const double screenWidth = kit::Screen::main().bounds().size.width;
  searchHeaderView_ = kit::make<VZBaseSearchHeaderView>();
  // The width leaves room for the filter button: on a 320-point screen the field runs from 17 to
  // 264 and the button from 270 to 310.
  searchHeaderView_->initWithFrame({17, 8, screenWidth - 73, 28}, "搜索美图");
  searchHeaderView_->setDelegate(weakSelf<VZPrettyPicturesVC>());
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(searchHeaderView_);
  filterString_.clear();
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(filterBtn());
  // Has to be set before createSwipeView, which scrolls to this page.
  pageIndex_ = 0;
  createHeaderView();
  createSwipeView();
  // The handler captures a raw this, hence the weak reference given to the guard. The first
  // argument is the key by which the destructor removes the observer.
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kClickTagInPicture,
      kit::guard(weakSelf<VZPrettyPicturesVC>(), [this](const kit::Notification& n) { toSearchPost(n); }));
}

void VZPrettyPicturesVC::createModel() {
  vzservices::madeOnce(searchService_);
}

// The field and the button sit in the navigation bar, which is shared with the other screens on
// the stack, so they are shown here and hidden again in viewWillDisappear. The button is tested
// through its member, as filterBtn() would create it.
void VZPrettyPicturesVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  if (searchHeaderView_) searchHeaderView_->setHidden(false);
  if (filterBtn_) filterBtn_->setHidden(false);
  VZRoutes::hidesTabBar(false, true);
}

void VZPrettyPicturesVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (searchHeaderView_) searchHeaderView_->setHidden(true);
  if (filterBtn_) filterBtn_->setHidden(true);
}

void VZPrettyPicturesVC::checkTagJsonFile() {
  VZTagModel::refresh(*searchService_, nullptr);
}

void VZPrettyPicturesVC::createHeaderView() {
  // From iOS 7 on the view extends beneath the status and navigation bars, so the header starts at
  // 64 to clear them.
  const double y = vzsystem::isSystem7OrLater() ? 64 : 37;
  headerView_ = kit::make<VZMyVoucherSelectHeader>();
  // The order of the titles is the page index: 0, 1 and 2 must match the cases in
  // viewForItemAtIndex and the type given to each page.
  headerView_->initWithFrame({0, y, view()->bounds().size.width, 37}, {"热门", "最新", "流行"});
  headerView_->layer()->setBorderColor(kit::Color::clearColor());
  headerView_->layer()->setBorderWidth(0);
  headerView_->setDelegate(weakSelf<VZPrettyPicturesVC>());
  headerView_->setZoomCurrentSelectedTitle(true);
  headerView_->setIsNeedLineView(true);
  view()->addSubview(headerView_);
  // The rule fills the header's last half point, from 36.5 to 37, and so stays inside its height.
  auto line = vzfeed::strip(headerView_, {0, 37 - 0.5, kit::Screen::main().bounds().size.width, 0.5}, 0xCDCDCD);
}

void VZPrettyPicturesVC::createSwipeView() {
  swipeView_ = kit::make<lq::SwipeView>();
  swipeView_->initWithFrame(kit::Screen::main().bounds());
  swipeView_->setAlignment(lq::SwipeViewAlignment::Center);
  swipeView_->setPagingEnabled(true);
  swipeView_->setTruncateFinalPage(true);
  swipeView_->setBounces(true);
  // The swipe view covers the whole screen, so it goes below the header; on top it would hide the
  // tabs.
  view()->insertSubviewBelow(swipeView_, headerView_);
  swipeView_->setDelegate(weakSelf<VZPrettyPicturesVC>());
  swipeView_->setDataSource(weakSelf<VZPrettyPicturesVC>());
  // Comes after the data source is set, because the pages are supplied by it.
  swipeView_->scrollToPage(pageIndex_, 0);
}

// Makes a page on the first request for its index and afterwards returns the same one, ignoring
// the view offered for reuse, so a page swiped away keeps its controller and posts. An index
// outside 0 to 2 gives null.
std::shared_ptr<kit::View> VZPrettyPicturesVC::viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                                  std::shared_ptr<kit::View>) {
  // Points at the member rather than holding a copy, so a page created below is stored in that
  // member.
  std::shared_ptr<VZPrettyPictureCollectionView>* page = nullptr;
  switch (index) {
    case 0:
      page = &hot_;
      break;
    case 1:
      page = &newest_;
      break;
    case 2:
      page = &fashion_;
      break;
    default:
      return nullptr;
  }
  // The type must be in place before view() is called, because the page starts its own loading
  // when its view loads.
  if (!*page) {
    *page = kit::make<VZPrettyPictureCollectionView>();
    (*page)->initWithPrettyCollectionViewType(index);
    (*page)->view()->setFrame({0, 0, swipeView.bounds().size.width, swipeView.bounds().size.height});
    (*page)->setParentVC(self<VZPrettyPicturesVC>());
  }
  return (*page)->view();
}

void VZPrettyPicturesVC::swipeViewDidEndDecelerating(lq::SwipeView& swipeView) {
  pageIndex_ = static_cast<long>(swipeView.currentPage());
  headerView_->setSelectIndex(pageIndex_);
}

// Sets pageIndex_ itself, since swipeViewDidEndDecelerating covers only the pages reached by a
// swipe.
void VZPrettyPicturesVC::didSelectedItemIndex(long index) {
  pageIndex_ = index;
  swipeView_->scrollToPage(index, 0);
}

void VZPrettyPicturesVC::searchHeaderTap() {
  pushVC(VZRoutes::prettySearch());
}

std::shared_ptr<kit::Button> VZPrettyPicturesVC::filterBtn() {
  if (!filterBtn_) {
    filterBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    filterBtn_->setFrame({view()->bounds().size.width - 50, 7, 40, 30});
    filterBtn_->setTitle("筛选", kit::ControlStateNormal);
    filterBtn_->titleLabel()->setFont(vzfont::appFont(16));
    filterBtn_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
    filterBtn_->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateSelected);
    filterBtn_->setBackgroundColor(kit::Color::clearColor());
    filterBtn_->addTarget(
        this, std::function<void()>(kit::guard(weakSelf<VZPrettyPicturesVC>(), [this] { onFilterClick(); })),
        kit::ControlEventTouchUpInside);
  }
  return filterBtn_;
}

// The popup takes this view's bounds at the time of the first call; later calls return it with
// that frame. It goes into the key window so that it can also cover the navigation bar.
std::shared_ptr<VZPopFilterView> VZPrettyPicturesVC::filterView() {
  if (!filterView_) {
    filterView_ = kit::make<VZPopFilterView>();
    filterView_->initWithFrame(view()->bounds(), false, {});
    filterView_->setDelegate(weakSelf<VZPrettyPicturesVC>());
    filterView_->setSelectionObserver(kit::guard(
        weakSelf<VZPrettyPicturesVC>(), [this](const VZPopFilterView::Selection& now,
                                               const VZPopFilterView::Selection&) { filterSelectionChanged(now); }));
    if (auto window = kit::Window::keyWindow()) window->addSubview(filterView_);
  }
  return filterView_;
}

// Rebuilds the query from the whole selection instead of adding to the old one. Tags "a" and "b"
// give "a b ", with the trailing space kept. The button's selected state follows the new query,
// which switches its title between the two colours set in filterBtn().
void VZPrettyPicturesVC::filterSelectionChanged(const std::vector<std::string>& tags) {
  filterString_.clear();
  for (const auto& tag : tags) filterString_ += tag + " ";
  filterBtn()->setSelected(VZStringUtil::shareInstance()->isNONil(filterString_));
}

void VZPrettyPicturesVC::onFilterClick() {
  filterView()->show();
}

// Pushes without animation, and does nothing when the screen has no navigation controller.
void VZPrettyPicturesVC::openPostResults(const std::string& text) {
  if (auto nav = navigationController()) nav->pushViewController(VZRoutes::postResults(text), false);
}

// The query is already up to date here, because filterSelectionChanged rewrites it whenever the
// popup reports a change.
void VZPrettyPicturesVC::sureButtonClicked(VZPopFilterView&, int64_t) {
  openPostResults(filterString_);
}

void VZPrettyPicturesVC::toSearchPost(const kit::Notification& notification) {
  // The tag travels as the notification's object. If that is not a std::string the pointer is null
  // and nothing opens.
  if (const auto* tag = notification.objectAs<std::string>()) openPostResults(*tag);
}
