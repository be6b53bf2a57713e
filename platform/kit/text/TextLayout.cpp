/*
 * Lays out attributed text with Pango, measures and draws it, and converts between points and
 * UTF-16 positions. The constructor reads the lines Pango made, stacks them itself with the
 * paragraph style's spacing, keeps as many as the limits allow and may replace the last one with
 * an ellipsized tail. Drawing, hit testing and range rectangles then read the same two parallel
 * lists, one of line geometry and one of Pango lines. Finished layouts are kept in a per-thread
 * cache of recent ones, next to the thread's Pango context.
 */
#include "kit/text/TextLayout.h"
#include "kit/text/TextLayoutCache.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/text/FontRegistry.h"
#include "kit/text/Text.h"

namespace kit {
namespace {

// Widths and heights at or above this are "unbounded" (callers pass the largest float).
constexpr double kUnbounded = 1e6;

// One pango context per thread (pango's font maps are per thread), set for layout that does not
// depend on the canvas: no hinting, unrounded glyph positions, 72 dpi (a point is a unit).
struct ThreadContext {
  PangoContext* context = nullptr;
  ThreadContext() {
    context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, fo);
    // The context keeps its own copy of the options, so these can be destroyed here.
    cairo_font_options_destroy(fo);
    pango_cairo_context_set_resolution(context, 72);
    pango_context_set_round_glyph_positions(context, FALSE);
    // Set outright so that layout does not follow the language of the process's locale.
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
  }
  ~ThreadContext() { g_object_unref(context); }
};

}  // namespace

PangoContext* threadPangoContext() {
  // Built on a thread's first call and released when the thread ends; callers borrow the pointer
  // and must not unref it.
  thread_local ThreadContext tc;
  return tc.context;
}

namespace {

// The caller owns the returned description and must free it.
PangoFontDescription* describe(const Font& font) {
  auto face = FontRegistry::shared()->faceFor(font);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, face.family.c_str());
  pango_font_description_set_weight(d, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, PANGO_STYLE_NORMAL);
  double size = font.pointSize > 0 ? font.pointSize : FontRegistry::kSystemFontSize;
  // An absolute size is in device units, so the context's resolution does not scale it again; 17
  // is passed as 17 * 1024 = 17408.
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  return d;
}

guint16 channel(double v) {
  // Clamped before scaling, so a component outside 0 to 1 cannot wrap around in 16 bits; 0.5 gives
  // 32768.
  return guint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535));
}

PangoUnderline toPango(UnderlineStyle s) {
  switch (s) {
    case UnderlineStyle::None:
      return PANGO_UNDERLINE_NONE;
    case UnderlineStyle::Single:
      return PANGO_UNDERLINE_SINGLE;
    case UnderlineStyle::Thick:
      // Pango has no thick underline, so Thick is drawn as a single line.
      return PANGO_UNDERLINE_SINGLE_LINE;
    case UnderlineStyle::Double:
      return PANGO_UNDERLINE_DOUBLE;
  }
  // Reached for a value outside the enumerators, such as one cast from an integer.
  return PANGO_UNDERLINE_SINGLE;
}

void insert(PangoAttrList* list, PangoAttribute* a, guint start, guint end) {
  a->start_index = start;
  a->end_index = end;
  // The list takes over the attribute, so callers do not free it. Both indices are bytes, with the
  // end exclusive.
  pango_attr_list_insert(list, a);
}

