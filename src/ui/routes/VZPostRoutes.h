#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {
class ViewController;
}  // namespace kit
class VZPostDetailItem;

// The post screens other areas open (src/post/VZPostRoutes.cpp).
namespace VZRoutes {
// The detail page of the post at `index` of `posts`, paging through all of them; null when
// there is no such post.
std::shared_ptr<kit::ViewController> postDetail(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts,
                                                uint64_t index, bool showTabbar);
}  // namespace VZRoutes
