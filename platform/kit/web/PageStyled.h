#pragma once

// The engine's kinds of elements made as ours (Styled) and what the sources of their members
// share. Only the web view's element sources include it.
// litehtml's element headers are not complete alone: its main header comes first.
#include <litehtml/litehtml.h>

#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "kit/web/PageBoxes.h"
#include "kit/web/PageFloats.h"
#include "kit/web/PageTree.h"

namespace kit::elements {

// A set of the names, ids and classes of an element's ancestors, as bits: a name the set lacks is
// surely on no ancestor (a name it has may be on none). Ids and classes are lower-cased.
struct Ancestry {
  std::array<uint64_t, 4> bits{};

  void add(char kind, std::string_view name) {
    uint64_t h = 1469598103934665603ull ^ uint8_t(kind);
    for (char c : name) h = (h ^ uint8_t(kind == 't' || c < 'A' || c > 'Z' ? c : c - 'A' + 'a')) * 1099511628211ull;
    h ^= h >> 29;
    bits[(h >> 6) & 3] |= uint64_t(1) << (h & 63);
  }
  void add(const Ancestry& other) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] |= other.bits[i];
  }
  bool holds(const Ancestry& needed) const {
    for (size_t i = 0; i < bits.size(); ++i)
      if (needed.bits[i] & ~bits[i]) return false;
    return true;
  }
};

// What the elements of ours have in common, whatever the engine's kind they are made as.
// What an element of ours was styled with, for the monospace text's sizes (see sizeMonospaceText).
class MonospaceSource {
 public:
  virtual ~MonospaceSource() = default;
  virtual bool monospaceKnown(DefaultSize& size, bool& monospace) const = 0;
};

struct StyleSource {
  // The names, ids and classes of the element and its ancestors, while a sheet is applied.
  Ancestry lineage;
  // The element's styles as the pass works them out from its sources: elements of one class have
  // the same sources and parents of one class (or the same parent), so the same styles (0: none).
  uint32_t styleClass = 0;
  uint64_t classPass = 0;
  // Whether a box inside the element is placed by a box outside it (positioned), as its last
  // layout found.
  bool positionedInside = true;

  virtual ~StyleSource() = default;
  // Whether floats are placed in the element (when it holds the floats of the boxes inside it).
  virtual bool holdsFloats() const = 0;
  // Measures where the element's drawing and its descendants' reach, top and bottom, in its
  // parent's coordinates, keeping its children's (see measureDrawnExtents).
  virtual std::pair<int, int> measureExtents(int depth) = 0;
  // The value the element's declarations give the property (see declaredProperty).
  virtual const char* declared(const char* property) const = 0;
};

// Whether an element is one of ours, and where its StyleSource and MonospaceSource parts are,
// found by its kind once a thread (a dynamic_cast across the engine's classes takes hundreds of
// instructions, and the page's passes ask it of each element).
struct OurKind {
  const std::type_info* type = nullptr;
  std::ptrdiff_t style = 0, monospace = 0;
  bool ours = false, monospaced = false;  // whether it has each part
};
inline OurKind kindOf(const litehtml::element& el) {
  thread_local std::vector<OurKind> kinds;
  const std::type_info* type = &typeid(el);
  for (const auto& k : kinds)
    if (k.type == type) return k;
  OurKind k;
  k.type = type;
  const auto* at = reinterpret_cast<const char*>(&el);
  if (const auto* style = dynamic_cast<const StyleSource*>(&el)) {
    k.ours = true;
    k.style = reinterpret_cast<const char*>(style) - at;
  }
  if (const auto* monospace = dynamic_cast<const MonospaceSource*>(&el)) {
    k.monospaced = true;
    k.monospace = reinterpret_cast<const char*>(monospace) - at;
  }
  kinds.push_back(k);
  return k;
}
inline const StyleSource* styleSource(const litehtml::element* el) {
  if (!el) return nullptr;
  const OurKind k = kindOf(*el);
  return k.ours ? reinterpret_cast<const StyleSource*>(reinterpret_cast<const char*>(el) + k.style) : nullptr;
}
inline const MonospaceSource* monospaceSource(const litehtml::element& el) {
  const OurKind k = kindOf(el);
  return k.monospaced ? reinterpret_cast<const MonospaceSource*>(reinterpret_cast<const char*>(&el) + k.monospace)
                      : nullptr;
}

// The distance between the tab stops of the text of `p` in the font, in points, as its tab-size
// says (8 spaces when it says none, or nothing this reads); -1 for none this sets.
int tabStops(litehtml::element* p, litehtml::uint_ptr font, litehtml::document_container* container);

// Where the drawing of an element's visible children reaches, in its coordinates, in the
// children's order: the highest top of each and those after it (which never falls), and a tree of
// their bottoms, each node the lowest of the two below it (leaves from `leaves` on), to find those
// that reach down into a clip however far above it they start.
struct ChildSpans {
  std::vector<size_t> index;  // of each in the children
  std::vector<int> top, lowest;
  size_t leaves = 0;
};

template <class Base>
class Styled final : public Base, public StyleSource, public MonospaceSource {
 public:
  explicit Styled(const std::shared_ptr<litehtml::document>& doc) : Base(doc) {}

  const litehtml::tchar_t* get_style_property(const litehtml::tchar_t* name, bool inherited,
                                              const litehtml::tchar_t* def) const override;

  void init() override;

  int select(const litehtml::css_selector& selector, bool apply_pseudo) override;

  litehtml::element::ptr find_adjacent_sibling(const litehtml::element::ptr& el, const litehtml::css_selector& selector,
                                               bool apply_pseudo, bool* is_pseudo) override;

  litehtml::element::ptr find_sibling(const litehtml::element::ptr& el, const litehtml::css_selector& selector,
                                      bool apply_pseudo, bool* is_pseudo) override;

