// The page as the HTML parser builds its tree, bounded in depth and size and written back.
#include "kit/web/PageMarkup.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kit {
namespace {

// A set of element names, looked up by hash (each tag of a page asks several).
using Names = std::unordered_set<std::string_view>;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool in(const Names& set, std::string_view name) {
  return set.count(name) != 0;
}

const Names kVoid = {"area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr", "image",
                     "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr"};
const Names kRawText = {"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"};
const Names kFormatting = {"a",    "b", "big",   "code",   "em",     "font", "i",
                           "nobr", "s", "small", "strike", "strong", "tt",   "u"};
// Elements whose start tag closes an open <p>.
const Names kClosesP = {"address", "article", "aside",    "blockquote", "center", "details", "dialog",   "dir",
                        "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "header",   "hgroup",
                        "main",    "menu",    "nav",      "ol",         "p",      "section", "summary",  "ul",
                        "h1",      "h2",      "h3",       "h4",         "h5",     "h6",      "pre",      "listing",
                        "form",    "table",   "hr",       "li",         "dd",     "dt",      "plaintext"};
// The parser's "special" elements: an end tag of another name never closes past one.
const Names kSpecial = {"address",    "applet",  "area",   "article", "aside",     "base",     "basefont", "bgsound",
                        "blockquote", "body",    "br",     "button",  "caption",   "center",   "col",      "colgroup",
                        "dd",         "details", "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
                        "figcaption", "figure",  "footer", "form",    "frame",     "frameset", "h1",       "h2",
                        "h3",         "h4",      "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
                        "html",       "iframe",  "img",    "input",   "keygen",    "li",       "link",     "listing",
                        "main",       "marquee", "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
                        "object",     "ol",      "p",      "param",   "plaintext", "pre",      "script",   "section",
                        "select",     "source",  "style",  "summary", "table",     "tbody",    "td",       "template",
                        "textarea",   "tfoot",   "th",     "thead",   "title",     "tr",       "track",    "ul",
                        "wbr",        "xmp"};
// Elements an element of another name is never found past when the parser looks for it in scope.
const Names kScope = {"applet",  "caption", "html",     "table",         "td",  "th",
                      "marquee", "object",  "template", "foreignobject", "svg", "math"};
// Elements that put a marker on the list of formatting elements.
const Names kMarkers = {"applet", "marquee", "object", "td", "th", "caption", "template"};

// An outermost inline <svg> of the page's text read here instead of by the HTML parser (its
// markup is most of a page of diagrams, which the parser reads a tenth as fast): its content,
// written as the writer writes the parser's tree of it, and how many elements it holds.
struct QuickSVG {
  std::string xml;
  size_t elements = 0;
  size_t attributes = 0;
};

// The attributes of a start tag's text after its name, counted closely enough for a budget: each
// name, with or without a value.
size_t attributeCount(std::string_view tag) {
  size_t n = 0, i = 0;
  const size_t size = tag.size();
  while (i < size) {
    while (i < size && (isBlank(tag[i]) || tag[i] == '/')) ++i;
    if (i >= size || tag[i] == '>') break;
    ++n;
    ++i;  // a name may start with '='
    while (i < size && !isBlank(tag[i]) && tag[i] != '/' && tag[i] != '>' && tag[i] != '=') ++i;
    while (i < size && isBlank(tag[i])) ++i;
    if (i >= size || tag[i] != '=') continue;
    ++i;
    while (i < size && isBlank(tag[i])) ++i;
    if (i < size && (tag[i] == '"' || tag[i] == '\'')) {
      const size_t close = tag.find(tag[i], i + 1);
      i = close == std::string_view::npos ? size : close + 1;
    } else {
      while (i < size && !isBlank(tag[i]) && tag[i] != '>') ++i;
    }
  }
  return n;
}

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

bool nameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
}

// The length of the valid UTF-8 sequence at `p` of a character the parser keeps as it is (0 when
// it is not one).
size_t keptSequence(const unsigned char* p, size_t n) {
  unsigned cp = 0;
  size_t len = 0;
  if (p[0] >= 0xC2 && p[0] <= 0xDF) {
    len = 2, cp = p[0] & 0x1Fu;
  } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
    len = 3, cp = p[0] & 0x0Fu;
  } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
    len = 4, cp = p[0] & 0x07u;
  } else {
    return 0;
  }
  if (len > n) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[k] & 0x3Fu);
  }
  const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (cp <= 0x9F || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) return 0;
  return len;
}

// Appends one character as the writer escapes it: "&", "<" and ">" always, a double quote in an
// attribute value.
void appendEscaped(std::string& to, char c, bool attribute) {
  switch (c) {
    case '&':
      to += "&amp;";
      break;
    case '<':
      to += "&lt;";
      break;
    case '>':
      to += "&gt;";
      break;
    case '"':
      to += attribute ? "&quot;" : "\"";
      break;
    default:
      to += c;
  }
}

// Appends the text or attribute value up to a byte of `stops` (or the end), its character
// references decoded and escaped as the writer escapes the parser's; false where it holds
// anything read otherwise by the parser than here.
bool quickText(std::string_view text, size_t& at, std::string_view stops, bool attribute, std::string& to) {
  static constexpr std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  // The bytes copied as they are.
  static const std::array<bool, 256> kPlain = [] {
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
      ch = '\n';
      at += at + 1 < n && text[at + 1] == '\n' ? 2 : 1;
    } else if (c >= 0x80) {
      const size_t len = keptSequence(reinterpret_cast<const unsigned char*>(text.data()) + at, n - at);
      if (len == 0) return false;
      to.append(text, at, len);
      at += len;
      continue;
    } else if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      return false;
    } else {
      ++at;
    }
    appendEscaped(to, ch, attribute);
  }
  return true;
}

// Reads an outermost <svg>'s content from `at` (after its start tag) through its end tag, where
// the HTML parser reads it as the picture's elements, attributes and text alone, with no more
// nesting than `maxDepth`, no element of more than `elementAttributes` attributes and no more than
// `attributes` in all; returns where the end tag ends, or nothing where it reads otherwise.
std::optional<size_t> quickSVG(std::string_view text, size_t at, size_t maxDepth, size_t elementAttributes,
                               size_t attributes, QuickSVG& svg) {
  const size_t n = text.size();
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
    if (in(kNotQuickSVG, lower)) return std::nullopt;
    GumboStringPiece piece{original.data(), original.size()};
    const char* mixed = gumbo_normalize_svg_tagname(&piece);
    std::string name = mixed ? std::string(mixed) : lower;
    svg.xml += '<';
    svg.xml += name;
    seen.clear();
    bool selfClosing = false;
    for (size_t count = 0;; ++count) {
      if (count > elementAttributes || svg.attributes > attributes) return std::nullopt;
      while (i < n && isBlank(text[i])) ++i;
      if (i >= n) return std::nullopt;
      if (text[i] == '>') {
        ++i;
        break;
      }
      if (text[i] == '/') {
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
      if (i < n && text[i] == '=') {
        ++i;
        while (i < n && isBlank(text[i])) ++i;
        if (i >= n) return std::nullopt;
        if (text[i] == '"' || text[i] == '\'') {
          const char quote[] = {text[i], 0};
          ++i;
          if (!quickText(text, i, quote, true, value) || i >= n) return std::nullopt;
          ++i;
          if (i < n && !isBlank(text[i]) && text[i] != '/' && text[i] != '>') return std::nullopt;
        } else {
          const size_t from = i;
          for (; i < n && !isBlank(text[i]) && text[i] != '>'; ++i)
            if (std::strchr("\"'<=`&", text[i]) || static_cast<unsigned char>(text[i]) < 0x20 ||
                static_cast<unsigned char>(text[i]) >= 0x7F)
              return std::nullopt;
          value.assign(text, from, i - from);
        }
      }
      ++svg.attributes;
      // The parser keeps the first of an attribute's names.
      if (std::find(seen.begin(), seen.end(), attr) != seen.end()) continue;
      seen.push_back(attr);
      auto mixedAttr = kSVGAttributeCase.find(attr);
      svg.xml += ' ';
      svg.xml += mixedAttr == kSVGAttributeCase.end() ? std::string_view(attr) : mixedAttr->second;
      svg.xml += "=\"";
      svg.xml += value;
      svg.xml += '"';
    }
    svg.xml += '>';
    ++svg.elements;
    if (selfClosing) {
      svg.xml += "</" + name + ">";
    } else {
      stack.push_back(Open{std::string(original), std::move(lower), std::move(name)});
      if (stack.size() > maxDepth) return std::nullopt;
    }
    at = i;
  }
  return std::nullopt;
}