// The attributes of the runs over the bytes [from, to) of `text`, indexed from `from`.
PangoAttrList* attributesFor(const AttributedString& source, const std::string& text, size_t from, size_t to) {
  PangoAttrList* list = pango_attr_list_new();
  for (const auto& run : source.runs()) {
    // Runs count UTF-16 units while Pango counts bytes. In a text of one three-byte character
    // followed by "a", the run {1, 1} covers bytes [3, 4), and with `from` at 3 it becomes [0, 1).
    size_t b0 = text::byteOffset(text, run.range.location), b1 = text::byteOffset(text, run.range.end());
    b0 = std::max(b0, from), b1 = std::min(b1, to);
    if (b1 <= b0) continue;
    guint s = guint(b0 - from), e = guint(b1 - from);
    const TextAttributes& a = run.attributes;
    if (a.font) {
      PangoFontDescription* d = describe(*a.font);
      insert(list, pango_attr_font_desc_new(d), s, e);
      // The attribute holds a copy of the description, so this one is still ours to free.
      pango_font_description_free(d);
    }
    if (a.foregroundColor) {
      const Color& c = *a.foregroundColor;
      insert(list, pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue)), s, e);
      // Pango's renderer reads an alpha of 0 as "not set", so a fully transparent colour gets the
      // smallest alpha, 1 of 65535.
      insert(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha))), s, e);
    }
    if (a.backgroundColor && a.backgroundColor->alpha > 0) {
      const Color& c = *a.backgroundColor;
      insert(list, pango_attr_background_new(channel(c.red), channel(c.green), channel(c.blue)), s, e);
      insert(list, pango_attr_background_alpha_new(std::max<guint16>(1, channel(c.alpha))), s, e);
    }
    // Kerning is in points and Pango wants its own units: 0.5 becomes 512.
    if (a.kern && *a.kern != 0)
      insert(list, pango_attr_letter_spacing_new(int(std::lround(*a.kern * PANGO_SCALE))), s, e);
    if (a.underline != UnderlineStyle::None) insert(list, pango_attr_underline_new(toPango(a.underline)), s, e);
    // Pango's strikethrough is just on or off, so the style's other values look the same.
    if (a.strikethrough != UnderlineStyle::None) insert(list, pango_attr_strikethrough_new(TRUE), s, e);
  }
  return list;
}

// The paragraph style and the bounds a layout is made for.
struct LayoutSetup {
  ParagraphStyle style;
  bool multiline = false, truncating = false;
  // A zero in maxW, maxH or wrapWidth means no limit.
  double maxW = 0, maxH = 0, indent = 0, wrapWidth = 0;
  PangoFontDescription* desc = nullptr;

  LayoutSetup(const AttributedString& source, const Font& defaultFont, const TextLayoutOptions& options) {
    style.alignment = options.alignment;
    style.lineBreakMode = options.lineBreakMode;
    for (const auto& run : source.runs()) {
      if (run.attributes.paragraphStyle) {
        // The first run with a paragraph style decides for the whole text, and its style replaces
        // the alignment and line break mode of the options even where it holds defaults.
        style = *run.attributes.paragraphStyle;
        break;
      }
    }
    multiline = options.usesLineFragmentOrigin;
    maxW = options.maxSize.width > 0 && options.maxSize.width < kUnbounded ? options.maxSize.width : 0;
    maxH = options.maxSize.height > 0 && options.maxSize.height < kUnbounded ? options.maxSize.height : 0;
    truncating = options.truncatesLastVisibleLine || style.lineBreakMode == LineBreakMode::TruncateHead ||
                 style.lineBreakMode == LineBreakMode::TruncateTail ||
                 style.lineBreakMode == LineBreakMode::TruncateMiddle;
    indent = std::max(0.0, style.headIndent);
    // The head indent comes off the wrapping width and is added back to each line's x later: width
    // 100 with indent 20 wraps at 80. The floor of 1 keeps a large indent from giving a negative
    // width, which Pango takes as no width at all.
    wrapWidth = maxW > 0 ? std::max(1.0, maxW - indent) : 0;
    desc = describe(defaultFont);
  }
  ~LayoutSetup() { pango_font_description_free(desc); }
  // A copy would free the same font description twice.
  LayoutSetup(const LayoutSetup&) = delete;
  LayoutSetup& operator=(const LayoutSetup&) = delete;

  void configure(PangoLayout* l, bool wraps, double firstIndent) const {
    pango_layout_set_font_description(l, desc);
    switch (style.alignment) {
      case TextAlignment::Center:
        pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
        break;
      case TextAlignment::Right:
        pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT);
        break;
      case TextAlignment::Justified:
        // Justified text is also set left-aligned, which places the lines that are not stretched.
        pango_layout_set_justify(l, TRUE);
        [[fallthrough]];
      default:
        pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
        break;
    }
    // Without a width Pango breaks just at paragraph ends, which is how single-line text keeps its
    // natural width for the constructor to compare.
    if (wrapWidth > 0 && wraps) pango_layout_set_width(l, int(wrapWidth * PANGO_SCALE));
    // WORD_CHAR breaks between words and falls back to characters when a word alone is too wide.
    pango_layout_set_wrap(l, style.lineBreakMode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_indent(l, int(std::lround(firstIndent * PANGO_SCALE)));
  }
};

