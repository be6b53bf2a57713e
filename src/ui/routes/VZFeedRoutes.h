#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"

class VZBannerItem;
class VZFeedList;

// The feed screens other areas open (src/feed/VZFeedRoutes.cpp).
namespace VZRoutes {
// The page of the posts under a tag.
std::shared_ptr<kit::ViewController> tagPage(const std::string& tag);
// A waterfall feed list of one layout (`listType`: 3 group-deal cards, 4 bookable goods, …) over
// `frame`, with the refresh controls and the empty-space option asked for.
std::shared_ptr<VZFeedList> feedList(int listType, const kit::Rect& frame, bool showHeaderRefresh,
                                     bool showFooterRefresh, bool showEmptySpace);
// The list of one banner channel under the channel's title (back button, pull-to-refresh and
// load-more).
std::shared_ptr<kit::ViewController> channelList(const std::shared_ptr<VZBannerItem>& channel);
}  // namespace VZRoutes
