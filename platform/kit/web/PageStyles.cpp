// Style sheets cut down to what a page can match.
#include "kit/web/PageStyles.h"

#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/web/PageCSS.h"

namespace kit {
namespace {

constexpr int kMaxNesting = 16;  // @media blocks inside one another are read this deep; deeper ones are left out

// Whether an element of the page may match the selector: false only when one of its compound
// selectors needs an element name, class or id the page has none of. What is inside brackets
// (attributes, :not(…) and the like) is not read; escapes and namespaces keep the selector.
bool mayMatch(std::string_view s, const PageNames& names) {
  if (s.find_first_of("\\|") != std::string_view::npos) return true;
  thread_local std::string name;
  size_t i = 0;
  auto word = [&] {
    const size_t from = i;
    while (i < s.size() && nameChar(s[i])) ++i;
    lowerInto(name, s.substr(from, i - from));
  };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      i = stringEnd(s, i);
    } else if (commentAt(s, i)) {
      i = commentEnd(s, i);
    } else if (c == '(' || c == '[') {
      i = blockEnd(s, i);
    } else if (c == ':') {
      while (i < s.size() && s[i] == ':') ++i;
      word();
    } else if (c == '.' || c == '#') {
      ++i;
      word();
      if (!name.empty() && !(c == '.' ? names.classes : names.ids).count(name)) return false;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      word();
      if (!names.tags.count(name)) return false;
    } else if (nameChar(c)) {
      word();
    } else {
      ++i;
    }
  }
  return true;
}

// Writes the rules of a sheet with their media conditions made flat: each rule under the queries of
// every @media it is in, read here, in one @media of the engine's queries (none when they always
// hold); rules of a condition that never holds are left out, as are @media blocks nested deeper
// than kMaxNesting.
class RulesWriter {
 public:
  RulesWriter(const PageNames& names, double scale, std::string& out) : names_(names), scale_(scale), out_(out) {}
  ~RulesWriter() { under(std::string()); }

  void rules(std::string_view css, const MediaCondition& media, int nesting) {
    size_t i = 0;
    const size_t n = css.size();
    while (i < n) {
      if (isBlank(css[i])) {
        ++i;
        continue;
      }
      if (commentAt(css, i)) {
        i = commentEnd(css, i);
        continue;
      }
      if (css[i] == '@') {
        size_t nameEnd = i + 1;
        while (nameEnd < n && nameChar(css[nameEnd])) ++nameEnd;
        std::string keyword;
        lowerInto(keyword, css.substr(i + 1, nameEnd - i - 1));
        const size_t stop = findOutside(css, nameEnd, "{;");
        if (stop == std::string_view::npos) {
          write(media, css.substr(i));
          return;
        }
        const size_t end = css[stop] == ';' ? stop + 1 : blockEnd(css, stop);
        if (keyword == "media" && css[stop] == '{') {
          const MediaCondition inner = both(media, mediaList(css.substr(nameEnd, stop - nameEnd), scale_));
          const size_t bodyEnd = end > stop + 1 && css[end - 1] == '}' ? end - 1 : end;
          if (nesting < kMaxNesting && !inner.isNever())
            rules(css.substr(stop + 1, bodyEnd - stop - 1), inner, nesting + 1);
        } else if (keyword == "import" && css[stop] == ';') {
          importRule(css.substr(nameEnd, stop - nameEnd), media);
        } else {
          write(media, css.substr(i, end - i));
        }
        i = end;
        continue;
      }
      const size_t open = findOutside(css, i, "{");
      if (open == std::string_view::npos) {
        write(media, css.substr(i));
        return;
      }
      const size_t end = blockEnd(css, open);
      const std::string_view prelude = css.substr(i, open - i);
      std::string kept;
      for (size_t from = 0; from <= prelude.size();) {
        size_t comma = findOutside(prelude, from, ",");
        if (comma == std::string_view::npos) comma = prelude.size();
        const std::string_view selector = prelude.substr(from, comma - from);
        if (mayMatch(selector, names_)) {
          if (!kept.empty()) kept += ',';
          kept.append(selector);
        }
        from = comma + 1;
      }
      if (!kept.empty()) {
        kept.append(css.substr(open, end - open));
        write(media, kept);
      }
      i = end;
    }
  }

