#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"

class VZBaseVC;
class VZPostDetailItem;

namespace people {

// Opens a post tapped in a list: a "slide" or "video" post opens its tutorial page; any other
// opens the post pager over the list's "post", "plot" and "topic" posts (in list order) at the
// tapped post's place. A post that is not in the list, or of none of those kinds, opens nothing.
void openPostAmong(VZBaseVC& screen, const std::vector<std::shared_ptr<kit::Object>>& items,
                   const std::shared_ptr<VZPostDetailItem>& post, bool showTabbar);

}  // namespace people
