#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace litehtml {
class document;
class element;
struct position;
}  // namespace litehtml

namespace kit {

// The element the engine makes for a tag (the same kind it makes itself), whose inherited style
// properties are looked up once for all its descendants while the page's styles are worked out.
// The engine looks an inherited property up by asking each ancestor in turn until one sets it:
// most of them are set by none, so each element and each word of a page paid for the whole depth
// of the page, for each of some twenty properties. Returns nullptr for the tags the engine makes
// its own kind of element for that cannot be made here (<li>, <script>, <style>).
// The elements also test a style sheet's selectors only against the elements that carry what the
// rightmost part of each selector names (its id, a class or the element's name), by an index of the
// sheet made as it is applied, instead of testing each selector against each element; nor those
// whose parts left of a descendant or child combinator name what no ancestor of the element carries.
std::shared_ptr<litehtml::element> pageElement(const char* tag, const std::shared_ptr<litehtml::document>& doc);

// What the children of a box whose overflow is not shown are cut to, for the cut the engine asks
// for (`clip`, the box's content box, as it is on the canvas): the box's padding box, where the
// overflow is cut by the standard, when the cut is that of one of our elements starting to draw its
// children; else `clip` as it is.
litehtml::position overflowClip(const litehtml::position& clip);

// The value the element's own declarations (its style sheets' and its style attribute's) give a
// property that is not inherited, or nullptr: an element styled as the first of its class answers
// with that element's, which it takes its styles from.
const char* declaredProperty(const litehtml::element& el, const char* property);

// The times the thread styled an element of ours (each time one was asked to), and the words it
// measured, since it started: the work a page's styling and layout take, counted.
uint64_t elementsStyledOnThread();
uint64_t wordsMeasuredOnThread();

// Whether the element is one of those `pageElement` makes.
bool isPageElement(const litehtml::element& el);

// After a layout, the elements of ours with many children keep where each child's drawing (its
// own and its descendants') reaches, top and bottom, so that a draw goes only through the
// children whose drawing reaches its clip (the engine goes through every element of the page at
// each draw, several times).
void measureDrawnExtents(litehtml::element& root);
// The elements of ours the thread's draws of pages went through since it began: each time a draw
// went through an element's children or found its boxes, line by line (the engine's inline
// backgrounds).
uint64_t elementsDrawnOnThread();

// A word (or, with `blank`, a blank) of `text` of the engine's kinds, which keeps what it finds
// through its parent for the layouts of the page, under whatever element (the engine's own list
// items too).
std::shared_ptr<litehtml::element> pageWord(const char* text, bool blank,
                                            const std::shared_ptr<litehtml::document>& doc);

// A run of blanks under an element of ours as one blank (one of `pageWord`'s kind). The engine
// makes one blank a character of a text of blanks alone (`eachCharacter`), else one a run of spaces
// and one each other blank, as the container splits text; where blanks collapse a line keeps the
// first of such blanks alone and passes over the rest, as it takes the run. Where the run's parent
// keeps blanks (white-space pre, pre-wrap, pre-line) the run is parted into those blanks as the
// parent is styled.
std::shared_ptr<litehtml::element> pageBlanks(const std::string& run, bool eachCharacter,
                                              const std::shared_ptr<litehtml::document>& doc);

// Whether the elements use the index (on by default); off, each element is tested against every
// selector, as the engine does. For comparing the two.
void setIndexedStyleSheets(bool on);

// Elements whose styles come from the same declarations, under parents of the same styles (or the
// same parent), have the same styles: the page's pass works them out for the first such element
// and gives them to the others (on by default). Off, each element works out its own. For
// comparing the two.
void setSharedStyles(bool on);

// Whether a box holding floats finds the room of its lines and places its floats through an index
// of them, each float no higher than those placed before it (on by default); off, as the engine
// does, through all of them. For comparing the two.
void setIndexedFloats(bool on);

// Whether a table cell's widths at the narrowest and the widest a table measures it are kept for
// the layout (on by default); off, as the engine does, it is laid out again for each measure. For
// comparing the two.
void setKeptCellMeasures(bool on);

// While one lives, the elements of the thread's pages keep the inherited properties they look up,
// as they do in a page's own styling pass: for styling elements of a page again in the page's
// order, where an element's style changes (by add_style) before its descendants are styled again.
class RestylePass {
 public:
  RestylePass();
  ~RestylePass();
  RestylePass(const RestylePass&) = delete;
  RestylePass& operator=(const RestylePass&) = delete;

 private:
  bool own_;
};

// While one lives, the elements of the thread's pages take at most `steps` steps matching the
// selectors of style sheets (each test of a selector, or of the part of one left of a combinator,
// against an element, and limits::kPageKeptMatchSteps more for each match an element keeps); past them, or once
// `cancelled` is set, no selector matches any more, no element tests any, and `spent` says so.
class MatchingBudget {
 public:
  explicit MatchingBudget(uint64_t steps, const std::atomic<bool>* cancelled = nullptr);
  ~MatchingBudget();
  MatchingBudget(const MatchingBudget&) = delete;
  MatchingBudget& operator=(const MatchingBudget&) = delete;

  bool spent() const { return spent_; }
  // Takes steps of the thread's budget (when one lives); false when not as many are left.
  static bool step(uint64_t steps = 1);
  // Whether a budget lives on the thread, and whether it is spent.
  static bool active();
  static bool spentOnThread();

 private:
  uint64_t left_;
  uint64_t taken_ = 0;
  const std::atomic<bool>* cancelled_;
  bool spent_ = false;
  MatchingBudget* outer_;
};

// While one lives, the thread lays a page out: the page's tree and styles stay as they are, and
// the elements keep what they find for the whole layout instead of finding it again for each word.
class PageLayout {
 public:
  PageLayout();
  ~PageLayout();
  PageLayout(const PageLayout&) = delete;
  PageLayout& operator=(const PageLayout&) = delete;

  // The floats that the thread's placing of floats and finding of the room of lines looked at since
  // its last layout began (laying pages inside it out too).
  static uint64_t floatsVisited();
  // The table cells the thread laid out since its last layout began.
  static uint64_t cellsLaidOut();

 private:
  uint64_t outer_;
};

}  // namespace kit
