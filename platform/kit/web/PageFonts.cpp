// Fonts and text: the faces of a page's families, their measures, words and lines.
#include "kit/web/PageContainer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kit {
namespace {

// The longest word given to the engine whole, in bytes.
constexpr size_t kLongestWord = 1000;

// The faces a CSS family list is drawn with: the first generic family of the list, or the first
// installed family it names, as pango families. Each Latin face is followed by the CJK face of its
// kind, which draws what the Latin face lacks: Latin letters and punctuation ("’", "·") keep the
// Latin face, Chinese takes the CJK one. On a Chinese page the generic sans-serif and serif
// families are the CJK faces, Latin letters included, as a browser takes them for the page's
// language; Latin punctuation keeps the Latin face there too (`latinPunctuation`). The faces are
// pinned, as the application's own are.
constexpr const char* kSansFaces = "DejaVu Sans,Noto Sans CJK SC";
constexpr const char* kSerifFaces = "DejaVu Serif,Noto Serif CJK SC";
constexpr const char* kChineseSansFaces = "Noto Sans CJK SC,DejaVu Sans";
constexpr const char* kChineseSerifFaces = "Noto Serif CJK SC,DejaVu Serif";
constexpr const char* kMonospaceFaces = "DejaVu Sans Mono,Noto Sans Mono CJK SC";

// The Latin face that draws Latin punctuation in text of a CJK face, or nullptr.
const char* latinFaceFor(const std::string& faces) {
  if (faces == kChineseSansFaces) return "DejaVu Sans";
  if (faces == kChineseSerifFaces) return "DejaVu Serif";
  return nullptr;
}

// Whether a character is punctuation a CJK face draws full-width and a Latin face narrow: the
// middle dot and the general punctuation block (dashes, quotes, bullets, the ellipsis).
bool latinPunctuation(gunichar c) {
  return c == 0x00B7 || (c >= 0x2010 && c <= 0x2027);
}

// The installed families by their lower-cased names, each with whether it is monospace.
const std::map<std::string, bool>& installedFamilies(PangoContext* pango) {
  thread_local std::map<std::string, bool> names = [pango] {
    std::map<std::string, bool> found;
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(pango_context_get_font_map(pango), &families, &n);
    for (int i = 0; i < n; ++i) {
      gchar* name = g_ascii_strdown(pango_font_family_get_name(families[i]), -1);
      found.emplace(name, pango_font_family_is_monospace(families[i]) != FALSE);
      g_free(name);
    }
    g_free(families);
    return found;
  }();
  return names;
}

}  // namespace

std::string pageFamilies(const char* cssFamilies, PangoContext* pango, bool chinesePage) {
  const char* sans = chinesePage ? kChineseSansFaces : kSansFaces;
  const char* serif = chinesePage ? kChineseSerifFaces : kSerifFaces;
  std::string_view list = cssFamilies ? cssFamilies : "";
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string name(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '"' || c == '\''; }), name.end());
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.erase(0, 1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "monospace" || name == "ui-monospace") return kMonospaceFaces;
    if (name == "serif" || name == "ui-serif") return serif;
    if (name == "sans-serif" || name == "system-ui" || name == "ui-sans-serif") return sans;
    if (!name.empty() && installedFamilies(pango).count(name)) return name + ",Noto Sans CJK SC";
  }
  return sans;
}

