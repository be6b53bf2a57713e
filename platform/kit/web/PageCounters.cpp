// CSS counters: counter-reset and counter-increment in the page's order, and the text of the
// ::before and ::after boxes whose content names counter() or counters().
#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/web/PageElements.h"
#include "kit/web/PageTree.h"

namespace kit {
namespace {

// A counter, seen by the children of `scope` from the one that made it on (and what they hold).
struct Counter {
  std::string name;
  long value = 0;
  const litehtml::element* scope = nullptr;
};

// The names and numbers of a counter-reset or counter-increment value ("a 2 b" → a 2, b `fallback`).
std::vector<std::pair<std::string, long>> namesAndNumbers(const char* value, long fallback) {
  std::vector<std::pair<std::string, long>> out;
  if (!value) return out;
  std::string_view v(value);
  size_t i = 0;
  while (i < v.size() && out.size() < 64) {
    while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i]))) ++i;
    const size_t start = i;
    while (i < v.size() && !std::isspace(static_cast<unsigned char>(v[i]))) ++i;
    if (i == start) break;
    const std::string token(v.substr(start, i - start));
    char* end = nullptr;
    const long n = std::strtol(token.c_str(), &end, 10);
    if (end && *end == 0 && !out.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) || token.size() > 1)) {
      out.back().second = n;
    } else if (strcasecmp(token.c_str(), "none") == 0 || strcasecmp(token.c_str(), "inherit") == 0) {
      return {};
    } else {
      out.emplace_back(token, fallback);
    }
  }
  return out;
}

