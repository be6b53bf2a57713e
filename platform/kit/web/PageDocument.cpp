// The engine's document of the parser's tree, built as the engine builds it of markup.
#include "kit/web/PageTree.h"

#include <algorithm>

#include "kit/web/PageElements.h"

namespace kit {
namespace {

// The document's own parts that building it from a tree of elements sets, as its reading of markup
// does: reached through the one way C++ leaves to name a class's private members (an explicit
// instantiation of a template with the member as its argument).
template <class T>
using DocumentMember = T litehtml::document::*;
template <class Part, typename Part::type member>
struct Reach {
  friend typename Part::type partOf(Part) { return member; }
};
#define LQ_DOCUMENT_PART(Name, Type, member) \
  struct Name {                              \
    using type = DocumentMember<Type>;       \
    friend type partOf(Name);                \
  };                                         \
  template struct Reach<Name, &litehtml::document::member>
LQ_DOCUMENT_PART(DocumentRoot, litehtml::element::ptr, m_root);
LQ_DOCUMENT_PART(DocumentSheets, litehtml::css_text::vector, m_css);
LQ_DOCUMENT_PART(DocumentStyles, litehtml::css, m_styles);
LQ_DOCUMENT_PART(DocumentMedia, litehtml::media_features, m_media);
LQ_DOCUMENT_PART(DocumentMediaLists, litehtml::media_query_list::vector, m_media_lists);
LQ_DOCUMENT_PART(DocumentUpdateMedia, bool(const litehtml::media_features&), update_media_lists);
LQ_DOCUMENT_PART(DocumentFixTables, void(), fix_tables_layout);
#undef LQ_DOCUMENT_PART

}  // namespace

// The engine's document of the page's tree, made as the engine makes it of the same page's markup:
// the elements (each text as the engine splits it: a blank a character, a script's text and a
// style sheet whole, other texts through the container; under elements of ours each run of blanks
// one), then the default styles, the
// elements' attributes, the page's sheets, its styles, the boxes tables lack, and the elements' own start.
litehtml::document::ptr documentOfTree(const std::vector<PageNode>& tree, litehtml::document_container* container,
                                       litehtml::context* context) {
  auto doc = std::make_shared<litehtml::document>(container, context);
  litehtml::element::ptr root;
  std::vector<litehtml::element::ptr> open;
  std::vector<bool> ours;  // whether each element open is one of ours
  int scripts = 0;         // scripts and style elements open
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  for (const auto& node : tree) {
    if (node.kind == PageNode::kStart) {
      auto el = doc->create_element(node.value.c_str(), node.attributes);
      if (!el) return nullptr;
      if (!open.empty())
        open.back()->appendChild(el);
      else if (!root)
        root = el;
      open.push_back(el);
      ours.push_back(isPageElement(*el));
      if (node.value == "script" || node.value == "style") ++scripts;
      continue;
    }
    if (node.kind == PageNode::kEnd) {
      if (open.empty()) continue;
      if (const std::string_view name = open.back()->get_tagName(); name == "script" || name == "style") --scripts;
      open.pop_back();
      ours.pop_back();
      continue;
    }
    if (open.empty()) continue;
    auto& parent = open.back();
    const bool own = ours.back();
    const std::string& text = node.value;
    if (std::all_of(text.begin(), text.end(), isBlank)) {
      if (own && text.size() > 1) {
        parent->appendChild(pageBlanks(text, true, doc));
        continue;
      }
      for (char c : text) {
        const char blank[2] = {c, 0};
        parent->appendChild(pageWord(blank, true, doc));
      }
    } else if (scripts > 0) {
      parent->appendChild(pageWord(text.c_str(), false, doc));
    } else {
      // The blanks between two words, under an element of ours one run.
      std::string blanks;
      size_t pieces = 0;
      auto endBlanks = [&] {
        if (pieces == 1) parent->appendChild(pageWord(blanks.c_str(), true, doc));
        if (pieces > 1) parent->appendChild(pageBlanks(blanks, false, doc));
        blanks.clear();
        pieces = 0;
      };
      container->split_text(
          text.c_str(),
          [&](const char* word) {
            endBlanks();
            parent->appendChild(pageWord(word, false, doc));
          },
          [&](const char* blank) {
            if (!own) {
              parent->appendChild(pageWord(blank, true, doc));
              return;
            }
            blanks += blank;
            ++pieces;
          });
      endBlanks();
    }
  }
  if (!root) return doc;
  auto& d = *doc;
  d.*partOf(DocumentRoot()) = root;
  auto& media = d.*partOf(DocumentMedia());
  container->get_media_features(media);
  root->apply_stylesheet(context->master_css());
  root->parse_attributes();
  auto& styles = d.*partOf(DocumentStyles());
  for (const auto& sheet : d.*partOf(DocumentSheets())) {
    litehtml::media_query_list::ptr list;
    if (!sheet.media.empty()) list = litehtml::media_query_list::create_from_string(sheet.media, doc);
    styles.parse_stylesheet(sheet.text.c_str(), sheet.baseurl.c_str(), doc, list);
  }
  styles.sort_selectors();
  if (!(d.*partOf(DocumentMediaLists())).empty()) (d.*partOf(DocumentUpdateMedia()))(media);
  root->apply_stylesheet(styles);
  root->parse_styles();
  (d.*partOf(DocumentFixTables()))();
  root->init();
  return doc;
}

}  // namespace kit
