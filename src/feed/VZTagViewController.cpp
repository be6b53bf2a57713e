/*
 * Lists the posts found for a tag name and opens the one that is tapped. The feed view holds the
 * posts and asks for pages through onFeedViewLoadData and onFeedViewLoadMoreData. Both lead to
 * search, which hands the result or the failure back through the feed view's matching call. Taps
 * are resolved against the feed view's own array, so this class keeps no second list.
 */
#include "feed/VZTagViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/RefreshHeader.h"
#include "search/VZSearchService.h"
#include "service/VZServices.h"
#include "service/records/VZPostDetailItem.h"
#include "ui/feed/VZFeedView.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

void VZTagViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(tagName_.value_or(""));
  // The service has to exist before setupFeedView, which starts loading at its end; search
  // dereferences it.
  createModel();
  setupFeedView();
}

void VZTagViewController::createModel() {
  vzservices::madeOnce(searchService_);
}

// Runs its body once; a later call finds feedView_ set and returns.
void VZTagViewController::setupFeedView() {
  if (feedView_) return;
  const bool modern = vzsystem::isSystem7OrLater();
  const double width = view()->bounds().size.width;
  const double screenHeight = kit::Screen::main().bounds().size.height;
  // From iOS 7 on the frame starts at the top and the inset below clears the bars; on older
  // systems the frame itself is moved down by 64.
  const kit::Rect frame = modern ? kit::Rect{0, 0, width, screenHeight} : kit::Rect{0, 64, width, screenHeight - 44};
  feedView_ = kit::make<VZFeedView>();
  feedView_->initWithFrame(frame, true, true);
  view()->addSubview(feedView_);
  // Must be set before loadData, because the feed view gets its posts by asking the delegate.
  feedView_->setDelegate(weakSelf<VZTagViewController>());
  if (modern) feedView_->collectionView()->setContentInset({64, 0, 0, 0});
  feedView_->loadData();
}

VZBaseVC::PageAppearance VZTagViewController::pageAppearance() const {
  return {"进入标签列表页面", "离开标签列表页面"};
}

// False without a navigation controller; otherwise it goes by the class of the visible screen.
bool VZTagViewController::isVisibleScreen() {
  auto nav = navigationController();
  return nav && std::dynamic_pointer_cast<VZTagViewController>(nav->visibleViewController()) != nullptr;
}

// Sets the three search options on each call, so first and later pages are asked for on the same
// terms even if the service was used otherwise in between.
void VZTagViewController::search(bool loadMore) {
  searchService_->setSearchType(0);
  searchService_->setSearchRule(0);
  searchService_->setSearchUser(0);
  json dictionary;
  dictionary["search_key"] = tagName_.value_or("");
  auto weak = weakSelf<VZTagViewController>();
  searchService_->searchFromService(
      dictionary, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const VZSearchService::PostList& posts) {
                   // Converts the list to the feed view's item type; the pointers are copied, the
                   // posts stay shared.
                   VZFeedView::Items items(posts.begin(), posts.end());
                   if (loadMore)
                     feedView_->didLoadMoreDataFinish(items);
                   else
                     feedView_->didLoadDataFinish(items, true);
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        // The feed view is told of the failure in both branches, even when the screen is covered,
        // so that it can end its loading state. Only the message depends on the screen being in
        // front.
        if (loadMore) {
          feedView_->didLoadMoreDataFail();
          if (isVisibleScreen()) showNetWrokError(error, response);
          return;
        }
        if (isVisibleScreen()) showNetWrokError(error, response);
        feedView_->didLoadDataFail();
      }));
}

// Each early return ends the header's refreshing itself, as no search is started whose reply could
// do it.
void VZTagViewController::onFeedViewLoadData() {
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请检查您的网络");
    if (feedView_->header()) feedView_->header()->endRefreshing();
    return;
  }
  if (!VZStringUtil::shareInstance()->isNONil(tagName_)) {
    // Nothing to search for: the header must not keep spinning.
    if (feedView_->header()) feedView_->header()->endRefreshing();
    return;
  }
  search(false);
}

void VZTagViewController::onFeedViewLoadMoreData() {
  search(true);
}

// Slides and videos open as a tutorial. Other posts open in a pager that holds only the kinds
// post, plot and topic, so the tapped index has to be translated into a position in that shorter
// list.
void VZTagViewController::didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell&, int64_t index) {
  const auto& items = feedView.dataArray();
  if (!vzindex::within(items, index)) return;
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(items[static_cast<std::size_t>(index)]);
  if (!post) return;
  const std::string type = post->post_type.value_or("");
  if (type == "slide" || type == "video") {
    pushVC(VZRoutes::tutorial(lq::convert::describe(post->post_id), false));
    return;
  }
  PostList pageable;
  // An optional, because 0 is a valid position and must differ from not found.
  std::optional<uint64_t> position;
  for (const auto& item : items) {
    auto p = std::dynamic_pointer_cast<VZPostDetailItem>(item);
    if (!p) continue;
    const std::string t = p->post_type.value_or("");
    if (t != "post" && t != "plot" && t != "topic") continue;
    // Compares pointers, not ids, and reads the size before the post is added, which makes it the
    // post's own index. With the types post, slide, topic and a tap on index 2, the slide is
    // skipped and the position is 1.
    if (p == post) position = pageable.size();
    pageable.push_back(p);
  }
  // A post of any other kind has no place in the pager: nothing opens.
  if (!position) return;
  showDetailVC(pageable, *position, false);
}

// The item arrives as a plain object; anything but a post is ignored.
void VZTagViewController::onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) {
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item);
  if (!post) return;
  pushVC(VZRoutes::userPage(post->user));
}
