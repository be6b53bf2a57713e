#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"

namespace kit {
class View;
}

namespace apphost {

// Finds what a person sees on the screen, front first: the visible windows from the top level
// down, in each the views in front before those behind. A view is visible when it and its
// ancestors are shown (not hidden, not transparent) and part of it lies inside its window and
// every clipping ancestor.
namespace viewfinder {

struct Found {
  std::shared_ptr<kit::View> view;
  kit::Rect visible;  // its visible part, in screen points
};

// The visible views that show the text: as title (a button's), text (a label's, a field's, or
// an empty field's placeholder) or accessibility label, or a web page's text (its visible part is
// where the page shows it). A match inside another match (a button's title label) is not counted
// again.
std::vector<Found> showing(const std::string& text);
// The visible views with the tag.
std::vector<Found> tagged(long tag);
// Of the found views, those that a tap at the centre of their visible part reaches (no other
// view in front of them takes it).
std::vector<Found> reachable(const std::vector<Found>& found);

}  // namespace viewfinder
}  // namespace apphost
