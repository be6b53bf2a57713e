/*
 * Loads a post's comments page by page into commentItemArray_, from which the table takes its row
 * count, cells and heights. A tap on a floor or on one of its replies passes the network and login
 * checks in canReply and then opens the composer over the window. The composer reports back
 * through the delegate methods at the end: success starts a refresh, failure shows the error and
 * leaves the rows alone. The service must exist before the first request, because requestPage uses
 * it unchecked.
 */
#include "post/comments/VZNewCommentVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/views/RefreshHeader.h"
#include "post/comments/VZCustomKeyBoardVC.h"
#include "post/comments/VZReportViewController.h"
#include "post/service/VZPostService.h"
#include "service/VZServices.h"
#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/post/VZCommentFirstLevelCell.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

void VZNewCommentVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  tableView()->setBackgroundColor(colorWithHex(0xEBEBEB));
  // Must run before startRefresh below, since a request needs the service.
  createModel();
  setTitle("评论列表");
  // The table runs under the translucent status and navigation bars, its content 64 points down.
  const auto size = view()->bounds().size;
  tableView()->setContentInset({64, 0, 0, 0});
  tableView()->setFrame({0, 0, size.width, size.height});
  startRefresh();
}

VZBaseVC::PageAppearance VZNewCommentVC::pageAppearance() const {
  return {"进入评论列表页面", "离开评论列表页面"};
}

void VZNewCommentVC::createModel() {
  vzservices::madeOnce(postService_);
}

void VZNewCommentVC::startRefresh() {
  // Without a refresh header this does nothing, so no request starts from here.
  if (header()) header()->beginRefreshing();
}

void VZNewCommentVC::loadData() {
  VZTableBaseVC::loadData();
  requestPage(false);
}

void VZNewCommentVC::loadMoreData() {
  requestPage(true);
}

void VZNewCommentVC::requestPage(bool loadMore) {
  // A missing post id is sent as the text "(null)" and does not stop the request. No page position
  // is among the parameters; the service learns only through loadMore whether to go on or start
  // over.
  json parameters = {{"post_id", postId_.value_or("(null)")}, {"is_new", "1"}};
  // A late first page still fills the list of a screen already closed.
  auto self = this->self<VZNewCommentVC>();
  auto weak = weakSelf<VZNewCommentVC>();
  postService_->sendGetPostCommentListWithDictionary(
      parameters, loadMore,
      [self, weak, loadMore](const std::string&, const VZPostService::CommentList& page) {
        // The old rows are dropped when the first page arrives, not when it is asked for, so they
        // stay readable meanwhile and survive a failure. A next page is appended: 11 rows plus a
        // page of 11 give 22.
        if (!loadMore) self->commentItemArray_.clear();
        self->commentItemArray_.insert(self->commentItemArray_.end(), page.begin(), page.end());
        if (auto screen = weak.lock(); screen && screen->tableView()) {
          // The row count comes straight from the array, so the table has to reload once the array
          // has changed.
          screen->tableView()->reloadData();
          // Gets the page just received, not the whole list, so the base class can judge this page
          // by itself.
          screen->loadDataFinishWithHeader(!loadMore, page);
        }
      },
      // A failed page keeps the rows; a failed next page leaves the footer ready to ask again.
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>&, const json&) {
        loadDataFailWithHeader(!loadMore);
      }));
}

int64_t VZNewCommentVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(commentItemArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZNewCommentVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                          const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZCommentFirstLevelCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = kit::make<VZCommentFirstLevelCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  }
  // Set on reused cells as well as new ones, so whichever cell comes back reports to this screen.
  cell->setDelegate(weakSelf<VZNewCommentVC>());
  // A row outside the array still returns a cell, but an unfilled one; heightForRowAtIndexPath
  // gives such a row a height of 0.
  if (vzindex::within(commentItemArray_, ip.row)) cell->fillCellWith(commentItemArray_[static_cast<size_t>(ip.row)]);
  return cell;
}

std::optional<double> VZNewCommentVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!vzindex::within(commentItemArray_, ip.row)) return 0.0;
  return VZCommentFirstLevelCell::rowHeight(commentItemArray_[static_cast<size_t>(ip.row)],
                                            view()->bounds().size.width);
}

