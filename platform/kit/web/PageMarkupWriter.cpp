// The HTML parser's tree of a page written back as markup, or as the tree the engine builds.
#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/web/PageMarkupReader.h"

namespace kit::markup {
namespace {

// The text with its stand-ins put back as the runs they stand for.
std::string withRuns(const char* text, const std::vector<std::string_view>& runs) {
  std::string out;
  std::string_view t(text);
  for (size_t at = t.find(kStandInStart); at != std::string_view::npos; at = t.find(kStandInStart)) {
    const size_t end = t.find(kStandInEnd, at);
    if (end == std::string_view::npos) break;
    out.append(t.substr(0, at));
    const size_t k = size_t(std::strtoul(std::string(t.substr(at + 3, end - at - 3)).c_str(), nullptr, 10));
    if (k < runs.size()) out.append(runs[k]);
    t.remove_prefix(end + 3);
  }
  out.append(t);
  return out;
}

// Writes the parser's tree back as markup.
class Writer {
 public:
  // `quick`: the inline pictures read before the parser, by where their start tags are in `text`
  // (which the parser read).
  Writer(PageMarkup& page, int limit, size_t budget, size_t elementCost, bool asTree, double scale,
         const std::unordered_map<size_t, QuickSVG>& quick = {}, std::string_view text = {},
         const std::vector<std::string_view>* runs = nullptr)
      : runs_(runs),
        page_(page),
        limit_(limit),
        budget_(budget),
        elementCost_(elementCost),
        scale_(scale),
        quick_(quick),
        text_(text),
        asTree_(asTree) {}

  // Whether each picture read before the parser was written as the parser's reading of it would
  // be (else the page is to be read by the parser alone).
  bool wroteQuickPictures() const { return !quickFailed_ && quickTaken_ == quick_.size(); }

  void document(const GumboDocument& doc) {
    page_.quirks = doc.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS;
    if (asTree_) {
      page_.direct = true;
    } else if (doc.doc_type_quirks_mode == GUMBO_DOCTYPE_NO_QUIRKS) {
      out() += "<!DOCTYPE html>";
    } else if (doc.doc_type_quirks_mode == GUMBO_DOCTYPE_LIMITED_QUIRKS) {
      out() += R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "about:legacy-compat">)";
    }
    for (unsigned i = 0; i < doc.children.length; ++i) tree(static_cast<const GumboNode*>(doc.children.data[i]));
    // The style elements' sheets, once every element is known, keep what the page can match.
    if (styles_.empty()) return;
    auto kept = [&](size_t k, std::string sheet) -> std::string {
      if (const size_t ref = styleReferences_[k]; ref < page_.sheetReferences.size())
        page_.sheetReferences[ref].value = sheet;
      return sheet;
    };
    if (asTree_) {
      for (size_t k = 0; k < styles_.size(); ++k) {
        auto& text = page_.tree[styles_[k].first].value;
        text = kept(k, styleSheet(k, text));
      }
      return;
    }
    std::string html;
    html.reserve(out().size());
    size_t at = 0;
    for (size_t k = 0; k < styles_.size(); ++k) {
      const auto [from, to] = styles_[k];
      html.append(out(), at, from - at);
      html += kept(k, styleSheet(k, std::string_view(out()).substr(from, to - from)));
      at = to;
    }
    html.append(out(), at, std::string::npos);
    out() = std::move(html);
  }

