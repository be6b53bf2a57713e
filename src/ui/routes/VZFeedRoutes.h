#pragma once

#include <memory>
#include <string>

namespace kit {
class ViewController;
struct Rect;
}  // namespace kit
class VZFeedList;

// The feed screens other areas open (src/feed/VZFeedRoutes.cpp).
namespace VZRoutes {
// The page of the posts under a tag.
std::shared_ptr<kit::ViewController> tagPage(const std::string& tag);
// A waterfall feed list of one layout (`listType`: 3 group-deal cards, 4 bookable goods, …) over
// `frame`, with the refresh controls and the empty-space option asked for.
std::shared_ptr<VZFeedList> feedList(int listType, const kit::Rect& frame, bool showHeaderRefresh,
                                     bool showFooterRefresh, bool showEmptySpace);
}  // namespace VZRoutes
