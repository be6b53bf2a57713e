/*
 * Runs a three-section grid screen: a follow row for signed-in users, channels, and topics.
 * loadData sends the follow status and channel requests side by side, and the topic request
 * follows once the channel request has succeeded or failed. Successful replies replace the member
 * that the grid callbacks read and then reload the grid. A separate path reads the cached follow
 * feed from disk, to be handed on when the follow row is tapped. createModel must run before any
 * load, because the services are used without a null check.
 */
#include "feed/VZFindVC.h"

#include <nlohmann/json.hpp>

#include "feed/VZFeedConverter.h"
#include "feed/VZFeedItem.h"
#include "feed/VZFindCollectionCell.h"
#include "feed/VZFindFirstSectionCell.h"
#include "feed/VZFindSecondSectionCell.h"
#include "feed/VZFindSectionHeaderView.h"
#include "feed/VZReferResultVC.h"
#include "feed/VZTopicListVC.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/data/DiskCache.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "post/service/VZPostService.h"
#include "service/VZHomeService.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZTopicEntranceItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

// Each identifier is used twice, at registration in viewDidLoad and when dequeuing, and the
// dequeued object is cast to the registered class. Both places must change together.
constexpr const char* kFirstSection = "findCVFirstSection";
constexpr const char* kSecondSection = "findCVSecondSection";
constexpr const char* kThirdSection = "findCVThreeSection";
constexpr const char* kSectionHeader = "findCVSectionHeader";

std::shared_ptr<GlobalDataModel> session() {
  return GlobalDataModel::sharedInstance();
}

// The placeholder name of a row: only while the row is below both the item count and the names.
std::optional<std::string> placeholderFor(const std::vector<std::string>& names, std::size_t row, std::size_t count) {
  // With 8 items and 6 names, row 5 gets the sixth name and row 6 gets none.
  if (row < count && row < names.size()) return names[row];
  return std::nullopt;
}

}  // namespace

// The observers were added under this raw pointer in viewDidLoad, so they have to be removed
// before the address becomes invalid.
VZFindVC::~VZFindVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

double VZFindVC::heightScale() {
  const double h = kit::Screen::main().bounds().size.height;
  // A screen 667 high gives 667 / 568, about 1.17, so a 76-point tile becomes about 89 high.
  // Screens of 480 or less keep the unscaled heights rather than shrinking.
  return h > 480 ? h / 568 : 1;
}

void VZFindVC::viewDidLoad() {
  VZCollectionBaseVC::viewDidLoad();
  setTitle("发现");
  // Comes before startRefresh, as loading calls straight into the services made here.
  createModel();
  MobClick::event("add_faxian");
  MobClick::event("entermeetpage");
  setShowTopBtn(false);
  checkUserLocalFeeds();
  // Set before the grid is configured, so its first count for section 0 already matches the
  // session.
  numberOfFirstSection_ = session()->isLogin() ? 1 : 0;
  auto weak = weakSelf<VZFindVC>();
  auto& center = kit::NotificationCenter::defaultCenter();
  // The lambdas capture a raw this; the weak reference handed to guard is there so that they need
  // not keep the screen alive. Keep the two together when adding handlers.
  center.addObserver(this, vzsession::kLoginSuccess,
                     kit::guard(weak, [this](const kit::Notification&) { onUserLoginSuccess(); }));
  center.addObserver(this, vzsession::kLogOut,
                     kit::guard(weak, [this](const kit::Notification&) { onUserLoginOutSuccess(); }));
  auto grid = collectionView();
  grid->setBackgroundColor(kit::Color::whiteColor());
  grid->registerClass<VZFindFirstSectionCell>(kFirstSection);
  grid->registerClass<VZFindSecondSectionCell>(kSecondSection);
  grid->registerClass<VZFindCollectionCell>(kThirdSection);
  grid->registerClassForSupplementaryViewOfKind<VZFindSectionHeaderView>(kit::kCollectionElementKindSectionHeader,
                                                                         kSectionHeader);
  if (header()) header()->setBackgroundColor(colorWithHex(0xF2F2F2));
  if (footer()) footer()->setHidden(true);
  // Both branches keep the bottom 49 points clear, in different ways. The newer systems do it with
  // a content inset over the full frame, the older ones by shortening the frame: a view 480 high
  // gets a grid of 431.
  if (vzsystem::isSystem7OrLater()) {
    grid->setContentInset({64, 0, 49, 0});
  } else {
    grid->setFrame({0, 0, view()->bounds().size.width, view()->bounds().size.height - 49});
    grid->setContentInset({44, 0, 0, 0});
  }
  startRefresh();
}

