// The outermost inline SVG pictures of a page, read before the HTML parser where it would read
// them alike.
#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/web/PageMarkupReader.h"

namespace kit::markup {
namespace {

// The SVG attributes the parser gives their mixed case, by their lowercase names.
const std::unordered_map<std::string, std::string_view> kSVGAttributeCase = [] {
  std::unordered_map<std::string, std::string_view> map;
  for (std::string_view name : {"attributeName",
                                "attributeType",
                                "baseFrequency",
                                "baseProfile",
                                "calcMode",
                                "clipPathUnits",
                                "diffuseConstant",
                                "edgeMode",
                                "filterUnits",
                                "glyphRef",
                                "gradientTransform",
                                "gradientUnits",
                                "kernelMatrix",
                                "kernelUnitLength",
                                "keyPoints",
                                "keySplines",
                                "keyTimes",
                                "lengthAdjust",
                                "limitingConeAngle",
                                "markerHeight",
                                "markerUnits",
                                "markerWidth",
                                "maskContentUnits",
                                "maskUnits",
                                "numOctaves",
                                "pathLength",
                                "patternContentUnits",
                                "patternTransform",
                                "patternUnits",
                                "pointsAtX",
                                "pointsAtY",
                                "pointsAtZ",
                                "preserveAlpha",
                                "preserveAspectRatio",
                                "primitiveUnits",
                                "refX",
                                "refY",
                                "repeatCount",
                                "repeatDur",
                                "requiredExtensions",
                                "requiredFeatures",
                                "specularConstant",
                                "specularExponent",
                                "spreadMethod",
                                "startOffset",
                                "stdDeviation",
                                "stitchTiles",
                                "surfaceScale",
                                "systemLanguage",
                                "tableValues",
                                "targetX",
                                "targetY",
                                "textLength",
                                "viewBox",
                                "viewTarget",
                                "xChannelSelector",
                                "yChannelSelector",
                                "zoomAndPan"}) {
    // quickSVG lowercases an attribute's name before it looks here, so the keys must be lowercase
    // too: "viewBox" is stored under "viewbox". The values are views of string literals, which
    // last as long as the program.
    std::string low(name);
    for (auto& ch : low) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    map.emplace(std::move(low), name);
  }
  return map;
}();

// Start tags the parser reads otherwise inside an SVG picture than as one of its elements (those
// that end the picture, and those that open text read by other rules), and elements whose content
// it reads by other rules; a picture with any of them is left to the parser.
const Names kNotQuickSVG = {"b",
                            "big",
                            "blockquote",
                            "body",
                            "br",
                            "center",
                            "code",
                            "dd",
                            "div",
                            "dl",
                            "dt",
                            "em",
                            "embed",
                            "h1",
                            "h2",
                            "h3",
                            "h4",
                            "h5",
                            "h6",
                            "head",
                            "hr",
                            "i",
                            "img",
                            "li",
                            "listing",
                            "menu",
                            "meta",
                            "nobr",
                            "ol",
                            "p",
                            "pre",
                            "ruby",
                            "s",
                            "small",
                            "span",
                            "strong",
                            "strike",
                            "sub",
                            "sup",
                            "table",
                            "tt",
                            "u",
                            "ul",
                            "var",
                            "font",
                            "html",
                            "math",
                            "svg",
                            "script",
                            "style",
                            "template",
                            "foreignobject",
                            "annotation-xml",
                            "plaintext",
                            "frameset",
                            "select",
                            "textarea",
                            "xmp",
                            "iframe",
                            "noembed",
                            "noframes",
                            "noscript"};

// The cast matters: a negative char passed to isalnum is undefined. A byte outside this set makes
// quickSVG give the picture up.
bool nameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
}

// The length of the valid UTF-8 sequence at `p` of a character the parser keeps as it is (0 when
// it is not one).
size_t keptSequence(const unsigned char* p, size_t n) {
  unsigned cp = 0;
  size_t len = 0;
  // C0 and C1 are missing because they could only start an overlong form of an ASCII character.
  // Plain ASCII falls through to 0 as well; quickText asks only about bytes from 0x80 up.
  if (p[0] >= 0xC2 && p[0] <= 0xDF) {
    len = 2, cp = p[0] & 0x1Fu;
  } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
    len = 3, cp = p[0] & 0x0Fu;
  } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
    len = 4, cp = p[0] & 0x07u;
  } else {
    return 0;
  }
  // This stands before the loop so that a sequence cut off by the end of the text is refused
  // without reading past it.
  if (len > n) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: C3 A9 starts with cp = 3, then (3 << 6) | 0x29 gives
    // 0xE9.
    cp = (cp << 6) | (p[k] & 0x3Fu);
  }
  // The least code point each length may encode, indexed by that length. E0 80 80 decodes to 0,
  // below the 0x800 of three bytes, so it is refused as overlong; surrogates and values past
  // U+10FFFF are refused with it.
  const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  // Well-formed but still declined: the controls U+0080 to U+009F and the noncharacters. The mask
  // catches the last two code points of each plane, as 0x1FFFE & 0xFFFE is 0xFFFE.
  if (cp <= 0x9F || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) return 0;
  return len;
}

