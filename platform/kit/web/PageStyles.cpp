// Style sheets cut down to what a page can match.
#include "kit/web/PageStyles.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kit {
namespace {

constexpr int kMaxNesting = 16;  // @media blocks inside one another read further; deeper ones are kept whole

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool nameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '-' || c == '_' || u >= 0x80;
}

void lowerInto(std::string& to, std::string_view s) {
  to.assign(s);
  for (auto& ch : to) ch = char(std::tolower(static_cast<unsigned char>(ch)));
}

// Just past the string whose quote is at `i`.
size_t stringEnd(std::string_view s, size_t i) {
  const char quote = s[i];
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == quote || s[i] == '\n') {
      return i + 1;
    }
  }
  return s.size();
}

// Just past the comment that starts at `i`.
size_t commentEnd(std::string_view s, size_t i) {
  const size_t end = s.find("*/", i + 2);
  return end == std::string_view::npos ? s.size() : end + 2;
}

bool commentAt(std::string_view s, size_t i) {
  return s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*';
}

// Just past the bracket that closes the one at `i` ({, ( or [), over strings, comments and the
// brackets inside.
size_t blockEnd(std::string_view s, size_t i) {
  std::vector<char> open;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      i = stringEnd(s, i);
      continue;
    }
    if (commentAt(s, i)) {
      i = commentEnd(s, i);
      continue;
    }
    if (c == '\\') {
      i += 2;
      continue;
    }
    if (c == '{' || c == '(' || c == '[') open.push_back(c == '{' ? '}' : c == '(' ? ')' : ']');
    if ((c == '}' || c == ')' || c == ']') && !open.empty() && c == open.back()) {
      open.pop_back();
      if (open.empty()) return i + 1;
    }
    ++i;
  }
  return s.size();
}

// The first of the characters `stops` from `i` outside strings, comments and brackets.
size_t findOutside(std::string_view s, size_t i, std::string_view stops) {
  while (i < s.size()) {
    const char c = s[i];
    if (stops.find(c) != std::string_view::npos) return i;
    if (c == '"' || c == '\'') {
      i = stringEnd(s, i);
    } else if (commentAt(s, i)) {
      i = commentEnd(s, i);
    } else if (c == '(' || c == '[') {
      i = blockEnd(s, i);
    } else {
      i += c == '\\' ? 2 : 1;
    }
  }
  return std::string_view::npos;
}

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

void rules(std::string_view css, const PageNames& names, std::string& out, int nesting) {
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
        out.append(css.substr(i));
        return;
      }
      const size_t end = css[stop] == ';' ? stop + 1 : blockEnd(css, stop);
      if (keyword == "media" && css[stop] == '{' && nesting < kMaxNesting) {
        std::string inner;
        const size_t bodyEnd = end > stop + 1 && css[end - 1] == '}' ? end - 1 : end;
        rules(css.substr(stop + 1, bodyEnd - stop - 1), names, inner, nesting + 1);
        if (!inner.empty()) {
          out.append(css.substr(i, stop + 1 - i));
          out += inner;
          out += '}';
        }
      } else {
        out.append(css.substr(i, end - i));
      }
      i = end;
      continue;
    }
    const size_t open = findOutside(css, i, "{");
    if (open == std::string_view::npos) {
      out.append(css.substr(i));
      return;
    }
    const size_t end = blockEnd(css, open);
    const std::string_view prelude = css.substr(i, open - i);
    bool first = true;
    for (size_t from = 0; from <= prelude.size();) {
      size_t comma = findOutside(prelude, from, ",");
      if (comma == std::string_view::npos) comma = prelude.size();
      const std::string_view selector = prelude.substr(from, comma - from);
      if (mayMatch(selector, names)) {
        if (!first) out += ',';
        out.append(selector);
        first = false;
      }
      from = comma + 1;
    }
    if (!first) out.append(css.substr(open, end - open));
    i = end;
  }
}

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

std::string exLengthsAsEm(std::string_view css, double xHeightPerEm) {
  if (css.find("ex") == std::string_view::npos && css.find("EX") == std::string_view::npos &&
      css.find("Ex") == std::string_view::npos && css.find("eX") == std::string_view::npos)
    return std::string(css);
  std::string out;
  out.reserve(css.size());
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  size_t i = 0;
  while (i < css.size()) {
    const char c = css[i];
    if (c == '"' || c == '\'') {
      const size_t end = stringEnd(css, i);
      out.append(css, i, end - i);
      i = end;
      continue;
    }
    if (commentAt(css, i)) {
      const size_t end = commentEnd(css, i);
      out.append(css, i, end - i);
      i = end;
      continue;
    }
    // An address is kept as written.
    if ((c == 'u' || c == 'U') && i + 4 <= css.size() && (i == 0 || !nameChar(css[i - 1])) &&
        (css.substr(i, 4) == "url(" || css.substr(i, 4) == "URL(")) {
      size_t end = css.find(')', i);
      end = end == std::string_view::npos ? css.size() : end + 1;
      out.append(css, i, end - i);
      i = end;
      continue;
    }
    // A number that starts no name's part: after a letter, digit, '_', '#' or a '-' inside a name
    // it is one ("col-2ex", "#1ex").
    const bool number = digit(c) || (c == '.' && i + 1 < css.size() && digit(css[i + 1]));
    const bool inName = i > 0 && (nameChar(css[i - 1]) || css[i - 1] == '#') &&
                        !(css[i - 1] == '-' && (i == 1 || !(nameChar(css[i - 2]) || css[i - 2] == '#'))) &&
                        css[i - 1] != '.';
    if (!number || inName) {
      out += c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < css.size() && digit(css[end])) ++end;
    if (end < css.size() && css[end] == '.' && end + 1 < css.size() && digit(css[end + 1])) {
      ++end;
      while (end < css.size() && digit(css[end])) ++end;
    }
    const bool ex = end + 2 <= css.size() && std::tolower(static_cast<unsigned char>(css[end])) == 'e' &&
                    std::tolower(static_cast<unsigned char>(css[end + 1])) == 'x' &&
                    (end + 2 == css.size() || !nameChar(css[end + 2]));
    if (!ex) {
      out.append(css, i, end - i);
      i = end;
      continue;
    }
    char written[32];
    std::snprintf(written, sizeof written, "%.5gem",
                  std::strtod(std::string(css.substr(i, end - i)).c_str(), nullptr) * xHeightPerEm);
    out += written;
    i = end + 2;
  }
  return out;
}

std::string styleSheetForPage(std::string_view css, const PageNames& names) {
  std::string out;
  out.reserve(css.size());
  rules(css, names, out, 0);
  return exLengthsAsEm(out, textXHeightPerEm());
}

}  // namespace kit