// A model of the parser's stack of open elements and list of formatting elements, run over the
// page's tags: close enough to the parser that a page it keeps within a depth the parser also
// keeps within a small multiple of it. Start tags past the depth are left out of the text, with
// their end tags, so that the parser (whose work for each tag grows with the depth) never builds
// a tree deeper than that. From the start tag whose attributes pass `elementAttributes` or bring
// the page's past `attributes` on, the text is left out (`cut`).
// A stand-in for a run of text (see NestingGuard::appendText): U+E000, the run's number, U+E001.
constexpr std::string_view kStandInStart = "\xEE\x80\x80", kStandInEnd = "\xEE\x80\x81";
constexpr size_t kShortestStoodIn = 16;

// The text with its stand-ins put back as the runs they stand for.
std::string withRuns(const char* text, const std::vector<std::string_view>& runs) {
  std::string out;
  std::string_view t(text);
  for (size_t at = t.find(kStandInStart); at != std::string_view::npos; at = t.find(kStandInStart)) {
    const size_t end = t.find(kStandInEnd, at);
    if (end == std::string_view::npos) break;
    out.append(t.substr(0, at));
    const size_t k = size_t(std::strtoul(std::string(t.substr(at + 3, end - at - 3)).c_str(), nullptr, 10));
    if (k < runs.size()) out.append(runs[k]);
    t.remove_prefix(end + 3);
  }
  out.append(t);
  return out;
}

class NestingGuard {
 public:
  // With `quick`, the outermost inline pictures it can read itself are read (`quickSVG`) and
  // left in the text as their start and end tags alone, by where they start in it.
  explicit NestingGuard(size_t limit, std::unordered_map<size_t, QuickSVG>* quick = nullptr,
                        size_t attributes = SIZE_MAX, size_t elementAttributes = SIZE_MAX)
      : limit_(limit), quick_(quick), attributesLeft_(attributes), elementAttributes_(elementAttributes) {}

  // Whether the text was cut at the attributes' budget.
  bool cut() const { return cut_; }
  // The runs of text given to the parser as stand-ins (see TextRuns), in their order.
  const std::vector<std::string_view>& runs() const { return runs_; }

