// Gradients of backgrounds: written as picture addresses, painted over the background's area.
#include "kit/web/PageGradients.h"

#include <cairo.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {
namespace {

constexpr std::string_view kScheme = "lq-gradient:";
constexpr double kPi = 3.14159265358979323846;

bool plainChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The parts of `s` between the separators `sep` outside brackets, without the blanks round them.
std::vector<std::string> partsOutsideBrackets(std::string_view s, bool (*sep)(char)) {
  std::vector<std::string> parts;
  std::string part;
  int open = 0;
  auto end = [&] {
    const size_t from = part.find_first_not_of(" \t\r\n\f");
    if (from != std::string::npos) parts.push_back(part.substr(from, part.find_last_not_of(" \t\r\n\f") - from + 1));
    part.clear();
  };
  for (const char c : s) {
    if (c == '(') ++open;
    if (c == ')') open = std::max(0, open - 1);
    if (open == 0 && sep(c)) {
      end();
      continue;
    }
    part += c;
  }
  end();
  return parts;
}

bool comma(char c) {
  return c == ',';
}
bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// A number followed by its unit ("45deg", "30%", "12px"), as the number and the unit lower-cased.
std::optional<std::pair<double, std::string>> dimension(const std::string& token) {
  char* end = nullptr;
  const double v = std::strtod(token.c_str(), &end);
  if (end == token.c_str() || !std::isfinite(v)) return std::nullopt;
  std::string unit(end);
  std::transform(unit.begin(), unit.end(), unit.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::pair{v, unit};
}

// The gradient's angle, from the box's top clockwise (radians), of its first argument; none when
// the argument is a colour stop.
std::optional<double> angleOf(const std::string& first, double width, double height) {
  std::string lower = first;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto words = partsOutsideBrackets(lower, blank);
  if (!words.empty() && words[0] == "to") {
    bool top = false, bottom = false, left = false, right = false;
    for (size_t i = 1; i < words.size(); ++i) {
      top |= words[i] == "top";
      bottom |= words[i] == "bottom";
      left |= words[i] == "left";
      right |= words[i] == "right";
    }
    // Towards a corner, the gradient runs at right angles to the line through the two others.
    const double corner = std::atan2(std::max(height, 1.0), std::max(width, 1.0));
    if (top && right) return corner;
    if (bottom && right) return kPi - corner;
    if (bottom && left) return kPi + corner;
    if (top && left) return 2 * kPi - corner;
    if (top) return 0.0;
    if (right) return kPi / 2;
    if (left) return 3 * kPi / 2;
    return kPi;
  }
  if (words.size() != 1) return std::nullopt;
  const auto d = dimension(words[0]);
  if (!d) return std::nullopt;
  const auto& [v, unit] = *d;
  if (unit == "deg") return v * kPi / 180;
  if (unit == "rad") return v;
  if (unit == "grad") return v * kPi / 200;
  if (unit == "turn") return v * 2 * kPi;
  if (unit.empty() && v == 0) return 0.0;
  return std::nullopt;
}

// A gradient's colour stops, at their places along its line (as parts of the line's length `length`,
// in points), places that are not given shared out and none before the one ahead; none when an
// argument is no colour stop.
struct Stop {
  litehtml::web_color color;
  std::optional<double> at;
};
std::optional<std::vector<Stop>> stopsOf(const std::vector<std::string>& args, double length,
                                         litehtml::document_container* container) {
  if (length <= 0 || args.size() < 2 || args.size() > 256) return std::nullopt;
  std::vector<Stop> stops;
  for (const auto& arg : args) {
    auto tokens = partsOutsideBrackets(arg, blank);
    std::vector<double> at;
    while (tokens.size() > 1) {
      const auto d = dimension(tokens.back());
      if (!d || (d->second != "%" && d->second != "px" && !(d->second.empty() && d->first == 0))) break;
      at.insert(at.begin(), d->second == "%" ? d->first / 100 : d->first / length);
      tokens.pop_back();
    }
    std::string colour;
    for (const auto& t : tokens) colour += (colour.empty() ? "" : " ") + t;
    if (colour.empty()) return std::nullopt;
    const auto color = litehtml::web_color::from_string(colour.c_str(), container);
    if (at.empty()) stops.push_back({color, std::nullopt});
    for (const double a : at) stops.push_back({color, a});
  }
  if (!stops.front().at) stops.front().at = 0.0;
  if (!stops.back().at) stops.back().at = 1.0;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (stops[i].at) {
      stops[i].at = std::max(*stops[i].at, *stops[i - 1].at);
      continue;
    }
    size_t next = i;
    while (!stops[next].at) ++next;
    const double from = *stops[i - 1].at, to = std::max(*stops[next].at, from);
    for (size_t k = i; k < next; ++k) stops[k].at = from + (to - from) * double(k - i + 1) / double(next - i + 1);
  }
  return stops;
}

// The stops put on the pattern, which runs from the place `from` on the gradient's line to `to`.
void addStops(cairo_pattern_t* pattern, const std::vector<Stop>& stops, double from, double to) {
  for (const auto& s : stops)
    cairo_pattern_add_color_stop_rgba(pattern, std::clamp((*s.at - from) / (to - from), 0.0, 1.0), s.color.red / 255.0,
                                      s.color.green / 255.0, s.color.blue / 255.0, s.color.alpha / 255.0);
}

// Where the pattern of the stops runs on the gradient's line: from its start to its end, or, for a
// repeating gradient, from its first stop to its last (which repeat either way); false when the
// repeating stops take no room (the gradient is then its last colour).
bool patternSpan(const std::vector<Stop>& stops, bool repeating, double& from, double& to) {
  from = repeating ? *stops.front().at : std::min(0.0, *stops.front().at);
  to = repeating ? *stops.back().at : std::max(1.0, *stops.back().at);
  return to - from > 1e-6;
}

void paintSolid(cairo_t* c, const litehtml::web_color& color) {
  cairo_set_source_rgba(c, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
  cairo_paint(c);
}

bool paintLinear(cairo_t* c, std::vector<std::string> args, const litehtml::position& area, bool repeating,
                 litehtml::document_container* container) {
  const double w = area.width, h = area.height;
  double angle = kPi;  // to bottom
  if (!args.empty())
    if (const auto given = angleOf(args[0], w, h)) {
      angle = *given;
      args.erase(args.begin());
    }
  // The gradient line through the box's centre, as long as the box is across it.
  const double dx = std::sin(angle), dy = -std::cos(angle);
  const double length = std::abs(w * dx) + std::abs(h * dy);
  const auto stops = stopsOf(args, length, container);
  if (!stops) return false;
  double from = 0, to = 1;
  if (!patternSpan(*stops, repeating, from, to)) {
    paintSolid(c, stops->back().color);
    return true;
  }
  const double cx = area.x + w / 2, cy = area.y + h / 2;
  const double x0 = cx - dx * length / 2, y0 = cy - dy * length / 2;
  cairo_pattern_t* pattern = cairo_pattern_create_linear(x0 + dx * length * from, y0 + dy * length * from,
                                                         x0 + dx * length * to, y0 + dy * length * to);
  addStops(pattern, *stops, from, to);
  cairo_pattern_set_extend(pattern, repeating ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  cairo_set_source(c, pattern);
  cairo_paint(c);
  cairo_pattern_destroy(pattern);
  return true;
}

// A radial gradient's centre and radii in the area, from its first argument when that is no colour
// stop (its shape, size and `at` position, as CSS reads them; an ellipse to the farthest corner
// from the centre unless said otherwise).
struct Ending {
  double cx, cy, rx, ry;
};
std::optional<Ending> endingOf(const std::string& first, const litehtml::position& area, bool& given) {
  std::string lower = first;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto words = partsOutsideBrackets(lower, blank);
  const double w = area.width, h = area.height;
  Ending e{area.x + w / 2, area.y + h / 2, 0, 0};
  given = false;
  if (words.empty()) return std::nullopt;
  static const char* const kWords[] = {"circle",          "ellipse", "closest-side", "farthest-side", "closest-corner",
                                       "farthest-corner", "at"};
  // A first argument that is a colour stop leaves the defaults.
  given = std::find(std::begin(kWords), std::end(kWords), words[0]) != std::end(kWords) || dimension(words[0]);
  bool circle = false, ellipse = false;
  std::string size = "farthest-corner";
  std::vector<std::pair<double, std::string>> lengths;
  size_t i = given ? 0 : words.size();
  for (; i < words.size() && words[i] != "at"; ++i) {
    if (words[i] == "circle") {
      circle = true;
    } else if (words[i] == "ellipse") {
      ellipse = true;
    } else if (const auto d = dimension(words[i]); d && (d->second == "px" || d->second == "%" || d->first == 0)) {
      lengths.push_back(*d);
    } else if (std::find(std::begin(kWords), std::end(kWords), words[i]) != std::end(kWords)) {
      size = words[i];
    } else {
      return std::nullopt;
    }
  }
  // The position after `at`: one or two keywords, lengths or percentages (the first across).
  if (i < words.size()) {
    std::vector<std::string> at(words.begin() + std::ptrdiff_t(i) + 1, words.end());
    if (at.empty() || at.size() > 2) return std::nullopt;
    if (at.size() == 1) at.push_back("center");
    if (at[0] == "top" || at[0] == "bottom" || at[1] == "left" || at[1] == "right") std::swap(at[0], at[1]);
    auto place = [](const std::string& v, double from, double span) -> std::optional<double> {
      if (v == "left" || v == "top") return from;
      if (v == "center") return from + span / 2;
      if (v == "right" || v == "bottom") return from + span;
      const auto d = dimension(v);
      if (!d || (d->second != "px" && d->second != "%" && d->first != 0)) return std::nullopt;
      return from + (d->second == "%" ? span * d->first / 100 : d->first);
    };
    const auto x = place(at[0], area.x, w), y = place(at[1], area.y, h);
    if (!x || !y) return std::nullopt;
    e.cx = *x;
    e.cy = *y;
  }
  if (!circle && !ellipse) circle = lengths.size() == 1;
  const double left = std::abs(e.cx - area.x), right = std::abs(area.x + w - e.cx);
  const double top = std::abs(e.cy - area.y), bottom = std::abs(area.y + h - e.cy);
  if (!lengths.empty()) {
    if (circle ? lengths.size() != 1 || lengths[0].second == "%" : lengths.size() != 2) return std::nullopt;
    auto px = [](const std::pair<double, std::string>& l, double span) {
      return l.second == "%" ? span * l.first / 100 : l.first;
    };
    e.rx = px(lengths[0], w);
    e.ry = circle ? e.rx : px(lengths[1], h);
    return e;
  }
  const bool closest = size.rfind("closest", 0) == 0, corner = size.find("corner") != std::string::npos;
  const double sx = closest ? std::min(left, right) : std::max(left, right);
  const double sy = closest ? std::min(top, bottom) : std::max(top, bottom);
  if (circle) {
    e.rx = e.ry = corner ? std::hypot(sx, sy) : (closest ? std::min(sx, sy) : std::max(sx, sy));
  } else {
    e.rx = corner ? sx * std::sqrt(2.0) : sx;
    e.ry = corner ? sy * std::sqrt(2.0) : sy;
  }
  return e;
}

bool paintRadial(cairo_t* c, std::vector<std::string> args, const litehtml::position& area, bool repeating,
                 litehtml::document_container* container) {
  if (args.empty()) return false;
  bool given = false;
  const auto ending = endingOf(args[0], area, given);
  if (!ending) return false;
  if (given) args.erase(args.begin());
  const auto& e = *ending;
  const auto stops = stopsOf(args, std::max(e.rx, 1e-6), container);
  if (!stops) return false;
  double from = 0, to = 1;
  if (e.rx <= 0 || e.ry <= 0 || !patternSpan(*stops, repeating, from, to)) {
    paintSolid(c, stops->back().color);
    return true;
  }
  // A circle of the radius across, drawn squeezed to the ellipse.
  cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, std::max(0.0, e.rx * from), 0, 0, e.rx * to);
  addStops(pattern, *stops, std::max(0.0, from), to);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, 1, e.rx / e.ry);
  cairo_matrix_translate(&m, -e.cx, -e.cy);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_extend(pattern, repeating ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  cairo_set_source(c, pattern);
  cairo_paint(c);
  cairo_pattern_destroy(pattern);
  return true;
}

constexpr std::pair<std::string_view, std::string_view> kKinds[] = {
    {"linear-gradient", ""},
    {"radial-gradient", "radial"},
    {"repeating-linear-gradient", "repeating-linear"},
    {"repeating-radial-gradient", "repeating-radial"},
};

}  // namespace

bool isGradientFunction(std::string_view name) {
  for (const auto& [function, kind] : kKinds)
    if (name.size() == function.size() && strncasecmp(name.data(), function.data(), name.size()) == 0) return true;
  return false;
}

std::string gradientAddress(std::string_view function, std::string_view arguments) {
  std::string out(kScheme);
  for (const auto& [name, kind] : kKinds)
    if (function.size() == name.size() && strncasecmp(function.data(), name.data(), name.size()) == 0 &&
        !kind.empty()) {
      out += kind;
      out += ':';
    }
  static const char kHex[] = "0123456789ABCDEF";
  for (const char c : arguments) {
    if (plainChar(c)) {
      out += c;
    } else {
      out += '%';
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 15];
    }
  }
  return out;
}

