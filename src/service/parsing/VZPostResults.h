#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

class VZPostDetailItem;

// The one reading of a list of posts as the picture lists get it (home feeds, post search).
namespace vzpostresults {
enum class Videos { Skip, Keep };
// The entries of the kinds "post", "slide", "plot" and "topic" (and "video" when kept), each with
// its author, themes, shop and its heights at the column width; anything else is skipped.
std::vector<std::shared_ptr<VZPostDetailItem>> convert(const nlohmann::json& entries, double colWidth, Videos videos);
}  // namespace vzpostresults