// Can be called repeatedly: each service is made only while its pointer is null, and each name
// list is filled only while empty. The comma operator puts both the creation and init under the
// same if. The name lists are matched to the loaded items by row, so their order matters.
void VZFindVC::createModel() {
  if (!postService_) postService_ = kit::make<VZPostService>(), postService_->init();
  if (!homeService_) homeService_ = kit::make<VZHomeService>(), homeService_->init();
  if (!userService_) userService_ = kit::make<VZUserService>(), userService_->init();
  if (nailFashionDefaultArray_.empty())
    nailFashionDefaultArray_ = {"3-1tag_fashion@2x",  "3-1tag_nailCourse@2x",        "3-1tag_starNailer@2x",
                                "3-1tag_goodShop@2x", "3-1tag_wonderfulActivity@2x", "3-1tag_nailBaby@2x"};
  if (topicDefaultArray_.empty())
    topicDefaultArray_ = {"3-1tag_job@2x",     "3-1tag_used@2x",           "3-1tag_nailTech@2x",
                          "3-1tag_shopRun@2x", "3-1tag_productMessage@2x", "3-1tag_exchange@2x"};
}

void VZFindVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

void VZFindVC::viewWillAppear(bool animated) {
  VZCollectionBaseVC::viewWillAppear(animated);
  VZRoutes::hidesTabBar(false, true);
  VZRoutes::setTabBarTransparent(true);
}

void VZFindVC::viewDidAppear(bool animated) {
  VZCollectionBaseVC::viewDidAppear(animated);
  // Repeats the call from viewWillAppear once the screen is up, so it overrides a change made to
  // the tab bar during the transition.
  VZRoutes::hidesTabBar(false, true);
}

VZBaseVC::PageAppearance VZFindVC::pageAppearance() const {
  return {"进入发现页面", "离开发现页面"};
}

// Tests the type of the topmost screen, not its identity with this object. Without a navigation
// controller the answer is false.
bool VZFindVC::isVisibleScreen() {
  auto nav = navigationController();
  return nav && std::dynamic_pointer_cast<VZFindVC>(nav->visibleViewController()) != nullptr;
}

void VZFindVC::showError(const std::optional<kit::Error>& error, const json& response) {
  // A request can fail after the user has moved on to another screen; the error is then dropped
  // instead of appearing over that screen.
  if (isVisibleScreen()) showNetWrokError(error, response);
}

// Starts a full reload. The follow status request is sent only when signed in and ends on its own.
// The channel request leads on to featchTopicData, which finishes the refresh.
void VZFindVC::loadData() {
  VZCollectionBaseVC::loadData();
  if (footer()) footer()->setHidden(true);
  // Nothing is sent; the header must not keep spinning.
  if (!checkNetWorkForFirstPage()) return;
  // The session may have changed since the last load, so the row count is read again along with
  // it.
  numberOfFirstSection_ = session()->isLogin() ? 1 : 0;
  auto weak = weakSelf<VZFindVC>();
  if (session()->isLogin()) {
    json parameters;
    const auto stamp = session()->user_time_stamp();
    // A stamp that fails isNONil is sent as "0", so the parameter is present in every request.
    parameters["time_stamp"] = VZStringUtil::shareInstance()->isNONil(stamp) ? *stamp : std::string("0");
    userService_->checkUserFollowListStatus(
        parameters,
        kit::guard(weak,
                   [this](const std::string&, const VZUserService::FeedList& entries) {
                     // Only the first entry matters here, and an empty reply clears the item left
                     // from an earlier load.
                     firstFeedItem_ = entries.empty() ? nullptr : entries.front();
                     // The stamp is read again rather than captured, because it can change while
                     // the request is under way. If the stored stamp is "100", a first entry
                     // stamped "100" is dropped as already seen, while one stamped "120" is kept
                     // for the cell.
                     const auto seen = session()->user_time_stamp();
                     if (firstFeedItem_ && VZStringUtil::shareInstance()->isNONil(seen) &&
                         firstFeedItem_->time_stamp == seen)
                       firstFeedItem_.reset();
                     collectionView()->reloadData();
                   }),
        kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
          showError(error, response);
        }));
  }
  homeService_->getReferBanner(json(),
                               kit::guard(weak,
                                          [this](const std::string&, const VZHomeService::BannerList& channels) {
                                            // The channels are shown at once, without waiting for
                                            // the topics. The refresh is not finished here: that
                                            // is left to the topic reply.
                                            nailFashionArray_ = channels;
                                            collectionView()->reloadData();
                                            featchTopicData();
                                          }),
                               kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                                 // A failed channel request still asks for the topics, so one
                                 // section can load without the other. The channels of an earlier
                                 // load stay in nailFashionArray_.
                                 loadDataFinishWithHeader(true, nullptr);
                                 if (footer()) footer()->setHidden(true);
                                 featchTopicData();
                                 showError(error, response);
                               }));
}

