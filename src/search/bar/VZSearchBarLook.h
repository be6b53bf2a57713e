#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"

// The one look of the search bars that result pages put on the navigation bar: clear
// background without the bar's own, tint 0xFF4770, no capitals or corrections, the field in the
// application's font 13 on 0xEAEAEA with rounded corners.
namespace vzsearchbar {
std::shared_ptr<kit::SearchBar> make(const kit::Rect& frame, std::weak_ptr<kit::SearchBarDelegate> delegate,
                                     const std::string& placeholder, bool withSearchIcon);
// The cancel button's title "取消" in a colour, and its font size when given.
void styleCancelButton(kit::SearchBar& bar, int64_t colour, double fontSize = 0);
// What the search screens do as the bar's editing begins: the cancel button shows, styled in
// `colour`.
void beginEditing(kit::SearchBar& bar, int64_t colour);
// What they do on the bar's cancel, and after a search: the keyboard goes and the cancel button
// hides.
void endEditing(kit::SearchBar& bar);
}  // namespace vzsearchbar
