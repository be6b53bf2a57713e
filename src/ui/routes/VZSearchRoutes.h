#pragma once

#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit

// The search screens other areas open (src/search/VZSearchRoutes.cpp).
namespace VZRoutes {
// The search screen showing the results for a text.
std::shared_ptr<kit::ViewController> search(const std::string& text);
// The picture search page of the Pictures tab, without a back button.
std::shared_ptr<kit::ViewController> prettySearch();
// The posts found for a text, with the text shown.
std::shared_ptr<kit::ViewController> postResults(const std::string& text);
}  // namespace VZRoutes
