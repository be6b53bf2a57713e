// Words held together across elements' ends, and the other mends made on the same way through the
// tree: boxes sized by their border sized by their content, lines opened by a kept line end.
#include "kit/web/PageTree.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/web/PageElements.h"

namespace kit {
namespace {

// The engine takes a percentage of a box's width from the width its parent's style gives, which
// for a parent sized by its border (box-sizing: border-box) takes in the parent's padding and
// borders too: the bars of a menu button 40 points wide with 8 points of padding a side, 100%
// wide, came out 40 wide, over the logo beside it, where a browser makes them 22. Such a box of a
// width in lengths (and paddings, borders and a height in lengths or none) is sized by its
// content instead, with the width and height of its content: laid out the same itself, it gives
// its children the right width for their percentages.
struct BorderBoxAccess : litehtml::html_tag {
  static void sizeByContent(litehtml::element& el) {
    auto* tag = dynamic_cast<litehtml::html_tag*>(&el);
    if (!tag || tag->*(&BorderBoxAccess::m_box_sizing) != litehtml::box_sizing_border_box) return;
    const litehtml::css_length& width = tag->*(&BorderBoxAccess::m_css_width);
    const litehtml::css_length& height = tag->*(&BorderBoxAccess::m_css_height);
    const auto length = [](const litehtml::css_length& l) {
      return !l.is_predefined() && l.units() != litehtml::css_units_percentage;
    };
    const auto none = [](const litehtml::css_length& l) { return l.is_predefined() || l.val() == 0; };
    if (!length(width) || !(height.is_predefined() || length(height)) ||
        !none(tag->*(&BorderBoxAccess::m_css_min_width)) || !none(tag->*(&BorderBoxAccess::m_css_min_height)) ||
        !(tag->*(&BorderBoxAccess::m_css_max_width)).is_predefined() ||
        !(tag->*(&BorderBoxAccess::m_css_max_height)).is_predefined())
      return;
    const litehtml::css_margins& padding = tag->*(&BorderBoxAccess::m_css_padding);
    const litehtml::css_borders& borders = tag->*(&BorderBoxAccess::m_css_borders);
    for (const auto* l : {&padding.left, &padding.right, &padding.top, &padding.bottom})
      if (!l->is_predefined() && l->units() == litehtml::css_units_percentage) return;
    auto* doc = el.get_document().get();
    const int size = el.get_font_size();
    auto px = [&](litehtml::css_length l) { return l.is_predefined() ? 0 : doc->cvt_units(l, size); };
    auto border = [&](const litehtml::css_border& b) {
      return b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden ? 0 : px(b.width);
    };
    const int contentWidth =
        std::max(0, px(width) - px(padding.left) - px(padding.right) - border(borders.left) - border(borders.right));
    std::string declarations = "box-sizing: content-box; width: " + std::to_string(contentWidth) + "px";
    litehtml::css_length w;
    w.set_value(float(contentWidth), litehtml::css_units_px);
    tag->*(&BorderBoxAccess::m_css_width) = w;
    if (!height.is_predefined()) {
      const int contentHeight =
          std::max(0, px(height) - px(padding.top) - px(padding.bottom) - border(borders.top) - border(borders.bottom));
      litehtml::css_length h;
      h.set_value(float(contentHeight), litehtml::css_units_px);
      tag->*(&BorderBoxAccess::m_css_height) = h;
      declarations += "; height: " + std::to_string(contentHeight) + "px";
    }
    tag->*(&BorderBoxAccess::m_box_sizing) = litehtml::box_sizing_content_box;
    addOwnStyle(el, declarations);
  }
};

// The engine gives a line that holds nothing but a kept line end no height when it opens its box
// (a <pre> whose text starts with an empty line showed it as none): such a line end gets an empty
// word before it, which holds the line open as a browser does.
void holdLeadingLineEnd(const litehtml::element::ptr& el) {
  auto& children = ChildrenAccess::of(*el);
  if (children.empty()) return;
  const auto ws = el->get_white_space();
  if (ws != litehtml::white_space_pre && ws != litehtml::white_space_pre_line && ws != litehtml::white_space_pre_wrap)
    return;
  const char* first = children.front()->get_tagName();
  if ((!first || !*first) && children.front()->is_break()) {
    auto word = pageWord("", false, el->get_document());
    word->parent(el);
    children.insert(children.begin(), word);
    word->parse_styles(false);
  }
}

// Whether the child is a word (not a blank) or an inline element that holds one word alone (a
// heading's "¶", a footnote's "[4]", a word in <code>), through inline elements round it.
bool isWord(const litehtml::element& el) {
  const char* tag = el.get_tagName();
  return (!tag || !*tag) && !el.is_white_space() && !el.is_comment() && !el.is_break();
}
bool holdsOneWord(const litehtml::element& el, int depth) {
  if (depth > 4 || el.get_display() != litehtml::display_inline || el.get_children_count() != 1) return false;
  const char* tag = el.get_tagName();
  if (!tag || !*tag || el.get_element_position() != litehtml::element_position_static) return false;
  const auto child = el.get_child(0);
  return child && (isWord(*child) || holdsOneWord(*child, depth + 1));
}

// The text of a word, or of the word an element of one word holds.
std::string pieceText(litehtml::element& el) {
  litehtml::element* word = &el;
  for (int depth = 0; depth < 6 && word->get_children_count() == 1; ++depth) word = word->get_child(0).get();
  litehtml::tstring text;
  word->get_text(text);
  return text;
}

// Whether a line may not break between two pieces that touch: it may after a hyphen before a
// letter, and next to Chinese text (whose breaking the engine does by pango's rules within a text).
bool holdTogether(const std::string& left, const std::string& right) {
  if (left.empty() || right.empty() || !g_utf8_validate(left.c_str(), -1, nullptr) ||
      !g_utf8_validate(right.c_str(), -1, nullptr))
    return true;
  const gunichar l = g_utf8_get_char(g_utf8_prev_char(left.c_str() + left.size()));
  const gunichar r = g_utf8_get_char(right.c_str());
  if (l == '-' && r < 0x80 && std::isalnum(int(r))) return false;
  const auto cjk = [](gunichar c) { return c >= 0x2E80; };
  return !cjk(l) && !cjk(r);
}

}  // namespace

// A box holding words together (see glueWordsAcrossElements). Its own style is the same for every
// box, so that two boxes whose parents give them the same inherited properties and font size come
// out styled alike: the first box of each such parent styles itself, the others take its styles.
class GluedBox final : public litehtml::html_tag {
 public:
  static constexpr const char* kStyle = "display: inline-block; white-space: nowrap";

