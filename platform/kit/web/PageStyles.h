#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kit {

// The names a page's elements carry, lower-cased: their element names, classes and ids.
struct PageNames {
  std::unordered_set<std::string> tags, classes, ids;

  // Takes the element's name and the values of its class and id attributes.
  void add(std::string_view tag, std::string_view classes, std::string_view id);
};

// The style text (a sheet, or an element's style attribute) in forms the engine reads alike: colours
// of four and eight hex digits (with their alpha: "#262626dd") as rgba(…), which it draws black,
// and `overflow-x` or `overflow-y` not showing the overflow as `overflow`, which alone it reads
// (a box that cuts its overflow one way cuts it the other way too). The rest is kept as written.
std::string cssForEngine(std::string_view css);

// The style text with its lengths in ex (x-heights) written in em, at `xHeightPerEm` x-heights to
// the em: the engine takes "ex" for pixels; and in the engine's forms (`cssForEngine`). Strings,
// comments and addresses are kept as written.
std::string exLengthsAsEm(std::string_view css, double xHeightPerEm);

// The x-height of the pages' text face to its em (0.5 where the face does not tell), measured once.
double textXHeightPerEm();

// The style sheet without the selectors that need an element name, class or id the page has none
// of (no element of the page can match them): rules left without a selector are left out, with
// the comments; everything else is kept as written. The engine tests every selector of a sheet
// against every element, so a sheet made for a whole site costs each of its pages in proportion
// to the site. A page whose elements never change can be styled by what is left alone. Lengths
// in ex are written in em (`exLengthsAsEm`). The media queries of its @media blocks and @imports
// are read here (`mediaQueriesForEngine`, at `scale` pixels a point): the rules of a block
// that always applies stand alone, those of one that never does (or of blocks nested deeper than
// 16) are left out, and rules in nested blocks stand in one block of both blocks' queries.
std::string styleSheetForPage(std::string_view css, const PageNames& names, double scale = 2);

// The addresses of the @import rules of a sheet as styleSheetForPage writes it, as written (not
// resolved), in the sheet's order.
std::vector<std::string> styleSheetImports(std::string_view css);

// A media query list (of @media, @import, a media attribute) as the engine reads it: what the
// phone answers is decided here (the screen's type, a light colour scheme, no reduced motion, a
// touch screen that does not hover, its resolution of `scale` pixels a point, colour without a
// palette), and a feature this reader does not know never matches, as CSS has it (the engine
// takes it for one that always does). What depends on the page's width and height (width, height,
// device-width and -height, orientation, aspect ratios; ranges too) is left to the engine, in the
// forms it reads. "" for a list that always matches, "not all" for one that never does.
std::string mediaQueriesForEngine(std::string_view list, double scale = 2);

}  // namespace kit
