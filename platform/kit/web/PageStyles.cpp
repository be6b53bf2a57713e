// Style sheets cut down to what a page can match.
#include "kit/web/PageStyles.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace kit {
namespace {

constexpr int kMaxNesting = 16;  // @media blocks inside one another are read this deep; deeper ones are left out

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

// Media queries, decided as the phone answers them (see mediaQueriesForEngine). A condition is held
// as the queries the engine reads: any of several conjunctions of features that depend on the
// page's width and height, which the engine answers at each layout; an empty conjunction always
// holds. A condition with a feature this reader does not know matches nothing, nor does its
// negation, as CSS has it.
struct MediaFeature {
  std::string name;  // as the engine names it: "min-width", "orientation", "max-aspect-ratio" …
  int value = 0;     // pixels, 0 (portrait) or 1 (landscape), or a hundredth of a ratio
};
using MediaConjunction = std::vector<MediaFeature>;
struct MediaCondition {
  std::vector<MediaConjunction> any;
  bool unknown = false;

  static MediaCondition always() { return {{MediaConjunction{}}, false}; }
  static MediaCondition never() { return {}; }
  static MediaCondition notKnown() { return {{}, true}; }
  bool isAlways() const {
    return std::any_of(any.begin(), any.end(), [](const auto& c) { return c.empty(); });
  }
  bool isNever() const { return any.empty(); }
};

constexpr size_t kMostConjunctions = 32;

MediaCondition both(const MediaCondition& a, const MediaCondition& b) {
  if ((a.isNever() && !a.unknown) || (b.isNever() && !b.unknown)) return MediaCondition::never();
  if (a.unknown || b.unknown) return MediaCondition::notKnown();
  MediaCondition out;
  for (const auto& x : a.any)
    for (const auto& y : b.any) {
      if (out.any.size() >= kMostConjunctions) return MediaCondition::notKnown();
      MediaConjunction c = x;
      c.insert(c.end(), y.begin(), y.end());
      out.any.push_back(std::move(c));
    }
  return out;
}

MediaCondition either(const MediaCondition& a, const MediaCondition& b) {
  if (a.isAlways() || b.isAlways()) return MediaCondition::always();
  MediaCondition out;
  out.any = a.any;
  for (const auto& c : b.any)
    if (out.any.size() < kMostConjunctions) out.any.push_back(c);
  out.unknown = out.any.empty() && (a.unknown || b.unknown);
  return out;
}

// The engine's feature that holds where `f` does not.
MediaCondition negatedFeature(const MediaFeature& f) {
  auto one = [](std::string name, int value) {
    return MediaCondition{{{MediaFeature{std::move(name), value}}}, false};
  };
  if (f.name == "orientation") return one("orientation", 1 - f.value);
  if (f.name.rfind("min-", 0) == 0) return one("max-" + f.name.substr(4), f.value - 1);
  if (f.name.rfind("max-", 0) == 0) return one("min-" + f.name.substr(4), f.value + 1);
  return either(one("max-" + f.name, f.value - 1), one("min-" + f.name, f.value + 1));
}

MediaCondition negated(const MediaCondition& c) {
  if (c.unknown) return c;
  if (c.isNever()) return MediaCondition::always();
  MediaCondition out = MediaCondition::always();
  for (const auto& conjunction : c.any) {
    MediaCondition none = MediaCondition::never();
    for (const auto& f : conjunction) none = either(none, negatedFeature(f));
    out = both(out, none);
  }
  return out;
}

MediaCondition holds(bool yes) {
  return yes ? MediaCondition::always() : MediaCondition::never();
}

std::string trimmed(std::string_view s) {
  size_t from = 0, to = s.size();
  while (from < to && isBlank(s[from])) ++from;
  while (to > from && isBlank(s[to - 1])) --to;
  return std::string(s.substr(from, to - from));
}

// A number with its unit ("600px", "2dppx", "1.5"); false when it does not read.
bool numberOf(std::string_view text, double& number, std::string& unit) {
  const std::string t = trimmed(text);
  char* end = nullptr;
  number = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || !std::isfinite(number)) return false;
  unit = trimmed(end);
  return true;
}

