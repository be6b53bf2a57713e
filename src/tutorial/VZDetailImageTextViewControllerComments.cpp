// The tutorial page's comments: the newest page of eleven, at most ten floors in a table as high
// as its rows, and writing, replying and reporting.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"
#include "post/comments/VZCommentFloors.h"
#include "post/service/VZPostService.h"
#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/post/VZCommentFirstLevelCell.h"
#include "ui/post/VZContentLikeView.h"
#include "ui/post/VZNewDetailCommentCell.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZPostRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

using vzcommentfloors::kShownFloors;
// The values are positional, so they must follow the field order of Look. Measuring rows and
// building cells both use this one constant, which keeps heights and contents in step.
constexpr vzcommentfloors::Look kFloorsLook{VZDetailImageTextViewController::kEmptyCommentIdentifier,
                                            VZDetailImageTextViewController::kFloorIdentifier,
                                            VZDetailImageTextViewController::kMoreIdentifier,
                                            30,
                                            "3tagbaseLine@2x",
                                            12};

// A missing user or nickname gives an empty string, so a reply prompt then ends right after its
// prefix.
std::string nickOf(const std::shared_ptr<VZUserInfoItem>& user) {
  return user ? user->user_nick().value_or("") : "";
}

}  // namespace

double VZDetailImageTextViewController::commentRowHeight(const std::vector<std::shared_ptr<VZNewCommentItem>>& comments,
                                                         size_t row, double width) {
  return vzcommentfloors::rowHeight(comments, row, width, kFloorsLook);
}

// Uses the same look and width as commentRowHeight. The table's frame is set from this total, so
// the two must agree or rows would be cut off or leave a gap.
double VZDetailImageTextViewController::commentTableHeight(
    const std::vector<std::shared_ptr<VZNewCommentItem>>& comments, double width) {
  return vzcommentfloors::blockHeight(comments, width, kFloorsLook);
}

void VZDetailImageTextViewController::getComment() {
  requestComments(true);
}

void VZDetailImageTextViewController::tryGetComment() {
  // The one retry: a second failure leaves the block as it was, silently.
  requestComments(false);
}

// getComment passes true, and a failure then calls tryGetComment, which passes false. That makes
// at most two requests per load. Without a page id none is sent.
void VZDetailImageTextViewController::requestComments(bool retryOnFailure) {
  if (!jumpId_) return;
  auto weak = weakSelf<VZDetailImageTextViewController>();
  postService_->sendGetPostCommentListWithDictionary(
      {{"post_id", *jumpId_}, {"is_new", "1"}}, false,
      kit::guard(weak,
                 [this](const std::string&, const VZPostService::CommentList& comments) { fillComments(comments); }),
      kit::guard(weak, [this, retryOnFailure](const std::optional<kit::Error>&, const json&) {
        if (retryOnFailure) tryGetComment();
      }));
}

void VZDetailImageTextViewController::fillComments(const std::vector<std::shared_ptr<VZNewCommentItem>>& comments) {
  // Replaces the whole list, including with an empty one, and stores it before the layout, which
  // measures commentArray_.
  commentArray_ = comments;
  setUserComment();
}

void VZDetailImageTextViewController::setUserComment() {
  // Does nothing until both views exist. The comments are already stored by then, so a later call
  // can still lay them out.
  if (!commentTableView_ || !contentLikeView_) return;
  const double w = view()->bounds().size.width;
  const double h = commentTableHeight(commentArray_, w);
  // The table starts at the bottom of the likes block, so that block must have its final frame
  // before this runs. With y = 900 and h = 300 the total view is 1240 high and the scroll content
  // 1210.
  const double y = contentLikeView_->frame().maxY();
  commentTableView_->setFrame({0, y, w, h});
  totalView_->setFrame({0, 0, w, y + h + 40});
  commentTableView_->reloadData();
  scrollView_->setContentSize({w, y + h + 10});
}

int64_t VZDetailImageTextViewController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return vzcommentfloors::rowCount(commentArray_);
}

std::optional<double> VZDetailImageTextViewController::heightForRowAtIndexPath(kit::TableView&,
                                                                               const kit::IndexPath& ip) {
  // A negative row must stop here, because the cast to size_t would turn -1 into a huge index.
  if (ip.row < 0) return 0.0;
  return commentRowHeight(commentArray_, static_cast<size_t>(ip.row), view()->bounds().size.width);
}

std::shared_ptr<kit::TableViewCell> VZDetailImageTextViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                           const kit::IndexPath& ip) {
  return vzcommentfloors::cell(table, ip.row, commentArray_, view()->bounds().size.width, kFloorsLook,
                               weakSelf<VZDetailImageTextViewController>());
}