  using Styles = GluedBoxStyles;
  explicit GluedBox(const std::shared_ptr<litehtml::document>& doc) : html_tag(doc) {}

  // A box for `parent`, styled.
  static std::shared_ptr<GluedBox> make(const litehtml::element::ptr& parent, Styles& styles) {
    auto box = std::make_shared<GluedBox>(parent->get_document());
    box->set_tagName("lq-nobr");
    box->set_attr("style", kStyle);
    box->parent(parent);
    // The boxes under one parent come one after another.
    if (styles.lastStyled && styles.lastParent == parent.get()) {
      box->takeStyles(*styles.lastStyled);
      return box;
    }
    styles.lastParent = parent.get();
    if (styles.known) {
      const auto it = styles.styled.find(answersOf(*parent, styles.asked));
      if (it != styles.styled.end()) {
        box->takeStyles(*it->second);
        styles.lastStyled = it->second;
        return box;
      }
    }
    box->add_style(kStyle, "");
    const size_t asked = styles.asked.size();
    box->asked_ = &styles.asked;
    box->parse_styles(false);
    box->asked_ = nullptr;
    // A box that asked for more than those before answers for the boxes to come alone.
    if (!styles.known || styles.asked.size() != asked) styles.styled.clear();
    styles.known = true;
    styles.styled.emplace(answersOf(*parent, styles.asked), box.get());
    styles.lastStyled = box.get();
    return box;
  }

  const litehtml::tchar_t* get_style_property(const litehtml::tchar_t* name, bool inherited,
                                              const litehtml::tchar_t* def) const override {
    if (asked_ && inherited && name && std::find(asked_->begin(), asked_->end(), name) == asked_->end())
      asked_->emplace_back(name);
    return html_tag::get_style_property(name, inherited, def);
  }

 private:
  // What the parent gives a box: its answers to the properties asked for, and its font size.
  static std::string answersOf(const litehtml::element& parent, const std::vector<std::string>& asked) {
    std::string key = std::to_string(parent.get_font_size());
    for (const auto& name : asked) {
      const char* value = parent.get_style_property(name.c_str(), true, nullptr);
      key += value ? '=' : '-';
      if (value) key += value;
      key += '\0';
    }
    return key;
  }

