/*
 * Decides what a tapped post opens: nothing for a null post, a tutorial page, or the pager with
 * the tapped post's place among the posts it can page through.
 */
#include "people/VZPostOpening.h"

#include <optional>
#include <string>

#include "lq/Convert.h"
#include "service/records/VZPostDetailItem.h"
#include "ui/base/VZBaseVC.h"
#include "ui/routes/VZTutorialRoutes.h"

namespace people {

void openPostAmong(VZBaseVC& screen, const std::vector<std::shared_ptr<kit::Object>>& items,
                   const std::shared_ptr<VZPostDetailItem>& post, bool showTabbar) {
  if (!post) return;
  const std::string type = post->post_type.value_or("");
  // A video post has no place among the paged posts: it opens as a tutorial does.
  if (type == "slide" || type == "video") {
    screen.pushVC(VZRoutes::tutorial(lq::convert::describe(post->post_id), true));
    return;
  }
  VZBaseVC::PostList pageable;
  std::optional<uint64_t> position;
  for (const auto& entry : items) {
    auto p = std::dynamic_pointer_cast<VZPostDetailItem>(entry);
    if (!p) continue;
    const std::string t = p->post_type.value_or("");
    if (t != "post" && t != "plot" && t != "topic") continue;
    // The place counts pageable posts, not list entries: for a video, post A and plot B, tapping B
    // gives 1, not 2. The match is by pointer, so an equal copy is not found.
    if (p == post) position = pageable.size();
    pageable.push_back(p);
  }
  if (position) screen.showDetailVC(pageable, *position, showTabbar);
}

}  // namespace people
