// CSS text scanned over its strings, comments and brackets.
#include "kit/web/PageCSS.h"

#include <cctype>

namespace kit {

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

std::string trimmed(std::string_view s) {
  size_t from = 0, to = s.size();
  while (from < to && isBlank(s[from])) ++from;
  while (to > from && isBlank(s[to - 1])) --to;
  return std::string(s.substr(from, to - from));
}

}  // namespace kit