 private:
  // @import ADDRESS [layer…] [supports(…)] [QUERIES];
  void importRule(std::string_view rest, const MediaCondition& media) {
    size_t i = 0;
    while (i < rest.size() && isBlank(rest[i])) ++i;
    size_t end = i;
    if (i < rest.size() && (rest[i] == '"' || rest[i] == '\'')) {
      end = stringEnd(rest, i);
    } else {
      while (end < rest.size() && !isBlank(rest[end]) && rest[end] != '(') ++end;
      if (end < rest.size() && rest[end] == '(') end = blockEnd(rest, end);
    }
    const std::string_view address = rest.substr(i, end - i);
    std::string_view queries = rest.substr(end);
    for (;;) {
      const size_t lead = queries.find_first_not_of(" \t\r\n\f");
      if (lead == std::string_view::npos) break;
      queries.remove_prefix(lead);
      std::string head;
      lowerInto(head, queries.substr(0, std::min<size_t>(queries.size(), 9)));
      if (head.rfind("layer(", 0) == 0 || head.rfind("supports(", 0) == 0) {
        queries.remove_prefix(blockEnd(queries, queries.find('(')));
      } else if (head.rfind("layer", 0) == 0 && (queries.size() == 5 || isBlank(queries[5]))) {
        queries.remove_prefix(5);
      } else {
        break;
      }
    }
    const MediaCondition c = both(media, mediaList(queries, scale_));
    if (c.isNever()) return;
    const std::string list = engineQueries(c);
    // An @import goes before every rule, outside any @media.
    under(std::string());
    out_ += "@import ";
    out_.append(address);
    if (!list.empty()) out_ += " " + list;
    out_ += ";";
  }

  void write(const MediaCondition& media, std::string_view text) {
    under(engineQueries(media));
    out_.append(text);
  }

  // Opens the @media of the queries (none for ""), closing the one open if it is another.
  void under(const std::string& queries) {
    if (queries == open_) return;
    if (!open_.empty()) out_ += '}';
    open_ = queries;
    if (!open_.empty()) out_ += "@media " + open_ + "{";
  }

  const PageNames& names_;
  double scale_;
  std::string& out_;
  std::string open_;
};

}  // namespace

void PageNames::add(std::string_view tag, std::string_view classList, std::string_view id) {
  std::string name;
  lowerInto(name, tag);
  tags.insert(name);
  for (size_t i = 0; i < classList.size();) {
    while (i < classList.size() && isBlank(classList[i])) ++i;
    const size_t from = i;
    while (i < classList.size() && !isBlank(classList[i])) ++i;
    if (i > from) {
      lowerInto(name, classList.substr(from, i - from));
      classes.insert(name);
    }
  }
  if (!id.empty()) {
    lowerInto(name, id);
    ids.insert(name);
  }
}

std::string styleSheetForPage(std::string_view css, const PageNames& names, double scale) {
  std::string out;
  out.reserve(css.size());
  {
    RulesWriter writer(names, scale, out);
    writer.rules(css, MediaCondition::always(), 0);
  }
  return exLengthsAsEm(out, textXHeightPerEm());
}

std::vector<std::string> styleSheetImports(std::string_view css) {
  std::vector<std::string> addresses;
  size_t i = 0;
  while (i < css.size()) {
    const char c = css[i];
    if (isBlank(c)) {
      ++i;
    } else if (commentAt(css, i)) {
      i = commentEnd(css, i);
    } else if (c == '@') {
      size_t nameEnd = i + 1;
      while (nameEnd < css.size() && nameChar(css[nameEnd])) ++nameEnd;
      std::string keyword;
      lowerInto(keyword, css.substr(i + 1, nameEnd - i - 1));
      const size_t stop = findOutside(css, nameEnd, "{;");
      if (stop == std::string_view::npos) break;
      if (keyword == "import" && css[stop] == ';') {
        // The address as the engine takes it: url(…) or a string, without its quotes.
        std::string_view rest = css.substr(nameEnd, stop - nameEnd);
        while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
        std::string address;
        if (rest.size() > 4 && strncasecmp(rest.data(), "url(", 4) == 0) {
          const size_t close = rest.find(')');
          address = trimmed(rest.substr(4, close == std::string_view::npos ? std::string_view::npos : close - 4));
        } else {
          address = std::string(rest.substr(0, std::min(rest.size(), rest.find_first_of(" \t\r\n\f"))));
        }
        if (address.size() >= 2 && (address.front() == '"' || address.front() == '\'') &&
            address.back() == address.front())
          address = address.substr(1, address.size() - 2);
        if (!address.empty()) addresses.push_back(address);
      }
      i = css[stop] == ';' ? stop + 1 : blockEnd(css, stop);
    } else {
      const size_t open = findOutside(css, i, "{");
      if (open == std::string_view::npos) break;
      i = blockEnd(css, open);
    }
  }
  return addresses;
}

}  // namespace kit