// Checks the network first and the login second, and tells the user itself what is missing. On
// false the caller just has to stop; after a missing login the login screen has already been
// requested.
bool VZNewCommentVC::canReply() {
  if (!checkNetWork()) {
    showErrorTip(*this, "当前没有网络,请检查您的网络");
    return false;
  }
  if (!gdm() || !gdm()->isLogin()) {
    showErrorTip(*this, "您还没有登录呢,请您登录!~");
    showLoginVC(false);
    return false;
  }
  return true;
}

namespace {
// A missing user or nick gives an empty string, so the prompt then ends after "回复@ : ".
std::string nickOf(const std::shared_ptr<VZUserInfoItem>& user) {
  return user ? user->user_nick().value_or("") : "";
}
}  // namespace

void VZNewCommentVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!canReply()) return;
  if (!vzindex::within(commentItemArray_, ip.row)) return;
  const auto& comment = commentItemArray_[static_cast<size_t>(ip.row)];
  // Floors that the cell class counts as not visible cannot be answered, even if their row is
  // tapped.
  if (!comment || !VZCommentFirstLevelCell::isVisible(*comment)) return;
  // No child index means that the reply goes to the floor itself.
  openComposer(comment, "回复@ : " + nickOf(comment->user_info), std::nullopt);
}

void VZNewCommentVC::replySecondaryCommentWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment,
                                                          int64_t index) {
  if (!canReply()) return;
  // The index comes from the cell and is checked against the replies before use. With 3 replies, 0
  // to 2 pass, while -1 and 3 are ignored.
  if (!comment || !comment->comment_info || !comment->comment_info->children || index < 0 ||
      index >= static_cast<int64_t>(comment->comment_info->children->size()))
    return;
  const auto& reply = (*comment->comment_info->children)[static_cast<size_t>(index)];
  // The whole floor is passed on together with the index, so the composer can find the reply
  // inside it. A null reply still opens the composer, with no name in the prompt.
  openComposer(comment, "回复@ : " + nickOf(reply ? reply->user_info : nullptr), index);
}

void VZNewCommentVC::openComposer(const std::shared_ptr<VZNewCommentItem>& comment, const std::string& prompt,
                                  std::optional<int64_t> childIndex) {
  auto composer = kit::make<VZCustomKeyBoardVC>();
  composer->initWithShowBackButton(true);
  composer->setDelegate(weakSelf<VZNewCommentVC>());
  composer->setIsComment(false);
  composer->setPlaceHolder(prompt);
  composer->setCommentItem(comment);
  // The index and the secondary flag are set together. For a reply to a floor neither is touched,
  // and the composer keeps its defaults.
  if (childIndex) {
    composer->setChild_index(*childIndex);
    composer->setIsSecondaryComment(true);
  }
  composer->setPostID(postId_);
  // The composer's view lies over the whole window instead of being pushed, and is first asked for
  // here, after all settings are made. If this screen is not in a window, nothing is shown.
  if (auto window = view()->window()) window->addSubview(composer->view());
}

void VZNewCommentVC::commentCellHeaderTapWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) {
  if (!comment) return;
  pushVC(VZRoutes::userPage(comment->user_info));
}

void VZNewCommentVC::reportOfCommentFirstLevelWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) {
  // Only the login is checked here; the report screen checks the network itself before it sends.
  if (!gdm() || !gdm()->isLogin()) {
    showErrorTip(*this, "登录之后才能举报哦!~");
    showLoginVC(false);
    return;
  }
  auto report = kit::make<VZReportViewController>();
  report->initWithShowBackButton(true);
  // Any type other than 0 means a comment, so the report screen reads the comment item set next.
  report->setViewType(1);
  report->setCommentItem(comment);
  auto navigation = kit::make<kit::NavigationController>();
  navigation->initWithRootViewController(report);
  presentViewController(navigation, true);
}

bool VZNewCommentVC::sendCommentSuccessed() {
  // Refreshes the list instead of inserting the new comment locally, so the rows keep coming from
  // the server's answers alone.
  startRefresh();
  return true;
}

bool VZNewCommentVC::sendCommentFailedWithError(const std::optional<kit::Error>& error, const json& response) {
  showNetWrokError(error, response);
  return true;
}