bool isGradientAddress(std::string_view address) {
  return address.substr(0, kScheme.size()) == kScheme;
}

bool paintGradient(cairo_t* c, std::string_view address, const litehtml::position& area,
                   litehtml::document_container* container) {
  if (!c || !isGradientAddress(address) || area.width <= 0 || area.height <= 0) return false;
  // The kind before a colon (the arguments' own colons are escaped); none for a linear gradient.
  std::string_view kind;
  size_t from = kScheme.size();
  if (const size_t colon = address.find(':', from); colon != std::string_view::npos) {
    kind = address.substr(from, colon - from);
    from = colon + 1;
  }
  std::string text;
  for (size_t i = from; i < address.size(); ++i) {
    const int hi = i + 2 < address.size() && address[i] == '%' ? hexValue(address[i + 1]) : -1;
    const int lo = hi >= 0 ? hexValue(address[i + 2]) : -1;
    if (hi >= 0 && lo >= 0) {
      text += char(hi * 16 + lo);
      i += 2;
    } else {
      text += address[i];
    }
  }
  const auto args = partsOutsideBrackets(text, comma);
  if (args.empty()) return false;
  const bool repeating = kind.substr(0, 10) == "repeating-";
  const bool radial = kind == "radial" || kind == "repeating-radial";
  if (!kind.empty() && !radial && kind != "repeating-linear") return false;
  return radial ? paintRadial(c, args, area, repeating, container) : paintLinear(c, args, area, repeating, container);
}