std::string roman(long n, bool upper) {
  if (n <= 0 || n >= 4000) return std::to_string(n);
  static const std::pair<int, const char*> kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                                        {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                                        {5, "v"},    {4, "iv"},   {1, "i"}};
  std::string out;
  for (const auto& [value, letters] : kDigits)
    for (; n >= value; n -= value) out += letters;
  if (upper)
    for (auto& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string alphabetic(long n, bool upper) {
  if (n <= 0) return std::to_string(n);
  std::string out;
  for (; n > 0; n = (n - 1) / 26) out.insert(out.begin(), char((upper ? 'A' : 'a') + (n - 1) % 26));
  return out;
}

// A counter's value in a list style, as CSS writes it ("decimal" for the styles not known here).
std::string styled(long n, std::string_view style) {
  std::string s(style);
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (s == "none") return "";
  if (s == "lower-roman" || s == "upper-roman") return roman(n, s[0] == 'u');
  if (s == "lower-alpha" || s == "lower-latin" || s == "upper-alpha" || s == "upper-latin")
    return alphabetic(n, s[0] == 'u');
  if (s == "decimal-leading-zero") return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
  if (s == "disc") return "\u2022";
  if (s == "circle") return "\u25E6";
  if (s == "square") return "\u25AA";
  return std::to_string(n);
}

std::string unquoted(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// The arguments of a function, split at its commas outside strings.
std::vector<std::string> arguments(std::string_view inside) {
  std::vector<std::string> out(1);
  char quote = 0;
  for (const char c : inside) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ',') {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

class Counters {
 public:
  // Counts `el` and what it holds. The counters before `inherited` are those its parent has from
  // above: a counter an element makes is seen by its later siblings only when its parent has none
  // of that name (so that a nested list's counter ends with the list).
  void walk(const litehtml::element::ptr& el, int depth, size_t inherited = 0) {
    if (!el || depth > limits::kPageDepth + 8 || el->get_display() == litehtml::display_none) return;
    const char* tag = el->get_tagName();
    if (!tag || !*tag || el->is_white_space() || el->get_display() == litehtml::display_inline_text) return;
    const litehtml::element* scope = el->parent().get();
    const size_t own = counters_.size();
    for (const auto& [name, n] : namesAndNumbers(declaredProperty(*el, "counter-reset"), 0)) reset(name, n, scope);
    for (const auto& [name, n] : namesAndNumbers(declaredProperty(*el, "counter-increment"), 1)) {
      if (!find(name)) reset(name, 0, scope);
      find(name)->value += n;
    }
    if (std::strcmp(tag, "::before") == 0 || std::strcmp(tag, "::after") == 0) {
      writeContent(*el);
    } else {
      const size_t outer = counters_.size();
      for (size_t i = 0, n = el->get_children_count(); i < n; ++i) walk(el->get_child(int(i)), depth + 1, outer);
      // The counters the children made end with the element.
      counters_.resize(outer);
    }
    // Those the element made that its parent has from above end with it too.
    for (size_t i = counters_.size(); i-- > own;)
      for (size_t k = 0; k < inherited && k < counters_.size(); ++k)
        if (counters_[k].name == counters_[i].name) {
          counters_.erase(counters_.begin() + std::ptrdiff_t(i));
          break;
        }
  }

 private:
  Counter* find(const std::string& name) {
    for (auto it = counters_.rbegin(); it != counters_.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  // A reset by a later sibling (or the same element) takes the place of the counter an earlier one
  // made; else the counter nests in the one it is made in.
  void reset(const std::string& name, long n, const litehtml::element* scope) {
    if (Counter* c = find(name); c && c->scope == scope) {
      c->value = n;
      return;
    }
    if (counters_.size() < 4096) counters_.push_back({name, n, scope});
  }

  // The text of a ::before or ::after box whose content names counters, made again as words.
  void writeContent(litehtml::element& box) {
    const char* content = box.get_style_property("content", false, nullptr);
    if (!content || !strcasestr(content, "counter")) return;
    std::string text;
    const std::string_view v(content);
    for (size_t i = 0; i < v.size();) {
      const char c = v[i];
      if (c == '"' || c == '\'') {
        size_t end = v.find(c, i + 1);
        end = end == std::string_view::npos ? v.size() : end;
        text += v.substr(i + 1, end - i - 1);
        i = end + 1;
        continue;
      }
      if (std::isalpha(static_cast<unsigned char>(c))) {
        size_t open = i;
        while (open < v.size() && (std::isalnum(static_cast<unsigned char>(v[open])) || v[open] == '-')) ++open;
        std::string name(v.substr(i, open - i));
        for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (open < v.size() && v[open] == '(') {
          size_t close = open + 1;
          for (char quote = 0; close < v.size() && (quote || v[close] != ')'); ++close)
            if (quote ? v[close] == quote : (v[close] == '"' || v[close] == '\'')) quote = quote ? 0 : v[close];
          const auto args = arguments(v.substr(open + 1, close - open - 1));
          text += function(name, args, box);
          i = close + 1;
          continue;
        }
        i = open;  // open-quote, close-quote and the like write nothing here
        continue;
      }
      ++i;
    }
    auto& children = ChildrenAccess::of(box);
    for (auto& child : children) child->parent(nullptr);
    children.clear();
    const auto doc = box.get_document();
    size_t from = 0;
    while (from < text.size()) {
      const bool blank = text[from] == ' ';
      size_t to = from;
      while (to < text.size() && (text[to] == ' ') == blank) ++to;
      auto word = pageWord(blank ? " " : text.substr(from, to - from).c_str(), blank, doc);
      box.appendChild(word);
      word->parse_styles(false);
      from = blank ? from + 1 : to;
    }
  }

  std::string function(const std::string& name, const std::vector<std::string>& args, const litehtml::element& box) {
    if (name == "counter" && !args.empty()) {
      const Counter* c = find(unquoted(args[0]));
      return styled(c ? c->value : 0, args.size() > 1 ? unquoted(args[1]) : "decimal");
    }
    if (name == "counters" && args.size() >= 2) {
      const std::string counter = unquoted(args[0]), separator = unquoted(args[1]);
      const std::string style = args.size() > 2 ? unquoted(args[2]) : "decimal";
      std::string out;
      for (const auto& c : counters_)
        if (c.name == counter) out += (out.empty() ? "" : separator) + styled(c.value, style);
      return out.empty() ? styled(0, style) : out;
    }
    if (name == "attr" && !args.empty()) {
      const auto owner = box.parent();
      const char* value = owner ? owner->get_attr(unquoted(args[0]).c_str()) : nullptr;
      return value ? value : "";
    }
    return "";
  }

  std::vector<Counter> counters_;
};

}  // namespace

bool mentionsCounters(const PageMarkup& markup, const std::map<std::string, std::string>* sheets) {
  auto names = [](std::string_view css) { return css.find("counter") != std::string_view::npos; };
  for (const auto& ref : markup.sheetReferences)
    if (ref.kind == PageSheetReference::kStyle && names(ref.value)) return true;
  if (sheets)
    for (const auto& [address, css] : *sheets)
      if (names(css)) return true;
  if (!markup.direct) return names(markup.html);
  for (const auto& node : markup.tree)
    if (auto style = node.attributes.find("style"); style != node.attributes.end() && names(style->second)) return true;
  return false;
}

void applyCounters(const litehtml::element::ptr& root) {
  Counters counters;
  counters.walk(root, 0);
}

}  // namespace kit