// A line as pango laid it out, in points from the layout's top.
struct RawLine {
  // Borrowed from the layout; the constructor takes its own reference on the lines it keeps.
  PangoLayoutLine* line;
  double x, width, height, baselineFromTop;
  // Both in bytes of the layout's text.
  int start, length;
  bool paragraphStart;
};

std::vector<RawLine> rawLines(PangoLayout* layout) {
  std::vector<RawLine> raw;
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  // Pango gives even an empty layout one line, so the body can run before the first test.
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    int y0 = 0, y1 = 0;
    pango_layout_iter_get_line_yrange(it, &y0, &y1);
    // Counted from the top of the layout, so y0 is taken off below to make it relative to the
    // line.
    int baseline = pango_layout_iter_get_baseline(it);
    raw.push_back({line, double(logical.x) / PANGO_SCALE, double(logical.width) / PANGO_SCALE,
                   double(y1 - y0) / PANGO_SCALE, double(baseline - y0) / PANGO_SCALE, line->start_index, line->length,
                   line->is_paragraph_start != 0});
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  return raw;
}

// The font's leading: the room its height gives beyond its ascent and descent.
double fontLeading(PangoFontDescription* desc) {
  PangoFontMetrics* m = pango_context_get_metrics(threadPangoContext(), desc, nullptr);
  // Pango reports a height of 0 when the font gives none, and the clamp turns that into no
  // leading.
  const double leading = std::max(0, pango_font_metrics_get_height(m) - pango_font_metrics_get_ascent(m) -
                                         pango_font_metrics_get_descent(m)) /
                         double(PANGO_SCALE);
  pango_font_metrics_unref(m);
  return leading;
}

// Each line's top, the lines stacked with the paragraph style's spacing; a line raised to the
// minimum height keeps its text at the bottom.
std::vector<double> stackLines(std::vector<RawLine>& raw, const ParagraphStyle& style, double leading) {
  std::vector<double> tops;
  double y = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    // Spacing goes between lines, so the first one starts at 0; a new paragraph gets its spacing
    // on top of the line spacing.
    if (i > 0) {
      y += std::max(0.0, style.lineSpacing);
      if (raw[i].paragraphStart) y += std::max(0.0, style.paragraphSpacing);
    }
    const double extra = std::max(0.0, style.minimumLineHeight - raw[i].height);
    raw[i].height += extra;
    raw[i].baselineFromTop += extra;
    tops.push_back(y);
    y += raw[i].height + leading;
  }
  return tops;
}

}  // namespace

struct TextLayout::Impl {
  struct PangoLine {
    // Holds a reference of its own, released in ~Impl.
    PangoLayoutLine* line = nullptr;
    double x = 0;  // of the line's logical start
  };
  std::string text;
  PangoLayout* layout = nullptr;
  PangoLayout* tail = nullptr;  // the truncated last line, when there is one
  size_t tailFrom = 0;          // the byte of the text where the tail's text starts
  // Runs parallel to `pango`: entry i of both describes the same visible line, so they must be
  // changed together.
  std::vector<Line> lines;
  std::vector<PangoLine> pango;
  TextMeasurement measurement;
  // Lines before any limit is applied; `lines` holds just the visible ones.
  int total = 0;

  // The last visible line again, holding the rest of the text from `from` on one line cut with "…".
  void truncateLastLine(const AttributedString& source, const LayoutSetup& setup, size_t from, bool firstLine);

  ~Impl() {
    for (auto& p : pango) pango_layout_line_unref(p.line);
    // Null when nothing was truncated, and g_object_unref does not accept null; the layout is null
    // too for an empty text.
    if (tail) g_object_unref(tail);
    if (layout) g_object_unref(layout);
  }
};

