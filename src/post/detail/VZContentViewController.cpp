/*
 * Shows a list of posts as swipeable detail pages under one shared title, menu and bottom bar.
 * dataArray_ holds the posts and viewControllerArray_ the page built for each, slot by slot;
 * currentIndex_ is the post the screen opened on and lastIndex_ the one now showing. The pager
 * reports a page change, lastIndex_ follows, and newCheckUserInfo redraws title and icons from
 * that page. Taps from the pages and the bar arrive here as delegate calls, pass a network or
 * login check where needed, and end in a service request or another screen. createModel has to run
 * before viewDidLoad, which needs the services and the slots.
 */
#include "post/detail/VZContentViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "lq/views/PhotoBrowser.h"
#include "post/comments/VZCustomKeyBoardVC.h"
#include "post/comments/VZNewCommentVC.h"
#include "post/comments/VZReportViewController.h"
#include "post/detail/VZContentPostView.h"
#include "post/detail/VZLikeHeart.h"
#include "post/detail/VZNewDetailVC.h"
#include "post/detail/VZPostCollectionViewCell.h"
#include "post/detail/VZPostLikeToggle.h"
#include "post/detail/VZUserCommonLikeVC.h"
#include "post/service/VZPostService.h"
#include "service/VZServices.h"
#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/popups/VZpopView.h"
#include "ui/post/VZContentTabBar.h"
#include "ui/routes/VZAlbumRoutes.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZFeedRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

// Observers find these notices by their exact text, so the spelling of each string is part of the
// key and must match on both sides.
constexpr const char* kPostDeleteSuccess = "PostDeleteSuccessNotificationName";
constexpr const char* kFollowSuccess = "FollowNotificationName";
constexpr const char* kCancelFollowSuccess = "CancelFollowSuccessNotifiactionName";

}  // namespace

// Repeats the detaching done in goBack, for the case where the controller goes away by another
// route. The pager may not exist yet if the view was never loaded, hence the check.
VZContentViewController::~VZContentViewController() {
  if (lazyScrollView_) lazyScrollView_->setControlDelegate({});
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZContentViewController::goBack() {
  if (lazyScrollView_) lazyScrollView_->setControlDelegate({});
  // With the list empty, the index checks in newCheckUserInfo, currentPostId and
  // startCheckUserInfo fail, so late callbacks find no post to work on.
  dataArray_.clear();
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  VZBaseVC::goBack();
}

void VZContentViewController::createModel() {
  vzservices::madeOnce(postService_);
  vzservices::madeOnce(userService_);
  // One empty slot per post; controllerAtIndex fills them on demand. An index beyond the slots
  // yields no page, so the list has to be set before this runs.
  if (viewControllerArray_.empty()) viewControllerArray_.assign(dataArray_.size(), nullptr);
  snsModel_ = VZSnsModel::shareInstance();
  snsModel_->setDelegate(weakSelf<VZContentViewController>());
}

void VZContentViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  showLoadingView(*this, std::string("加载中..."));
  auto menu = kit::Button::buttonWithType(kit::ButtonType::Custom);
  const auto dots = resourceImage("3tag_diangray@2x", "png");
  menu->setImage(dots, kit::ControlStateNormal);
  menu->setImage(dots, kit::ControlStateSelected);
  menu->setFrame({0, 0, 44, 44});
  menu->addTarget(this,
                  std::function<void()>(kit::guard(weakSelf<VZContentViewController>(), [this] { rightBtnClick(); })),
                  kit::ControlEventTouchUpInside);
  auto menuItem = kit::make<kit::BarButtonItem>();
  menuItem->initWithCustomView(menu);
  navigationItem()->setRightBarButtonItem(menuItem);
  const auto size = view()->bounds().size;
  tabBar_ = vzfeed::child<VZContentTabBar>(view(), {0, size.height - 49, size.width, 49});
  tabBar_->setDelegate(weakSelf<VZContentViewController>());
  lazyScrollView_ = kit::make<VZLazyScrollView>();
  const bool modern = vzsystem::isSystem7OrLater();
  // On the modern branch the pager reaches 9 points under the 49-point bar: at a height of 667 it
  // ends at 627 while the bar starts at 618. The bar stays on top because the pager is inserted
  // below it.
  lazyScrollView_->initWithFrame({0, 0, size.width, modern ? size.height - 40 : size.height});
  lazyScrollView_->setControlDelegate(weakSelf<VZContentViewController>());
  // The data source is stored inside the pager, which this controller owns. A strong capture here
  // would close a cycle and keep both alive.
  std::weak_ptr<VZContentViewController> weak = weakSelf<VZContentViewController>();
  lazyScrollView_->setDataSource([weak](uint64_t index) -> std::shared_ptr<kit::ViewController> {
    auto self = weak.lock();
    return self ? self->controllerAtIndex(static_cast<int64_t>(index)) : nullptr;
  });
  lazyScrollView_->setNumberOfPages(dataArray_.size());
  // Set before the pager moves, so that currentPage and currentPostId already refer to the opened
  // post without waiting for a page-change callback.
  lastIndex_ = static_cast<int64_t>(currentIndex_);
  lazyScrollView_->moveByPages(static_cast<int64_t>(currentIndex_), false);
  view()->insertSubviewBelow(lazyScrollView_, tabBar_);
  startCheckUserInfo();
}

void VZContentViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // Refreshes on each return to the screen, since the session or the page's state may have changed
  // while another screen was in front.
  newCheckUserInfo();
  MobClick::event("inpost");
}

VZBaseVC::PageAppearance VZContentViewController::pageAppearance() const {
  return {"进入详情页", "离开详情页", TabBarOnAppear::Hidden};
}

// Builds a page the first time it is asked for and returns the same one afterwards, so its loaded
// detail, like state and counters survive swiping away and back. Returns null when the index has
// no slot.
std::shared_ptr<VZNewDetailVC> VZContentViewController::controllerAtIndex(int64_t index) {
  if (!vzindex::within(viewControllerArray_, index)) return nullptr;
  auto& slot = viewControllerArray_[static_cast<size_t>(index)];
  if (slot) return slot;
  auto page = kit::make<VZNewDetailVC>();
  page->initWithShowBackButton(true);
  if (index < static_cast<int64_t>(dataArray_.size())) page->setItem(dataArray_[static_cast<size_t>(index)]);
  page->setDelegate(weakSelf<VZContentViewController>());
  page->setCurrentIndex(index);
  slot = page;
  return page;
}

// Null when lastIndex_ is out of range or when the pager has not yet asked for that page, so
// callers check the result.
std::shared_ptr<VZNewDetailVC> VZContentViewController::currentPage() const {
  if (!vzindex::within(viewControllerArray_, lastIndex_)) return nullptr;
  return viewControllerArray_[static_cast<size_t>(lastIndex_)];
}

// A returned id also proves that lastIndex_ is in range and that the entry there is not null;
// deleteCurrentPost and openComposer index the list on the strength of that.
std::optional<std::string> VZContentViewController::currentPostId() const {
  if (!vzindex::within(dataArray_, lastIndex_)) return std::nullopt;
  const auto& post = dataArray_[static_cast<size_t>(lastIndex_)];
  if (!post || !post->post_id) return std::nullopt;
  return std::to_string(*post->post_id);
}

// Cuts without an ellipsis: a nick of length 13 loses its last character, one of length 12 stays
// whole, and a missing nick gives an empty title.
std::string VZContentViewController::shortNick(const std::optional<std::string>& nick) {
  const std::string text = nick.value_or("");
  return kit::text::length(text) > 12 ? kit::text::prefix(text, 12) : text;
}

// Shows the error just when the visible screen is of this class, so a failed background request
// doesn't put its message over a screen opened in the meantime.
void VZContentViewController::reportWhenVisible(const std::optional<kit::Error>& error, const json& response) {
  auto nav = navigationController();
  if (nav && std::dynamic_pointer_cast<VZContentViewController>(nav->visibleViewController()))
    showNetWrokError(error, response);
}