 private:
  const std::vector<std::string_view>* runs_;  // the runs of text the parser read stand-ins for
  PageMarkup& page_;
  int limit_;
  size_t budget_;
  size_t elementCost_;
  double scale_;
  const std::unordered_map<size_t, QuickSVG>& quick_;
  std::string_view text_;
  size_t quickTaken_ = 0;
  bool quickFailed_ = false;
  bool stopped_ = false;  // the budget was passed: nothing more is written
  bool noticed_ = false;
  size_t nodes_ = 0;
  // Where the style elements' texts are in the markup (from, to), or in the tree (at, 0), and the
  // sheet reference of each.
  std::vector<std::pair<size_t, size_t>> styles_;
  std::vector<size_t> styleReferences_;
  std::vector<std::optional<std::string>> styleMedia_;  // of each style element that has the attribute
  size_t openStyle_ = SIZE_MAX;
  std::optional<std::string> openStyleMedia_;
  bool asTree_ = false;
  std::vector<std::string> open_;  // the elements of the tree open, outermost first
  // How many of the elements open have each name `openWithin` looks for (kWatched).
  std::array<int, 9> watched_{};
  static constexpr std::string_view kWatched[] = {"p", "li", "dd", "dt", "a", "nobr", "button", "form", "select"};

  std::string& out() { return page_.html; }

  static bool heading(std::string_view name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
  }

  static int watchedIndex(std::string_view name) {
    for (size_t k = 0; k < std::size(kWatched); ++k)
      if (kWatched[k] == name) return int(k);
    return -1;
  }

  void opened(const std::string& name) {
    open_.push_back(name);
    if (const int k = watchedIndex(name); k >= 0) ++watched_[size_t(k)];
  }

  // Whether the elements open, from the innermost out to the first of `stops` (or to the first
  // special element, with `special`), hold one named `name`.
  bool openWithin(std::string_view name, const Names& stops, bool special = false,
                  std::initializer_list<std::string_view> passed = {}) const {
    if (const int k = watchedIndex(name); k >= 0 && watched_[size_t(k)] == 0) return false;
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      if (*it == name) return true;
      if (in(stops, *it)) return false;
      if (special && in(kSpecial, *it) && std::find(passed.begin(), passed.end(), *it) == passed.end()) return false;
    }
    return false;
  }

  // Whether a reader of the markup would not open `name` inside the elements open, as the tree
  // has it: it closes some of them first, or puts the element elsewhere. Where the parser's tree
  // itself has it so, the markup's reader keeps it too; an element left out with its tags (an
  // anchor round blocks) can bring two such elements together.
  bool partedOnReading(const std::string& name) const {
    static const Names kNone;
    static const Names kButtonScope = [] {
      auto s = kScope;
      s.insert("button");
      return s;
    }();
    static const Names kHeadOnly = {"base",     "basefont", "bgsound", "link",   "meta",    "title",
                                    "noscript", "noframes", "style",   "script", "template"};
    if (name == "math" || name == "template" || name == "frameset" || name == "html" || name == "head" ||
        name == "body")
      return !(name == "html" && open_.empty()) && !((name == "head" || name == "body") && open_.size() == 1);
    if (open_.empty()) return true;
    const std::string& parent = open_.back();
    if (parent == "html") return true;
    if (parent == "head") return !in(kHeadOnly, name);
    static const Names kInTable = {"caption", "colgroup", "tbody", "thead", "tfoot", "script", "style"};
    static const Names kInSection = {"tr", "script", "style"};
    static const Names kInRow = {"td", "th", "script", "style"};
    static const Names kInSelect = {"option", "optgroup", "script"};
    if (parent == "table") return !in(kInTable, name);
    if (parent == "tbody" || parent == "thead" || parent == "tfoot") return !in(kInSection, name);
    if (parent == "tr") return !in(kInRow, name);
    if (parent == "colgroup") return name != "col";
    if (parent == "select") return !in(kInSelect, name);
    if (heading(name) && heading(parent)) return true;
    if ((name == "option" || name == "optgroup") && parent == "option") return true;
    if (in(kClosesP, name) && openWithin("p", kButtonScope)) return true;
    if (name == "li" && openWithin("li", kNone, true, {"address", "div", "p"})) return true;
    if ((name == "dd" || name == "dt") && (openWithin("dd", kNone, true, {"address", "div", "p"}) ||
                                           openWithin("dt", kNone, true, {"address", "div", "p"})))
      return true;
    if ((name == "a" || name == "nobr") && openWithin(name, kMarkers)) return true;
    if (name == "button" && openWithin("button", kScope)) return true;
    if (name == "form" || name == "select") return openWithin(name, kNone);
    return false;
  }