  std::string bound(std::string_view text, bool* changed) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    const bool standIns =
        text.find(kStandInStart) == std::string_view::npos && text.find(kStandInEnd) == std::string_view::npos;
    while (i < n) {
      const size_t lt = text.find('<', i);
      if (lt == std::string_view::npos) {
        characters(text.substr(i));
        appendText(out, text.substr(i), standIns);
        break;
      }
      if (lt > i) {
        characters(text.substr(i, lt - i));
        appendText(out, text.substr(i, lt - i), standIns);
      }
      i = lt;
      if (text.compare(i, 4, "<!--") == 0) {
        size_t end = text.find("-->", i + 4);
        end = end == std::string_view::npos ? n : end + 3;
        out.append(text.substr(i, end - i));
        i = end;
        continue;
      }
      const bool closing = i + 1 < n && text[i + 1] == '/';
      const size_t nameAt = i + (closing ? 2 : 1);
      if (nameAt < n && (text[nameAt] == '!' || text[nameAt] == '?' || (closing && text[nameAt] == '>'))) {
        size_t end = text.find('>', nameAt);
        end = end == std::string_view::npos ? n : end + 1;
        out.append(text.substr(i, end - i));
        i = end;
        continue;
      }
      if (nameAt >= n || !std::isalpha(static_cast<unsigned char>(text[nameAt]))) {
        characters("<");
        out += '<';
        ++i;
        continue;
      }
      size_t nameEnd = nameAt;
      while (nameEnd < n && !isBlank(text[nameEnd]) && text[nameEnd] != '/' && text[nameEnd] != '>') ++nameEnd;
      std::string name(text.substr(nameAt, nameEnd - nameAt));
      for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      bool selfClosing = false;
      const size_t end = tagEnd(text, nameEnd, &selfClosing);
      const std::string_view tag = text.substr(i, end - i);
      const std::string_view attributes = text.substr(nameEnd, end - nameEnd);
      if (!closing) {
        const size_t count = attributeCount(attributes);
        if (count > elementAttributes_ || count > attributesLeft_) {
          cut_ = true;
          break;
        }
        attributesLeft_ -= count;
      }
      i = end;
      // The model opens the picture at the depth it has and its content below it: read here only
      // where the model leaves out none of it (and so the parser nests it as deep).
      if (quick_ && !closing && !selfClosing && name == "svg" && !foreign() && dropped_.empty() &&
          stack_.size() < limit_ && end > 0 && text[end - 1] == '>') {
        QuickSVG svg;
        if (auto after = quickSVG(text, end, limit_ - stack_.size() - 1, elementAttributes_, attributesLeft_, svg)) {
          startTag(name, attributes, false);
          endTag(name);
          attributesLeft_ -= svg.attributes;
          quick_->emplace(out.size(), std::move(svg));
          out.append(tag);
          out.append("</svg>");
          i = *after;
          continue;
        }
      }
      bool keep = closing ? endTag(name) : startTag(name, attributes, selfClosing);
      if (keep) {
        out.append(tag);
      } else {
        *changed = true;
      }
      if (closing || !keep) continue;
      if (name == "plaintext") {
        out.append(text.substr(i));
        break;
      }
      if (in(kRawText, name) && !foreign()) {
        // The content holds no tags, up to the element's own end tag.
        size_t stop = rawTextEnd(text, i, name);
        out.append(text.substr(i, stop - i));
        i = stop;
      }
    }
    return out;
  }

 private:
  // Text the parser reads character by character, a few hundred instructions each: a run of text
  // between tags is given to it as stand-ins of a few characters (see kStandInStart) for its
  // stretches without character references, carriage returns or NULs (those, and the words they
  // stand in, it reads as they are), and for none of the blanks it starts or ends with; the writer
  // puts the stretches in place of the stand-ins again. The parser builds the same tree of either:
  // characters after the first one that is not blank go where that one goes.
  void appendText(std::string& out, std::string_view run, bool standIns) {
    const std::string_view blanks = " \t\n\f";
    const size_t from = run.find_first_not_of(blanks);
    if (!standIns || foreign() || from == std::string_view::npos || run.size() - from < kShortestStoodIn) {
      out.append(run);
      return;
    }
    const size_t to = run.find_last_not_of(blanks) + 1;
    out.append(run.substr(0, from));
    const std::string_view special("&\r\0", 3);
    size_t at = from;
    while (at < to) {
      size_t stop = std::min(run.find_first_of(special, at), to);
      size_t next = stop;
      if (stop < to) {
        // A reference with the word it stands in; a carriage return or a NUL alone.
        if (run[stop] == '&') {
          while (stop > at && blanks.find(run[stop - 1]) == std::string_view::npos) --stop;
          next = std::min(run.find_first_of(std::string_view(" \t\n\f\r\0", 6), stop + 1), to);
        } else {
          next = stop + 1;
        }
      }
      standIn(out, run.substr(at, stop - at));
      out.append(run.substr(stop, next - stop));
      at = next;
    }
    out.append(run.substr(to));
  }
  void standIn(std::string& out, std::string_view stretch) {
    if (stretch.size() < kShortestStoodIn) {
      out.append(stretch);
      return;
    }
    out += kStandInStart;
    out += std::to_string(runs_.size());
    out += kStandInEnd;
    runs_.push_back(stretch);
  }

  struct Open {
    std::string name;
    int entry = 0;         // the formatting element's entry, 0 for none
    bool scope = false;    // the parser looks for an element in scope no further than this one
    bool special = false;  // an end tag of another name never closes past this one
  };
  struct Entry {
    int id = 0;  // 0: a marker
    std::string name, attributes;
    bool onStack = false;
  };

  std::vector<std::string_view> runs_;
  size_t limit_;
  std::unordered_map<size_t, QuickSVG>* quick_;
  size_t attributesLeft_, elementAttributes_;
  bool cut_ = false;
  std::vector<Open> stack_;
  std::vector<Entry> list_;
  size_t markers_ = 0;  // the markers in `list_`
  std::vector<std::string> dropped_;
  int nextId_ = 1;
  int foreign_ = 0;
  // Open elements by name, found by any string of the name.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> open_;

  bool isOpen(std::string_view name) const {
    auto it = open_.find(name);
    return it != open_.end() && it->second > 0;
  }

  bool foreign() const { return foreign_ > 0; }

  static size_t tagEnd(std::string_view text, size_t at, bool* selfClosing) {
    const size_t n = text.size();
    char last = 0;
    while (at < n && text[at] != '>') {
      if (text[at] == '=') {
        ++at;
        while (at < n && isBlank(text[at])) ++at;
        if (at < n && (text[at] == '"' || text[at] == '\'')) {
          size_t close = text.find(text[at], at + 1);
          if (close == std::string_view::npos) return n;
          at = close + 1;
          last = 0;
          continue;
        }
        continue;
      }
      if (!isBlank(text[at])) last = text[at];
      ++at;
    }
    *selfClosing = last == '/';
    return at < n ? at + 1 : n;
  }

  static size_t rawTextEnd(std::string_view text, size_t at, const std::string& name) {
    for (;;) {
      at = text.find("</", at);
      if (at == std::string_view::npos) return text.size();
      bool same = at + 2 + name.size() <= text.size();
      for (size_t k = 0; same && k < name.size(); ++k)
        same = std::tolower(static_cast<unsigned char>(text[at + 2 + k])) == name[k];
      const size_t after = at + 2 + name.size();
      if (same && (after >= text.size() || isBlank(text[after]) || text[after] == '/' || text[after] == '>')) return at;
      at += 2;
    }
  }

  Entry* entryOf(int id) {
    for (auto it = list_.rbegin(); it != list_.rend(); ++it)
      if (it->id == id) return &*it;
    return nullptr;
  }

  void push(std::string name, int entry = 0) {
    if (name == "svg" || name == "math") ++foreign_;
    const bool scope = in(kScope, name), special = in(kSpecial, name);
    ++open_[name];
    stack_.push_back(Open{std::move(name), entry, scope, special});
  }

  void pop() {
    Open top = std::move(stack_.back());
    stack_.pop_back();
    --open_[top.name];
    if (top.name == "svg" || top.name == "math") --foreign_;
    if (top.entry)
      if (Entry* e = entryOf(top.entry)) e->onStack = false;
    if (in(kMarkers, top.name)) clearToMarker();
  }

  void popThrough(size_t index) {
    while (stack_.size() > index) pop();
  }

  void clearToMarker() {
    while (!list_.empty()) {
      const bool marker = list_.back().id == 0;
      list_.pop_back();
      if (marker) {
        --markers_;
        break;
      }
    }
  }

  // Where the entries after the last marker start (0 without one).
  size_t lastMarker() const {
    if (markers_ == 0) return 0;
    for (size_t k = list_.size(); k > 0; --k)
      if (list_[k - 1].id == 0) return k;
    return 0;
  }

  // The formatting elements the parser opens again before text and most start tags.
  void reconstruct() {
    for (size_t k = lastMarker(); k < list_.size(); ++k)
      if (!list_[k].onStack) {
        list_[k].onStack = true;
        push(list_[k].name, list_[k].id);
      }
  }

  // The index of the open element of the name, if the parser finds it in scope.
  std::optional<size_t> inScope(std::string_view name, std::string_view extra = {},
                                std::string_view extra2 = {}) const {
    if (!isOpen(name)) return std::nullopt;
    for (size_t k = stack_.size(); k > 0; --k) {
      const Open& open = stack_[k - 1];
      if (open.name == name) return k - 1;
      if (open.scope || (!extra.empty() && (open.name == extra || open.name == extra2))) return std::nullopt;
    }
    return std::nullopt;
  }

  void closeP() {
    if (auto p = inScope("p", "button")) popThrough(*p);
  }

  void characters(std::string_view text) {
    if (text.empty()) return;
    const std::string_view current = stack_.empty() ? std::string_view() : std::string_view(stack_.back().name);
    if (current == "table" || current == "tbody" || current == "thead" || current == "tfoot" || current == "tr") {
      if (std::all_of(text.begin(), text.end(), isBlank)) return;
    }
    reconstruct();
  }

  bool startTag(const std::string& name, std::string_view attributes, bool selfClosing) {
    if (name == "html" || name == "head" || name == "body") return true;
    if (in(kVoid, name)) {
      if (!foreign()) reconstruct();
      return true;
    }
    if (foreign() && selfClosing) return true;
    const bool raw = in(kRawText, name);
    if (!raw && stack_.size() >= limit_) {
      dropped_.push_back(name);
      return false;
    }
    if (raw) return true;  // opened and closed at its own end tag: it never holds another element
    if (foreign()) {
      push(name);
      return true;
    }
    if (in(kClosesP, name)) closeP();
    if (name == "li" || name == "dd" || name == "dt") {
      for (size_t k = stack_.size(); k > 0; --k) {
        const std::string& open = stack_[k - 1].name;
        if (open == name || (name != "li" && (open == "dd" || open == "dt"))) {
          popThrough(k - 1);
          break;
        }
        if (stack_[k - 1].special && open != "address" && open != "div" && open != "p") break;
      }
    } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6' && !stack_.empty() &&
               stack_.back().name.size() == 2 && stack_.back().name[0] == 'h' && std::isdigit(stack_.back().name[1])) {
      pop();
    } else if (name == "td" || name == "th" || name == "tr" || name == "tbody" || name == "thead" || name == "tfoot" ||
               name == "caption" || name == "colgroup") {
      closeTableParts(name);
    } else if (name == "option" || name == "optgroup") {
      if (!stack_.empty() && stack_.back().name == "option") pop();
    }
    if (name == "a" || name == "nobr") {
      for (size_t k = list_.size(), from = lastMarker(); k > from; --k)
        if (list_[k - 1].name == name) {
          endFormatting(name);
          break;
        }
    }
    // The sections and rows the parser makes round rows and cells put straight into a table.
    const std::string_view top = stack_.empty() ? std::string_view() : std::string_view(stack_.back().name);
    const bool inTable = top == "table", inSection = top == "tbody" || top == "thead" || top == "tfoot";
    if ((name == "tr" || name == "td" || name == "th") && inTable) push("tbody");
    if ((name == "td" || name == "th") && (inTable || inSection)) push("tr");
    const bool block = in(kClosesP, name) || in(kMarkers, name) || name == "tr" || name == "tbody" || name == "thead" ||
                       name == "tfoot" || name == "colgroup" || name == "select";
    if (!block) reconstruct();
    if (in(kFormatting, name)) {
      // At most three entries of the same element and attributes after the last marker.
      std::string attrs(attributes);
      int same = 0;
      size_t earliest = 0;
      for (size_t k = list_.size(), from = lastMarker(); k > from; --k)
        if (list_[k - 1].name == name && list_[k - 1].attributes == attrs) {
          ++same;
          earliest = k - 1;
        }
      if (same >= 3) {
        const int id = list_[earliest].id;
        for (auto& open : stack_)
          if (open.entry == id) open.entry = 0;
        list_.erase(list_.begin() + long(earliest));
      }
      const int id = nextId_++;
      list_.push_back(Entry{id, name, attrs, true});
      push(name, id);
      return true;
    }
    push(name);
    if (in(kMarkers, name)) {
      list_.push_back(Entry{});
      ++markers_;
    }
    return true;
  }

  void closeTableParts(const std::string& name) {
    for (size_t k = stack_.size(); k > 0; --k) {
      const std::string& open = stack_[k - 1].name;
      if (open == "table" || open == "html" || open == "template") return;
      const bool cell = open == "td" || open == "th";
      const bool row = open == "tr";
      const bool section = open == "tbody" || open == "thead" || open == "tfoot";
      if ((name == "td" || name == "th") && (cell || row || section)) {
        if (cell) popThrough(k - 1);
        return;
      }
      if (name == "tr" && (cell || row || section)) {
        if (cell || row) popThrough(k - 1);
        if (row) return;
        continue;
      }
      if (cell || row || section || open == "caption" || open == "colgroup") {
        popThrough(k - 1);
        continue;
      }
    }
  }

  // The adoption agency, as far as depth goes.
  void endFormatting(const std::string& name) {
    size_t entry = 0;
    bool found = false;
    for (size_t k = list_.size(), from = lastMarker(); k > from; --k)
      if (list_[k - 1].name == name) {
        entry = k - 1;
        found = true;
        break;
      }
    if (!found) {
      otherEnd(name);
      return;
    }
    const int id = list_[entry].id;
    size_t at = stack_.size();
    for (size_t k = stack_.size(); k > 0; --k)
      if (stack_[k - 1].entry == id) {
        at = k - 1;
        break;
      }
    if (at == stack_.size()) {
      list_.erase(list_.begin() + long(entry));
      return;
    }
    if (!inScope(name)) return;
    bool furthestBlock = false;
    for (size_t k = at + 1; k < stack_.size(); ++k) furthestBlock = furthestBlock || stack_[k].special;
    if (!furthestBlock) {
      popThrough(at);
      for (size_t k = list_.size(); k > 0; --k)
        if (list_[k - 1].id == id) {
          list_.erase(list_.begin() + long(k - 1));
          break;
        }
      return;
    }
    // The element leaves the stack and a copy of it opens under the furthest block.
    stack_.erase(stack_.begin() + long(at));
    stack_.push_back(Open{name, id, false, false});  // the count of open elements of the name is unchanged
  }

  void otherEnd(const std::string& name) {
    if (!isOpen(name)) return;
    for (size_t k = stack_.size(); k > 0; --k) {
      const Open& open = stack_[k - 1];
      if (open.name == name) {
        popThrough(k - 1);
        return;
      }
      if (open.special) return;
    }
  }

  bool endTag(const std::string& name) {
    if (!dropped_.empty() && dropped_.back() == name) {
      dropped_.pop_back();
      return false;
    }
    if (foreign()) {
      for (size_t k = stack_.size(); k > 0; --k) {
        const std::string& open = stack_[k - 1].name;
        if (open == name) {
          popThrough(k - 1);
          return true;
        }
        if (open == "svg" || open == "math") break;
      }
    }
    if (name == "br" || name == "html" || name == "head") return true;
    if (name == "p") {
      closeP();
    } else if (in(kFormatting, name)) {
      endFormatting(name);
    } else if (in(kSpecial, name)) {
      auto k = name == "li" ? inScope(name, "ol", "ul") : inScope(name);
      if (k) popThrough(*k);
    } else {
      otherEnd(name);
    }
    return true;
  }
};