TextLayout::~TextLayout() = default;
const TextMeasurement& TextLayout::measurement() const {
  return impl_->measurement;
}
const std::vector<TextLayout::Line>& TextLayout::lines() const {
  return impl_->lines;
}
int TextLayout::totalLineCount() const {
  return impl_->total;
}

TextLayout::TextLayout(const AttributedString& source, const Font& defaultFont, const TextLayoutOptions& options)
    : impl_(std::make_unique<Impl>()) {
  auto& d = *impl_;
  // Pango needs valid UTF-8. A malformed byte counts as one UTF-16 unit and becomes one U+FFFD,
  // also one unit, so the ranges of the runs still fit the repaired text.
  d.text = text::isValidUtf8(source.string()) ? source.string() : text::fromUtf32(text::toUtf32(source.string()));
  // An empty text has no layout and no lines, so the other methods must cope with an empty list.
  if (d.text.empty()) return;

  const LayoutSetup setup(source, defaultFont, options);
  d.layout = pango_layout_new(threadPangoContext());
  pango_layout_set_text(d.layout, d.text.data(), int(d.text.size()));
  PangoAttrList* attrs = attributesFor(source, d.text, 0, d.text.size());
  pango_layout_set_attributes(d.layout, attrs);
  // The layout holds its own reference to the list.
  pango_attr_list_unref(attrs);
  setup.configure(d.layout, setup.multiline, setup.style.firstLineHeadIndent - setup.indent);

  std::vector<RawLine> raw = rawLines(d.layout);
  d.total = int(raw.size());
  const double leading = options.usesFontLeading ? fontLeading(setup.desc) : 0;
  const std::vector<double> tops = stackLines(raw, setup.style, leading);

  int visible = d.total;
  // Single-line mode shows one line whatever numberOfLines says; in multiline mode 0 lines means
  // no limit.
  if (!setup.multiline || options.numberOfLines > 0)
    visible = std::min(visible, setup.multiline ? options.numberOfLines : 1);
  // Drops lines from the end until the rest fits, but keeps the first even if it is too tall.
  // Three lines of 20 in a height of 45 leave two; the 0.01 absorbs rounding.
  if (setup.maxH > 0) {
    while (visible > 1 && tops[visible - 1] + raw[visible - 1].height > setup.maxH + 0.01) --visible;
  }
  bool cut = visible < d.total;
  // Matters just for single-line text, which was laid out without a width and so shows its natural
  // size here.
  bool tooWide = !setup.multiline && setup.maxW > 0 && raw[0].width > setup.maxW + 0.01;

  for (int i = 0; i < visible; ++i) {
    const RawLine& r = raw[size_t(i)];
    Line line;
    line.rect = {r.x + setup.indent, tops[size_t(i)], r.width, r.height};
    line.baseline = tops[size_t(i)] + r.baselineFromTop;
    // When lines were cut, the last visible one also takes the hidden rest into its range, so the
    // ranges still reach the end of the text.
    int endByte = i + 1 == visible && cut ? int(d.text.size()) : r.start + r.length;
    line.range = {text::length(std::string_view(d.text).substr(0, size_t(r.start))),
                  text::length(std::string_view(d.text).substr(size_t(r.start), size_t(endByte - r.start)))};
    d.lines.push_back(line);
    // The extra reference belongs to this entry, and x carries the same indent as the rectangle
    // above.
    d.pango.push_back({pango_layout_line_ref(r.line), r.x + setup.indent});
  }
  // Without a truncating mode the extra lines are simply left out, though the measurement still
  // reports the text as truncated.
  if (setup.truncating && (cut || tooWide))
    d.truncateLastLine(source, setup, size_t(raw[size_t(visible - 1)].start), visible == 1);

  double width = 0;
  bool leftAligned = setup.style.alignment != TextAlignment::Center && setup.style.alignment != TextAlignment::Right;
  for (const auto& l : d.lines) width = std::max(width, leftAligned ? l.rect.maxX() : l.rect.width());
  d.measurement.size = {width, d.lines.back().rect.maxY()};
  // The last line's rectangle leaves out the leading that stackLines puts below each line, so it
  // is added here.
  if (options.usesFontLeading) d.measurement.size.height += leading;
  d.measurement.lineCount = visible;
  d.measurement.truncated = cut || tooWide;
}