  void startNode(const std::string& name, const GumboElement& e) {
    if (page_.direct && partedOnReading(name)) page_.direct = false;
    PageNode node{PageNode::kStart, name, {}};
    for (unsigned i = 0; i < e.attributes.length; ++i) {
      const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
      if (!validAttributeName(a->name)) continue;
      const char* value = a->value ? a->value : "";
      node.attributes[a->name] = a->attr_namespace == GUMBO_ATTR_NAMESPACE_NONE && std::strcmp(a->name, "style") == 0
                                     ? exLengthsAsEm(value, textXHeightPerEm())
                                 : sheetMedia(e, *a) ? mediaQueriesForEngine(value, scale_)
                                                     : std::string(value);
    }
    page_.tree.push_back(std::move(node));
    opened(name);
  }

  void endNode() {
    page_.tree.push_back(PageNode{PageNode::kEnd, {}, {}});
    if (!open_.empty()) {
      if (const int k = watchedIndex(open_.back()); k >= 0) --watched_[size_t(k)];
      open_.pop_back();
    }
  }

  void textNode(std::string_view text, bool style) {
    if (text.empty()) return;
    // Text a reader of the markup would put elsewhere.
    static const Names kNoText = {"", "html", "head", "table", "tbody", "thead", "tfoot", "tr"};
    const std::string_view parent = open_.empty() ? std::string_view() : std::string_view(open_.back());
    if (in(kNoText, parent) && !std::all_of(text.begin(), text.end(), isBlank)) page_.direct = false;
    auto& tree = page_.tree;
    if (!tree.empty() && tree.back().kind == PageNode::kText) {
      tree.back().value += text;
      return;
    }
    if (style) {
      styles_.emplace_back(tree.size(), 0);
      styleText();
    }
    tree.push_back(PageNode{PageNode::kText, std::string(text), {}});
  }