// Second step of loadData, reached from both outcomes of the channel request. On failure
// topicArray_ is left untouched, so topics already shown remain.
void VZFindVC::featchTopicData() {
  auto weak = weakSelf<VZFindVC>();
  postService_->getTopicEntrance(json(), false,
                                 kit::guard(weak,
                                            [this](const std::string&, const VZPostService::TopicList& topics) {
                                              topicArray_ = topics;
                                              collectionView()->reloadData();
                                              loadDataFinishWithHeader(true, topics);
                                              // Hidden after loadDataFinishWithHeader, not before,
                                              // so that the footer ends up hidden whatever that
                                              // call does to it.
                                              if (footer()) footer()->setHidden(true);
                                            }),
                                 kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                                   loadDataFinishWithHeader(true, nullptr);
                                   if (footer()) footer()->setHidden(true);
                                   showError(error, response);
                                 }));
}

// Calls loadData directly instead of startRefresh; with the session now open it also sends the
// follow status request.
void VZFindVC::onUserLoginSuccess() {
  numberOfFirstSection_ = session()->isLogin() ? 1 : 0;
  loadData();
}

// Sends no request: channels and topics do not depend on the session here, so a reload with the
// new row count is enough.
void VZFindVC::onUserLoginOutSuccess() {
  numberOfFirstSection_ = session()->isLogin() ? 1 : 0;
  // The cached follow feed was the signed-out user's: it goes with the session.
  feedsArray_.clear();
  // Cleared together with feedsArray_, because the pair says whose feed is held.
  feedsUser_.reset();
  if (collectionView()) collectionView()->reloadData();
}

// Reads the stamp on a background queue, then hops to the main run loop, where the members used by
// the grid callbacks are changed. Only a weak reference travels along, so a screen closed
// meanwhile is not kept alive and the second step is skipped.
void VZFindVC::checkUserLocalFeeds() {
  auto weak = weakSelf<VZFindVC>();
  kit::Queue::global().async([weak] {
    if (!VZStringUtil::shareInstance()->isNONil(session()->user_time_stamp())) return;
    kit::RunLoop::main().post([weak] {
      if (auto self = weak.lock()) self->getUserLocalFeeds();
    });
  });
}

// The lookup succeeds only if path and form match those of the stored request, including value
// types: num is a number, time_stamp is text. The order of the assignments does not matter, since
// a json object keeps its keys sorted.
std::string VZFindVC::followFeedCacheKey() {
  json form;
  form["num"] = 15;
  form["need_news"] = 1;
  form["time_stamp"] = "0";
  return VZBaseNetService::offlineCacheKey("mapi/get_feeds", form);
}

std::vector<std::shared_ptr<VZFeedItem>> VZFindVC::converToFeedItem(const json& content) {
  return vzfeed::convertFeed(content, vzfeed::FeedForm::FindTab);
}