void TextLayout::Impl::truncateLastLine(const AttributedString& source, const LayoutSetup& setup, size_t from,
                                        bool firstLine) {
  auto& d = *this;
  Line& last = d.lines.back();
  d.tailFrom = from;
  // Starts at the last visible line but runs to the end of the text, so a middle or head cut can
  // show the text's real end.
  std::string rest = d.text.substr(from);
  // Line breaks become spaces so that they do not split the tail. Each swap is byte for byte, so
  // indices in the tail plus tailFrom still point into the full text.
  std::replace(rest.begin(), rest.end(), '\n', ' ');
  std::replace(rest.begin(), rest.end(), '\r', ' ');
  d.tail = pango_layout_new(threadPangoContext());
  pango_layout_set_text(d.tail, rest.data(), int(rest.size()));
  PangoAttrList* tailAttrs = attributesFor(source, d.text, from, d.text.size());
  pango_layout_set_attributes(d.tail, tailAttrs);
  pango_attr_list_unref(tailAttrs);
  // Passing false keeps configure from setting the width; the next line sets it, since ellipsizing
  // needs one. The first-line indent applies just when this line is also the first.
  setup.configure(d.tail, false, firstLine ? setup.style.firstLineHeadIndent - setup.indent : 0);
  if (setup.wrapWidth > 0) pango_layout_set_width(d.tail, int(setup.wrapWidth * PANGO_SCALE));
  const LineBreakMode mode = setup.style.lineBreakMode;
  // Other modes get here through truncatesLastVisibleLine and are cut at the end.
  pango_layout_set_ellipsize(d.tail, mode == LineBreakMode::TruncateHead     ? PANGO_ELLIPSIZE_START
                                     : mode == LineBreakMode::TruncateMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                             : PANGO_ELLIPSIZE_END);
  PangoLayoutIter* ti = pango_layout_get_iter(d.tail);
  PangoRectangle logical;
  pango_layout_iter_get_line_extents(ti, nullptr, &logical);
  int y0 = 0, y1 = 0;
  pango_layout_iter_get_line_yrange(ti, &y0, &y1);
  double baselineFromTop = double(pango_layout_iter_get_baseline(ti) - y0) / PANGO_SCALE;
  pango_layout_iter_free(ti);
  last.rect.origin.x = double(logical.x) / PANGO_SCALE + setup.indent;
  last.rect.size.width = double(logical.width) / PANGO_SCALE;
  // The line keeps its stacked top and height, with the tail's text at the bottom: a height of 24
  // and a tail 20 high with its baseline at 15 put the baseline 19 below the top.
  last.baseline = last.rect.y() + baselineFromTop + std::max(0.0, last.rect.height() - (y1 - y0) / double(PANGO_SCALE));
  // Stays false when the joined text fits after all, or when there is no width to cut to.
  last.truncated = pango_layout_is_ellipsized(d.tail);
  // The entry gives up its reference to the old line before taking one on the tail's line.
  pango_layout_line_unref(d.pango.back().line);
  d.pango.back() = {pango_layout_line_ref(pango_layout_get_line_readonly(d.tail, 0)), last.rect.x()};
}

void TextLayout::draw(GraphicsContext& context, Point origin, const Color& defaultColor) const {
  auto& d = *impl_;
  if (d.lines.empty()) return;
  auto& cx = context.impl();
  cx.composite([&](cairo_t* c) {
    // Colours the glyphs whose run sets no foreground colour.
    cx.setSourceColor(c, defaultColor);
    for (size_t i = 0; i < d.lines.size(); ++i) {
      // Pango draws a line with its baseline at the current point, so y is the baseline and not
      // the line's top.
      cairo_move_to(c, origin.x + d.pango[i].x, origin.y + d.lines[i].baseline);
      pango_cairo_show_layout_line(c, d.pango[i].line);
    }
  });
}

}  // namespace kit

