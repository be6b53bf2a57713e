#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class ViewController;
}  // namespace kit
class VZCustomKeyBoardVCDelegate;
class VZPostDetailItem;

// The post screens other areas open (src/post/VZPostRoutes.cpp).
namespace VZRoutes {
// The detail page of the post at `index` of `posts`, paging through all of them; null when
// there is no such post.
std::shared_ptr<kit::ViewController> postDetail(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts,
                                                uint64_t index, bool showTabbar);
// The reply box for a received comment: a reply to the comment `commentId` of the post `postId`,
// with the placeholder. The opener puts its view over the window; the delegate hears the outcome.
std::shared_ptr<kit::ViewController> commentReply(std::weak_ptr<VZCustomKeyBoardVCDelegate> delegate,
                                                  const std::string& postId, const std::string& placeHolder,
                                                  const std::string& commentId);
}  // namespace VZRoutes
