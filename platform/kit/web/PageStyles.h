#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace kit {

// The names a page's elements carry, lower-cased: their element names, classes and ids.
struct PageNames {
  std::unordered_set<std::string> tags, classes, ids;

  // Takes the element's name and the values of its class and id attributes.
  void add(std::string_view tag, std::string_view classes, std::string_view id);
};

// The style text with its lengths in ex (x-heights) written in em, at `xHeightPerEm` x-heights to
// the em: the engine takes "ex" for pixels. Strings, comments and addresses are kept as written.
std::string exLengthsAsEm(std::string_view css, double xHeightPerEm);

// The x-height of the pages' text face to its em (0.5 where the face does not tell), measured once.
double textXHeightPerEm();

// The style sheet without the selectors that need an element name, class or id the page has none
// of (no element of the page can match them): rules left without a selector are left out, with
// the comments; everything else is kept as written. The engine tests every selector of a sheet
// against every element, so a sheet made for a whole site costs each of its pages in proportion
// to the site. A page whose elements never change can be styled by what is left alone. Lengths
// in ex are written in em (`exLengthsAsEm`).
std::string styleSheetForPage(std::string_view css, const PageNames& names);

}  // namespace kit