// A length in CSS pixels (16 to the em).
bool pixelsOf(std::string_view text, double& px) {
  double n = 0;
  std::string unit;
  if (!numberOf(text, n, unit)) return false;
  static const std::pair<std::string_view, double> kUnits[] = {
      {"px", 1},         {"", 1},    {"em", 16}, {"rem", 16},       {"ex", 8},         {"ch", 8},
      {"pt", 96 / 72.0}, {"pc", 16}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"q", 96 / 101.6}};
  for (const auto& [name, scale] : kUnits)
    if (unit == name) {
      if (unit.empty() && n != 0) return false;  // only zero goes without a unit
      px = n * scale;
      return true;
    }
  return false;
}

// A resolution in pixels a CSS pixel.
bool dppxOf(std::string_view text, double& dppx) {
  double n = 0;
  std::string unit;
  if (!numberOf(text, n, unit)) return false;
  if (unit == "dppx" || unit == "x")
    dppx = n;
  else if (unit == "dpi")
    dppx = n / 96;
  else if (unit == "dpcm")
    dppx = n * 2.54 / 96;
  else
    return false;
  return true;
}

// A ratio ("16/9", "1.78") in hundredths.
bool ratioOf(std::string_view text, int& hundredths) {
  const size_t slash = text.find('/');
  double a = 0, b = 1;
  std::string unit;
  if (!numberOf(text.substr(0, slash), a, unit) || !unit.empty()) return false;
  if (slash != std::string_view::npos && (!numberOf(text.substr(slash + 1), b, unit) || !unit.empty() || b <= 0))
    return false;
  hundredths = int(std::lround(std::clamp(a / b, 0.0, 1e6) * 100));
  return true;
}

// How a value compares with what the phone has: "min", "max" or "" (equal).
MediaCondition compared(double have, const std::string& how, double value) {
  const double e = 1e-6;
  if (how == "min") return holds(have + e >= value);
  if (how == "max") return holds(have - e <= value);
  return holds(std::fabs(have - value) < e);
}

// The engine's feature `how`-`name` (how: "min", "max" or "" for equal) at `value` pixels or
// hundredths.
MediaCondition engineFeature(const std::string& name, const std::string& how, double value) {
  int v = 0;
  if (how == "min") {
    v = int(std::ceil(value - 1e-6));
  } else if (how == "max") {
    v = int(std::floor(value + 1e-6));
  } else {
    if (std::fabs(value - std::round(value)) > 1e-6) return MediaCondition::never();
    v = int(std::lround(value));
  }
  const std::string full = how.empty() ? name : how + "-" + name;
  return MediaCondition{{{MediaFeature{full, v}}}, false};
}

