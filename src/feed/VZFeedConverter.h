#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

class VZFeedItem;

// The follow feed's conversion, written once: the user service's form, and the Find tab's form
// of cached answers (goods fill only their shop picture list, deals leave out stock, limit and
// red-packet support, a shop's logo is its own "store_logo").
namespace vzfeed {

enum class FeedForm { Service, FindTab };

std::vector<std::shared_ptr<VZFeedItem>> convertFeed(const nlohmann::json& content, FeedForm form);

}  // namespace vzfeed
