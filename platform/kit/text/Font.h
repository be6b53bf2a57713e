#pragma once

#include <string>
#include <utility>

namespace kit {

// A font as the application names it: a family name and a point size. The graphics layer maps
// every name to an installed face; the name is kept as given.
struct Font {
  std::string name;
  double pointSize = 17;
  bool bold = false;
  bool operator==(const Font&) const = default;

  static Font system(double size) { return {".SFUIText-Regular", size, false}; }
  static Font boldSystem(double size) { return {".SFUIText-Semibold", size, true}; }
  static Font named(std::string n, double size) { return {std::move(n), size, false}; }
  Font withSize(double size) const { return {name, size, bold}; }
};

}  // namespace kit