// One media feature, `name` with its `value` (none for a feature in a boolean context), compared
// as `how` says ("min", "max" or "" for equal); `scale` is the screen's pixels a point.
MediaCondition feature(std::string name, const std::optional<std::string>& value, std::string how, double scale) {
  const auto unprefixed = [&] {
    for (const char* prefix : {"-webkit-", "-moz-"})
      if (name.rfind(prefix, 0) == 0) name = name.substr(std::strlen(prefix));
  };
  unprefixed();
  if (how.empty() && (name.rfind("min-", 0) == 0 || name.rfind("max-", 0) == 0)) {
    if (!value) return MediaCondition::notKnown();  // a range feature's bound without a value
    how = name.substr(0, 3);
    name = name.substr(4);
    unprefixed();  // min--moz-device-pixel-ratio
  }
  const std::string v = value ? trimmed(*value) : std::string();
  // What the engine answers at each layout: the page's width and height.
  if (name == "width" || name == "height" || name == "device-width" || name == "device-height") {
    if (!value) return MediaCondition::always();
    double px = 0;
    if (!pixelsOf(v, px)) return MediaCondition::notKnown();
    return engineFeature(name, how, px);
  }
  if (name == "aspect-ratio" || name == "device-aspect-ratio") {
    if (!value) return MediaCondition::always();
    int hundredths = 0;
    if (!ratioOf(v, hundredths)) return MediaCondition::notKnown();
    return engineFeature(name, how, hundredths);
  }
  if (name == "orientation") {
    if (!value) return MediaCondition::always();
    if (!how.empty() || (v != "portrait" && v != "landscape")) return MediaCondition::notKnown();
    return MediaCondition{{{MediaFeature{"orientation", v == "portrait" ? 0 : 1}}}, false};
  }
  // What the phone answers: numbers …
  const auto number = [&](double have) {
    if (!value) return holds(have != 0);
    double n = 0;
    std::string unit;
    if (!numberOf(v, n, unit) || !unit.empty()) return MediaCondition::notKnown();
    return compared(have, how, n);
  };
  if (name == "resolution") {
    if (!value) return MediaCondition::always();
    double dppx = 0;
    if (!dppxOf(v, dppx)) return MediaCondition::notKnown();
    return compared(scale, how, dppx);
  }
  if (name == "device-pixel-ratio") return number(scale);
  if (name == "color") return number(8);
  if (name == "color-index" || name == "monochrome" || name == "grid") return number(0);
  // … and keywords: a light scheme, no reduced motion, a touch screen without hovering.
  static const std::pair<std::string_view, std::string_view> kAnswers[] = {
      {"prefers-color-scheme", "light"},
      {"prefers-reduced-motion", "no-preference"},
      {"prefers-reduced-transparency", "no-preference"},
      {"prefers-reduced-data", "no-preference"},
      {"prefers-contrast", "no-preference"},
      {"forced-colors", "none"},
      {"inverted-colors", "none"},
      {"hover", "none"},
      {"any-hover", "none"},
      {"pointer", "coarse"},
      {"any-pointer", "coarse"},
      {"display-mode", "browser"},
      {"scripting", "none"},
      {"update", "fast"},
      {"overflow-block", "scroll"},
      {"overflow-inline", "scroll"},
      {"color-gamut", "srgb"},
      {"dynamic-range", "standard"},
      {"video-dynamic-range", "standard"}};
  static const std::string_view kFalse[] = {"no-preference", "none"};
  for (const auto& [known, answer] : kAnswers) {
    if (name != known) continue;
    if (!how.empty()) return MediaCondition::notKnown();
    if (!value) return holds(std::find(std::begin(kFalse), std::end(kFalse), answer) == std::end(kFalse));
    return holds(v == answer);
  }
  return MediaCondition::notKnown();
}