namespace kit {
namespace {

// The x extent (line space, Pango units) of the "…" run of an ellipsized line, if it has one.
std::optional<std::pair<int, int>> ellipsisExtent(PangoLayoutLine* line) {
  // Widths are summed over the runs in visual order, so x is the left edge of the run being looked
  // at.
  int x = 0;
  for (GSList* r = line->runs; r; r = r->next) {
    auto* run = static_cast<PangoGlyphItem*>(r->data);
    int width = pango_glyph_string_get_width(run->glyphs);
    if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS) return std::pair{x, x + width};
    x += width;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int64_t> TextLayout::characterIndexAtPoint(Point p) const {
  const auto& d = *impl_;
  for (size_t i = 0; i < d.lines.size(); ++i) {
    const Line& l = d.lines[i];
    // The bottom edge is exclusive, so a point where two lines touch belongs to the lower one; a
    // point in the spacing between lines matches none and gives nullopt.
    if (p.y < l.rect.y() || p.y >= l.rect.maxY()) continue;
    if (p.x < l.rect.x() || p.x >= l.rect.maxX()) return std::nullopt;
    PangoLayoutLine* line = d.pango[i].line;
    int x = int(std::floor((p.x - d.pango[i].x) * PANGO_SCALE));
    bool tail = d.tail && i + 1 == d.lines.size();
    // The ellipsis stands for hidden text, so a point on it has no single character to report.
    if (tail)
      if (auto e = ellipsisExtent(line); e && x >= e->first && x < e->second) return std::nullopt;
    int index = 0, trailing = 0;
    // `trailing` is ignored: the result is the character under the point, not the nearest gap
    // between two characters.
    pango_layout_line_x_to_index(line, x, &index, &trailing);
    // The tail has a text of its own, so its byte indices are moved by tailFrom to point into the
    // full text.
    size_t byte = (tail ? d.tailFrom : 0) + size_t(std::max(0, index));
    if (byte >= d.text.size()) return std::nullopt;
    return int64_t(text::length(std::string_view(d.text).substr(0, byte)));
  }
  return std::nullopt;
}

std::vector<Rect> TextLayout::rectsForRange(Range range) const {
  const auto& d = *impl_;
  std::vector<Rect> out;
  if (range.length <= 0) return out;
  for (size_t i = 0; i < d.lines.size(); ++i) {
    const Line& l = d.lines[i];
    // Both ranges count UTF-16 units from the start of the whole text, so the overlap needs no
    // conversion.
    int64_t from = std::max(range.location, l.range.location), to = std::min(range.end(), l.range.end());
    if (to <= from) continue;
    PangoLayoutLine* line = d.pango[i].line;
    bool tail = d.tail && i + 1 == d.lines.size();
    size_t base = tail ? d.tailFrom : 0;
    // Byte indices in the line's own text, within what the line shows.
    int lineEnd = line->start_index + line->length;
    auto byteOf = [&](int64_t unit) {
      return std::clamp(int(text::byteOffset(d.text, unit)) - int(base), line->start_index, lineEnd);
    };
    int b0 = byteOf(from), b1 = byteOf(to);
    int x0 = 0, x1 = 0;
    pango_layout_line_index_to_x(line, b0, FALSE, &x0);
    // The index at the line's end belongs to no character shown on it, so the right edge is taken
    // from the line's extents instead.
    if (b1 >= lineEnd) {
      PangoRectangle logical;
      pango_layout_line_get_extents(line, nullptr, &logical);
      x1 = logical.x + logical.width;
    } else {
      pango_layout_line_index_to_x(line, b1, FALSE, &x1);
    }
    // With the ellipsis at the end, a range that runs on into the hidden text stops where the
    // ellipsis begins.
    if (tail)
      if (auto e = ellipsisExtent(line)) x1 = std::min(x1, e->first), x0 = std::min(x0, e->first);
    // In right-to-left text x1 can lie left of x0, hence the minimum here and the absolute
    // difference below.
    double left = d.pango[i].x + double(std::min(x0, x1)) / PANGO_SCALE;
    double width = double(std::abs(x1 - x0)) / PANGO_SCALE;
    // A range wholly hidden behind the ellipsis shrinks to no width and gives no rectangle.
    if (width > 0) out.push_back({left, l.rect.y(), width, l.rect.height()});
  }
  return out;
}

}  // namespace kit

namespace kit {
namespace {

// What a layout is made from: two equal keys lay out the same.
struct LayoutKey {
  AttributedString text;
  Font font;
  TextLayoutOptions options;
  // Registering a name again can change its face while text and font stay equal; this makes the
  // key differ, so the old layout is not returned.
  std::string faces;  // the installed faces the fonts map to now

