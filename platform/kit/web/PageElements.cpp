// Elements whose inherited style properties are looked up once while the page is styled.
#include "kit/web/PageElements.h"

#include "kit/core/Limits.h"
#include "kit/web/PageBoxes.h"
#include "kit/web/PageFloats.h"
#include "kit/web/PageTree.h"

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
#include <litehtml/el_space.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_text.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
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

namespace kit {
namespace {

// Passed as the default of a lookup that a child makes of its parent: an element of ours answers
// it from its cache, the engine's own ones give it back when no ancestor sets the property.
const char kFromChild[] = "";

// The styling pass of the page the thread is working out (0: none). Looked-up values are kept only
// within one pass: the styles change between passes (new style sheets, hovering, the media).
thread_local uint64_t tPass = 0;
std::atomic<uint64_t> gPasses{0};

// The layout the thread is working out (0: none). What holds for a whole layout (the tree and the
// elements' styles) is kept within one.
thread_local uint64_t tLayout = 0;
std::atomic<uint64_t> gLayouts{0};

thread_local MatchingBudget* tMatching = nullptr;

// The element stylings and the word measures the thread made (see elementsStyledOnThread).
thread_local uint64_t tElementsStyled = 0, tWordsMeasured = 0;

// Within a matching budget's life, the first sibling that matches each selector left of a general
// sibling combinator, by parent: the engine looks through the siblings from the first at each
// element it tests, so that a list of siblings cost the square of its length for each such
// selector.
struct SiblingKey {
  const void* parent;
  const void* selector;
  bool pseudo;
  bool operator==(const SiblingKey&) const = default;
};
struct SiblingKeyHash {
  size_t operator()(const SiblingKey& k) const {
    return std::hash<const void*>()(k.parent) * 31 + std::hash<const void*>()(k.selector) * 2 + k.pseudo;
  }
};
struct SiblingScan {
  size_t scanned = 0;       // the children before this were tested, and none matched
  size_t found = SIZE_MAX;  // the first that matched
  int result = 0;           // its match
};
thread_local std::unordered_map<SiblingKey, SiblingScan, SiblingKeyHash> tSiblingScans;

const char* internedByName(const char* name) {
  thread_local std::unordered_set<std::string_view> names;
  thread_local std::forward_list<std::string> storage;
  const std::string_view key(name);
  if (auto it = names.find(key); it != names.end()) return it->data();
  if (names.size() >= 1024) return nullptr;
  storage.emplace_front(key);
  names.insert(storage.front());
  return storage.front().c_str();
}

// One pointer for each property name, so that the caches compare pointers. The engine names the
// properties by its literals, so a name is first looked for by its address (and checked).
const char* interned(const char* name) {
  thread_local std::array<std::pair<const char*, const char*>, 256> byAddress{};
  auto& slot = byAddress[(reinterpret_cast<uintptr_t>(name) >> 3) % byAddress.size()];
  if (slot.first == name && std::strcmp(slot.second, name) == 0) return slot.second;
  const char* key = internedByName(name);
  if (key) slot = {name, key};
  return key;
}

const char* inheritedFrom(const litehtml::element& parent, const char* name) {
  const char* value = parent.get_style_property(name, true, kFromChild);
  return value == kFromChild ? nullptr : value;
}

// The content and padding boxes of the box of ours whose overflow is not shown and whose children
// the thread is starting to draw, until the engine asks to cut them (`pending`).
struct OverflowBox {
  litehtml::position content, padding;
  bool pending = false;
};
thread_local OverflowBox tOverflowBox;

std::string lowered(const std::string& s) {
  std::string out(s);
  for (auto& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  return out;
}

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

// What a compound of a selector needs an element to carry: its name, id and classes.
void addNeeds(const litehtml::css_element_selector& compound, Ancestry& needs) {
  if (!compound.m_tag.empty() && compound.m_tag != "*") needs.add('t', compound.m_tag);
  for (const auto& attr : compound.m_attrs) {
    if (attr.condition != litehtml::select_equal) continue;
    if (attr.attribute == "id") needs.add('#', attr.val);
    if (attr.attribute == "class")
      for (const auto& cls : attr.class_val) needs.add('.', cls);
  }
}

// A style sheet's selectors by what the rightmost compound of each needs: an id, else a class,
// else an element name, else nothing (universal). An element can match only the selectors filed
// under its id, its classes, its name and the universal ones; the engine tests it against all of
// them. Ids and classes are filed lower-cased (the engine compares them without case), names as
// the engine compares them.
class SheetIndex {
 public:
  explicit SheetIndex(const litehtml::css& sheet) : sheet_(&sheet) {
    const auto& selectors = sheet.selectors();
    needs_.resize(selectors.size());
    for (uint32_t i = 0; i < selectors.size(); ++i) {
      // The compounds left of a descendant or child combinator are matched by ancestors (of the
      // element, or of a sibling of it or of an ancestor: ancestors of the element too).
      for (const litehtml::css_selector* sel = selectors[i].get(); sel->m_left; sel = sel->m_left.get())
        if (sel->m_combinator == litehtml::combinator_descendant || sel->m_combinator == litehtml::combinator_child)
          addNeeds(sel->m_left->m_right, needs_[i]);
      const auto& right = selectors[i]->m_right;
      const litehtml::css_attribute_selector* id = nullptr;
      const litehtml::css_attribute_selector* cls = nullptr;
      for (const auto& attr : right.m_attrs) {
        if (attr.condition != litehtml::select_equal) continue;
        if (!id && attr.attribute == "id") id = &attr;
        if (!cls && attr.attribute == "class" && !attr.class_val.empty()) cls = &attr;
      }
      if (id) {
        ids_[lowered(id->val)].push_back(i);
      } else if (cls) {
        classes_[lowered(cls->class_val.front())].push_back(i);
      } else if (!right.m_tag.empty() && right.m_tag != "*") {
        tags_[right.m_tag].push_back(i);
      } else {
        universal_.push_back(i);
      }
    }
  }

  const litehtml::css* sheet() const { return sheet_; }

  // What the ancestors of an element the selector at `position` matches carry.
  const Ancestry& ancestorsNeeded(uint32_t position) const { return needs_[position]; }

  // The declarations of the sheet's selector at `position`, read once for the sheet's pass (the
  // engine reads them again for each element the selector matches). Read as `el` reads them.
  const litehtml::style& declarations(uint32_t position, const litehtml::element* el) const {
    auto& read = declarations_[position];
    if (!read) {
      const auto& sel = sheet_->selectors()[position];
      read = std::make_unique<litehtml::style>();
      read->add(sel->m_style.c_str(), sel->m_baseurl.c_str(), el);
    }
    return *read;
  }

  // The positions in the sheet of the selectors the element may match, in the sheet's order.
  void candidates(const std::string& tag, const char* id, const litehtml::string_vector& classes,
                  std::vector<uint32_t>& out) const {
    out.clear();
    auto add = [&](const std::unordered_map<std::string, std::vector<uint32_t>>& from, const std::string& key) {
      if (auto it = from.find(key); it != from.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    };
    if (id && *id) add(ids_, lowered(id));
    for (const auto& cls : classes) add(classes_, lowered(cls));
    add(tags_, tag);
    out.insert(out.end(), universal_.begin(), universal_.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

 private:
  const litehtml::css* sheet_;
  std::unordered_map<std::string, std::vector<uint32_t>> ids_, classes_, tags_;
  std::vector<uint32_t> universal_;
  std::vector<Ancestry> needs_;
  mutable std::unordered_map<uint32_t, std::unique_ptr<litehtml::style>> declarations_;
};

// The index of the sheet being applied to the thread's page, from its root down (else none).
thread_local const SheetIndex* tIndex = nullptr;
thread_local uint32_t tSheets = 0;  // sheets applied on the thread, numbering each in the elements' sources
std::atomic<bool> gIndexed{true};
std::atomic<bool> gShared{true};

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
OurKind kindOf(const litehtml::element& el) {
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
const StyleSource* styleSource(const litehtml::element* el) {
  if (!el) return nullptr;
  const OurKind k = kindOf(*el);
  return k.ours ? reinterpret_cast<const StyleSource*>(reinterpret_cast<const char*>(el) + k.style) : nullptr;
}
const MonospaceSource* monospaceSource(const litehtml::element& el) {
  const OurKind k = kindOf(el);
  return k.monospaced ? reinterpret_cast<const MonospaceSource*>(reinterpret_cast<const char*>(&el) + k.monospace)
                      : nullptr;
}

// Where the drawing of an element's visible children reaches, in its coordinates, in the
// children's order: their tops (which never fall), and the lowest bottom of each and those before.
struct ChildSpans {
  std::vector<size_t> index;  // of each in the children
  std::vector<int> top, reach;
};
// An element keeps its children's spans from this many children on.
constexpr size_t kSpannedChildren = 16;
// What a box draws beyond its borders (glyphs past their lines, list markers, italics), in points.
constexpr int kDrawnSlack = 64;

// Where the drawing of the element and its descendants reaches, top and bottom, in its parent's
// coordinates.
std::pair<int, int> drawnExtent(litehtml::element& el, int depth) {
  if (el.get_display() == litehtml::display_inline_text) {  // a word or a blank: its own box
    const auto& p = el.get_position();
    return {p.y - kDrawnSlack, p.y + p.height + kDrawnSlack};
  }
  if (auto* ours = const_cast<StyleSource*>(styleSource(&el))) {
    auto [top, bottom] = ours->measureExtents(depth);
    return {top - kDrawnSlack, bottom + kDrawnSlack};
  }
  const auto& p = el.get_position();
  int top = p.y - el.padding_top() - el.border_top(),
      bottom = p.y + p.height + el.padding_bottom() + el.border_bottom();
  if (depth <= limits::kPageDepth + 8)
    for (size_t i = 0, n = el.get_children_count(); i < n; ++i)
      if (auto child = el.get_child(int(i)); child && child->is_visible()) {
        auto [childTop, childBottom] = drawnExtent(*child, depth + 1);
        top = std::min(top, p.y + childTop);
        bottom = std::max(bottom, p.y + childBottom);
      }
  return {top - kDrawnSlack, bottom + kDrawnSlack};
}

// The classes of the thread's pass under way: the key of a class (`classKey`) → the class and its
// first element.
thread_local std::unordered_map<std::string, std::pair<uint32_t, const void*>> tClasses;

// A class number not given before on the thread, for elements of every kind: a class key names its
// parent's class by the number alone.
uint32_t newClass() {
  thread_local uint32_t classes = 0;
  return ++classes == 0 ? ++classes : classes;
}

// Attributes that set no style property of any element kind (the kinds' own attributes, such as
// align, width, bgcolor or face, write into the element's style as the page is read).
bool styleFreeAttribute(const std::string& name) {
  static const std::unordered_set<std::string> kNames = {"id",       "class",  "href", "name",      "title",    "lang",
                                                         "xml:lang", "target", "rel",  "accesskey", "tabindex", "role"};
  return kNames.count(name) || name.rfind("data-", 0) == 0 || name.rfind("aria-", 0) == 0;
}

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
// their other characters read as zeros and the rest cut to three parts of two digits; as "#rrggbb"
// ("" for none).
std::string legacyColor(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.front() == '\n' ||
                            value.front() == '\r' || value.front() == '\f'))
    value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\n' ||
                            value.back() == '\r' || value.back() == '\f'))
    value.remove_suffix(1);
  if (value.empty() || strncasecmp(std::string(value).c_str(), "transparent", 12) == 0) return {};
  for (const litehtml::def_color* named = litehtml::g_def_colors; named->name; ++named)
    if (value.size() == std::strlen(named->name) && strncasecmp(value.data(), named->name, value.size()) == 0)
      return named->rgb;
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  if (value.size() == 4 && value[0] == '#' && hex(value[1]) && hex(value[2]) && hex(value[3]))
    return {'#', value[1], value[1], value[2], value[2], value[3], value[3]};
  std::string digits;
  for (size_t i = 0; i < value.size() && digits.size() < 128;) {
    const auto c = static_cast<unsigned char>(value[i]);
    // A character past the basic plane counts as two digits.
    const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    digits += len == 4 ? "00" : hex(char(c)) ? std::string(1, char(c)) : "0";
    i += len;
  }
  if (digits.size() > 128) digits.resize(128);
  if (!value.empty() && value[0] == '#') digits.erase(0, 1);
  while (digits.empty() || digits.size() % 3 != 0) digits += '0';
  size_t part = digits.size() / 3;
  std::string parts[3] = {digits.substr(0, part), digits.substr(part, part), digits.substr(2 * part, part)};
  if (part > 8) {
    for (auto& p : parts) p = p.substr(part - 8);
    part = 8;
  }
  while (part > 2 && parts[0][0] == '0' && parts[1][0] == '0' && parts[2][0] == '0') {
    for (auto& p : parts) p.erase(0, 1);
    --part;
  }
  std::string out = "#";
  for (auto& p : parts) out += p.substr(0, 2).size() == 2 ? p.substr(0, 2) : "0" + p;
  return out;
}

// A <font size> as a browser reads it: 1 to 7, or relative to 3 with a sign, as the size keywords
// from x-small to xxx-large ("" for a size that does not read).
// A non-negative integer of an old attribute (a rule's size, a picture's border): after blanks, an
// optional "+" and digits (what follows them is left); none without digits.
std::optional<int> legacyInteger(std::string_view value) {
  size_t i = 0;
  while (i < value.size() &&
         (value[i] == ' ' || value[i] == '\t' || value[i] == '\n' || value[i] == '\r' || value[i] == '\f'))
    ++i;
  if (i < value.size() && value[i] == '+') ++i;
  if (i >= value.size() || !std::isdigit(static_cast<unsigned char>(value[i]))) return std::nullopt;
  int n = 0;
  for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i)
    n = std::min(n * 10 + (value[i] - '0'), 100000);
  return n;
}

// A length of an old attribute (a rule's width) as CSS: digits, with a fraction, then "%" for a
// percentage, else pixels ("" for none).
std::string legacyLength(std::string_view value) {
  size_t i = 0;
  while (i < value.size() &&
         (value[i] == ' ' || value[i] == '\t' || value[i] == '\n' || value[i] == '\r' || value[i] == '\f'))
    ++i;
  const size_t start = i;
  while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) ++i;
  if (i == start) return {};
  if (i + 1 < value.size() && value[i] == '.' && std::isdigit(static_cast<unsigned char>(value[i + 1]))) {
    ++i;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) ++i;
  }
  return std::string(value.substr(start, i - start)) + (i < value.size() && value[i] == '%' ? "%" : "px");
}

