#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/Geometry.h"

namespace kit {
class View;
}

namespace lqtest {

// A text a person sees on screen: a label's (a button's title is one), or a text field's text or
// placeholder. `rect` is where it is drawn, in the coordinates of the window (or of the root
// given, when it is in no window); `problem` says why it does not read well, empty when it does.
struct SeenText {
  std::string text;
  kit::Rect rect;
  std::string problem;
  const kit::View* view = nullptr;  // the label or text field that shows it
};

// Every non-empty text of a visible view under `root` (not hidden, not transparent, not wholly
// scrolled or clipped away), in drawing order. A text is a problem when it reads "(null)", when its
// frame cuts it (one line wider than the frame, more lines than it may show or than fit), or when a
// clipping superview or the screen cuts part of it; a text partly outside a scroll view's visible
// area is scrolled content, not a problem.
std::vector<SeenText> seenTexts(const kit::View& root);

// What a person sees of `root` reads well: every text in `expected` is shown (equal to, or part of,
// a seen text) and no seen text has a problem. With a least contrast, a label showing an expected
// text must also stand out that much from what is drawn behind it: each of its colours against
// the median of the pixels under its text, as the window is drawn (kLeastContrast : 1 is the
// check for a text that is hard to make out). The failure lists each missing text and each problem.
inline constexpr double kLeastContrast = 2;
::testing::AssertionResult showsReadably(const kit::View& root, const std::vector<std::string>& expected = {},
                                         double leastContrast = 0);

}  // namespace lqtest
