// How the elements of ours and the page's words are laid out: what they keep for a layout, the
// floats placed through an index, the table cells' measures kept, the tabs set at their stops.
#include "kit/web/PageElements.h"

// litehtml's element headers are not complete alone: its main header comes first.
#include <litehtml/litehtml.h>

#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <forward_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/web/PageStyled.h"

namespace kit {
namespace {

// The layout the thread is working out (0: none). What holds for a whole layout (the tree and the
// elements' styles) is kept within one.
thread_local uint64_t tLayout = 0;
std::atomic<uint64_t> gLayouts{0};

// The word measures the thread made (see wordsMeasuredOnThread).
thread_local uint64_t tWordsMeasured = 0;

// A word or a blank of the page (the engine's kinds), which keeps what it finds through its
// parent while the page's styles stay as they are (until it is styled again): its white-space
// handling, its position (static, or relative through an inline element round it), its parent.
// The engine asks each word for them several times as it places it on a line, at each layout.
// How a run of blanks made one blank (`pageBlanks`) parts again where its parent keeps blanks.
enum class BlankRun : uint8_t {
  kNone,           // not a run
  kEachCharacter,  // one blank a character, as the engine makes a text of blanks alone
  kSpacesTogether  // one a run of spaces and one each other blank, as the container splits a text
};

// The blanks the engine would make of a run.
std::vector<std::string> runPieces(const std::string& run, BlankRun how) {
  std::vector<std::string> pieces;
  for (char c : run) {
    if (how == BlankRun::kSpacesTogether && c == ' ' && !pieces.empty() && pieces.back().back() == ' ')
      pieces.back() += c;
    else
      pieces.emplace_back(1, c);
  }
  return pieces;
}

// A colour attribute of the old kind (bgcolor, text, link, <font color>) as a browser reads it: a
// colour name, else "#rgb", else hex digits however written ("ff0000", "#f00000f", "chucknorris"),
// What a line of kept blanks asks of its words for its tab stops.
class LineWord {
 public:
  virtual ~LineWord() = default;
  // The width the word takes on its line.
  virtual int advance() const = 0;
  // A tab whose blanks are kept (white-space pre, pre-wrap): sets its width to reach the next tab
  // stop from `x`, its place on its line, and returns true.
  virtual bool stopTab(int x) = 0;
};

template <class Base>
class Word final : public Base, public LineWord {
 public:
  Word(const char* text, const std::shared_ptr<litehtml::document>& doc, BlankRun run = BlankRun::kNone)
      : Base(text, doc), run_(run) {}

  int advance() const override {
    measure();
    return this->m_size.width;
  }
  // As a browser sets a tab: the stops stand every tab-size (8 spaces of its font unless the style
  // gives another number of spaces or a length) from the line's start, and a tab that would end
  // less than half a space on reaches the stop after (the engine made every tab four spaces,
  // wherever it stood).
  bool stopTab(int x) override {
    if (this->m_text.size() != 1 || this->m_text[0] != '\t' || this->is_white_space()) return false;
    auto* p = parentKept();
    const auto font = p ? p->get_font(nullptr) : 0;
    auto* container = this->get_document()->container();
    const int space = container->text_width(" ", font);
    const int stops = elements::tabStops(p, font, container);
    if (stops < 0) return false;
    int width = stops > 0 ? stops - ((x % stops) + stops) % stops : 0;
    if (stops > 0 && width * 2 < space) width += stops;
    this->m_size.width = width;
    measured_ = true;
    return true;
  }
  BlankRun run() const { return run_; }
  // The blanks the engine would make of the run.
  std::vector<std::string> pieces() const { return runPieces(this->m_text, run_); }