std::string legacyFontSize(std::string_view value) {
  size_t i = 0;
  while (i < value.size() &&
         (value[i] == ' ' || value[i] == '\t' || value[i] == '\n' || value[i] == '\r' || value[i] == '\f'))
    ++i;
  int sign = 0;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) sign = value[i++] == '+' ? 1 : -1;
  if (i >= value.size() || !std::isdigit(static_cast<unsigned char>(value[i]))) return {};
  int n = 0;
  while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) && n < 100)
    n = n * 10 + (value[i++] - '0');
  const int size = std::clamp(sign == 0 ? n : 3 + sign * n, 1, 7);
  static const char* const kSizes[] = {"x-small", "small", "medium", "large", "x-large", "xx-large", "48px"};
  return kSizes[size - 1];
}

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
  // As a browser sets a tab: the stops stand every 8 spaces of its font from the line's start, and
  // a tab that would end less than half a space on reaches the stop after (the engine made every
  // tab four spaces, wherever it stood).
  bool stopTab(int x) override {
    if (this->m_text.size() != 1 || this->m_text[0] != '\t' || this->is_white_space()) return false;
    auto* p = parentKept();
    const auto font = p ? p->get_font(nullptr) : 0;
    auto* container = this->get_document()->container();
    const int stops = container->text_width("        ", font), space = container->text_width(" ", font);
    if (stops <= 0) return false;
    int width = stops - ((x % stops) + stops) % stops;
    if (width * 2 < space) width += stops;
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

template <class Base>
class Styled final : public Base, public StyleSource, public MonospaceSource {
 public:
  explicit Styled(const std::shared_ptr<litehtml::document>& doc) : Base(doc) {}

  const litehtml::tchar_t* get_style_property(const litehtml::tchar_t* name, bool inherited,
                                              const litehtml::tchar_t* def) const override {
    if (!inherited || !name || tPass == 0) return Base::get_style_property(name, inherited, def);
    // An element of a class answers as the class's first element: their styles are the same.
    if (first_ && classPass == tPass) return first_->get_style_property(name, inherited, def);
    // The words of an element ask it one after another for the same property.
    if (pass_ == tPass && last_ && std::strcmp(name, found_[last_ - 1].first) == 0) {
      const char* value = found_[last_ - 1].second;
      return value ? value : def;
    }
    const char* key = interned(name);
    if (!key) return Base::get_style_property(name, inherited, def);
    if (pass_ != tPass) {
      found_.clear();
      pass_ = tPass;
    }
    for (size_t i = 0; i < found_.size(); ++i)
      if (found_[i].first == key) {
        last_ = i + 1;
        return found_[i].second ? found_[i].second : def;
      }
    const char* value = ownOrInherited(name);
    found_.emplace_back(key, value);
    last_ = found_.size();
    return value ? value : def;
  }

  // The page's root starts the page's elements: the grids of its tables are bounded first, before
  // the engine builds them.
  void init() override {
    if (!this->parent()) boundTableGrids(this->shared_from_this());
    Base::init();
  }

  // Each test of a selector against the element is a step of the thread's matching budget.
  int select(const litehtml::css_selector& selector, bool apply_pseudo) override {
    if (!MatchingBudget::step()) return litehtml::select_no_match;
    return Base::select(selector, apply_pseudo);
  }

  // As the engine finds the sibling before `el` for the part of a selector left of "+" (the nearest
  // one that is not a word, when it matches), finding `el` from where the sibling asked before was.
  litehtml::element::ptr find_adjacent_sibling(const litehtml::element::ptr& el, const litehtml::css_selector& selector,
                                               bool apply_pseudo, bool* is_pseudo) override {
    const size_t at = childIndex(el);
    for (size_t k = at; k > 0 && k <= this->m_children.size(); --k) {
      const auto& before = this->m_children[k - 1];
      if (before->get_display() == litehtml::display_inline_text) continue;
      const int res = before->select(selector, apply_pseudo);
      if (res == litehtml::select_no_match) return nullptr;
      if (is_pseudo) *is_pseudo = (res & litehtml::select_match_pseudo_class) != 0;
      return before;
    }
    return nullptr;
  }

  // As the engine finds the first sibling before `el` for the part of a selector left of "~", each
  // sibling tested once within a matching budget's life (a step each).
  litehtml::element::ptr find_sibling(const litehtml::element::ptr& el, const litehtml::css_selector& selector,
                                      bool apply_pseudo, bool* is_pseudo) override {
    const size_t at = childIndex(el);
    if (at >= this->m_children.size()) return nullptr;
    SiblingScan own;
    SiblingScan& scan = MatchingBudget::active() ? tSiblingScans[SiblingKey{this, &selector, apply_pseudo}] : own;
    for (; scan.found == SIZE_MAX && scan.scanned < at; ++scan.scanned) {
      const auto& e = this->m_children[scan.scanned];
      if (e->get_display() == litehtml::display_inline_text) continue;
      if (!MatchingBudget::step()) return nullptr;
      const int res = e->select(selector, apply_pseudo);
      if (res != litehtml::select_no_match) {
        scan.found = scan.scanned;
        scan.result = res;
      }
    }
    if (scan.found >= at) return nullptr;
    if (is_pseudo) *is_pseudo = (scan.result & litehtml::select_match_pseudo_class) != 0;
    return this->m_children[scan.found];
  }

  // The position-in-list tests, a step for each sibling they pass.
  bool is_nth_child(const litehtml::element::ptr& el, int num, int off, bool of_type) const override {
    if (!MatchingBudget::step(this->m_children.size())) return false;
    return Base::is_nth_child(el, num, off, of_type);
  }
  bool is_nth_last_child(const litehtml::element::ptr& el, int num, int off, bool of_type) const override {
    if (!MatchingBudget::step(this->m_children.size())) return false;
    return Base::is_nth_last_child(el, num, off, of_type);
  }
  bool is_only_child(const litehtml::element::ptr& el, bool of_type) const override {
    if (!MatchingBudget::step(this->m_children.size())) return false;
    return Base::is_only_child(el, of_type);
  }

  // The engine draws no shadows: inner ones are drawn over the background, inside the borders.
  void draw_background(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override {
    Base::draw_background(hdc, x, y, clip);
    const char* shadow = this->m_style.get_property("box-shadow");
    if (!shadow || !strcasestr(shadow, "inset")) return;
    auto doc = this->get_document();
    auto* shadows = doc ? dynamic_cast<PageShadows*>(doc->container()) : nullptr;
    if (!shadows) return;
    litehtml::position box = this->m_pos;
    box.x += x;
    box.y += y;
    box += this->m_padding;
    litehtml::position outer = box;
    outer += this->m_borders;
    auto radii = this->m_css_borders.radius.calc_percents(outer.width, outer.height);
    radii.top_left_x = std::max(0, radii.top_left_x - this->m_borders.left);
    radii.top_left_y = std::max(0, radii.top_left_y - this->m_borders.top);
    radii.top_right_x = std::max(0, radii.top_right_x - this->m_borders.right);
    radii.top_right_y = std::max(0, radii.top_right_y - this->m_borders.top);
    radii.bottom_right_x = std::max(0, radii.bottom_right_x - this->m_borders.right);
    radii.bottom_right_y = std::max(0, radii.bottom_right_y - this->m_borders.bottom);
    radii.bottom_left_x = std::max(0, radii.bottom_left_x - this->m_borders.left);
    radii.bottom_left_y = std::max(0, radii.bottom_left_y - this->m_borders.bottom);
    shadows->drawInsetShadows(hdc, box, radii, shadow, this->get_font_size());
  }

  // The engine cuts the children of a box whose overflow is not shown to its content box; they are
  // cut at its padding edge (see overflowClip).
  // Only the children whose drawing reaches the clip are drawn (see measureDrawnExtents).
  void draw_children(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip, litehtml::draw_flag flag,
                     int zindex) override {
    if (clip && spans_ && this->m_display != litehtml::display_table &&
        this->m_display != litehtml::display_inline_table) {
      const int origin = y + this->m_pos.y;
      const auto& reach = spans_->reach;
      litehtml::elements_vector shown;
      for (size_t i = size_t(std::lower_bound(reach.begin(), reach.end(), clip->top() - origin) - reach.begin());
           i < reach.size() && spans_->top[i] <= clip->bottom() - origin; ++i)
        shown.push_back(this->m_children[spans_->index[i]]);
      std::swap(this->m_children, shown);
      drawVisible(hdc, x, y, clip, flag, zindex);
      std::swap(this->m_children, shown);
      return;
    }
    drawVisible(hdc, x, y, clip, flag, zindex);
  }

  // Keeps where the children's drawing reaches, top to bottom, when there are many of them; returns
  // where the element's own reaches, in its parent's coordinates.
  std::pair<int, int> measureExtents(int depth) override {
    spans_.reset();
    const auto& p = this->m_pos;
    int top = p.y - this->m_padding.top - this->m_borders.top;
    int bottom = p.y + p.height + this->m_padding.bottom + this->m_borders.bottom;
    if (depth > limits::kPageDepth + 8) return {top, bottom};
    auto spans = std::make_unique<ChildSpans>();
    bool sorted = this->m_children.size() >= kSpannedChildren;
    for (size_t i = 0; i < this->m_children.size(); ++i) {
      const auto& child = this->m_children[i];
      if (!child->is_visible()) continue;
      auto [childTop, childBottom] = drawnExtent(*child, depth + 1);
      top = std::min(top, p.y + childTop);
      bottom = std::max(bottom, p.y + childBottom);
      if (!sorted) continue;
      if (!spans->top.empty() && childTop < spans->top.back()) {
        sorted = false;
        continue;
      }
      spans->index.push_back(i);
      spans->top.push_back(childTop);
      spans->reach.push_back(spans->reach.empty() ? childBottom : std::max(spans->reach.back(), childBottom));
    }
    if (sorted) spans_ = std::move(spans);
    return {top, bottom};
  }

  void drawVisible(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip, litehtml::draw_flag flag,
                   int zindex) {
    if (this->m_overflow == litehtml::overflow_visible) return Base::draw_children(hdc, x, y, clip, flag, zindex);
    const OverflowBox outer = tOverflowBox;
    litehtml::position content = this->m_pos;
    content.x += x;
    content.y += y;
    litehtml::position padding = content;
    padding += this->m_padding;
    tOverflowBox = {content, padding, true};
    Base::draw_children(hdc, x, y, clip, flag, zindex);
    tOverflowBox = outer;
  }

  // As the engine applies a sheet (each selector that matches, in the sheet's order, to the
  // element or to its ::before or ::after, and kept for restyling), testing only the selectors
  // the index files under the element's id, classes and name.
  void apply_stylesheet(const litehtml::css& sheet) override {
    if (!this->parent() && !tIndex && gIndexed) {
      ++tSheets;
      const SheetIndex index(sheet);
      struct Active {
        explicit Active(const SheetIndex& index) { tIndex = &index; }
        ~Active() { tIndex = nullptr; }
      } active(index);
      return apply_stylesheet(sheet);
    }
    if (!tIndex || tIndex->sheet() != &sheet) {
      sourcesKnown_ = false;
      const size_t kept = this->m_used_styles.size();
      Base::apply_stylesheet(sheet);
      MatchingBudget::step(limits::kPageKeptMatchSteps * (this->m_used_styles.size() - kept));
      return;
    }
    sources_ += 'S';
    sources_.append(reinterpret_cast<const char*>(&tSheets), sizeof tSheets);
    // An anchor with an address is a link, as the engine's own anchor marks it.
    if constexpr (std::is_same_v<Base, litehtml::el_anchor>)
      if (this->get_attr("href")) this->m_pseudo_classes.push_back("link");
    this->remove_before_after();
    thread_local std::vector<uint32_t> positions;
    const char* id = this->get_attr("id");
    tIndex->candidates(this->m_tag, id, this->m_class_values, positions);
    const Ancestry ancestors = ancestryAbove();
    lineage = ancestors;
    lineage.add('t', this->m_tag);
    if (id) lineage.add('#', id);
    for (const auto& cls : this->m_class_values) lineage.add('.', cls);
    const auto& selectors = sheet.selectors();
    for (const uint32_t i : positions) {
      if (MatchingBudget::spentOnThread()) return;
      if (!ancestors.holds(tIndex->ancestorsNeeded(i))) continue;  // no match: no ancestor carries what it needs
      const auto& sel = selectors[i];
      const int match = this->select(*sel, false);
      if (match == litehtml::select_no_match) continue;
      auto used = std::make_unique<litehtml::used_selector>(sel, false);
      if (sel->is_media_valid() && (!(match & litehtml::select_match_pseudo_class) || this->select(*sel, true))) {
        if (match & litehtml::select_match_with_after) {
          if (auto el = this->get_element_after()) el->add_style(sel->m_style, sel->m_baseurl);
        } else if (match & litehtml::select_match_with_before) {
          if (auto el = this->get_element_before()) el->add_style(sel->m_style, sel->m_baseurl);
        } else {
          // As reading them into the element's style: each property replaces the one before
          // unless that one is important and it is not.
          this->m_style.combine(tIndex->declarations(i, this));
          used->m_used = true;
          sources_.append(reinterpret_cast<const char*>(&i), sizeof i);
        }
      }
      this->m_used_styles.push_back(std::move(used));
      MatchingBudget::step(limits::kPageKeptMatchSteps);
    }
    // `positions` is the thread's: the children fill it again.
    for (auto& child : this->m_children)
      if (child->get_display() != litehtml::display_inline_text) child->apply_stylesheet(sheet);
  }

  // The engine's words and blanks are taken as ours.
  bool appendChild(const litehtml::element::ptr& el) override {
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
  void get_line_left_right(int y, int def_right, int& ln_left, int& ln_right) override {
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
  bool is_floats_holder() const override {
    return tLayout != 0 && layout_ == tLayout ? floatsHolder_ : Base::is_floats_holder();
  }

  bool holdsFloats() const override { return !this->m_floats_left.empty() || !this->m_floats_right.empty(); }

  // An element styled as the first of its class has that element's declarations.
  const char* declared(const char* property) const override {
    return (first_ ? first_->m_style : this->m_style).get_property(property);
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
  int render(int x, int y, int max_width, bool second_pass) override {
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
    return Base::render(x, y, max_width, second_pass);
  }

  // The floats of a box holding them are placed and the room of its lines found through an index
  // of them (see FloatIndex), as the engine places and finds them but for one rule it leaves out: a
  // float starts no higher than a float placed before it (the engine let it rise to the line it is
  // met in, and looked for room beside every float above). Other boxes ask the box holding their
  // floats, as the engine's do.
  void add_float(const litehtml::element::ptr& el, int x, int y) override {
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
  int get_floats_height(litehtml::element_float side) const override {
    if (!indexesFloats()) return Base::get_floats_height(side);
    const FloatIndex& index = floatIndex();
    // A float (of either side) is placed below the bottoms it clears and no higher than the tops.
    return side == litehtml::float_none ? index.bottom() : index.lastTop();
  }
  int get_left_floats_height() const override {
    return indexesFloats() ? floatIndex().leftBottom() : Base::get_left_floats_height();
  }
  int get_right_floats_height() const override {
    return indexesFloats() ? floatIndex().rightBottom() : Base::get_right_floats_height();
  }
  int get_line_left(int y) override {
    if (indexesFloats()) return floatIndex().lineLeft(y);
    if (holdsOwnFloats() && !(this->m_cache_line_left.is_valid && this->m_cache_line_left.hash == y))
      floatsVisitedOnThread() += this->m_floats_left.size();
    return Base::get_line_left(y);
  }
  int get_line_right(int y, int def_right) override {
    if (indexesFloats()) return floatIndex().lineRight(y, def_right);
    if (holdsOwnFloats() && !(this->m_cache_line_right.is_valid && this->m_cache_line_right.hash == y))
      floatsVisitedOnThread() += this->m_floats_right.size();
    return Base::get_line_right(y, def_right);
  }
  int find_next_line_top(int top, int width, int def_right) override {
    if (indexesFloats()) return floatIndex().nextLineTop(top, width, def_right);
    // The engine gathers the heights where floats start or end through all of them, then finds
    // the room at each (counted as it asks for it).
    if (holdsOwnFloats()) {
      const size_t n = this->m_floats_left.size() + this->m_floats_right.size();
      floatsVisitedOnThread() += n * n;
    }
    return Base::find_next_line_top(top, width, def_right);
  }
  void update_floats(int dy, const litehtml::element::ptr& parent) override {
    Base::update_floats(dy, parent);
    if (floats_) floats_->stale();
  }

  // As the engine gathers the positioned elements after a layout (each element that is not
  // static, filed with the box that places it; true when one is absolute or fixed). A word is
  // placed relatively when an inline element round it, up to its block, is: that is found once
  // for all the element's words instead of once a word.
  bool fetch_positioned() override {
    if (tLayout == 0) return Base::fetch_positioned();
    this->m_positioned.clear();
    bool found = false;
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
        if (!found)
          found = position == litehtml::element_position_absolute || position == litehtml::element_position_fixed;
      }
      if (el->fetch_positioned()) found = true;
    }
    return found;
  }

  void parse_styles(bool reparse) override {
    ++tElementsStyled;
    styleOwn(reparse);
    if (runs_) splitKeptRuns();
    // A border a picture's attribute sets takes the colour of its text unless its style says
    // another (the engine draws a border of no colour black).
    if (bordered_) {
      const auto color = this->get_color("color", true, litehtml::web_color(0, 0, 0));
      auto& borders = this->m_css_borders;
      for (auto [side, property] : {std::pair{&borders.left, "border-left-color"},
                                    {&borders.right, "border-right-color"},
                                    {&borders.top, "border-top-color"},
                                    {&borders.bottom, "border-bottom-color"}})
        if (!this->m_style.get_property(property)) side->color = color;
    }
  }

  // The old attributes that colour a page's body, links and tables and set its fonts, which the
  // engine leaves out or reads otherwise than a browser does, as hints the page's style sheets
  // override: a body's bgcolor and text, the link colour of the body a link is in, a table's, a
  // row's and a cell's bgcolor, a font's color and size (1 to 7, or relative to 3 with + or -).
  // A link is never shown as visited, so a body's vlink colours none.
  void parse_attributes() override {
    Base::parse_attributes();
    // Only these kinds have them (the tags they are made for, below).
    if constexpr (!std::is_same_v<Base, litehtml::el_body> && !std::is_same_v<Base, litehtml::el_table> &&
                  !std::is_same_v<Base, litehtml::el_tr> && !std::is_same_v<Base, PageCell> &&
                  !std::is_same_v<Base, litehtml::el_font> && !std::is_same_v<Base, litehtml::el_anchor> &&
                  !std::is_same_v<Base, litehtml::html_tag> && !std::is_same_v<Base, PageImage>)
      return;
    const std::string& tag = this->m_tag;
    auto hint = [this](const char* property, const std::string& value) {
      if (!value.empty()) this->m_style.add_property(property, value.c_str(), nullptr, false, this);
    };
    auto color = [this](const char* attribute) {
      const char* value = this->get_attr(attribute);
      return value ? legacyColor(value) : std::string();
    };
    if (tag == "body") {
      hint("background-color", color("bgcolor"));
      hint("color", color("text"));
    } else if (tag == "table" || tag == "tr" || tag == "td" || tag == "th") {
      hint("background-color", color("bgcolor"));
    } else if (tag == "font") {
      hint("color", color("color"));
      if (const char* size = this->get_attr("size")) hint("font-size", legacyFontSize(size));
    } else if (tag == "hr") {
      // As a browser draws a rule: noshade fills it grey, a size sets its height with its
      // borders (or, 1 or less, leaves its lower border out), a width is its width.
      if (this->get_attr("noshade")) {
        hint("border-style", "solid");
        hint("border-color", "#808080");
        hint("background-color", "#808080");
      }
      if (const char* size = this->get_attr("size"))
        if (const auto n = legacyInteger(size)) {
          if (*n <= 1)
            hint("border-bottom-width", "0");
          else
            hint("height", std::to_string(*n - 2) + "px");
        }
      if (const char* width = this->get_attr("width")) hint("width", legacyLength(width));
    } else if (tag == "img") {
      // A picture's border of the width it says, solid, in the colour of its text.
      if (const char* border = this->get_attr("border"))
        if (const auto n = legacyInteger(border); n && *n > 0) {
          hint("border-width", std::to_string(*n) + "px");
          hint("border-style", "solid");
          bordered_ = true;
        }
    } else if (tag == "a" && this->get_attr("href")) {
      for (auto el = this->parent(); el; el = el->parent())
        if (const char* name = el->get_tagName(); name && std::strcmp(name, "body") == 0) {
          if (const char* link = el->get_attr("link")) hint("color", legacyColor(link));
          break;
        }
    }
  }

  // The engine works out the style again from the selectors kept, or adds to it: the sources
  // recorded no longer tell it.
  void refresh_styles() override {
    sourcesKnown_ = false;
    Base::refresh_styles();
  }
  void add_style(const litehtml::tstring& style, const litehtml::tstring& baseurl) override {
    sourcesKnown_ = false;
    pass_ = 0;  // the properties looked up before are looked up again
    Base::add_style(style, baseurl);
  }

 private:
  void styleOwn(bool reparse) {
    first_ = nullptr;
    styleClass = 0;
    if (tPass == 0 && !this->parent()) {
      // The root's pass styles the whole page.
      tPass = ++gPasses;
      styleClass = newClass();
      classPass = tPass;
      styleSelf(reparse);
      tPass = 0;
      tClasses.clear();
      return;
    }
    if (tPass == 0 || reparse || !gShared || !sourcesKnown_) return styleSelf(reparse);
    std::string key = classKey();
    if (key.empty()) return styleSelf(reparse);
    classPass = tPass;
    auto [it, added] = tClasses.try_emplace(std::move(key), 0, this);
    if (added) {
      it->second.first = styleClass = newClass();
      styleSelf(reparse);
      return;
    }
    styleClass = it->second.first;
    const auto* first = static_cast<const Styled*>(it->second.second);
    // The kinds that work out more than the plain element's styles style themselves, as do list
    // items (whose marker picture the engine asks for as it styles them).
    if (!kPlainStyles || first->m_display == litehtml::display_list_item) return styleSelf(reparse);
    first_ = first;
    takeStyles(*first);
    monospace_ = first->monospace_;
    // The engine reads some properties from the element's own declarations as it draws (the
    // text's colour among them): those of its style attribute, the same as the first element's,
    // come with the first element's declarations.
    if (this->get_attr("style")) this->m_style = first->m_style;
    // The engine files a table's parts for the page as it styles them (to put in the boxes a
    // table lacks afterwards).
    if (tablePart(this->m_display)) this->get_document()->add_tabular(this->shared_from_this());
    for (auto& child : this->m_children) child->parse_styles(false);
  }

  // Styles the element as the engine does, then (unless `reparse`) what it holds: its text at the
  // size a browser gives monospace text (see sizeMonospaceText) before its children are styled
  // from it (monospace text was styled again, and its words measured again, after the page's pass).
  void styleSelf(bool reparse) {
    Base::parse_styles(true);
    DefaultSize parentSize = kRootSize;
    bool parentMonospace = false;
    if (const auto parent = this->parent()) monospaceState(*parent, parentSize, parentMonospace, 0);
    monospace_.size = declaredSize(this->get_style_property("font-size", false, nullptr), parentSize);
    monospace_.monospace = monospaceOnly(this->get_style_property("font-family", false, nullptr), parentMonospace);
    monospace_.known = true;
    const int wanted = monospaceFontSize(monospace_.size, monospace_.monospace, parentMonospace, this->m_font_size);
    if (wanted > 0 && wanted != this->m_font_size) {
      addOwnStyle(*this, "font-size: " + std::to_string(wanted) + "px");
      Base::parse_styles(true);
    }
    if (!reparse)
      for (auto& child : this->m_children) child->parse_styles(false);
  }

 public:
  // The size and family the element was styled with, or (for the engine's own elements) as
  // worked out from their declarations and those of the elements above them.
  static void monospaceState(const litehtml::element& el, DefaultSize& size, bool& monospace, int depth) {
    if (const auto* ours = monospaceSource(el); ours && ours->monospaceKnown(size, monospace)) return;
    size = kRootSize;
    monospace = false;
    const auto parent = el.parent();
    if (parent && depth < limits::kPageDepth + 8) monospaceState(*parent, size, monospace, depth + 1);
    size = declaredSize(el.get_style_property("font-size", false, nullptr), size);
    monospace = monospaceOnly(el.get_style_property("font-family", false, nullptr), monospace);
  }
  bool monospaceKnown(DefaultSize& size, bool& monospace) const override {
    if (!monospace_.known) return false;
    size = monospace_.size;
    monospace = monospace_.monospace;
    return true;
  }

 private:
  struct {
    DefaultSize size;
    bool monospace = false;
    bool known = false;
  } monospace_;

  // Where the element keeps blanks (white-space pre, pre-wrap or pre-line) its runs of blanks are
  // parted into the blanks the engine would have made, each styled; where blanks collapse a line
  // takes the first of such blanks alone, as it takes the run.
  void splitKeptRuns() {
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

  // The kinds whose styles the engine works out by the plain element's code alone.
  static constexpr bool kPlainStyles =
      !std::is_same_v<Base, litehtml::el_table> && !std::is_base_of_v<litehtml::el_image, Base>;

  // The names, ids and classes of the element's ancestors: those of its nearest ancestor of ours
  // (worked out as the sheet reached it), and of the engine's own elements between.
  Ancestry ancestryAbove() const {
    Ancestry found;
    for (auto el = this->parent(); el; el = el->parent()) {
      if (const auto* ours = styleSource(el.get())) {
        found.add(ours->lineage);
        break;
      }
      if (const char* tag = el->get_tagName()) found.add('t', tag);
      if (const char* id = el->get_attr("id")) found.add('#', id);
      if (const char* cls = el->get_attr("class")) {
        std::string_view list(cls);
        while (!list.empty()) {
          const size_t start = list.find_first_not_of(" \t\r\n\f");
          if (start == std::string_view::npos) break;
          list.remove_prefix(start);
          const size_t end = std::min(list.find_first_of(" \t\r\n\f"), list.size());
          found.add('.', list.substr(0, end));
          list.remove_prefix(end);
        }
      }
    }
    return found;
  }

  // Where `el` is among the children (their count when it is none of them), looked for from the
  // child found last: the elements are tested one after another.
  size_t childIndex(const litehtml::element::ptr& el) const {
    const auto& children = this->m_children;
    for (size_t k = childHint_; k < children.size() && k < childHint_ + 4; ++k)
      if (children[k] == el) return childHint_ = k;
    const auto it = std::find(children.begin(), children.end(), el);
    return childHint_ = size_t(it - children.begin());
  }

  static bool tablePart(litehtml::style_display d) {
    return d == litehtml::display_table || d == litehtml::display_inline_table ||
           d == litehtml::display_table_caption || d == litehtml::display_table_cell ||
           d == litehtml::display_table_column || d == litehtml::display_table_column_group ||
           d == litehtml::display_table_footer_group || d == litehtml::display_table_header_group ||
           d == litehtml::display_table_row || d == litehtml::display_table_row_group;
  }

  // The class key: the element's kind and name, its parent's class (or the parent itself), its
  // attributes that may set styles (the kinds read some into the style as the page is read, and
  // the style attribute as the element is styled), its sources. Empty for the root.
  std::string classKey() const {
    const auto parent = this->parent();
    if (!parent) return {};
    std::string key;
    const auto* ours = styleSource(parent.get());
    if (ours && ours->styleClass != 0 && ours->classPass == tPass) {
      key += 'c';
      key.append(reinterpret_cast<const char*>(&ours->styleClass), sizeof ours->styleClass);
    } else {
      const void* address = parent.get();
      key += 'p';
      key.append(reinterpret_cast<const char*>(&address), sizeof address);
    }
    const void* kind = &kKind;
    key.append(reinterpret_cast<const char*>(&kind), sizeof kind);
    key += this->m_tag;
    key += '\0';
    std::string attributes;
    auto counted = [&attributes](const std::string& text) {
      const auto size = uint32_t(text.size());
      attributes.append(reinterpret_cast<const char*>(&size), sizeof size);
      attributes += text;
    };
    for (const auto& [name, value] : this->m_attrs) {
      if (styleFreeAttribute(name)) continue;
      counted(name);
      counted(value);
    }
    const auto size = uint32_t(attributes.size());
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key += attributes;
    key += sources_;
    return key;
  }

  // The styles the engine works out for an element, from those it worked out for one of the class.
  void takeStyles(const Styled& f) {
    this->m_el_position = f.m_el_position;
    this->m_text_align = f.m_text_align;
    this->m_overflow = f.m_overflow;
    this->m_white_space = f.m_white_space;
    this->m_display = f.m_display;
    this->m_visibility = f.m_visibility;
    this->m_box_sizing = f.m_box_sizing;
    this->m_z_index = f.m_z_index;
    this->m_vertical_align = f.m_vertical_align;
    this->m_float = f.m_float;
    this->m_clear = f.m_clear;
    this->m_css_text_indent = f.m_css_text_indent;
    this->m_css_width = f.m_css_width;
    this->m_css_height = f.m_css_height;
    this->m_css_min_width = f.m_css_min_width;
    this->m_css_min_height = f.m_css_min_height;
    this->m_css_max_width = f.m_css_max_width;
    this->m_css_max_height = f.m_css_max_height;
    this->m_css_offsets = f.m_css_offsets;
    this->m_css_margins = f.m_css_margins;
    this->m_css_padding = f.m_css_padding;
    this->m_css_borders = f.m_css_borders;
    this->m_margins = f.m_margins;
    this->m_padding = f.m_padding;
    this->m_borders = f.m_borders;
    this->m_line_height = f.m_line_height;
    this->m_lh_predefined = f.m_lh_predefined;
    this->m_list_style_type = f.m_list_style_type;
    this->m_list_style_position = f.m_list_style_position;
    this->m_bg = f.m_bg;
    this->m_font = f.m_font;
    this->m_font_size = f.m_font_size;
    this->m_font_metrics = f.m_font_metrics;
    this->m_css_border_spacing_x = f.m_css_border_spacing_x;
    this->m_css_border_spacing_y = f.m_css_border_spacing_y;
    this->m_border_spacing_x = f.m_border_spacing_x;
    this->m_border_spacing_y = f.m_border_spacing_y;
    this->m_border_collapse = f.m_border_collapse;
  }

  static inline const char kKind = 0;
  bool bordered_ = false;  // a picture with a border attribute
  bool runs_ = false;      // a child is a run of blanks made one (`pageBlanks`)
  std::string sources_;    // the sheets applied and the selectors of each whose declarations make the style
  bool sourcesKnown_ = true;
  const Styled* first_ = nullptr;  // the first element of the class, during the pass
  // As the engine finds it: the element's own value unless it says "inherit", else the parent's.
  const char* ownOrInherited(const char* name) const {
    const char* own = this->m_style.get_property(name);
    if (own && strcasecmp(own, "inherit") != 0) return own;
    const auto parent = this->parent();
    return parent ? inheritedFrom(*parent, name) : own;
  }

  // As the engine finds a word's position: relative when an inline element from the word's parent
  // up is relative, else static.
  int wordsPosition() const {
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
  static void stopTabs(litehtml::element& el, int& at, int depth) {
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
  uint64_t tabsLayout_ = 0;

  // A cell laid out at the origin: at the width 1 as the table measures it at its narrowest, right
  // after that at its widest (a width the table gives it afterwards is laid out at a place of its
  // own). A measure kept leaves the cell laid out at another width: its width is marked unknown, so
  // that the table lays it out at its own.
  int measuredCell(int width) {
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

  // A table's last layout: the layout, the width it was given, the width it took.
  uint64_t laidOutIn_ = 0;
  int laidOutAt_ = 0, laidOutWide_ = 0;
  std::vector<std::pair<int, int>> measures_;  // a cell's widths at the widths it was measured at
  uint64_t measuresLayout_ = 0;
  bool measuredNarrowest_ = false;

  bool holdsOwnFloats() const { return this->is_floats_holder(); }
  bool indexesFloats() const { return gIndexedFloats && tLayout != 0 && holdsOwnFloats(); }
  // The index of the floats the element holds as they are now: made again once the engine cleared
  // them (as it lays the box out again), or moved them, or in another layout.
  FloatIndex& floatIndex() const {
    if (!floats_) floats_ = std::make_unique<FloatIndex>();
    if (floatsLayout_ != tLayout || !floats_->holds(this->m_floats_left.size(), this->m_floats_right.size())) {
      floats_->rebuild(this->m_floats_left, this->m_floats_right);
      floatsLayout_ = tLayout;
    }
    return *floats_;
  }

  mutable std::unique_ptr<FloatIndex> floats_;
  mutable uint64_t floatsLayout_ = 0;
  mutable size_t childHint_ = 0;       // where the child looked for last was
  std::unique_ptr<ChildSpans> spans_;  // where the visible children's drawing reaches, after a layout
  mutable std::vector<std::pair<const char*, const char*>> found_;  // name → value for the children
  mutable uint64_t pass_ = 0;
  mutable size_t last_ = 0;  // 1 + where in `found_` the property asked for last is, in the pass `pass_`
  // Kept for the layout `layout_`.
  uint64_t layout_ = 0;
  litehtml::element* parent_ = nullptr;
  const StyleSource* holder_ = nullptr;  // the box holding the floats, when one of ours
  bool floatsHolder_ = false;
};

template <class T>
std::shared_ptr<litehtml::element> make(const std::shared_ptr<litehtml::document>& doc) {
  return std::make_shared<Styled<T>>(doc);
}

}  // namespace

MatchingBudget::MatchingBudget(uint64_t steps, const std::atomic<bool>* cancelled)
    : left_(steps), cancelled_(cancelled), outer_(tMatching) {
  tMatching = this;
  if (!outer_) tSiblingScans.clear();
}

MatchingBudget::~MatchingBudget() {
  tMatching = outer_;
  if (!outer_) tSiblingScans.clear();
}

bool MatchingBudget::step(uint64_t steps) {
  MatchingBudget* budget = tMatching;
  if (!budget) return true;
  if (budget->spent_) return false;
  // A cancelled page stops within a few thousand steps.
  if (budget->left_ < steps || ((++budget->taken_ & 4095) == 0 && budget->cancelled_ && budget->cancelled_->load())) {
    budget->spent_ = true;
    return false;
  }
  budget->left_ -= steps;
  return true;
}

bool MatchingBudget::active() {
  return tMatching != nullptr;
}

bool MatchingBudget::spentOnThread() {
  return tMatching && tMatching->spent_;
}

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

litehtml::position overflowClip(const litehtml::position& clip) {
  auto& box = tOverflowBox;
  if (!box.pending) return clip;
  box.pending = false;
  const auto& c = box.content;
  if (clip.x != c.x || clip.y != c.y || clip.width != c.width || clip.height != c.height) return clip;
  return box.padding;
}

void setIndexedStyleSheets(bool on) {
  gIndexed = on;
}

void setSharedStyles(bool on) {
  gShared = on;
}

void setIndexedFloats(bool on) {
  gIndexedFloats = on;
}

void setKeptCellMeasures(bool on) {
  gKeptMeasures = on;
}

RestylePass::RestylePass() : own_(tPass == 0) {
  if (own_) tPass = ++gPasses;
}

RestylePass::~RestylePass() {
  if (!own_) return;
  tPass = 0;
  tClasses.clear();  // the classes' styles hold for this pass alone
}

const char* declaredProperty(const litehtml::element& el, const char* property) {
  if (const auto* ours = styleSource(&el)) return ours->declared(property);
  return el.get_style_property(property, false, nullptr);
}

uint64_t elementsStyledOnThread() {
  return tElementsStyled;
}

uint64_t wordsMeasuredOnThread() {
  return tWordsMeasured;
}

bool monospaceStyled(const litehtml::element& el, DefaultSize& size, bool& monospace) {
  const auto* ours = monospaceSource(el);
  return ours && ours->monospaceKnown(size, monospace);
}

bool isPageElement(const litehtml::element& el) {
  return kindOf(el).ours;
}

void measureDrawnExtents(litehtml::element& root) {
  drawnExtent(root, 0);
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

std::shared_ptr<litehtml::element> pageElement(const char* tag, const std::shared_ptr<litehtml::document>& doc) {
  using Make = std::shared_ptr<litehtml::element> (*)(const std::shared_ptr<litehtml::document>&);
  // The kinds the engine makes for these tags; any other tag is a plain one.
  static const std::pair<const char*, Make> kKinds[] = {
      {"a", make<litehtml::el_anchor>},
      {"base", make<litehtml::el_base>},
      {"body", make<litehtml::el_body>},
      {"br", make<litehtml::el_break>},
      {"div", make<litehtml::el_div>},
      {"font", make<litehtml::el_font>},
      {"img", make<PageImage>},
      {"link", make<litehtml::el_link>},
      {"p", make<litehtml::el_para>},
      {"table", make<litehtml::el_table>},
      {"td", make<PageCell>},
      {"th", make<PageCell>},
      {"title", make<litehtml::el_title>},
      {"tr", make<litehtml::el_tr>},
  };
  for (const char* own : {"li", "script", "style"})
    if (!tag || std::strcmp(tag, own) == 0) return nullptr;
  for (const auto& [name, kind] : kKinds)
    if (std::strcmp(tag, name) == 0) return kind(doc);
  return make<litehtml::html_tag>(doc);
}

}  // namespace kit