// Appends the text or attribute value up to a byte of `stops` (or the end), its character
// references decoded and escaped as the writer escapes the parser's; false where it holds
// anything read otherwise by the parser than here.
bool quickText(std::string_view text, size_t& at, std::string_view stops, bool attribute, std::string& to) {
  // A reference counts only in this exact spelling, semicolon included. Any other "&", such as
  // that of "&nbsp;" or one standing alone, makes quickText return false.
  static constexpr std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  // The bytes copied as they are.
  static const std::array<bool, 256> kPlain = [] {
    // Both quotes, "<", ">" and "&" are left out because each may be a stop or need escaping. A
    // run of plain bytes therefore cannot pass over a stop, as the callers' stops are only "<" and
    // the quotes. The carriage return is left out because it is rewritten below.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[size_t(c)] = !std::strchr("&<>\"'", c);
    plain['\t'] = plain['\n'] = true;
    return plain;
  }();
  const size_t n = text.size();
  while (at < n && stops.find(text[at]) == std::string_view::npos) {
    if (kPlain[static_cast<unsigned char>(text[at])]) {
      const size_t from = at;
      while (at < n && kPlain[static_cast<unsigned char>(text[at])]) ++at;
      to.append(text, from, at - from);
      continue;
    }
    const auto c = static_cast<unsigned char>(text[at]);
    char ch = char(c);
    if (c == '&') {
      bool known = false;
      for (const auto& [name, value] : kReferences)
        if (text.compare(at, name.size(), name) == 0) {
          ch = value;
          at += name.size();
          known = true;
          break;
        }
      if (!known) return false;
    } else if (c == '\r') {
      // Line ends become a single "\n": "a\r\nb" and "a\rb" both give "a", a line end and "b".
      ch = '\n';
      at += at + 1 < n && text[at + 1] == '\n' ? 2 : 1;
    } else if (c >= 0x80) {
      const size_t len = keptSequence(reinterpret_cast<const unsigned char*>(text.data()) + at, n - at);
      if (len == 0) return false;
      // Copied without appendEscaped, since no byte of a multibyte sequence is one that needs
      // escaping.
      to.append(text, at, len);
      at += len;
      continue;
    } else if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      return false;
    } else {
      // Left for this branch are the quotes, "<" and ">" where they are not the stop, such as an
      // apostrophe in a value in double quotes.
      ++at;
    }
    // Escaping the decoded character gives one spelling whatever the source used: "&lt;" is
    // decoded to "<" and written as "&lt;" again, while "&quot;" in text becomes a bare quote and
    // in an attribute value stays "&quot;".
    appendEscaped(to, ch, attribute);
  }
  // True also when the text ran out before a stop, so a caller that needs the stop has to compare
  // `at` with the text's length itself.
  return true;
}

}  // namespace