  // As the engine styles a word: its text-transform, the text it measures, its size in its
  // parent's font. A word whose text is not transformed is styled here without the strings the
  // engine makes to read the text-transform's name.
  void parse_styles(bool reparse) override {
    known_ = 0;
    const char* transform = this->get_style_property("text-transform", true, "none");
    if (!transform || std::strcmp(transform, "none") != 0) return Base::parse_styles(reparse);
    this->m_text_transform = litehtml::text_transform_none;
    if (this->is_white_space()) {
      this->m_transformed_text.assign(1, ' ');
      this->m_use_transformed = true;
    } else {
      if (this->m_text.size() == 1 && this->m_text[0] == '\t') {
        this->m_transformed_text.assign(4, ' ');
        this->m_use_transformed = true;
      }
      if (this->m_text.size() == 1 && (this->m_text[0] == '\n' || this->m_text[0] == '\r')) {
        this->m_transformed_text.clear();
        this->m_use_transformed = true;
      }
    }
    litehtml::font_metrics fm;
    litehtml::uint_ptr font = 0;
    if (const auto parent = this->parent()) font = parent->get_font(&fm);
    // A run of kept blanks is parted into its blanks as its parent is styled: it is not measured
    // whole (pango lays a run of thousands of tabs out in seconds).
    const auto kept = run_ != BlankRun::kNone ? this->get_white_space() : litehtml::white_space_normal;
    const bool split = kept == litehtml::white_space_pre || kept == litehtml::white_space_pre_wrap;
    // The width is measured as the word is first laid out, in the font its parent has by then (a
    // parent styled again, as monospace text is, measured its words twice).
    this->m_size = {};
    // Only a line end can break a line (the engine asks its white-space, a walk up the tree).
    const bool breaks = this->m_text.size() == 1 && this->m_text[0] == '\n' && this->is_break();
    if (!split && !breaks) this->m_size.height = fm.height;
    measured_ = split || breaks || !font;
    this->m_draw_spaces = fm.draw_spaces;
  }
  void get_content_size(litehtml::size& sz, int max_width) override {
    measure();
    Base::get_content_size(sz, max_width);
  }
  litehtml::white_space get_white_space() const override {
    if (tLayout == 0) return Base::get_white_space();
    if (!(known_ & kWhiteSpace)) {
      whiteSpace_ = Base::get_white_space();
      known_ |= kWhiteSpace;
    }
    return whiteSpace_;
  }
  // The engine asks for the offsets too as it shifts each word of a line: a static word has none
  // (the engine leaves them as they are), so only a relative one looks them up.
  litehtml::element_position get_element_position(litehtml::css_offsets* offsets) const override {
    if (tLayout == 0) return Base::get_element_position(offsets);
    if (!(known_ & kPosition)) {
      // Only an inline element round the word can place it otherwise than statically.
      auto* p = parentKept();
      position_ = p && p->get_display() == litehtml::display_inline ? Base::get_element_position(nullptr)
                                                                    : litehtml::element_position_static;
      known_ |= kPosition;
    }
    if (offsets && position_ != litehtml::element_position_static) return Base::get_element_position(offsets);
    return position_;
  }
  // As the engine takes a word into the document's size: a word is always shown unless its line
  // passes over it.
  void calc_document_size(litehtml::size& sz, int x, int y) override {
    if (tLayout == 0) return Base::calc_document_size(sz, x, y);
    if (this->m_skip) return;
    sz.width = std::max(sz.width, x + this->right());
    sz.height = std::max(sz.height, y + this->bottom());
  }
  // Within a layout a word raised or lowered by the inline elements round it (vertical-align super
  // or sub: <sup>, <sub>) answers its font as that much taller above or below its baseline, and
  // its line as that much higher: the engine places words on their line's baseline alone, and so
  // sets such a word where it belongs, and its line as high as a browser makes it.
  litehtml::uint_ptr get_font(litehtml::font_metrics* fm) override {
    if (tLayout == 0) return Base::get_font(fm);
    auto* p = parentKept();
    const auto font = p ? p->get_font(fm) : 0;
    if (const int shift = baselineShift(); shift != 0 && fm) {
      fm->ascent += shift;
      fm->descent += std::max(0, -shift);
      fm->height += std::abs(shift);
    }
    return font;
  }
  int line_height() const override {
    if (tLayout == 0) return Base::line_height();
    auto* p = parentKept();
    return p ? p->line_height() + std::abs(baselineShift()) : 0;
  }

 private:
  enum : unsigned { kWhiteSpace = 1, kPosition = 2, kParent = 4, kShift = 8 };

