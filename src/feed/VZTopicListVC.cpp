/*
 * Drives a topic's page from two services: one delivers the posts, the other the banners.
 * viewDidLoad creates the services and the navigation bar button, then starts a refresh. loadData
 * requests the first page and the banners side by side, and loadMoreData only requests further
 * posts. Both kinds of post request meet in requestPosts, which updates sourceArray_ and reloads
 * the table. The row methods index into that array, and banner taps index into bannerArray_.
 */
#include "feed/VZTopicListVC.h"

#include <nlohmann/json.hpp>

#include "feed/VZTopicListCell.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/RefreshHeader.h"
#include "post/service/VZPostService.h"
#include "service/VZHomeService.h"
#include "service/VZServices.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZTopicEntranceItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/lists/VZPlazaCycleView.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZPublishRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

// The observers were added under this pointer, so they must be removed before the object goes.
VZTopicListVC::~VZTopicListVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZTopicListVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  const bool modern = vzsystem::isSystem7OrLater();
  // The page sets the space at the top of the list itself: 64 on system 7 or later, 44 before.
  tableView()->setContentInset({modern ? 64.0 : 44.0, 0, 0, 0});
  if (modern && header()) {
    auto f = header()->frame();
    // The pull header moves up by the same 64 as the inset; one at y −60 ends at −124. With the 44
    // inset it stays where it is.
    header()->setFrame({f.origin.x, f.origin.y - 64, f.size.width, f.size.height});
  }
  // Must come before startRefresh: the loading methods use both services without a null check.
  createModel();
  setTitle(item_ ? item_->topic_name.value_or("") : "");
  tableView()->setFrame(view()->bounds());
  postTopicBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  postTopicBtn_->setFrame({kit::Screen::main().bounds().size.width - 65, 12, 50, 20});
  postTopicBtn_->setBackgroundColor(kit::Color::clearColor());
  postTopicBtn_->setTitle("发话题", kit::ControlStateNormal);
  postTopicBtn_->titleLabel()->setFont(vzfont::appFont(15));
  postTopicBtn_->titleLabel()->setTextAlignment(kit::TextAlignment::Center);
  postTopicBtn_->setTitleColor(colorWithHex(0x3C3C3C), kit::ControlStateNormal);
  postTopicBtn_->setTitleColor(colorWithHex(0x999999), kit::ControlStateHighlighted);
  postTopicBtn_->addTarget(this, std::function<void()>(kit::guard(weakSelf<VZTopicListVC>(), [this] { postTopic(); })),
                           kit::ControlEventTouchUpInside);
  // The button belongs to the navigation bar, not to this page's view, so it does not go away with
  // the page; viewWillAppear and viewWillDisappear show and hide it.
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(postTopicBtn_);
  auto reload = kit::guard(weakSelf<VZTopicListVC>(), [this](const kit::Notification&) { loadData(); });
  // A published or a deleted post both reload the first page and the banners.
  kit::NotificationCenter::defaultCenter().addObserver(this, "PostSuccessNotificationName", reload);
  kit::NotificationCenter::defaultCenter().addObserver(this, "PostDeleteSuccessNotificationName", reload);
  startRefresh();
}

void VZTopicListVC::createModel() {
  vzservices::madeOnce(postService_);
  vzservices::madeOnce(homeService_);
}

void VZTopicListVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

void VZTopicListVC::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  VZRoutes::hidesTabBar(true, true);
  if (postTopicBtn_) postTopicBtn_->setHidden(false);
  // The title names the page in the statistics, so viewWillDisappear must end the log under the
  // same title. viewDidLoad sets it before the page first appears.
  MobClick::beginLogPageView(title());
}

void VZTopicListVC::viewWillDisappear(bool animated) {
  VZTableBaseVC::viewWillDisappear(animated);
  if (postTopicBtn_) postTopicBtn_->setHidden(true);
  MobClick::endLogPageView(title());
}

// False without a navigation controller; otherwise it tests the class of the visible screen.
bool VZTopicListVC::isVisibleScreen() {
  auto nav = navigationController();
  return nav && std::dynamic_pointer_cast<VZTopicListVC>(nav->visibleViewController()) != nullptr;
}

// Without a topic id the parameters stay a null json value and no "topic_id" is passed. Each
// callback receives loadMore by value, so it knows which kind of request it answers.
void VZTopicListVC::requestPosts(bool loadMore) {
  json parameters;
  if (item_ && item_->toppic_id) parameters["topic_id"] = *item_->toppic_id;
  auto weak = weakSelf<VZTopicListVC>();
  postService_->getTopicPostWith(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZPostService::PostList& posts) {
                   if (loadMore) {
                     // Further pages are appended in the order received. If 20 posts are loaded
                     // and 10 arrive, the table has 30 rows.
                     sourceArray_.insert(sourceArray_.end(), posts.begin(), posts.end());
                   } else {
                     // A first page replaces the whole list, and only a first page decides whether
                     // the empty notice shows; an empty further page leaves it alone.
                     sourceArray_ = posts;
                     if (posts.empty())
                       showEmptyView(std::string("当前话题还没有人发帖哦!~"), true);
                     else
                       showEmptyView(std::nullopt, false);
                   }
                   tableView()->reloadData();
                   loadDataFinishWithHeader(!loadMore, posts);
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        // Only a failed first page on a visible screen shows the error. The failure is reported to
        // the base class either way, and the posts already loaded stay.
        if (!loadMore && isVisibleScreen()) showNetWrokError(error, response);
        loadDataFailWithHeader(!loadMore);
      }));
}

