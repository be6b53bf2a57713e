#pragma once

// The mends of a page's tree of elements before and after the engine lays it out, where the engine
// does other than a browser, and the engine's document built from the parser's tree. Only the web
// view's own sources include it.
#include <litehtml/litehtml.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/web/PageMarkup.h"

namespace kit {

// Adds declarations to the element's own style attribute: the engine reads that again each time
// it styles the element, after the style sheets, so that they hold where a declaration added to
// its style alone would give way to the page's own. Its style says so at once too.
void addOwnStyle(litehtml::element& el, const std::string& declarations);

// How a font size follows the page's default size: an absolute-size keyword ("medium", "large"),
// inherited as such, is looked up again for the family of each element that takes it; a size
// relative to the parent's (em, %, ex, "larger") keeps the parent's kind; a length of its own
// (px, rem, pt) does not follow the default.
struct DefaultSize {
  int keyword = -1;      // index in kSizeKeywords, or -1
  bool follows = false;  // whether the size derives from the default size
};

inline constexpr DefaultSize kRootSize{3, true};  // "medium", as the page's root starts

// How an element's size follows the default, from the size it declares (none, or "inherit": its
// parent's), and whether its family is the monospace one alone, from the family it declares.
DefaultSize declaredSize(const char* declared, DefaultSize parent);
bool monospaceOnly(const char* declared, bool parent);
// The size in pixels a browser gives the text of an element of the size and family, of the font
// size `fontSize` (see sizeMonospaceText); 0 to leave it as it is.
int monospaceFontSize(DefaultSize size, bool monospace, bool parentMonospace, int fontSize);
// For an element of the page's own kinds (see pageElement), which sizes its monospace text as it is
// styled: the size and family it was styled with, and true; false for the engine's own elements.
bool monospaceStyled(const litehtml::element& el, DefaultSize& size, bool& monospace);

// A browser sets text whose family is the monospace one alone at 13 pixels where the default size
// of other text is 16 (`pre`, `code` and `tt` on most pages), and takes a size keyword there from
// a table of its own ("large" is 16 pixels in such text, 18 in other text), as long as no element
// above it set a size of its own in pixels or other lengths: such elements get the size the
// keyword they take gives in their family, or else 13/16 of their size, and what they hold is
// styled again from it; an element inside them that leaves the monospace family gets its size back.
void sizeMonospaceText(const litehtml::element::ptr& el, DefaultSize parentSize, bool parentMonospace, bool restyle,
                       int depth);

// CSS counters, as a browser counts them: each element's counter-reset and counter-increment in
// the page's order (a reset's counter seen by the element, what it holds and its later siblings;
// an increment of a counter not made yet makes one), and the text of each ::before and ::after
// box whose content names counter() or counters() written with their values (the engine leaves
// those out). Elements not displayed count nothing.
void applyCounters(const litehtml::element::ptr& root);
// Whether the page's style text (its style elements and attributes, the sheets given) names
// counters at all: the others are not counted.
bool mentionsCounters(const PageMarkup& markup, const std::map<std::string, std::string>* sheets);

// The element's children as a vector of its own, to put others in their place at once (taking
// them out one by one costs as many moves as the element has children, each time).
struct ChildrenAccess : litehtml::html_tag {
  static litehtml::elements_vector& of(litehtml::element& el) { return el.*(&ChildrenAccess::m_children); }
};

// The engine has no flexible boxes and takes "display: flex" for an inline element, so that a
// page's navigation bar of links and pictures in a flex row, or its whole layout in a flex box,
// came apart. The plain case is laid out as a browser shows it: a flex container is a block (an
// inline-flex one an inline block); the items of a row stand side by side as inline blocks on
// its line, aligned as align-items asks, without the blanks between them; the items of a column
// are blocks. Growing, shrinking, wrapping and justify-content are not done. Items become inline
// blocks only as deep as tables and inline blocks may nest (`fitted` counts those round `el`).
void layOutFlexBoxes(const litehtml::element::ptr& el, int fitted, int depth,
                     std::vector<std::weak_ptr<litehtml::element>>& centred);

// A flex row of a height of its own whose items are centred (a navigation bar of 40 points) holds
// them in its middle: moves its items down by half the room they leave.
void centreFlexRows(const std::vector<std::weak_ptr<litehtml::element>>& rows);

class GluedBox;
// What the boxes holding words together (see glueWordsAcrossElements) keep to be styled alike: the
// inherited properties the first box asked for, and the boxes styled for each parent's answers to
// them (with the parent's font size).
struct GluedBoxStyles {
  std::vector<std::string> asked;
  bool known = false;
  std::unordered_map<std::string, const GluedBox*> styled;
  const litehtml::element* lastParent = nullptr;  // the parent of the box made last, and the box
  const GluedBox* lastStyled = nullptr;           // whose styles it has
};

// A browser breaks a line only where the text allows it, wherever the elements end: "Tutorial¶"
// (a heading's word and the anchor after it) stays on one line. The engine breaks between any two
// elements, so that the anchor took a line of its own. Words and one-word inline elements that
// follow each other without a blank, across an element's end, are held together in an inline box
// that does not break (as far as tables and inline blocks may nest, for up to `budget` boxes). On the
// same way through the tree, boxes sized by their border are sized by their content
// (BorderBoxAccess) and lines opened by a kept line end held open (holdLeadingLineEnd).
void glueWordsAcrossElements(const litehtml::element::ptr& el, int fitted, int depth, int& budget,
                             GluedBoxStyles& styles);

// Inline elements that show nothing before a box's first block ("<div><a id="…"></a><h2>") make
// the engine open a line there, which a browser leaves out (a line of only blanks and empty
// inline elements has no height and holds no margins apart), so that the block's top margin no
// longer joins its box's: the elements are taken out of the tree, in every box.
void dropEmptyLinesBeforeBlocks(const litehtml::element::ptr& el, int depth);

// The engine joins the vertical margins of two blocks that follow each other only when the first
// could also join its margin with its last child's, that is without a bottom padding or border,
// and it takes a block's top margin before the first child's margin has joined it; a browser
// joins them always. Wherever the engine added both margins, moves the later block (and what
// follows it) up by the smaller one, from the innermost boxes out, and returns how much shorter
// `el` became.
int joinSiblingMargins(const litehtml::element::ptr& el, int depth);

// What the grids of a page's tables may still take of the page's grid cells (see boundTableGrids):
// the page's document container keeps it.
struct PageTableBudget {
  virtual ~PageTableBudget() = default;
  size_t tableCells = limits::kPageTableCells;  // the page's
  size_t tableCellsLeft = limits::kPageTableCells;
};

// Bounds the grids the engine builds for the tables in `el` (and `el`, a table itself), before it
// builds them. The engine makes a table's grid as wide as its widest row and its rows as wide as
// their spans, at once: one cell of colspan 1,000,000,000 took gigabytes, and every row's cells
// scan all the rows above them. A cell's spans are read as HTML reads them (a td's or th's colspan
// from 1 to 1,000, its rowspan up to 65,534 and, like a rowspan of 0, no further than its row
// group ends; other cells span one column and row); a row's cells past limits::kTableColumns
// columns are taken out (one reaching past them ends there), as are a table's rows past
// limits::kTableRows, and those that would make its grid pass the cells the page's tables have
// left of limits::kPageTableCells (the budget its document's container keeps).
void boundTableGrids(const litehtml::element::ptr& el);

// The engine's document of the page's tree, made as the engine makes it of the same page's markup:
// the elements (each text as the engine splits it: a blank a character, a script's text and a
// style sheet whole, other texts through the container; under elements of ours each run of blanks
// one), then the default styles, the
// elements' attributes, the page's sheets, its styles, the boxes tables lack, and the elements' own start.
litehtml::document::ptr documentOfTree(const std::vector<PageNode>& tree, litehtml::document_container* container,
                                       litehtml::context* context);

}  // namespace kit