void VZFindVC::getUserLocalFeeds() {
  // Checked again here because the user may have signed out between scheduling and running.
  if (!session()->isLogin()) return;
  // A missing cache entry gives an empty feed. An entry that is not an object is converted from a
  // null json, because value() throws on anything but an object; an object without "content" also
  // yields null.
  const auto stored = lq::DiskCache::globalCache()->objectForKey(followFeedCacheKey());
  feedsArray_ = stored ? converToFeedItem(stored->is_object() ? stored->value("content", json()) : json())
                       : std::vector<std::shared_ptr<VZFeedItem>>{};
  // Records the owner even when the feed is empty, so that a later tap can compare it with the
  // current user.
  feedsUser_ = session()->userId();
}

int64_t VZFindVC::numberOfItemsInSection(kit::CollectionView&, int64_t section) {
  switch (section) {
    case 0:
      return static_cast<int64_t>(numberOfFirstSection_);
    case 1:
      return static_cast<int64_t>(nailFashionArray_.size());
    case 2:
      return static_cast<int64_t>(topicArray_.size());
    default:
      return 0;
  }
}

// A row beyond the current array still gets a cell, only unfilled, so the grid receives an object
// even if an array shrank after it was last counted.
std::shared_ptr<kit::CollectionViewCell> VZFindVC::cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                          const kit::IndexPath& ip) {
  const auto row = static_cast<std::size_t>(ip.row);
  if (ip.section == 0) {
    auto cell =
        std::dynamic_pointer_cast<VZFindFirstSectionCell>(cv.dequeueReusableCellWithReuseIdentifier(kFirstSection, ip));
    // A null item is a normal value here: there is no entry, or its stamp equals the stored one.
    if (cell) cell->assignmentFirstCellWithItem(firstFeedItem_);
    return cell;
  }
  if (ip.section == 1) {
    auto cell = std::dynamic_pointer_cast<VZFindSecondSectionCell>(
        cv.dequeueReusableCellWithReuseIdentifier(kSecondSection, ip));
    if (cell && row < nailFashionArray_.size()) {
      cell->backImageView()->setBackgroundColor(kit::Color::clearColor());
      cell->assignmentSecondCellWith(nailFashionArray_[row],
                                     placeholderFor(nailFashionDefaultArray_, row, nailFashionArray_.size()));
    }
    return cell;
  }
  auto cell =
      std::dynamic_pointer_cast<VZFindCollectionCell>(cv.dequeueReusableCellWithReuseIdentifier(kThirdSection, ip));
  if (cell && row < topicArray_.size())
    cell->assignmentFindCellWith(topicArray_[row], placeholderFor(topicDefaultArray_, row, topicArray_.size()));
  return cell;
}

std::shared_ptr<kit::CollectionReusableView> VZFindVC::viewForSupplementaryElementOfKind(kit::CollectionView& cv,
                                                                                         const std::string& kind,
                                                                                         const kit::IndexPath& ip) {
  // Section 0 has no header, in line with the zero size from referenceSizeForHeaderInSection.
  if (kind != kit::kCollectionElementKindSectionHeader || ip.section == 0) return nullptr;
  auto header = std::dynamic_pointer_cast<VZFindSectionHeaderView>(
      cv.dequeueReusableSupplementaryViewOfKind(kind, kSectionHeader, ip));
  if (!header) return header;
  if (ip.section == 1)
    header->assignmentHeaderWithImageName("3-1tagTopicIcon", "美甲风尚");
  else
    header->assignmentHeaderWithImageName("3-1tagFashionIcon", "话题圈");
  header->setBackgroundColor(kit::Color::whiteColor());
  return header;
}

// The widths depend on the insets and spacing returned below. At width 320 a channel tile is (320
// - 24) / 2 = 148 wide, and two tiles plus 9.5 + 9.5 of inset and 5 of spacing fill 320 exactly. A
// topic tile is 280 / 3, about 93.3, so three tiles with 20 of inset and 10 of spacing need 310
// and still fit in one row.
std::optional<kit::Size> VZFindVC::sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewLayout&,
                                                          const kit::IndexPath& ip) {
  const double w = vzscreen::width();
  if (ip.section == 0) return kit::Size{w, 62};
  if (ip.section == 1) return kit::Size{(w - 24) / 2, 76 * heightScale()};
  return kit::Size{(w - 40) / 3, 112 * heightScale()};
}