void VZTopicListVC::loadData() {
  VZTableBaseVC::loadData();
  // Stops before either request, so banners are not fetched when the first page cannot be.
  if (!checkNetWorkForFirstPage()) return;
  requestPosts(false);
  homeService_->setType(0);
  json banner;
  if (item_ && item_->topic_channel_id) banner["channel"] = *item_->topic_channel_id;
  banner["banner_type"] = "banner";
  homeService_->getHomeBanner(banner, false,
                              kit::guard(weakSelf<VZTopicListVC>(),
                                         [this](const std::string&, const VZHomeService::BannerList& banners) {
                                           bannerArray_ = banners;
                                           // Runs independently of the posts, so either answer may
                                           // come first. A failed banner request has no handler
                                           // and changes nothing here.
                                           addBannerView();
                                         }),
                              nullptr);
}

void VZTopicListVC::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  requestPosts(true);
}

// An empty list returns early and leaves an earlier banner header standing; onPlazaCycleViewClick
// then ignores its taps.
void VZTopicListVC::addBannerView() {
  if (bannerArray_.empty()) return;
  // Iterates over a copy because removeFromSuperview changes the list of subviews.
  for (const auto& sub : std::vector<std::shared_ptr<kit::View>>(view()->subviews()))
    if (sub->tag() == kBannerTag) sub->removeFromSuperview();
  // The current banner sits in the table's header, not directly in the page's view, so the loop
  // above does not reach it.
  if (cycleView_ && cycleView_->tag() == kBannerTag) cycleView_->removeFromSuperview();
  cycleView_ = kit::make<VZPlazaCycleView>();
  cycleView_->initWithFrame({0, 0, view()->bounds().size.width, 158});
  cycleView_->setTag(kBannerTag);
  cycleView_->setDelegate(weakSelf<VZTopicListVC>());
  cycleView_->fillAscrollData(bannerArray_);
  tableView()->setTableHeaderView(cycleView_);
  tableView()->reloadData();
}

int64_t VZTopicListVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(sourceArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZTopicListVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                         const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZTopicListCell>(table, kCellIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  // Set on each use, because a cell from the table may be new or recycled.
  cell->setDelegate(weakSelf<VZTopicListVC>());
  if (ip.row < static_cast<int64_t>(sourceArray_.size()))
    cell->fillTopicListCellWith(sourceArray_[static_cast<std::size_t>(ip.row)]);
  return cell;
}

// Uses the cell's own height calculation so rows fit its layout. A row past the end of the list
// gets height 0.
std::optional<double> VZTopicListVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (ip.row >= static_cast<int64_t>(sourceArray_.size())) return 0.0;
  return VZTopicListCell::rowHeightForPost(sourceArray_[static_cast<std::size_t>(ip.row)],
                                           kit::Screen::main().bounds().size.width);
}

void VZTopicListVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (ip.row >= static_cast<int64_t>(sourceArray_.size())) return;
  // The detail page receives a list holding just the tapped post, not the whole topic.
  showDetailVC({sourceArray_[static_cast<std::size_t>(ip.row)]}, 0, false);
}

void VZTopicListVC::clickHeaderWith(const std::shared_ptr<VZUserInfoItem>& user) {
  pushVC(VZRoutes::userPage(user));
}

// The index refers to bannerArray_ as last received. The banner's type selects the action:
// "link_1" presents a web page, "link_2" pushes the screen its link leads to, "slide_3" pushes a
// tutorial. Other types, a null banner and an index out of range do nothing.
void VZTopicListVC::onPlazaCycleViewClick(long index) {
  if (bannerArray_.empty() || index < 0 || index >= static_cast<long>(bannerArray_.size())) return;
  const auto& banner = bannerArray_[static_cast<std::size_t>(index)];
  if (!banner) return;
  const std::string type = banner->banner_type.value_or("");
  if (type == "link_1") {
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(
        VZRoutes::webPage(VZRoutes::WebPageOptions{.url = banner->detail, .showShare = true, .isPresent = true}));
    // Presented over the root tab controller in a navigation controller of its own, not pushed
    // onto this page's stack.
    if (auto root = VZRoutes::rootTabBarController()) root->presentViewController(nav, true, nullptr);
    return;
  }
  if (type == "link_2") {
    // A link that yields no screen is ignored.
    if (auto target = VZRoutes::link(banner->detail.value_or(""))) pushVC(target);
    return;
  }
  if (type == "slide_3") {
    pushVC(VZRoutes::tutorial(lq::convert::describe(banner->jump_id), false));
  }
}

// Passes the topic's tag name on to the new post, or none when no topic is set.
void VZTopicListVC::postTopic() {
  if (auto nav = navigationController())
    nav->pushViewController(VZRoutes::newTopicPost(item_ ? item_->tag_name : std::nullopt), true);
}