// One pass over the text with a stack of the elements open inside the picture; the outer <svg> is
// not on it. Output and counts go into `svg` on the way, so when nothing is returned it holds a
// partial picture that must not be used.
std::optional<size_t> quickSVG(std::string_view text, size_t at, size_t maxDepth, size_t elementAttributes,
                               size_t attributes, QuickSVG& svg) {
  const size_t n = text.size();
  // Three spellings of one tag: as written, to match its end tag; lowercase, to recognise "title"
  // and "desc"; and as output, for the end tag written.
  struct Open {
    std::string original, lower, name;
  };
  std::vector<Open> stack;
  std::vector<std::string> seen;
  while (at < n) {
    if (text[at] != '<') {
      if (!quickText(text, at, "<", false, svg.xml)) return std::nullopt;
      continue;
    }
    const bool closing = at + 1 < n && text[at + 1] == '/';
    const size_t nameAt = at + (closing ? 2 : 1);
    // Comments, CDATA sections, processing instructions and a bare "<" all stop here, since no
    // letter follows their "<" or "</".
    if (nameAt >= n || !std::isalpha(static_cast<unsigned char>(text[nameAt]))) return std::nullopt;
    size_t nameEnd = nameAt;
    while (nameEnd < n && !isBlank(text[nameEnd]) && text[nameEnd] != '/' && text[nameEnd] != '>') {
      if (!nameChar(text[nameEnd])) return std::nullopt;
      ++nameEnd;
    }
    const std::string_view original = text.substr(nameAt, nameEnd - nameAt);
    std::string lower(original);
    for (auto& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    size_t i = nameEnd;
    if (closing) {
      if (stack.empty()) {
        while (i < n && isBlank(text[i])) ++i;
        // With nothing open inside, only the picture's own end tag may come, in any case and with
        // blanks before its ">". The result is the position just after that ">".
        return i < n && text[i] == '>' && lower == "svg" ? std::optional<size_t>(i + 1) : std::nullopt;
      }
      // The parser ends an element of a name it does not know by the name as written.
      if (i >= n || text[i] != '>' || stack.back().original != original) return std::nullopt;
      svg.xml += "</" + stack.back().name + ">";
      stack.pop_back();
      at = i + 1;
      continue;
    }
    // The elements whose content the parser reads as HTML hold text alone here.
    if (!stack.empty() && (stack.back().lower == "title" || stack.back().lower == "desc")) return std::nullopt;
    // The set holds "svg" itself, so a nested picture is declined and the first matching "</svg>"
    // is the outermost one's.
    if (in(kNotQuickSVG, lower)) return std::nullopt;
    // The piece points into the page's text, which is not NUL-terminated at the name's end, so its
    // length must go with it. Names without a mixed-case form give null and are written in
    // lowercase; "lineargradient" becomes "linearGradient".
    GumboStringPiece piece{original.data(), original.size()};
    const char* mixed = gumbo_normalize_svg_tagname(&piece);
    std::string name = mixed ? std::string(mixed) : lower;
    svg.xml += '<';
    svg.xml += name;
    seen.clear();
    bool selfClosing = false;
    for (size_t count = 0;; ++count) {
      // Checked before each further attribute or the tag's end, so with a limit of 2 the third
      // attribute is still read and the next round, at count 3, gives up.
      if (count > elementAttributes || svg.attributes > attributes) return std::nullopt;
      while (i < n && isBlank(text[i])) ++i;
      if (i >= n) return std::nullopt;
      if (text[i] == '>') {
        ++i;
        break;
      }
      if (text[i] == '/') {
        // A slash is taken only directly before ">"; one anywhere else between attributes leaves
        // the picture to the parser.
        if (i + 1 >= n || text[i + 1] != '>') return std::nullopt;
        selfClosing = true;
        i += 2;
        break;
      }
      if (!std::isalpha(static_cast<unsigned char>(text[i])) && text[i] != '_') return std::nullopt;
      const size_t attrAt = i;
      while (i < n && !isBlank(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/') {
        if (!nameChar(text[i])) return std::nullopt;
        ++i;
      }
      std::string attr(text.substr(attrAt, i - attrAt));
      for (auto& ch : attr) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      std::string value;
      while (i < n && isBlank(text[i])) ++i;
      // A name without "=" keeps an empty value and is written as name="". The blanks skipped
      // above may already have led to the next attribute, which the next round then reads from
      // here.
      if (i < n && text[i] == '=') {
        ++i;
        while (i < n && isBlank(text[i])) ++i;
        if (i >= n) return std::nullopt;
        if (text[i] == '"' || text[i] == '\'') {
          const char quote[] = {text[i], 0};
          ++i;
          // The opening quote is the only stop, so the other kind may stand in the value. Reaching
          // the end of the text means the closing quote never came.
          if (!quickText(text, i, quote, true, value) || i >= n) return std::nullopt;
          ++i;
          if (i < n && !isBlank(text[i]) && text[i] != '/' && text[i] != '>') return std::nullopt;
        } else {
          const size_t from = i;
          // A slash belongs to an unquoted value: in <a href=x/> the value is "x/" and the tag is
          // not self-closing. The characters refused include all that would need escaping, so the
          // value can be copied as it is.
          for (; i < n && !isBlank(text[i]) && text[i] != '>'; ++i)
            if (std::strchr("\"'<=`&", text[i]) || static_cast<unsigned char>(text[i]) < 0x20 ||
                static_cast<unsigned char>(text[i]) >= 0x7F)
              return std::nullopt;
          value.assign(text, from, i - from);
        }
      }
      // Counted before the check for repeats, so dropped duplicates use up the page's allowance
      // too.
      ++svg.attributes;
      // The parser keeps the first of an attribute's names.
      if (std::find(seen.begin(), seen.end(), attr) != seen.end()) continue;
      seen.push_back(attr);
      auto mixedAttr = kSVGAttributeCase.find(attr);
      svg.xml += ' ';
      svg.xml += mixedAttr == kSVGAttributeCase.end() ? std::string_view(attr) : mixedAttr->second;
      svg.xml += "=\"";
      // Already escaped by quickText, or free of anything to escape when unquoted; escaping here
      // would turn "&amp;" into "&amp;amp;".
      svg.xml += value;
      svg.xml += '"';
    }
    svg.xml += '>';
    ++svg.elements;
    if (selfClosing) {
      // Written as a pair of tags, <path></path> for <path/>, because Writer::inlineSVG closes
      // each element that way and the two outputs should agree.
      svg.xml += "</" + name + ">";
    } else {
      // `lower` and `name` are moved from, so nothing after this may read them in this round.
      stack.push_back(Open{std::string(original), std::move(lower), std::move(name)});
      if (stack.size() > maxDepth) return std::nullopt;
    }
    at = i;
  }
  // The text ended before the picture's end tag.
  return std::nullopt;
}

}  // namespace kit::markup