// Shows the tip, opens the login screen and returns false. The caller must stop on false; nothing
// here resumes the tap after a login.
bool VZDetailImageTextViewController::checkLogin(const char* loggedOutTip) {
  if (gdm()->isLogin()) return true;
  showErrorTip(*this, loggedOutTip);
  showLoginVC(false);
  return false;
}

// Tests the network first, so an offline user is not sent to the login screen. A null tip skips
// its test: gate(tip, nullptr) asks for a connection only.
bool VZDetailImageTextViewController::gate(const char* offlineTip, const char* loggedOutTip) {
  if (offlineTip && !checkNetWork()) {
    showErrorTip(*this, offlineTip);
    return false;
  }
  return !loggedOutTip || checkLogin(loggedOutTip);
}

void VZDetailImageTextViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (commentArray_.empty()) return;
  // Rows from kShownFloors on open the full comment list. This comes before the gate, so reading
  // more comments needs neither a login nor the connection check.
  if (ip.row >= static_cast<int64_t>(kShownFloors)) {
    pushVC(VZRoutes::postComments(jumpId_));
    return;
  }
  if (!gate("当前没有网络,请检查您的网络", "您还没有登录呢,请您登录!~")) return;
  if (!vzindex::within(commentArray_, ip.row)) return;
  const auto& floor = commentArray_[static_cast<size_t>(ip.row)];
  // A floor that is null or not visible cannot be replied to, so the tap ends before commentItem_
  // changes.
  if (!floor || !VZCommentFirstLevelCell::isVisible(*floor)) return;
  commentItem_ = floor;
  openComposer("回复@:" + nickOf(floor->user_info), floor, std::nullopt);
}

void VZDetailImageTextViewController::onContentDiscussClick() {
  if (!gate("当前没有网络,请检查您的网络", "您还没有登录呢,请您登录!~")) return;
  MobClick::event("commentBtnClicked");
  // No floor and no child index: this is a new comment on the tutorial, not a reply.
  openComposer("评论", nullptr, std::nullopt);
}

void VZDetailImageTextViewController::replySecondaryCommentWithCommentItem(
    const std::shared_ptr<VZNewCommentItem>& comment, int64_t index) {
  if (!gate("当前没有网络,请检查您的网络", "您还没有登录呢,请您登录!~")) return;
  const auto info = comment ? comment->comment_info : nullptr;
  // The index must point into this floor's replies, and all the checks come before any member is
  // set, so a stale tap leaves the reply state unchanged.
  if (!info || !info->children || !vzindex::within(*info->children, index)) return;
  isSecondaryComment_ = true;
  commentItem_ = comment;
  child_index_ = index;
  // The entry itself may be null even at a valid index; the composer then still opens, with no
  // nickname in its prompt.
  const auto& reply = (*info->children)[static_cast<size_t>(index)];
  openComposer("回复@ : " + nickOf(reply ? reply->user_info : nullptr), comment, index);
}

void VZDetailImageTextViewController::openComposer(const std::string& placeHolder,
                                                   const std::shared_ptr<VZNewCommentItem>& floor,
                                                   std::optional<int64_t> childIndex) {
  // Every property is set before the composer's view loads: it reads the replied id then.
  auto composer =
      VZRoutes::commentComposer(weakSelf<VZDetailImageTextViewController>(), jumpId_, placeHolder, floor, childIndex);
  // The composer's view goes on the window, above the page and its bars. A page that is not in a
  // window shows no composer.
  if (auto window = view()->window()) window->addSubview(composer->view());
}

bool VZDetailImageTextViewController::sendCommentSuccessed() {
  // The count is raised locally at once, while the list is fetched again, with its one retry, to
  // bring in the new comment.
  ++commentNum_;
  getComment();
  return true;
}

bool VZDetailImageTextViewController::sendCommentFailedWithError(const std::optional<kit::Error>& error,
                                                                 const json& response) {
  showNetWrokError(error, response);
  return true;
}

void VZDetailImageTextViewController::reportOfCommentFirstLevelWithCommentItem(
    const std::shared_ptr<VZNewCommentItem>& comment) {
  // Only the login is checked; reporting does not test the connection first.
  if (!checkLogin("登录之后才能举报哦!~")) return;
  presentViewController(VZRoutes::reportComment(comment), true);
}

void VZDetailImageTextViewController::commentCellHeaderTapWithCommentItem(
    const std::shared_ptr<VZNewCommentItem>& comment) {
  if (comment) pushVC(VZRoutes::userPage(comment->user_info));
}

bool VZDetailImageTextViewController::onDetailBottomBtnClick(const std::shared_ptr<VZNewCommentItem>& comment) {
  commentCellHeaderTapWithCommentItem(comment);
  return true;
}

void VZDetailImageTextViewController::replySuccess() {
  // Reloads the whole tutorial, unlike sendCommentSuccessed, which fetches just the comments.
  loadDetailData(jumpId_);
}