// Asks for the post the screen was opened on, by currentIndex_ rather than lastIndex_. Does
// nothing if that entry is absent or has no id.
void VZContentViewController::startCheckUserInfo() {
  if (currentIndex_ >= dataArray_.size() || !dataArray_[currentIndex_] || !dataArray_[currentIndex_]->post_id) return;
  auto weak = weakSelf<VZContentViewController>();
  postService_->sendGetPostDetailWithDictionary(
      {{"post_id", std::to_string(*dataArray_[currentIndex_]->post_id)}},
      kit::guard(weak, [this](const std::string&,
                              const std::shared_ptr<VZNewPostDetail1Item>& post) { setControllerTitle(post); }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        reportWhenVisible(error, response);
      }));
}

void VZContentViewController::setLikeIcon(bool liked) {
  tabBar_->likeBtnImage()->setImage(vzscreenscale::scaledResource(liked ? "3tagDetailLikeHit" : "3tagDetailLike"));
}

void VZContentViewController::setCollectIcon(bool collected) {
  tabBar_->collectBtnImage()->setImage(
      vzscreenscale::scaledResource(collected ? "3tagDetailCollectHit" : "3tagDetailCollect"));
}

// Viewers can't like their own posts. Both ids are optional: an author without an id differs from
// a logged-in viewer and leaves the button on, while two absent ids count as equal and switch it
// off.
void VZContentViewController::enableLikeFor(const std::shared_ptr<VZUserInfoItem>& author) {
  const auto authorId =
      author && author->user_id ? std::optional<std::string>(std::to_string(*author->user_id)) : std::nullopt;
  tabBar_->likeBtn()->setEnabled(authorId != gdm()->userId());
}

// Accepts either the loaded detail or a list entry, told apart by a cast. Any other object, null
// included, falls through to an empty author, so the title is cleared and userInfo_ is still not
// null afterwards.
void VZContentViewController::setControllerTitle(const std::shared_ptr<kit::Object>& post) {
  std::shared_ptr<VZUserInfoItem> author;
  bool liked = false, collected = false;
  if (auto item = std::dynamic_pointer_cast<VZNewPostDetail1Item>(post)) {
    author = item->user_info;
    // In the detail record this is an optional number: missing or 0 means not liked, anything else
    // liked. The list entry below carries a plain flag.
    liked = item->isLiked.value_or(0) != 0;
    collected = item->has_collected;
  } else if (auto entry = std::dynamic_pointer_cast<VZPostDetailItem>(post)) {
    author = entry->user;
    liked = entry->isLiked;
    collected = entry->has_collected;
  }
  if (!author) author = kit::make<VZUserInfoItem>();
  userInfo_ = author;
  setTitle(shortNick(author->user_nick()));
  // Without a session the title is still updated, but the icons and the like button keep their
  // state, as they describe the viewer's own relation to the post.
  if (!gdm()->isLogin()) return;
  enableLikeFor(author);
  setLikeIcon(liked);
  setCollectIcon(collected);
}

// Recomputes author, title, icons and like button for lastIndex_, and can be called at any time. A
// neighbouring post whose page has no detail yet gets a null author, so its title is empty and
// isOwnPost answers false until a later call finds the detail.
void VZContentViewController::newCheckUserInfo() {
  if (!vzindex::within(dataArray_, lastIndex_)) return;
  const auto page = currentPage();
  const auto detail = page ? page->detailObject() : nullptr;
  // The opened post keeps the author the opener gave until its page has loaded.
  if (detail)
    userInfo_ = detail->user_info;
  else if (lastIndex_ == static_cast<int64_t>(currentIndex_) && dataArray_[currentIndex_])
    userInfo_ = dataArray_[currentIndex_]->user;
  else
    userInfo_ = nullptr;
  setTitle(shortNick(userInfo_ ? userInfo_->user_nick() : std::nullopt));
  // The title needs no session, page or bar; what follows needs all three. The bar is missing
  // until viewDidLoad has created it.
  if (!gdm()->isLogin() || !page || !tabBar_) return;
  setLikeIcon(page->isLiked());
  setCollectIcon(page->isCollected());
  enableLikeFor(userInfo_);
}

