// How the elements of ours are styled: their inherited properties looked up once for the page's pass,
// elements of one class styled alike, and the old attributes read as style hints.
#include "kit/web/PageElements.h"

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

#include "kit/core/Limits.h"
#include "kit/web/PageStyled.h"

namespace kit {
namespace {

// Passed as the default of a lookup that a child makes of its parent: an element of ours answers
// it from its cache, the engine's own ones give it back when no ancestor sets the property.
const char kFromChild[] = "";

// The styling pass of the page the thread is working out (0: none). Looked-up values are kept only
// within one pass: the styles change between passes (new style sheets, hovering, the media).
thread_local uint64_t tPass = 0;
std::atomic<uint64_t> gPasses{0};

// The element stylings the thread made (see elementsStyledOnThread).
thread_local uint64_t tElementsStyled = 0;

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

std::atomic<bool> gShared{true};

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

}  // namespace

namespace elements {

template <class Base>
const litehtml::tchar_t* Styled<Base>::get_style_property(const litehtml::tchar_t* name, bool inherited,
                                                          const litehtml::tchar_t* def) const {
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

// An element styled as the first of its class has that element's declarations.
template <class Base>
const char* Styled<Base>::declared(const char* property) const {
  return (first_ ? first_->m_style : this->m_style).get_property(property);
}

template <class Base>
void Styled<Base>::parse_styles(bool reparse) {
  ++tElementsStyled;
  styleOwn(reparse);
  if (runs_) splitKeptRuns();
  opacity_ = opacityOf(this->get_style_property("opacity", false, nullptr));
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
template <class Base>
void Styled<Base>::parse_attributes() {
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
    // An alignment sets the margin on the other side auto and its own none.
    if (const char* align = this->get_attr("align")) {
      const bool left = strcasecmp(align, "left") == 0, right = strcasecmp(align, "right") == 0;
      if (left || right || strcasecmp(align, "center") == 0) {
        hint("margin-left", left ? "0" : "auto");
        hint("margin-right", right ? "0" : "auto");
      }
    }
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
template <class Base>
void Styled<Base>::refresh_styles() {
  sourcesKnown_ = false;
  Base::refresh_styles();
}

template <class Base>
void Styled<Base>::add_style(const litehtml::tstring& style, const litehtml::tstring& baseurl) {
  sourcesKnown_ = false;
  pass_ = 0;  // the properties looked up before are looked up again
  Base::add_style(style, baseurl);
}

template <class Base>
void Styled<Base>::styleOwn(bool reparse) {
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
template <class Base>
void Styled<Base>::styleSelf(bool reparse) {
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

// The size and family the element was styled with, or (for the engine's own elements) as
// worked out from their declarations and those of the elements above them.
template <class Base>
void Styled<Base>::monospaceState(const litehtml::element& el, DefaultSize& size, bool& monospace, int depth) {
  if (const auto* ours = monospaceSource(el); ours && ours->monospaceKnown(size, monospace)) return;
  size = kRootSize;
  monospace = false;
  const auto parent = el.parent();
  if (parent && depth < limits::kPageDepth + 8) monospaceState(*parent, size, monospace, depth + 1);
  size = declaredSize(el.get_style_property("font-size", false, nullptr), size);
  monospace = monospaceOnly(el.get_style_property("font-family", false, nullptr), monospace);
}

template <class Base>
bool Styled<Base>::monospaceKnown(DefaultSize& size, bool& monospace) const {
  if (!monospace_.known) return false;
  size = monospace_.size;
  monospace = monospace_.monospace;
  return true;
}

template <class Base>
bool Styled<Base>::tablePart(litehtml::style_display d) {
  return d == litehtml::display_table || d == litehtml::display_inline_table || d == litehtml::display_table_caption ||
         d == litehtml::display_table_cell || d == litehtml::display_table_column ||
         d == litehtml::display_table_column_group || d == litehtml::display_table_footer_group ||
         d == litehtml::display_table_header_group || d == litehtml::display_table_row ||
         d == litehtml::display_table_row_group;
}

// The class key: the element's kind and name, its parent's class (or the parent itself), its
// attributes that may set styles (the kinds read some into the style as the page is read, and
// the style attribute as the element is styled), its sources. Empty for the root.
template <class Base>
std::string Styled<Base>::classKey() const {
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
template <class Base>
void Styled<Base>::takeStyles(const Styled& f) {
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

// As the engine finds it: the element's own value unless it says "inherit", else the parent's.
template <class Base>
const char* Styled<Base>::ownOrInherited(const char* name) const {
  const char* own = this->m_style.get_property(name);
  if (own && strcasecmp(own, "inherit") != 0) return own;
  const auto parent = this->parent();
  return parent ? inheritedFrom(*parent, name) : own;
}

// The members above, for each kind of ours.
#define KIT_STYLED_STYLES(Base)                                                                                     \
  template const litehtml::tchar_t* Styled<Base>::get_style_property(const litehtml::tchar_t* name, bool inherited, \
                                                                     const litehtml::tchar_t* def) const;           \
  template const char* Styled<Base>::declared(const char* property) const;                                          \
  template void Styled<Base>::parse_styles(bool reparse);                                                           \
  template void Styled<Base>::parse_attributes();                                                                   \
  template void Styled<Base>::refresh_styles();                                                                     \
  template void Styled<Base>::add_style(const litehtml::tstring& style, const litehtml::tstring& baseurl);          \
  template void Styled<Base>::styleOwn(bool reparse);                                                               \
  template void Styled<Base>::styleSelf(bool reparse);                                                              \
  template void Styled<Base>::monospaceState(const litehtml::element& el, DefaultSize& size, bool& monospace,       \
                                             int depth);                                                            \
  template bool Styled<Base>::monospaceKnown(DefaultSize& size, bool& monospace) const;                             \
  template bool Styled<Base>::tablePart(litehtml::style_display d);                                                 \
  template std::string Styled<Base>::classKey() const;                                                              \
  template void Styled<Base>::takeStyles(const Styled& f);                                                          \
  template const char* Styled<Base>::ownOrInherited(const char* name) const;
KIT_STYLED_KINDS(KIT_STYLED_STYLES)
#undef KIT_STYLED_STYLES

}  // namespace elements

void setSharedStyles(bool on) {
  gShared = on;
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
  if (const auto* ours = elements::styleSource(&el)) return ours->declared(property);
  return el.get_style_property(property, false, nullptr);
}

uint64_t elementsStyledOnThread() {
  return tElementsStyled;
}

bool monospaceStyled(const litehtml::element& el, DefaultSize& size, bool& monospace) {
  const auto* ours = elements::monospaceSource(el);
  return ours && ours->monospaceKnown(size, monospace);
}

}  // namespace kit