// Writes the parser's tree back as markup.
class Writer {
 public:
  // `quick`: the inline pictures read before the parser, by where their start tags are in `text`
  // (which the parser read).
  Writer(PageMarkup& page, int limit, size_t budget, size_t elementCost, bool asTree, double scale,
         const std::unordered_map<size_t, QuickSVG>& quick = {}, std::string_view text = {},
         const std::vector<std::string_view>* runs = nullptr)
      : runs_(runs),
        page_(page),
        limit_(limit),
        budget_(budget),
        elementCost_(elementCost),
        scale_(scale),
        quick_(quick),
        text_(text),
        asTree_(asTree) {}

  // Whether each picture read before the parser was written as the parser's reading of it would
  // be (else the page is to be read by the parser alone).
  bool wroteQuickPictures() const { return !quickFailed_ && quickTaken_ == quick_.size(); }

  void document(const GumboDocument& doc) {
    page_.quirks = doc.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS;
    if (asTree_) {
      page_.direct = true;
    } else if (doc.doc_type_quirks_mode == GUMBO_DOCTYPE_NO_QUIRKS) {
      out() += "<!DOCTYPE html>";
    } else if (doc.doc_type_quirks_mode == GUMBO_DOCTYPE_LIMITED_QUIRKS) {
      out() += R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "about:legacy-compat">)";
    }
    for (unsigned i = 0; i < doc.children.length; ++i) tree(static_cast<const GumboNode*>(doc.children.data[i]));
    // The style elements' sheets, once every element is known, keep what the page can match.
    if (styles_.empty()) return;
    auto kept = [&](size_t k, std::string sheet) -> std::string {
      if (const size_t ref = styleReferences_[k]; ref < page_.sheetReferences.size())
        page_.sheetReferences[ref].value = sheet;
      return sheet;
    };
    if (asTree_) {
      for (size_t k = 0; k < styles_.size(); ++k) {
        auto& text = page_.tree[styles_[k].first].value;
        text = kept(k, styleSheet(k, text));
      }
      return;
    }
    std::string html;
    html.reserve(out().size());
    size_t at = 0;
    for (size_t k = 0; k < styles_.size(); ++k) {
      const auto [from, to] = styles_[k];
      html.append(out(), at, from - at);
      html += kept(k, styleSheet(k, std::string_view(out()).substr(from, to - from)));
      at = to;
    }
    html.append(out(), at, std::string::npos);
    out() = std::move(html);
  }

 private:
  const std::vector<std::string_view>* runs_;  // the runs of text the parser read stand-ins for
  PageMarkup& page_;
  int limit_;
  size_t budget_;
  size_t elementCost_;
  double scale_;
  const std::unordered_map<size_t, QuickSVG>& quick_;
  std::string_view text_;
  size_t quickTaken_ = 0;
  bool quickFailed_ = false;
  bool stopped_ = false;  // the budget was passed: nothing more is written
  bool noticed_ = false;
  size_t nodes_ = 0;
  // Where the style elements' texts are in the markup (from, to), or in the tree (at, 0), and the
  // sheet reference of each.
  std::vector<std::pair<size_t, size_t>> styles_;
  std::vector<size_t> styleReferences_;
  std::vector<std::optional<std::string>> styleMedia_;  // of each style element that has the attribute
  size_t openStyle_ = SIZE_MAX;
  std::optional<std::string> openStyleMedia_;
  bool asTree_ = false;
  std::vector<std::string> open_;  // the elements of the tree open, outermost first
  // How many of the elements open have each name `openWithin` looks for (kWatched).
  std::array<int, 9> watched_{};
  static constexpr std::string_view kWatched[] = {"p", "li", "dd", "dt", "a", "nobr", "button", "form", "select"};

  std::string& out() { return page_.html; }

  static bool heading(std::string_view name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
  }

  static int watchedIndex(std::string_view name) {
    for (size_t k = 0; k < std::size(kWatched); ++k)
      if (kWatched[k] == name) return int(k);
    return -1;
  }

  void opened(const std::string& name) {
    open_.push_back(name);
    if (const int k = watchedIndex(name); k >= 0) ++watched_[size_t(k)];
  }

  // Whether the elements open, from the innermost out to the first of `stops` (or to the first
  // special element, with `special`), hold one named `name`.
  bool openWithin(std::string_view name, const Names& stops, bool special = false,
                  std::initializer_list<std::string_view> passed = {}) const {
    if (const int k = watchedIndex(name); k >= 0 && watched_[size_t(k)] == 0) return false;
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      if (*it == name) return true;
      if (in(stops, *it)) return false;
      if (special && in(kSpecial, *it) && std::find(passed.begin(), passed.end(), *it) == passed.end()) return false;
    }
    return false;
  }

  // Whether a reader of the markup would not open `name` inside the elements open, as the tree
  // has it: it closes some of them first, or puts the element elsewhere. Where the parser's tree
  // itself has it so, the markup's reader keeps it too; an element left out with its tags (an
  // anchor round blocks) can bring two such elements together.
  bool partedOnReading(const std::string& name) const {
    static const Names kNone;
    static const Names kButtonScope = [] {
      auto s = kScope;
      s.insert("button");
      return s;
    }();
    static const Names kHeadOnly = {"base",     "basefont", "bgsound", "link",   "meta",    "title",
                                    "noscript", "noframes", "style",   "script", "template"};
    if (name == "math" || name == "template" || name == "frameset" || name == "html" || name == "head" ||
        name == "body")
      return !(name == "html" && open_.empty()) && !((name == "head" || name == "body") && open_.size() == 1);
    if (open_.empty()) return true;
    const std::string& parent = open_.back();
    if (parent == "html") return true;
    if (parent == "head") return !in(kHeadOnly, name);
    static const Names kInTable = {"caption", "colgroup", "tbody", "thead", "tfoot", "script", "style"};
    static const Names kInSection = {"tr", "script", "style"};
    static const Names kInRow = {"td", "th", "script", "style"};
    static const Names kInSelect = {"option", "optgroup", "script"};
    if (parent == "table") return !in(kInTable, name);
    if (parent == "tbody" || parent == "thead" || parent == "tfoot") return !in(kInSection, name);
    if (parent == "tr") return !in(kInRow, name);
    if (parent == "colgroup") return name != "col";
    if (parent == "select") return !in(kInSelect, name);
    if (heading(name) && heading(parent)) return true;
    if ((name == "option" || name == "optgroup") && parent == "option") return true;
    if (in(kClosesP, name) && openWithin("p", kButtonScope)) return true;
    if (name == "li" && openWithin("li", kNone, true, {"address", "div", "p"})) return true;
    if ((name == "dd" || name == "dt") && (openWithin("dd", kNone, true, {"address", "div", "p"}) ||
                                           openWithin("dt", kNone, true, {"address", "div", "p"})))
      return true;
    if ((name == "a" || name == "nobr") && openWithin(name, kMarkers)) return true;
    if (name == "button" && openWithin("button", kScope)) return true;
    if (name == "form" || name == "select") return openWithin(name, kNone);
    return false;
  }

  void startNode(const std::string& name, const GumboElement& e) {
    if (page_.direct && partedOnReading(name)) page_.direct = false;
    PageNode node{PageNode::kStart, name, {}};
    for (unsigned i = 0; i < e.attributes.length; ++i) {
      const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
      if (!validAttributeName(a->name)) continue;
      const char* value = a->value ? a->value : "";
      node.attributes[a->name] = a->attr_namespace == GUMBO_ATTR_NAMESPACE_NONE && std::strcmp(a->name, "style") == 0
                                     ? exLengthsAsEm(value, textXHeightPerEm())
                                 : sheetMedia(e, *a) ? mediaQueriesForEngine(value, scale_)
                                                     : std::string(value);
    }
    page_.tree.push_back(std::move(node));
    opened(name);
  }

  void endNode() {
    page_.tree.push_back(PageNode{PageNode::kEnd, {}, {}});
    if (!open_.empty()) {
      if (const int k = watchedIndex(open_.back()); k >= 0) --watched_[size_t(k)];
      open_.pop_back();
    }
  }

  void textNode(std::string_view text, bool style) {
    if (text.empty()) return;
    // Text a reader of the markup would put elsewhere.
    static const Names kNoText = {"", "html", "head", "table", "tbody", "thead", "tfoot", "tr"};
    const std::string_view parent = open_.empty() ? std::string_view() : std::string_view(open_.back());
    if (in(kNoText, parent) && !std::all_of(text.begin(), text.end(), isBlank)) page_.direct = false;
    auto& tree = page_.tree;
    if (!tree.empty() && tree.back().kind == PageNode::kText) {
      tree.back().value += text;
      return;
    }
    if (style) {
      styles_.emplace_back(tree.size(), 0);
      styleText();
    }
    tree.push_back(PageNode{PageNode::kText, std::string(text), {}});
  }

  static bool holdsBlocks(const GumboElement& e) {
    for (unsigned i = 0; i < e.children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(e.children.data[i]);
      if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag_namespace == GUMBO_NAMESPACE_HTML &&
          in(kClosesP, gumbo_normalized_tagname(child->v.element.tag)))
        return true;
    }
    return false;
  }

  static std::string_view attributeValue(const GumboElement& e, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&e.attributes, name);
    return a && a->value ? std::string_view(a->value) : std::string_view();
  }

  static std::string elementName(const GumboElement& e) {
    std::string name;
    GumboStringPiece original = e.original_tag;
    if (e.tag_namespace == GUMBO_NAMESPACE_SVG && original.data && original.length) {
      gumbo_tag_from_original_text(&original);
      if (const char* svg = gumbo_normalize_svg_tagname(&original)) return svg;
    }
    if (e.tag != GUMBO_TAG_UNKNOWN) {
      name = gumbo_normalized_tagname(e.tag);
    } else if (original.data && original.length) {
      if (original.data == e.original_tag.data) gumbo_tag_from_original_text(&original);
      name.assign(original.data, original.length);
      for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return {};
    for (char ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_' && ch != '.' && ch != ':') return {};
    return name;
  }

  // Whether the attribute is the media queries of a style sheet (of <style> or <link>), which the
  // engine reads as the sheets' own (mediaQueriesForEngine).
  static bool sheetMedia(const GumboElement& e, const GumboAttribute& a) {
    return e.tag_namespace == GUMBO_NAMESPACE_HTML && (e.tag == GUMBO_TAG_STYLE || e.tag == GUMBO_TAG_LINK) &&
           a.attr_namespace == GUMBO_ATTR_NAMESPACE_NONE && std::strcmp(a.name, "media") == 0;
  }

  static bool validAttributeName(const char* name) {
    if (!name || !*name) return false;
    for (const char* p = name; *p; ++p)
      if (isBlank(*p) || *p == '"' || *p == '\'' || *p == '>' || *p == '/' || *p == '=' || *p == '<' ||
          static_cast<unsigned char>(*p) < 0x20)
        return false;
    return true;
  }

  static std::string attributeName(const GumboAttribute& a) {
    switch (a.attr_namespace) {
      case GUMBO_ATTR_NAMESPACE_XLINK:
        return std::string("xlink:") + a.name;
      case GUMBO_ATTR_NAMESPACE_XML:
        return std::string("xml:") + a.name;
      case GUMBO_ATTR_NAMESPACE_XMLNS:
        return std::strcmp(a.name, "xmlns") == 0 ? "xmlns" : std::string("xmlns:") + a.name;
      default:
        return a.name;
    }
  }

  static void escaped(std::string& to, const char* text, bool attribute) {
    for (const char* p = text; *p; ++p) appendEscaped(to, *p, attribute);
  }

  void attributes(std::string& to, const GumboElement& e, bool xml) {
    for (unsigned i = 0; i < e.attributes.length; ++i) {
      const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
      if (!validAttributeName(a->name)) continue;
      std::string name = attributeName(*a);
      if (xml && !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) continue;
      to += ' ';
      to += name;
      to += "=\"";
      if (!xml && name == "style" && a->value) {
        escaped(to, exLengthsAsEm(a->value, textXHeightPerEm()).c_str(), true);
      } else if (!xml && sheetMedia(e, *a)) {
        escaped(to, mediaQueriesForEngine(a->value ? a->value : "", scale_).c_str(), true);
      } else {
        escaped(to, a->value ? a->value : "", true);
      }
      to += '"';
    }
  }

  // The number of elements the engine makes of a text: one a word and one a run of blanks, and one
  // a character of CJK text (U+2E80 on), where a line may break between any two.
  static size_t pieces(const char* text) { return piecesOf(text, SIZE_MAX).first; }

  // The length of the text's first `count` such pieces.
  static size_t prefixOf(const char* text, size_t count) { return piecesOf(text, count).second; }

  // The pieces of the text up to `most` of them, and the length they take.
  static std::pair<size_t, size_t> piecesOf(const char* text, size_t most) {
    size_t n = 0, at = 0;
    int kind = -1;  // of the piece under way: a blank run, a word, a CJK character
    for (; text[at]; ++at) {
      const auto c = static_cast<unsigned char>(text[at]);
      if ((c & 0xC0) == 0x80) continue;  // inside a character
      // U+2E80 is E2 BA 80; the text ends in a NUL, so the byte after a lead byte may be read.
      const bool wide = (c >= 0xE3 && c <= 0xF4) || (c == 0xE2 && static_cast<unsigned char>(text[at + 1]) >= 0xBA);
      const int k = isBlank(char(c)) ? 0 : wide ? 2 : 1;
      if (k != kind || k == 2) {
        if (n == most) break;
        ++n;
      }
      kind = k;
    }
    return {n, at};
  }

  // Keeps what decides where the page's sheets come from, as the engine reads them: each <base>
  // with an address, each <link> whose rel is "stylesheet" with an address, each <style>.
  void sheetReference(const std::string& name, const GumboElement& e) {
    using Ref = PageSheetReference;
    if (name == "base" && !attributeValue(e, "href").empty()) {
      page_.sheetReferences.push_back(Ref{Ref::kBase, std::string(attributeValue(e, "href"))});
    } else if (name == "link" && attributeValue(e, "rel") == "stylesheet" && !attributeValue(e, "href").empty()) {
      page_.sheetReferences.push_back(Ref{Ref::kLink, std::string(attributeValue(e, "href"))});
    } else if (name == "style") {
      page_.sheetReferences.push_back(Ref{Ref::kStyle, {}});
      openStyle_ = page_.sheetReferences.size() - 1;
      const GumboAttribute* media = gumbo_get_attribute(&e.attributes, "media");
      openStyleMedia_ = media && media->value ? std::optional<std::string>(media->value) : std::nullopt;
    }
  }

  // The style element whose text was just kept is the one open.
  void styleText() {
    styleReferences_.push_back(openStyle_);
    styleMedia_.push_back(std::move(openStyleMedia_));
    openStyle_ = SIZE_MAX;
    openStyleMedia_.reset();
  }

  // A style element's sheet as the page can match it. The engine does not read a style element's
  // media attribute: its sheet stands in an @media block of the attribute's queries instead.
  std::string styleSheet(size_t k, std::string_view text) const {
    if (!styleMedia_[k]) return styleSheetForPage(text, page_.names, scale_);
    std::string inMedia = "@media " + *styleMedia_[k] + "{";
    inMedia.append(text);
    inMedia += "\n}";
    return styleSheetForPage(inMedia, page_.names, scale_);
  }

  // The notice a cut page ends with, in an element of ours that the page's rules hardly reach.
  void cutNotice() {
    noticed_ = true;
    static constexpr const char* kStyle =
        "display: block; clear: both; position: static; float: none; visibility: visible; margin: 16px 0 8px; "
        "padding: 8px; border: 0; border-top: 1px solid #cccccc; background: #ffffff; color: #666666; "
        "font: 14px sans-serif; text-align: center; white-space: normal";
    page_.names.add("lq-cut", "", "");
    if (asTree_) {
      page_.tree.push_back(PageNode{PageNode::kStart, "lq-cut", {{"style", kStyle}}});
      page_.tree.push_back(PageNode{PageNode::kText, std::string(kPageCutNotice), {}});
      page_.tree.push_back(PageNode{PageNode::kEnd, {}, {}});
      return;
    }
    out() += "<lq-cut style=\"";
    out() += kStyle;
    out() += "\">";
    out() += kPageCutNotice;
    out() += "</lq-cut>";
  }

  bool spend(size_t n) {
    nodes_ += n;
    if (nodes_ <= budget_) return true;
    stopped_ = page_.truncated = true;
    return false;
  }

  struct Frame {
    const GumboNode* node;
    unsigned next = 0;
    std::string close;  // the end tag to write after the children ("" when none)
    int depth = 0;
    bool raw = false;    // the children are raw text
    bool style = false;  // the children are a style sheet
    bool whole = false;  // the children are a style sheet or a script, kept whole
  };

  void tree(const GumboNode* root) {
    std::vector<Frame> stack;
    auto enter = [&](const GumboNode* node, int parentDepth, bool parentRaw, bool parentStyle, bool parentWhole) {
      if (stopped_) return;
      if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
        const char* text = node->v.text.text;
        if (!text) return;
        std::string whole;
        if (runs_ && !runs_->empty() && std::strstr(text, kStandInStart.data())) {
          whole = withRuns(text, *runs_);
          text = whole.c_str();
        }
        // A script's text or a style sheet is one: the engine makes no words of it.
        if (parentWhole && !spend(1)) return;
        // A text past the budget is cut at the word the budget ends with.
        std::string cut;
        const size_t n = parentWhole ? 0 : pieces(text);
        if (nodes_ + n > budget_) {
          const size_t keep = budget_ > nodes_ ? budget_ - nodes_ : 0;
          cut.assign(text, prefixOf(text, keep));
          text = cut.c_str();
        }
        spend(n);
        if (asTree_) {
          textNode(text, parentStyle);
          return;
        }
        const size_t from = out().size();
        if (parentRaw)
          out() += text;
        else
          escaped(out(), text, false);
        if (parentStyle) {
          styles_.emplace_back(from, out().size());
          styleText();
        }
        return;
      }
      if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return;
      const GumboElement& e = node->v.element;
      const int depth = parentDepth + 1;
      page_.depth = std::max(page_.depth, depth);
      std::string name = elementName(e);
      if (!spend(elementCost_)) return;
      if (e.tag == GUMBO_TAG_SVG && e.tag_namespace == GUMBO_NAMESPACE_SVG) {
        inlineSVG(node, depth);
        return;
      }
      const bool isVoid = in(kVoid, name);
      const bool kept = !name.empty() && (depth <= limit_ || isVoid);
      if (!kept) {
        if (depth > limit_) page_.flattened = true;
        // Past the depth the element's tags are left out; raw text and foreign content with it.
        if (in(kRawText, name) || e.tag_namespace != GUMBO_NAMESPACE_HTML || name == "template") return;
        stack.push_back(Frame{node, 0, "", depth, false});
        return;
      }
      if (name == "plaintext") name = "pre";
      // An anchor without an address round blocks is left out with its tags, its children kept: the
      // parser reopens a page's `<a id="…"/>` round all that follows, and the engine would lay the
      // blocks out as the anchor's inline content, with lines and margins a browser has not.
      if (name == "a" && e.tag_namespace == GUMBO_NAMESPACE_HTML && !gumbo_get_attribute(&e.attributes, "href") &&
          holdsBlocks(e)) {
        stack.push_back(Frame{node, 0, "", depth, false});
        return;
      }
      page_.names.add(name, attributeValue(e, "class"), attributeValue(e, "id"));
      if (e.tag_namespace == GUMBO_NAMESPACE_HTML) sheetReference(name, e);
      if (asTree_) {
        startNode(name, e);
        if (isVoid) {
          endNode();
          return;
        }
      } else {
        out() += '<';
        out() += name;
        attributes(out(), e, false);
        out() += '>';
        // The parser has left out a line end that opened the element's text; the engine's reading
        // leaves out one again: a line end the text starts with is written twice, as the HTML
        // standard writes markup.
        if ((name == "pre" || name == "listing" || name == "textarea") && e.children.length > 0) {
          const auto* first = static_cast<const GumboNode*>(e.children.data[0]);
          if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) && first->v.text.text &&
              first->v.text.text[0] == '\n')
            out() += '\n';
        }
      }
      if (isVoid) return;
      const bool raw =
          e.tag_namespace == GUMBO_NAMESPACE_HTML && in(kRawText, name) && name != "textarea" && name != "title";
      stack.push_back(
          Frame{node, 0, name, depth, raw, raw && name == "style", raw && (name == "style" || name == "script")});
    };
    enter(root, 0, false, false, false);
    while (!stack.empty()) {
      Frame& f = stack.back();
      const GumboVector& children = f.node->v.element.children;
      if (f.next < children.length && !stopped_) {
        const auto* child = static_cast<const GumboNode*>(children.data[f.next++]);
        enter(child, f.depth, f.raw, f.style, f.whole);
        continue;
      }
      if (!f.close.empty()) {
        // A page cut at a budget says so at the end of its body.
        if (page_.truncated && !noticed_ && (f.close == "body" || f.close == "html")) {
          if (f.close == "html") {
            if (asTree_) {
              page_.tree.push_back(PageNode{PageNode::kStart, "body", {}});
            } else {
              out() += "<body>";
            }
          }
          cutNotice();
          if (f.close == "html") {
            if (asTree_) {
              page_.tree.push_back(PageNode{PageNode::kEnd, {}, {}});
            } else {
              out() += "</body>";
            }
          }
        }
        if (asTree_) {
          endNode();
        } else {
          out() += "</";
          out() += f.close;
          out() += '>';
        }
      }
      stack.pop_back();
    }
  }

  // An outermost inline <svg>: its markup as a standalone SVG document, and an <img> in its place
  // with the attributes that size and style it.
  void inlineSVG(const GumboNode* svg, int depth) {
    const QuickSVG* quick = nullptr;
    if (const char* tag = svg->v.element.original_tag.data;
        !quick_.empty() && tag && tag >= text_.data() && tag < text_.data() + text_.size()) {
      if (auto it = quick_.find(size_t(tag - text_.data())); it != quick_.end()) {
        quick = &it->second;
        ++quickTaken_;
      }
    }
    if (depth > limit_) {
      page_.flattened = true;
      return;
    }
    std::string xml;
    std::vector<Frame> stack;
    bool rootDone = false;
    auto enter = [&](const GumboNode* node) {
      if (stopped_) return;
      if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
        if (node->v.text.text) escaped(xml, node->v.text.text, false);
        return;
      }
      if (node->type != GUMBO_NODE_ELEMENT) return;
      if (rootDone && !spend(1)) return;
      const GumboElement& e = node->v.element;
      std::string name = elementName(e);
      if (name.empty()) return;
      xml += '<';
      xml += name;
      attributes(xml, e, true);
      if (!rootDone) {
        std::string tag = xml;
        if (tag.find(" xmlns=") == std::string::npos) xml += R"( xmlns="http://www.w3.org/2000/svg")";
        if (tag.find(" xmlns:xlink=") == std::string::npos) xml += R"( xmlns:xlink="http://www.w3.org/1999/xlink")";
        rootDone = true;
      }
      xml += '>';
      stack.push_back(Frame{node, 0, name, 0, false});
    };
    enter(svg);
    if (quick && !stack.empty()) {
      // Its content: the parser has read only its tags.
      if (nodes_ + quick->elements > budget_ || svg->v.element.children.length > 0) quickFailed_ = true;
      nodes_ += quick->elements;
      xml += quick->xml;
    }
    while (!stack.empty()) {
      Frame& f = stack.back();
      const GumboVector& children = f.node->v.element.children;
      if (f.next < children.length && !stopped_) {
        enter(static_cast<const GumboNode*>(children.data[f.next++]));
        continue;
      }
      xml += "</" + f.close + ">";
      stack.pop_back();
    }
    const GumboElement& e = svg->v.element;
    page_.names.add("img", attributeValue(e, "class"), attributeValue(e, "id"));
    if (asTree_) {
      if (partedOnReading("img")) page_.direct = false;
      PageNode img{PageNode::kStart, "img", {}};
      img.attributes["src"] = std::string(kInlineSVGScheme) + std::to_string(page_.svgs.size());
      for (const char* keep : {"id", "class", "style", "width", "height"})
        if (const GumboAttribute* a = gumbo_get_attribute(&e.attributes, keep))
          img.attributes[keep] = a->value ? a->value : "";
      page_.tree.push_back(std::move(img));
      opened("img");
      endNode();
      page_.svgs.push_back(std::move(xml));
      return;
    }
    out() += "<img src=\"";
    out() += kInlineSVGScheme;
    out() += std::to_string(page_.svgs.size()) + "\"";
    for (const char* keep : {"id", "class", "style", "width", "height"})
      if (const GumboAttribute* a = gumbo_get_attribute(&e.attributes, keep)) {
        out() += ' ';
        out() += keep;
        out() += "=\"";
        escaped(out(), a->value ? a->value : "", true);
        out() += '"';
      }
    out() += '>';
    page_.svgs.push_back(std::move(xml));
  }
};

