/*
 * Filters a mixed list down to its pageable posts in one pass and notes where the tapped one
 * lands.
 */
#include "ui/base/VZPageablePosts.h"

#include <string>

#include "service/records/VZPostDetailItem.h"

namespace vzpageable {

Pageable pageablePosts(const std::vector<std::shared_ptr<kit::Object>>& items,
                       const std::shared_ptr<VZPostDetailItem>& tapped) {
  Pageable out;
  for (const auto& item : items) {
    auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item);
    if (!post) continue;
    const std::string kind = post->post_type.value_or("");
    if (kind != "post" && kind != "plot" && kind != "topic") continue;
    // Taken before the push, so size() is the index this post gets. Posts match by pointer; a null
    // `tapped` matches none.
    if (post == tapped) out.position = out.posts.size();
    out.posts.push_back(post);
  }
  return out;
}

}  // namespace vzpageable