  bool operator==(const LayoutKey& o) const {
    const TextLayoutOptions &a = options, &b = o.options;
    return text == o.text && font == o.font && faces == o.faces && a.maxSize == b.maxSize &&
           a.numberOfLines == b.numberOfLines && a.lineBreakMode == b.lineBreakMode && a.alignment == b.alignment &&
           a.usesLineFragmentOrigin == b.usesLineFragmentOrigin && a.usesFontLeading == b.usesFontLeading &&
           a.truncatesLastVisibleLine == b.truncatesLastVisibleLine;
  }
};

// Hashes just part of the key. Equal keys still hash alike, and keys that differ in, say,
// alignment alone share a hash and are told apart by operator==.
struct LayoutKeyHash {
  size_t operator()(const LayoutKey& k) const {
    size_t h = std::hash<std::string>{}(k.text.string());
    auto add = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    add(std::hash<std::string>{}(k.font.name)), add(std::hash<double>{}(k.font.pointSize));
    add(std::hash<double>{}(k.options.maxSize.width)), add(std::hash<double>{}(k.options.maxSize.height));
    add(size_t(k.options.numberOfLines)), add(size_t(k.options.lineBreakMode)), add(k.text.runs().size());
    return h;
  }
};

std::string facesOf(const AttributedString& text, const Font& font) {
  auto registry = FontRegistry::shared();
  auto one = [&registry](const Font& f) {
    auto face = registry->faceFor(f);
    // The closing byte marks bold or regular and also separates the names that are joined
    // together.
    return face.family + (face.bold ? "\x01" : "\x02");
  };
  std::string faces = one(font);
  for (const auto& run : text.runs())
    if (run.attributes.font) faces += one(*run.attributes.font);
  return faces;
}

// The recently used layouts of a thread, the most recent first.
class LayoutCache {
 public:
  static constexpr size_t kCapacity = 1024;

  void clear() {
    // The index holds iterators into the list, so it is emptied first.
    index_.clear();
    order_.clear();
  }

  std::shared_ptr<const TextLayout> get(LayoutKey key) {
    if (auto it = index_.find(key); it != index_.end()) {
      // Splicing moves the entry to the front without invalidating the iterator the index holds.
      order_.splice(order_.begin(), order_, it->second);
      return it->second->second;
    }
    // Made before the list and the index are touched, so an exception here leaves the cache
    // unchanged.
    auto layout = std::make_shared<const TextLayout>(key.text, key.font, key.options);
    order_.emplace_front(key, layout);
    // The list took a copy of the key above, so the original can be moved into the index now.
    index_.emplace(std::move(key), order_.begin());
    if (order_.size() > kCapacity) {
      // Erased from the index before the list entry goes, because the key passed here lives in
      // that entry. Callers that still hold the dropped layout keep it alive through their
      // shared_ptr.
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    return layout;
  }

 private:
  using Entry = std::pair<LayoutKey, std::shared_ptr<const TextLayout>>;
  std::list<Entry> order_;
  std::unordered_map<LayoutKey, std::list<Entry>::iterator, LayoutKeyHash> index_;
};

LayoutCache& threadLayouts() {
  threadPangoContext();  // made first, so that it outlives the layouts kept with it
  thread_local LayoutCache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const TextLayout> cachedTextLayout(const AttributedString& text, const Font& defaultFont,
                                                   const TextLayoutOptions& options) {
  // The faces are looked up on every call, hits included, since they are part of the key.
  return threadLayouts().get({text, defaultFont, options, facesOf(text, defaultFont)});
}

void forgetTextLayouts() {
  // Clears the calling thread's cache; those of other threads keep their layouts.
  threadLayouts().clear();
}

}  // namespace kit