std::atomic<bool> gQuickSVG{true};

// The parser's memory, taken in large blocks and given back all at once with its tree: it takes and
// gives back a great many small pieces (each token's text, each node's lists), which cost it a
// sixth of its work through malloc and free. A piece given back is used again only when it is the
// last one handed out (the parser's lists grow by taking a larger piece and giving back the one
// before); past `bound` bytes in all, pieces come from malloc and go back to free.
class ParserMemory {
 public:
  explicit ParserMemory(size_t bound) : bound_(bound) {}
  ~ParserMemory() {
    for (char* block : blocks_) std::free(block);
  }
  ParserMemory(const ParserMemory&) = delete;
  ParserMemory& operator=(const ParserMemory&) = delete;

  // Whether every piece came from the blocks (and so the tree need not be given back piece by piece).
  bool allInBlocks() const { return !spilled_; }

  static void* allocate(void* self, size_t size) { return static_cast<ParserMemory*>(self)->take(size); }
  static void deallocate(void* self, void* piece) { static_cast<ParserMemory*>(self)->giveBack(piece); }

 private:
  static constexpr size_t kAlign = alignof(std::max_align_t);

  void* take(size_t size) {
    size = (std::max<size_t>(size, 1) + kAlign - 1) & ~(kAlign - 1);
    if (size > size_t(end_ - next_)) {
      const size_t block = std::max(size, std::min<size_t>(size_t(1) << 23, size_t(64) << 10 << blocks_.size()));
      if (taken_ + block > bound_) {
        spilled_ = true;
        return std::malloc(size);
      }
      char* data = static_cast<char*>(std::malloc(block));
      if (!data) return nullptr;
      blocks_.push_back(data);
      ends_.push_back(data + block);
      taken_ += block;
      next_ = data;
      end_ = data + block;
    }
    last_ = next_;
    next_ += size;
    return last_;
  }