  // How far above its line's baseline the word stands (below it when negative): each inline element
  // round it that is set super raises it by a third of its parent's font size and a point, each
  // set sub lowers it by a fifth and a point, as a browser sets them.
  int baselineShift() const {
    if (known_ & kShift) return shift_;
    double shift = 0;
    for (const litehtml::element* el = parentKept(); el && el->get_display() == litehtml::display_inline;) {
      const auto align = el->get_vertical_align();
      const auto parent = el->parent();
      if ((align == litehtml::va_super || align == litehtml::va_sub) && parent) {
        const double size = parent->get_font_size();
        shift += align == litehtml::va_super ? size / 3 + 1 : -(size / 5 + 1);
      }
      el = parent.get();
    }
    shift_ = int(std::lround(std::clamp(shift, -10000.0, 10000.0)));
    known_ |= kShift;
    return shift_;
  }
  litehtml::element* parentKept() const {
    if (!(known_ & kParent)) {
      parent_ = this->parent().get();  // the page's tree holds it
      known_ |= kParent;
    }
    return parent_;
  }

  // Measures the word's width in its parent's font, once after it is styled.
  void measure() const {
    if (measured_) return;
    measured_ = true;
    ++tWordsMeasured;
    const auto parent = this->parent();
    const auto font = parent ? parent->get_font(nullptr) : 0;
    auto& size = const_cast<litehtml::size&>(this->m_size);
    size.width = this->get_document()->container()->text_width(
        this->m_use_transformed ? this->m_transformed_text.c_str() : this->m_text.c_str(), font);
  }