void VZContentViewController::lazyScrollView(VZLazyScrollView&, uint64_t currentPageChanged) {
  // Has to come first, since newCheckUserInfo and the helpers it calls read lastIndex_.
  lastIndex_ = static_cast<int64_t>(currentPageChanged);
  newCheckUserInfo();
}

void VZContentViewController::lazyScrollViewDidEndDecelerating(VZLazyScrollView&, uint64_t) {
  // A second pass once the swipe has settled picks up detail the page may have received since the
  // page-change call.
  newCheckUserInfo();
}

// On failure it both shows the tip and opens the login screen. The tapped action is abandoned
// rather than resumed after login, so the user has to tap again.
bool VZContentViewController::checkSession(const char* loggedOutTip) {
  if (gdm()->isLogin()) return true;
  showErrorTip(*this, loggedOutTip);
  showLoginVC(false);
  return false;
}

// Runs the two checks in the chosen order and stops at the first failure, so the user sees a
// single tip. A null tip skips its check: detailrightBtnAction passes null for the session, so
// just the network counts there.
bool VZContentViewController::gate(const char* offlineTip, const char* loggedOutTip, bool sessionFirst) {
  if (sessionFirst && loggedOutTip && !checkSession(loggedOutTip)) return false;
  if (offlineTip && !checkNetWork()) {
    showErrorTip(*this, offlineTip);
    return false;
  }
  // With sessionFirst the session has already passed at the top, and the short circuit keeps it
  // from being checked again.
  return sessionFirst || !loggedOutTip || checkSession(loggedOutTip);
}

// False whenever the answer is unknown: no session, no author yet, or an author without an id. The
// menu then leaves out deletion.
bool VZContentViewController::isOwnPost() const {
  if (!gdm()->isLogin() || !userInfo_ || !userInfo_->user_id) return false;
  return std::optional<std::string>(std::to_string(*userInfo_->user_id)) == gdm()->userId();
}

void VZContentViewController::onContentLikeClick() {
  if (!gate("您当前没有网络", "您还没有登录,请登录.")) return;
  const auto page = currentPage();
  const auto id = currentPostId();
  if (!page || !id) return;
  changeLikeState(page->isLiked(), *id);
}

// Needs a current page, because the success handler uses it without a check; onContentLikeClick
// makes sure of that before calling.
void VZContentViewController::changeLikeState(bool liked, const std::string& postId) {
  const json parameters = {{"post_id", postId}, {"user_id", gdm()->userId().value_or("")}};
  // The page that was current at the tap takes the new state, even after a swipe.
  const auto page = currentPage();
  auto weak = weakSelf<VZContentViewController>();
  auto failure = kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
    reportWhenVisible(error, response);
  });
  vzpostlike::toggle(
      *postService_, liked, parameters, [this] { addImageViewAnimation(); },
      kit::guard(weak,
                 [this, page](bool likedNow) {
                   page->setUserLikeAction();
                   page->setIsLiked(likedNow);
                   // The count is adjusted locally instead of being fetched again: liking a post
                   // with 10 likes shows 11, and unliking it brings back 10.
                   page->setLikeNum(page->likeNum() + (likedNow ? 1 : -1));
                   setLikeIcon(likedNow);
                 }),
      failure);
}

void VZContentViewController::addImageViewAnimation() {
  const auto size = view()->bounds().size;
  // Centred across, and above the middle: in a view of 375 by 667 the heart sits at x = 187.5 and
  // y = (667 − 116) ÷ 2 = 275.5.
  vzlikeheart::show(view(), {size.width / 2, (size.height - 36 - 80) / 2});
}

// Page taps.

void VZContentViewController::onDetailViewControllerUserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  pushVC(VZRoutes::userPage(user));
}

void VZContentViewController::onDetailViewControllerLikeViewHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  onDetailViewControllerUserHeaderClick(user);
}

