#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"

class VZCustomKeyBoardVCDelegate;
class VZNewCommentItem;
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
// The composer of a comment on the post (no floor), of a reply to a floor, or of a reply to the
// reply `childIndex` of that floor, with the placeholder, every property set before its view
// loads. The opener puts its view over the window; the delegate hears the outcome.
std::shared_ptr<kit::ViewController> commentComposer(std::weak_ptr<VZCustomKeyBoardVCDelegate> delegate,
                                                     const std::optional<std::string>& postId,
                                                     const std::string& placeHolder,
                                                     const std::shared_ptr<VZNewCommentItem>& floor,
                                                     std::optional<int64_t> childIndex);
// The users who like a post, with pull-to-refresh and load-more.
std::shared_ptr<kit::ViewController> postLikers(const std::optional<std::string>& postId);
// All comments of a post, with pull-to-refresh and load-more.
std::shared_ptr<kit::ViewController> postComments(const std::optional<std::string>& postId);
// The report page of a comment, as the root of a navigation controller of its own, to present.
std::shared_ptr<kit::ViewController> reportComment(const std::shared_ptr<VZNewCommentItem>& comment);
}  // namespace VZRoutes