// The parts of a media query at its top level: words, and bracketed groups (with their brackets).
std::vector<std::string> queryParts(std::string_view q) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < q.size()) {
    if (isBlank(q[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    if (q[i] == '(') {
      end = blockEnd(q, i);
    } else {
      while (end < q.size() && !isBlank(q[end]) && q[end] != '(') ++end;
    }
    parts.emplace_back(q.substr(i, end - i));
    i = end;
  }
  return parts;
}

MediaCondition condition(const std::vector<std::string>& parts, size_t from, double scale, int depth);

// A bracketed group: a condition of its own, or one feature.
MediaCondition inParens(const std::string& group, double scale, int depth) {
  if (group.size() < 2 || group.front() != '(' || group.back() != ')' || depth > 8) return MediaCondition::notKnown();
  const std::string inner = trimmed(std::string_view(group).substr(1, group.size() - 2));
  const auto parts = queryParts(inner);
  if (parts.empty()) return MediaCondition::notKnown();
  if (parts[0] == "not" || parts[0].front() == '(') return condition(parts, 0, scale, depth + 1);
  // name: value, a name alone, or a range: name < value, value < name, value < name < value.
  if (const size_t colon = inner.find(':'); colon != std::string::npos)
    return feature(trimmed(std::string_view(inner).substr(0, colon)), std::string(inner.substr(colon + 1)), "", scale);
  const size_t op = inner.find_first_of("<>=");
  if (op == std::string::npos) {
    const std::string name = trimmed(inner);
    if (name.find_first_of(" \t\n") != std::string::npos) return MediaCondition::notKnown();
    return feature(name, std::nullopt, "", scale);
  }
  // The comparisons, each with its operator read so that the feature stands on its left.
  std::vector<std::string> operands;
  std::vector<std::string> operators;
  size_t at = 0;
  while (at <= inner.size()) {
    const size_t next = inner.find_first_of("<>=", at);
    operands.push_back(
        trimmed(std::string_view(inner).substr(at, next == std::string::npos ? std::string::npos : next - at)));
    if (next == std::string::npos) break;
    size_t len = 1;
    if (next + 1 < inner.size() && inner[next + 1] == '=' && inner[next] != '=') len = 2;
    operators.push_back(inner.substr(next, len));
    at = next + len;
  }
  const auto isName = [](const std::string& s) {
    return !s.empty() && (std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '-') &&
           s.find_first_of(" \t\n") == std::string::npos;
  };
  auto bound = [&](const std::string& name, std::string op, const std::string& value, bool nameLeft) {
    if (!nameLeft) {  // value op name: the name op' value
      if (op[0] == '<')
        op[0] = '>';
      else if (op[0] == '>')
        op[0] = '<';
    }
    double n = 0;
    const bool lengthName = name == "width" || name == "height" || name == "device-width" || name == "device-height";
    // A strict bound on a length the engine holds in whole pixels is the next whole pixel.
    if (op == ">" || op == "<") {
      if (lengthName && pixelsOf(value, n)) {
        const double px = op == ">" ? std::floor(n) + 1 : std::ceil(n) - 1;
        return feature(name, std::to_string(int(px)) + "px", op == ">" ? "min" : "max", scale);
      }
      // Elsewhere it is taken as not strict.
    }
    return feature(name, value, op[0] == '>' ? "min" : op[0] == '<' ? "max" : "", scale);
  };
  if (operands.size() == 2 && operators.size() == 1) {
    if (isName(operands[0])) return bound(operands[0], operators[0], operands[1], true);
    if (isName(operands[1])) return bound(operands[1], operators[0], operands[0], false);
    return MediaCondition::notKnown();
  }
  if (operands.size() == 3 && operators.size() == 2 && isName(operands[1]) && operators[0][0] == operators[1][0] &&
      operators[0][0] != '=')
    return both(bound(operands[1], operators[0], operands[0], false),
                bound(operands[1], operators[1], operands[2], true));
  return MediaCondition::notKnown();
}

// A condition from `from`: "not" a group, or groups joined by "and" alone or by "or" alone.
MediaCondition condition(const std::vector<std::string>& parts, size_t from, double scale, int depth) {
  if (from >= parts.size()) return MediaCondition::notKnown();
  if (parts[from] == "not") {
    if (from + 2 != parts.size()) return MediaCondition::notKnown();
    return negated(inParens(parts[from + 1], scale, depth));
  }
  MediaCondition c = inParens(parts[from], scale, depth);
  std::string joiner;
  for (size_t i = from + 1; i < parts.size(); i += 2) {
    if (i + 1 >= parts.size() || (parts[i] != "and" && parts[i] != "or") || (!joiner.empty() && joiner != parts[i]))
      return MediaCondition::notKnown();
    joiner = parts[i];
    const MediaCondition next = inParens(parts[i + 1], scale, depth);
    c = joiner == "and" ? both(c, next) : either(c, next);
  }
  return c;
}

// One query of a list: [not|only] type [and condition], or a condition.
MediaCondition mediaQuery(std::string_view text, double scale) {
  std::string q = trimmed(text);
  for (auto& ch : q) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  const auto parts = queryParts(q);
  if (parts.empty()) return MediaCondition::notKnown();
  size_t i = 0;
  bool negate = false;
  if (parts[0] == "not" || parts[0] == "only") {
    negate = parts[0] == "not";
    ++i;
  }
  if (i < parts.size() && parts[i].front() != '(' && parts[i] != "not") {
    const std::string& type = parts[i++];
    MediaCondition c = holds(type == "all" || type == "screen");
    if (type == "and" || type == "or") return MediaCondition::notKnown();
    if (i < parts.size()) {
      if (parts[i] != "and" || i + 1 >= parts.size()) return MediaCondition::notKnown();
      const MediaCondition rest = condition(parts, i + 1, scale, 0);
      // A query joins its type and its condition by "and" alone.
      if (std::find(parts.begin() + long(i) + 1, parts.end(), "or") != parts.end()) return MediaCondition::notKnown();
      c = both(c, rest);
    }
    return negate ? negated(c) : c;
  }
  if (negate && parts[0] == "only") return MediaCondition::notKnown();
  return condition(parts, 0, scale, 0);
}

MediaCondition mediaList(std::string_view list, double scale) {
  if (trimmed(list).empty()) return MediaCondition::always();
  MediaCondition any = MediaCondition::never();
  for (size_t from = 0; from <= list.size();) {
    size_t comma = findOutside(list, from, ",");
    if (comma == std::string_view::npos) comma = list.size();
    any = either(any, mediaQuery(list.substr(from, comma - from), scale));
    from = comma + 1;
  }
  return any;
}

// The condition as a query list the engine reads ("" when it always holds, "not all" when never).
std::string engineQueries(const MediaCondition& c) {
  if (c.isAlways()) return "";
  if (c.isNever()) return "not all";
  std::string out;
  for (const auto& conjunction : c.any) {
    if (!out.empty()) out += ", ";
    std::string query;
    for (const auto& f : conjunction) {
      if (!query.empty()) query += " and ";
      query += "(" + f.name + ": ";
      if (f.name == "orientation") {
        query += f.value == 0 ? "portrait" : "landscape";
      } else if (f.name.find("aspect-ratio") != std::string::npos) {
        query += std::to_string(f.value) + "/100";
      } else {
        query += std::to_string(f.value) + "px";
      }
      query += ")";
    }
    out += query;
  }
  return out;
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

bool hexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Whether the block whose prelude is `prelude` holds declarations (a rule's, @font-face's,
// @page's), not rules (@media, @supports and the like).
bool holdsDeclarations(std::string_view prelude) {
  size_t i = 0;
  while (i < prelude.size() && (isBlank(prelude[i]) || commentAt(prelude, i)))
    i = commentAt(prelude, i) ? commentEnd(prelude, i) : i + 1;
  if (i >= prelude.size() || prelude[i] != '@') return true;
  std::string keyword;
  size_t end = i + 1;
  while (end < prelude.size() && nameChar(prelude[end])) ++end;
  lowerInto(keyword, prelude.substr(i + 1, end - i - 1));
  return keyword == "font-face" || keyword == "page";
}

// The colour `#rgba` or `#rrggbbaa` (the hex digits after '#') as rgba(…).
std::string rgbaOfHex(std::string_view hex) {
  auto value = [&](size_t at, size_t digits) {
    const int v = int(std::strtol(std::string(hex.substr(at, digits)).c_str(), nullptr, 16));
    return digits == 1 ? v * 17 : v;
  };
  const size_t d = hex.size() / 4;
  char written[64];
  std::snprintf(written, sizeof written, "rgba(%d,%d,%d,%.4g)", value(0, d), value(d, d), value(2 * d, d),
                value(3 * d, d) / 255.0);
  return written;
}

// The declaration's property as the engine reads it: `overflow-x` and `overflow-y` (which the
// engine does not know) as `overflow` when they do not leave the overflow shown, since a box whose
// overflow one way is not shown does not show it the other way either.
std::string_view engineProperty(std::string_view property, std::string_view value) {
  std::string name, v;
  lowerInto(name, property);
  if (name != "overflow-x" && name != "overflow-y") return property;
  size_t from = 0, to = value.size();
  while (from < to && isBlank(value[from])) ++from;
  while (to > from && isBlank(value[to - 1])) --to;
  lowerInto(v, value.substr(from, to - from));
  return v == "visible" ? property : std::string_view("overflow");
}

// Writes the style text as the engine reads it (see cssForEngine): `declarations` when its top
// level holds declarations, `inValue` when it starts inside a declaration's value.
void writeForEngine(std::string_view css, bool declarations, bool inValue, std::string& out) {
  std::vector<bool> blocks{declarations};
  size_t statement = 0;  // where the statement under way (a prelude, or a declaration) starts
  size_t i = 0;
  while (i < css.size()) {
    const char c = css[i];
    size_t end = i + 1;
    if (c == '"' || c == '\'') {
      end = stringEnd(css, i);
    } else if (commentAt(css, i)) {
      end = commentEnd(css, i);
    } else if (c == '\\') {
      end = std::min(css.size(), i + 2);
    } else if (c == '(' || c == '[') {
      end = blockEnd(css, i);
      const bool address = i >= 3 && (css.substr(i - 3, 3) == "url" || css.substr(i - 3, 3) == "URL");
      if (inValue && !address) {
        // Colours inside functions (gradients) are read as well.
        const char close = c == '(' ? ')' : ']';
        const bool closed = css[end - 1] == close && end - 1 > i;
        out += c;
        writeForEngine(css.substr(i + 1, end - i - 1 - (closed ? 1 : 0)), true, true, out);
        if (closed) out += close;
        i = end;
        continue;
      }
    } else if (c == '{') {
      blocks.push_back(holdsDeclarations(css.substr(statement, i - statement)));
      statement = i + 1;
      inValue = false;
    } else if (c == '}') {
      if (blocks.size() > 1) blocks.pop_back();
      statement = i + 1;
      inValue = false;
    } else if (c == ';') {
      statement = i + 1;
      inValue = false;
    } else if (c == ':' && blocks.back() && !inValue) {
      const size_t valueEnd = std::min(findOutside(css, i + 1, ";}"), css.size());
      size_t from = statement, to = i;
      while (from < to && isBlank(css[from])) ++from;
      while (to > from && isBlank(css[to - 1])) --to;
      // The name was written out as it is (from `from` to `i`); written again if the engine takes another.
      const std::string_view property = css.substr(from, to - from);
      const std::string_view taken = engineProperty(property, css.substr(i + 1, valueEnd - i - 1));
      if (taken.data() != property.data()) out.replace(out.size() - (i - from), property.size(), taken);
      inValue = true;
    } else if (c == '#' && inValue) {
      while (end < css.size() && hexDigit(css[end])) ++end;
      const size_t digits = end - i - 1;
      if ((digits == 4 || digits == 8) && (end == css.size() || !nameChar(css[end]))) {
        out += rgbaOfHex(css.substr(i + 1, digits));
        i = end;
        continue;
      }
    }
    out.append(css, i, end - i);
    i = end;
  }
}

// Whether cssForEngine would change anything (most text has neither).
bool needsEngineForms(std::string_view css) {
  for (size_t at = css.find('#'); at != std::string_view::npos; at = css.find('#', at + 1)) {
    size_t end = at + 1;
    while (end < css.size() && hexDigit(css[end])) ++end;
    if ((end - at - 1 == 4 || end - at - 1 == 8) && (end == css.size() || !nameChar(css[end]))) return true;
  }
  return css.find("overflow-") != std::string_view::npos || css.find("OVERFLOW-") != std::string_view::npos;
}

std::string exAsEm(std::string_view css, double xHeightPerEm);

}  // namespace

std::string cssForEngine(std::string_view css) {
  if (!needsEngineForms(css)) return std::string(css);
  std::string out;
  out.reserve(css.size() + 16);
  // Text without a block is a style attribute's declarations; a sheet starts with rules.
  writeForEngine(css, findOutside(css, 0, "{") == std::string_view::npos, false, out);
  return out;
}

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
  return needsEngineForms(css) ? exAsEm(cssForEngine(css), xHeightPerEm) : exAsEm(css, xHeightPerEm);
}

namespace {

std::string exAsEm(std::string_view css, double xHeightPerEm) {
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

}  // namespace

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

std::string mediaQueriesForEngine(std::string_view list, double scale) {
  return engineQueries(mediaList(list, scale));
}

}  // namespace kit