GradientPlacement& gradientPlacementOnThread() {
  thread_local GradientPlacement placement;
  return placement;
}

// A gradient has no size of its own: a background-size of auto (or cover, or contain) is the origin
// box's, a length or percentage on one side alone keeps the box's on the other.
void paintGradientBackground(cairo_t* c, const litehtml::background_paint& bg,
                             litehtml::document_container* container) {
  const litehtml::position& area = bg.origin_box;
  litehtml::position tile(bg.position_x, bg.position_y, area.width, area.height);
  const auto& placement = gradientPlacementOnThread();
  if (placement.position && placement.page) {
    const auto& p = *placement.position;
    auto px = [&](litehtml::css_length l, int span) { return placement.page->cvt_units(l, placement.fontSize, span); };
    if (!p.width.is_predefined()) tile.width = px(p.width, area.width);
    if (!p.height.is_predefined() && (!p.width.is_predefined() || p.width.predef() == litehtml::background_size_auto))
      tile.height = px(p.height, area.height);
    tile.x = area.x + px(p.x, area.width - tile.width);
    tile.y = area.y + px(p.y, area.height - tile.height);
  }
  if (tile.width <= 0 || tile.height <= 0) return;
  const bool repeatX =
      bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
  const bool repeatY =
      bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
  // The one tile the origin box is, as the engine places a picture of no size: the gradient as it
  // is painted over all the background's area.
  if (tile.width == area.width && tile.height == area.height && (repeatX && repeatY)) {
    paintGradient(c, bg.image, area, container);
    return;
  }
  // The tiles over what is shown of the clip box.
  double x1, y1, x2, y2;
  cairo_clip_extents(c, &x1, &y1, &x2, &y2);
  const int left = std::max(bg.clip_box.left(), int(std::floor(x1))),
            right = std::min(bg.clip_box.right(), int(std::ceil(x2)));
  const int top = std::max(bg.clip_box.top(), int(std::floor(y1))),
            bottom = std::min(bg.clip_box.bottom(), int(std::ceil(y2)));
  if (left >= right || top >= bottom) return;
  auto firstAt = [](int at, int from, int size) { return from - ((from - at) % size + size) % size; };
  const int x0 = repeatX ? firstAt(tile.x, left, tile.width) : tile.x;
  const int y0 = repeatY ? firstAt(tile.y, top, tile.height) : tile.y;
  int tiles = 0;
  for (int y = y0; y < bottom && tiles < kGradientTiles; y += tile.height) {
    for (int x = x0; x < right && tiles < kGradientTiles; x += tile.width) {
      if (x + tile.width > left && y + tile.height > top) {
        cairo_save(c);
        cairo_rectangle(c, x, y, tile.width, tile.height);
        cairo_clip(c);
        paintGradient(c, bg.image, litehtml::position(x, y, tile.width, tile.height), container);
        cairo_restore(c);
      }
      ++tiles;
      if (!repeatX) break;
    }
    if (!repeatY) break;
  }
}

}  // namespace kit