  void giveBack(void* piece) {
    if (!piece) return;
    char* p = static_cast<char*>(piece);
    if (p == last_) {
      next_ = last_;
      last_ = nullptr;
      return;
    }
    if (!spilled_) return;
    for (size_t k = blocks_.size(); k > 0; --k)
      if (p >= blocks_[k - 1] && p < ends_[k - 1]) return;
    std::free(piece);
  }

  size_t bound_;
  std::vector<char*> blocks_, ends_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  char* last_ = nullptr;
  size_t taken_ = 0;
  bool spilled_ = false;
};

// The page, or nothing where a picture read before the parser was not one the parser's tree
// holds as it would have read it.
std::optional<PageMarkup> markupOf(const std::string& text, const PageMarkupOptions& limits, bool quick) {
  const int depthLimit = limits.depthLimit;
  const size_t nodeBudget = limits.nodeBudget;
  const bool tree = limits.tree;
  PageMarkup page;
  // The parser is fed a text whose tags the model keeps within twice the depth, so that its work
  // stays in proportion to the page; its own tree then decides what is left out.
  bool changed = false;
  std::unordered_map<size_t, QuickSVG> pictures;
  NestingGuard guard(size_t(2 * std::max(1, depthLimit)), quick ? &pictures : nullptr, limits.attributeBudget,
                     limits.elementAttributes);
  std::string bounded = guard.bound(text, &changed);
  ParserMemory memory(16 * bounded.size() + (size_t(8) << 20));
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // each recorded error copies the stack of open elements
  options.allocator = &ParserMemory::allocate;
  options.deallocator = &ParserMemory::deallocate;
  options.userdata = &memory;
  GumboOutput* parsed = gumbo_parse_with_options(&options, bounded.data(), bounded.size());
  // The tree is given back with the blocks, unless pieces of it came from malloc.
  struct Release {
    GumboOptions* options;
    ParserMemory* memory;
    GumboOutput* output;
    ~Release() {
      if (output && !memory->allInBlocks()) gumbo_destroy_output(options, output);
    }
  } release{&options, &memory, parsed};
  if (!parsed) return page;
  GumboOutput* output = parsed;
  auto write = [&](bool asTree) {
    page.truncated = guard.cut();
    Writer writer(page, depthLimit, nodeBudget, limits.elementCost, asTree, limits.scale, pictures, bounded,
                  &guard.runs());
    writer.document(output->document->v.document);
    page.flattened = page.flattened || changed;
    return writer.wroteQuickPictures();
  };
  if (!write(tree)) return std::nullopt;
  if (tree && (page.flattened || !page.direct)) {
    // Its markup, for the engine's own reader.
    page = PageMarkup();
    if (!write(false)) return std::nullopt;
  }
  return page;
}

}  // namespace

void setQuickInlineSVG(bool on) {
  gQuickSVG = on;
}

PageMarkup pageMarkup(const std::string& text, const PageMarkupOptions& options) {
  if (gQuickSVG)
    if (auto page = markupOf(text, options, true)) return std::move(*page);
  return *markupOf(text, options, false);
}

PageMarkup pageMarkup(const std::string& text, int depthLimit, size_t nodeBudget, bool tree) {
  PageMarkupOptions options;
  options.depthLimit = depthLimit;
  options.nodeBudget = nodeBudget;
  options.tree = tree;
  return pageMarkup(text, options);
}

}  // namespace kit