std::optional<kit::EdgeInsets> VZFindVC::insetForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                                int64_t section) {
  // Changing a side inset means changing the 24 or 40 in sizeForItemAtIndexPath too, or a row may
  // no longer hold its two or three tiles.
  if (section == 0) return kit::EdgeInsets{0, 0, 0, 0};
  if (section == 1) return kit::EdgeInsets{2.5, 9.5, 15, 9.5};
  return kit::EdgeInsets{2.5, 10, 81, 10};
}

std::optional<double> VZFindVC::minimumLineSpacingForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                                    int64_t section) {
  return section == 0 ? 0.0 : section == 1 ? 7.0 : 12.0;
}

std::optional<double> VZFindVC::minimumInteritemSpacingForSectionAtIndex(kit::CollectionView&,
                                                                         kit::CollectionViewLayout&, int64_t section) {
  // This is a minimum: space left over in a row may widen the gaps.
  return section == 0 ? 0.0 : 5.0;
}

std::optional<kit::Size> VZFindVC::referenceSizeForHeaderInSection(kit::CollectionView&, kit::CollectionViewLayout&,
                                                                   int64_t section) {
  // Of the 46 points, VZFindSectionHeaderView uses the top 16 for its strip, leaving 30 for icon
  // and title.
  return section == 0 ? kit::Size{0, 0} : kit::Size{vzscreen::width(), 46};
}

std::optional<kit::Size> VZFindVC::referenceSizeForFooterInSection(kit::CollectionView&, kit::CollectionViewLayout&,
                                                                   int64_t) {
  return kit::Size{0, 0};
}

void VZFindVC::didSelectItemAtIndexPath(kit::CollectionView& cv, const kit::IndexPath& ip) {
  const auto row = static_cast<std::size_t>(ip.row);
  if (ip.section == 0) {
    // The mark is cleared on the cell itself, and only if the grid still has one for this path;
    // firstFeedItem_ is left as it is.
    if (auto cell = std::dynamic_pointer_cast<VZFindFirstSectionCell>(cv.cellForItemAtIndexPath(ip))) {
      cell->rightIcon()->setImage(nullptr);
      cell->rightIcon()->setHidden(true);
      cell->redPointImageView()->setHidden(true);
    }
    // Only the signed-in user's own cached feed is handed over.
    const bool own = !feedsArray_.empty() && feedsUser_ == session()->userId();
    // A feed read for one user is not passed on after another signs in, because feedsUser_ then
    // differs from the session's id. The list gets an empty vector instead.
    pushVC(VZRoutes::myFollow(own ? feedsArray_ : decltype(feedsArray_){}));
    return;
  }
  if (ip.section == 1 && row < nailFashionArray_.size()) {
    const auto& channel = nailFashionArray_[row];
    // This channel has a screen of its own, so it returns before the general channel event and the
    // result list.
    if (channel && channel->channel == "channel_course") {
      MobClick::event("add_jiaocheng");
      pushVC(VZRoutes::courses());
      return;
    }
    // The title is an optional, so it is tested before being dereferenced; without one the list
    // still opens, just with no event.
    if (channel && VZStringUtil::shareInstance()->isNONil(channel->channel_title))
      MobClick::event("discovery_meijiafengshang", {{"discovery_meijiafengshang", *channel->channel_title}});
    auto list = kit::make<VZReferResultVC>();
    // Initialised first, then given its channel, and pushed last, so the list has its item before
    // it appears.
    list->initWithShowBackButton(true, true, true);
    list->setBannerItem(channel);
    pushVC(list);
    return;
  }
  // The row check covers a tap on a tile whose topic has gone from the array since.
  if (ip.section == 2 && row < topicArray_.size()) {
    const auto& topic = topicArray_[row];
    if (topic && VZStringUtil::shareInstance()->isNONil(topic->topic_name))
      MobClick::event("discovery_topics", {{"discovery_topics", *topic->topic_name}});
    auto list = kit::make<VZTopicListVC>();
    list->initWithShowBackButton(true, true, true);
    list->setItem(topic);
    pushVC(list);
  }
}