  static bool holdsBlocks(const GumboElement& e) {
    for (unsigned i = 0; i < e.children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(e.children.data[i]);
      if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag_namespace == GUMBO_NAMESPACE_HTML &&
          in(kClosesP, gumbo_normalized_tagname(child->v.element.tag)))
        return true;
    }
    return false;
  }

  static std::string_view attributeValue(const GumboElement& e, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&e.attributes, name);
    return a && a->value ? std::string_view(a->value) : std::string_view();
  }

  static std::string elementName(const GumboElement& e) {
    std::string name;
    GumboStringPiece original = e.original_tag;
    if (e.tag_namespace == GUMBO_NAMESPACE_SVG && original.data && original.length) {
      gumbo_tag_from_original_text(&original);
      if (const char* svg = gumbo_normalize_svg_tagname(&original)) return svg;
    }
    if (e.tag != GUMBO_TAG_UNKNOWN) {
      name = gumbo_normalized_tagname(e.tag);
    } else if (original.data && original.length) {
      if (original.data == e.original_tag.data) gumbo_tag_from_original_text(&original);
      name.assign(original.data, original.length);
      for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return {};
    for (char ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_' && ch != '.' && ch != ':') return {};
    return name;
  }

  // Whether the attribute is the media queries of a style sheet (of <style> or <link>), which the
  // engine reads as the sheets' own (mediaQueriesForEngine).
  static bool sheetMedia(const GumboElement& e, const GumboAttribute& a) {
    return e.tag_namespace == GUMBO_NAMESPACE_HTML && (e.tag == GUMBO_TAG_STYLE || e.tag == GUMBO_TAG_LINK) &&
           a.attr_namespace == GUMBO_ATTR_NAMESPACE_NONE && std::strcmp(a.name, "media") == 0;
  }

  static bool validAttributeName(const char* name) {
    if (!name || !*name) return false;
    for (const char* p = name; *p; ++p)
      if (isBlank(*p) || *p == '"' || *p == '\'' || *p == '>' || *p == '/' || *p == '=' || *p == '<' ||
          static_cast<unsigned char>(*p) < 0x20)
        return false;
    return true;
  }

  static std::string attributeName(const GumboAttribute& a) {
    switch (a.attr_namespace) {
      case GUMBO_ATTR_NAMESPACE_XLINK:
        return std::string("xlink:") + a.name;
      case GUMBO_ATTR_NAMESPACE_XML:
        return std::string("xml:") + a.name;
      case GUMBO_ATTR_NAMESPACE_XMLNS:
        return std::strcmp(a.name, "xmlns") == 0 ? "xmlns" : std::string("xmlns:") + a.name;
      default:
        return a.name;
    }
  }

  static void escaped(std::string& to, const char* text, bool attribute) {
    for (const char* p = text; *p; ++p) appendEscaped(to, *p, attribute);
  }

  void attributes(std::string& to, const GumboElement& e, bool xml) {
    for (unsigned i = 0; i < e.attributes.length; ++i) {
      const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
      if (!validAttributeName(a->name)) continue;
      std::string name = attributeName(*a);
      if (xml && !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) continue;
      to += ' ';
      to += name;
      to += "=\"";
      if (!xml && name == "style" && a->value) {
        escaped(to, exLengthsAsEm(a->value, textXHeightPerEm()).c_str(), true);
      } else if (!xml && sheetMedia(e, *a)) {
        escaped(to, mediaQueriesForEngine(a->value ? a->value : "", scale_).c_str(), true);
      } else {
        escaped(to, a->value ? a->value : "", true);
      }
      to += '"';
    }
  }

  // The number of elements the engine makes of a text: one a word and one a run of blanks, and one
  // a character of CJK text (U+2E80 on), where a line may break between any two.
  static size_t pieces(const char* text) { return piecesOf(text, SIZE_MAX).first; }

  // The length of the text's first `count` such pieces.
  static size_t prefixOf(const char* text, size_t count) { return piecesOf(text, count).second; }

  // The pieces of the text up to `most` of them, and the length they take.
  static std::pair<size_t, size_t> piecesOf(const char* text, size_t most) {
    size_t n = 0, at = 0;
    int kind = -1;  // of the piece under way: a blank run, a word, a CJK character
    for (; text[at]; ++at) {
      const auto c = static_cast<unsigned char>(text[at]);
      if ((c & 0xC0) == 0x80) continue;  // inside a character
      // U+2E80 is E2 BA 80; the text ends in a NUL, so the byte after a lead byte may be read.
      const bool wide = (c >= 0xE3 && c <= 0xF4) || (c == 0xE2 && static_cast<unsigned char>(text[at + 1]) >= 0xBA);
      const int k = isBlank(char(c)) ? 0 : wide ? 2 : 1;
      if (k != kind || k == 2) {
        if (n == most) break;
        ++n;
      }
      kind = k;
    }
    return {n, at};
  }

  // Keeps what decides where the page's sheets come from, as the engine reads them: each <base>
  // with an address, each <link> whose rel is "stylesheet" with an address, each <style>.
  void sheetReference(const std::string& name, const GumboElement& e) {
    using Ref = PageSheetReference;
    if (name == "base" && !attributeValue(e, "href").empty()) {
      page_.sheetReferences.push_back(Ref{Ref::kBase, std::string(attributeValue(e, "href"))});
    } else if (name == "link" && attributeValue(e, "rel") == "stylesheet" && !attributeValue(e, "href").empty()) {
      page_.sheetReferences.push_back(Ref{Ref::kLink, std::string(attributeValue(e, "href"))});
    } else if (name == "style") {
      page_.sheetReferences.push_back(Ref{Ref::kStyle, {}});
      openStyle_ = page_.sheetReferences.size() - 1;
      const GumboAttribute* media = gumbo_get_attribute(&e.attributes, "media");
      openStyleMedia_ = media && media->value ? std::optional<std::string>(media->value) : std::nullopt;
    }
  }

  // The style element whose text was just kept is the one open.
  void styleText() {
    styleReferences_.push_back(openStyle_);
    styleMedia_.push_back(std::move(openStyleMedia_));
    openStyle_ = SIZE_MAX;
    openStyleMedia_.reset();
  }

  // A style element's sheet as the page can match it. The engine does not read a style element's
  // media attribute: its sheet stands in an @media block of the attribute's queries instead.
  std::string styleSheet(size_t k, std::string_view text) const {
    if (!styleMedia_[k]) return styleSheetForPage(text, page_.names, scale_);
    std::string inMedia = "@media " + *styleMedia_[k] + "{";
    inMedia.append(text);
    inMedia += "\n}";
    return styleSheetForPage(inMedia, page_.names, scale_);
  }

  // The notice a cut page ends with, in an element of ours that the page's rules hardly reach.
  void cutNotice() {
    noticed_ = true;
    static constexpr const char* kStyle =
        "display: block; clear: both; position: static; float: none; visibility: visible; margin: 16px 0 8px; "
        "padding: 8px; border: 0; border-top: 1px solid #cccccc; background: #ffffff; color: #666666; "
        "font: 14px sans-serif; text-align: center; white-space: normal";
    page_.names.add("lq-cut", "", "");
    if (asTree_) {
      page_.tree.push_back(PageNode{PageNode::kStart, "lq-cut", {{"style", kStyle}}});
      page_.tree.push_back(PageNode{PageNode::kText, std::string(kPageCutNotice), {}});
      page_.tree.push_back(PageNode{PageNode::kEnd, {}, {}});
      return;
    }
    out() += "<lq-cut style=\"";
    out() += kStyle;
    out() += "\">";
    out() += kPageCutNotice;
    out() += "</lq-cut>";
  }

  bool spend(size_t n) {
    nodes_ += n;
    if (nodes_ <= budget_) return true;
    stopped_ = page_.truncated = true;
    return false;
  }

  struct Frame {
    const GumboNode* node;
    unsigned next = 0;
    std::string close;  // the end tag to write after the children ("" when none)
    int depth = 0;
    bool raw = false;    // the children are raw text
    bool style = false;  // the children are a style sheet
    bool whole = false;  // the children are a style sheet or a script, kept whole
  };

  void tree(const GumboNode* root) {
    std::vector<Frame> stack;
    auto enter = [&](const GumboNode* node, int parentDepth, bool parentRaw, bool parentStyle, bool parentWhole) {
      if (stopped_) return;
      if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
        const char* text = node->v.text.text;
        if (!text) return;
        std::string whole;
        if (runs_ && !runs_->empty() && std::strstr(text, kStandInStart.data())) {
          whole = withRuns(text, *runs_);
          text = whole.c_str();
        }
        // A script's text or a style sheet is one: the engine makes no words of it.
        if (parentWhole && !spend(1)) return;
        // A text past the budget is cut at the word the budget ends with.
        std::string cut;
        const size_t n = parentWhole ? 0 : pieces(text);
        if (nodes_ + n > budget_) {
          const size_t keep = budget_ > nodes_ ? budget_ - nodes_ : 0;
          cut.assign(text, prefixOf(text, keep));
          text = cut.c_str();
        }
        spend(n);
        if (asTree_) {
          textNode(text, parentStyle);
          return;
        }
        const size_t from = out().size();
        if (parentRaw)
          out() += text;
        else
          escaped(out(), text, false);
        if (parentStyle) {
          styles_.emplace_back(from, out().size());
          styleText();
        }
        return;
      }
      if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return;
      const GumboElement& e = node->v.element;
      const int depth = parentDepth + 1;
      page_.depth = std::max(page_.depth, depth);
      std::string name = elementName(e);
      const bool cell = e.tag == GUMBO_TAG_TD || e.tag == GUMBO_TAG_TH;
      if (!spend(cell ? elementCost_ * limits::kPageCellElements : elementCost_)) return;
      if (e.tag == GUMBO_TAG_SVG && e.tag_namespace == GUMBO_NAMESPACE_SVG) {
        inlineSVG(node, depth);
        return;
      }
      const bool isVoid = in(kVoid, name);
      const bool kept = !name.empty() && (depth <= limit_ || isVoid);
      if (!kept) {
        if (depth > limit_) page_.flattened = true;
        // Past the depth the element's tags are left out; raw text and foreign content with it.
        if (in(kRawText, name) || e.tag_namespace != GUMBO_NAMESPACE_HTML || name == "template") return;
        stack.push_back(Frame{node, 0, "", depth, false});
        return;
      }
      if (name == "plaintext") name = "pre";
      // An anchor without an address round blocks is left out with its tags, its children kept: the
      // parser reopens a page's `<a id="…"/>` round all that follows, and the engine would lay the
      // blocks out as the anchor's inline content, with lines and margins a browser has not.
      if (name == "a" && e.tag_namespace == GUMBO_NAMESPACE_HTML && !gumbo_get_attribute(&e.attributes, "href") &&
          holdsBlocks(e)) {
        stack.push_back(Frame{node, 0, "", depth, false});
        return;
      }
      page_.names.add(name, attributeValue(e, "class"), attributeValue(e, "id"));
      if (e.tag_namespace == GUMBO_NAMESPACE_HTML) sheetReference(name, e);
      if (asTree_) {
        startNode(name, e);
        if (isVoid) {
          endNode();
          return;
        }
      } else {
        out() += '<';
        out() += name;
        attributes(out(), e, false);
        out() += '>';
        // The parser has left out a line end that opened the element's text; the engine's reading
        // leaves out one again: a line end the text starts with is written twice, as the HTML
        // standard writes markup.
        if ((name == "pre" || name == "listing" || name == "textarea") && e.children.length > 0) {
          const auto* first = static_cast<const GumboNode*>(e.children.data[0]);
          if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) && first->v.text.text &&
              first->v.text.text[0] == '\n')
            out() += '\n';
        }
      }
      if (isVoid) return;
      const bool raw =
          e.tag_namespace == GUMBO_NAMESPACE_HTML && in(kRawText, name) && name != "textarea" && name != "title";
      stack.push_back(
          Frame{node, 0, name, depth, raw, raw && name == "style", raw && (name == "style" || name == "script")});
    };
    enter(root, 0, false, false, false);
    while (!stack.empty()) {
      Frame& f = stack.back();
      const GumboVector& children = f.node->v.element.children;
      if (f.next < children.length && !stopped_) {
        const auto* child = static_cast<const GumboNode*>(children.data[f.next++]);
        enter(child, f.depth, f.raw, f.style, f.whole);
        continue;
      }
      if (!f.close.empty()) {
        // A page cut at a budget says so at the end of its body.
        if (page_.truncated && !noticed_ && (f.close == "body" || f.close == "html")) {
          if (f.close == "html") {
            if (asTree_) {
              page_.tree.push_back(PageNode{PageNode::kStart, "body", {}});
            } else {
              out() += "<body>";
            }
          }
          cutNotice();
          if (f.close == "html") {
            if (asTree_) {
              page_.tree.push_back(PageNode{PageNode::kEnd, {}, {}});
            } else {
              out() += "</body>";
            }
          }
        }
        if (asTree_) {
          endNode();
        } else {
          out() += "</";
          out() += f.close;
          out() += '>';
        }
      }
      stack.pop_back();
    }
  }

  // An outermost inline <svg>: its markup as a standalone SVG document, and an <img> in its place
  // with the attributes that size and style it.
  void inlineSVG(const GumboNode* svg, int depth) {
    const QuickSVG* quick = nullptr;
    if (const char* tag = svg->v.element.original_tag.data;
        !quick_.empty() && tag && tag >= text_.data() && tag < text_.data() + text_.size()) {
      if (auto it = quick_.find(size_t(tag - text_.data())); it != quick_.end()) {
        quick = &it->second;
        ++quickTaken_;
      }
    }
    if (depth > limit_) {
      page_.flattened = true;
      return;
    }
    std::string xml;
    std::vector<Frame> stack;
    bool rootDone = false;
    auto enter = [&](const GumboNode* node) {
      if (stopped_) return;
      if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
        if (node->v.text.text) escaped(xml, node->v.text.text, false);
        return;
      }
      if (node->type != GUMBO_NODE_ELEMENT) return;
      if (rootDone && !spend(1)) return;
      const GumboElement& e = node->v.element;
      std::string name = elementName(e);
      if (name.empty()) return;
      xml += '<';
      xml += name;
      attributes(xml, e, true);
      if (!rootDone) {
        std::string tag = xml;
        if (tag.find(" xmlns=") == std::string::npos) xml += R"( xmlns="http://www.w3.org/2000/svg")";
        if (tag.find(" xmlns:xlink=") == std::string::npos) xml += R"( xmlns:xlink="http://www.w3.org/1999/xlink")";
        rootDone = true;
      }
      xml += '>';
      stack.push_back(Frame{node, 0, name, 0, false});
    };
    enter(svg);
    if (quick && !stack.empty()) {
      // Its content: the parser has read only its tags.
      if (nodes_ + quick->elements > budget_ || svg->v.element.children.length > 0) quickFailed_ = true;
      nodes_ += quick->elements;
      xml += quick->xml;
    }
    while (!stack.empty()) {
      Frame& f = stack.back();
      const GumboVector& children = f.node->v.element.children;
      if (f.next < children.length && !stopped_) {
        enter(static_cast<const GumboNode*>(children.data[f.next++]));
        continue;
      }
      xml += "</" + f.close + ">";
      stack.pop_back();
    }
    const GumboElement& e = svg->v.element;
    page_.names.add("img", attributeValue(e, "class"), attributeValue(e, "id"));
    if (asTree_) {
      if (partedOnReading("img")) page_.direct = false;
      PageNode img{PageNode::kStart, "img", {}};
      img.attributes["src"] = std::string(kInlineSVGScheme) + std::to_string(page_.svgs.size());
      for (const char* keep : {"id", "class", "style", "width", "height"})
        if (const GumboAttribute* a = gumbo_get_attribute(&e.attributes, keep))
          img.attributes[keep] = a->value ? a->value : "";
      page_.tree.push_back(std::move(img));
      opened("img");
      endNode();
      page_.svgs.push_back(std::move(xml));
      return;
    }
    out() += "<img src=\"";
    out() += kInlineSVGScheme;
    out() += std::to_string(page_.svgs.size()) + "\"";
    for (const char* keep : {"id", "class", "style", "width", "height"})
      if (const GumboAttribute* a = gumbo_get_attribute(&e.attributes, keep)) {
        out() += ' ';
        out() += keep;
        out() += "=\"";
        escaped(out(), a->value ? a->value : "", true);
        out() += '"';
      }
    out() += '>';
    page_.svgs.push_back(std::move(xml));
  }
};

}  // namespace

bool writeParsedPage(PageMarkup& page, const GumboDocument& doc, int limit, size_t budget, size_t elementCost,
                     bool asTree, double scale, const std::unordered_map<size_t, QuickSVG>& quick,
                     std::string_view text, const std::vector<std::string_view>* runs) {
  Writer writer(page, limit, budget, elementCost, asTree, scale, quick, text, runs);
  writer.document(doc);
  return writer.wroteQuickPictures();
}

}  // namespace kit::markup
