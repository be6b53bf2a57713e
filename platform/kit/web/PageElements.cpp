// Elements whose inherited style properties are looked up once while the page is styled: the
// engine's kinds made as ours, and how they match the selectors of style sheets.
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

using elements::Ancestry;

thread_local MatchingBudget* tMatching = nullptr;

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

std::string lowered(const std::string& s) {
  std::string out(s);
  for (auto& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  return out;
}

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

template <class T>
std::shared_ptr<litehtml::element> make(const std::shared_ptr<litehtml::document>& doc) {
  return std::make_shared<elements::Styled<T>>(doc);
}

}  // namespace

namespace elements {

// Each test of a selector against the element is a step of the thread's matching budget.
template <class Base>
int Styled<Base>::select(const litehtml::css_selector& selector, bool apply_pseudo) {
  if (!MatchingBudget::step()) return litehtml::select_no_match;
  return Base::select(selector, apply_pseudo);
}

// As the engine finds the sibling before `el` for the part of a selector left of "+" (the nearest
// one that is not a word, when it matches), finding `el` from where the sibling asked before was.
template <class Base>
litehtml::element::ptr Styled<Base>::find_adjacent_sibling(const litehtml::element::ptr& el,
                                                           const litehtml::css_selector& selector, bool apply_pseudo,
                                                           bool* is_pseudo) {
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
template <class Base>
litehtml::element::ptr Styled<Base>::find_sibling(const litehtml::element::ptr& el,
                                                  const litehtml::css_selector& selector, bool apply_pseudo,
                                                  bool* is_pseudo) {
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
template <class Base>
bool Styled<Base>::is_nth_child(const litehtml::element::ptr& el, int num, int off, bool of_type) const {
  if (!MatchingBudget::step(this->m_children.size())) return false;
  return Base::is_nth_child(el, num, off, of_type);
}

template <class Base>
bool Styled<Base>::is_nth_last_child(const litehtml::element::ptr& el, int num, int off, bool of_type) const {
  if (!MatchingBudget::step(this->m_children.size())) return false;
  return Base::is_nth_last_child(el, num, off, of_type);
}

template <class Base>
bool Styled<Base>::is_only_child(const litehtml::element::ptr& el, bool of_type) const {
  if (!MatchingBudget::step(this->m_children.size())) return false;
  return Base::is_only_child(el, of_type);
}

// As the engine applies a sheet (each selector that matches, in the sheet's order, to the
// element or to its ::before or ::after, and kept for restyling), testing only the selectors
// the index files under the element's id, classes and name.
template <class Base>
void Styled<Base>::apply_stylesheet(const litehtml::css& sheet) {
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

// The names, ids and classes of the element's ancestors: those of its nearest ancestor of ours
// (worked out as the sheet reached it), and of the engine's own elements between.
template <class Base>
Ancestry Styled<Base>::ancestryAbove() const {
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
template <class Base>
size_t Styled<Base>::childIndex(const litehtml::element::ptr& el) const {
  const auto& children = this->m_children;
  for (size_t k = childHint_; k < children.size() && k < childHint_ + 4; ++k)
    if (children[k] == el) return childHint_ = k;
  const auto it = std::find(children.begin(), children.end(), el);
  return childHint_ = size_t(it - children.begin());
}

// The members above, for each kind of ours.
#define KIT_STYLED_MATCHING(Base)                                                                                    \
  template int Styled<Base>::select(const litehtml::css_selector& selector, bool apply_pseudo);                      \
  template litehtml::element::ptr Styled<Base>::find_adjacent_sibling(                                               \
      const litehtml::element::ptr& el, const litehtml::css_selector& selector, bool apply_pseudo, bool* is_pseudo); \
  template litehtml::element::ptr Styled<Base>::find_sibling(                                                        \
      const litehtml::element::ptr& el, const litehtml::css_selector& selector, bool apply_pseudo, bool* is_pseudo); \
  template bool Styled<Base>::is_nth_child(const litehtml::element::ptr& el, int num, int off, bool of_type) const;  \
  template bool Styled<Base>::is_nth_last_child(const litehtml::element::ptr& el, int num, int off, bool of_type)    \
      const;                                                                                                         \
  template bool Styled<Base>::is_only_child(const litehtml::element::ptr& el, bool of_type) const;                   \
  template void Styled<Base>::apply_stylesheet(const litehtml::css& sheet);                                          \
  template Ancestry Styled<Base>::ancestryAbove() const;                                                             \
  template size_t Styled<Base>::childIndex(const litehtml::element::ptr& el) const;
KIT_STYLED_KINDS(KIT_STYLED_MATCHING)
#undef KIT_STYLED_MATCHING

}  // namespace elements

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

void setIndexedStyleSheets(bool on) {
  gIndexed = on;
}

bool isPageElement(const litehtml::element& el) {
  return elements::kindOf(el).ours;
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