void VZContentViewController::onDetailViewControllerCommentHeaderClick(
    const std::shared_ptr<VZNewCommentItem>& comment) {
  if (comment) onDetailViewControllerUserHeaderClick(comment->user_info);
}

void VZContentViewController::onDetailViewcontrollerLikeViewListClick() {
  auto list = kit::make<VZUserCommonLikeVC>();
  list->initWithShowBackButton(true, true, true);
  // May be empty when the current entry has no id; the list is opened all the same.
  list->setPostId(currentPostId());
  pushVC(list);
}

void VZContentViewController::onDetailViewControllerTagClick(const std::string& tag) {
  pushVC(VZRoutes::tagPage(tag));
}

void VZContentViewController::onDetailViewControllerStoreClick(const std::shared_ptr<VZShopProfileItem>& shop) {
  if (!shop) return;
  pushVC(VZRoutes::store(shop));
}

// Opens the page of whatever the post's evaluation is bound to. Type "goods" leads to a goods page
// and any other type to a voucher page. Nothing happens while the post or its evaluation is
// missing.
void VZContentViewController::onDetailViewControllerShareClick(const std::shared_ptr<VZNewPostDetail1Item>& post) {
  const auto evaluation = post ? post->evalutionItem : nullptr;
  if (!evaluation) return;
  if (evaluation->type == "goods") {
    // Turns a numeric id into the text the goods route takes, keeping a missing id missing instead
    // of turning it into "0".
    const auto text = [](const std::optional<int64_t>& n) {
      return n ? std::optional<std::string>(std::to_string(*n)) : std::nullopt;
    };
    pushVC(VZRoutes::goods(text(evaluation->bound_id), text(evaluation->store_id)));
  } else {
    pushVC(VZRoutes::voucher(evaluation->bound_id));
  }
}

// Collect.

void VZContentViewController::onContentCollectClick() {
  // The session is checked before the network here, unlike the like and comment taps, so a
  // logged-out user who is also offline gets the login screen.
  if (!gate("您当前没有网络,请检查您的网络!~", "你还没有登录呢", true)) return;
  MobClick::event("add_collect");
  const auto page = currentPage();
  // A non-null page already proves that lastIndex_ is not negative and lies within the slots; the
  // second test covers the list itself.
  if (!page || lastIndex_ >= static_cast<int64_t>(dataArray_.size())) return;
  if (page->isCollected()) {
    showErrorTip(*this, "已经添加到收藏");
    return;
  }
  // The chooser reads the id and the type; a list entry without a type takes the loaded post's.
  const auto& post = dataArray_[static_cast<size_t>(lastIndex_)];
  // A fresh entry is filled rather than the list's own changed, so borrowing the type from the
  // loaded post leaves dataArray_ untouched.
  auto entry = kit::make<VZPostDetailItem>();
  entry->post_id = post->post_id;
  entry->post_type = post->post_type;
  const auto detail = page->detailObject();
  if (!VZStringUtil::shareInstance()->isNONil(entry->post_type) && detail) entry->post_type = detail->post_type;
  auto holder = VZRoutes::albumMove(entry, weakSelf<VZContentViewController>());
  if (auto nav = navigationController()) nav->presentViewController(holder, true, nullptr);
}

// Records the state on the page as well as on the bar; with the bar alone, the next
// newCheckUserInfo would read the old flag and put the icon back.
void VZContentViewController::moveCollectSuccess() {
  if (const auto page = currentPage()) page->setIsCollected(true);
  setCollectIcon(true);
}

// The menu, delete and report.