namespace {

// Whether the faces `pageFamilies` chose are led by a monospace face.
bool monospaceFaces(const std::string& faces, PangoContext* pango) {
  if (faces == kMonospaceFaces) return true;
  std::string first = faces.substr(0, faces.find(','));
  std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto& installed = installedFamilies(pango);
  auto it = installed.find(first);
  return it != installed.end() && it->second;
}

// Font metrics of a description for a language's text, measured once per thread (measuring lays
// out a sample of the language). For Latin text they are the Latin face's, as a browser's normal
// line height is; for Chinese text they take in the CJK face too, whose lines are taller.
std::pair<int, int> ascentAndDescent(PangoContext* pango, const PangoFontDescription* description,
                                     PangoLanguage* language) {
  thread_local std::map<std::string, std::pair<int, int>> measured;
  char* name = pango_font_description_to_string(description);
  auto [it, added] = measured.try_emplace(std::string(name) + "|" + pango_language_to_string(language));
  g_free(name);
  if (added) {
    PangoFontMetrics* m = pango_context_get_metrics(pango, description, language);
    it->second = {int(std::lround(pango_font_metrics_get_ascent(m) / double(PANGO_SCALE))),
                  int(std::lround(pango_font_metrics_get_descent(m) / double(PANGO_SCALE)))};
    pango_font_metrics_unref(m);
  }
  return it->second;
}

// The widths of words measured in a face at a size, kept for the thread's pages (as a browser
// keeps its shaped words): pages of one site use the same faces and words. A face's words are
// forgotten once it has 50,000.
std::unordered_map<std::string, int>& measuredWords(const PangoFontDescription* description) {
  thread_local std::map<std::string, std::unordered_map<std::string, int>> words;
  char* name = pango_font_description_to_string(description);
  auto& measured = words[name];
  g_free(name);
  return measured;
}

}  // namespace

// Whether the page has CJK text: characters from U+3000 to U+9FFF (three bytes in UTF-8 led by
// 0xE3 to 0xE9), or full-width forms (led by 0xEF 0xBC or 0xEF 0xBD).
bool hasCJKText(std::string_view html) {
  for (size_t i = 0; i + 2 < html.size(); ++i) {
    const auto c = static_cast<unsigned char>(html[i]), next = static_cast<unsigned char>(html[i + 1]);
    if ((c >= 0xE3 && c <= 0xE9) || (c == 0xEF && (next == 0xBC || next == 0xBD))) return true;
  }
  return false;
}

namespace {

// Whether a line breaks in the text only at its blanks (and after a hyphen between letters): text
// of ASCII, and of Latin letters (U+00C0 to U+024F but × and ÷), non-breaking spaces and the curly
// quotes each between letters, digits, blanks and one another, where no line breaks (pango's
// breaks of other text are asked for; it takes tens of times longer).
bool breaksAtSpaceOnly(std::string_view text) {
  // Whether the ASCII character beside such a character may stand there: a letter, a digit or a
  // blank (a line may break after a hyphen or a slash before it, for one).
  auto besideLatin = [&](size_t at) {
    if (at >= text.size()) return true;
    const auto c = static_cast<unsigned char>(text[at]);
    return c >= 0x80 || std::isalnum(c) || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
  };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) return false;
    const auto d = static_cast<unsigned char>(text[i + 1]);
    if ((d & 0xC0) != 0x80) return false;
    if (c >= 0xC2 && c <= 0xC9) {  // U+0080 to U+027F
      const unsigned code = ((c & 0x1Fu) << 6) | (d & 0x3Fu);
      if (!(code == 0xA0 || (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7))) return false;
      if ((i > 0 && !besideLatin(i - 1)) || !besideLatin(i + 2)) return false;
      i += 2;
      continue;
    }
    // ‘ ’ “ ”: E2 80 98, 99, 9C, 9D.
    if (c == 0xE2 && d == 0x80 && i + 2 < text.size()) {
      const auto e = static_cast<unsigned char>(text[i + 2]);
      if (e == 0x98 || e == 0x99 || e == 0x9C || e == 0x9D) {
        if ((i > 0 && !besideLatin(i - 1)) || !besideLatin(i + 3)) return false;
        i += 3;
        continue;
      }
    }
    return false;
  }
  return true;
}

}  // namespace

