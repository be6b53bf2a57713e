#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"

class VZSearchTextDelegate;

// The search screens other areas open (src/search/VZSearchRoutes.cpp).
namespace VZRoutes {
// The search screen showing the results for a text.
std::shared_ptr<kit::ViewController> search(const std::string& text);
// The main search as the Home tab's search header opens it: without a back button, sliding in.
std::shared_ptr<kit::ViewController> searchMain();
// The picture search page of the Pictures tab, without a back button.
std::shared_ptr<kit::ViewController> prettySearch();
// The posts found for a text, with the text shown.
std::shared_ptr<kit::ViewController> postResults(const std::string& text);
// The search input page of a result list (type 0 pictures, 1 shops, 2 users, 4 styles, 5 group
// deals) with the list's keyword, as every list opens it: no back button, presented (its cancel
// dismisses), `isFromResult` as given. The opener wraps it in a navigation controller
// (navigationController) and presents that without animation; the keyword comes back to
// `delegate`.
std::shared_ptr<kit::ViewController> searchTextPage(std::weak_ptr<VZSearchTextDelegate> delegate,
                                                    const std::string& text, int32_t type, bool isFromResult = true);
// The at-home shop search input page with the last keyword (empty after the text bar's clear
// button), handing the chosen keyword to the block; presented as the input page is.
std::shared_ptr<kit::ViewController> storeToHomeSearch(
    const std::string& text, std::function<void(const std::string& keyword)> didGetSearchText);
// Where a search of one kind begins (0 tutorials, 1 videos, 2 group deals, 3 shops, 4 styles),
// with the opener's place for group deals (city, district, location city, latitude, longitude).
struct SearchPlace {
  std::optional<std::string> city, district, locationCity, lati, loti;
};
std::shared_ptr<kit::ViewController> searchEntry(int64_t styleType, const SearchPlace& place = {});
}  // namespace VZRoutes
