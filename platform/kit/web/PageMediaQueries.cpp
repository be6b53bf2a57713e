// Media queries decided as the phone answers them, in the forms the engine reads.
#include "kit/web/PageCSS.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "kit/web/PageStyles.h"

namespace kit {
namespace {

constexpr size_t kMostConjunctions = 32;

}  // namespace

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

namespace {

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

}  // namespace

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

std::string mediaQueriesForEngine(std::string_view list, double scale) {
  return engineQueries(mediaList(list, scale));
}

}  // namespace kit