PangoLayout* PageContainer::layoutFor(const char* text, const PageFont& f) const {
  PangoLayout* l = pango_layout_new(pango);
  pango_layout_set_font_description(l, f.description);
  pango_layout_set_text(l, text, -1);
  if (f.latinFace && g_utf8_validate(text, -1, nullptr)) {
    PangoAttrList* attrs = nullptr;
    for (const char* p = text; *p; p = g_utf8_next_char(p)) {
      if (!latinPunctuation(g_utf8_get_char(p))) continue;
      if (!attrs) attrs = pango_attr_list_new();
      PangoAttribute* face = pango_attr_family_new(f.latinFace);
      face->start_index = guint(p - text);
      face->end_index = guint(g_utf8_next_char(p) - text);
      pango_attr_list_insert(attrs, face);
    }
    if (attrs) {
      pango_layout_set_attributes(l, attrs);
      pango_attr_list_unref(attrs);
    }
  }
  return l;
}

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
  auto* f = new PageFont;
  f->description = pango_font_description_new();
  const std::string faces = pageFamilies(faceName, pango, chinesePage);
  pango_font_description_set_family(f->description, faces.c_str());
  f->latinFace = latinFaceFor(faces);
  pango_font_description_set_weight(f->description, weight >= 600 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(f->description,
                                   italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(f->description, std::clamp(size, 1, 2000) * double(PANGO_SCALE));
  f->decoration = decoration;
  f->widths = &measuredWords(f->description);
  // A browser sets a line's normal height by the first face of the family: on a Chinese page the
  // generic sans-serif and serif faces are CJK faces, the monospace one stays a Latin face, as does
  // a monospace family the page names (code is mostly Latin).
  auto [ascent, descent] = ascentAndDescent(
      pango, f->description, monospaceFaces(faces, pango) ? pango_language_from_string("en") : metricsLanguage);
  f->ascent = ascent;
  f->height = ascent + descent;
  if (fm) {
    fm->ascent = f->ascent;
    fm->descent = descent;
    fm->height = f->height;
    fm->x_height = std::max(1, int(std::lround(f->ascent * 0.55)));
    fm->draw_spaces = decoration != 0;
  }
  return reinterpret_cast<litehtml::uint_ptr>(f);
}

void PageContainer::split_text(const char* text, const std::function<void(const char*)>& on_word,
                               const std::function<void(const char*)>& on_space) {
  if (!text) return;
  const std::string_view all(text);
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  // A run of spaces is one blank to the engine (one element, not one a space): collapsed it is
  // one space, kept (pre) it measures as the run. Tabs and line ends stay single: the engine
  // expands a tab and breaks a kept line at a line end.
  std::string word, gap;
  // A word longer than kLongestWord bytes (no page's text has such words; measuring one takes
  // memory in proportion to it) is given in pieces of at most that many, where a line may break.
  auto endWord = [&] {
    for (size_t from = 0; from < word.size();) {
      size_t to = std::min(word.size(), from + kLongestWord);
      while (to < word.size() && to > from + 1 && (static_cast<unsigned char>(word[to]) & 0xC0) == 0x80) --to;
      if (from == 0 && to == word.size()) {
        on_word(word.c_str());
        break;
      }
      on_word(word.substr(from, to - from).c_str());
      from = to;
    }
    word.clear();
  };
  auto endGap = [&] {
    if (!gap.empty()) on_space(gap.c_str());
    gap.clear();
  };
  auto space = [&](char c) {
    endWord();
    if (c == ' ') {
      gap += c;
      return;
    }
    endGap();
    const char s[2] = {c, 0};
    on_space(s);
  };
  // A line may also break after a hyphen between a word and a letter ("well-|known").
  auto breaksAfterHyphen = [&](size_t i) {
    return all[i] == '-' && i > 0 && std::isalnum(static_cast<unsigned char>(all[i - 1])) && i + 1 < all.size() &&
           std::isalpha(static_cast<unsigned char>(all[i + 1]));
  };
  if (breaksAtSpaceOnly(all) || !g_utf8_validate(text, gssize(all.size()), nullptr)) {
    // Word by word: a word ends at a blank, or after a hyphen between letters.
    for (size_t i = 0; i < all.size();) {
      if (blank(all[i])) {
        space(all[i++]);
        continue;
      }
      endGap();
      size_t end = i;
      while (end < all.size() && !blank(all[end]))
        if (breaksAfterHyphen(end++)) break;
      word.assign(all.substr(i, end - i));
      endWord();
      i = end;
    }
  } else {
    const glong count = g_utf8_strlen(text, gssize(all.size()));
    std::vector<PangoLogAttr> attrs(size_t(count) + 1);
    pango_get_log_attrs(text, int(all.size()), -1, pango_language_from_string("zh-cn"), attrs.data(),
                        int(attrs.size()));
    const char* p = text;
    for (glong i = 0; i < count; ++i) {
      const char* next = g_utf8_next_char(p);
      if (next - p == 1 && blank(*p)) {
        space(*p);
      } else {
        endGap();
        // Between two Latin characters the line breaks as in Latin text, as a browser breaks
        // them: not after the slashes of "Tandy/Herc/CGA" or an address, which pango allows.
        const size_t at = size_t(p - text);
        const bool latinPair = at > 0 && static_cast<unsigned char>(all[at - 1]) < 0x80 &&
                               static_cast<unsigned char>(*p) < 0x80 && !blank(all[at - 1]);
        if (attrs[size_t(i)].is_line_break && (!latinPair || breaksAfterHyphen(at - 1))) endWord();
        word.append(p, next);
      }
      p = next;
    }
  }
  endWord();
  endGap();
}

void PageContainer::delete_font(litehtml::uint_ptr h) {
  auto* f = reinterpret_cast<PageFont*>(h);
  if (!f) return;
  pango_font_description_free(f->description);
  delete f;
}

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr h) {
  auto* f = reinterpret_cast<PageFont*>(h);
  if (!f || !text) return 0;
  std::string_view word(text);
  // Long words are kept apart, a few of them (a page that repeats one repeats it many times).
  thread_local std::unordered_map<std::string, int> longWords;
  std::string key;
  if (word.size() > 64) {
    key.assign(reinterpret_cast<const char*>(&f->widths), sizeof f->widths);
    key += word;
    if (auto it = longWords.find(key); it != longWords.end()) return it->second;
  } else if (auto it = f->widths->find(std::string(word)); it != f->widths->end()) {
    return it->second;
  }
  PangoLayout* l = layoutFor(text, *f);
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  g_object_unref(l);
  int width = int(std::lround(logical.width / double(PANGO_SCALE)));
  if (word.size() > 64) {
    if (longWords.size() >= 64) longWords.clear();
    longWords.emplace(std::move(key), width);
    return width;
  }
  if (f->widths->size() >= 50000) f->widths->clear();
  f->widths->emplace(word, width);
  return width;
}

void PageContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr h,
                              litehtml::web_color color, const litehtml::position& pos) {
  auto* c = reinterpret_cast<cairo_t*>(hdc);
  auto* f = reinterpret_cast<PageFont*>(h);
  if (!c || !f || !text) return;
  const Clipped clipped(c, clips);
  PangoLayout* l = layoutFor(text, *f);
  PangoLayoutIter* it = pango_layout_get_iter(l);
  double baseline = pango_layout_iter_get_baseline(it) / double(PANGO_SCALE);
  pango_layout_iter_free(it);
  cairo_save(c);
  setColor(c, color);
  double top = pos.y + f->ascent - baseline;
  cairo_move_to(c, pos.x, top);
  pango_cairo_show_layout(c, l);
  double lineY = -1;
  if (f->decoration & litehtml::font_decoration_underline) lineY = pos.y + f->ascent + 1.5;
  if (f->decoration & litehtml::font_decoration_linethrough) lineY = pos.y + f->ascent * 0.65;
  if (f->decoration & litehtml::font_decoration_overline) lineY = pos.y + 0.5;
  if (lineY >= 0) {
    cairo_set_line_width(c, 1);
    cairo_move_to(c, pos.x, lineY);
    cairo_line_to(c, pos.x + pos.width, lineY);
    cairo_stroke(c);
  }
  cairo_restore(c);
  g_object_unref(l);
}

double textXHeightPerEm() {
  static const double ratio = [] {
    // The ink height of an "x" of the sans-serif face at a size of 1000 pixels, on the thread's
    // font map (a map of its own would be freed under the font sorting pango still runs for it).
    PangoContext* pango = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoLayout* l = pango_layout_new(pango);
    PangoFontDescription* description = pango_font_description_from_string("sans-serif");
    pango_font_description_set_absolute_size(description, 1000.0 * PANGO_SCALE);
    pango_layout_set_font_description(l, description);
    pango_layout_set_text(l, "x", 1);
    PangoRectangle ink{};
    pango_layout_get_pixel_extents(l, &ink, nullptr);
    pango_font_description_free(description);
    g_object_unref(l);
    g_object_unref(pango);
    const double measured = ink.height / 1000.0;
    return measured >= 0.3 && measured <= 0.8 ? measured : 0.5;
  }();
  return ratio;
}

}  // namespace kit
