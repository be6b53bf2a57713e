#include "ui/routes/VZPostRoutes.h"

#include "post/comments/VZCustomKeyBoardVC.h"
#include "post/detail/VZContentViewController.h"
#include "service/VZPostDetailItem.h"
#include "service/VZUserInfoItem.h"

std::shared_ptr<kit::ViewController> VZRoutes::postDetail(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts,
                                                          uint64_t index, bool showTabbar) {
  if (posts.empty() || index >= posts.size()) return nullptr;
  const auto& post = posts[index];
  auto detail = kit::make<VZContentViewController>();
  detail->initWithShowBackButton(true);
  detail->setCurrentIndex(index);
  detail->setIsShowTabbar(showTabbar);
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
  composer->setIsComment(false);
  composer->setPostID(postId);
  composer->setPlaceHolder(placeHolder);
  composer->setDiscuss_comment_id(commentId);
  return composer;
}