void VZContentViewController::rightBtnClick() {
  auto nav = navigationController();
  const auto bar = nav ? nav->navigationBar()->frame().size : kit::Size{view()->bounds().size.width, 44};
  // Taken once and captured by the row handler, so the row numbers keep matching the menu that was
  // drawn even if userInfo_ changes while it is open.
  const bool own = isOwnPost();
  auto menu = kit::make<VZpopView>();
  // Places the menu near the right end of the navigation bar: for a bar of 375 by 44 the point is
  // x = 349, y = 59 ÷ 2 + 5 = 34.5. Titles and pictures are parallel lists and need the same
  // length and order.
  menu->initWithPoint(
      {bar.width - 26, (bar.height + 15) / 2 + 5},
      own ? std::vector<std::string>{"删除帖子", "我要举报"} : std::vector<std::string>{"我要举报"},
      own ? std::vector<std::string>{"dele.png", "report.png"} : std::vector<std::string>{"report.png"});
  menu->setSelectRowAtIndex(kit::guard(weakSelf<VZContentViewController>(), [this, own](int64_t row) {
    // Row 0 means delete only in the two-row menu; in the single-row menu row 0 is the report
    // entry.
    if (own && row == 0)
      detailrightBtnAction();
    else
      report();
  }));
  popView_ = menu;
  menu->show();
}

void VZContentViewController::detailrightBtnAction() {
  // No session tip is needed, because the menu offers deletion only when isOwnPost holds, and that
  // requires a login.
  if (!gate("您当前没有网络,请检查您的网络!~", nullptr)) return;
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("删除帖子", "您确定要删除帖子吗？", {}, std::nullopt, {});
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default,
                            kit::guard(weakSelf<VZContentViewController>(), [this] { deleteCurrentPost(); }));
  alert->show();
}

void VZContentViewController::deleteCurrentPost() {
  const auto id = currentPostId();
  if (!id) return;
  showLoadingView(*this, std::string("正在删除帖子"));
  // The post and its page are captured now, so the reply can find them by identity even if a swipe
  // has moved lastIndex_ in the meantime.
  const auto post = dataArray_[static_cast<size_t>(lastIndex_)];
  const auto page = currentPage();
  auto weak = weakSelf<VZContentViewController>();
  postService_->sendPostDeleteWithDictionary(
      {{"post_id", *id}},
      kit::guard(weak,
                 [this, post, page](const std::string&, const json&) {
                   hidLoadingView(*this);
                   kit::NotificationCenter::defaultCenter().post(kPostDeleteSuccess);
                   showSuccessTip(*this, "帖子删除成功");
                   // Ends here if goBack has emptied the list while the request was running; there
                   // is nothing left to remove or to show.
                   if (lastIndex_ >= static_cast<int64_t>(dataArray_.size())) return;
                   const int64_t deleted = lastIndex_;
                   // The post and its page leave together, so the slots keep matching the list.
                   for (size_t i = 0; i < dataArray_.size(); ++i) {
                     if (dataArray_[i] != post) continue;
                     dataArray_.erase(dataArray_.begin() + static_cast<std::ptrdiff_t>(i));
                     // The slot is removed when it holds the page captured at the tap. If no page
                     // had been built then, position alone decides.
                     if (i < viewControllerArray_.size() && (!page || viewControllerArray_[i] == page))
                       viewControllerArray_.erase(viewControllerArray_.begin() + static_cast<std::ptrdiff_t>(i));
                     break;
                   }
                   if (dataArray_.empty()) {
                     // An empty pager is set before leaving, so it has no index left to ask
                     // controllerAtIndex for.
                     lazyScrollView_->setNumberOfPages(0);
                     goBack();
                     return;
                   }
                   // The pager reloads on the new count and shows the post that took the deleted one's
                   // place at the start, or else the one before it.
                   lazyScrollView_->setNumberOfPages(dataArray_.size());
                   // Deleting index 2 of three posts leaves two and shows index 1; deleting index
                   // 0 shows index 0 again, now the former second post.
                   const int64_t target = deleted == 0 ? 0 : deleted - 1;
                   lazyScrollView_->setCurrentPage(static_cast<uint64_t>(target));
                   // Set by hand so that the refresh below reads the right post whether or not the
                   // pager reports the programmatic move.
                   lastIndex_ = target;
                   newCheckUserInfo();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        showNetWrokError(error, response);
      }));
}

void VZContentViewController::report() {
  if (!checkSession("登录之后才能举报哦!~")) return;
  presentReport(0, nullptr);
}

