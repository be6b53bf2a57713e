// Elements whose inherited style properties are looked up once while the page is styled.
#include "kit/web/PageElements.h"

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
#include <strings.h>

#include <atomic>
#include <cstring>
#include <forward_list>
#include <string>
#include <string_view>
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

// One pointer for each property name, so that the caches compare pointers.
const char* interned(const char* name) {
  thread_local std::unordered_set<std::string_view> names;
  thread_local std::forward_list<std::string> storage;
  const std::string_view key(name);
  if (auto it = names.find(key); it != names.end()) return it->data();
  if (names.size() >= 1024) return nullptr;
  storage.emplace_front(key);
  names.insert(storage.front());
  return storage.front().c_str();
}

const char* inheritedFrom(const litehtml::element& parent, const char* name) {
  const char* value = parent.get_style_property(name, true, kFromChild);
  return value == kFromChild ? nullptr : value;
}

template <class Base>
class Styled final : public Base {
 public:
  explicit Styled(const std::shared_ptr<litehtml::document>& doc) : Base(doc) {}

  const litehtml::tchar_t* get_style_property(const litehtml::tchar_t* name, bool inherited,
                                              const litehtml::tchar_t* def) const override {
    if (!inherited || !name || tPass == 0) return Base::get_style_property(name, inherited, def);
    if (def != kFromChild) {
      const char* value = ownOrInherited(name);
      return value ? value : def;
    }
    const char* key = interned(name);
    if (!key) return Base::get_style_property(name, inherited, def);
    if (pass_ != tPass) {
      found_.clear();
      pass_ = tPass;
    }
    for (const auto& [k, v] : found_)
      if (k == key) return v ? v : def;
    const char* value = ownOrInherited(name);
    found_.emplace_back(key, value);
    return value ? value : def;
  }

  void parse_styles(bool reparse) override {
    // The root's pass styles the whole page.
    if (this->parent() || tPass != 0) return Base::parse_styles(reparse);
    tPass = ++gPasses;
    Base::parse_styles(reparse);
    tPass = 0;
  }

 private:
  // As the engine finds it: the element's own value unless it says "inherit", else the parent's.
  const char* ownOrInherited(const char* name) const {
    const char* own = this->m_style.get_property(name);
    if (own && strcasecmp(own, "inherit") != 0) return own;
    const auto parent = this->parent();
    return parent ? inheritedFrom(*parent, name) : own;
  }

  mutable std::vector<std::pair<const char*, const char*>> found_;  // name → value for the children
  mutable uint64_t pass_ = 0;
};

template <class T>
std::shared_ptr<litehtml::element> make(const std::shared_ptr<litehtml::document>& doc) {
  return std::make_shared<Styled<T>>(doc);
}

}  // namespace

std::shared_ptr<litehtml::element> pageElement(const char* tag, const std::shared_ptr<litehtml::document>& doc) {
  using Make = std::shared_ptr<litehtml::element> (*)(const std::shared_ptr<litehtml::document>&);
  // The kinds the engine makes for these tags; any other tag is a plain one.
  static const std::pair<const char*, Make> kKinds[] = {
      {"a", make<litehtml::el_anchor>},    {"base", make<litehtml::el_base>}, {"body", make<litehtml::el_body>},
      {"br", make<litehtml::el_break>},    {"div", make<litehtml::el_div>},   {"font", make<litehtml::el_font>},
      {"img", make<litehtml::el_image>},   {"link", make<litehtml::el_link>}, {"p", make<litehtml::el_para>},
      {"table", make<litehtml::el_table>}, {"td", make<litehtml::el_td>},     {"th", make<litehtml::el_td>},
      {"title", make<litehtml::el_title>}, {"tr", make<litehtml::el_tr>},
  };
  for (const char* own : {"li", "script", "style"})
    if (!tag || std::strcmp(tag, own) == 0) return nullptr;
  for (const auto& [name, kind] : kKinds)
    if (std::strcmp(tag, name) == 0) return kind(doc);
  return make<litehtml::html_tag>(doc);
}

}  // namespace kit
