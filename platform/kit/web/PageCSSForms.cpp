// Style text in the forms the engine reads: colours with alpha, overflow one way, lengths in ex.
#include "kit/web/PageCSS.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kit/web/PageGradients.h"
#include "kit/web/PageStyles.h"

namespace kit {
namespace {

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
void writeForEngine(std::string_view css, bool declarations, bool inValue, std::string& out,
                    bool backgroundValue = false) {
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
        // A background's gradient is given as the address of a picture the page paints.
        size_t name = i;
        while (name > 0 && nameChar(css[name - 1])) --name;
        if (backgroundValue && c == '(' && isGradientFunction(css.substr(name, i - name))) {
          std::string arguments;
          writeForEngine(css.substr(i + 1, end - i - 1 - (closed ? 1 : 0)), true, true, arguments);
          out.resize(out.size() - (i - name));
          out += "url(" + gradientAddress(css.substr(name, i - name), arguments) + ")";
          i = end;
          continue;
        }
        out += c;
        writeForEngine(css.substr(i + 1, end - i - 1 - (closed ? 1 : 0)), true, true, out);
        if (closed) out += close;
        i = end;
        continue;
      }
    } else if (c == '{') {
      blocks.push_back(holdsDeclarations(css.substr(statement, i - statement)));
      statement = i + 1;
      inValue = backgroundValue = false;
    } else if (c == '}') {
      if (blocks.size() > 1) blocks.pop_back();
      statement = i + 1;
      inValue = backgroundValue = false;
    } else if (c == ';') {
      statement = i + 1;
      inValue = backgroundValue = false;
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
      backgroundValue = (property.size() == 10 && strncasecmp(property.data(), "background", 10) == 0) ||
                        (property.size() == 16 && strncasecmp(property.data(), "background-image", 16) == 0);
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
  if (css.find("overflow-") != std::string_view::npos || css.find("OVERFLOW-") != std::string_view::npos) return true;
  for (size_t at = css.find("radient("); at != std::string_view::npos; at = css.find("radient(", at + 1))
    if (at >= 1 && (css[at - 1] == 'g' || css[at - 1] == 'G')) return true;
  return false;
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

}  // namespace kit