void VZContentViewController::onReportCommentWith(const std::shared_ptr<VZNewCommentItem>& comment) {
  if (!checkSession("登录之后才能举报哦!~")) return;
  presentReport(1, comment);
}

// Type 0 reports the current post and any other type the given comment. The post item is null if
// the page has not loaded its detail yet.
void VZContentViewController::presentReport(int64_t type, const std::shared_ptr<VZNewCommentItem>& comment) {
  auto screen = kit::make<VZReportViewController>();
  screen->initWithShowBackButton(true);
  screen->setViewType(type);
  if (type == 0) {
    const auto page = currentPage();
    screen->setPostItem(page ? page->detailObject() : nullptr);
  } else {
    screen->setCommentItem(comment);
  }
  // The report screen gets its own navigation controller because it is presented modally, outside
  // the stack this screen belongs to.
  auto holder = kit::make<kit::NavigationController>();
  holder->initWithRootViewController(screen);
  presentViewController(holder, true);
}

// Comments.

namespace {

// Gives empty text for a missing user or nick, so reply prompts and photo captions can be built
// without further checks.
std::string nickOf(const std::shared_ptr<VZUserInfoItem>& user) {
  return user ? user->user_nick().value_or("") : "";
}

}  // namespace

void VZContentViewController::onContentDiscussClick() {
  if (!gate("当前没有网络,请检查您的网络", "您还没有登录呢,请您登录!~")) return;
  MobClick::event("commentBtnClicked");
  // A null comment marks this as a new comment on the post itself rather than a reply.
  openComposer("评论", nullptr, std::nullopt);
}

void VZContentViewController::onDetailViewControllerIndexClick(const std::shared_ptr<VZNewCommentItem>& comment) {
  if (!gate("当前没有网络,请检查您的网络", "您还没有登录呢,请您登录!~")) return;
  if (!comment) return;
  commentItem_ = comment;
  openComposer("回复@ : " + nickOf(comment->user_info), comment, std::nullopt);
}

void VZContentViewController::onReplySecondaryCommentWith(const std::shared_ptr<VZNewCommentItem>& comment,
                                                          int64_t index) {
  if (!gate("当前没有网络,请检查您的网络", "您还没有登录呢,请您登录!~")) return;
  const auto info = comment ? comment->comment_info : nullptr;
  // The reply list is optional and the index comes from the page, so both are checked before the
  // entry is read. The entry itself may still be null, which gives a prompt without a nick.
  if (!info || !info->children || !vzindex::within(*info->children, index)) return;
  const auto& reply = (*info->children)[static_cast<size_t>(index)];
  commentItem_ = comment;
  child_index_ = index;
  isSecondaryComment_ = true;
  openComposer("回复@ : " + nickOf(reply ? reply->user_info : nullptr), comment, index);
}

// Serves all three ways of writing: no comment means a comment on the post, a comment alone means
// a reply to it, and a comment with childIndex means a reply to one of its replies. Opens nothing
// when the current post has no id.
void VZContentViewController::openComposer(const std::string& prompt, const std::shared_ptr<VZNewCommentItem>& comment,
                                           std::optional<int64_t> childIndex) {
  const auto id = currentPostId();
  if (!id) return;
  auto composer = kit::make<VZCustomKeyBoardVC>();
  composer->initWithShowBackButton(true);
  composer->setDelegate(weakSelf<VZContentViewController>());
  composer->setPostID(*id);
  composer->setPlaceHolder(prompt);
  composer->setIsComment(!comment);
  if (comment) composer->setCommentItem(comment);
  if (childIndex) {
    composer->setChild_index(*childIndex);
    composer->setIsSecondaryComment(true);
  }
  const auto post = dataArray_[static_cast<size_t>(lastIndex_)];
  if (post && post->post_type == "topic") composer->setType(1);
  // The window receives just the composer's view, so this member is what holds on to the
  // controller behind it.
  composer_ = composer;
  // Over everything, the navigation bar included.
  if (auto window = view()->window()) window->addSubview(composer->view());
}

