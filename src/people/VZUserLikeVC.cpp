/*
 * Shows the posts a user liked in a feed view and acts as its delegate. The feed asks for first
 * and next pages, request sends them to the user service, and every outcome is reported back to
 * the feed so that its loading state ends. The feed must exist before any request, because the
 * callbacks use it unchecked.
 */
#include "people/VZUserLikeVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Color.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "people/VZPostOpening.h"
#include "service/VZServices.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/feed/VZFeedView.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

void VZUserLikeVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(isOtherUser_ ? "TA喜欢的" : "我喜欢的");
  createModel();
  // The title follows the opener; the empty text follows whose likes these are.
  const auto& me = gdm()->userId();
  // The session id is text and the item's id a number, so 42 is compared as "42". If either id is
  // absent, the list counts as another user's.
  const bool own = me && userItem_ && userItem_->user_id && *me == std::to_string(*userItem_->user_id);
  // This replaces the opener's flag, so the title has to be set before it; from here on
  // isOtherUser() gives the result of the id comparison.
  isOtherUser_ = !own;
  // The feed is made and loaded once, even if viewDidLoad runs again. Its flags and delegate are
  // set before loadData, so the load starts with them in place.
  if (!feedView_) {
    const auto size = view()->bounds().size;
    const double height = vzsystem::isSystem7OrLater() ? size.height : size.height - 44;
    feedView_ = kit::make<VZFeedView>();
    feedView_->initWithFrame({0, 0, size.width, height}, true, true);
    feedView_->setBackgroundColor(kit::Color::clearColor());
    feedView_->setIsUserLike(true);
    feedView_->setIsOtherInfo(isOtherUser_);
    feedView_->setDelegate(weakSelf<VZUserLikeVC>());
    feedView_->setViewType(0);
    view()->addSubview(feedView_);
    feedView_->loadData();
  }
}

VZBaseVC::PageAppearance VZUserLikeVC::pageAppearance() const {
  return {"进入喜欢页面", "离开喜欢页面"};
}

void VZUserLikeVC::createModel() {
  vzservices::madeOnce(userService_);
}

void VZUserLikeVC::request(bool loadMore) {
  createModel();
  json parameters = json::object();
  if (userItem_ && userItem_->user_id) parameters["user_id"] = *userItem_->user_id;
  auto weak = weakSelf<VZUserLikeVC>();
  const bool sent = userService_->sendUserLikeList(
      parameters, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const PostList& posts) {
                   // The feed takes its own item type, so the posts are copied into a list of that
                   // type first.
                   VZFeedView::Items items(posts.begin(), posts.end());
                   if (loadMore) {
                     feedView_->didLoadMoreDataFinish(items);
                   } else {
                     feedView_->didLoadDataFinish(items, true);
                   }
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        // A failed next page always shows the error. A failed first page shows it only while a
        // likes page is the top screen, so it does not appear over another screen.
        if (loadMore) {
          feedView_->didLoadMoreDataFail();
          showNetWrokError(error, response);
          return;
        }
        feedView_->didLoadDataFail();
        auto nav = navigationController();
        if (nav && std::dynamic_pointer_cast<VZUserLikeVC>(nav->topViewController())) showNetWrokError(error, response);
      }));
  // Without a user nothing can be asked for: the refresh that started ends at once.
  if (sent) return;
  // No callback is relied on for a request that was not sent, so the feed is told here, by the
  // call matching the page kind.
  if (loadMore) {
    feedView_->didLoadMoreDataFail();
  } else {
    feedView_->didLoadDataFail();
  }
}

void VZUserLikeVC::onFeedViewLoadData() {
  request(false);
}

void VZUserLikeVC::onFeedViewLoadMoreData() {
  // Passes the flag on again, so a value given through setIsOtherUser after the view loaded
  // reaches the feed too.
  feedView_->setIsOtherInfo(isOtherUser_);
  request(true);
}

void VZUserLikeVC::didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell&, int64_t index) {
  const auto& items = feedView.dataArray();
  // The index is checked against the feed's own array, the same one that is read and handed on
  // below.
  if (!vzindex::within(items, index)) return;
  people::openPostAmong(*this, items, std::dynamic_pointer_cast<VZPostDetailItem>(items[static_cast<size_t>(index)]),
                        false);
}

void VZUserLikeVC::onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) {
  // Items that are not posts have no user to open and are ignored.
  if (auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item)) pushVC(VZRoutes::userPage(post->user));
}
