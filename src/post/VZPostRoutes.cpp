/*
 * Builds the post screens and returns them as plain view controllers, so callers need not know the
 * concrete classes. Each function creates a screen, initialises it, then sets its inputs; showing
 * it is left to the caller. The two composer functions share one class and differ in how they name
 * the comment being answered: by id, or by the comment object with an optional reply index.
 */
#include "ui/routes/VZPostRoutes.h"

#include "kit/screens/NavigationController.h"
#include "post/comments/VZCustomKeyBoardVC.h"
#include "post/comments/VZNewCommentVC.h"
#include "post/comments/VZReportViewController.h"
#include "post/detail/VZContentViewController.h"
#include "post/detail/VZUserCommonLikeVC.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"

std::shared_ptr<kit::ViewController> VZRoutes::postDetail(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts,
                                                          uint64_t index, bool showTabbar) {
  // An index equal to the size is refused as well: three posts accept 0 to 2. The caller must
  // handle the null result.
  if (posts.empty() || index >= posts.size()) return nullptr;
  const auto& post = posts[index];
  auto detail = kit::make<VZContentViewController>();
  detail->initWithShowBackButton(true);
  detail->setCurrentIndex(index);
  detail->setIsShowTabbar(showTabbar);
  // The nick and user come from the starting post alone. A null entry in the list is allowed and
  // leaves both unset.
  detail->setNick_name(post && post->user ? post->user->user_nick() : std::nullopt);
  detail->setDataArray(posts);
  detail->setUserInfo(post ? post->user : nullptr);
  return detail;
}

std::shared_ptr<kit::ViewController> VZRoutes::commentReply(std::weak_ptr<VZCustomKeyBoardVCDelegate> delegate,
                                                            const std::string& postId, const std::string& placeHolder,
                                                            const std::string& commentId) {
  auto composer = kit::make<VZCustomKeyBoardVC>();
  composer->initWithShowBackButton(true);
  composer->setDelegate(std::move(delegate));
  // This form always answers an existing comment, identified by commentId, so it is never a new
  // comment on the post.
  composer->setIsComment(false);
  composer->setPostID(postId);
  composer->setPlaceHolder(placeHolder);
  composer->setDiscuss_comment_id(commentId);
  return composer;
}

std::shared_ptr<kit::ViewController> VZRoutes::commentComposer(std::weak_ptr<VZCustomKeyBoardVCDelegate> delegate,
                                                               const std::optional<std::string>& postId,
                                                               const std::string& placeHolder,
                                                               const std::shared_ptr<VZNewCommentItem>& floor,
                                                               std::optional<int64_t> childIndex) {
  auto composer = kit::make<VZCustomKeyBoardVC>();
  composer->initWithShowBackButton(true);
  composer->setDelegate(std::move(delegate));
  // Without a floor the text is a new comment on the post; with one it is a reply to that floor.
  composer->setIsComment(!floor);
  composer->setPlaceHolder(placeHolder);
  if (floor) composer->setCommentItem(floor);
  // Tests whether an index was given, not its value, so index 0, the first reply, still counts as
  // a secondary comment.
  if (childIndex) {
    composer->setChild_index(*childIndex);
    composer->setIsSecondaryComment(true);
  }
  composer->setPostID(postId);
  return composer;
}

std::shared_ptr<kit::ViewController> VZRoutes::postLikers(const std::optional<std::string>& postId) {
  auto list = kit::make<VZUserCommonLikeVC>();
  list->initWithShowBackButton(true, true, true);
  // An unset post id is passed on as it is; no check is made here.
  list->setPostId(postId);
  return list;
}

std::shared_ptr<kit::ViewController> VZRoutes::postComments(const std::optional<std::string>& postId) {
  auto list = kit::make<VZNewCommentVC>();
  list->initWithShowBackButton(true, true, true);
  list->setPostId(postId);
  return list;
}

std::shared_ptr<kit::ViewController> VZRoutes::reportComment(const std::shared_ptr<VZNewCommentItem>& comment) {
  auto screen = kit::make<VZReportViewController>();
  screen->initWithShowBackButton(true);
  screen->setViewType(1);
  screen->setCommentItem(comment);
  // The report screen becomes the root of its own navigation controller, and that holder is what
  // the caller receives, so the result cannot be cast to VZReportViewController.
  auto holder = kit::make<kit::NavigationController>();
  holder->initWithRootViewController(screen);
  return holder;
}