  // The styles the engine works out for the box, from those it worked out for one like it.
  void takeStyles(const GluedBox& f) {
    m_style = f.m_style;
    m_el_position = f.m_el_position;
    m_text_align = f.m_text_align;
    m_overflow = f.m_overflow;
    m_white_space = f.m_white_space;
    m_display = f.m_display;
    m_visibility = f.m_visibility;
    m_box_sizing = f.m_box_sizing;
    m_z_index = f.m_z_index;
    m_vertical_align = f.m_vertical_align;
    m_float = f.m_float;
    m_clear = f.m_clear;
    m_css_text_indent = f.m_css_text_indent;
    m_css_width = f.m_css_width;
    m_css_height = f.m_css_height;
    m_css_min_width = f.m_css_min_width;
    m_css_min_height = f.m_css_min_height;
    m_css_max_width = f.m_css_max_width;
    m_css_max_height = f.m_css_max_height;
    m_css_offsets = f.m_css_offsets;
    m_css_margins = f.m_css_margins;
    m_css_padding = f.m_css_padding;
    m_css_borders = f.m_css_borders;
    m_margins = f.m_margins;
    m_padding = f.m_padding;
    m_borders = f.m_borders;
    m_line_height = f.m_line_height;
    m_lh_predefined = f.m_lh_predefined;
    m_list_style_type = f.m_list_style_type;
    m_list_style_position = f.m_list_style_position;
    m_bg = f.m_bg;
    m_font = f.m_font;
    m_font_size = f.m_font_size;
    m_font_metrics = f.m_font_metrics;
    m_css_border_spacing_x = f.m_css_border_spacing_x;
    m_css_border_spacing_y = f.m_css_border_spacing_y;
    m_border_spacing_x = f.m_border_spacing_x;
    m_border_spacing_y = f.m_border_spacing_y;
    m_border_collapse = f.m_border_collapse;
  }

  std::vector<std::string>* asked_ = nullptr;  // while the first box styles itself
};

// A browser breaks a line only where the text allows it, wherever the elements end: "Tutorial¶"
// (a heading's word and the anchor after it) stays on one line. The engine breaks between any two
// elements, so that the anchor took a line of its own. Words and one-word inline elements that
// follow each other without a blank, across an element's end, are held together in an inline box
// that does not break (as far as tables and inline blocks may nest, for up to `budget` boxes). On the
// same way through the tree, boxes sized by their border are sized by their content
// (BorderBoxAccess) and lines opened by a kept line end held open (holdLeadingLineEnd).
void glueWordsAcrossElements(const litehtml::element::ptr& el, int fitted, int depth, int& budget,
                             GluedBox::Styles& styles) {
  if (depth > limits::kPageDepth + 8) return;
  const char* tag = el->get_tagName();
  if (!tag || !*tag) return;  // a word
  const auto display = el->get_display();
  if (display == litehtml::display_none) return;
  // The other mends of the tree on the same way through it.
  BorderBoxAccess::sizeByContent(*el);
  holdLeadingLineEnd(el);
  const int own = display == litehtml::display_table || display == litehtml::display_inline_table ||
                          display == litehtml::display_inline_block
                      ? 1
                      : 0;
  auto& children = ChildrenAccess::of(*el);
  if (children.size() >= 2 && budget > 0 && fitted + own + 1 <= limits::kPageFittedDepth) {
    // The elements of one word first (most boxes hold none), then the words beside them.
    std::vector<char> piece(children.size());  // 0: none, 1: a word, 2: an element of one word
    bool any = false;
    for (size_t i = 0; i < children.size(); ++i) {
      const char* name = children[i]->get_tagName();
      if (name && *name && holdsOneWord(*children[i], 0)) piece[i] = 2, any = true;
    }
    const auto ws = any ? el->get_white_space() : litehtml::white_space_nowrap;
    if (ws == litehtml::white_space_normal || ws == litehtml::white_space_pre_line ||
        ws == litehtml::white_space_pre_wrap) {
      for (size_t i = 0; i < children.size(); ++i)
        if (!piece[i] && ((i > 0 && piece[i - 1] == 2) || (i + 1 < children.size() && piece[i + 1] == 2)))
          piece[i] = isWord(*children[i]) ? 1 : 0;
      // Where the pieces may part anyway.
      std::vector<char> parts(children.size());
      for (size_t i = 1; i < children.size(); ++i)
        parts[i] = piece[i - 1] && piece[i] && (piece[i - 1] == 2 || piece[i] == 2) &&
                   !holdTogether(pieceText(*children[i - 1]), pieceText(*children[i]));
      litehtml::elements_vector kept;
      kept.reserve(children.size());
      for (size_t i = 0; i < children.size();) {
        size_t end = i + 1;
        while (end < children.size() && piece[end - 1] && piece[end] && (piece[end - 1] == 2 || piece[end] == 2) &&
               !parts[end])
          ++end;
        if (end - i < 2 || budget <= 0) {
          kept.push_back(children[i++]);
          continue;
        }
        --budget;
        // Styled before it holds them: what they inherit stays as it was (the box's white-space
        // acts on the box's own lines).
        auto box = GluedBox::make(el, styles);
        for (; i < end; ++i) box->appendChild(children[i]);
        kept.push_back(std::move(box));
      }
      children = std::move(kept);
    }
  }
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i]->get_children_count() > 0)
      glueWordsAcrossElements(children[i], fitted + own, depth + 1, budget, styles);
}

}  // namespace kit
