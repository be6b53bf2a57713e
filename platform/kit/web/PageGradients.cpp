// Linear gradients of backgrounds: written as picture addresses, painted over the background's area.
#include "kit/web/PageGradients.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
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

}  // namespace

std::string gradientAddress(std::string_view arguments) {
  std::string out(kScheme);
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
  std::string text;
  for (size_t i = kScheme.size(); i < address.size(); ++i) {
    const int hi = i + 2 < address.size() && address[i] == '%' ? hexValue(address[i + 1]) : -1;
    const int lo = hi >= 0 ? hexValue(address[i + 2]) : -1;
    if (hi >= 0 && lo >= 0) {
      text += char(hi * 16 + lo);
      i += 2;
    } else {
      text += address[i];
    }
  }
  auto args = partsOutsideBrackets(text, comma);
  if (args.empty()) return false;
  const double w = area.width, h = area.height;
  double angle = kPi;  // to bottom
  if (const auto given = angleOf(args[0], w, h)) {
    angle = *given;
    args.erase(args.begin());
  }
  // The gradient line through the box's centre, as long as the box is across it.
  const double dx = std::sin(angle), dy = -std::cos(angle);
  const double length = std::abs(w * dx) + std::abs(h * dy);
  if (length <= 0 || args.size() < 2 || args.size() > 256) return false;
  struct Stop {
    litehtml::web_color color;
    std::optional<double> at;  // along the line, 0 to 1
  };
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
    if (colour.empty()) return false;
    const auto color = litehtml::web_color::from_string(colour.c_str(), container);
    if (at.empty()) stops.push_back({color, std::nullopt});
    for (const double a : at) stops.push_back({color, a});
  }
  // Stops without a place share the room between their neighbours; none goes back.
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
  const double cx = area.x + w / 2, cy = area.y + h / 2;
  cairo_pattern_t* pattern = cairo_pattern_create_linear(cx - dx * length / 2, cy - dy * length / 2,
                                                         cx + dx * length / 2, cy + dy * length / 2);
  for (const auto& s : stops)
    cairo_pattern_add_color_stop_rgba(pattern, std::clamp(*s.at, 0.0, 1.0), s.color.red / 255.0, s.color.green / 255.0,
                                      s.color.blue / 255.0, s.color.alpha / 255.0);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_source(c, pattern);
  cairo_paint(c);
  cairo_pattern_destroy(pattern);
  return true;
}

}  // namespace kit
