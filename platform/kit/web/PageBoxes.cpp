/*
 * Sizes and draws pictures that failed to load, and gives table cells their padding and border
 * widths, on top of litehtml's own elements. Layout, baseline and drawing each ask shown() afresh,
 * so they agree only while the container's answer about the address stays the same. Pictures that
 * have not failed go to the engine's own code.
 */
#include "kit/web/PageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kit {
namespace {

litehtml::size sized(int width, int height) {
  litehtml::size s;
  s.width = width;
  s.height = height;
  return s;
}

}  // namespace

// A container that is no PagePictures counts as nothing failed. A missing alt and an empty one
// differ: none gives the sign, alt="" gives nothing, alt="Map" gives both.
PageImage::Shown PageImage::shown() {
  auto doc = get_document();
  auto* pictures = doc ? dynamic_cast<PagePictures*>(doc->container()) : nullptr;
  const char* src = get_attr("src");
  if (!pictures || !src || !pictures->pictureFailed(src)) return Shown::picture;
  const char* alt = get_attr("alt");
  if (!alt) return Shown::sign;
  return *alt ? Shown::signAndText : Shown::nothing;
}

std::string PageImage::shownText() const {
  std::string alt = get_attr("alt", "");
  if (alt.size() <= kLongestText) return alt;
  // alt[to] is the first byte dropped. If it continues a UTF-8 character, the cut moves back to
  // that character's start: one at bytes 999 to 1001 is dropped whole, leaving 999 bytes.
  size_t to = kLongestText;
  while (to > 0 && (static_cast<unsigned char>(alt[to]) & 0xC0) == 0x80) --to;
  alt.resize(to);
  return alt;
}

litehtml::size PageImage::textBox() {
  litehtml::font_metrics fm;
  const auto font = get_font(&fm);
  const std::string alt = shownText();
  const int width = font ? get_document()->container()->text_width(alt.c_str(), font) : 0;
  return sized(kSignSize + width, std::max(kSignSize, fm.ascent + fm.descent));
}

// "50%" gives 0.5 and "1.5" gives 1. strtod also reads "nan" and "inf", which count as unread,
// since clamp would let a NaN through.
double opacityOf(const char* value) {
  if (!value) return 1;
  char* end = nullptr;
  double v = std::strtod(value, &end);
  if (end == value || !std::isfinite(v)) return 1;
  if (*end == '%') v /= 100;
  return std::clamp(v, 0.0, 1.0);
}

int PageImage::render(int x, int y, int max_width, bool second_pass) {
  const Shown s = shown();
  if (s == Shown::picture) return el_image::render(x, y, max_width, second_pass);
  if (s == Shown::sign && !(get_css_width().is_predefined() && get_css_height().is_predefined()))
    return el_image::render(x, y, max_width, second_pass);
  // Works out the margins that the returned width adds; m_pos itself holds only the content box.
  calc_outlines(max_width);
  m_pos.move_to(x, y);
  // For Shown::nothing neither branch below applies, and the box stays zero by zero.
  litehtml::size box;
  if (s == Shown::signAndText) box = textBox();
  if (s == Shown::sign) box = sized(kSignSize, kSignSize);
  m_pos.width = box.width;
  m_pos.height = box.height;
  return m_pos.width + content_margins_left() + content_margins_right();
}

void PageImage::get_content_size(litehtml::size& sz, int max_width) {
  switch (shown()) {
    case Shown::picture:
      return el_image::get_content_size(sz, max_width);
    case Shown::sign:
      sz = sized(kSignSize, kSignSize);
      return;
    case Shown::signAndText:
      sz = textBox();
      return;
    case Shown::nothing:
      sz = sized(0, 0);
      return;
  }
}

// The text's baseline lies the font's descent above the box's bottom, so that it stands on the
// line's baseline as the words round it do.
int PageImage::get_base_line() {
  if (shown() != Shown::signAndText) return el_image::get_base_line();
  litehtml::font_metrics fm;
  get_font(&fm);
  return fm.descent;
}

void PageImage::draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) {
  el_image::draw(hdc, x, y, clip);
  const Shown s = shown();
  if (s != Shown::sign && s != Shown::signAndText) return;
  // A copy, because the offset belongs to this drawing only and m_pos must keep its laid-out
  // place.
  litehtml::position box = m_pos;
  box.x += x;
  box.y += y;
  if (box.width <= 0 || box.height <= 0 || (clip && !box.does_intersect(clip))) return;
  // Needs no null check: shown() reports a sign only after this same cast succeeded.
  auto* pictures = dynamic_cast<PagePictures*>(get_document()->container());
  litehtml::font_metrics fm;
  const auto font = get_font(&fm);
  pictures->drawMissingPicture(hdc, box, s == Shown::signAndText ? shownText() : std::string(), font,
                               get_color("color", true), s == Shown::signAndText ? fm.descent : 0);
}

void PageCell::parse_attributes() {
  el_td::parse_attributes();
  for (auto el = parent(); el; el = el->parent()) {
    const char* tag = el->get_tagName();
    if (!tag || std::strcmp(tag, "table") != 0) continue;
    // The table's cellpadding, when it is a number of pixels ("4", "4px").
    const char* padding = el->get_attr("cellpadding");
    // The nearest table decides, so a nested table without cellpadding does not take the outer
    // one's.
    if (!padding) return;
    char* end = nullptr;
    const long pixels = std::strtol(padding, &end, 10);
    if (end == padding || pixels < 0 || pixels > 10000) return;
    m_style.add_property("padding", (std::to_string(pixels) + "px").c_str(), nullptr, false, this);
    return;
  }
}

void PageCell::parse_styles(bool is_reparse) {
  // Must come first: it fills m_css_borders, whose widths are then zeroed.
  el_td::parse_styles(is_reparse);
  for (auto* side : {&m_css_borders.left, &m_css_borders.top, &m_css_borders.right, &m_css_borders.bottom})
    if (side->style == litehtml::border_style_none || side->style == litehtml::border_style_hidden)
      side->width.set_value(0, litehtml::css_units_px);
}

}  // namespace kit