bool VZContentViewController::sendCommentSuccessed() {
  // Updates whichever page is current when the comment has been sent. The new total is counted
  // locally, so 4 becomes 5 without loading the post again.
  if (const auto page = currentPage()) {
    page->setCommentNum(page->commentNum() + 1);
    page->setUserComment();
  }
  return true;
}

bool VZContentViewController::sendCommentFailedWithError(const std::optional<kit::Error>& error, const json& response) {
  showNetWrokError(error, response);
  return true;
}

void VZContentViewController::onDetailViewControllerMoreCommentClick() {
  auto list = kit::make<VZNewCommentVC>();
  list->initWithShowBackButton(true, true, true);
  list->setPostId(currentPostId());
  pushVC(list);
}

// Pictures.

void VZContentViewController::onDetailViewControllerImageClickWithImageArray(
    const std::vector<std::shared_ptr<VZImageItem>>& images, int64_t index) {
  if (!vzindex::within(images, index)) return;
  const auto page = currentPage();
  // Held weakly, so the browser doesn't keep the page's collection alive. Once it is gone, photos
  // are still built, just without a source view.
  std::weak_ptr<kit::CollectionView> grid;
  if (page && page->postView()) grid = page->postView()->postImageColleciontView();
  const std::string author = nickOf(userInfo_);
  auto browser = kit::make<lq::PhotoBrowser>();
  browser->initWithPhotos(
      [images, grid, author] {
        auto collection = grid.lock();
        std::vector<lq::BrowserPhoto> photos;
        // One photo is produced per picture, null entries included, so that the tapped index still
        // points at the same picture in the browser's list.
        for (size_t i = 0; i < images.size(); ++i) {
          lq::BrowserPhoto photo;
          if (images[i]) {
            photo.photoId = images[i]->imageid().value_or("");
            photo.largeImageURL = images[i]->getDefaultImageUrlString();
          }
          photo.caption = author;
          auto cell = collection ? std::dynamic_pointer_cast<VZPostCollectionViewCell>(
                                       collection->cellForItemAtIndexPath(kit::IndexPath{0, static_cast<int64_t>(i)}))
                                 : nullptr;
          // A picture whose cell isn't available, or is of another class, goes without a source
          // view.
          if (cell) photo.sourceView = cell->customImageView();
          photos.push_back(std::move(photo));
        }
        return photos;
      },
      static_cast<size_t>(index));
  photoBrowser_ = browser;
  browser->showFromViewController(self<VZContentViewController>(), lq::PhotoBrowser::Presentation::Zoom);
}

// Follow.

void VZContentViewController::onDetailViewControllerFollowClick() {
  if (!gate("您当前没有网络,请检查您的网络", "您还没登录呢,请登录!~")) return;
  const auto page = currentPage();
  const auto detail = page ? page->detailObject() : nullptr;
  // Following needs the author's id from the loaded detail; until the page has it, the tap does
  // nothing.
  if (!detail || !detail->user_info || !detail->user_info->user_id) return;
  const bool wasFollowing = page->isFollow();
  userService_->setFollowSourceType(1);
  // 1 asks to follow and 2 to stop following. Source, type and id are set on the service itself
  // while the request's parameters stay null, so all three must be in place before the send.
  userService_->setFollowType(wasFollowing ? 2 : 1);
  userService_->setFollowId(std::to_string(*detail->user_info->user_id));
  auto weak = weakSelf<VZContentViewController>();
  userService_->sendFeedFollowWithParameters(
      nullptr,
      kit::guard(weak,
                 [this, page, wasFollowing](const std::string&, const json&) {
                   showSuccessTip(*this, wasFollowing ? "取消关注成功" : "关注成功");
                   // Flips the state seen at the tap, on the page that was current then. It comes
                   // before setUserFollowBtn, which takes no argument and so has to find the new
                   // state on the page.
                   page->setIsFollow(!wasFollowing);
                   kit::NotificationCenter::defaultCenter().post(wasFollowing ? kCancelFollowSuccess : kFollowSuccess);
                   page->setUserFollowBtn();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>&, const json&) { showErrorTip(*this, "操作失败"); }));
}