  bool is_nth_child(const litehtml::element::ptr& el, int num, int off, bool of_type) const override;
  bool is_nth_last_child(const litehtml::element::ptr& el, int num, int off, bool of_type) const override;
  bool is_only_child(const litehtml::element::ptr& el, bool of_type) const override;

  void draw_background(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override;

  void draw_children(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip, litehtml::draw_flag flag,
                     int zindex) override;

  void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override;
  void draw_stacking_context(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip,
                             bool with_positioned) override;
  bool fadedElsewhere(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip, litehtml::draw_flag flag,
                      int zindex);

  std::pair<int, int> measureExtents(int depth) override;

  void get_inline_boxes(litehtml::position::vector& boxes) override;

  void drawVisible(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip, litehtml::draw_flag flag,
                   int zindex);

  void apply_stylesheet(const litehtml::css& sheet) override;

  bool appendChild(const litehtml::element::ptr& el) override;

  void get_line_left_right(int y, int def_right, int& ln_left, int& ln_right) override;

  bool is_floats_holder() const override;

  bool holdsFloats() const override;

  const char* declared(const char* property) const override;

  int render(int x, int y, int max_width, bool second_pass) override;
  int place_element(const litehtml::element::ptr& el, int max_width) override;

  void add_float(const litehtml::element::ptr& el, int x, int y) override;
  int get_floats_height(litehtml::element_float side) const override;
  int get_left_floats_height() const override;
  int get_right_floats_height() const override;
  int get_line_left(int y) override;
  int get_line_right(int y, int def_right) override;
  int find_next_line_top(int top, int width, int def_right) override;
  void update_floats(int dy, const litehtml::element::ptr& parent) override;

  bool fetch_positioned() override;

  void parse_styles(bool reparse) override;

  void parse_attributes() override;

  void refresh_styles() override;
  void add_style(const litehtml::tstring& style, const litehtml::tstring& baseurl) override;

 private:
  void styleOwn(bool reparse);

  void styleSelf(bool reparse);

 public:
  static void monospaceState(const litehtml::element& el, DefaultSize& size, bool& monospace, int depth);
  bool monospaceKnown(DefaultSize& size, bool& monospace) const override;

 private:
  struct {
    DefaultSize size;
    bool monospace = false;
    bool known = false;
  } monospace_;

  void splitKeptRuns();

  // The kinds whose styles the engine works out by the plain element's code alone.
  static constexpr bool kPlainStyles =
      !std::is_same_v<Base, litehtml::el_table> && !std::is_base_of_v<litehtml::el_image, Base>;

  Ancestry ancestryAbove() const;

  size_t childIndex(const litehtml::element::ptr& el) const;

  static bool tablePart(litehtml::style_display d);

  std::string classKey() const;

  void takeStyles(const Styled& f);

  static inline const char kKind = 0;
  bool bordered_ = false;  // a picture with a border attribute
  double opacity_ = 1;     // its opacity, 0 to 1
  bool fading_ = false;    // while it draws itself faded
  bool runs_ = false;      // a child is a run of blanks made one (`pageBlanks`)
  std::string sources_;    // the sheets applied and the selectors of each whose declarations make the style
  bool sourcesKnown_ = true;
  const Styled* first_ = nullptr;  // the first element of the class, during the pass
  const char* ownOrInherited(const char* name) const;

  int wordsPosition() const;

  static void stopTabs(litehtml::element& el, int& at, int depth);
  uint64_t tabsLayout_ = 0;

  int measuredCell(int width);
  int renderAtLeastMinWidth(int x, int y, int max_width, bool second_pass);

  // A table's last layout: the layout, the width it was given, the width it took.
  uint64_t laidOutIn_ = 0;
  int laidOutAt_ = 0, laidOutWide_ = 0;
  std::vector<std::pair<int, int>> measures_;  // a cell's widths at the widths it was measured at
  uint64_t measuresLayout_ = 0;
  bool measuredNarrowest_ = false;

  bool holdsOwnFloats() const;
  bool indexesFloats() const;
  FloatIndex& floatIndex() const;

  mutable std::unique_ptr<FloatIndex> floats_;
  mutable uint64_t floatsLayout_ = 0;
  mutable size_t childHint_ = 0;              // where the child looked for last was
  std::unique_ptr<ChildSpans> spans_;         // where the visible children's drawing reaches, after a layout
  std::optional<std::pair<int, int>> drawn_;  // where its own and its descendants' reaches, in its parent's
  mutable std::vector<std::pair<const char*, const char*>> found_;  // name → value for the children
  mutable uint64_t pass_ = 0;
  mutable size_t last_ = 0;  // 1 + where in `found_` the property asked for last is, in the pass `pass_`
  // Kept for the layout `layout_`.
  uint64_t layout_ = 0;
  litehtml::element* parent_ = nullptr;
  const StyleSource* holder_ = nullptr;  // the box holding the floats, when one of ours
  bool floatsHolder_ = false;
};

// The engine's kinds that elements of ours are made as (see pageElement): each source of Styled's
// members instantiates them for each.
#define KIT_STYLED_KINDS(KIND) \
  KIND(litehtml::el_anchor)    \
  KIND(litehtml::el_base)      \
  KIND(litehtml::el_body)      \
  KIND(litehtml::el_break)     \
  KIND(litehtml::el_div)       \
  KIND(litehtml::el_font)      \
  KIND(PageImage)              \
  KIND(litehtml::el_link)      \
  KIND(litehtml::el_para)      \
  KIND(litehtml::el_table)     \
  KIND(PageCell)               \
  KIND(litehtml::el_title)     \
  KIND(litehtml::el_tr)        \
  KIND(litehtml::html_tag)

}  // namespace kit::elements