  BlankRun run_;
  mutable bool measured_ = false;
  mutable unsigned known_ = 0;
  mutable litehtml::element* parent_ = nullptr;
  mutable litehtml::white_space whiteSpace_ = litehtml::white_space_normal;
  mutable litehtml::element_position position_ = litehtml::element_position_static;
  mutable int shift_ = 0;
};

std::atomic<bool> gIndexedFloats{true};
// The table cells the thread's layouts laid out (see PageLayout::cellsLaidOut).
thread_local uint64_t tCellsLaidOut = 0;
std::atomic<bool> gKeptMeasures{true};
// Whether the cells of the table the thread lays out measure themselves as kept.
thread_local bool tMeasuresCells = false;

// The same word or blank as one of ours.
template <class Kind>
litehtml::element::ptr ownWord(litehtml::element& word, const std::shared_ptr<litehtml::document>& doc) {
  litehtml::tstring text;
  word.get_text(text);
  return std::make_shared<Word<Kind>>(text.c_str(), doc);
}

}  // namespace

namespace elements {

// The page's root starts the page's elements: the grids of its tables are bounded first, before
// the engine builds them.
template <class Base>
void Styled<Base>::init() {
  if (!this->parent()) boundTableGrids(this->shared_from_this());
  Base::init();
}

// The engine's words and blanks are taken as ours.
template <class Base>
bool Styled<Base>::appendChild(const litehtml::element::ptr& el) {
  if (!el) return Base::appendChild(el);
  const litehtml::element& child = *el;
  if (typeid(child) == typeid(litehtml::el_text))
    return Base::appendChild(ownWord<litehtml::el_text>(*el, this->get_document()));
  if (typeid(child) == typeid(litehtml::el_space))
    return Base::appendChild(ownWord<litehtml::el_space>(*el, this->get_document()));
  if (typeid(child) == typeid(Word<litehtml::el_space>) &&
      static_cast<const Word<litehtml::el_space>&>(child).run() != BlankRun::kNone)
    runs_ = true;
  return Base::appendChild(el);
}

// As the engine finds the room a line has at `y` (in the element's coordinates): the box that
// holds the floats answers, each box between it and the element takes its own offset off. The
// engine asks this for every word it places, of every box up to the one holding the floats;
// within a layout the element keeps its parent and whether it holds the floats, instead of
// finding them again at each word.
// While the box holding the floats holds none, every line has the whole width (each box on the
// way gives back the offset it took off), which is known without going up to it.
template <class Base>
void Styled<Base>::get_line_left_right(int y, int def_right, int& ln_left, int& ln_right) {
  if (tLayout == 0) return Base::get_line_left_right(y, def_right, ln_left, ln_right);
  if (layout_ != tLayout) {
    layout_ = tLayout;
    floatsHolder_ = Base::is_floats_holder();
    parent_ = this->parent().get();  // the page's tree holds it for the layout
    holder_ = floatsHolder_ ? this : nullptr;
    for (litehtml::element* el = parent_; el && !floatsHolder_;) {
      if (el->is_floats_holder()) {
        holder_ = styleSource(el);
        break;
      }
      el = el->parent().get();
    }
  }
  if (holder_ && !holder_->holdsFloats()) {
    ln_left = 0;
    ln_right = def_right;
    return;
  }
  if (floatsHolder_) {
    ln_left = this->get_line_left(y);
    ln_right = this->get_line_right(y, def_right);
    return;
  }
  const auto& pos = this->m_pos;
  if (parent_) parent_->get_line_left_right(y + pos.y, def_right + pos.x, ln_left, ln_right);
  ln_right -= pos.x;
  if (ln_left > 0) ln_left -= pos.x;
  if (ln_left < 0) ln_left = 0;
}

// Whether the element holds the floats inside it, as the engine finds it; within a layout, as
// kept by the room a line has (the engine asks it again each time it measures that room).
template <class Base>
bool Styled<Base>::is_floats_holder() const {
  return tLayout != 0 && layout_ == tLayout ? floatsHolder_ : Base::is_floats_holder();
}

template <class Base>
bool Styled<Base>::holdsFloats() const {
  return !this->m_floats_left.empty() || !this->m_floats_right.empty();
}

// A table measures each of its cells at the narrowest it may be and at the widest, then lays it
// out at its width, each time the table is laid out: a table in a cell was laid out three times
// for each time the table round it was, and so on down. Within a layout a cell's width at a
// measure is known from the first time it is measured so (the cell and all inside it are laid out
// only from the width they are given); the cell is then laid out again at the width the table
// gives it.
// A table whose columns have widths of their own measures their cells once, at those widths, and
// lays them out so: its cells keep nothing.
// A block whose blanks are kept sets its tabs at their stops once a layout, from the widths of
// what stands before each on its line.
template <class Base>
int Styled<Base>::render(int x, int y, int max_width, bool second_pass) {
  if (tLayout != 0 && tabsLayout_ != tLayout && this->m_display != litehtml::display_inline &&
      (this->m_white_space == litehtml::white_space_pre || this->m_white_space == litehtml::white_space_pre_wrap)) {
    tabsLayout_ = tLayout;
    int at = 0;
    stopTabs(*this, at, 0);
  }
  if constexpr (std::is_same_v<Base, PageCell>) {
    if (tLayout != 0 && gKeptMeasures && tMeasuresCells && !second_pass && x == 0 && y == 0 &&
        this->m_css_width.is_predefined())
      return measuredCell(max_width);
    measuredNarrowest_ = false;
    ++tCellsLaidOut;
  }
  if constexpr (std::is_same_v<Base, litehtml::el_table>) {
    const auto* grid = this->m_grid.get();
    const bool table =
        grid && (this->m_display == litehtml::display_table || this->m_display == litehtml::display_inline_table);
    // Laid out again at the width it was laid out at last in this layout, a table is only moved:
    // all inside it stands where it stood (a caption's floats stand in the box round it).
    if (table && tLayout != 0 && gKeptMeasures && !second_pass && laidOutIn_ == tLayout && laidOutAt_ == max_width &&
        const_cast<litehtml::table_grid*>(grid)->captions().empty()) {
      this->m_pos.x = x + this->content_margins_left();
      this->m_pos.y = y + this->content_margins_top();
      return laidOutWide_;
    }
    bool measures = table;
    for (int c = 0; measures && c < grid->cols_count(); ++c) {
      const auto& width = const_cast<litehtml::table_grid*>(grid)->column(c).css_width;
      if (!width.is_predefined() && width.units() != litehtml::css_units_percentage) measures = false;
    }
    const bool outer = tMeasuresCells;
    tMeasuresCells = measures;
    const int wide = Base::render(x, y, max_width, second_pass);
    tMeasuresCells = outer;
    laidOutIn_ = second_pass ? 0 : tLayout;
    laidOutAt_ = max_width;
    laidOutWide_ = wide;
    return wide;
  }
  return renderAtLeastMinWidth(x, y, max_width, second_pass);
}

// The floats of a box holding them are placed and the room of its lines found through an index
// of them (see FloatIndex), as the engine places and finds them but for one rule it leaves out: a
// float starts no higher than a float placed before it (the engine let it rise to the line it is
// met in, and looked for room beside every float above). Other boxes ask the box holding their
// floats, as the engine's do.
template <class Base>
void Styled<Base>::add_float(const litehtml::element::ptr& el, int x, int y) {
  if (!indexesFloats()) return Base::add_float(el, x, y);
  litehtml::floated_box fb;
  fb.pos.x = el->left() + x;
  fb.pos.y = el->top() + y;
  fb.pos.width = el->width();
  fb.pos.height = el->height();
  fb.float_side = el->get_float();
  fb.clear_floats = el->get_clear();
  fb.el = el;
  if (fb.float_side != litehtml::float_left && fb.float_side != litehtml::float_right) return;
  FloatIndex& index = floatIndex();
  index.add(fb);
  (fb.float_side == litehtml::float_left ? this->m_floats_left : this->m_floats_right).push_back(std::move(fb));
}

template <class Base>
int Styled<Base>::get_floats_height(litehtml::element_float side) const {
  if (!indexesFloats()) return Base::get_floats_height(side);
  const FloatIndex& index = floatIndex();
  // A float (of either side) is placed below the bottoms it clears and no higher than the tops.
  return side == litehtml::float_none ? index.bottom() : index.lastTop();
}

template <class Base>
int Styled<Base>::get_left_floats_height() const {
  return indexesFloats() ? floatIndex().leftBottom() : Base::get_left_floats_height();
}

template <class Base>
int Styled<Base>::get_right_floats_height() const {
  return indexesFloats() ? floatIndex().rightBottom() : Base::get_right_floats_height();
}

template <class Base>
int Styled<Base>::get_line_left(int y) {
  if (indexesFloats()) return floatIndex().lineLeft(y);
  if (holdsOwnFloats() && !(this->m_cache_line_left.is_valid && this->m_cache_line_left.hash == y))
    floatsVisitedOnThread() += this->m_floats_left.size();
  return Base::get_line_left(y);
}

template <class Base>
int Styled<Base>::get_line_right(int y, int def_right) {
  if (indexesFloats()) return floatIndex().lineRight(y, def_right);
  if (holdsOwnFloats() && !(this->m_cache_line_right.is_valid && this->m_cache_line_right.hash == y))
    floatsVisitedOnThread() += this->m_floats_right.size();
  return Base::get_line_right(y, def_right);
}

template <class Base>
int Styled<Base>::find_next_line_top(int top, int width, int def_right) {
  if (indexesFloats()) return floatIndex().nextLineTop(top, width, def_right);
  // The engine gathers the heights where floats start or end through all of them, then finds
  // the room at each (counted as it asks for it).
  if (holdsOwnFloats()) {
    const size_t n = this->m_floats_left.size() + this->m_floats_right.size();
    floatsVisitedOnThread() += n * n;
  }
  return Base::find_next_line_top(top, width, def_right);
}

template <class Base>
void Styled<Base>::update_floats(int dy, const litehtml::element::ptr& parent) {
  Base::update_floats(dy, parent);
  if (floats_) floats_->stale();
}

// As the engine gathers the positioned elements after a layout (each element that is not
// static, filed with the box that places it; true when one is absolute or fixed). A word is
// placed relatively when an inline element round it, up to its block, is: that is found once
// for all the element's words instead of once a word.
template <class Base>
bool Styled<Base>::fetch_positioned() {
  if (tLayout == 0) return Base::fetch_positioned();
  this->m_positioned.clear();
  bool found = false, positioned = false;
  int words = -1;  // the position of the element's words, once asked
  for (const auto& el : this->m_children) {
    litehtml::element_position position;
    if (el->get_display() == litehtml::display_inline_text) {
      if (words < 0) words = wordsPosition();
      position = litehtml::element_position(words);
    } else {
      position = el->get_element_position();
    }
    if (position != litehtml::element_position_static) {
      this->add_positioned(el);
      positioned = true;
      if (!found)
        found = position == litehtml::element_position_absolute || position == litehtml::element_position_fixed;
    }
    if (el->fetch_positioned()) found = true;
    if (const auto* child = styleSource(el.get()); child && child->positionedInside) positioned = true;
  }
  this->positionedInside = positioned;
  return found;
}

// Where the element keeps blanks (white-space pre, pre-wrap or pre-line) its runs of blanks are
// parted into the blanks the engine would have made, each styled; where blanks collapse a line
// takes the first of such blanks alone, as it takes the run.
template <class Base>
void Styled<Base>::splitKeptRuns() {
  const auto kept = this->m_white_space;
  if (kept == litehtml::white_space_normal || kept == litehtml::white_space_nowrap) return;
  runs_ = false;
  const auto self = this->shared_from_this();
  const auto doc = this->get_document();
  litehtml::elements_vector children;
  children.reserve(this->m_children.size());
  for (auto& child : this->m_children) {
    const litehtml::element& c = *child;
    if (typeid(c) != typeid(Word<litehtml::el_space>) ||
        static_cast<const Word<litehtml::el_space>&>(c).run() == BlankRun::kNone) {
      children.push_back(std::move(child));
      continue;
    }
    for (const auto& piece : static_cast<const Word<litehtml::el_space>&>(c).pieces()) {
      auto blank = std::make_shared<Word<litehtml::el_space>>(piece.c_str(), doc);
      blank->parent(self);
      blank->parse_styles(false);
      children.push_back(std::move(blank));
    }
  }
  this->m_children = std::move(children);
}

// As the engine finds a word's position: relative when an inline element from the word's parent
// up is relative, else static.
template <class Base>
int Styled<Base>::wordsPosition() const {
  litehtml::element::ptr p = std::const_pointer_cast<litehtml::element>(this->shared_from_this());
  while (p && p->get_display() == litehtml::display_inline) {
    if (p->get_element_position() == litehtml::element_position_relative) return litehtml::element_position_relative;
    p = p->parent();
  }
  return litehtml::element_position_static;
}

// Walks the words of the lines of `el` in their order, from the line's start `at`: a line end or
// a break starts a line, an inline element's margins, borders and paddings stand on it, a block
// inside starts lines of its own.
template <class Base>
void Styled<Base>::stopTabs(litehtml::element& el, int& at, int depth) {
  if (depth > limits::kPageDepth + 8) return;
  for (size_t i = 0, n = el.get_children_count(); i < n; ++i) {
    const auto child = el.get_child(int(i));
    if (!child || child->get_display() == litehtml::display_none) continue;
    if (child->is_break()) {
      at = 0;
    } else if (auto* word = dynamic_cast<LineWord*>(child.get())) {
      word->stopTab(at);
      at += word->advance();
    } else if (child->get_display() == litehtml::display_inline) {
      at += child->margin_left() + child->border_left() + child->padding_left();
      stopTabs(*child, at, depth + 1);
      at += child->margin_right() + child->border_right() + child->padding_right();
    } else if (!child->is_inline_box()) {
      at = 0;
    }
  }
}

// A cell laid out at the origin: at the width 1 as the table measures it at its narrowest, right
// after that at its widest (a width the table gives it afterwards is laid out at a place of its
// own). A measure kept leaves the cell laid out at another width: its width is marked unknown, so
// that the table lays it out at its own.
template <class Base>
int Styled<Base>::measuredCell(int width) {
  if (measuresLayout_ != tLayout) {
    measures_.clear();
    measuresLayout_ = tLayout;
  }
  const bool measure = width == 1 || measuredNarrowest_;
  measuredNarrowest_ = width == 1;
  if (measure)
    for (const auto& [at, wide] : measures_)
      if (at == width) {
        this->m_pos.width = -1;
        return wide;
      }
  ++tCellsLaidOut;
  const int wide = Base::render(0, 0, width, false);
  if (measure) {
    if (measures_.size() >= 8) measures_.erase(measures_.begin());
    measures_.emplace_back(width, wide);
  }
  return wide;
}

template <class Base>
bool Styled<Base>::holdsOwnFloats() const {
  return this->is_floats_holder();
}

template <class Base>
bool Styled<Base>::indexesFloats() const {
  return gIndexedFloats && tLayout != 0 && holdsOwnFloats();
}

// The index of the floats the element holds as they are now: made again once the engine cleared
// them (as it lays the box out again), or moved them, or in another layout.
template <class Base>
FloatIndex& Styled<Base>::floatIndex() const {
  if (!floats_) floats_ = std::make_unique<FloatIndex>();
  if (floatsLayout_ != tLayout || !floats_->holds(this->m_floats_left.size(), this->m_floats_right.size())) {
    floats_->rebuild(this->m_floats_left, this->m_floats_right);
    floatsLayout_ = tLayout;
  }
  return *floats_;
}

// The members above, for each kind of ours.
#define KIT_STYLED_LAYOUT(Base)                                                                       \
  template void Styled<Base>::init();                                                                 \
  template bool Styled<Base>::appendChild(const litehtml::element::ptr& el);                          \
  template void Styled<Base>::get_line_left_right(int y, int def_right, int& ln_left, int& ln_right); \
  template bool Styled<Base>::is_floats_holder() const;                                               \
  template bool Styled<Base>::holdsFloats() const;                                                    \
  template int Styled<Base>::render(int x, int y, int max_width, bool second_pass);                   \
  template void Styled<Base>::add_float(const litehtml::element::ptr& el, int x, int y);              \
  template int Styled<Base>::get_floats_height(litehtml::element_float side) const;                   \
  template int Styled<Base>::get_left_floats_height() const;                                          \
  template int Styled<Base>::get_right_floats_height() const;                                         \
  template int Styled<Base>::get_line_left(int y);                                                    \
  template int Styled<Base>::get_line_right(int y, int def_right);                                    \
  template int Styled<Base>::find_next_line_top(int top, int width, int def_right);                   \
  template void Styled<Base>::update_floats(int dy, const litehtml::element::ptr& parent);            \
  template bool Styled<Base>::fetch_positioned();                                                     \
  template void Styled<Base>::splitKeptRuns();                                                        \
  template int Styled<Base>::wordsPosition() const;                                                   \
  template void Styled<Base>::stopTabs(litehtml::element& el, int& at, int depth);                    \
  template int Styled<Base>::measuredCell(int width);                                                 \
  template bool Styled<Base>::holdsOwnFloats() const;                                                 \
  template bool Styled<Base>::indexesFloats() const;                                                  \
  template FloatIndex& Styled<Base>::floatIndex() const;
KIT_STYLED_KINDS(KIT_STYLED_LAYOUT)
#undef KIT_STYLED_LAYOUT

}  // namespace elements

PageLayout::PageLayout() : outer_(tLayout) {
  tLayout = ++gLayouts;
  if (outer_ == 0) floatsVisitedOnThread() = tCellsLaidOut = 0;
}

uint64_t PageLayout::floatsVisited() {
  return floatsVisitedOnThread();
}

uint64_t PageLayout::cellsLaidOut() {
  return tCellsLaidOut;
}

PageLayout::~PageLayout() {
  tLayout = outer_;
}

void setIndexedFloats(bool on) {
  gIndexedFloats = on;
}

void setKeptCellMeasures(bool on) {
  gKeptMeasures = on;
}

uint64_t wordsMeasuredOnThread() {
  return tWordsMeasured;
}

std::shared_ptr<litehtml::element> pageWord(const char* text, bool blank,
                                            const std::shared_ptr<litehtml::document>& doc) {
  if (blank) return std::make_shared<Word<litehtml::el_space>>(text, doc);
  return std::make_shared<Word<litehtml::el_text>>(text, doc);
}

std::shared_ptr<litehtml::element> pageBlanks(const std::string& run, bool eachCharacter,
                                              const std::shared_ptr<litehtml::document>& doc) {
  return std::make_shared<Word<litehtml::el_space>>(
      run.c_str(), doc, eachCharacter ? BlankRun::kEachCharacter : BlankRun::kSpacesTogether);
}

}  // namespace kit
